#include "xml/Declaration.h"
#include "xml/StreamHead.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A declaration longer than two of the head's steps, then the document.
const std::string kStream = "<?xml version=\"1.0\"" + std::string(600, ' ') +
                            "encoding=\"windows-1251\"?>\n<a>\n</a>\n";

// However the stream is cut, the head and what is left of the pieces are the
// stream, the rule held once and only once the head took the whole
// declaration, and the encoding found in the head is the whole stream's.
TEST(StreamHead, CutAnywhereKeepsTheStream)
{
    const size_t declarationEnd = kStream.find("?>") + 2;
    for (size_t cut = 0; cut <= kStream.size(); ++cut)
    {
        xml::CStreamHead head(xml::IsDeclarationSettled);
        std::string_view first = std::string_view(kStream).substr(0, cut);
        std::string_view second = std::string_view(kStream).substr(cut);
        const bool afterFirst = head.TakeFrom(first);
        EXPECT_EQ(afterFirst, head.Bytes().size() >= declarationEnd) << cut;
        if (!afterFirst)
        {
            EXPECT_TRUE(first.empty()) << cut;
        }
        EXPECT_TRUE(head.TakeFrom(second)) << cut;
        EXPECT_GE(head.Bytes().size(), declarationEnd) << cut;
        EXPECT_EQ(std::string(head.Bytes()) + std::string(first) + std::string(second), kStream)
            << cut;
        const std::string bytes = head.Release();
        EXPECT_EQ(xml::DeclaredEncoding(bytes), "windows-1251") << cut;
        EXPECT_TRUE(head.Bytes().empty());
        EXPECT_TRUE(head.IsEnough());
    }
}

// A head copied from leaves every byte in the piece for the reader's own use;
// a stream that ends before the rule holds keeps all it gave.
TEST(StreamHead, CopiedAndShortStreams)
{
    xml::CStreamHead copied(xml::HasBomLength);
    copied.CopyFrom("\xEF\xBB");
    EXPECT_FALSE(copied.IsEnough());
    copied.CopyFrom("\xBF<a/>");
    EXPECT_TRUE(copied.IsEnough());
    EXPECT_EQ(copied.Bytes(), "\xEF\xBB\xBF<a/>");
    copied.CopyFrom("more");
    EXPECT_EQ(copied.Bytes(), "\xEF\xBB\xBF<a/>");

    xml::CStreamHead shortOne(xml::IsDeclarationSettled);
    std::string_view piece = "<?xml version";
    EXPECT_FALSE(shortOne.TakeFrom(piece));
    EXPECT_TRUE(piece.empty());
    EXPECT_EQ(shortOne.Release(), "<?xml version");
    EXPECT_TRUE(shortOne.IsEnough());
}

} // namespace
