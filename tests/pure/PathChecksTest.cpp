/*
 * Checks how a folder path is judged as text, how it is created level by level on disk, and what
 * the user is asked or told along the way. The tables at the start and the end go through
 * value-parameterized suites and look at the text alone. The tests between them run on the
 * FolderCreation fixture, whose temporary folder is the parent of nearly every path they use. The
 * EnsureFolder tests share that fixture through an alias and pass a scripted prompt, which gives a
 * fixed answer and records questions and warnings for comparison with the full expected wording.
 */
#include "../common/TempFolder.h"
#include "folder/PathChecks.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace
{

struct NameCase
{
    const char* name;
    bool valid;
};

class FolderName : public testing::TestWithParam<NameCase>
{
};

TEST_P(FolderName, IsJudged)
{
    EXPECT_EQ(IsValidFolderName(GetParam().name), GetParam().valid)
        << "'" << GetParam().name << "'";
}

// A tab or control character inside a name passes, while a space, tab or dot at either end fails.
// The device rule takes one digit from 1 to 9 after COM or LPT and ignores an extension, so
// com9.log fails but COM0 and COM10 pass. In "a\x01z" the z ends the hex escape; a letter from a
// to f there would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Names, FolderName,
    testing::Values(NameCase{"downloads", true}, NameCase{"a\tb", true}, NameCase{"Загрузки", true},
                    NameCase{"x.y", true}, NameCase{"a\x01z", true}, NameCase{"", false},
                    NameCase{".", false}, NameCase{"..", false}, NameCase{".hidden", false},
                    NameCase{"dir.", false}, NameCase{" dir", false}, NameCase{"dir ", false},
                    NameCase{"\tdir", false}, NameCase{"dir\t", false}, NameCase{"a\"b", false},
                    NameCase{"a*b", false}, NameCase{"a/b", false}, NameCase{"a:b", false},
                    NameCase{"a<b", false}, NameCase{"a>b", false}, NameCase{"a?b", false},
                    NameCase{"a\\b", false}, NameCase{"a|b", false},
                    // Device names, with or without an extension, in any case.
                    NameCase{"CON", false}, NameCase{"prn", false}, NameCase{"Aux", false},
                    NameCase{"nul.txt", false}, NameCase{"COM1", false},
                    NameCase{"com9.log", false}, NameCase{"LPT1", false}, NameCase{"lpt9", false},
                    // ...but only those.
                    NameCase{"COM0", true}, NameCase{"COM10", true}, NameCase{"CONSOLE", true},
                    NameCase{"nully", true}, NameCase{"LPT", true}, NameCase{"xNUL", true}));

// A plain TEST can reuse the name: the table's suite is registered as Names/FolderName, so
// googletest sees two suites and does not object to mixed fixture classes.
TEST(FolderName, NullIsInvalid)
{
    EXPECT_FALSE(IsValidFolderName(nullptr));
}

struct PathCase
{
    const char* path;
    FolderCheckResult expected;
};

class CheckedPath : public testing::TestWithParam<PathCase>
{
};

TEST_P(CheckedPath, IsJudgedWithoutTouchingTheDisk)
{
    // CheckOnly answers for the form of the path, so FolderOK here does not mean that the folder
    // or even its drive exists.
    EXPECT_EQ(CheckOrCreatePath(GetParam().path, PathCheckMode::CheckOnly), GetParam().expected)
        << "'" << GetParam().path << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CheckedPath,
    testing::Values(PathCase{"C:\\", FolderOK}, PathCase{"q:\\", FolderOK},
                    PathCase{"C:\\dl", FolderOK}, PathCase{"C:\\a\\b c\\d.e", FolderOK},
                    PathCase{"C:\\Загрузки\\Фильмы", FolderOK}, PathCase{"C:", FolderInvalid},
                    PathCase{"C:dir", FolderInvalid}, PathCase{"C:/dir", FolderInvalid},
                    PathCase{"\\\\server\\share", FolderInvalid},
                    PathCase{"1:\\dir", FolderInvalid}, PathCase{"", FolderInvalid},
                    PathCase{"C:\\a\\\\b", FolderInvalid}, PathCase{"C:\\dir\\", FolderInvalid},
                    PathCase{"C:\\\\", FolderInvalid}, PathCase{"C:\\dir\\.", FolderInvalid},
                    PathCase{"C:\\ dir", FolderInvalid}, PathCase{"C:\\a?\\b", FolderInvalid},
                    PathCase{"C:\\dl\\NUL", FolderInvalid}, PathCase{"C:\\con\\dl", FolderInvalid},
                    PathCase{"C:\\dl\\com1.txt", FolderInvalid}));

