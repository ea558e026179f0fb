// The SNMP manager request table: its checks, its file and its window.

#include "core/UBinConfig.h"
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "grid/ZvColumnGrid.h"
#include "grid/editors/ZvInplaceEdit.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"
#include "platform/Xml.h"
#include "tables/snmp/USNMPManagerAccess.h"
#include "tables/snmp/USNMPManagerAccessRules.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <functional>
#include <random>
#include <gtest/gtest.h>

namespace {

// Each test starts with the form built and shown over an empty temporary folder. The format
// settings are saved here and put back in TearDown after the form is gone, because some tests
// change the decimal separator.
struct SNMPManagerTest : ProgramStateFixture {
    TTestSeams Seams;
    TempFolder Folder;
    std::unique_ptr<TFSNMPManagerAccess> Form;
    TFormatSettings Saved_Format;

    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        Saved_Format = FormatSettings();
        // Set before the form is built, so every read and write of the form goes to the temporary
        // folder.
        File_SNMP_Manager = Folder.File("SNMP_Manager.xml");
        Form = std::make_unique<TFSNMPManagerAccess>(nullptr);
        Form->AfterConstruction();
        Form->FormShow(nullptr);
    }
    void TearDown() override
    {
        Form.reset();
        SetFormatSettings(Saved_Format);
        ProgramStateFixture::TearDown();
    }

    TZvColumnGrid* Grid() { return Form->ACG_SNMP; }
    // Set and Get take the row first and swap the order for the grid, whose cell calls take the
    // column first.
    void Set(int row, int col, const String& text) { Grid()->SetCellEx(col, row, text); }
    String Get(int row, int col) { return Grid()->GetCellEx(col, row); }
    // A version-1 Set request that passes every check.
    void Valid_Row(int row, const String& ip, const String& oid = QStringLiteral("1.3.6.1.2.1.1.1.0"))
    {
        Set(row, SM_Enable, "Y");
        Set(row, SM_IP_Address, ip);
        Set(row, SM_Version, "1");
        Set(row, SM_Community, "Quenta");
        Set(row, SM_OID, oid);
        Set(row, SM_Type, "Int");
        Set(row, SM_Mode, "Set");
        Set(row, SM_Num_Bytes, "2");
        Set(row, SM_Conversion, "None");
    }
    // The one error box of a failed check, or "" when everything passed.
    String Verdict()
    {
        Seams.Boxes.clear();
        // Controllo_dati returns true on a pass. On a failure it shows exactly one error box,
        // which the checks below hold it to.
        const bool ok = Form->Controllo_dati();
        EXPECT_EQ(ok, Seams.Boxes.empty());
        if (ok) return String();
        EXPECT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
        return Seams.Boxes[0].Text;
    }
    // Builds the expected fault text: text 2737, the row number, then the fault's own text. Row 1
    // with slot 2738 gives Lang_Text(2737) + "1" + Lang_Text(2738).
    static String Row_Text(int row, int slot) { return Lang_Text(2737) + IntToStr(row) + Lang_Text(slot); }
    // A 100-character OID, different for every n below 1000.
    static String Long_OID(int n) { return QStringLiteral("1%1").arg(n, 3, 10, QChar('0')) + QString(".1").repeated(48); }
};

// ---- Checks -----------------------------------------------------------------------------

