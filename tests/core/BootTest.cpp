// The device update dialog: the updater's parameter file, the echo loop,
// the address check, the remembered choices and the hand-off to the updater.
// Every echo goes to a scripted transport or to 127.0.0.1; every program
// start goes to a fake process or to a small script this test writes.

#include "core/UBinConfig.h"
#include "core/UBoot.h"
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "platform/ExtCtrls.h"
#include "platform/Files.h"
#include "platform/Grids.h"
#include "platform/Icmp.h"
#include "platform/Seams.h"
#include "platform/StdCtrls.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"
#include "tests/common/TestSeams.h"

#include <QFile>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Turns a UTF-8 literal into the program's String; the case with a full-width digit depends on
// this decoding, because its bytes must reach the address check as one non-ASCII character.
String Q(const char* text) { return QString::fromUtf8(text); }

// Reads an expected parameter file from the test data folder under boot.
QByteArray Golden(const char* name)
{
    QFile file(QStringLiteral(QUILLMER_TEST_DATA "/boot/") + Q(name));
    // An unreadable golden file yields a marker text naming it, so the comparison fails and shows
    // the name instead of matching an empty file.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("missing golden ") + name;
    return file.readAll();
}

// What the scripted transport saw and answers. Each echo's answer is the
// number of bytes its reply carried (0: no reply, the full wait passes), -1
// to fail as an unusable echo socket does, or -2 for an echo that could not
// be sent (no route to the address). The script's last answer
// repeats for ever.
struct TEchoScript {
    // The default single answer of 1016 bytes means that every echo is answered, because the last
    // answer repeats.
    std::vector<int> Answers{1016};
    // These four vectors grow together by one entry per echo, so position i in each of them
    // describes echo i.
    std::vector<std::uint32_t> Addresses;
    std::vector<QByteArray> Payloads;
    std::vector<std::uint16_t> Sequences;
    std::vector<unsigned> Timeouts;
    // Runs during each echo, after it was recorded (the echo's number from 0).
    std::function<void(int)> During;
    // The number of echoes sent so far, counted from the recorded addresses.
    int Count() const { return int(Addresses.size()); }
};

// Answers from the script; a reply comes after 2 ms, a missing one after the
// whole wait, on the test clock (or at once when there is none).
class TScriptedEcho : public TEchoTransport {
public:
    TScriptedEcho(std::shared_ptr<TEchoScript> script, TTestClock* clock) : FScript(std::move(script)), FClock(clock) {}

    TReplyStatus Echo(std::uint32_t address, std::uint16_t sequence, const QByteArray& payload,
                      unsigned timeoutMs) override
    {
        TEchoScript& s = *FScript;
        // Taken before the push, so the first echo gets index 0, which is the number passed to
        // During and used to pick the answer.
        const int index = s.Count();
        s.Addresses.push_back(address);
        s.Payloads.push_back(payload);
        s.Sequences.push_back(sequence);
        s.Timeouts.push_back(timeoutMs);
        // Runs before the answer is chosen and before the clock moves, so a callback sees the
        // dialog in the middle of its ping, for example with the update button disabled.
        if (s.During) s.During(index);
        // Clamps the index to the last answer so the script repeats it: with Answers {1016, 0},
        // echo 5 reads index min(5, 1) = 1 and goes unanswered.
        const int answer = s.Answers[std::min<std::size_t>(std::size_t(index), s.Answers.size() - 1)];
        // The throw comes before any status is built or time passes, so an unusable socket costs
        // the loop no time on the clock.
        if (answer == -1) throw EIcmpError(Q("no echo socket"));
        TReplyStatus status;
        status.SequenceId = sequence;
        // An echo that cannot be sent returns rsError at once, also without advancing the clock.
        if (answer == -2) {
            status.ReplyStatusType = TReplyStatusTypes::rsError;
            return status;
        }
        // A reply takes 2 ms and a silence takes the whole timeout; with no clock (the real-clock
        // test) no time is added.
        if (FClock) FClock->Advance(answer > 0 ? 2 : timeoutMs);
        status.BytesReceived = answer;
        status.ReplyStatusType = answer > 0 ? TReplyStatusTypes::rsEcho : TReplyStatusTypes::rsTimeOut;
        return status;
    }

private:
    std::shared_ptr<TEchoScript> FScript;
    TTestClock* FClock;
};

constexpr std::uint32_t Loopback = 0x7F000001;
const char* const Test_Master = "/opt/quillmer/MASTER";
const char* const Test_Project = "/opt/quillmer/PROJECTS/Plant A";

