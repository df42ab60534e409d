#include "XmlFixture.h"

#include "setup/SetupConfig.h"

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
    EXPECT_EQ(c.caption, "Client settings");
    EXPECT_EQ(c.headerTitle, "Title");
    EXPECT_EQ(c.headerText, "Text");
    EXPECT_EQ(c.useLocal, "Russian");
    EXPECT_EQ(c.shareDownloads, "Share");
    EXPECT_EQ(c.next, "Next");
    EXPECT_EQ(c.browse, "Browse");
    EXPECT_EQ(c.nickLabel, "Nick:");
    EXPECT_EQ(c.ipHint, "ip help");
    EXPECT_EQ(c.ipLabel, "IP: ");
    EXPECT_EQ(c.nickHint, "nick help");
    EXPECT_EQ(c.downloadLabel, "Folder:");
    EXPECT_EQ(c.defDownloads, "\\downloads\\");
    EXPECT_EQ(c.defShareDownloads, 0);
    EXPECT_EQ(c.defUseLocal, 1);
    EXPECT_EQ(c.description, "Segm");
    EXPECT_EQ(c.clientMode, "VKX");
}

TEST_F(SetupConfigTest, RootOnlyGivesEmptyTextsAndBothBoxesOn)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<tavik/>");
    const SetupConfig c = ReadSetupConfig(doc);
    for (const std::string* s :
         {&c.caption, &c.headerTitle, &c.headerText, &c.useLocal, &c.shareDownloads, &c.next,
          &c.browse, &c.nickLabel, &c.ipHint, &c.ipLabel, &c.nickHint, &c.downloadLabel,
          &c.defDownloads, &c.description, &c.clientMode})
        EXPECT_EQ(*s, "");
    EXPECT_EQ(c.defShareDownloads, 1);
    EXPECT_EQ(c.defUseLocal, 1);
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
    EXPECT_EQ(ReadSetupConfig(doc).defUseLocal, GetParam().expected) << GetParam().element;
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
    EXPECT_EQ(c.browse, "");
    EXPECT_EQ(c.nickLabel, "");
    EXPECT_EQ(c.ipLabel, "");
}

} // namespace
