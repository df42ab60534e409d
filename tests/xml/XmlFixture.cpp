#include "XmlFixture.h"

XmlFolderTest::XmlFolderTest()
    : m_temp(testing::UnitTest::GetInstance()->current_test_info()->name()), m_folder(m_temp.Path())
{
}

void XmlFolderTest::WriteBytes(const std::string& name, const std::string& bytes) const
{
    ASSERT_TRUE(m_temp.Write(name, bytes)) << name;
}

std::string XmlFolderTest::ReadBytes(const std::string& name) const
{
    std::string bytes;
    EXPECT_TRUE(m_temp.Read(name, bytes)) << name;
    return bytes;
}

void XmlFolderTest::LoadText(CXmlDocumentWrapper& doc, const std::string& bytes,
                             const std::string& name) const
{
    WriteBytes(name, bytes);
    ASSERT_TRUE(doc.Load(PathOf(name))) << bytes;
}

ULONG RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}