class BootTest : public ProgramStateFixture {
protected:
    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        // Puts the program folder in the temporary folder, so the parameter file and the updater
        // are looked for there.
        Program_Path = Dir.Path();
        Master_Path = Q(Test_Master);
        Project_Path = Q(Test_Project);
        // Publish ties the test's Boot to FBoot for the code under test; TearDown withdraws it
        // before the fixture's own teardown runs.
        Publish(Boot, FBoot);
    }

    void TearDown() override
    {
        Withdraw(Boot, FBoot);
        ProgramStateFixture::TearDown();
    }

    // The dialog answers through a scripted transport on the test clock.
    std::shared_ptr<TEchoScript> Script_Echoes(std::vector<int> answers, bool on_clock = true)
    {
        // Each call makes a fresh script and installs a new transport, so a test that loops over
        // cases gets counts starting from zero each time.
        auto script = std::make_shared<TEchoScript>();
        script->Answers = std::move(answers);
        // on_clock false is for tests that run on the real clock, where the transport must not
        // advance the test clock.
        Boot->Ping->SetTransport(std::make_unique<TScriptedEcho>(script, on_clock ? &Seams.Clock() : nullptr));
        return script;
    }

    // Sets the four address parts as raw text; spaces and prefixes are passed on unchanged for the
    // dialog to parse.
    void Type_Address(const char* a, const char* b, const char* c, const char* d)
    {
        Boot->E_IP1->SetText(Q(a));
        Boot->E_IP2->SetText(Q(b));
        Boot->E_IP3->SetText(Q(c));
        Boot->E_IP4->SetText(Q(d));
    }

    void Choose(int option, bool read_back)
    {
        Boot->CB_Update_Options->SetItemIndex(option);
        Boot->CB_Update_Option_Read_Back->SetChecked(read_back);
    }

    // The dialog writes the parameter file beside the program, which SetUp placed in Dir.
    String Parameter_File() const { return Dir.File(Q("Ethernet_Update.xml")); }

    // Members are destroyed in reverse order, so Boot goes first, then the temporary folder, and
    // the seams last.
    TTestSeams Seams;   // first made, last gone
    TempFolder Dir;
    std::unique_ptr<TFBoot> Boot;
};

// ---- The updater's parameter file ----------------------------------------------------------

struct TGoldenCase {
    int Option;
    bool Read_Back;
    const char* File;
};

// The option index selects firmware with configuration (0), firmware (1) or configuration (2), and
// each option and read-back pair has its own golden file.
const TGoldenCase Golden_Cases[] = {
    {0, true, "Ethernet_Update_firmware_configuration_read_back.xml"},
    {0, false, "Ethernet_Update_firmware_configuration_no_read_back.xml"},
    {1, true, "Ethernet_Update_firmware_read_back.xml"},
    {1, false, "Ethernet_Update_firmware_no_read_back.xml"},
    {2, true, "Ethernet_Update_configuration_read_back.xml"},
    {2, false, "Ethernet_Update_configuration_no_read_back.xml"},
};

TEST_F(BootTest, ParameterFileMatchesTheGoldenForEveryOptionAndReadBack)
{
    for (const TGoldenCase& c : Golden_Cases) {
        SCOPED_TRACE(c.File);
        // The free function is given the canonical address text directly, and the dialog below
        // must reproduce the same bytes.
        EXPECT_EQ(Ethernet_Update_Xml(Q("127.0.0.1"), c.Option, c.Read_Back).toUtf8(), Golden(c.File));

        // The dialog writes the same bytes from its controls, replacing the
        // previous file; the address in the file is the canonical one.
        Type_Address(" 127", "000", "0", "01 ");
        Choose(c.Option, c.Read_Back);
        Boot->Compile_XML_Parameter_New_Boot();
        // The same file name is written for every case, so each case also checks that the earlier
        // file is replaced and not appended to.
        EXPECT_EQ(Dir.Read(Q("Ethernet_Update.xml")), Golden(c.File));
    }
}

TEST_F(BootTest, ParameterFileRefusesEditsThatHoldNoAddress)
{
    // An empty second part makes no address, so the compile throws before any file is created.
    Type_Address("127", "", "0", "1");
    EXPECT_THROW(Boot->Compile_XML_Parameter_New_Boot(), Exception);
    EXPECT_FALSE(FileExists(Parameter_File()));
}

// ---- The address -----------------------------------------------------------------------------

TEST(BootAddress, FourNumberPartsMakeTheCanonicalDecimalAddress)
{
    struct TCase {
        std::array<const char*, 4> Parts;
        const char* Address;   // "" when refused
    } cases[] = {
        {{"127", "0", "0", "1"}, "127.0.0.1"},
        {{" 10", "0 ", "000", "255"}, "10.0.0.255"},
        {{"010", "08", "09", "0"}, "10.8.9.0"},   // leading zeros are decimal, never octal
        {{"127", "", "0", "1"}, ""},
        {{"127", "0", "0", "256"}, ""},
        {{"127", "0", "0", "1000"}, ""},
        // Numbers as the program reads them everywhere, written back in decimal.
        {{"127", "-0", "0", "1"}, "127.0.0.1"},
        {{"127", "+1", "0", "1"}, "127.1.0.1"},
        {{"$7F", "0", "0", "1"}, "127.0.0.1"},
        {{"0x7F", "x0", "$00", " $1 "}, "127.0.0.1"},
        {{"$C0", "$A8", "0", "1"}, "192.168.0.1"},
        {{"$100", "0", "0", "1"}, ""},
        {{"-1", "0", "0", "1"}, ""},
        {{"$", "0", "0", "1"}, ""},
        {{"0x", "0", "0", "1"}, ""},
        {{"$7G", "0", "0", "1"}, ""},
        {{"127", "0", "0", "1.2"}, ""},
        {{"127", "0", "0 0", "1"}, ""},
        {{"localhost", "0", "0", "1"}, ""},
        {{"\xEF\xBC\x91", "0", "0", "1"}, ""},   // a full-width digit is no ASCII digit
        {{"99999999999999999999", "0", "0", "1"}, ""},
    };
    for (const auto& c : cases) {
        const std::array<String, 4> parts{Q(c.Parts[0]), Q(c.Parts[1]), Q(c.Parts[2]), Q(c.Parts[3])};
        // The parts are printed joined by "|" so a failing case shows exactly which input it came
        // from.
        EXPECT_EQ(Device_Address_From_Parts(parts), Q(c.Address))
            << c.Parts[0] << "|" << c.Parts[1] << "|" << c.Parts[2] << "|" << c.Parts[3];
    }
}