TEST_F(SNMPManagerTest, EveryRowCheckInItsOrderUnderEitherDecimalSeparator)
{
    using Edit = std::function<void(SNMPManagerTest&)>;
    struct Case {
        const char* Name;
        Edit Change;
        int Slot;  // 0: passes; else the text of row 1's fault
    };
    // 129 digits, refused as too long with text 2739, while the 100-character OIDs used elsewhere
    // pass.
    static const std::string Too_Long_OID(129, '1');
    // cell sets one column of row 1, and both runs two edits in order, so the later one wins on a
    // shared cell.
    auto cell = [](int col, const char* text) -> Edit { return [=](SNMPManagerTest& t) { t.Set(1, col, text); }; };
    auto both = [](Edit a, Edit b) -> Edit { return [=](SNMPManagerTest& t) { a(t), b(t); }; };
    // Every case starts from the same valid rows and changes only what one check reads. " y "
    // counts as enabled, so its bad address is judged, and "03 " is not version 3, so no security
    // level is needed. Get needs On_Timer whatever On_Change says. A time of 100000000 passes and
    // 100000001 does not. Num Bytes from 0 to 255 pass and 256 is refused.
    const Case cases[] = {
        {"valid", [](SNMPManagerTest&) {}, 0},
        {"bad address", cell(SM_IP_Address, "10.0.0"), 2738},
        {"octet above 255", cell(SM_IP_Address, "10.0.0.256"), 2738},
        {"disabled row is not judged", both(cell(SM_Enable, "N"), cell(SM_IP_Address, "nowhere")), 0},
        {"enable as the builder reads it", both(cell(SM_Enable, " y "), cell(SM_IP_Address, "nowhere")), 2738},
        {"OID too long", cell(SM_OID, Too_Long_OID.c_str()), 2739},
        {"OID with a blank", cell(SM_OID, "1.3 "), 2740},
        {"empty OID", cell(SM_OID, ""), 2740},
        {"OID leading point", cell(SM_OID, ".1.3"), 2741},
        {"OID trailing point", cell(SM_OID, "1.3."), 2742},
        {"OID two points", cell(SM_OID, "1..3"), 2743},
        {"OID component above 65535", cell(SM_OID, "1.65536"), 2744},
        {"Get needs the timer even with OnChange", both(cell(SM_Mode, "Get"), cell(SM_On_Change, "Y")), 2757},
        {"Get on a timer without time", both(cell(SM_Mode, "Get"), cell(SM_On_Timer, "Y")), 2745},
        {"timer time 0", both(cell(SM_On_Timer, "Y"), cell(SM_Time, "0")), 2745},
        {"timer time at its top", both(cell(SM_On_Timer, "Y"), cell(SM_Time, "100000000")), 0},
        {"timer time above", both(cell(SM_On_Timer, "Y"), cell(SM_Time, "100000001")), 2745},
        {"time unread without the timer", cell(SM_Time, "abc"), 0},
        {"Num Bytes empty", cell(SM_Num_Bytes, ""), 1543},
        {"Num Bytes 0", cell(SM_Num_Bytes, "0"), 0},
        {"Num Bytes 255", cell(SM_Num_Bytes, "255"), 0},
        {"Num Bytes 256 does not fit the image", cell(SM_Num_Bytes, "256"), 1543},
        {"Num Bytes 1024", cell(SM_Num_Bytes, "1024"), 1543},
        {"Num Bytes negative", cell(SM_Num_Bytes, "-1"), 1543},
        {"Num Bytes decimal", cell(SM_Num_Bytes, "2,5"), 1543},
        {"no conversion", cell(SM_Conversion, " "), 2756},
        {"v3 without level", cell(SM_Version, "3"), 2783},
        {"v3 NoAuth NoPriv", both(cell(SM_Version, "3"), cell(SM_Security_Level, "NoAuth NoPriv")), 0},
        {"v3 Auth NoPriv without mode", both(cell(SM_Version, "3"), cell(SM_Security_Level, "Auth NoPriv")), 2784},
        {"v3 Auth Priv without priv mode",
         both(both(cell(SM_Version, "3"), cell(SM_Security_Level, "Auth Priv")), cell(SM_Auth_Mode, "SHA")), 2785},
        {"v3 Auth Priv complete",
         both(both(cell(SM_Version, "3"), cell(SM_Security_Level, "auth priv")),
              both(cell(SM_Auth_Mode, "SHA"), cell(SM_Priv_Mode, "AES"))),
         0},
        {"version text other than 3 is no v3", cell(SM_Version, "03 "), 0},
    };
    // Every case runs once with a comma and once with a point as decimal separator, with the other
    // character as thousand separator. So "2,5" is a decimal under one setting and a grouped
    // number under the other, and it must be refused under both.
    for (const QChar separator : {QChar(','), QChar('.')}) {
        TFormatSettings s = Saved_Format;
        s.DecimalSeparator = separator;
        s.ThousandSeparator = separator == QChar(',') ? QChar('.') : QChar(',');
        s.ProfileDecimal = String(separator);
        SetFormatSettings(s);
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, separator %2").arg(c.Name).arg(separator).toStdString());
            // Showing resets the table, so no case inherits the edits of the one before.
            Form->FormShow(nullptr);
            Valid_Row(1, "192.168.1.125");
            // Row 2 is a second valid request with its own address, so only row 1 can fail and no
            // duplicate arises.
            Valid_Row(2, "192.168.1.126");
            c.Change(*this);
            EXPECT_EQ(Verdict(), c.Slot ? Row_Text(1, c.Slot) : String());
        }
    }
}