TEST(CheckedPath, NullIsInvalid)
{
    EXPECT_EQ(CheckOrCreatePath(nullptr, PathCheckMode::CheckOnly), FolderInvalid);
    EXPECT_EQ(CheckOrCreatePath(nullptr, PathCheckMode::Create), FolderInvalid);
}

TEST(CheckedPath, LongerThanThePathBoxTakesIsInvalid)
{
    // Three characters of root and 256 letters fill MAX_PATH (260) less its closing null; one more
    // letter is refused. The single 256-letter level passes, so the check sets no tighter limit on
    // one name.
    const std::string fits = "C:\\" + std::string(256, 'a'); // 259 characters
    const std::string longer = fits + "b";
    EXPECT_EQ(CheckOrCreatePath(fits.c_str(), PathCheckMode::CheckOnly), FolderOK);
    EXPECT_EQ(CheckOrCreatePath(longer.c_str(), PathCheckMode::CheckOnly), FolderInvalid);
    // Counted in characters, not in UTF-8 bytes.
    const std::string cyrillic = "C:\\" + std::string(128, 'a');
    std::string wide = cyrillic;
    for (int i = 0; i < 64; ++i)
        wide += "ж";
    EXPECT_EQ(CheckOrCreatePath(wide.c_str(), PathCheckMode::CheckOnly), FolderOK);
}

// A drive letter that this machine does not have, or 0 when all are taken.
char MissingDrive()
{
    const DWORD drives = ::GetLogicalDrives();
    // Bit i of the mask stands for the letter 'A' + i. The search runs from Z (25) down to D (3),
    // so A, B and C are not offered even when free; with only C and D in use the mask is 0xC and
    // the answer is Z.
    for (int i = 25; i >= 3; --i)
    {
        if (!(drives & (1u << i)))
            return static_cast<char>('A' + i);
    }
    return 0;
}

class FolderCreation : public testing::Test
{
protected:
    // googletest sets the current test's info before it builds the fixture, so the name can be
    // read in the constructor.
    FolderCreation() : m_temp(testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // Takes a UTF-8 name relative to the temporary folder, which lets a test ask about one level
    // of a longer path.
    bool IsFolder(const std::string& name) const { return FolderExists(m_temp.PathOf(name)); }

    CTempFolder m_temp;
};

TEST_F(FolderCreation, ThreeLevelsAreCreatedAndASecondRunIsFine)
{
    const std::string path = m_temp.PathOf("один\\two\\три");
    EXPECT_EQ(CheckOrCreatePath(path.c_str(), PathCheckMode::Create), FolderOK);
    EXPECT_TRUE(IsFolder("один\\two\\три"));
    // Every level exists by now, so a folder already there has to count as success, not as a
    // failed creation.
    EXPECT_EQ(CheckOrCreatePath(path.c_str(), PathCheckMode::Create), FolderOK);
}

TEST_F(FolderCreation, CheckingModeCreatesNothing)
{
    const std::string path = m_temp.PathOf("a\\b");
    // The text is valid, so the answer is FolderOK although neither level exists; the next line
    // shows that not even the first one was made.
    EXPECT_EQ(CheckOrCreatePath(path.c_str(), PathCheckMode::CheckOnly), FolderOK);
    EXPECT_FALSE(IsFolder("a"));
}

TEST_F(FolderCreation, TrailingBackslashLeavesTheLevelsBeforeIt)
{
    // Levels are judged and created one at a time. Both a and b are made before the empty name
    // after the last backslash is refused, so FolderInvalid from Create can still leave new
    // folders behind.
    const std::string path = m_temp.PathOf("a\\b\\");
    EXPECT_EQ(CheckOrCreatePath(path.c_str(), PathCheckMode::Create), FolderInvalid);
    EXPECT_TRUE(IsFolder("a\\b"));
}

TEST_F(FolderCreation, InvalidLevelStopsAfterTheValidOnes)
{
    const std::string path = m_temp.PathOf("a\\b?\\c");
    EXPECT_EQ(CheckOrCreatePath(path.c_str(), PathCheckMode::Create), FolderInvalid);
    EXPECT_TRUE(IsFolder("a"));
    EXPECT_FALSE(IsFolder("a\\b?"));
}

TEST_F(FolderCreation, FileInTheWayIsNotAFolder)
{
    // Both paths below are valid as text, so the result is FolderNotCreated and not FolderInvalid.
    // The file blocks creation as the last level and also as the parent of another.
    ASSERT_TRUE(m_temp.Write("file", "x"));
    EXPECT_EQ(CheckOrCreatePath(m_temp.PathOf("file").c_str(), PathCheckMode::Create),
              FolderNotCreated);
    EXPECT_EQ(CheckOrCreatePath(m_temp.PathOf("file\\sub").c_str(), PathCheckMode::Create),
              FolderNotCreated);
}

TEST_F(FolderCreation, MissingDriveRootIsNotCreated)
{
    const char drive = MissingDrive();
    if (!drive)
        GTEST_SKIP() << "every drive letter is in use";
    const std::string root = std::string(1, drive) + ":\\";
    // The same root gives two answers: its text is fine, but Create also needs the drive to be
    // there.
    EXPECT_EQ(CheckOrCreatePath(root.c_str(), PathCheckMode::CheckOnly), FolderOK);
    EXPECT_EQ(CheckOrCreatePath(root.c_str(), PathCheckMode::Create), FolderNotCreated);
    EXPECT_EQ(CheckOrCreatePath((root + "dl").c_str(), PathCheckMode::Create), FolderNotCreated);
}

// Answers the question as told and keeps what was shown.
class CScriptedPrompt : public CFolderPrompt
{
public:
    explicit CScriptedPrompt(bool yes) : m_bYes(yes) {}
    bool AskYesNo(const std::string& text) override
    {
        // Recorded before the answer is given, so a declined question is counted too.
        m_questions.push_back(text);
        return m_bYes;
    }
    void Warn(const std::string& text) override { m_warnings.push_back(text); }

