/*
 * Tests the language text table, a global list of 2800 slots. The built-in English texts fill the
 * table, and a language file's "STR n = text" lines overwrite single slots. The tests cover the
 * line grammar, file encodings and line ends, broken or unreadable files, how a language is found
 * by name with English as the fallback, message-box captions read from slots, and writing the
 * English file and flag. The fixture empties and refills the table with English before and after
 * every test, because the table and the language globals are shared and each test changes them.
 */
#include "core/ULanguage.h"

#include "core/UComon.h"
#include "core/USoftOptions.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/TextCodec.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The pilcrow bounds a text inside a line so that leading and trailing blanks survive. Anything
// after the closing pilcrow is dropped, so "STR 12 = ¶  word  ¶ more text" gives "  word  ".
const QChar Pilcrow = QChar(0x00B6);

// Test strings are written as UTF-8 byte literals, so non-ASCII text must be decoded as UTF-8
// rather than Latin-1.
String Q(const char* utf8) { return QString::fromUtf8(utf8); }

class TextTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Create_Text_Table leaves the table with no slots, and only Load_Default_Texts gives it
        // its 2800. Applying a language text before that step changes nothing, as
        // TheEmptyTableHasNoSlotsUntilTheTextsAreLoaded shows.
        Reset_Program_State();
        Create_Text_Table();
        Load_Default_Texts();
    }
    void TearDown() override
    {
        // English is reloaded on the way out too, so that a test's language file never carries
        // over into the next test.
        Reset_Program_State();
        Load_Default_Texts();
    }

    // Every slot exists and none lost its text to a broken file.
    static void Expect_Table_Whole()
    {
        // This is an assert so that a table of the wrong size stops the check early. Slot 18
        // stands for a used slot and slot 2799 for the last one, whose text is the single blank.
        ASSERT_EQ(Lang_Strings.Count(), Lang_Slot_Count);
        EXPECT_EQ(Lang_Count, Lang_Slot_Count);
        EXPECT_EQ(Lang_Text(18), QStringLiteral("Error! Project not Valid"));
        EXPECT_EQ(Lang_Text(2799), QStringLiteral(" "));
    }

    // This is a temporary folder for each test, into which the language files under test are
    // written.
    TempFolder Folder;
};

TEST_F(TextTable, BuiltInEnglishFillsEverySlot)
{
    ASSERT_EQ(Lang_Strings.Count(), 2800);
    EXPECT_EQ(Lang_Count, 2800);
    // No slot is ever empty: a slot with no English text holds a single space, so an empty result
    // means out of range, not unused.
    for (int i = 0; i < Lang_Strings.Count(); ++i) EXPECT_FALSE(Lang_Text(i).isEmpty()) << "slot " << i;

    // The samples mix used slots with unused ones (41, 99, 905, 1509, 2799) that hold " ", and
    // texts whose leading or trailing blanks must be kept exactly.
    const struct {
        int slot;
        const char* text;
    } known[] = {
        {0, "Begin"},
        {5, "Step 5"},
        {9, "None Configuration Opened "},
        {10, "Use Step1 to open or create new configuration"},
        {11, "Opened Configuration of the Converter : "},
        {18, "Error! Project not Valid"},
        {19, "New Version Available. Click Here for more Details"},
        {40, "Set rules for the SNMP Manager Protocol"},
        {41, " "},
        {99, " "},
        {107, "Error! Name Project is not valid"},
        {202, "List of Avaliable Configurations"},
        {306, " / "},
        {316, "Do you want to change the Language from "},
        {318, "?"},
        {424, "Do you want to exit without saving changes?"},
        {463, " DALI "},
        {466, "Error DALI!! DALI Console Port must be between 0 and 65535 and different from 10000"},
        {836, "Device Not Found!"},
        {837, "Error!!! Check the Ip Address"},
        {905, " "},
        {1232, "Start Break"},
        {1500, "Error! The folder %s cannot be created: %s"},
        {1509, " "},
        {1855, " SNMP Manager "},
        {1871, "Error SNMP Manager!! GATEWAY IP 4 must be between 0 and 255"},
        {2799, " "},
    };
    for (const auto& k : known) EXPECT_EQ(Lang_Text(k.slot), Q(k.text)) << "slot " << k.slot;

    // Indexes outside 0..2799 give an empty String instead of failing, both one below and one past
    // the end.
    EXPECT_EQ(Lang_Text(-1), String());
    EXPECT_EQ(Lang_Text(2800), String());
}

