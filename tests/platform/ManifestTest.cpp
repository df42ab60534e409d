// The manifest each built program carries, read back from the file as the
// system's loader reads it, and checked element by element.
#include "Programs.h"

#include "text/Utf8.h"
#include "xml/ComTypes.h"
#include "xml/Msxml.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using xml::CBstr;
using xml::ComPtr;
using xml::CVariant;

// Returns the raw bytes of manifest resource 1, or an empty string when the file can't be mapped
// or holds no such resource; the caller takes empty to mean "no manifest".
std::string ManifestOf(const std::wstring& program)
{
    // Mapped as data only, so no code of the program runs and a 64-bit test can also read a 32-bit
    // file.
    HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return {};
    std::string bytes;
    if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST))
    {
        const HGLOBAL loaded = ::LoadResource(module, found);
        const auto* data = static_cast<const char*>(::LockResource(loaded));
        // The pointer leads into the mapped file, so the bytes are copied out before FreeLibrary
        // unmaps it.
        if (data)
            bytes.assign(data, ::SizeofResource(module, found));
    }
    ::FreeLibrary(module);
    return bytes;
}

// The manifest in a DOM that answers XPath with the manifest's namespaces.
class CManifest
{
public:
    // Needs COM initialized on the calling thread, which main does before the tests run. If the
    // DOM can't be created, m_doc stays null and Loaded() is false, so check Loaded() before
    // calling Select.
    explicit CManifest(const std::string& bytes)
    {
        if (FAILED(::CoCreateInstance(xml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(&m_doc))))
            return;
        m_doc->setProperty(CBstr(L"SelectionLanguage").Get(), CVariant::String(L"XPath").Get());
        // XPath 1.0 has no default namespace: an unprefixed name matches only elements in no
        // namespace. Each query must therefore use these prefixes, even where the manifest itself
        // writes none.
        m_doc->setProperty(
            CBstr(L"SelectionNamespaces").Get(),
            CVariant::String(L"xmlns:v1='urn:schemas-microsoft-com:asm.v1' "
                             L"xmlns:v3='urn:schemas-microsoft-com:asm.v3' "
                             L"xmlns:c='urn:schemas-microsoft-com:compatibility.v1' "
                             L"xmlns:ws5='http://schemas.microsoft.com/SMI/2005/WindowsSettings' "
                             L"xmlns:ws16='http://schemas.microsoft.com/SMI/2016/WindowsSettings'")
                .Get());
        // On malformed XML loadXML returns S_FALSE, which SUCCEEDED accepts, so the flag has to be
        // checked as well.
        VARIANT_BOOL ok = VARIANT_FALSE;
        m_bLoaded = SUCCEEDED(m_doc->loadXML(CBstr(text::Utf8ToWide(bytes)).Get(), &ok)) &&
                    ok == VARIANT_TRUE;
    }
    bool Loaded() const { return m_bLoaded; }

    // The text of every node the expression selects, in document order.
    std::vector<std::string> Select(const wchar_t* xpath) const
    {
        std::vector<std::string> texts;
        ComPtr<IXMLDOMNodeList> nodes;
        if (FAILED(m_doc->selectNodes(CBstr(xpath).Get(), &nodes)) || !nodes)
            return texts;
        for (;;)
        {
            ComPtr<IXMLDOMNode> node;
            // At the end of the list nextNode returns S_FALSE and a null node, which ends the
            // loop.
            if (nodes->nextNode(&node) != S_OK || !node)
                return texts;
            CBstr value;
            node->get_text(value.Receive());
            texts.push_back(text::WideToUtf8(value.View()));
        }
    }

private:
    ComPtr<IXMLDOMDocument2> m_doc;
    bool m_bLoaded = false;
};

class Manifest : public testing::TestWithParam<BuiltFile>
{
};

TEST_P(Manifest, DeclaresWhatWindowsMustKnow)
{
    const std::string bytes = ManifestOf(GetParam().path);
    ASSERT_FALSE(bytes.empty()) << "no manifest resource 1";
    const CManifest manifest(bytes);
    ASSERT_TRUE(manifest.Loaded()) << bytes;

    // Run with the starter's rights: no prompt, no file virtualization.
    const wchar_t kLevel[] = L"/v1:assembly/v3:trustInfo/v3:security/v3:requestedPrivileges/"
                             L"v3:requestedExecutionLevel";
    // Comparing with a whole one-element list also fails when the attribute is missing or occurs
    // twice.
    EXPECT_EQ(manifest.Select((std::wstring(kLevel) + L"/@level").c_str()),
              std::vector<std::string>{"asInvoker"});
    EXPECT_EQ(manifest.Select((std::wstring(kLevel) + L"/@uiAccess").c_str()),
              std::vector<std::string>{"false"});

    // Windows 7, 8, 8.1 and 10/11, each once.
    const std::vector<std::string> ids =
        manifest.Select(L"/v1:assembly/c:compatibility/c:application/c:supportedOS/@Id");
    // The set makes the order in the manifest irrelevant but hides repeats; the size check after
    // it catches them. Four ids with one listed twice give a set of 4 but a size of 5.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()),
              (std::set<std::string>{"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                                     "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                                     "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                                     "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}));
    EXPECT_EQ(ids.size(), 4u);

    // Per monitor where the system has it, the system's DPI elsewhere.
    const wchar_t kSettings[] = L"/v1:assembly/v3:application/v3:windowsSettings/";
    EXPECT_EQ(manifest.Select((std::wstring(kSettings) + L"ws5:dpiAware").c_str()),
              std::vector<std::string>{"true"});
    EXPECT_EQ(manifest.Select((std::wstring(kSettings) + L"ws16:dpiAwareness").c_str()),
              std::vector<std::string>{"PerMonitorV2, System"});

    // The classic controls: no dependency on version 6 of the common controls,
    // nor on any other assembly.
    EXPECT_TRUE(manifest.Select(L"//v1:dependency").empty());
    // The leading // searches at every depth, so this rules out an identity for the program itself
    // as well as one inside a dependency.
    EXPECT_TRUE(manifest.Select(L"//v1:assemblyIdentity").empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, Manifest, testing::ValuesIn(ProgramsToRead()), TestLabel);

} // namespace