// ---- The echo loop ---------------------------------------------------------------------------

TEST_F(BootTest, EchoLoopCountsAnsweredEchoesWithinFiveSeconds)
{
    struct TCase {
        const char* Name;
        std::vector<int> Answers;
        bool Found;
        int Echoes;
        int Ping_Res;
    } cases[] = {
        {"answers every echo", {1016}, true, 2, 1},
        // 13 unanswered echoes of 410 ms each pass the 5 s limit.
        {"never answers", {0}, false, 13, 2},
        {"answers now and then", {1016, 0, 1016}, true, 3, 1},
        {"answers late in the 5 s", {0, 0, 0, 0, 0, 1016}, true, 7, 1},
        // 12 ms for an answered echo, then unanswered ones until past 5 s.
        {"answers the first echo only", {1016, 0}, false, 14, 2},
        {"answers once, last echo unanswered", {0, 0, 1016, 0}, false, 14, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto script = Script_Echoes(c.Answers);
        Type_Address("127", "0", "0", "1");
        // Elapsed time is measured on the test clock, which only the transport's Advance calls
        // (and the code under test) move.
        const std::uint64_t start = Seams.Clock().Now();
        EXPECT_EQ(Boot->Send_Ping(), c.Found);
        EXPECT_EQ(Boot->ping_res, c.Ping_Res);
        EXPECT_FALSE(Boot->Ping_Abandoned);
        ASSERT_EQ(script->Count(), c.Echoes);
        // The loop may overrun the limit by at most one unanswered echo, which is 410 ms.
        EXPECT_LE(Seams.Clock().Now() - start, TFBoot::Ping_Time_Limit + 410);
        for (int i = 0; i < script->Count(); ++i) {
            EXPECT_EQ(script->Addresses[std::size_t(i)], Loopback);
            // Every echo in the loop uses sequence 0 and a 400 ms timeout.
            EXPECT_EQ(script->Sequences[std::size_t(i)], 0);
            EXPECT_EQ(script->Timeouts[std::size_t(i)], 400u);
            // The echo's data is the address text, filled up to the 1024-byte packet.
            EXPECT_EQ(script->Payloads[std::size_t(i)].size(), 1024 - 8);
            EXPECT_TRUE(script->Payloads[std::size_t(i)].startsWith("127.0.0.1"));
        }
        // The button is enabled again after Send_Ping, whether or not the device was found.
        EXPECT_TRUE(Boot->Btn_Update->Enabled());
    }
}

TEST_F(BootTest, FailedPingTellsWhyAndChangesNothing)
{
    struct TCase {
        const char* Name;
        std::array<const char*, 4> Parts;
        std::vector<int> Answers;
        int Echoes;
        TMsgBoxIcon Icon;
        int Slot;
    } cases[] = {
        {"device silent", {"127", "0", "0", "1"}, {0}, 13, TMsgBoxIcon::Warning, 836},
        {"echo socket unusable", {"127", "0", "0", "1"}, {-1}, 1, TMsgBoxIcon::Error, 837},
        {"no route to the address", {"127", "0", "0", "1"}, {-2}, 1, TMsgBoxIcon::Error, 837},
        {"empty part", {"127", "", "0", "1"}, {1016}, 0, TMsgBoxIcon::Error, 837},
        {"part above 255", {"127", "0", "0", "256"}, {1016}, 0, TMsgBoxIcon::Error, 837},
        {"not a number", {"127", "0", "0", "x"}, {1016}, 0, TMsgBoxIcon::Error, 837},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Seams.Boxes.clear();
        // Non-default remembered values are set first, so the checks below prove that a failed
        // ping leaves them as they were.
        Last_IP_Address = Q("127.0.0.9");
        Update_Option_Index = 0;
        Update_Read_Back = true;
        auto script = Script_Echoes(c.Answers);
        Type_Address(c.Parts[0], c.Parts[1], c.Parts[2], c.Parts[3]);
        // Picks choices that differ from the remembered ones, so an early save would show up in
        // the remembered values.
        Choose(2, false);
        Boot->Btn_Update->Click();

        EXPECT_EQ(script->Count(), c.Echoes);
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(c.Slot));
        EXPECT_EQ(Seams.Boxes[0].Icon, c.Icon);
        EXPECT_EQ(Seams.Boxes[0].Buttons, std::vector<int>{IDOK});
        EXPECT_EQ(Last_IP_Address, Q("127.0.0.9"));
        EXPECT_EQ(Update_Option_Index, 0);
        EXPECT_TRUE(Update_Read_Back);
        EXPECT_FALSE(FileExists(Parameter_File()));
        EXPECT_TRUE(Seams.StartedPrograms.empty());
        EXPECT_TRUE(Boot->Btn_Update->Enabled());
    }
    // Checks that the English texts of both message slots are present, so the boxes above did not
    // compare two empty strings.
    EXPECT_EQ(Lang_Text(836), Q("Device Not Found!"));
    EXPECT_EQ(Lang_Text(837), Q("Error!!! Check the Ip Address"));
}

// ---- A successful update ---------------------------------------------------------------------