// A typo in the built-in file ("STR 12 - x", a stray character) would
// silently leave a slot blank; every entry of the file must reach the table.
TEST_F(TextTable, EveryBuiltInEntryReachesTheTable)
{
    // The path runs from the test-data folder up to the shipped resources file that the built-in
    // table is made from.
    QFile file(QDir::cleanPath(QStringLiteral(QUILLMER_TEST_DATA "/../../resources/texts/English.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    std::vector<bool> listed(2800, false);
    for (const String& line : lines) {
        // Only lines that begin with "STR" are entries; header, comment and blank lines are
        // skipped.
        if (!line.startsWith(QStringLiteral("STR"))) continue;
        // The slot number is the text between "STR" and the first '='. For "STR 12 = x", '=' is at
        // index 7, so mid(3, 4) is " 12 ", which gives 12.
        const int slot = line.mid(3, line.indexOf(u'=') - 3).trimmed().toInt();
        // A slot listed twice would lose one of its texts to the other, so the file may name each
        // slot only once.
        ASSERT_FALSE(listed[slot]) << "slot " << slot << " listed twice";
        listed[slot] = true;
        // A line that the reader failed to parse would leave the slot at the blank " ", which is
        // how a typo in the file shows up here.
        EXPECT_NE(Lang_Text(slot), QStringLiteral(" ")) << "slot " << slot;
    }
    // The reverse check: a slot the file never names must keep the blank, so no text reaches the
    // table from anywhere but the file.
    for (int i = 0; i < 2800; ++i) {
        if (!listed[i]) {
            EXPECT_EQ(Lang_Text(i), QStringLiteral(" ")) << "slot " << i;
        }
    }
}

// A message box speaks the language of the table: its title and buttons
// come from the slots a language file gives, the system's texts stand
// where it gives none, and going back to English brings English back.
TEST_F(TextTable, MessageBoxesTakeTheirTitlesAndButtonsFromTheTable)
{
    // While the seams object lives, message boxes are recorded in Boxes instead of being shown, so
    // their caption and button texts can be read.
    TTestSeams seams;
    // The lambda shows one box and returns its request. It returns an empty request when none was
    // recorded, so that a failure is reported and the loop goes on.
    auto box = [&](TMsgDlgType type, TMsgDlgButtons buttons) {
        seams.Boxes.clear();
        MessageDlg(Q("text"), type, buttons);
        EXPECT_EQ(seams.Boxes.size(), 1u);
        return seams.Boxes.empty() ? TMessageBoxRequest{} : seams.Boxes.back();
    };
    // Each row gives a box type with its English caption and buttons, and the captions expected
    // after the Italian overlay below. The warning row expects English both times because slot
    // 1546 and the abort slot are not in the overlay.
    const struct {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* English_Title;
        std::vector<const char*> English_Buttons;
        const char* Title;
        std::vector<const char*> Button_Texts;
    } cases[] = {
        {TMsgDlgType::mtConfirmation, mbYesNo, "Confirm", {"&Yes", "&No"}, "Conferma", {"S\xC3\xAC", "No"}},
        {TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK}, "Error", {"OK"}, "Errore", {"Va bene"}},
        {TMsgDlgType::mtInformation, mbOKCancel, "Information", {"OK", "Cancel"}, "Informazioni", {"Va bene", "Annulla"}},
        // Slots the language file leaves out keep the system's texts.
        {TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbAbort}, "Warning", {"&Abort"}, "Warning", {"&Abort"}},
    };
    auto expect = [&](bool translated) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.English_Title);
            const TMessageBoxRequest r = box(c.Type, c.Buttons);
            EXPECT_EQ(r.Caption, Q(translated ? c.Title : c.English_Title));
            std::vector<String> want;
            for (const char* b : translated ? c.Button_Texts : c.English_Buttons) want.push_back(Q(b));
            EXPECT_EQ(r.ButtonCaptions, want);
        }
    };
    // Before any language text is applied, the captions are the English ones, including the '&'
    // markers.
    expect(false);
    // This maps slots to box parts: 1548 is the confirmation title, 1547 the error title, 1549 and
    // 1550 are yes and no, 312 and 313 are OK and Cancel, and 12 is the information title.
    Apply_Language_Text(Q("STR 1548 = Conferma\nSTR 1547 = Errore\nSTR 1549 = S\xC3\xAC\nSTR 1550 = No\n"
                          "STR 312 = Va bene\nSTR 313 = Annulla\nSTR 12 = Informazioni\n"));
    expect(true);
    // Reloading the defaults must bring the English captions back, so the box reads the table each
    // time it is shown rather than once.
    Load_Default_Texts();
    expect(false);
}

