/*
 * Runs CheckSetupInput on tables of nick and address pairs and compares the status it returns. One
 * test body serves three tables: the first varies the address under an accepted nick, the second
 * varies the nick beside an accepted address, and the last makes both bad to show which one is
 * reported.
 */
#include "setup/SetupInput.h"

#include <gtest/gtest.h>

namespace
{

struct Case
{
    const char* nick;
    const char* ip;
    SetupInputStatus expected;
};

class CheckSetupInputCases : public testing::TestWithParam<Case>
{
};

TEST_P(CheckSetupInputCases, Decides)
{
    // Both values are quoted in the failure text so that a space at either end shows.
    EXPECT_EQ(CheckSetupInput(GetParam().nick, GetParam().ip), GetParam().expected)
        << "nick '" << GetParam().nick << "', ip '" << GetParam().ip << "'";
}

// The length limit is 15 characters, and within it only digits and dots pass. The shape is not
// judged: "1..2", "...." and "999.1" are accepted, and so is an empty address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, CheckSetupInputCases,
    testing::Values(Case{"Bob", "255.255.255.255", InputOK},     // 15 characters
                    Case{"Bob", "255.255.255.2555", InputBadIP}, // 16
                    Case{"Bob", "", InputOK}, Case{"Bob", "1..2", InputOK},
                    Case{"Bob", "....", InputOK}, Case{"Bob", "999.1", InputOK},
                    Case{"Bob", " 10.0.0.1", InputBadIP}, Case{"Bob", "10.0.0.1 ", InputBadIP},
                    Case{"Bob", "10,0,0,1", InputBadIP}, Case{"Bob", "::1", InputBadIP},
                    Case{"Bob", "１.2.3.4", InputBadIP})); // a full-width digit is no digit

// One letter from А to я is enough to refuse a nick; ё, Ё and the Ukrainian letters lie outside
// that range and pass. "Newbie" is refused only when spelled exactly so.
INSTANTIATE_TEST_SUITE_P(
    Nicks, CheckSetupInputCases,
    testing::Values(Case{"Иван", "1.2.3.4", InputCyrillicNick},
                    Case{"Bob_ж", "1.2.3.4", InputCyrillicNick}, Case{"А", "", InputCyrillicNick},
                    Case{"я", "", InputCyrillicNick}, Case{"ё", "1.2.3.4", InputOK},
                    Case{"Ё", "1.2.3.4", InputOK}, Case{"іїєґў", "1.2.3.4", InputOK},
                    // Latin letters beyond ASCII are no Cyrillic, whatever the code page.
                    Case{"José", "1.2.3.4", InputOK}, Case{"Œuvre", "1.2.3.4", InputOK},
                    Case{"", "1.2.3.4", InputBadNick}, Case{"Newbie", "1.2.3.4", InputBadNick},
                    Case{"newbie", "1.2.3.4", InputOK}, Case{"NEWBIE", "1.2.3.4", InputOK},
                    Case{"Newbie2", "1.2.3.4", InputOK}, Case{" Newbie", "1.2.3.4", InputOK},
                    Case{"Big Bob", "1.2.3.4", InputOK}));

// The address is judged first.
INSTANTIATE_TEST_SUITE_P(Order, CheckSetupInputCases,
                         testing::Values(Case{"Иван", "1.2.3.x", InputBadIP},
                                         Case{"", "1 2", InputBadIP},
                                         Case{"Newbie", "::1", InputBadIP}));

} // namespace
