#include "cli/ValuesFile.h"

#include "setup/CommitRules.h"
#include "setup/InstallFolder.h"
#include "setup/LoadFailureText.h"
#include "setup/SetupConfig.h"
#include "setup/SetupFile.h"
#include "setup/SystemText.h"
#include "text/Utf8.h"
#include "file/FileHandle.h"
#include "xml/XmlNodeWrapper.h"

#include <windows.h>

namespace cli
{
namespace
{

// A drive-absolute path: no share, device or relative path, which could make
// a more trusted reader fetch what its caller names.
bool IsLocalFullPath(const std::wstring& path)
{
    return path.size() > 3 && ((path[0] | 0x20) >= L'a' && (path[0] | 0x20) <= L'z') &&
           path[1] == L':' && path[2] == L'\\' && path.find(L'/') == std::wstring::npos;
}

// Empty when the open file may be read as values; else why not.
std::string RefusalOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info))
        return "not a file";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "a link, which is never followed";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return "a folder";
    const ULONGLONG size = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > kMaxValuesFileSize)
        return "larger than " + std::to_string(kMaxValuesFileSize) + " bytes";
    return std::string();
}

// The client mode of the installation's tavik.xml; "" when it has none.
std::string ClientModeOf(const std::string& folder)
{
    CXmlDocumentWrapper setup;
    SetupConfig config;
    if (!LoadSetupConfig(setup, InstallationFolder(folder) + "\\" + kSetupFileName, config))
        return std::string();
    return config.clientMode;
}

// Whether share's first Directory is the download folder the commit shares.
bool SharesDownloads(CXmlNodeWrapper& share)
{
    CXmlNodeWrapper directory(share.FindChild(kSharedFolderElement), TRUE);
    if (!directory.HasNode())
        return false;
    xml::ComPtr<IXMLDOMNamedNodeMap> attributes;
    xml::Check(directory.Get()->get_attributes(&attributes));
    if (!attributes)
        return false;
    XmlNodeRef virtualName;
    xml::Check(attributes->getNamedItem(xml::CBstr(text::Utf8ToWide(kVirtualAttribute)).Get(),
                                        &virtualName));
    return CXmlNodeWrapper(virtualName, TRUE).GetText() == kDownloadsVirtual;
}

// Takes what the document holds into options, where the command line left a
// value out. False with error set on a document the window did not write.
bool TakeValues(CXmlDocumentWrapper& doc, const std::string& clientMode, ApplyOptions& options,
                std::string& error)
{
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper settings(root.FindChild(kSettingsElement), TRUE);
    if (!settings.HasNode())
    {
        error = "it has no Settings element";
        return false;
    }
    CXmlNodeWrapper element(settings.FindChild(kLanguageFileElement), TRUE);
    const LanguageName* language = LanguageOfFile(element.GetText());
    if (!language)
    {
        error = "its LanguageFile names neither russian.xml nor english.xml";
        return false;
    }
    if (!options.given.language)
        options.given.language = language->language;

    element.Assign(settings.FindChild(kNickElement));
    if (!options.given.nick && element.HasNode())
        options.given.nick = element.GetText();
    element.Assign(settings.FindChild(kDownloadDirectoryElement));
    if (!options.given.downloadDir && element.HasNode())
        options.given.downloadDir = element.GetText();
    element.Assign(settings.FindChild(AddressElement(clientMode)));
    if (!options.given.ip && element.HasNode())
        options.given.ip = element.GetText();
    CXmlNodeWrapper share(root.FindChild(kShareElement), TRUE);
    if (!options.given.sharing)
        options.given.sharing = SharesDownloads(share) ? DownloadSharing::On : DownloadSharing::Off;
    return true;
}

} // namespace

bool TakeValuesFile(ApplyOptions& options, std::string& error)
{
    const std::wstring path = text::Utf8ToWide(options.valuesFile);
    error = "--values=" + options.valuesFile + ": ";
    if (!IsLocalFullPath(path))
    {
        error += "not a full path on a drive of this machine";
        return false;
    }
    // Held open, sharing only reading, while it is loaded: nobody can change,
    // rename or delete it between the checks and the reading.
    const file::CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                              nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
    {
        error += SystemText(::GetLastError());
        return false;
    }
    const std::string refusal = RefusalOf(file.get());
    if (!refusal.empty())
    {
        error += refusal;
        return false;
    }
    CXmlDocumentWrapper doc;
    XmlLoadError loadError;
    if (!doc.TryLoad(options.valuesFile, &loadError))
    {
        error += DescribeLoadFailure(loadError);
        return false;
    }
    std::string cause;
    try
    {
        if (TakeValues(doc, ClientModeOf(options.folder), options, cause))
            return true;
    }
    catch (const _com_error& e)
    {
        cause = DescribeLoadFailure(ParserFailure(e.Error()));
    }
    error += cause;
    return false;
}

} // namespace cli