// A translator copies the shipped English file and translates every line of
// it: the message boxes then speak the translation too, every title and
// button of them, none left to the system's English.
TEST_F(TextTable, ATranslationMadeFromTheEnglishFileTranslatesTheMessageBoxes)
{
    // This is the English file as shipped, in the bytes the program writes for it.
    const String english = String::fromUtf8(English_Language_File());
    String translated;
    for (const String& line : english.split(QLatin1Char('\n'))) {
        // This is the position of " = " in the line, or -1 for lines that have none, such as the
        // header.
        const int equals = line.indexOf(QLatin1String(" = "));
        // Each entry's text becomes "T" plus its own slot number, and every other line is kept as
        // it is. For "STR 12 = Information", equals is 6, left(6) is "STR 12" and mid(4, 2) is
        // "12", so the line becomes "STR 12 = T12".
        translated += (line.startsWith(QLatin1String("STR ")) && equals > 0
                           ? line.left(equals) + QStringLiteral(" = T") + line.mid(4, equals - 4)
                           : line) +
                      QLatin1Char('\n');
    }
    Apply_Language_Text(translated);
    TTestSeams seams;
    // The expected captions are plain "T" slot texts with no '&' markers, so each title and button
    // comes straight from its slot. The warning title is slot 1546.
    const struct {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Title;
        std::vector<const char*> Button_Texts;
    } cases[] = {
        {TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK}, "T1546", {"T312"}},
        {TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK}, "T1547", {"T312"}},
        {TMsgDlgType::mtConfirmation, mbYesNo, "T1548", {"T1549", "T1550"}},
        {TMsgDlgType::mtInformation, mbOKCancel, "T12", {"T312", "T313"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        seams.Boxes.clear();
        MessageDlg(Q("text"), c.Type, c.Buttons);
        ASSERT_EQ(seams.Boxes.size(), 1u);
        EXPECT_EQ(seams.Boxes[0].Caption, Q(c.Title));
        std::vector<String> want;
        for (const char* b : c.Button_Texts) want.push_back(Q(b));
        EXPECT_EQ(seams.Boxes[0].ButtonCaptions, want);
    }
}

TEST_F(TextTable, LineRules)
{
    // Each case is one line applied to a freshly loaded English table, and one slot whose text is
    // then checked.
    struct Case {
        String line;
        int slot;
        std::optional<String> text; // nullopt: the slot keeps its text
    };
    const String P(Pilcrow);
    // The key must be "STR" in capitals, with optional blanks around it. Numbers may be decimal,
    // '$' or 0x hexadecimal, signed with '+', or zero-padded. An empty or blank text, a number
    // outside 0..2799, or a number that overflows leaves the slot alone. "/#/" starts a note and
    // the first '=' ends the key. In "¶ x /#/ y ¶" the note cuts the text before the closing
    // pilcrow, and the blank before "/#/" is trimmed, giving " x".
    const Case cases[] = {
        {Q("STR 12 = Hello"), 12, Q("Hello")},
        {Q("STR12=Hello"), 12, Q("Hello")},
        {Q("  \tSTR 12 = Hello \t "), 12, Q("Hello")},
        {Q("str 12 = Hello"), 12, std::nullopt},
        {Q("Str 12 = Hello"), 12, std::nullopt},
        {Q("# STR 12 = Hello"), 12, std::nullopt},
        {Q("STR 12 Hello"), 12, std::nullopt},
        {Q("STR = Hello"), 12, std::nullopt},
        {Q("STR x = Hello"), 12, std::nullopt},
        {Q("STR 1 2 = Hello"), 12, std::nullopt},
        {Q("STR 12.0 = Hello"), 12, std::nullopt},
        {Q("STR $C = Hello"), 12, Q("Hello")},
        {Q("STR 0x0C = Hello"), 12, Q("Hello")},
        {Q("STR +12 = Hello"), 12, Q("Hello")},
        {Q("STR 0012 = Hello"), 12, Q("Hello")},
        {Q("STR 12 = "), 12, std::nullopt},
        {Q("STR 12 ="), 12, std::nullopt},
        {Q("STR 12 =  \t "), 12, std::nullopt},
        {Q("STR 12 = Hello /#/ translator's note"), 12, Q("Hello")},
        {Q("STR 12 = Hello/#/"), 12, Q("Hello")},
        {Q("STR 12 = /#/ only a note"), 12, std::nullopt},
        {Q("STR 12 = a /#/ b /#/ c"), 12, Q("a")},
        {Q("STR 12 = a = b"), 12, Q("a = b")},
        {Q("STR 12 = ==="), 12, Q("===")},
        {"STR 12 = " + P + "  word  " + P + " more text", 12, Q("  word  ")},
        {"STR 12 = " + P, 12, String()},
        {"STR 12 = " + P + P, 12, String()},
        {"STR 12 = " + P + " lead", 12, Q(" lead")},
        {"STR 12 = text" + P + "tail", 12, Q("text")},
        {"STR 12 = " + P + " x /#/ y " + P, 12, Q(" x")},
        {Q("STR 12 = tab\tinside"), 12, Q("tab\tinside")},
        {Q("STR 12 = Grüße – 日本"), 12, Q("Grüße – 日本")},
        {Q("STR 0 = first"), 0, Q("first")},
        {Q("STR 2799 = last"), 2799, Q("last")},
        {Q("STR 2800 = beyond"), 2799, std::nullopt},
        {Q("STR -1 = before"), 0, std::nullopt},
        {Q("STR 99999999999 = overflow"), 12, std::nullopt},
        {Q("STR $FFFFFFFF = wraps to -1"), 0, std::nullopt},
    };
    // Every case starts from English, so "before" is the English text that a refused line must
    // leave in place.
    for (const Case& c : cases) {
        Load_Default_Texts();
        const String before = Lang_Text(c.slot);
        Apply_Language_Text(c.line);
        EXPECT_EQ(Lang_Text(c.slot), c.text.value_or(before)) << c.line.toStdString();
        // No line, valid or not, may add or remove a slot.
        EXPECT_EQ(Lang_Strings.Count(), 2800) << c.line.toStdString();
    }
}