    bool m_bYes;
    std::vector<std::string> m_questions;
    std::vector<std::string> m_warnings;
};

// This and the two helpers below repeat the full wording with the path exactly as passed in. A
// change to a message in EnsureFolderExists has to be made here as well.
std::string Question(const std::string& path)
{
    return "The folder:\n\n" + path + "\n\ndoes not exist. Do you want the folder to be created?";
}
std::string Invalid(const std::string& path)
{
    return "The folder:\n\n" + path + "\n\nis invalid. Please reenter.";
}
std::string NotCreated(const std::string& path)
{
    return "The folder:\n\n" + path + "\n\ncan not be created. Please double check.";
}

using EnsureFolder = FolderCreation;

TEST_F(EnsureFolder, ExistingFolderNeedsNoWord)
{
    // The scripted answer is no, so a needless question would show up as FolderDeclined as well as
    // in the list.
    CScriptedPrompt prompt(false);
    EXPECT_EQ(EnsureFolderExists(m_temp.Path(), prompt), FolderOK);
    EXPECT_TRUE(prompt.m_questions.empty());
    EXPECT_TRUE(prompt.m_warnings.empty());
}

TEST_F(EnsureFolder, MissingFolderIsCreatedAfterYes)
{
    CScriptedPrompt prompt(true);
    const std::string path = m_temp.PathOf("Загрузки\\new");
    EXPECT_EQ(EnsureFolderExists(path, prompt), FolderOK);
    // Two levels are missing, yet there is one question, and it names the whole path.
    EXPECT_EQ(prompt.m_questions, std::vector<std::string>{Question(path)});
    EXPECT_TRUE(prompt.m_warnings.empty());
    EXPECT_TRUE(IsFolder("Загрузки\\new"));
}

TEST_F(EnsureFolder, MissingFolderDeclinedCreatesNothing)
{
    CScriptedPrompt prompt(false);
    const std::string path = m_temp.PathOf("new");
    EXPECT_EQ(EnsureFolderExists(path, prompt), FolderDeclined);
    EXPECT_EQ(prompt.m_questions.size(), 1u);
    EXPECT_TRUE(prompt.m_warnings.empty());
    EXPECT_FALSE(IsFolder("new"));
}

TEST_F(EnsureFolder, InvalidPathIsReportedWithoutAQuestion)
{
    // The answer would be yes, so nothing but the path check itself keeps these folders from being
    // created.
    CScriptedPrompt prompt(true);
    // The literals are wrapped in std::string because a braced list in a range-for needs a single
    // element type.
    for (const std::string& path : {m_temp.PathOf("dir\\"), std::string("C:"), m_temp.PathOf("NUL"),
                                    std::string("\\\\server\\share")})
    {
        // One prompt serves all four paths; without clearing, the second pass would find two
        // warnings.
        prompt.m_warnings.clear();
        EXPECT_EQ(EnsureFolderExists(path, prompt), FolderInvalid) << path;
        EXPECT_EQ(prompt.m_warnings, std::vector<std::string>{Invalid(path)});
    }
    EXPECT_TRUE(prompt.m_questions.empty());
    // Unlike CheckOrCreatePath in Create mode, which keeps the levels before a final backslash,
    // EnsureFolderExists refuses the whole path before making anything.
    EXPECT_FALSE(IsFolder("dir"));
}

TEST_F(EnsureFolder, FileIsRefusedAsNotCreatable)
{
    ASSERT_TRUE(m_temp.Write("Zorvan.xml", "<Zorvan/>"));
    CScriptedPrompt prompt(true);
    const std::string path = m_temp.PathOf("Zorvan.xml");
    EXPECT_EQ(EnsureFolderExists(path, prompt), FolderNotCreated);
    EXPECT_TRUE(prompt.m_questions.empty()) << "the path exists: nothing to ask";
    EXPECT_EQ(prompt.m_warnings, std::vector<std::string>{NotCreated(path)});
}

TEST_F(EnsureFolder, FailedCreationIsReportedAfterTheQuestion)
{
    // The file is the parent here, so the full path does not exist: the question comes first, and
    // the failure shows only after the yes.
    ASSERT_TRUE(m_temp.Write("file", "x"));
    CScriptedPrompt prompt(true);
    const std::string path = m_temp.PathOf("file\\sub");
    EXPECT_EQ(EnsureFolderExists(path, prompt), FolderNotCreated);
    EXPECT_EQ(prompt.m_questions.size(), 1u);
    EXPECT_EQ(prompt.m_warnings, std::vector<std::string>{NotCreated(path)});
}

} // namespace

