#include "xml/ByteGatherer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

constexpr size_t kThreshold = 4;
constexpr const char* kFlush = "|"; // where Flush was called, in what came out

// What comes out of a gatherer of kThreshold for pieces, and at the end.
std::vector<std::string> PassedOn(const std::vector<std::string>& pieces)
{
    std::vector<std::string> out;
    const auto take = [&out](std::string_view bytes) { out.emplace_back(bytes); };
    xml::CByteGatherer gatherer(kThreshold);
    for (const std::string& piece : pieces)
        gatherer.Add(piece, take);
    out.emplace_back(kFlush);
    gatherer.Flush(take);
    return out;
}

struct GatherCase
{
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> out;
};

class ByteGathererCases : public testing::TestWithParam<GatherCase>
{
};

TEST_P(ByteGathererCases, PassesOn)
{
    EXPECT_EQ(PassedOn(GetParam().pieces), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, ByteGathererCases,
    testing::Values(
        GatherCase{"SmallOnesWaitForTheEnd", {"a", "b", "c"}, {kFlush, "abc"}},
        GatherCase{"FillingTheThresholdExactlyWaits", {"ab", "cd"}, {kFlush, "abcd"}},
        GatherCase{"OneAtTheThresholdAloneWaits", {"abcd"}, {kFlush, "abcd"}},
        GatherCase{"OneAtTheThresholdAfterOthersGoesThrough", {"a", "bcde"}, {"a", "bcde", kFlush}},
        GatherCase{"OneOverTheThresholdGoesThrough", {"abcdefg"}, {"abcdefg", kFlush}},
        GatherCase{"BigOnesInARowGoAsGiven", {"abcde", "fghij", "k"}, {"abcde", "fghij", kFlush, "k"}},
        GatherCase{"OneThatDoesNotFitStartsTheNext", {"ab", "cde", "f"}, {"ab", kFlush, "cdef"}},
        GatherCase{"FullThenOneMore", {"abc", "d", "e"}, {"abcd", kFlush, "e"}},
        GatherCase{"EmptyPiecesAndNoneGiveNothing", {"", "", ""}, {kFlush}},
        GatherCase{"NothingGiven", {}, {kFlush}}),
    [](const auto& info) { return info.param.name; });

// The same bytes, in order, however they are cut; nothing larger than the
// threshold passed on that was not given so, and nothing empty.
TEST(ByteGatherer, CutAnywhereGivesTheWhole)
{
    const std::string whole = "0123456789abcdefghij";
    for (size_t cut = 0; cut <= whole.size(); ++cut)
        for (size_t second = cut; second <= whole.size(); ++second)
        {
            const std::vector<std::string> pieces = {whole.substr(0, cut),
                                                     whole.substr(cut, second - cut),
                                                     whole.substr(second)};
            std::string joined;
            for (const std::string& piece : PassedOn(pieces))
            {
                if (piece == kFlush)
                    continue;
                EXPECT_FALSE(piece.empty()) << cut << ", " << second;
                if (piece.size() > kThreshold)
                {
                    EXPECT_NE(std::find(pieces.begin(), pieces.end(), piece), pieces.end())
                        << piece << " at " << cut << ", " << second;
                }
                joined += piece;
            }
            EXPECT_EQ(joined, whole) << cut << ", " << second;
        }
}

} // namespace