TEST_F(TextTable, LinesEndAtCrLfOrCrLfAndTheLaterLineWins)
{
    // Lone CR, lone LF and CRLF each end a line, and the empty lines between them are skipped.
    // Slot 1 appears twice, and the later text wins.
    Apply_Language_Text(Q("STR 1 = a\rSTR 2 = b\nSTR 3 = c\r\nSTR 4 = d\n\r\n\rSTR 5 = e\r\rSTR 1 = again"));
    EXPECT_EQ(Lang_Text(1), Q("again"));
    EXPECT_EQ(Lang_Text(2), Q("b"));
    EXPECT_EQ(Lang_Text(3), Q("c"));
    EXPECT_EQ(Lang_Text(4), Q("d"));
    EXPECT_EQ(Lang_Text(5), Q("e"));
    // Slot 6 is named by no line, so it keeps its English text.
    EXPECT_EQ(Lang_Text(6), Q("Step 6"));
}

// The bytes of a text in Windows-1252, for the characters the tests use.
QByteArray To_1252(const String& text)
{
    // The euro sign is the only character the tests use that sits at a different byte in
    // Windows-1252. Each other character (ü, ß, è, ¶ and ASCII) has the byte equal to its code
    // point.
    QByteArray out;
    for (QChar c : text) out.append(c == QChar(0x20AC) ? char(0x80) : char(c.unicode()));
    return out;
}