// A folder value from a package or a command line: the picker's path rule,
// one final backslash as the window writes it, and no control character.
struct FolderTextCase
{
    const char* text;
    bool accepted;
};

class FolderText : public testing::TestWithParam<FolderTextCase>
{
};

TEST_P(FolderText, IsJudgedByTheTextAlone)
{
    EXPECT_EQ(IsFolderPathText(GetParam().text), GetParam().accepted) << GetParam().text;
}

// One final backslash is accepted, unlike in CheckOrCreatePath, but a second leaves an empty level
// and fails. A tab or \x01 inside a name, which IsValidFolderName lets through, is refused here.
INSTANTIATE_TEST_SUITE_P(
    Values, FolderText,
    testing::Values(FolderTextCase{"D:\\Downloads", true}, FolderTextCase{"D:\\Downloads\\", true},
                    FolderTextCase{"D:\\", true}, FolderTextCase{"E:\\Загрузки\\", true},
                    FolderTextCase{"D:\\Downloads\\\\", false}, FolderTextCase{"", false},
                    FolderTextCase{"Downloads", false}, FolderTextCase{"C:\\a<b", false},
                    FolderTextCase{"C:\\a:b", false}, FolderTextCase{"C:\\a\x01z", false},
                    FolderTextCase{"C:\\a\tb", false}, FolderTextCase{"\\\\server\\share", false}));

// Whether a shared entry names the download folder: Windows' letter case,
// the window's final backslash, and nothing more.
struct SameFolderCase
{
    const char* a;
    const char* b;
    bool same;
};

class SameFolder : public testing::TestWithParam<SameFolderCase>
{
};

TEST_P(SameFolder, IsJudgedAsWindowsNamesFolders)
{
    const SameFolderCase& c = GetParam();
    // Compared in both orders, since the answer must not depend on which side carries the final
    // backslash or the capitals.
    EXPECT_EQ(IsSameFolderText(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(IsSameFolderText(c.b, c.a), c.same) << c.b << " / " << c.a;
}

// Letter case is ignored beyond ASCII too, as the Cyrillic pair shows. The texts need not be full
// paths: \downloads has no drive and still matches. A trailing space or a second backslash makes a
// different folder.
INSTANTIATE_TEST_SUITE_P(Values, SameFolder,
                         testing::Values(SameFolderCase{"D:\\dl\\", "D:\\dl\\", true},
                                         SameFolderCase{"D:\\dl\\", "d:\\DL", true},
                                         SameFolderCase{"E:\\Загрузки\\", "e:\\ЗАГРУЗКИ\\", true},
                                         SameFolderCase{"\\downloads\\", "\\downloads", true},
                                         SameFolderCase{"D:\\", "d:\\", true},
                                         // The drive's working folder is not its root.
                                         SameFolderCase{"D:\\", "D:", false},
                                         SameFolderCase{"D:\\dl\\\\", "D:\\dl", false},
                                         SameFolderCase{"D:\\dl", "D:\\dl2", false},
                                         SameFolderCase{"D:\\dl", "D:\\dl ", false},
                                         SameFolderCase{"", "\\", false}));