TEST_F(SNMPManagerTest, DuplicateRequestsAreRefusedOnlyBetweenEnabledRowsOfEqualTexts)
{
    // The duplicate fault names both rows between texts 2786, 2787 and 2788; here they are rows 1
    // and 3.
    const String same = Lang_Text(2786) + "1" + Lang_Text(2787) + "3" + Lang_Text(2788);
    struct Case {
        const char* Name;
        const char* Enable1;
        const char* Enable3;
        const char* Version3;
        const char* IP3;
        String Want;
    } cases[] = {
        {"same request", "Y", "Y", "1", "10.0.0.1", same},
        {"blanks around the texts do not count", "Y", "Y", " 1 ", "10.0.0.1", same},
        {"first disabled", "N", "Y", "1", "10.0.0.1", ""},
        {"second disabled", "Y", "N", "1", "10.0.0.1", ""},
        {"other version", "Y", "Y", "2", "10.0.0.1", ""},
        {"version texts compare as texts", "Y", "Y", "01", "10.0.0.1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->FormShow(nullptr);
        // Row 2 has its own address, so any duplicate can only be rows 1 and 3. Every case gives
        // row 3 the address of row 1 and varies enable and version.
        Valid_Row(1, "10.0.0.1");
        Valid_Row(2, "10.0.0.2");
        Valid_Row(3, c.IP3);
        Set(1, SM_Enable, c.Enable1);
        Set(3, SM_Enable, c.Enable3);
        // Version is compared after trimming but as text: " 1 " matches "1", while "01" does not.
        Set(3, SM_Version, c.Version3);
        EXPECT_EQ(Verdict(), c.Want);
    }
}

// Among many twins the fault names the earliest row that has a later twin,
// and that twin's first: the same pair a comparison of every row with every
// later one names, on seeded random tables of a few requests written with
// and without blanks, some rows disabled.
TEST(SNMPManagerDuplicates, TheNamedPairIsTheFirstOfAllPairsInRowOrder)
{
    const String ips[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"};
    const String versions[] = {"1", "2", " 1"};
    const String oids[] = {"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0"};
    const String enables[] = {"Y", "N", " y", "n"};
    const auto row = [](const String& enable, const String& ip, const String& version, const String& oid) {
        TRowTexts cells(SM_Col_Count);
        cells[SM_Enable] = enable;
        cells[SM_IP_Address] = ip;
        cells[SM_Version] = version;
        cells[SM_Community] = "c";
        cells[SM_OID] = oid;
        cells[SM_Type] = "Int";
        cells[SM_Mode] = "Set";
        cells[SM_Num_Bytes] = "2";
        cells[SM_Conversion] = "None";
        return cells;
    };
    // Each single row must first pass on its own, so any fault found in the random tables below
    // can only be a duplicate.
    for (const String& ip : ips)
        for (const String& version : versions)
            for (const String& oid : oids)
                ASSERT_FALSE(Check_SNMP_Manager({row("Y", ip, version, oid)})) << (ip + version + oid).toStdString();

    // A fixed seed makes the 300 rounds the same at every run.
    std::mt19937 random(91);
    for (int round = 0; round < 300; ++round) {
        std::vector<TRowTexts> rows;
        // Each table has 1 to 12 rows, drawn from four addresses, three version texts and two
        // OIDs, so twins are common.
        const int count = 1 + int(random() % 12);
        for (int i = 0; i < count; ++i)
            rows.push_back(row(enables[random() % 4], ips[random() % 4], versions[random() % 3], oids[random() % 2]));
        std::optional<TSNMPFault> want;
        // The reference compares every row with every later one in row order, keeps the first pair
        // found and stops both loops at once.
        for (int i = 0; i < count && !want; ++i)
            for (int j = i + 1; j < count && !want; ++j) {
                // Enabled means "Y" after trimming and upper-casing, as the check reads it.
                const auto on = [&](int k) { return Trim(rows[std::size_t(k)][SM_Enable]).toUpper() == "Y"; };
                const auto same = [&](int col) { return Trim(rows[std::size_t(i)][col]) == Trim(rows[std::size_t(j)][col]); };
                if (on(i) && on(j) && same(SM_IP_Address) && same(SM_Version) && same(SM_OID))
                    want = TSNMPFault{2788, i + 1, j + 1};
            }
        // With no twin, want stays empty, and then the check must pass too.
        EXPECT_EQ(Check_SNMP_Manager(rows), want) << "round " << round;
    }
}

TEST_F(SNMPManagerTest, RowsBelowTheFirstEmptyAddressAreNotJudged)
{
    // Row 2 is left empty, so row 3's bad address and row 4's repeat of row 1 both lie below the
    // first empty address and raise no fault.
    Valid_Row(1, "10.0.0.1");
    Valid_Row(3, "bad address");
    Valid_Row(4, "10.0.0.1");
    EXPECT_EQ(Verdict(), "");
}

// The string budget is the image builder's pool: what passes here builds.
TEST_F(SNMPManagerTest, StringBudgetIsTheBuildersPoolAndAPassingTableAlwaysBuilds)
{
    // 466 distinct 100-character OIDs, one shared community "c", and a last OID
    // of 34 characters fill the pool to the byte: 466 * 101 + 2 + 35 = 47103.
    auto fill = [&](int lastLength) {
        Form->FormShow(nullptr);
        // Row r gets the address 10.0.(r / 256).(r % 256), which is distinct for all 467 rows, so
        // no duplicate fault interferes; row 256 is 10.0.1.0.
        for (int r = 1; r <= 467; ++r) {
            Valid_Row(r, QStringLiteral("10.0.%1.%2").arg(r / 256).arg(r % 256),
                      r <= 466 ? Long_OID(r) : QStringLiteral("12345").left(lastLength - 30) + QString(".1").repeated(15));
            Set(r, SM_Community, "c");
        }
    };
    auto builds = [&] {
        // The form's own writer fills its document, which is saved and handed to the image
        // builder; a thrown EBinConfigError counts as a failed build.
        Form->Write_Document(*Form->XML1);
        Form->XML1->SaveToFile(File_SNMP_Manager);
        try {
            Build_Bin_Images({String(), String(), File_SNMP_Manager});
            return true;
        } catch (const EBinConfigError&) {
            return false;
        }
    };
    const String tooMany = Lang_Text(2789);

    fill(34);
    EXPECT_EQ(Verdict(), "");
    EXPECT_TRUE(builds());

    // One more character puts the pool one byte over, at 47104, and the check and the builder both
    // refuse it.
    fill(35);
    EXPECT_EQ(Verdict(), tooMany);
    EXPECT_FALSE(builds());

    // A version-3 row enters its user and both pass phrases whatever its level.
    fill(34);
    Set(467, SM_Version, "3");
    Set(467, SM_Security_Level, "NoAuth NoPriv");
    // User "c" is the same text as the shared community.
    Set(467, SM_User, "c");
    Set(467, SM_Priv_Pass, "p");
    EXPECT_EQ(Verdict(), tooMany) << "the empty Auth Pass and \"p\" cost 1 + 2 bytes, the community none";
    EXPECT_FALSE(builds());

    // 512 rows of distinct long OIDs with one 6-character community overflow.
    Form->FormShow(nullptr);
    // 512 OIDs at 101 bytes each already need 51712 bytes, well past 47103, before "public" adds
    // its 7.
    for (int r = 1; r <= 512; ++r) {
        Valid_Row(r, QStringLiteral("10.1.%1.%2").arg(r / 256).arg(r % 256), Long_OID(r));
        Set(r, SM_Community, "public");
    }
    EXPECT_EQ(Verdict(), tooMany);
}

// ---- File ---------------------------------------------------------------------------------

TEST_F(SNMPManagerTest, SavedFileIsTheTableAsShownAndReadsBackTheSame)
{
    Valid_Row(1, "192.168.1.10");
    Set(1, SM_Mnemonic, "Room \"A\" & <B>");
    Set(1, SM_On_Timer, "Y");
    Set(1, SM_Time, "1000");
    Set(1, SM_Position, "12");
    // Row 2 is disabled, so its bad address and empty OID are saved as they are.
    Valid_Row(2, "bad", "");
    Set(2, SM_Enable, "N");
    Set(2, SM_Version, "3");
    Set(2, SM_User, "admin");
    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Form->ModalResult(), mrOk);
    // Every column is written in one fixed attribute order, with untouched cells as empty texts.
    // The escaping and the closing version comment match the DMX table's file.
    const QByteArray golden =
        "<SNMP_Agent_Access>\n"
        "  <row Enable=\"Y\" IP_Address=\"192.168.1.10\" Version=\"1\" Community_String=\"Quenta\" "
        "OID=\"1.3.6.1.2.1.1.1.0\" Type=\"Int\" Mode=\"Set\" On_Change=\"\" On_Command=\"\" On_Timer=\"Y\" "
        "Time=\"1000\" Position=\"12\" Number_Bytes=\"2\" ConvertFrom=\"None\" Cancel=\"\" User=\"\" "
        "Auth_Pass=\"\" Priv_Pass=\"\" Security_Level=\"\" Auth_Mode=\"\" Priv_Mode=\"\" "
        "Mnemonic=\"Room &quot;A&quot; &amp; &lt;B>\" />\n"
        "  <row Enable=\"N\" IP_Address=\"bad\" Version=\"3\" Community_String=\"Quenta\" OID=\"\" Type=\"Int\" "
        "Mode=\"Set\" On_Change=\"\" On_Command=\"\" On_Timer=\"\" Time=\"\" Position=\"\" Number_Bytes=\"2\" "
        "ConvertFrom=\"None\" Cancel=\"\" User=\"admin\" Auth_Pass=\"\" Priv_Pass=\"\" Security_Level=\"\" "
        "Auth_Mode=\"\" Priv_Mode=\"\" Mnemonic=\"\" />\n"
        "</SNMP_Agent_Access>\n"
        "<!--SW_VERSION = 1.000-->\n";
    EXPECT_EQ(Folder.Read("SNMP_Manager.xml").toStdString(), golden.toStdString());

    Form->FormShow(nullptr);
    EXPECT_EQ(Get(1, SM_Mnemonic), "Room \"A\" & <B>");
    EXPECT_EQ(Get(2, SM_User), "admin");
    // On_Change is in the file as an empty text, so it stays empty instead of taking the "N" that
    // a missing attribute gets.
    EXPECT_EQ(Get(2, SM_On_Change), "") << "a present empty attribute stays empty";
    // Row 3 lies below the saved rows and shows "Y" in Enable after loading.
    EXPECT_EQ(Get(3, SM_Enable), "Y");
    // Reset so that this OK is judged apart from the first one's mrOk.
    Form->SetModalResult(mrNone);
    Form->Btn_OKClick(nullptr);
    EXPECT_EQ(Folder.Read("SNMP_Manager.xml"), golden);
}

// Every row full, in every kind of row the checks pass (enabled ones of each
// version and trigger, disabled ones with any texts), with texts XML escapes:
// the file is built here attribute by attribute, apart from the form's writer,
// and OK on the file read back writes the same bytes again.
TEST_F(SNMPManagerTest, AFullTableIsSavedByteForByteAndAgainAfterReadingItBack)
{
    // Attribute names in column order, indexed by column minus SM_Enable.
    static const char* const attrs[] = {"Enable", "IP_Address", "Version", "Community_String", "OID", "Type", "Mode",
                                        "On_Change", "On_Command", "On_Timer", "Time", "Position", "Number_Bytes",
                                        "ConvertFrom", "Cancel", "User", "Auth_Pass", "Priv_Pass", "Security_Level",
                                        "Auth_Mode", "Priv_Mode", "Mnemonic"};
    // Escapes ampersand, less-than and quote only; greater-than, apostrophe and non-ASCII
    // characters are written as raw UTF-8 bytes.
    const auto escaped = [](const String& text) {
        QByteArray out;
        for (const char c : text.toUtf8()) {
            if (c == '&') out += "&amp;";
            else if (c == '<') out += "&lt;";
            else if (c == '"') out += "&quot;";
            else out += c;
        }
        return out;
    };
    QByteArray golden = "<SNMP_Agent_Access>\n";
    for (int r = 1; r <= SNMP_Manager_Rows; ++r) {
        const String n = IntToStr(r);
        std::vector<String> cells(SM_Col_Count);
        // Every seventh row is disabled and holds texts that would fail the checks if it were
        // enabled.
        if (r % 7 == 0) {
            // Disabled: nothing in it is judged, so it holds what the user left.
            cells[SM_Enable] = "N";
            cells[SM_IP_Address] = "host <" + n + "> & \"co\"";
            cells[SM_Version] = "3";
            cells[SM_OID] = "";
            cells[SM_User] = QStringLiteral("\u00fcser ") + n;
            cells[SM_Auth_Pass] = "p&" + n;
            cells[SM_Security_Level] = "Auth Priv";
            cells[SM_Mnemonic] = QStringLiteral("caf\u00e9 \u20ac") + n + " 'q' >";
        } else {
            cells[SM_Enable] = "Y";
            cells[SM_IP_Address] = QStringLiteral("10.%1.%2.%3").arg(r % 3).arg(r / 250).arg(r % 250 + 1);
            cells[SM_Version] = IntToStr(r % 5 == 0 ? 3 : r % 2 + 1);
            cells[SM_Community] = r % 2 ? "Quenta" : "Sorvine";
            cells[SM_OID] = "1.3.6.1.4.1." + IntToStr(r % 9);
            cells[SM_Type] = r % 2 ? "Int" : "String";
            // Every Get row has r a multiple of 3 and so also gets a timer with a time of 100 * r,
            // which both Get checks need.
            cells[SM_Mode] = r % 3 == 0 ? "Get" : "Set";
            cells[SM_On_Timer] = r % 3 == 0 || r % 4 == 0 ? "Y" : "N";
            cells[SM_On_Change] = r % 2 ? "Y" : "N";
            if (cells[SM_On_Timer] == "Y") cells[SM_Time] = IntToStr(100 * r);
            cells[SM_Position] = IntToStr(r * 3);
            // r % 256 keeps Num Bytes within the accepted 0 to 255.
            cells[SM_Num_Bytes] = IntToStr(r % 256);
            cells[SM_Conversion] = r % 4 ? "None" : "Float * 10";
            // Version-3 rows get a complete Auth Priv setup, so the security checks pass.
            if (r % 5 == 0) {
                cells[SM_User] = "u";
                cells[SM_Security_Level] = "Auth Priv";
                cells[SM_Auth_Mode] = "SHA";
                cells[SM_Priv_Mode] = "AES";
            }
            cells[SM_Mnemonic] = "Room \"" + n + "\" & <B>";
        }
        golden += "  <row";
        for (int c = SM_Enable; c < SM_Col_Count; ++c) {
            // Each cell goes into the grid and into the expected line together, so both follow one
            // column order.
            Set(r, c, cells[std::size_t(c)]);
            golden += ' ' + QByteArray(attrs[c - SM_Enable]) + "=\"" + escaped(cells[std::size_t(c)]) + '"';
        }
        golden += " />\n";
    }
    golden += "</SNMP_Agent_Access>\n<!--SW_VERSION = 1.000-->\n";

    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Form->ModalResult(), mrOk) << Seams.Boxes.size();
    ASSERT_EQ(Folder.Read("SNMP_Manager.xml").toStdString(), golden.toStdString());
    // Reset so that the second OK on the unchanged table is judged on its own.
    Form->SetModalResult(mrNone);
    Form->Btn_OKClick(nullptr);
    EXPECT_EQ(Folder.Read("SNMP_Manager.xml"), golden) << "a second OK on the same table";

    Form->FormShow(nullptr);
    // Row 7 is the first disabled row, so its non-ASCII mnemonic must survive being read back.
    EXPECT_EQ(Get(7, SM_Mnemonic), QStringLiteral("caf\u00e9 \u20ac7 'q' >"));
    Form->SetModalResult(mrNone);
    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(Folder.Read("SNMP_Manager.xml"), golden) << "OK on the file read back";
}

