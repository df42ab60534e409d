// The form an installation folder's path must have before the setup makes or
// takes it: anything Windows would read as another folder, or that is not a
// folder on a drive of its own, is refused with its reason.
#include "setupfolder/FolderForm.h"

#include <gtest/gtest.h>

namespace
{

struct FormCase
{
    const wchar_t* folder;
    const char* fault; // a part of the reason; null: accepted
};

const FormCase kCases[] = {
    {L"C:\\Program Files\\Zorvan", nullptr},
    {L"d:\\Клиент\\Zorvan 2", nullptr},
    {L"\\\\server\\share\\Zorvan", "network or device path"},
    {L"\\\\?\\C:\\Zorvan", "network or device path"},
    {L"//server/share/Zorvan", "network or device path"},
    {L"C:\\", "drive's root"},
    {L"C:", "drive's root"},
    {L"C:Zorvan", "not a full path"},
    {L"Zorvan", "not a full path"},
    {L"\\Zorvan", "not a full path"},
    {L"", "not a full path"},
    {L"C:\\Program Files\\..\\Windows", "'.' or '..'"},
    {L"C:\\.\\Zorvan", "'.' or '..'"},
    {L"C:\\Zorvan.", "ending in a dot or a blank"},
    {L"C:\\Zorvan \\x", "ending in a dot or a blank"},
    {L"C:\\a\\\\b", "empty name"},
    {L"C:\\Zorvan\\", "empty name"},
    {L"C:\\Zorvan:stream", "no folder name can hold"},
    {L"C:\\Zor/van", "no folder name can hold"},
    {L"C:\\Zor*van", "no folder name can hold"},
};

TEST(InstallFolderForm, AcceptsOnlyAFolderBelowADrivesRootAsWritten)
{
    for (const FormCase& c : kCases)
    {
        const std::string fault = setupfolder::FolderFormFault(c.folder);
        if (!c.fault)
        {
            EXPECT_EQ(fault, "") << static_cast<const void*>(c.folder);
            continue;
        }
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        // The reason names the path it is about.
        EXPECT_EQ(fault.rfind("'", 0), 0u) << fault;
    }
}

} // namespace