TEST_F(BootTest, AnsweredPingRemembersWritesAndStartsTheUpdater)
{
    auto script = Script_Echoes({1016});
    bool disabled_during_ping = false;
    // Samples the button from inside the echo, which is the only point where the ping is in
    // progress.
    script->During = [&](int) { disabled_during_ping = !Boot->Btn_Update->Enabled(); };
    // The fake updater ends after two polls, so the process is no longer running when the click
    // returns.
    Seams.ProgramPollsBeforeExit = 2;
    Type_Address("127", "00", "0", "1");
    Choose(2, false);
    Boot->Btn_Update->Click();

    EXPECT_TRUE(disabled_during_ping);
    EXPECT_TRUE(Boot->Btn_Update->Enabled());
    EXPECT_TRUE(Seams.Boxes.empty());
    // The remembered address is the canonical one, "00" having become "0".
    EXPECT_EQ(Last_IP_Address, Q("127.0.0.1"));
    EXPECT_EQ(Update_Option_Index, 2);
    EXPECT_FALSE(Update_Read_Back);
    EXPECT_EQ(Dir.Read(Q("Ethernet_Update.xml")), Golden("Ethernet_Update_configuration_no_read_back.xml"));

    ASSERT_EQ(Seams.StartedPrograms.size(), 1u);
    const TProgramStart& start = Seams.StartedPrograms[0];
    EXPECT_EQ(start.Path, Dir.File(Q("Ethernet_Update.exe")));
    // The updater is started with no parameters, visible, and with the program folder as its
    // working folder.
    EXPECT_TRUE(start.Parameters.isEmpty());
    EXPECT_FALSE(start.Hidden);
    EXPECT_EQ(start.Folder, Dir.Path());
    ASSERT_EQ(Seams.Processes.size(), 1u);
    EXPECT_FALSE(Seams.Processes[0]->Running());
}

// Clicks that queue up while the updater runs must not start a second ping
// and updater: the button stays disabled until the updater has ended.
TEST_F(BootTest, UpdateButtonStaysDisabledWhileTheUpdaterRuns)
{
    Script_Echoes({1016});
    Type_Address("127", "0", "0", "1");
    Boot->Show();
    int starts = 0;
    bool enabled_during_updater = true;
    ::Seams().StartProgram = [&](const TProgramStart&) -> std::shared_ptr<TProcessHandle> {
        ++starts;
        enabled_during_updater = Boot->Btn_Update->Enabled();
        // A click the user makes meanwhile waits in the queue.
        PostMessage(Boot->Btn_Update, WM_LBUTTONDOWN, MK_LBUTTON, 0x00050005);
        PostMessage(Boot->Btn_Update, WM_LBUTTONUP, 0, 0x00050005);
        return std::make_shared<TFakeProcess>(0);
    };
    Boot->Btn_Update->Click();
    // Delivers the queued clicks; starts staying at 1 shows that they did not reach an enabled
    // button and start a second ping.
    Application->ProcessMessages();

    EXPECT_FALSE(enabled_during_updater);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Boot->Btn_Update->Enabled());
    Boot->Hide();
}