TEST_F(SNMPManagerTest, MissingAttributesTakeTheirLoadDefaultsAndExtraRowsAreWarnedAboutOnce)
{
    // The root element has a free name and holds 514 rows: 513 address-only rows after a first row
    // with an address and a mnemonic.
    QByteArray xml = "<Whatever><row IP_Address=\"10.0.0.1\" Mnemonic=\"m\"/>";
    for (int i = 0; i < 513; ++i) xml += "<row IP_Address=\"10.0.0.2\"/>";
    xml += "</Whatever>";
    Folder.Write("SNMP_Manager.xml", xml);
    Form->FormShow(nullptr);
    // Row 1 lacks every other attribute: Enable reads "Y", the four flags read "N", Conversion
    // reads "None" and OID stays empty.
    EXPECT_EQ(Get(1, SM_Enable), "Y");
    for (int col : {SM_On_Change, SM_On_Command, SM_On_Timer, SM_Cancel}) EXPECT_EQ(Get(1, col), "N");
    EXPECT_EQ(Get(1, SM_Conversion), "None");
    EXPECT_EQ(Get(1, SM_OID), "");
    EXPECT_EQ(Get(1, SM_Mnemonic), "m");
    EXPECT_EQ(Get(512, SM_IP_Address), "10.0.0.2");
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    // One warning names the file and the 514 - 512 = 2 rows the grid cannot hold.
    EXPECT_EQ(Seams.Boxes[0].Text, Format(Lang_Text(1542), {"SNMP_Manager.xml", 2}));
}