// The byte-order mark comes first, then each 16-bit unit in the chosen order, so 'S' is 53 00 in
// little-endian and 00 53 in big-endian. Only characters of one unit are handled.
QByteArray To_Utf16(const String& text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

// The same three entries are written in five encodings with each of three line ends. The reader
// must detect the encoding from the bytes themselves: a mark for UTF-8 and for both UTF-16 orders,
// and no mark for plain UTF-8 or Windows-1252.
TEST_F(TextTable, LanguageFileInEveryEncodingAndLineEnd)
{
    enum Encoding { Utf8Bom, Utf16Le, Utf16Be, Utf8Plain, Windows1252 };
    const Encoding encodings[] = {Utf8Bom, Utf16Le, Utf16Be, Utf8Plain, Windows1252};
    const char* lineEnds[] = {"\r", "\n", "\r\n"};
    for (Encoding e : encodings) {
        for (const char* eol : lineEnds) {
            const String text = Q("STR 12 = Grüße è €") + eol + Q("STR 13 = Optionen") + eol + Q("STR 14 = ") +
                                Pilcrow + Q(" Schließen ") + Pilcrow;
            QByteArray bytes;
            switch (e) {
            case Utf8Bom: bytes = "\xEF\xBB\xBF" + text.toUtf8(); break;
            case Utf16Le: bytes = To_Utf16(text, false); break;
            case Utf16Be: bytes = To_Utf16(text, true); break;
            case Utf8Plain: bytes = text.toUtf8(); break;
            case Windows1252: bytes = To_1252(text); break;
            }
            Folder.Write(QStringLiteral("Deutsch.lng"), bytes);
            Load_Default_Texts();
            Load_Language_File(Folder.File(QStringLiteral("Deutsch.lng")));
            // The trace names the encoding by its enum value and the line end by its length, so CR
            // and LF both show as 1.
            const std::string where = "encoding " + std::to_string(e) + ", line end " + std::to_string(std::strlen(eol));
            EXPECT_EQ(Lang_Text(12), Q("Grüße è €")) << where;
            EXPECT_EQ(Lang_Text(13), Q("Optionen")) << where;
            EXPECT_EQ(Lang_Text(14), Q(" Schließen ")) << where;
            // Slot 15 is in no line, so it proves that loading a file only overlays the slots it
            // names.
            EXPECT_EQ(Lang_Text(15), Q("New Configuration")) << where;
        }
    }
}

TEST_F(TextTable, BrokenFilesNeverBreakTheTable)
{
    // A fixed seed makes the garbage the same bytes on every run, so a failure can be reproduced.
    QRandomGenerator random(4711);
    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    for (char& b : garbage) b = char(random.bounded(256));

    // A 5 MiB line must not stop the reading, because the entry after it still has to reach slot
    // 13.
    const QByteArray hugeLine = "STR 12 = " + QByteArray(5 * 1024 * 1024, 'x') + "\nSTR 13 = after the huge line\n";
    // This file is just over Max_Language_File_Size, so it is refused whole and even its valid
    // first line must not apply.
    const QByteArray tooBig = "STR 13 = inside a file far too big\n" + QByteArray(Max_Language_File_Size, ' ');

    // Odd-length UTF-16 loses only its stray last byte. A lone UTF-8 lead byte makes the file
    // invalid UTF-8, so it is read as Windows-1252 and that byte becomes its own code point. NUL
    // bytes stay inside a text. Three pilcrows give an empty text, since the first two bound it.
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<String> slot13; // nullopt: keeps "Options"
    } samples[] = {
        {"empty", QByteArray(), std::nullopt},
        {"only a byte-order mark", QByteArray("\xEF\xBB\xBF"), std::nullopt},
        {"binary garbage", garbage, std::nullopt},
        {"garbage, then a good line", garbage + "\nSTR 13 = good\n", Q("good")},
        {"odd-length UTF-16 LE", To_Utf16(Q("STR 13=x"), false) + 'z', Q("x")},
        {"odd-length UTF-16 BE", To_Utf16(Q("STR 13=y"), true) + 'z', Q("y")},
        {"truncated UTF-8 read as Windows-1252", QByteArray("STR 13 = Gr\xC3"), Q("Gr\xC3\x83")},
        {"NUL bytes in a line", QByteArray("STR 13 = a\0b\nSTR 14\0 = c\n", 25), QString::fromUtf8(QByteArray("a\0b", 3))},
        {"a huge line", hugeLine, Q("after the huge line")},
        {"far too big", tooBig, std::nullopt},
        {"only equals signs", QByteArray(1000, '='), std::nullopt},
        {"only pilcrows", QByteArray("STR 13 = \xC2\xB6\xC2\xB6\xC2\xB6"), String()},
    };
    // Each sample starts from English and is checked for a whole table and the expected slot 13.
    for (const auto& s : samples) {
        Load_Default_Texts();
        Folder.Write(QStringLiteral("Broken.lng"), s.bytes);
        Load_Language_File(Folder.File(QStringLiteral("Broken.lng")));
        SCOPED_TRACE(s.name);
        Expect_Table_Whole();
        EXPECT_EQ(Lang_Text(13), s.slot13.value_or(Q("Options")));
    }
}

// This is a small fuzz run: 300 copies of a valid file, each with one to eight random edits.
TEST_F(TextTable, MutatedLanguageFilesNeverBreakTheTable)
{
    const QByteArray good = "\xEF\xBB\xBFSTR 12 = Informazioni\r\nSTR 13 = Opzioni /#/ nota\r\nSTR 14 = \xC2\xB6 Chiudi \xC2\xB6\r\n";
    QRandomGenerator random(20240);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        // Each edit replaces one byte, deletes one byte, or cuts the file at a random point.
        const int edits = 1 + int(random.bounded(8));
        for (int k = 0; k < edits; ++k) {
            const int at = int(random.bounded(bytes.size()));
            switch (random.bounded(3)) {
            case 0: bytes[at] = char(random.bounded(256)); break;
            case 1: bytes.remove(at, 1); break;
            default: bytes.truncate(at); break;
            }
            // Once the bytes are empty there is no position left to pick, so the edits stop.
            if (bytes.isEmpty()) break;
        }
        Load_Default_Texts();
        Folder.Write(QStringLiteral("Mutated.lng"), bytes);
        Load_Language_File(Folder.File(QStringLiteral("Mutated.lng")));
        // Whatever the mutation did to slots 12 to 14, the table must keep all 2800 slots and the
        // untouched slot 18.
        ASSERT_EQ(Lang_Strings.Count(), 2800) << "round " << round;
        EXPECT_EQ(Lang_Text(18), Q("Error! Project not Valid")) << "round " << round;
    }
}

