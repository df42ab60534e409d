#include "folder/PathChecks.h"

#include "text/Utf8.h"

#include <windows.h>

#include <cstring>

namespace
{

const char kAskCreate[] =
    "The folder:\n\n%s\n\ndoes not exist. Do you want the folder to be created?";
const char kInvalid[] = "The folder:\n\n%s\n\nis invalid. Please reenter.";
const char kNotCreated[] = "The folder:\n\n%s\n\ncan not be created. Please double check.";

// The longest path the picker's box takes and the classic file functions accept.
constexpr size_t kMaxPathChars = MAX_PATH - 1;

bool IsEdgeBlank(char c)
{
    return c == '\t' || c == ' ' || c == '.';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, alone or before an extension, in any
// case: such a name opens the device wherever it stands in a path.
bool IsDeviceName(const char* name)
{
    size_t stem = std::strcspn(name, ".");
    char upper[5] = {};
    if (stem < 3 || stem > 4)
        return false;
    for (size_t i = 0; i < stem; ++i)
        upper[i] = Upper(name[i]);
    if (stem == 3)
        return !std::strcmp(upper, "CON") || !std::strcmp(upper, "PRN") ||
               !std::strcmp(upper, "AUX") || !std::strcmp(upper, "NUL");
    return (!std::strncmp(upper, "COM", 3) || !std::strncmp(upper, "LPT", 3)) && upper[3] >= '1' &&
           upper[3] <= '9';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Format(const char* pattern, const std::string& path)
{
    std::string text = pattern;
    text.replace(text.find("%s"), 2, path);
    return text;
}

} // namespace

bool IsValidFolderName(const char* name)
{
    if (!name || !*name)
        return false;
    const size_t length = std::strlen(name);
    if (IsEdgeBlank(name[0]) || IsEdgeBlank(name[length - 1]))
        return false;
    if (std::strpbrk(name, "\"*/:<>?\\|"))
        return false;
    return !IsDeviceName(name);
}

bool FolderExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(text::Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FolderCheckResult CheckOrCreatePath(const char* path, PathCheckMode mode)
{
    if (!path)
        return FolderInvalid;
    std::string buffer = path;
    const bool checkOnly = mode == PathCheckMode::CheckOnly;
    if (buffer.size() < 3 || text::Utf8ToWide(buffer).size() > kMaxPathChars)
        return FolderInvalid;
    if (!IsAsciiLetter(buffer[0]) || buffer[1] != ':' || buffer[2] != '\\')
        return FolderInvalid;
    if (buffer.size() == 3)
        return checkOnly || FolderExists(buffer) ? FolderOK : FolderNotCreated;

    for (size_t start = 3;;)
    {
        const size_t end = buffer.find('\\', start);
        const bool last = end == std::string::npos;
        const std::string level = buffer.substr(0, last ? buffer.size() : end);
        if (!IsValidFolderName(level.c_str() + start))
            return FolderInvalid;
        if (!checkOnly)
        {
            // Whether the call succeeds does not matter: the level may exist already.
            ::CreateDirectoryW(text::Utf8ToWide(level).c_str(), nullptr);
            if (!FolderExists(level))
                return FolderNotCreated;
        }
        if (last)
            return FolderOK;
        start = end + 1;
        if (start == buffer.size())
            return FolderInvalid; // a trailing backslash
    }
}

bool IsFolderPathText(const std::string& folder)
{
    // The picker's own rule lets control characters through inside a name
    // (nobody types them there); a value from a file or a command line may
    // carry them, and Windows refuses them in any name.
    for (const char c : folder)
    {
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    std::string path = folder;
    if (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return CheckOrCreatePath(path.c_str(), PathCheckMode::CheckOnly) == FolderOK;
}

FolderCheckResult EnsureFolderExists(const std::string& path, CFolderPrompt& prompt)
{
    FolderCheckResult result = CheckOrCreatePath(path.c_str(), PathCheckMode::CheckOnly);
    if (result == FolderOK)
    {
        const DWORD attributes = ::GetFileAttributesW(text::Utf8ToWide(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
        {
            if (!prompt.AskYesNo(Format(kAskCreate, path)))
                return FolderDeclined;
            result = CheckOrCreatePath(path.c_str(), PathCheckMode::Create);
        }
        else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            result = FolderNotCreated; // a file of that name is in the way
        }
        if (result == FolderOK)
            return FolderOK;
    }
    prompt.Warn(Format(result == FolderInvalid ? kInvalid : kNotCreated, path));
    return result;
}

bool IsSameFolderText(const std::string& a, const std::string& b)
{
    auto withoutFinalBackslash = [](const std::string& folder)
    {
        std::wstring wide = text::Utf8ToWide(folder);
        if (wide.size() > 1 && wide.back() == L'\\' && wide[wide.size() - 2] != L':')
            wide.pop_back();
        return wide;
    };
    const std::wstring left = withoutFinalBackslash(a);
    const std::wstring right = withoutFinalBackslash(b);
    // The file system's own rule: each character's capital, no locale.
    return ::CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                  static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}