TEST_F(BootTest, CancellingOrClosingDuringThePingEndsItAndWritesNothing)
{
    struct TCase {
        const char* Name;
        std::function<void(TFBoot&)> Stop;
    } cases[] = {
        {"Cancel button", [](TFBoot& d) { d.Btn_Cancel->Click(); }},
        {"closing the window", [](TFBoot& d) { d.Close(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Boot->Show();
        Seams.Boxes.clear();
        auto script = Script_Echoes({0});
        // Stops on the second echo, so exactly two echoes are recorded and the loop sends no third
        // one.
        script->During = [&](int echo) {
            if (echo == 1) c.Stop(*Boot);
        };
        Type_Address("127", "0", "0", "1");
        Boot->Btn_Update->Click();
        EXPECT_EQ(script->Count(), 2);
        EXPECT_TRUE(Boot->Ping_Abandoned);
        EXPECT_TRUE(Seams.Boxes.empty());
        EXPECT_FALSE(FileExists(Parameter_File()));
        EXPECT_TRUE(Seams.StartedPrograms.empty());
        // The remembered address stays at the default because an abandoned ping saves nothing.
        EXPECT_EQ(Last_IP_Address, Default_IP_Address);
        EXPECT_TRUE(Boot->Btn_Update->Enabled());
        Boot->Hide();
    }
}

TEST_F(BootTest, CancelDuringThePingOfTheModalDialogClosesIt)
{
    auto script = Script_Echoes({0});
    script->During = [&](int) { Boot->Btn_Cancel->Click(); };
    // While the dialog is modal, the seam clicks Update and answers mrNone, so only the Cancel
    // clicked during the first echo ends the modal loop.
    Seams.AnswerModal([&](TCustomForm&) { Boot->Btn_Update->Click(); }, mrNone);
    // Cancel during the ping both abandons it and closes the modal dialog with mrCancel.
    EXPECT_EQ(Boot->ShowModal(), mrCancel);
    EXPECT_EQ(script->Count(), 1);
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_FALSE(FileExists(Parameter_File()));
    EXPECT_TRUE(Seams.StartedPrograms.empty());
}

TEST_F(BootTest, FailedSaveOfTheParameterFileStartsNoUpdater)
{
    Script_Echoes({1016});
    TempFolder other;
    // A file stands where the program folder should be, so writing the parameter file beneath it
    // must fail.
    other.Write(Q("not-a-folder"), "x");
    Program_Path = other.File(Q("not-a-folder"));
    Type_Address("127", "0", "0", "1");
    // Calls the handler directly so the save failure reaches EXPECT_THROW as an exception.
    EXPECT_THROW(Boot->Btn_UpdateClick(Boot->Btn_Update), Exception);
    EXPECT_TRUE(Seams.StartedPrograms.empty());
    // The button is enabled again even though the handler left by an exception.
    EXPECT_TRUE(Boot->Btn_Update->Enabled());
}

TEST_F(BootTest, SerialModeOnlyRemembersTheChoices)
{
    auto script = Script_Echoes({1016});
    // Form type 0 is the serial mode: the click only saves the choices, with no ping, no file and
    // no updater.
    Boot->Form_Type = 0;
    Choose(1, false);
    Boot->Btn_Update->Click();
    EXPECT_EQ(Update_Option_Index, 1);
    EXPECT_FALSE(Update_Read_Back);
    EXPECT_EQ(script->Count(), 0);
    EXPECT_FALSE(FileExists(Parameter_File()));
    EXPECT_TRUE(Seams.StartedPrograms.empty());
}

// ---- Showing the dialog -------------------------------------------------------------------------

TEST_F(BootTest, ShowingLaysOutTheEthernetModeAndRestoresTheLastChoices)
{
    // Before the first showing the edits hold "0"; the remembered address only reaches them when
    // the dialog is shown.
    EXPECT_EQ(Boot->E_IP1->Text(), Q("0"));
    Update_Option_Index = 1;
    Update_Read_Back = false;
    Boot->Form_Type = 1;
    Boot->Show();

    // In Ethernet mode only the title, address, options and button panels are laid out: address at
    // 69, options 49 lower at 118, and buttons 40 from the bottom at 190.
    EXPECT_EQ(Boot->ClientWidth(), 449);
    EXPECT_EQ(Boot->ClientHeight(), 230);
    EXPECT_TRUE(Boot->P_IP_Address->Visible());
    EXPECT_TRUE(Boot->P_Options->Visible());
    EXPECT_FALSE(Boot->P_Eth_Search->Visible());
    EXPECT_FALSE(Boot->P_Serial->Visible());
    EXPECT_EQ(Boot->P_Title->Top(), 0);
    EXPECT_EQ(Boot->P_IP_Address->Top(), 69);
    EXPECT_EQ(Boot->P_Options->Top(), 69 + 49);
    EXPECT_EQ(Boot->P_Button->Top(), 230 - 40);
    EXPECT_EQ(Boot->P_IP_Address->TabOrder(), 1);
    EXPECT_EQ(Boot->P_Options->TabOrder(), 3);
    EXPECT_EQ(Boot->L_SW_Code->Caption(), Q("KS40219"));
    EXPECT_EQ(Boot->Caption(), Lang_Text(802));
    EXPECT_EQ(Boot->L_SW_Desc->Caption(), Lang_Text(803));

    // The edits take the remembered address the fixture leaves, split into its four parts.
    EXPECT_EQ(Boot->E_IP1->Text(), Q("192"));
    EXPECT_EQ(Boot->E_IP2->Text(), Q("168"));
    EXPECT_EQ(Boot->E_IP3->Text(), Q("2"));
    EXPECT_EQ(Boot->E_IP4->Text(), Q("205"));
    EXPECT_EQ(Boot->CB_Update_Options->ItemIndex(), 1);
    EXPECT_FALSE(Boot->CB_Update_Option_Read_Back->Checked());
    // Focus starts in the first address part.
    EXPECT_EQ(Boot->ActiveControl(), Boot->E_IP1);

    // A language change selects the first option; the next showing brings the remembered one back.
    Boot->Hide();
    // Set_Lang refills the option list and so selects item 0; the remembered option is restored
    // only by the next Show.
    Boot->Set_Lang();
    EXPECT_EQ(Boot->CB_Update_Options->ItemIndex(), 0);
    Boot->Show();
    EXPECT_EQ(Boot->CB_Update_Options->ItemIndex(), 1);
    Boot->Hide();
}

// Tab goes through the buttons as they stand, left to right: Cancel on the
// left first, then "Execute Update Firmware" on the right.
TEST_F(BootTest, TabReachesTheButtonsFromLeftToRight)
{
    Boot->Form_Type = 1;
    Boot->Show();
    ASSERT_LT(Boot->Btn_Cancel->Left(), Boot->Btn_Update->Left());
    Boot->CB_Update_Option_Read_Back->SetFocus();
    std::vector<TWinControl*> buttons;
    // Presses Tab at most 20 times and stops once both buttons have been reached, so a tab order
    // that skips a button cannot loop for ever.
    for (int i = 0; i < 20 && buttons.size() < 2; ++i) {
        Simulate::Key(Boot->ActiveControl(), Qt::Key_Tab, Qt::NoModifier, Q("\t"));
        TWinControl* now = Boot->ActiveControl();
        if (now == Boot->Btn_Cancel || now == Boot->Btn_Update) buttons.push_back(now);
    }
    // Cancel, which sits further left, must be reached before Update.
    EXPECT_EQ(buttons, (std::vector<TWinControl*>{Boot->Btn_Cancel, Boot->Btn_Update}));
    Boot->Hide();
}

// The four address edits hold these texts.
void Expect_Edits(const TFBoot& boot, const std::array<const char*, 4>& shown)
{
    // The four address edits, in order from the first part to the fourth.
    TEdit* const edits[] = {boot.E_IP1, boot.E_IP2, boot.E_IP3, boot.E_IP4};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(edits[i]->Text(), Q(shown[i])) << "part " << i + 1;
}

TEST_F(BootTest, RememberedAddressFillsTheEditsOnlyWhenItIsAnAddress)
{
    struct TCase {
        const char* Stored;
        std::array<const char*, 4> Shown;
    } cases[] = {
        {"127.0.0.1", {"127", "0", "0", "1"}},
        {" 10 . 1 . 2 . 3 ", {"10", "1", "2", "3"}},
        {"1.2.3.256", {"10", "1", "2", "3"}},   // left as they were
        {"1.2.3", {"10", "1", "2", "3"}},
        {"", {"10", "1", "2", "3"}},
        {"a.b.c.d", {"10", "1", "2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        Last_IP_Address = Q(c.Stored);
        Boot->Show();
        Expect_Edits(*Boot, c.Shown);
        Boot->Hide();
    }
}

// What the dialog shows from the remembered address it must also send to:
// a part written in hexadecimal is shown as remembered and pinged as its number.
TEST_F(BootTest, RememberedHexAddressIsShownAndPingedAsItsNumber)
{
    struct TCase {
        const char* Stored;
        std::array<const char*, 4> Shown;
    } cases[] = {
        {"$7F.0.0.1", {"$7F", "0", "0", "1"}},
        {"0x7F . x0 . $0 . 1", {"0x7F", "x0", "$0", "1"}},
        {"+127.-0.00.$01", {"+127", "-0", "00", "$01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        Seams.Boxes.clear();
        Last_IP_Address = Q(c.Stored);
        Boot->Show();
        Expect_Edits(*Boot, c.Shown);
        auto script = Script_Echoes({1016});
        Boot->Btn_Update->Click();
        EXPECT_TRUE(Seams.Boxes.empty()) << (Seams.Boxes.empty() ? std::string() : Seams.Boxes[0].Text.toStdString());
        ASSERT_GE(script->Count(), 1);
        EXPECT_EQ(script->Addresses[0], Loopback);
        // After the successful ping the remembered address is saved in canonical decimal form, not
        // in the text it had before.
        EXPECT_EQ(Last_IP_Address, Q("127.0.0.1"));
        EXPECT_EQ(Seams.StartedPrograms.size(), 1u);
        // Cleared so that each case expects exactly one started updater.
        Seams.StartedPrograms.clear();
        Boot->Hide();
    }
}

TEST_F(BootTest, UnknownRememberedOptionFallsBackToTheFirst)
{
    // The option list has three items, so -1, 3 and 1000 all fall outside it and item 0 is
    // selected.
    for (int remembered : {-1, 3, 1000}) {
        Update_Option_Index = remembered;
        Boot->Show();
        EXPECT_EQ(Boot->CB_Update_Options->ItemIndex(), 0) << remembered;
        Boot->Hide();
    }
}

TEST_F(BootTest, TextsComeFromTheTextTable)
{
    const std::pair<String, int> texts[] = {
        {Boot->L_IP_Address->Caption(), 806},       {Boot->L_List_Device->Caption(), 809},
        {Boot->Btn_Search->Caption(), 810},         {Boot->CB_Find_All_ZVT->Caption(), 813},
        {Boot->L_Update_Option->Caption(), 814},    {Boot->CB_Update_Option_Read_Back->Caption(), 818},
        {Boot->Btn_Cancel->Caption(), 819},         {Boot->Btn_Update->Caption(), 820},
        {Boot->E_IP1->Hint(), 821},                 {Boot->E_IP4->Hint(), 824},
        {Boot->Btn_Search->Hint(), 829},            {Boot->ACG_List_Devices->Hint(), 830},
        {Boot->CB_Find_All_ZVT->Hint(), 831},       {Boot->CB_Update_Options->Hint(), 832},
        {Boot->CB_Update_Option_Read_Back->Hint(), 833}, {Boot->Btn_Cancel->Hint(), 834},
        {Boot->Btn_Update->Hint(), 835},
    };
    for (const auto& [text, slot] : texts) {
        EXPECT_EQ(text, Lang_Text(slot)) << slot;
        // Besides matching its slot, each text must be non-blank, so a slot with no English text
        // cannot pass as equal to an empty caption.
        EXPECT_NE(text.trimmed(), String()) << "slot " << slot << " has no English text";
    }
    ASSERT_EQ(Boot->CB_Update_Options->Items()->Count(), 3);
    // The three update options come from slots 815, 816 and 817, in that order.
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*Boot->CB_Update_Options->Items())[i], Lang_Text(815 + i));
    EXPECT_EQ(Boot->ACG_List_Devices->Cells(0, 0), Lang_Text(811));
    EXPECT_EQ(Boot->ACG_List_Devices->Cells(1, 0), Lang_Text(812));

    // The caption and description follow the mode.
    for (auto [type, slot] : {std::pair{0, 800}, std::pair{1, 802}, std::pair{2, 804}}) {
        Boot->Form_Type = type;
        Boot->Set_Lang();
        EXPECT_EQ(Boot->Caption(), Lang_Text(slot));
        EXPECT_EQ(Boot->L_SW_Desc->Caption(), Lang_Text(slot + 1));
    }
}

TEST_F(BootTest, DotMovesToTheNextAddressPartAndNeverEntersOne)
{
    Boot->Show();
    const std::array<TEdit*, 4> edits{Boot->E_IP1, Boot->E_IP2, Boot->E_IP3, Boot->E_IP4};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        edits[i]->SetFocus();
        QChar key = u'.';
        // KeyPress is given the key by reference; a dot is cleared to null and moves the focus.
        Boot->KeyPress(edits[i], key);
        EXPECT_TRUE(key.isNull());
        // In the last part there is no next part, so the focus stays on E_IP4 (index min(4, 3) =
        // 3).
        EXPECT_EQ(Boot->ActiveControl(), edits[std::min<std::size_t>(i + 1, 3)]);
        QChar digit = u'7';
        Boot->KeyPress(edits[i], digit);
        // Keys other than the dot pass through unchanged.
        EXPECT_EQ(digit, QChar(u'7'));
    }
    // Typed for real: the dot stays out of the edit.
    Boot->E_IP4->SetText(String());
    Boot->E_IP4->SetFocus();
    // Typing "1.2" for real leaves "12": the dot enters nothing and, in the last part, moves the
    // focus nowhere.
    Simulate::Type(Boot->E_IP4, Q("1.2"));
    EXPECT_EQ(Boot->E_IP4->Text(), Q("12"));
    Boot->Hide();
}

// The user types a new address over the remembered one, in the dialog's own
// modal loop: each part the focus comes to, by "." or by Tab, has its old text
// selected, so the keys replace it; the ping and the updater get what was typed.
TEST_F(BootTest, AnAddressTypedOverTheRememberedOneIsTheOneUpdated)
{
    ::Seams().ModalStep = RealSeams().ModalStep;
    // The real modal step runs a true event loop, so the zero-delay timer below fires inside
    // ShowModal; the updater ends at its first poll.
    Seams.ProgramPollsBeforeExit = 0;
    Boot->Form_Type = 1;
    const struct {
        const char* What;
        const char* Keys;
    } cases[] = {{"points", "127.0.0.1"}, {"Tab", "127\t0\t0\t1"}, {"a point too many", "127.0.0.1."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Last_IP_Address = Q("192.168.2.205");
        // Removed before each case, so the final check sees the file this case wrote.
        QFile::remove(Parameter_File());
        auto script = Script_Echoes({1016});
        const TModalLoopGuard guard(*Boot);
        TWinControl* first_focused = nullptr;
        String typed;
        QTimer::singleShot(0, [&] {
            first_focused = Boot->ActiveControl();
            Simulate::TypeIntoFocus(Q(c.Keys));
            typed = Boot->Typed_Address();
            // Update is clicked and then Cancel; each echo is answered, so two echoes end the ping
            // before Cancel closes the dialog.
            Simulate::Click(Boot->Btn_Update, {5, 5});
            Simulate::Click(Boot->Btn_Cancel, {5, 5});
        });
        EXPECT_EQ(Boot->ShowModal(), mrCancel);
        EXPECT_EQ(first_focused, Boot->E_IP1);
        EXPECT_EQ(typed, Q("127.0.0.1"));
        EXPECT_EQ(script->Addresses, std::vector<std::uint32_t>(2, Loopback));
        EXPECT_TRUE(Seams.Boxes.empty());
        EXPECT_EQ(Last_IP_Address, Q("127.0.0.1"));
        EXPECT_TRUE(Dir.Read(Q("Ethernet_Update.xml")).contains("127.0.0.1"));
    }
}

// ---- The step "Update Device UDP" -------------------------------------------------------------------

TEST_F(BootTest, UpdateDeviceWritesTheImagesThenShowsTheDialogInEthernetMode)
{
    // Points the project inside Dir so the images are written where the test can read them.
    Project_Path = Dir.File(Q("PROJECTS/Plant A"));
    ASSERT_TRUE(ForceDirectories(Project_Path));
    Boot->Form_Type = 0;
    // The modal dialog is answered with mrCancel, so no ping or updater follows.
    Seams.AnswerModal(mrCancel);
    Update_Device();

    ASSERT_EQ(Seams.ModalForms.size(), 1u);
    EXPECT_EQ(Seams.ModalForms[0].Form, Boot.get());
    // Update_Device switches the dialog from serial mode 0 to Ethernet mode 1 before showing it.
    EXPECT_EQ(Boot->Form_Type, 1);
    EXPECT_TRUE(Seams.Boxes.empty());
    // Written before the dialog opened, so there even though it was cancelled.
    EXPECT_EQ(Dir.Read(Q("PROJECTS/Plant A/bin/bank1.bin")).size(), 2048);
    EXPECT_TRUE(FileExists(Dir.File(Q("PROJECTS/Plant A/bin/bank2.bin"))));
    EXPECT_TRUE(Seams.StartedPrograms.empty());
}

TEST_F(BootTest, UpdateDeviceStopsWhenTheImagesCannotBeMade)
{
    // With no project path the images cannot be built, so an error box appears and the dialog is
    // never shown.
    Project_Path.clear();   // no configuration open: the build refuses
    Update_Device();
    EXPECT_TRUE(Seams.ModalForms.empty());
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);

    // The build works but the bin folder cannot be made: the save refuses.
    Seams.Boxes.clear();
    // A plain file at the bin path blocks creation of the folder, so the build succeeds but saving
    // the images fails.
    Dir.Write(Q("PROJECTS/Plant B/bin"), "a file where the folder goes");
    Project_Path = Dir.File(Q("PROJECTS/Plant B"));
    Update_Device();
    EXPECT_TRUE(Seams.ModalForms.empty());
    EXPECT_EQ(Seams.Boxes.size(), 1u);
}

// ---- The updater hand-off -------------------------------------------------------------------------------

TEST_F(BootTest, StartProgramWaitsForTheUpdaterAtMost150SecondsAndNeverStopsIt)
{
    struct TCase {
        const char* Name;
        bool Fail_Start;
        int Polls_Before_Exit;
        bool Hidden;
        std::uint64_t Waited;   // test clock milliseconds
        bool Still_Running;
    } cases[] = {
        {"ends after four polls", false, 3, false, 30, false},
        {"ends at once", false, 0, true, 0, false},
        {"never ends", false, -1, false, 150000, true},
        {"cannot be started", true, -1, false, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Seams.StartedPrograms.clear();
        Seams.Processes.clear();
        Seams.FailProgramStarts = c.Fail_Start;
        Seams.ProgramPollsBeforeExit = c.Polls_Before_Exit;
        const std::uint64_t start = Seams.Clock().Now();
        Seams.Boxes.clear();
        // Parameters and the hidden flag are passed through to the program start unchanged.
        EXPECT_EQ(Start_Program(Dir.File(Q("Ethernet_Update.exe")), Q("-a b"), c.Hidden), !c.Fail_Start);

        EXPECT_EQ(Seams.Clock().Now() - start, c.Waited);
        // A program that cannot be started is said so, naming it.
        ASSERT_EQ(Seams.Boxes.size(), c.Fail_Start ? 1u : 0u);
        if (c.Fail_Start) {
            EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
            EXPECT_TRUE(Seams.Boxes[0].Text.contains(Dir.File(Q("Ethernet_Update.exe")))) << Seams.Boxes[0].Text.toStdString();
        }
        ASSERT_EQ(Seams.StartedPrograms.size(), 1u);
        EXPECT_EQ(Seams.StartedPrograms[0].Path, Dir.File(Q("Ethernet_Update.exe")));
        EXPECT_EQ(Seams.StartedPrograms[0].Parameters, Q("-a b"));
        EXPECT_EQ(Seams.StartedPrograms[0].Hidden, c.Hidden);
        if (c.Fail_Start) continue;
        ASSERT_EQ(Seams.Processes.size(), 1u);
        EXPECT_EQ(Seams.Processes[0]->Running(), c.Still_Running);
    }
}

// A real program in the updater's place: a script that copies the parameter
// file it finds beside itself and ends.
TEST_F(BootTest, RealFakeUpdaterIsStartedInTheProgramFolderAndWaitedFor)
{
    const String updater = Dir.File(Q("Ethernet_Update.exe"));
    // The script copies the parameter file by a relative path, so seen.xml only appears if the
    // updater runs with the program folder as its working folder.
    Dir.Write(Q("Ethernet_Update.exe"), "#!/bin/sh\ncp Ethernet_Update.xml seen.xml\n");
    ASSERT_TRUE(QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const TSeamHandlers real = RealSeams();
    ::Seams().StartProgram = real.StartProgram;
    ::Seams().Clock = real.Clock;

    // With no test clock, the scripted echoes take no time, and the loop ends on its two answers.
    Script_Echoes({1016}, false);
    Type_Address("127", "0", "0", "1");
    Choose(1, true);
    Boot->Btn_Update->Click();

    EXPECT_TRUE(Seams.Boxes.empty());
    // Matching bytes show that the script read the finished parameter file before the click
    // returned.
    EXPECT_EQ(Dir.Read(Q("seen.xml")), Golden("Ethernet_Update_firmware_read_back.xml"))
        << "the script had ended when the dialog took over again, and read the file beside it";
}

// ---- The real echo, to the loopback address only ----------------------------------------------------------

TEST_F(BootTest, RealPingOfTheLoopbackAddressSucceeds)
{
    // Opening an ICMP echo socket can need privileges, so the test is skipped where none can be
    // opened.
    if (!IcmpSocketAvailable()) GTEST_SKIP() << "this system lets the test open no ICMP echo socket";
    Type_Address("127", "0", "0", "1");
    EXPECT_TRUE(Boot->Send_Ping());
    EXPECT_EQ(Boot->ping_res, 1);
    // The reply must come back from the loopback address that was pinged.
    EXPECT_EQ(Boot->Ping->ReplyStatus().FromIpAddress, Q("127.0.0.1"));
}

TEST_F(BootTest, Screenshot)
{
    Last_IP_Address = Q("127.0.0.1");
    Boot->Show();
    const QImage image = Boot->PaintToImage();
    ASSERT_FALSE(image.isNull());
    // The image must have the dialog's Ethernet-mode client size, 449 by 230.
    EXPECT_EQ(image.size(), QSize(449, 230));
    // Checks the title band, the top 69 pixels where the address panel starts, for the expected
    // colour.
    EXPECT_TRUE(LooksPainted(image, 0xEDF7F8, QRect(0, 0, image.width(), 69)));
    EXPECT_TRUE(image.save(PathJoin(ScreenshotFolder(), Q("device_update.png"))));
    Boot->Hide();
}

} // namespace

// A good ping with no updater beside the program, or one that cannot run:
// the parameter file is written and an error box names the program.
TEST_F(BootTest, MissingOrBrokenUpdaterIsAnErrorBoxNamingIt)
{
    const String updater = Dir.File(Q("Ethernet_Update.exe"));
    const TSeamHandlers real = RealSeams();
    ::Seams().StartProgram = real.StartProgram;
    struct TCase {
        const char* Name;
        const char* Content;   // null: no file at all
    } cases[] = {{"missing", nullptr}, {"not executable", "#!/bin/sh\nexit 0\n"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(updater);
        // Write leaves the file without the execute permission, so a start attempt cannot run it.
        if (c.Content) Dir.Write(Q("Ethernet_Update.exe"), c.Content);   // without the execute permission
        Seams.Boxes.clear();
        Script_Echoes({1016});
        Type_Address("127", "0", "0", "1");
        Boot->Btn_Update->Click();

        // The parameter file is written before the updater is started, so it exists even when the
        // start fails.
        EXPECT_TRUE(FileExists(Parameter_File()));
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
        EXPECT_TRUE(Seams.Boxes[0].Text.contains(updater)) << Seams.Boxes[0].Text.toStdString();
    }
}
