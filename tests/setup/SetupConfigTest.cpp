#include "../xml/XmlFixture.h"
#include "SetupValues.h"

#include "setup/SetupConfig.h"
#include "setup/WindowTexts.h"

namespace
{

using SetupConfigTest = XmlFolderTest;

TEST_F(SetupConfigTest, ReadsEveryElement)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, R"(<?xml version="1.0" encoding="UTF-8"?>
<Anything>
  <Settings><ClientMode>VKX</ClientMode><Description>Segm</Description></Settings>
  <PreSettings>
    <DefDownloads>\downloads\</DefDownloads>
    <DefShareDownloads>0</DefShareDownloads>
    <DefUseLocal>no</DefUseLocal>
  </PreSettings>
  <Interface ignored="yes">
    <Caption>Client settings</Caption><OnWhiteText1>Title</OnWhiteText1>
    <OnWhiteText2>Text</OnWhiteText2><UseLocal>Russian</UseLocal>
    <ShareDownloads>Share</ShareDownloads><Next>Next</Next><Brose>Browse</Brose>
    <NickFiled>Nick:</NickFiled><IPHelp>ip help</IPHelp><IPFiled>IP: </IPFiled>
    <NickHelp>nick help</NickHelp><DownloadPath>Folder:</DownloadPath>
    <Caption>second is ignored</Caption>
  </Interface>
</Anything>)");
    const SetupConfig c = ReadSetupConfig(doc);
    EXPECT_EQ(TextOf(c.texts, "Caption"), "Client settings");
    EXPECT_EQ(TextOf(c.texts, "OnWhiteText1"), "Title");
    EXPECT_EQ(TextOf(c.texts, "OnWhiteText2"), "Text");
    EXPECT_EQ(TextOf(c.texts, "UseLocal"), "Russian");
    EXPECT_EQ(TextOf(c.texts, "ShareDownloads"), "Share");
    EXPECT_EQ(TextOf(c.texts, "Next"), "Next");
    EXPECT_EQ(TextOf(c.texts, "Brose"), "Browse");
    EXPECT_EQ(TextOf(c.texts, "NickFiled"), "Nick:");
    EXPECT_EQ(TextOf(c.texts, "IPHelp"), "ip help");
    EXPECT_EQ(TextOf(c.texts, "IPFiled"), "IP: ");
    EXPECT_EQ(TextOf(c.texts, "NickHelp"), "nick help");
    EXPECT_EQ(TextOf(c.texts, "DownloadPath"), "Folder:");
    EXPECT_EQ(c.defDownloads, "\\downloads\\");
    EXPECT_EQ(CheckOf(c.defShareDownloads), 0);
    EXPECT_EQ(CheckOf(c.defUseLocal), 1);
    EXPECT_EQ(c.description, "Segm");
    EXPECT_EQ(c.clientMode, "VKX");
}

TEST_F(SetupConfigTest, RootOnlyGivesEmptyTextsAndBothBoxesOn)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<tavik/>");
    const SetupConfig c = ReadSetupConfig(doc);
    for (const std::string& text : c.texts)
        EXPECT_EQ(text, "");
    for (const std::string* s : {&c.defDownloads, &c.description, &c.clientMode})
        EXPECT_EQ(*s, "");
    EXPECT_EQ(CheckOf(c.defShareDownloads), 1);
    EXPECT_EQ(CheckOf(c.defUseLocal), 1);
}

struct FlagCase
{
    const char* element; // the whole DefUseLocal element, or ""
    int expected;
};

class SetupConfigFlag : public XmlFolderTest, public testing::WithParamInterface<FlagCase>
{
};

TEST_P(SetupConfigFlag, OnlyZeroTurnsOff)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, std::string("<t><PreSettings>") + GetParam().element + "</PreSettings></t>");
    EXPECT_EQ(CheckOf(ReadSetupConfig(doc).defUseLocal), GetParam().expected) << GetParam().element;
}

INSTANTIATE_TEST_SUITE_P(Values, SetupConfigFlag,
                         testing::Values(FlagCase{"<DefUseLocal>0</DefUseLocal>", 0},
                                         FlagCase{"<DefUseLocal>1</DefUseLocal>", 1},
                                         FlagCase{"<DefUseLocal/>", 1},
                                         FlagCase{"<DefUseLocal> 0</DefUseLocal>", 1},
                                         FlagCase{"<DefUseLocal>00</DefUseLocal>", 1},
                                         FlagCase{"<defuselocal>0</defuselocal>", 1},
                                         FlagCase{"", 1}));

TEST_F(SetupConfigTest, NamesAreExactLetterCaseIncluded)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<t><Interface><Browse>a</Browse><NickField>b</NickField><ipfiled>c</ipfiled>"
                  "</Interface></t>");
    const SetupConfig c = ReadSetupConfig(doc);
    EXPECT_EQ(TextOf(c.texts, "Brose"), "");
    EXPECT_EQ(TextOf(c.texts, "NickFiled"), "");
    EXPECT_EQ(TextOf(c.texts, "IPFiled"), "");
}

} // namespace