TEST_F(SNMPManagerTest, OKAsksBeforeDroppingRowsBelowAGapAndNoKeepsTheFormOpen)
{
    Valid_Row(1, "10.0.0.1");
    // Row 2 stays empty and row 3 holds only a mnemonic, so OK finds data below the gap.
    Set(3, SM_Mnemonic, "forgotten");
    Seams.AnswerBox(IDNO);
    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    // The question carries 2, the number of the empty row.
    EXPECT_EQ(Seams.Boxes[0].Text, Format(Lang_Text(1540), {2}));
    EXPECT_EQ(Form->ModalResult(), mrNone);
    // After No, the form stays open and no file is written.
    EXPECT_FALSE(FileExists(File_SNMP_Manager));
    Seams.AnswerBox(IDYES);
    Form->Btn_OKClick(nullptr);
    EXPECT_EQ(Form->ModalResult(), mrOk);
    // After Yes, the file holds only the rows above the gap.
    EXPECT_FALSE(Folder.Read("SNMP_Manager.xml").contains("forgotten"));
}

// ---- Window -------------------------------------------------------------------------------

TEST_F(SNMPManagerTest, ColumnsListsTextsAndRowButtons)
{
    // 512 table rows plus the header row.
    EXPECT_EQ(Grid()->RowCount(), 513);
    EXPECT_EQ(Grid()->Columns()->Count(), 23);
    EXPECT_EQ(Grid()->Columns()->Items(SM_IP_Address)->Header(), "IP Address");
    EXPECT_EQ(Grid()->Columns()->Items(SM_Conversion)->Header(), "Conversion");
    EXPECT_EQ(Grid()->Columns()->Items(SM_Version)->Editor(), TEditorType::edComboList);
    EXPECT_EQ(Grid()->Columns()->Items(SM_Community)->Editor(), TEditorType::edComboEdit);
    EXPECT_EQ(Grid()->Columns()->Items(SM_Cancel)->Editor(), TEditorType::edDataCheckBox);
    TStringList* positions = Grid()->Columns()->Items(SM_Position)->ComboItems();
    ASSERT_EQ(positions->Count(), 2000);
    EXPECT_EQ((*positions)[1999], "1999");
    EXPECT_EQ(Form->Hint_SNMP().Count(), 22);
    String hint;
    Form->Grid_Hint(Grid(), 0, SM_Priv_Mode, hint);
    EXPECT_EQ(hint, "Select the Privacy Mode (only if Security Level is set to \"Auth Priv\"");
    EXPECT_EQ(Form->Caption(), "Set SNMP Manager Access");
    EXPECT_EQ(Form->Btn_PasteRow->Caption(), "Paste Row");
    // 16 + 5 * 118 = 606 pixels from the left.
    EXPECT_EQ(Form->Btn_PasteRow->Left(), 16 + 5 * 118);

    // Delete asks with the row number; insert gives the new row "Y".
    Valid_Row(1, "10.0.0.1");
    Valid_Row(2, "10.0.0.2");
    // Row 1 is selected so that Delete acts on it, and the Yes answer confirms the deletion.
    Grid()->SetRow(1);
    Seams.AnswerBox(IDYES);
    Form->Btn_DelRow->Click();
    EXPECT_EQ(Seams.Boxes.at(0).Text, "Are you sure to delete the Row number 1");
    EXPECT_EQ(Get(1, SM_IP_Address), "10.0.0.2");
    Set(1, SM_Enable, "N");
    // Insert puts a new, enabled row at row 1 and pushes the disabled row down to row 2.
    Form->Btn_InsRow->Click();
    EXPECT_EQ(Get(1, SM_Enable), "Y");
    EXPECT_EQ(Get(2, SM_Enable), "N");

    // A language change renames the headers and leaves the data alone.
    Lang_Strings.SetStrings(2710, "Adresse IP");
    Form->Set_Lang();
    EXPECT_EQ(Grid()->Columns()->Items(SM_IP_Address)->Header(), "Adresse IP");
    EXPECT_EQ(Get(2, SM_IP_Address), "10.0.0.2");
}

