// A fresh folder per test, and documents loaded from bytes written there.
#pragma once

#include "../common/TempFolder.h"
#include "xml/XmlNodeWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class XmlFolderTest : public testing::Test
{
protected:
    XmlFolderTest();

    std::string PathOf(const std::string& name) const { return m_temp.PathOf(name); }
    void WriteBytes(const std::string& name, const std::string& bytes) const;
    std::string ReadBytes(const std::string& name) const;
    int FileCount() const { return m_temp.FileCount(); }

    // Loads bytes written to name; fails the test when they do not load.
    void LoadText(CXmlDocumentWrapper& doc, const std::string& bytes,
                  const std::string& name = "doc.xml") const;

    CTempFolder m_temp;
    const std::string& m_folder;
};

// A node's reference count, read by adding one and taking it away again.
ULONG RefCount(IUnknown* object);
