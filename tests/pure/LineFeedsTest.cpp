#include "xml/LineFeeds.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Every place an LF can stand in two words and a tail, behind every kind of
// byte that could fool a search eight bytes at a time (a byte one above an
// LF, one with the high bit, one that is an LF with the high bit), from every
// starting point: the same answer as a search byte by byte.
TEST(FindLineFeed, AgreesWithASearchByteByByte)
{
    const char fillers[] = {'a', '\x0B', '\x09', '\x8A', '\x80', '\xFF', '\x00', '\r'};
    for (const char filler : fillers)
        for (size_t length = 0; length <= 19; ++length)
            for (size_t lf = 0; lf <= length; ++lf) // lf == length: none
            {
                std::string bytes(length, filler);
                if (lf < length)
                    bytes[lf] = '\n';
                if (lf + 2 < length)
                    bytes[lf + 2] = '\n'; // a second one after it
                const std::string_view view(bytes);
                for (size_t from = 0; from <= length; ++from)
                    EXPECT_EQ(xml::FindLineFeed(view, from), view.find('\n', from))
                        << "filler " << int(static_cast<unsigned char>(filler)) << ", length "
                        << length << ", LF at " << lf << ", from " << from;
            }
}

} // namespace
