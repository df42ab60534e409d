/*
 * Checks the path from a tavik.xml document to the texts and defaults the setup starts with.
 * ReadSetupConfig turns a loaded document into a SetupConfig, MakeStartValues lays that over the
 * built-in texts, and InputMessage picks the message for a status that CheckSetupInput returned.
 * The first tests stop at the config, the table of inputs runs the whole chain, and the last test
 * enters through OpenInstallation with files on disk. The expected built-in messages are spelled
 * out here, so rewording them in the program means changing them here too.
 */
#include "../xml/XmlFixture.h"
#include "SetupValues.h"

#include "setup/Installation.h"
#include "setup/MessageTexts.h"
#include "setup/SetupConfig.h"
#include "setup/SetupInput.h"
#include "setup/StartValues.h"
#include "setup/WindowTexts.h"

namespace
{

using SetupConfigTest = XmlFolderTest;

TEST_F(SetupConfigTest, ReadsEveryElement)
{
    CXmlDocumentWrapper doc;
    // The root's name and the attribute on Interface have no effect on the result. Caption appears
    // twice to pin that the first one wins.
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
    // The trailing space belongs to the value: trimming element text while reading would fail
    // here.
    EXPECT_EQ(TextOf(c.texts, "IPFiled"), "IP: ");
    EXPECT_EQ(TextOf(c.texts, "NickHelp"), "nick help");
    EXPECT_EQ(TextOf(c.texts, "DownloadPath"), "Folder:");
    EXPECT_EQ(c.defDownloads, "\\downloads\\");
    EXPECT_EQ(CheckOf(c.defShareDownloads), 0);
    // The document says "no", which still leaves the box on, since "0" is the text that clears it.
    EXPECT_EQ(CheckOf(c.defUseLocal), 1);
    EXPECT_EQ(c.description, "Segm");
    EXPECT_EQ(c.clientMode, "VKX");
}

// A missing section is not an error: texts come out empty, while the two flags fall back to on
// rather than to zero.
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
    // The element is pasted in as raw markup, so a case can also vary its name or, with "", leave
    // PreSettings without it.
    LoadText(doc, std::string("<t><PreSettings>") + GetParam().element + "</PreSettings></t>");
    EXPECT_EQ(CheckOf(ReadSetupConfig(doc).defUseLocal), GetParam().expected) << GetParam().element;
}

// The text is compared whole, not read as a number: " 0" and "00" both leave the box on. The
// lower-case element name is not recognised, so its 0 is ignored and the default 1 stands.
INSTANTIATE_TEST_SUITE_P(Values, SetupConfigFlag,
                         testing::Values(FlagCase{"<DefUseLocal>0</DefUseLocal>", 0},
                                         FlagCase{"<DefUseLocal>1</DefUseLocal>", 1},
                                         FlagCase{"<DefUseLocal/>", 1},
                                         FlagCase{"<DefUseLocal> 0</DefUseLocal>", 1},
                                         FlagCase{"<DefUseLocal>00</DefUseLocal>", 1},
                                         FlagCase{"<defuselocal>0</defuselocal>", 1},
                                         FlagCase{"", 1}));

// The reader looks for Brose, NickFiled and IPFiled exactly as spelled. Browse and NickField are
// therefore unknown elements, and "correcting" the names in the reader would break packages that
// use the present ones.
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

// The message for each input the checks refuse, in the built-in words or the
// package's, as both programs take them from the start; the window shows two
// of them (SetupRunInput), apply prints them (the cli tests' Apply table).
namespace
{

struct InputCase
{
    const char* name;
    const char* setup; // tavik.xml, or null for none
    const char* nick;
    const char* ip;
    const char* text;
    const char* caption;
};

// GoogleTest calls this to show a parameter; without it a failure would print the struct's raw
// bytes.
void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

const char kBadIP[] = "Введите другой ip.";
const char kBadIPCaption[] = "Неверный ip";
const char kCyrillic[] = "ОФИЦИАЛЬНЫЙ ПРОТОКОЛ Zorvan НЕ ПОДДЕРЖИВАЕТ РУССКИЕ СИМВОЛЫ. "
                         "пожалуйста введите ник ЛАТИНСКИМИ символами";
// Used in two roles: the text for a refused nick, and the caption above the Cyrillic message.
const char kBadNick[] = "Введите другой ник.";
const char kBadNickCaption[] = "Неверный Ник";

// Words all three messages and their captions, so no built-in text may show through in the cases
// that use it.
const char kEnglishMessages[] = R"(<tavik><Interface>
  <WrongIP>Enter another IP address.</WrongIP><WrongIPCaption>Wrong IP</WrongIPCaption>
  <RussianNick>The Zorvan protocol does not carry Cyrillic letters: use Latin ones.</RussianNick>
  <RussianNickCaption>Enter another nick.</RussianNickCaption>
  <WrongNick>Enter another nick.</WrongNick><WrongNickCaption>Wrong nick</WrongNickCaption>
</Interface></tavik>)";
// Only what the package words changes; an empty element keeps the built-in text.
const char kOnlyNick[] = "<tavik><Interface><WrongNick>Nick, please.</WrongNick><WrongIP/>"
                         "</Interface></tavik>";