TEST_F(TextTable, FilesThatCannotBeReadLeaveTheTableWhole)
{
    // A folder named like a language file, a missing file, an unreadable file.
    QDir(Folder.Path()).mkpath(QStringLiteral("Folder.lng"));
    // This path is a directory whose name ends in ".lng", so opening it as a file must fail
    // without touching the table.
    Load_Language_File(Folder.File(QStringLiteral("Folder.lng")));
    Expect_Table_Whole();
    Load_Language_File(Folder.File(QStringLiteral("Missing.lng")));
    Expect_Table_Whole();
    // An empty path must be refused like a missing file.
    Load_Language_File(String());
    Expect_Table_Whole();
    // Reading a pipe would wait for a writer forever and hang the start-up.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Folder.File(QStringLiteral("Pipe.lng"))).constData(), 0600), 0);
    Load_Language_File(Folder.File(QStringLiteral("Pipe.lng")));
    Expect_Table_Whole();

    Folder.Write(QStringLiteral("Locked.lng"), "STR 13 = locked away\n");
    // All permission bits are cleared, so the owner can no longer read the file either.
    QFile::setPermissions(Folder.File(QStringLiteral("Locked.lng")), QFileDevice::Permissions());
    Load_Language_File(Folder.File(QStringLiteral("Locked.lng")));
    Expect_Table_Whole();
    if (::geteuid() != 0) { // root reads it all the same
        EXPECT_EQ(Lang_Text(13), Q("Options"));
    }
    // Owner read and write are given back, so the file is not left locked in the folder.
    QFile::setPermissions(Folder.File(QStringLiteral("Locked.lng")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Load_Language looks in Language_Path for Language_Name plus ".lng", ignoring letter case, and
// sets Language_Name to the file's own spelling. When that fails it falls back to "English", using
// an english file from the folder if there is one and the built-in texts if not.
TEST_F(TextTable, LoadLanguageFindsTheFileOrFallsBackToEnglish)
{
    // LANGUAGE holds an Italian file, an english.lng in lower case, and a directory named like a
    // language file. NOENGLISH has no English file, and MISSING is never created.
    Folder.Write(QStringLiteral("LANGUAGE/Italiano.lng"), "STR 18 = Errore! Progetto non valido\n");
    Folder.Write(QStringLiteral("LANGUAGE/english.lng"), "STR 19 = English file\n");
    QDir(Folder.Path()).mkpath(QStringLiteral("LANGUAGE/Klingon.lng"));
    Folder.Write(QStringLiteral("NOENGLISH/Italiano.lng"), "STR 18 = Errore\n");

    // Both a directory named Klingon.lng and a name that climbs out with "../" are refused, and
    // both fall back to English.
    const struct {
        const char* folder;
        const char* name;
        const char* nameAfter;
        const char* slot18;
        const char* slot19;
    } cases[] = {
        {"LANGUAGE", "Italiano", "Italiano", "Errore! Progetto non valido", "New Version Available. Click Here for more Details"},
        {"LANGUAGE", "ITALIANO", "Italiano", "Errore! Progetto non valido", "New Version Available. Click Here for more Details"},
        {"LANGUAGE", "Deutsch", "English", "Error! Project not Valid", "English file"},
        {"LANGUAGE", "English", "english", "Error! Project not Valid", "English file"}, // the file's spelling
        {"LANGUAGE", "Klingon", "English", "Error! Project not Valid", "English file"},
        {"LANGUAGE", "", "English", "Error! Project not Valid", "English file"},
        {"LANGUAGE", "../LANGUAGE/Italiano", "English", "Error! Project not Valid", "English file"},
        {"NOENGLISH", "Deutsch", "English", "Error! Project not Valid", "New Version Available. Click Here for more Details"},
        {"MISSING", "Italiano", "English", "Error! Project not Valid", "New Version Available. Click Here for more Details"},
    };
    for (const auto& c : cases) {
        // Path and name are globals that Load_Language reads, and it rewrites the name.
        Language_Path = Folder.File(Q(c.folder));
        Language_Name = Q(c.name);
        Load_Language();
        SCOPED_TRACE(std::string(c.folder) + " / " + c.name);
        EXPECT_EQ(Language_Name, Q(c.nameAfter));
        EXPECT_EQ(Lang_Text(18), Q(c.slot18));
        EXPECT_EQ(Lang_Text(19), Q(c.slot19));
        EXPECT_EQ(Lang_Strings.Count(), 2800);
    }
}

TEST_F(TextTable, AnotherLanguageStartsFromEnglishAgain)
{
    // The two files set different slots, which shows whether the second load starts from English
    // or on top of the Italian texts.
    Folder.Write(QStringLiteral("Italiano.lng"), "STR 18 = Errore\n");
    Folder.Write(QStringLiteral("Francais.lng"), "STR 19 = Nouvelle version\n");
    Language_Path = Folder.Path();
    Language_Name = Q("Italiano");
    Load_Language();
    EXPECT_EQ(Lang_Text(18), Q("Errore"));
    Language_Name = Q("Francais");
    Load_Language();
    // Italian slot 18 is gone after French is loaded, so each Load_Language starts from the
    // built-in English before it overlays its file.
    EXPECT_EQ(Lang_Text(18), Q("Error! Project not Valid"));
    EXPECT_EQ(Lang_Text(19), Q("Nouvelle version"));
}

TEST_F(TextTable, NoLanguagePathKeepsTheBuiltInTexts)
{
    // With no folder set, no file is looked for: the name becomes English and the built-in table
    // stays whole.
    Language_Path.clear();
    Language_Name = Q("Italiano");
    Load_Language();
    EXPECT_EQ(Language_Name, Q("English"));
    Expect_Table_Whole();
}

TEST_F(TextTable, TheEmptyTableHasNoSlotsUntilTheTextsAreLoaded)
{
    // Calling Create_Text_Table again throws away the filled table, leaving no slots.
    Create_Text_Table();
    EXPECT_EQ(Lang_Strings.Count(), 0);
    EXPECT_EQ(Lang_Count, 0);
    EXPECT_EQ(Lang_Text(18), String());
    // A valid line has no slot to land in, and the table does not grow to make one.
    Apply_Language_Text(Q("STR 18 = nowhere to go"));
    EXPECT_EQ(Lang_Strings.Count(), 0);
    Load_Default_Texts();
    Expect_Table_Whole();
}

// ---- The English language file and its flag ------------------------------------------------

// The table as Load_Default_Texts starts it: every slot the blank of an unused one.
void Blank_Table()
{
    // The table is filled with blanks only, so any text found in it afterwards must have come from
    // the file just read.
    Lang_Strings.Clear();
    for (int i = 0; i < Lang_Slot_Count; ++i) Lang_Strings.Add(QStringLiteral(" "));
    Lang_Count = Lang_Slot_Count;
}

TEST_F(TextTable, EnglishFileReadsBackToTheBuiltInTableExactly)
{
    TStringList builtIn;
    // Built_In_Texts fills the list with the compiled-in English, one entry for each of the 2800
    // slots.
    Built_In_Texts(builtIn);
    ASSERT_EQ(builtIn.Count(), Lang_Slot_Count);
    const QByteArray file = English_Language_File();
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF")) << "a mark, so every reader takes the pilcrows as UTF-8";

    Folder.Write(QStringLiteral("English.lng"), file);
    // The table is blanked first, so the file alone must rebuild every slot, including the unused
    // blanks.
    Blank_Table();
    Load_Language_File(Folder.File(QStringLiteral("English.lng")));
    for (int i = 0; i < Lang_Slot_Count; ++i) ASSERT_EQ(Lang_Text(i), builtIn[i]) << "slot " << i;

    // One line a used slot, in slot order; blanks at the ends kept by pilcrows.
    const String text = DecodeText(file);
    int used = 0;
    // The bool counts as 0 or 1, so used ends up as the number of slots with a real text.
    for (int i = 0; i < builtIn.Count(); ++i) used += builtIn[i] != QStringLiteral(" ");
    // There is exactly one "\nSTR " per used slot: no blank slot is written, and no entry line
    // opens the file.
    EXPECT_EQ(text.count(QStringLiteral("\nSTR ")), used);
    // Slot 9's text ends in a blank, so it is written between pilcrows to keep that blank.
    EXPECT_TRUE(text.contains(QStringLiteral("\nSTR 9 = \u00B6None Configuration Opened \u00B6\n")));
    EXPECT_LT(text.indexOf(QStringLiteral("\nSTR 404 = ")), text.indexOf(QStringLiteral("\nSTR 463 = ")));
    // The writer uses LF alone as the line end.
    EXPECT_FALSE(text.contains(u'\r'));
}

TEST_F(TextTable, LanguageFileCarriesEveryTextTheReaderCanGiveBack)
{
    // The texts are the hard ones for the reader: blanks and tabs at either end, an empty text,
    // '=' signs, a text that looks like an entry, non-ASCII characters, a control character, and
    // "/#" without the full note marker.
    const String texts[] = {
        Q("plain"), Q(" lead"), Q("trail "), Q("  both  "), Q("\ttab first"), Q("tab last\t"), Q(""),
        Q("a = b"), Q("STR 5 = inner"), Q("\xC3\x84 \xE2\x82\xAC \xF0\x9F\x98\x80"), Q("in\x01side"), Q("100% /#"),
    };
    // The table is blank except for slots 1 to 12 and the last slot, so the written file has only
    // those entries.
    TStringList table;
    for (int i = 0; i < Lang_Slot_Count; ++i) table.Add(QStringLiteral(" "));
    int slot = 1;
    for (const String& t : texts) table.SetStrings(slot++, t);
    table.SetStrings(Lang_Slot_Count - 1, Q("last"));

    Blank_Table();
    // The table goes to bytes, the bytes are decoded, and the decoded text is applied, which must
    // reproduce every slot exactly.
    Apply_Language_Text(DecodeText(Language_File_Bytes(table)));
    for (int i = 0; i < Lang_Slot_Count; ++i) ASSERT_EQ(Lang_Text(i), table[i]) << "slot " << i;

    // What the reader could not give back is refused, naming the slot.
    for (const String& bad : {Q("a\nb"), Q("a\rb"), Q("a\xC2\xB6" "b"), Q("\xC2\xB6"), Q("x /#/ y")}) {
        // Each refused text holds a line break, a pilcrow or the "/#/" marker, which the reader
        // would cut or misread. It is placed in slot 77 so the error message can be checked for
        // that slot.
        table.SetStrings(77, bad);
        try {
            Language_File_Bytes(table);
            // Reaching this line means the writer accepted a text that the reader could not return
            // unchanged.
            ADD_FAILURE() << "written: " << bad.toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("slot 77"))) << e.Message().toStdString();
        }
    }
}

TEST_F(TextTable, EnglishFileAndFlagAreWrittenWhenMissingAndKeptWhenThere)
{
    // With refresh off, the English file and flag are written only because the folder has neither
    // yet.
    ASSERT_TRUE(Ship_English_Language(Folder.Path(), false));
    EXPECT_EQ(Folder.Read(QStringLiteral("English.lng")), English_Language_File());
    EXPECT_EQ(Folder.Read(QStringLiteral("English.bmp")), English_Flag_Bitmap());
    // List_Language_Files gives one name per line, so this text means the new file is the only one
    // listed.
    EXPECT_EQ(List_Language_Files(Folder.Path())->Text(), QStringLiteral("English.lng\n"))
        << "written so the language list takes it";

    // The flag: a 48 x 48 picture, the flag on the dialog's colour.
    TBitmap flag;
    ASSERT_TRUE(flag.LoadFromFile(Folder.File(QStringLiteral("English.bmp"))));
    ASSERT_EQ(flag.Width(), 48);
    ASSERT_EQ(flag.Height(), 48);
    const struct {
        int X, Y;
        QRgb Colour;
    } pixels[] = {
        {0, 0, 0xF8F7ED}, {47, 47, 0xF8F7ED}, {17, 9, 0x012169}, {24, 24, 0xC8102E}, {0, 19, 0xFFFFFF},
    };
    // The mask drops the alpha byte, so only the colour of each sample pixel is compared.
    for (const auto& p : pixels)
        EXPECT_EQ(flag.Image().pixel(p.X, p.Y) & 0xFFFFFF, p.Colour) << p.X << ", " << p.Y;

    // Files already there, in any letter case, are the user's: kept as they are.
    QFile::remove(Folder.File(QStringLiteral("English.lng")));
    Folder.Write(QStringLiteral("english.LNG"), "STR 0 = Start\n");
    Folder.Write(QStringLiteral("English.bmp"), "own flag");
    ASSERT_TRUE(Ship_English_Language(Folder.Path(), false));
    EXPECT_EQ(Folder.Read(QStringLiteral("english.LNG")), QByteArray("STR 0 = Start\n"));
    EXPECT_EQ(Folder.Read(QStringLiteral("English.bmp")), QByteArray("own flag"));
    EXPECT_FALSE(QFile::exists(Folder.File(QStringLiteral("English.lng"))));

    // The build's refresh replaces them, in their spelling.
    ASSERT_TRUE(Ship_English_Language(Folder.Path(), true));
    EXPECT_EQ(Folder.Read(QStringLiteral("english.LNG")), English_Language_File());
    EXPECT_EQ(Folder.Read(QStringLiteral("English.bmp")), English_Flag_Bitmap());

    // The error text goes into an optional out-parameter, and for a missing folder it must name
    // that folder.
    String error;
    EXPECT_FALSE(Ship_English_Language(Folder.File(QStringLiteral("missing")), false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing"))) << error.toStdString();
}

// The files the build puts beside the program are the ones the program
// would write itself.
TEST(LanguageFolder, TheBuildPutsEnglishBesideTheProgram)
{
    // These are the files the build placed in its output LANGUAGE folder, compared byte for byte
    // with what the program itself produces.
    const String folder = QStringLiteral(QUILLMER_BUILD_DIR "/bin/LANGUAGE");
    QByteArray lng, bmp;
    ASSERT_TRUE(ReadFileBytes(PathJoin(folder, QStringLiteral("English.lng")), lng, 1 << 20));
    ASSERT_TRUE(ReadFileBytes(PathJoin(folder, QStringLiteral("English.bmp")), bmp, 1 << 24));
    EXPECT_EQ(lng, English_Language_File());
    EXPECT_EQ(bmp, English_Flag_Bitmap());
    // The shipped file must show up in the language list the program builds from that folder.
    EXPECT_TRUE(List_Language_Files(folder)->IndexOf(QStringLiteral("English.lng")) >= 0);
}

} // namespace