TEST_F(SNMPManagerTest, CopyFlagStartsClearAtEveryShowing)
{
    Valid_Row(1, "10.0.0.1");
    Grid()->SetRow(1);
    // Copy sets the flag and the next FormShow clears it, after which Paste on row 2 only shows
    // text 902.
    Form->Btn_CopyRow->Click();
    EXPECT_TRUE(Form->Do_Copy_SNMP());
    Form->FormShow(nullptr);
    EXPECT_FALSE(Form->Do_Copy_SNMP());
    Grid()->SetRow(2);
    Form->Btn_PasteRow->Click();
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(902));
}

TEST_F(SNMPManagerTest, Screenshot)
{
    Form->Show(); // showing resets the table: the rows come after
    Valid_Row(1, "192.168.1.10");
    Set(1, SM_Mnemonic, "Boiler");
    Valid_Row(2, "192.168.1.11");
    Set(2, SM_Enable, "N");
    Set(2, SM_On_Timer, "Y");
    const QImage image = Form->PaintToImage();
    Form->Hide();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(PathJoin(ScreenshotFolder(), QStringLiteral("snmp_manager_access.png"))));
    EXPECT_EQ(image.size(), QSize(1230, 337));
    EXPECT_TRUE(LooksPainted(image, 0xEDF7F8, QRect(0, 0, 400, 69)));
    // An empty "IP Address" cell of row 5 shows its column's colour.
    const QRgb ip = image.pixel(40 + 50 + 45, 69 + 22 * 5 + 11);
    EXPECT_EQ(QColor(ip), QColor(0xE0, 0xFA, 0xFE));
}

} // namespace

