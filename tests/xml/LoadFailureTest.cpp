// A file that does not load says why: the cause as found, not guessed.
#include "../common/TestDocuments.h"
#include "XmlFixture.h"

namespace
{

std::string Nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

struct LoadCase
{
    const char* name;
    const char* file; // null: no file
    std::string bytes;
    XmlLoadFailure expected;
    bool positioned; // the parser must say where
};

class LoadFailure : public XmlFolderTest, public testing::WithParamInterface<LoadCase>
{
};

// A file beside that a DTD could name: none may be read, none told.
TEST_P(LoadFailure, SaysWhy)
{
    const LoadCase& c = GetParam();
    WriteBytes("beside.dtd", "<!ENTITY x \"from beside\">");
    WriteBytes("secret.txt", "SECRET");
    std::string bytes = c.bytes; // "@": the folder
    if (bytes.find('@') != std::string::npos)
        bytes.replace(bytes.find('@'), 1, m_folder);
    if (c.file)
        WriteBytes(c.file, bytes);
    CXmlDocumentWrapper doc;
    XmlLoadError error;
    EXPECT_EQ(doc.TryLoad(PathOf("doc.xml"), &error), c.expected == XmlLoadFailure::None);
    EXPECT_EQ(error.failure, c.expected) << error.reason;
    EXPECT_EQ(error.reason.find("SECRET"), std::string::npos) << error.reason;
    EXPECT_EQ(doc.HasFile(), c.expected == XmlLoadFailure::None);
    if (c.positioned)
    {
        EXPECT_GT(error.line, 0);
        EXPECT_GT(error.column, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailure,
    testing::Values(
        LoadCase{"Missing", nullptr, "", XmlLoadFailure::CannotRead, false},
        LoadCase{"Empty", "doc.xml", "", XmlLoadFailure::Empty, false},
        LoadCase{"NotWellFormed", "doc.xml", "<Zorvan>\n<Settings>\n</Zorvan>\n",
                 XmlLoadFailure::NotWellFormed, true},
        LoadCase{"Dtd", "doc.xml", "<!DOCTYPE Zorvan>\n<Zorvan/>", XmlLoadFailure::HasDtd, false},
        LoadCase{"EntityBomb", "doc.xml", EntityBomb("r", "&a9;"), XmlLoadFailure::HasDtd, false},
        LoadCase{"ExternalEntity", "doc.xml",
                 "<!DOCTYPE r [<!ENTITY x SYSTEM \"doc.xml\">]><r>&x;</r>", XmlLoadFailure::HasDtd,
                 false},
        // A DTD could define what a value means or name another file: no file
        // of ours has one, and one that does is refused whatever the DOM makes of it.
        LoadCase{"DtdAfterADeclaration", "doc.xml",
                 "<?xml version=\"1.0\"?>\n<!DOCTYPE Zorvan>\n<Zorvan><Settings/></Zorvan>",
                 XmlLoadFailure::HasDtd, false},
        LoadCase{"InternalEntity", "doc.xml",
                 "<!DOCTYPE Zorvan [<!ENTITY n \"Bob\">]><Zorvan><Settings><Nick>&n;</Nick>"
                 "</Settings></Zorvan>",
                 XmlLoadFailure::HasDtd, false},
        LoadCase{"ExternalSubset", "doc.xml",
                 "<!DOCTYPE Zorvan SYSTEM \"beside.dtd\"><Zorvan><Settings/></Zorvan>",
                 XmlLoadFailure::HasDtd, false},
        LoadCase{"ExternalEntityBeside", "doc.xml",
                 "<!DOCTYPE Zorvan [<!ENTITY % e SYSTEM \"beside.dtd\"> %e;]>"
                 "<Zorvan><Settings>&x;</Settings></Zorvan>",
                 XmlLoadFailure::HasDtd, false},
        LoadCase{"ExternalEntityOfAnotherFile", "doc.xml",
                 "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"@\\secret.txt\">]>"
                 "<r>&x;</r>",
                 XmlLoadFailure::HasDtd, false},
        LoadCase{"TooDeep", "doc.xml", Nested(kMaxElementDepth + 44), XmlLoadFailure::TooDeep,
                 false},
        LoadCase{"DeepestAllowed", "doc.xml", Nested(kMaxElementDepth), XmlLoadFailure::None,
                 false}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(XmlFolderTest, MissingFileIsTheSystemsCause)
{
    CXmlDocumentWrapper doc;
    XmlLoadError error;
    EXPECT_FALSE(doc.Load(PathOf("missing.xml"), &error));
    EXPECT_EQ(error.failure, XmlLoadFailure::CannotRead);
    EXPECT_EQ(error.systemError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// What the DOM holds after a failed load is not the file loaded before: a
// save must not write it there.
TEST_F(XmlFolderTest, FailedLoadIsNotSavedOverTheFileLoadedBefore)
{
    const std::string original = "<Zorvan><Settings/></Zorvan>";
    CXmlDocumentWrapper doc;
    LoadText(doc, original, "Zorvan.xml");
    WriteBytes("broken.xml", "<Zorvan><Settings></Zorvan>");
    ASSERT_FALSE(doc.TryLoad(PathOf("broken.xml")));
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(ReadBytes("Zorvan.xml"), original);
}

// Bytes read through a handle that was checked load with the same refusals,
// and the document has no file a save could write over.
TEST(LoadBytes, RefusesAsALoadFromAFileDoes)
{
    const LoadCase cases[] = {
        {"Empty", nullptr, "", XmlLoadFailure::Empty, false},
        {"NotWellFormed", nullptr, "<Zorvan>\n<Settings>\n</Zorvan>\n",
         XmlLoadFailure::NotWellFormed, true},
        {"Dtd", nullptr, "<!DOCTYPE Zorvan>\n<Zorvan/>", XmlLoadFailure::HasDtd, false},
        {"EntityBomb", nullptr, EntityBomb("r", "&a9;"), XmlLoadFailure::HasDtd, false},
        {"ExternalEntity", nullptr, "<!DOCTYPE r [<!ENTITY x SYSTEM \"C:\\a.xml\">]><r>&x;</r>",
         XmlLoadFailure::HasDtd, false},
        {"TooDeep", nullptr, Nested(kMaxElementDepth + 44), XmlLoadFailure::TooDeep, false},
        {"WellFormed", nullptr, "<Zorvan><Settings/></Zorvan>", XmlLoadFailure::None, false},
    };
    for (const LoadCase& c : cases)
    {
        CXmlDocumentWrapper doc;
        XmlLoadError error;
        EXPECT_EQ(doc.LoadBytes(c.bytes, &error), c.expected == XmlLoadFailure::None) << c.name;
        EXPECT_EQ(error.failure, c.expected) << c.name << ": " << error.reason;
        if (c.positioned)
        {
            EXPECT_GT(error.line, 0) << c.name;
        }
        EXPECT_FALSE(doc.HasFile()) << c.name;
        EXPECT_FALSE(doc.Save()) << c.name << ": saved with no file of its own";
    }
}

} // namespace
