// The forms of a path the replacement works with, and which old files it
// takes for links. Pure: no file is touched.
#include "file/FilePaths.h"
#include "file/OldFile.h"

#include <gtest/gtest.h>

namespace
{

struct PathForm
{
    const wchar_t* given;
    const wchar_t* extended;
};

TEST(ExtendedLengthForm, TakesDrivesAndSharesOnly)
{
    const PathForm forms[] = {
        {L"C:\\Zorvan\\Zorvan.xml", L"\\\\?\\C:\\Zorvan\\Zorvan.xml"},
        {L"d:/Games/Zorvan.xml", L"\\\\?\\d:\\Games\\Zorvan.xml"},
        {L"\\\\server\\share\\Zorvan.xml", L"\\\\?\\UNC\\server\\share\\Zorvan.xml"},
        // Already the system's own forms.
        {L"\\\\?\\C:\\Zorvan.xml", L"\\\\?\\C:\\Zorvan.xml"},
        {L"\\\\?\\UNC\\server\\share\\a", L"\\\\?\\UNC\\server\\share\\a"},
        {L"\\\\.\\pipe\\zorvan", L"\\\\.\\pipe\\zorvan"},
        // Not full: left for the system to resolve as before.
        {L"Zorvan.xml", L"Zorvan.xml"},
        {L"C:Zorvan.xml", L"C:Zorvan.xml"},
        {L"\\Zorvan.xml", L"\\Zorvan.xml"},
        {L"", L""},
    };
    for (const PathForm& form : forms)
        EXPECT_EQ(file::ExtendedLengthForm(form.given), form.extended);
}

// A drive's root gives a doubled separator (folder + "\\Zorvan.xml"), which
// the extended form would take for an empty name.
TEST(LongPathFor, ResolvesWhatTheExtendedFormTakesLiterally)
{
    EXPECT_EQ(file::LongPathFor(L"C:\\\\Zorvan.xml"), L"\\\\?\\C:\\Zorvan.xml");
    EXPECT_EQ(file::LongPathFor(L"C:\\Games\\..\\Zorvan\\.\\Zorvan.xml"),
              L"\\\\?\\C:\\Zorvan\\Zorvan.xml");
}

struct LinkCase
{
    const char* name;
    DWORD attributes;
    DWORD tag;
    bool link;
};

TEST(IsLink, NameSurrogatesOnly)
{
    const LinkCase cases[] = {
        {"symbolic link", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, true},
        {"mount point", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_MOUNT_POINT, true},
        // A cloud placeholder (OneDrive) is the file itself: it is saved.
        {"cloud file", FILE_ATTRIBUTE_REPARSE_POINT, 0x9000001AUL, false},
        {"deduplicated", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP, false},
        {"plain file", FILE_ATTRIBUTE_ARCHIVE, 0, false},
    };
    for (const LinkCase& c : cases)
    {
        file::OldFile old;
        old.exists = true;
        old.attributes = c.attributes;
        old.reparseTag = c.tag;
        EXPECT_EQ(file::IsLink(old), c.link) << c.name;
    }
}

} // namespace