namespace {

// Through the form's own modal loop, as the main window's step shows it.
TEST_F(SNMPManagerTest, ShownModallyOKSavesCancelKeepsTheFileAndABrokenFileKeepsItClosed)
{
    // Hidden after the fixture's FormShow, so that ShowModal opens it again; the callback acts
    // inside the modal loop, where the form is visible.
    Form->Hide();
    Seams.AnswerModal(
        [&](TCustomForm&) {
            EXPECT_TRUE(Form->Visible());
            Valid_Row(1, "10.0.0.9");
            // OK inside the loop ends it with mrOk, so ShowModal returns mrOk rather than the
            // Cancel answer.
            Form->Btn_OK->Click();
        },
        mrCancel);
    EXPECT_EQ(Form->ShowModal(), mrOk);
    const QByteArray saved = Folder.Read("SNMP_Manager.xml");
    EXPECT_TRUE(saved.contains("IP_Address=\"10.0.0.9\""));
    // The image builder takes the saved row as its first request.
    const QByteArray bank2 = Build_Bin_Images({String(), String(), File_SNMP_Manager}).Bank2;
    // The first request record starts at offset 256 of bank 2.
    const int record = 256;
    EXPECT_EQ(bank2.mid(record + 4, 4), QByteArray::fromHex("0900000a"));
    EXPECT_EQ(std::uint8_t(bank2[record + 8]), 0x10 | 0x08) << "version 1, Int";
    EXPECT_EQ(std::uint8_t(bank2[record + 29]), 1) << "Set";
    EXPECT_EQ(std::uint8_t(bank2[record + 30]), 2) << "Num Bytes";

    // The edit is made, but the loop ends in Cancel, so the saved file keeps its bytes.
    Seams.AnswerModal([&](TCustomForm&) { Set(1, SM_IP_Address, "10.0.0.10"); }, mrCancel);
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_EQ(Folder.Read("SNMP_Manager.xml"), saved);

    Folder.Write("SNMP_Manager.xml", "<broken");
    Seams.Boxes.clear();
    bool typed = false;
    // typed becomes true only if the callback finds the form still waiting for input.
    Seams.AnswerModal([&](TCustomForm&) { typed = Form->ModalResult() == mrNone; }, mrOk);
    // The broken file makes the showing fail with one error box and mrCancel, and the file is left
    // untouched.
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_FALSE(typed) << "the window closes before anyone can work on it";
    EXPECT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Folder.Read("SNMP_Manager.xml"), "<broken");
}