class InputMessages : public XmlFolderTest, public testing::WithParamInterface<InputCase>
{
};

TEST_P(InputMessages, AreThePackagesOrTheBuiltInOnes)
{
    const InputCase& c = GetParam();
    // Declared outside the block because MakeStartValues takes its address below. The document is
    // gone by then, which works because the config holds its texts as its own strings.
    SetupConfig config;
    if (c.setup)
    {
        CXmlDocumentWrapper doc;
        LoadText(doc, c.setup);
        config = ReadSetupConfig(doc);
    }
    // A null config means there is no package, which is different from a config whose texts are
    // all empty.
    const StartValues start = MakeStartValues(c.setup ? &config : nullptr, {});
    const SetupInputStatus status = CheckSetupInput(c.nick, c.ip);
    // Stops the case here if the input was accepted, as there is no refusal message to look up for
    // InputOK.
    ASSERT_NE(status, InputOK);
    const MessageText& message = InputMessage(start.messages, status);
    EXPECT_EQ(message.text, c.text);
    EXPECT_EQ(message.caption, c.caption);
}

// The address is checked before the nick: "Иван" with "::1" reports the address. One Cyrillic
// letter is enough for the Cyrillic message, as "Bob_ж" shows, and a space after the address gets
// it refused. Text and caption fall back separately, so PartialNick pairs the package's text with
// the built-in caption. The names become test names and must stay unique, made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputMessages,
    testing::Values(
        InputCase{"BadIP", nullptr, "Bob", "10.0.0.1 ", kBadIP, kBadIPCaption},
        InputCase{"BadIPBeforeBadNick", nullptr, "Иван", "::1", kBadIP, kBadIPCaption},
        InputCase{"Cyrillic", nullptr, "Bob_ж", "10.0.0.1", kCyrillic, kBadNick},
        InputCase{"Placeholder", nullptr, "Newbie", "10.0.0.1", kBadNick, kBadNickCaption},
        InputCase{"Empty", nullptr, "", "10.0.0.1", kBadNick, kBadNickCaption},
        InputCase{"EnglishBadIP", kEnglishMessages, "Bob", "1.2.3.x",
                  "Enter another IP address.", "Wrong IP"},
        InputCase{"EnglishCyrillic", kEnglishMessages, "Боб", "1.2.3.4",
                  "The Zorvan protocol does not carry Cyrillic letters: use Latin ones.",
                  "Enter another nick."},
        InputCase{"EnglishBadNick", kEnglishMessages, "", "1.2.3.4", "Enter another nick.",
                  "Wrong nick"},
        InputCase{"PartialNick", kOnlyNick, "Newbie", "1.2.3.4", "Nick, please.",
                  kBadNickCaption},
        InputCase{"PartialEmptyIP", kOnlyNick, "Bob", "x", kBadIP, kBadIPCaption}),
    [](const auto& info) { return info.param.name; });

// A tavik.xml that is there but refused is as good as none: the start takes
// the built-in texts. The window shows this once (Corpus).
TEST_F(SetupConfigTest, RefusedFileGivesTheBuiltInTexts)
{
    // The first document never closes its root. The second is well formed but declares an entity
    // in a DOCTYPE, and is refused as well.
    const char* const refused[] = {
        "<tavik><Interface><Caption>x</Caption></Interface>",
        "<!DOCTYPE tavik [<!ENTITY c \"Caption\">]>"
        "<tavik><Interface><Caption>&c;</Caption></Interface></tavik>",
    };
    for (const char* bytes : refused)
    {
        WriteBytes("Zorvan.xml", "<Zorvan><Settings/></Zorvan>");
        WriteBytes("tavik.xml", bytes);
        // Fresh documents on each pass, so nothing loaded from the previous bytes can carry over.
        CXmlDocumentWrapper settings, setup;
        const Installation installation = OpenInstallation(m_folder, settings, setup);
        // A refused tavik.xml must not take the settings down with it: Zorvan.xml still loads, and
        // the installation just counts as not configured.
        EXPECT_TRUE(installation.SettingsLoaded()) << bytes;
        EXPECT_FALSE(installation.Configured()) << bytes;
        EXPECT_EQ(installation.start.texts, BuiltInWindowTexts()) << bytes;
    }
}

} // namespace
