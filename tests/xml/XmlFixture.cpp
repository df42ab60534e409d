#include "XmlFixture.h"

#include "text/Utf8.h"
#include "xml/WholeFile.h"

#include <windows.h>

namespace
{
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
}
} // namespace

void XmlFolderTest::SetUp()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::wstring folder = std::wstring(temp) + L"tavik-" +
                          text::Utf8ToWide(info->test_suite_name()) + L"-" +
                          std::to_wstring(::GetCurrentProcessId()) + L"-" +
                          std::to_wstring(::GetTickCount());
    for (auto& c : folder)
        if (c == L'/')
            c = L'_';
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    m_folder = text::WideToUtf8(folder);
}

void XmlFolderTest::TearDown()
{
    RemoveTree(text::Utf8ToWide(m_folder));
}

std::string XmlFolderTest::PathOf(const std::string& name) const
{
    return m_folder + "\\" + name;
}

void XmlFolderTest::WriteBytes(const std::string& name, const std::string& bytes) const
{
    HANDLE file = ::CreateFileW(text::Utf8ToWide(PathOf(name)).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    ASSERT_EQ(written, bytes.size());
}

std::string XmlFolderTest::ReadBytes(const std::string& name) const
{
    std::string bytes;
    EXPECT_TRUE(xml::ReadWholeFile(text::Utf8ToWide(PathOf(name)), bytes)) << name;
    return bytes;
}

void XmlFolderTest::LoadText(CXmlDocumentWrapper& doc, const std::string& bytes,
                             const std::string& name) const
{
    WriteBytes(name, bytes);
    ASSERT_TRUE(doc.Load(PathOf(name))) << bytes;
}

XmlNodeRef ChildOf(const CXmlNodeWrapper& parent, const char* name)
{
    XmlNodeRef child = parent.FindChild(name);
    EXPECT_TRUE(child) << "no " << name;
    return child;
}

ULONG RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}