// OK refused by a check, clicked in the form's modal loop: once the error
// box is answered the focus is back in the grid, on the cell of the row the
// message names, so the keys that follow edit the table instead of reaching
// Cancel and throwing every edit away.
TEST_F(SNMPManagerTest, AFailedOKPutsTheFocusOnTheFaultyCell)
{
    const struct {
        const char* Name;
        std::function<void(SNMPManagerTest&)> Spoil;
        int Row, Col;
    } cases[] = {
        {"Num Bytes of row 2", [](SNMPManagerTest& t) { t.Set(2, SM_Num_Bytes, "256"); }, 2, SM_Num_Bytes},
        {"OID of row 1", [](SNMPManagerTest& t) { t.Set(1, SM_OID, "1..3"); }, 1, SM_OID},
        {"address of row 3", [](SNMPManagerTest& t) { t.Set(3, SM_IP_Address, "10.0.0"); }, 3, SM_IP_Address},
        {"row 3 repeats row 1", [](SNMPManagerTest& t) { t.Valid_Row(3, "10.0.0.1"); }, 3, SM_IP_Address},
    };
    Form->Hide();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Seams.Boxes.clear();
        Seams.AnswerModal(
            [&](TCustomForm&) {
                Valid_Row(1, "10.0.0.1");
                Valid_Row(2, "10.0.0.2");
                Valid_Row(3, "10.0.0.3");
                c.Spoil(*this);
                Simulate::Click(Form->Btn_OK, {5, 5});
                ASSERT_EQ(Seams.Boxes.size(), 1u);
                EXPECT_EQ(Form->ModalResult(), mrNone);
                EXPECT_EQ(Form->ActiveControl(), Grid());
                EXPECT_TRUE(Grid()->Focused());
                EXPECT_EQ(Grid()->Row(), c.Row);
                // Col() is passed through RealColIndex before it is compared with the SM_ column
                // constant.
                EXPECT_EQ(Grid()->RealColIndex(Grid()->Col()), c.Col);
                // An arrow and Enter stay in the table.
                Simulate::Key(Grid(), Qt::Key_Right);
                Simulate::Key(Form->ActiveControl(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                EXPECT_EQ(Form->ModalResult(), mrNone);
            },
            mrCancel);
        EXPECT_EQ(Form->ShowModal(), mrCancel);
        // Every pass ends in Cancel, so no file is ever written.
        EXPECT_FALSE(FileExists(File_SNMP_Manager));
    }
}

// Characters pasted into a cell through the keys, then OK through the
// form's modal loop: what no file can hold is dropped on the way in, the
// rest is saved, and the file reads back at the next showing.
TEST_F(SNMPManagerTest, PastedCharactersSaveAndLoadBackWhateverTheyAre)
{
    // A lone high and a lone low surrogate, which together form one pair and make a kept
    // character.
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    // Control characters other than tab and newline, U+FFFE, U+FFFF and lone surrogates are
    // dropped on paste. Tab, newline, a full surrogate pair and other non-ASCII characters are
    // kept.
    const struct {
        String Char;
        bool Kept;
    } cases[] = {
        {QString(QChar(0)), false},      {QStringLiteral("\u0001"), false}, {QStringLiteral("\u0008"), false},
        {QStringLiteral("\u000B"), false}, {QStringLiteral("\u001F"), false}, {QStringLiteral("\uFFFE"), false},
        {QStringLiteral("\uFFFF"), false}, {String(high), false},            {String(low), false},
        {QStringLiteral("\t"), true},    {QStringLiteral("\n"), true},      {String(high) + low, true},
        {QStringLiteral("\u00E8\u4E2D"), true},
    };
    const int rows = int(std::size(cases));
    std::vector<String> expected;
    // A dropped character leaves "pump1", and a kept one sits between "pump" and "1".
    for (const auto& c : cases) expected.push_back(QStringLiteral("pump") + (c.Kept ? c.Char : String()) + QStringLiteral("1"));

    Form->Hide();
    Seams.AnswerModal(
        [&](TCustomForm&) {
            for (int r = 1; r <= rows; ++r) {
                Valid_Row(r, QStringLiteral("10.0.0.%1").arg(r));
                Grid()->SetCol(SM_Mnemonic);
                Grid()->SetRow(r);
                // F2 opens the in-place editor on the selected Mnemonic cell, where the paste then
                // arrives through the keys.
                Simulate::Key(Grid(), Qt::Key_F2);
                TZvInplaceEdit* editor = Grid()->NormalEdit();
                ASSERT_TRUE(editor && editor->Visible());
                const auto& c = cases[std::size_t(r - 1)];
                QGuiApplication::clipboard()->setText(QStringLiteral("pump") + c.Char + QStringLiteral("1"));
                // Ctrl+V is sent with its control character "\x16", then Return commits the edit
                // to the cell.
                Simulate::Key(editor, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
                Simulate::Key(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                EXPECT_EQ(Get(r, SM_Mnemonic), expected[std::size_t(r - 1)]) << CharCodeName(c.Char, 0).toStdString();
            }
            Simulate::Click(Form->Btn_OK, TPoint{5, 5});
        },
        mrCancel);
    ASSERT_EQ(Form->ShowModal(), mrOk);
    EXPECT_TRUE(Seams.Boxes.empty());
    const QByteArray saved = Folder.Read("SNMP_Manager.xml");
    EXPECT_TRUE(saved.contains("Mnemonic=\"pump1\"")) << saved.toStdString();
    // Dropped characters never reach the file, not even as character references.
    EXPECT_FALSE(saved.contains("&#01;")) << saved.toStdString();

    std::vector<String> loaded;
    // A second showing loads the saved file, and the loop ends in Cancel, so nothing is rewritten.
    Seams.AnswerModal(
        [&](TCustomForm&) {
            for (int r = 1; r <= rows; ++r) loaded.push_back(Get(r, SM_Mnemonic));
        },
        mrCancel);
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_TRUE(Seams.Boxes.empty()) << "the file reads back";
    EXPECT_EQ(loaded, expected);
}

// A character that reaches a cell past every input filter still never
// reaches the file: OK reports it, the form stays open, the file stays whole.
TEST_F(SNMPManagerTest, AnUnstorableCellIsReportedAndTheOldFileStaysWhole)
{
    // An old file that must survive the refused OK byte for byte.
    Folder.Write("SNMP_Manager.xml", "<SNMP_Agent_Access>\n  <row Enable=\"Y\" Mnemonic=\"old\" />\n</SNMP_Agent_Access>\n");
    const QByteArray old = Folder.Read("SNMP_Manager.xml");
    Form->Hide();
    Seams.AnswerModal(
        [&](TCustomForm&) {
            Valid_Row(1, "10.0.0.1");
            // Set writes straight into the cell, past the paste filter that would drop U+0001.
            Set(1, SM_Mnemonic, QStringLiteral("pump\u00011"));
            Simulate::Click(Form->Btn_OK, TPoint{5, 5});
            EXPECT_EQ(Form->ModalResult(), mrNone) << "the form stays open";
        },
        mrCancel);
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
    // The box names the column and the character's code.
    EXPECT_TRUE(Seams.Boxes[0].Text.contains(QStringLiteral("Mnemonic"))) << Seams.Boxes[0].Text.toStdString();
    EXPECT_TRUE(Seams.Boxes[0].Text.contains(QStringLiteral("U+0001"))) << Seams.Boxes[0].Text.toStdString();
    EXPECT_EQ(Folder.Read("SNMP_Manager.xml"), old);
}

} // namespace
