// A fresh folder per test, with files written and read as raw bytes.
#pragma once

#include "xml/XmlNodeWrapper.h"

#include <gtest/gtest.h>

#include <string>

class XmlFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of name inside the folder, in UTF-8.
    std::string PathOf(const std::string& name) const;
    void WriteBytes(const std::string& name, const std::string& bytes) const;
    std::string ReadBytes(const std::string& name) const;

    // Loads text written to name; fails the test when it does not load.
    void LoadText(CXmlDocumentWrapper& doc, const std::string& bytes,
                  const std::string& name = "doc.xml") const;

    std::string m_folder; // UTF-8, no trailing backslash
};

// The child element named name of parent, which must exist.
XmlNodeRef ChildOf(const CXmlNodeWrapper& parent, const char* name);

// A node's reference count, read by adding one and taking it away again.
ULONG RefCount(IUnknown* object);
