/*
 * Checks, as a table of mode, address and expected text, how MakeDescriptionText picks the
 * description shown for a mode.
 */
#include "setup/DescriptionText.h"

#include <gtest/gtest.h>

namespace
{

struct Case
{
    const char* mode;
    const char* ip;
    const char* expected;
};

class MakeDescriptionTextCases : public testing::TestWithParam<Case>
{
};

TEST_P(MakeDescriptionTextCases, Gives)
{
    EXPECT_EQ(MakeDescriptionText(GetParam().mode, GetParam().ip), GetParam().expected);
}

// "Segm" needs a dot after the third field: "10.20.30." gives "30", but "10.20.30" gives an empty
// text. Modes match by exact case, so "segm" comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Modes, MakeDescriptionTextCases,
    testing::Values(Case{"Segm", "10.20.30.40", "30"}, Case{"Segm", "192.168.1.5", "1"},
                    Case{"Segm", "1.2.3.4.5", "3"}, Case{"Segm", "10.20.30", ""},
                    Case{"Segm", "10.20.30.", "30"}, Case{"Segm", "1..", ""},
                    Case{"Segm", "...", ""}, Case{"Segm", "", ""},
                    Case{"IP", "10.1.2.3", "10.1.2.3"}, Case{"IP", "", ""},
                    Case{"", "10.1.2.3", ""}, Case{"segm", "10.1.2.3", "segm"},
                    Case{"ip", "10.1.2.3", "ip"}, Case{"Офис", "10.1.2.3", "Офис"}));

} // namespace
