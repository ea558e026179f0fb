// The communication settings form: layout and texts, collapsing and
// expanding its boxes, loading ParGen.xml (defaults, every element, broken
// files), the checks of OK, the file OK writes, the question on Cancel and
// the "." of the address edits.
#include "core/UParGen.h"

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "platform/StdCtrls.h"
#include "platform/Xml.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"
#include "tests/common/TestSeams.h"

#include <QFile>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// The tests spell non-ASCII text as UTF-8 byte escapes, so decoding with fromUtf8 turns each such
// escape pair into one character of the String.
String Q(const char* utf8) { return QString::fromUtf8(utf8); }

// "left,top,width,height", so a failure shows the whole geometry.
String Geo(int left, int top, int width, int height)
{
    return QStringLiteral("%1,%2,%3,%4").arg(left).arg(top).arg(width).arg(height);
}
// Reads the four values from the control, so a test can compare it against Geo(left, top, width,
// height) written out by hand.
String Geo(const TControl* c) { return Geo(c->Left(), c->Top(), c->Width(), c->Height()); }

using TElements = std::vector<std::pair<const char*, const char*>>;

// Builds a settings file with the given root and one element per pair, in the order given,
// followed by the version comment after the root, the same tail the file written by OK ends with.
QByteArray ParGen_Xml(const TElements& elements, const char* root = "Par_Gen")
{
    QByteArray xml = QByteArray("<") + root + ">\n";
    // Names and texts go in raw, unescaped, so a test can put blanks, entities or a CDATA section
    // into an element on purpose.
    for (const auto& [name, text] : elements) xml += QByteArray("  <") + name + ">" + text + "</" + name + ">\n";
    return xml + "</" + root + ">\n<!--SW_VERSION = 1.000-->\n";
}

// The values of the 17 settings in file order, as the file holds them.
const std::vector<const char*> Default_Values = {"192", "168", "0", "10", "255", "255", "255", "0", "192",
                                                 "168", "0", "1", "0", "devicename1", "10001", "0", "0"};

// Each test gets a fresh temporary folder as the project path, with File_ParGen pointing at
// ParGen.xml inside it, and Form published as FParGen for the length of the test.
class ParGenTest : public ProgramStateFixture {
protected:
    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        // Project_Path and File_ParGen are set before Publish, so the form already finds its paths
        // in place.
        Project_Path = Dir.Path();
        File_ParGen = Dir.File(QStringLiteral("ParGen.xml"));
        Publish(Form, FParGen);
    }
    void TearDown() override
    {
        // TearDown runs SetUp's steps in reverse: the form is withdrawn before the program state
        // of the base fixture is torn down.
        Withdraw(Form, FParGen);
        ProgramStateFixture::TearDown();
    }

    // What the seams recorded so far is forgotten; scripted answers stay.
    void Forget_Seams()
    {
        // Only the recordings go; answers queued with AnswerBox or AnswerModal are kept for the
        // next box or showing.
        Seams.Boxes.clear();
        Seams.ModalForms.clear();
    }

    void Write_ParGen(const QByteArray& bytes) const { Dir.Write(QStringLiteral("ParGen.xml"), bytes); }
    QByteArray Read_ParGen() const { return Dir.Read(QStringLiteral("ParGen.xml")); }

    // Shows the form modally; `body` acts on it while it is open, then it
    // closes with `result` unless the body closed it.
    TModalResult Show_With(std::function<void()> body, TModalResult result = mrCancel)
    {
        // The script is handed to the seam before ShowModal runs. A null body is allowed, and then
        // the form opens and closes with `result` and nothing is done in between.
        Seams.AnswerModal([body = std::move(body)](TCustomForm&) { if (body) body(); }, result);
        return Form->ShowModal();
    }

    // Each character goes to the control that has the focus at that moment.
    void Type_Into_Focus(const String& text)
    {
        // The focus is looked up again for every character, because a "." typed into an address
        // part moves the focus to the next part, so the characters after it land in another edit.
        for (QChar ch : text) {
            TWinControl* focused = Form->ActiveControl();
            // ASSERT_NE in a void helper returns from this helper only, and the test goes on with
            // the next statement.
            ASSERT_NE(focused, nullptr);
            Simulate::Type(focused, String(ch));
        }
    }

    // What the controls hold, written as the file would hold it.
    std::vector<String> Values() const
    {
        std::vector<String> values;
        // Settings() lists the settings in file order. Each one has either an Edit or a Check, and
        // a check box is written as "1" or "0", so the result compares directly with
        // Default_Values.
        for (const TParGenSetting& s : Form->Settings())
            values.push_back(s.Edit ? s.Edit->Text() : (s.Check->Checked() ? QStringLiteral("1") : QStringLiteral("0")));
        return values;
    }
    static std::vector<String> Strings(const std::vector<const char*>& texts)
    {
        std::vector<String> out;
        for (const char* t : texts) out.push_back(Q(t));
        return out;
    }

    TEdit* Edit_Named(const String& name) const
    {
        TFParGen& f = *Form;
        // Maps the short names used by the case tables to edits: "port", "name", then
        // "ip1".."ip4", "sm1".."sm4" and "gat1".."gat4". For example, "sm3" gives
        // E_SM_SNMP_Manager[2].
        if (name == u"port") return f.E_DALI_Console_Port;
        if (name == u"name") return f.E_SNMP_Manager_Name_Station;
        // Only the last character counts, turned into a zero-based index; "port" and "name" are
        // handled before this line and never reach it.
        const int part = name.right(1).toInt() - 1;
        if (name.startsWith(u"ip")) return f.E_IP_SNMP_Manager[std::size_t(part)];
        if (name.startsWith(u"sm")) return f.E_SM_SNMP_Manager[std::size_t(part)];
        // Any name that starts with neither "ip" nor "sm" falls through to the gateway row.
        return f.E_GAT_SNMP_Manager[std::size_t(part)];
    }

    TTestSeams Seams;
    TempFolder Dir;
    std::unique_ptr<TFParGen> Form;
};

// ---- Layout and texts ---------------------------------------------------------------------

TEST_F(ParGenTest, LayoutOfTheExpandedForm)
{
    TFParGen& f = *Form;
    EXPECT_EQ(f.Color(), TColor(0xEDF7F8));
    EXPECT_EQ(f.BorderStyle(), TFormBorderStyle::bsSingle);
    EXPECT_EQ(f.BorderIcons(), TBorderIcons{TBorderIcon::biSystemMenu});
    EXPECT_EQ(f.Position(), TPosition::poScreenCenter);
    EXPECT_EQ(f.Font()->Name(), Q("Verdana"));
    EXPECT_EQ(f.ClientWidth(), 312);
    EXPECT_EQ(f.ClientHeight(), 498);

    EXPECT_EQ(f.L_SW_Code->Caption(), Q("KS40219"));
    // section(0, 1) keeps only "left,top", so only the label's position is checked, not its size.
    EXPECT_EQ(Geo(f.L_SW_Code).section(u',', 0, 1), Q("16,8"));
    EXPECT_EQ(f.L_SW_Code->Font()->Height(), -32);
    EXPECT_EQ(Geo(f.L_SW_Desc).section(u',', 0, 1), Q("16,42"));
    EXPECT_TRUE(f.L_SW_Desc->Font()->Style().Contains(TFontStyle::fsBold));

    EXPECT_EQ(Geo(f.GB_SNMP_Manager), Geo(8, 70, 296, 244));
    EXPECT_EQ(Geo(f.GB_DALI), Geo(8, 320, 296, 124));
    EXPECT_EQ(Geo(f.Btn_OK), Geo(71, 457, 112, 28));
    EXPECT_EQ(Geo(f.Btn_Cancel), Geo(192, 457, 112, 28));
    for (TZvPushButton* b : {f.Btn_OK, f.Btn_Cancel}) {
        EXPECT_EQ(b->Style(), TZvPushButtonStyle::bsEncarta);
        EXPECT_EQ(b->HotTrackColor(), clYellow);
        EXPECT_EQ(b->ColorWhenDown(), TColor(33023));
        EXPECT_EQ(b->LightColor(), clGray);
        EXPECT_EQ(b->ModalResult(), mrNone);   // both decide in their handlers
    }

    // All 18 boxes exist; only the two of this product show, each with its
    // collapse button at 280, 10.
    int shown = 0;
    // Visible is the box's own expanded state (1 expanded, 0 collapsed), kept apart from whether
    // the box is shown at all.
    for (const TParGenGroupBox& g : f.Groups) {
        ASSERT_NE(g.GB, nullptr);
        EXPECT_EQ(g.GB->Width(), 296);
        EXPECT_EQ(g.Visible, 1);
        EXPECT_TRUE(g.Btn_Collapse->Visible());
        EXPECT_FALSE(g.Btn_Expande->Visible());
        // Collapse and expand buttons share one spot, so whichever of the two is visible appears
        // at the same place in the title line.
        EXPECT_EQ(Geo(g.Btn_Collapse), Geo(280, 10, 11, 11));
        EXPECT_EQ(Geo(g.Btn_Expande), Geo(280, 10, 11, 11));
        EXPECT_EQ(g.Btn_Collapse->HotTrackColor(), clSkyBlue);
        shown += g.GB->Visible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(f.GB_SNMP_Manager->Visible());
    EXPECT_TRUE(f.GB_DALI->Visible());

    for (int i = 0; i < 4; ++i) {
        // The four parts of each row are 66 pixels apart: lefts 16, 82, 148 and 214, each 60 wide.
        const int left = 16 + 66 * i;
        EXPECT_EQ(Geo(f.E_IP_SNMP_Manager[std::size_t(i)]), Geo(left, 43, 60, 21)) << i;
        EXPECT_EQ(Geo(f.E_SM_SNMP_Manager[std::size_t(i)]), Geo(left, 98, 60, 21)) << i;
        EXPECT_EQ(Geo(f.E_GAT_SNMP_Manager[std::size_t(i)]), Geo(left, 154, 60, 21)) << i;
    }
    EXPECT_EQ(Geo(f.CB_SNMP_Manager_En_GAT), Geo(16, 134, 257, 17));
    EXPECT_EQ(Geo(f.E_SNMP_Manager_Name_Station), Geo(16, 208, 258, 21));
    EXPECT_EQ(f.E_SNMP_Manager_Name_Station->MaxLength(), 15);
    EXPECT_EQ(Geo(f.E_DALI_Console_Port), Geo(148, 21, 126, 21));
    EXPECT_EQ(Geo(f.CB_DALI_Disable_Scan), Geo(16, 58, 257, 17));
    EXPECT_EQ(Geo(f.CB_DALI_En_DALI2), Geo(16, 92, 257, 17));

    // The other models' DALI settings are there, hidden.
    for (TControl* c : std::initializer_list<TControl*>{
             f.E_DALI_Data_Point_ADV, f.E_DALI_Data_Point_SW2, f.L_DALI_Data_Point_DIM, f.CB_DALI_SwitchOff,
             f.E_DALI_TimeOut, f.CB_DALI_Dimming_Mode, f.CB_DALI_Allow_MinMax_Val, f.CB_DALI_Recall_MinMAx,
             f.CB_DALI_Recall_OldValues, f.E_DALI_Filter_Write_DALI})
        EXPECT_FALSE(c->Visible());
}

TEST_F(ParGenTest, TextsComeFromTheTableAndFollowALanguageChange)
{
    TFParGen& f = *Form;
    // Each row gives an accessor for the shown text, its slot in Lang_Strings, and the English
    // text the form starts with.
    const struct {
        std::function<String()> Actual;
        int Slot;
        const char* English;
    } texts[] = {
        {[&] { return f.Caption(); }, 400, "Set Communication"},
        {[&] { return f.L_SW_Desc->Caption(); }, 401, "Set Communication Setting"},
        {[&] { return f.Btn_OK->Caption(); }, 402, "OK"},
        {[&] { return f.Btn_Cancel->Caption(); }, 403, "Cancel"},
        {[&] { return f.Btn_OK->Hint(); }, 425, "Confirm and Save the current configuration"},
        {[&] { return f.Btn_Cancel->Hint(); }, 426, "Exit and Discard the current configuration"},
        {[&] { return f.Btn_SNMP_Manager_Collapse->Hint(); }, 409, "Collapse"},
        {[&] { return f.Btn_DALI_Expande->Hint(); }, 410, "Expand"},
        {[&] { return f.GB_SNMP_Manager->Caption(); }, 1855, " SNMP Manager "},
        {[&] { return f.L_SNMP_Manager_IP_Add->Caption(); }, 1856, "IP ADDRESS"},
        {[&] { return f.L_SNMP_Manager_SM_Add->Caption(); }, 1857, "SUBNET Mask"},
        {[&] { return f.CB_SNMP_Manager_En_GAT->Caption(); }, 1858, "GATEWAY"},
        {[&] { return f.L_SNMP_Manager_Name_Station->Caption(); }, 1859, "SNMP Name of Station"},
        {[&] { return f.GB_DALI->Caption(); }, 463, " DALI "},
        {[&] { return f.L_DALI_Console_Port->Caption(); }, 464, "DALI Console Port"},
        {[&] { return f.E_DALI_Console_Port->Hint(); }, 465, "Insert the Port to use with software DALI Console"},
        {[&] { return f.CB_DALI_Disable_Scan->Caption(); }, 1290, "Disable DALI Scan"},
        {[&] { return f.CB_DALI_Disable_Scan->Hint(); }, 1291, "Disable the DALI Scan"},
        {[&] { return f.CB_DALI_En_DALI2->Caption(); }, 1292, "Enable DALI 2"},
        {[&] { return f.CB_DALI_En_DALI2->Hint(); }, 1293, "Enable the DALI 2 protocol"},
        {[&] { return f.CB_DALI_Dimming_Mode->Items()->Strings(1); }, 1232, "Start Break"},
    };
    // The slot is streamed into the failure message, so a wrong text points at its table entry.
    for (const auto& t : texts) EXPECT_EQ(t.Actual(), Q(t.English)) << t.Slot;
    // The address edits have no hint; every box's buttons have theirs.
    EXPECT_TRUE(f.E_IP_SNMP_Manager[0]->Hint().isEmpty());
    EXPECT_TRUE(f.E_SNMP_Manager_Name_Station->Hint().isEmpty());
    for (const TParGenGroupBox& g : f.Groups) {
        EXPECT_EQ(g.Btn_Collapse->Hint(), Q("Collapse"));
        EXPECT_EQ(g.Btn_Expande->Hint(), Q("Expand"));
        EXPECT_FALSE(Trim(g.GB->Caption()).isEmpty());
    }

    // Every slot is overwritten with "T" plus its number, so after Set_Lang each control's text
    // shows which slot it came from.
    for (const auto& t : texts) Lang_Strings.SetStrings(t.Slot, Q("T") + IntToStr(t.Slot));
    // The second item is selected before the language change; the expectations below show that
    // Set_Lang leaves two items and selects the first.
    f.CB_DALI_Dimming_Mode->SetItemIndex(1);
    f.Set_Lang();
    for (const auto& t : texts) EXPECT_EQ(t.Actual(), Q("T") + IntToStr(t.Slot)) << t.Slot;
    EXPECT_EQ(f.CB_DALI_Dimming_Mode->ItemIndex(), 0);
    EXPECT_EQ(f.CB_DALI_Dimming_Mode->Items()->Count(), 2);
    EXPECT_EQ(f.L_SW_Code->Caption(), Q("KS40219"));   // not a table text
}

// ---- Collapse and expand ------------------------------------------------------------------

TEST_F(ParGenTest, CollapsingAndExpandingRestackTheBoxes)
{
    TFParGen& f = *Form;
    struct TGeometry {
        int SNMP_Height, DALI_Top, DALI_Height, Buttons_Top, Client_Height;
    };
    // Besides collecting the five values that change, the lambda checks what must never change:
    // the SNMP box stays at top 70, OK and Cancel share one top, and the width stays 312.
    auto geometry = [&] {
        EXPECT_EQ(f.GB_SNMP_Manager->Top(), 70);
        EXPECT_EQ(f.Btn_Cancel->Top(), f.Btn_OK->Top());
        EXPECT_EQ(f.ClientWidth(), 312);
        return TGeometry{f.GB_SNMP_Manager->Height(), f.GB_DALI->Top(), f.GB_DALI->Height(), f.Btn_OK->Top(),
                         f.ClientHeight()};
    };
    auto same = [](const TGeometry& a, const TGeometry& b) {
        return a.SNMP_Height == b.SNMP_Height && a.DALI_Top == b.DALI_Top && a.DALI_Height == b.DALI_Height &&
               a.Buttons_Top == b.Buttons_Top && a.Client_Height == b.Client_Height;
    };
    const TGeometry expanded = geometry();
    // Expanded, the stack is 70 + 244 + 6 = 320 for DALI's top, 320 + 124 + 13 = 457 for the
    // buttons, and 457 + 28 + 13 = 498 for the client height.
    EXPECT_TRUE(same(expanded, {244, 320, 124, 457, 498}));

    const struct {
        bool SNMP, DALI;   // collapsed
        TGeometry Want;
    } cases[] = {
        {true, false, {26, 102, 124, 239, 280}},
        {false, true, {244, 320, 26, 359, 400}},
        {true, true, {26, 102, 26, 141, 182}},
    };
    // Each case ends by expanding what it collapsed, so the next case starts from the expanded
    // geometry again.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SNMP " << c.SNMP << " DALI " << c.DALI);
        if (c.SNMP) f.Btn_SNMP_Manager_Collapse->Click();
        if (c.DALI) f.Btn_DALI_Collapse->Click();
        EXPECT_TRUE(same(geometry(), c.Want));
        EXPECT_EQ(f.GB_SNMP_Manager_Visible(), c.SNMP ? 0 : 1);
        EXPECT_EQ(f.GB_DALI_Visible(), c.DALI ? 0 : 1);
        EXPECT_EQ(f.Btn_SNMP_Manager_Collapse->Visible(), !c.SNMP);
        EXPECT_EQ(f.Btn_SNMP_Manager_Expande->Visible(), c.SNMP);
        EXPECT_EQ(f.Btn_DALI_Expande->Visible(), c.DALI);
        // The first row would be cut through by the title line.
        EXPECT_EQ(f.L_SNMP_Manager_IP_Add->Visible(), !c.SNMP);
        EXPECT_EQ(f.L_DALI_Console_Port->Visible(), !c.DALI);
        EXPECT_EQ(f.E_DALI_Console_Port->Visible(), !c.DALI);

        // A language change and a new showing keep the state.
        f.Set_Lang();
        // A showing with no body and the default mrCancel result; the state must survive FormShow
        // running again.
        Show_With(nullptr);
        EXPECT_TRUE(same(geometry(), c.Want));

        if (c.SNMP) f.Btn_SNMP_Manager_Expande->Click();
        if (c.DALI) f.Btn_DALI_Expande->Click();
        EXPECT_TRUE(same(geometry(), expanded));
        EXPECT_TRUE(f.L_SNMP_Manager_IP_Add->Visible());
        EXPECT_TRUE(f.E_DALI_Console_Port->Visible());
        EXPECT_TRUE(f.Btn_DALI_Collapse->Visible());
        EXPECT_FALSE(f.Btn_DALI_Expande->Visible());
    }

    // A button of no box only lays out again; a hidden box's buttons change
    // its state but never show it.
    f.Btn_GB_Collapse(f.Btn_OK);
    EXPECT_TRUE(same(geometry(), expanded));
    // KNX is one of the hidden boxes: its state goes to 0, but it stays hidden and the layout does
    // not move.
    f.Group(TParGenGroup::KNX).Btn_Collapse->Click();
    EXPECT_EQ(f.Group(TParGenGroup::KNX).Visible, 0);
    EXPECT_FALSE(f.Group(TParGenGroup::KNX).GB->Visible());
    EXPECT_TRUE(same(geometry(), expanded));
}

// ---- Loading ------------------------------------------------------------------------------

// A collapsed box still holds its fields below the title line, cut off by
// its height: Tab and Shift+Tab pass them by, and the focus they held leaves
// them, so no typing lands where nobody sees it.
TEST_F(ParGenTest, TheFieldsOfACollapsedBoxTakeNoFocus)
{
    TFParGen& f = *Form;
    // Where a full round of Tab (or Shift+Tab) from the focused control leads.
    auto walk = [&](bool back) {
        std::vector<TWinControl*> visited;
        for (int i = 0; i < 40; ++i) {
            TWinControl* at = f.ActiveControl();
            if (!at) break;
            if (back) Simulate::Key(at, Qt::Key_Backtab, Qt::ShiftModifier);
            else Simulate::Key(at, Qt::Key_Tab, Qt::NoModifier, Q("\t"));
            visited.push_back(f.ActiveControl());
        }
        return visited;
    };
    auto inside_snmp_box = [&](TWinControl* c) {
        // The expand button sits inside the box but stays usable while the box is collapsed, so it
        // is left out of what counts as inside.
        return c && c != f.Btn_SNMP_Manager_Expande && f.GB_SNMP_Manager->ContainsControl(c);
    };
    Show_With([&] {
        // The focus is first put on a field of the SNMP box, so the collapse has to move it away
        // from there.
        f.E_SNMP_Manager_Name_Station->SetFocus();
        f.Btn_SNMP_Manager_Collapse->Click();
        EXPECT_FALSE(inside_snmp_box(f.ActiveControl())) << "the focus stays in a collapsed box";
        for (bool back : {false, true}) {
            SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
            for (TWinControl* c : walk(back)) EXPECT_FALSE(inside_snmp_box(c));
        }
        // Typing now changes nothing of the box.
        const String name = f.E_SNMP_Manager_Name_Station->Text();
        // TypeIntoFocus sends to whatever has the focus now, which must not be the hidden name
        // edit.
        Simulate::TypeIntoFocus(Q("x"));
        EXPECT_EQ(f.E_SNMP_Manager_Name_Station->Text(), name);

        // Expanded again, Tab reaches the fields once more.
        f.Btn_SNMP_Manager_Expande->Click();
        // After expanding again, a full Tab round must pass through the name edit once more.
        const std::vector<TWinControl*> visited = walk(false);
        EXPECT_NE(std::find(visited.begin(), visited.end(), f.E_SNMP_Manager_Name_Station), visited.end());
    });
}

TEST_F(ParGenTest, WithoutAFileEveryControlTakesItsDefaultAndCancelAsksNothing)
{
    // Left-overs of an earlier showing must not survive.
    Form->E_IP_SNMP_Manager[0]->SetText(Q("7"));
    Form->CB_DALI_En_DALI2->SetChecked(true);
    std::vector<String> seen;
    // The body closes the form itself with Cancel; mrNone leaves the seam no result of its own to
    // impose, so the result seen is Cancel's.
    const TModalResult result = Show_With([&] {
        seen = Values();
        // Loading the defaults does not count as a change by the user.
        EXPECT_FALSE(Form->Is_Change);
        Form->Btn_Cancel->Click();
    }, mrNone);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(seen, Strings(Default_Values));
    // With nothing changed, Cancel puts up no question, and it never creates the file.
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_FALSE(FileExists(File_ParGen));
}

TEST_F(ParGenTest, EveryElementLoadsAndEachMissingOneTakesItsOwnDefault)
{
    const std::vector<const char*> all = {"10", "1", "2", "3", "255", "255", "0", "0", "10", "1",
                                          "2", "254", "1", "plant-gw", "$2711", "1", "1"};
    const char* names[] = {"SNMP_Manager_IP1",  "SNMP_Manager_IP2",  "SNMP_Manager_IP3",    "SNMP_Manager_IP4",
                           "SNMP_Manager_SM1",  "SNMP_Manager_SM2",  "SNMP_Manager_SM3",    "SNMP_Manager_SM4",
                           "SNMP_Manager_GAT1", "SNMP_Manager_GAT2", "SNMP_Manager_GAT3",   "SNMP_Manager_GAT4",
                           "SNMP_Manager_EN_GAT", "SNMP_Name_of_Station", "DALI_CONSOLE_PORT", "DALI_DISABLE_SCAN",
                           "DALI_ENABLE_DALI_2"};
    TElements elements;
    // Element i gets value i, so `all` and `elements` stay in step by index; the loop below relies
    // on this.
    for (std::size_t i = 0; i < all.size(); ++i) elements.push_back({names[i], all[i]});
    Write_ParGen(ParGen_Xml(elements));
    Show_With([&] { EXPECT_EQ(Values(), Strings(all)); });

    // One element taken away at a time: only that one falls back.
    for (std::size_t gone = 0; gone < elements.size(); ++gone) {
        TElements some = elements;
        some.erase(some.begin() + std::ptrdiff_t(gone));
        Write_ParGen(ParGen_Xml(some));
        std::vector<const char*> want = all;
        // Only the removed element's entry is swapped for its default; every other value is
        // expected as loaded.
        want[gone] = Default_Values[gone];
        Show_With([&] { EXPECT_EQ(Values(), Strings(want)) << names[gone]; });
    }

    // A file with only the first address part.
    Write_ParGen(ParGen_Xml({{"SNMP_Manager_IP1", "10"}}));
    std::vector<const char*> want = Default_Values;
    want[0] = "10";
    Show_With([&] { EXPECT_EQ(Values(), Strings(want)); });
}

TEST_F(ParGenTest, ACheckBoxIsTickedOnlyByTheTextOne)
{
    const struct {
        const char* Text;
        bool Ticked;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"yes", false}, {" 1", false}, {"1 ", false},
                 {"01", false}, {"true", false}, {"<![CDATA[1]]>", true}};
    for (const auto& c : cases) {
        // The same text goes into all three check box settings, so one case checks all three boxes
        // at once.
        Write_ParGen(ParGen_Xml({{"SNMP_Manager_EN_GAT", c.Text}, {"DALI_DISABLE_SCAN", c.Text},
                                 {"DALI_ENABLE_DALI_2", c.Text}}));
        Show_With([&] {
            EXPECT_EQ(Form->CB_SNMP_Manager_En_GAT->Checked(), c.Ticked) << c.Text;
            EXPECT_EQ(Form->CB_DALI_Disable_Scan->Checked(), c.Ticked) << c.Text;
            EXPECT_EQ(Form->CB_DALI_En_DALI2->Checked(), c.Ticked) << c.Text;
        });
    }
}

TEST_F(ParGenTest, TheFirstElementIsTheRootWhateverItsNameAndTextsLoadUntouched)
{
    // A comment before the root, another root name, a repeated element (the
    // first counts), an element nested deeper (not a setting), texts with
    // blanks and entities, and settings the form does not know.
    Write_ParGen("<!-- hand edited -->\n<Something_Else>\n"
                 "  <SNMP_Manager_IP1> 10 </SNMP_Manager_IP1>\n"
                 "  <SNMP_Manager_IP1>99</SNMP_Manager_IP1>\n"
                 "  <Group><SNMP_Manager_IP2>5</SNMP_Manager_IP2></Group>\n"
                 "  <SNMP_Name_of_Station>a&amp;b &lt;c&gt; \xC3\xA9</SNMP_Name_of_Station>\n"
                 "  <DALI_CONSOLE_PORT></DALI_CONSOLE_PORT>\n"
                 "  <BACnet_Type>1</BACnet_Type>\n"
                 "</Something_Else>\n");
    // The blanks around " 10 " are kept, and the first of the two IP1 elements wins. The IP2
    // nested in Group is not a setting, so IP2 keeps its default 168. Entities are decoded, an
    // empty element gives an empty text rather than the default, and the unknown BACnet_Type is
    // ignored.
    Show_With([&] {
        EXPECT_EQ(Form->E_IP_SNMP_Manager[0]->Text(), Q(" 10 "));
        EXPECT_EQ(Form->E_IP_SNMP_Manager[1]->Text(), Q("168"));
        EXPECT_EQ(Form->E_SNMP_Manager_Name_Station->Text(), Q("a&b <c> \xC3\xA9"));
        EXPECT_EQ(Form->E_DALI_Console_Port->Text(), String());
        // Loading any of this is still no change by the user.
        EXPECT_FALSE(Form->Is_Change);
    });
}

// A ParGen.xml that cannot be read raises before the form opens, so OK can
// never write the defaults over the user's file.
TEST_F(ParGenTest, ABrokenFileStopsTheShowingAndIsLeftWhole)
{
    const QByteArray golden = ParGen_Xml({{"SNMP_Manager_IP1", "10"}, {"DALI_CONSOLE_PORT", "2000"}});
    const QByteArray samples[] = {
        golden.left(golden.size() / 2),                       // truncated
        QByteArray(),                                          // empty
        QByteArrayLiteral("\x00\x01\xFF\xFE garbage \x80"),    // junk
        "just some text",                                      // no element at all
        "<!-- only a comment -->",                             // no root
        "<Par_Gen><SNMP_Manager_IP1>10</SNMP_Manager_IP2></Par_Gen>",   // mismatched tags
        "<Par_Gen/><Par_Gen/>",                                // two roots
        "<Par_Gen><SNMP_Manager_IP1 a=1>10</SNMP_Manager_IP1></Par_Gen>",   // bad attribute
        golden + QByteArray(Configuration_File_Max_Bytes + 1 - golden.size(), '\n'),   // sound, past the bound
    };
    for (const QByteArray& bytes : samples) {
        SCOPED_TRACE(bytes.left(80).toStdString());
        Write_ParGen(bytes);
        // A sentinel text in the first address part shows that no setting is applied before the
        // error is found.
        Form->E_IP_SNMP_Manager[0]->SetText(Q("kept"));
        EXPECT_THROW(Form->ShowModal(), Exception);
        EXPECT_FALSE(Form->Visible());
        EXPECT_EQ(Form->E_IP_SNMP_Manager[0]->Text(), Q("kept"));   // nothing loaded half-way
        EXPECT_EQ(Read_ParGen(), bytes);
        // No modal showing is recorded, so the form's loop was never entered.
        EXPECT_TRUE(Seams.ModalForms.empty());
        // Recordings are cleared, so each sample is judged on its own.
        Forget_Seams();
    }
}

// Byte mutations of a good file: each either loads or stops the showing with
// an exception; the file is never touched and nothing else escapes.
TEST_F(ParGenTest, MutatedFilesLoadOrStopCleanly)
{
    const QByteArray good = ParGen_Xml({{"SNMP_Manager_IP1", "10"},     {"SNMP_Manager_SM4", "0"},
                                        {"SNMP_Manager_EN_GAT", "1"},   {"SNMP_Name_of_Station", "gw"},
                                        {"DALI_CONSOLE_PORT", "10001"}, {"DALI_ENABLE_DALI_2", "1"}});
    // A fixed seed gives the same 300 mutated files on every run, so a failing round can be
    // reproduced by its number.
    std::mt19937 random(20240611);
    // sizeof minus one leaves out only the literal's closing terminator; the NUL written inside
    // the string can still be picked.
    const char alphabet[] = "<>/!-&;\"'= \n\x00\xC3\xA9\xFFx1";
    int loaded = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        // Each round applies one to four edits. At most 32 bytes are removed in a round, far less
        // than the file holds, so the modulo at the next edit never sees a size of zero.
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const int at = int(random() % std::uint32_t(bytes.size()));
            // The edits are, in turn, overwriting one byte, deleting 1 to 8 bytes, or inserting
            // one byte from the alphabet.
            switch (random() % 3) {
            case 0: bytes[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
            case 1: bytes.remove(at, 1 + int(random() % 8)); break;
            default: bytes.insert(at, alphabet[random() % (sizeof alphabet - 1)]); break;
            }
        }
        Write_ParGen(bytes);
        // Cleared before each round, so the check in the catch block sees only this round's
        // showing.
        Seams.ModalForms.clear();
        try {
            Show_With(nullptr);
            ++loaded;
        } catch (const Exception&) {
            ++refused;
            // The showing never began: its script waits for the next one,
            // which closes with Cancel all the same.
            ASSERT_TRUE(Seams.ModalForms.empty()) << round;
        }
        ASSERT_FALSE(Form->Visible()) << round;
        // Whether the file loaded or was refused, its bytes must be exactly what was written.
        ASSERT_EQ(Read_ParGen(), bytes) << round;
    }
    // Both outcomes must happen: the rounds must include files that still load and files that are
    // refused.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// ---- Checks -------------------------------------------------------------------------------

TEST_F(ParGenTest, TheChecksOfOkInTheirOrder)
{
    const struct {
        const char* Field;
        const char* Text;
        bool Gateway;   // the gateway check box ticked
        // One slot per field: 1860 to 1863 are the IP parts, 1864 to 1867 the mask parts, 1868 to
        // 1871 the gateway parts, and 466 the port.
        int Slot;       // the message, 0 when everything passes
    } cases[] = {
        {"port", "10001", false, 0},    {"port", "0", false, 0},       {"port", "65535", false, 0},
        {"port", "$FFFF", false, 0},    {"port", "0x2710", false, 466}, {"port", "10000", false, 466},
        {"port", "-1", false, 466},     {"port", "65536", false, 466},  {"port", "abc", false, 466},
        {"port", "", false, 466},       {"port", "1 2", false, 466},
        {"ip1", "256", false, 1860},    {"ip2", "256", false, 1861},    {"ip3", "-1", false, 1862},
        {"ip4", "x", false, 1863},      {"ip1", "0", false, 0},         {"ip4", "255", false, 0},
        {"ip1", "$FF", false, 0},       {"ip2", "+7", false, 0},
        {"sm1", "256", false, 1864},    {"sm2", "", false, 1865},       {"sm3", "1000", false, 1866},
        {"sm4", "2.5", false, 1867},    {"sm4", "255", false, 0},
        {"gat1", "256", true, 1868},    {"gat2", "-5", true, 1869},     {"gat3", "", true, 1870},
        {"gat4", "999", true, 1871},    {"gat4", "254", true, 0},
        // An unused gateway is not judged.
        {"gat1", "999", false, 0},      {"gat4", "junk", false, 0},
        // Nor is the station name.
        {"name", "", false, 0},         {"name", "any text at all, long", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Field << " = '" << c.Text << "' gateway " << c.Gateway);
        // With no file in the folder, FormShow reloads the defaults, so each case starts from
        // settings that pass and only the one edit changes.
        Form->FormShow(nullptr);   // the defaults, all valid
        Form->CB_SNMP_Manager_En_GAT->SetChecked(c.Gateway);
        Edit_Named(Q(c.Field))->SetText(Q(c.Text));
        Forget_Seams();
        // Controllo_Dati returns true only when every check passes. A refusal shows exactly one
        // error box, with a single OK button.
        const bool passed = Form->Controllo_Dati();
        EXPECT_EQ(passed, c.Slot == 0);
        if (c.Slot == 0) {
            EXPECT_TRUE(Seams.Boxes.empty());
            continue;
        }
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(c.Slot));
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
        EXPECT_EQ(Seams.Boxes[0].Buttons, std::vector<int>{IDOK});
    }
}

TEST_F(ParGenTest, ThePortIsJudgedFirstAndTheBoxesInOrder)
{
    // Every one of these is wrong; each fix brings up the next message.
    const struct {
        const char* Field;
        int Slot;
    } faults[] = {{"port", 466}, {"ip1", 1860}, {"ip4", 1863}, {"sm1", 1864},
                  {"sm4", 1867}, {"gat1", 1868}, {"gat4", 1871}};
    // "70000" is out of range for the port and for every address part, so all seven edits are
    // wrong at once.
    Form->FormShow(nullptr);
    Form->CB_SNMP_Manager_En_GAT->SetChecked(true);
    for (const auto& f : faults) Edit_Named(Q(f.Field))->SetText(Q("70000"));
    // Each round expects the message of the first wrong field, then sets that field to "1", so the
    // next round reports the next one: the port first, then IP, mask and gateway, each from its
    // first part to its last.
    for (const auto& f : faults) {
        Forget_Seams();
        EXPECT_FALSE(Form->Controllo_Dati());
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(f.Slot)) << f.Field;
        Edit_Named(Q(f.Field))->SetText(Q("1"));
    }
    Forget_Seams();
    EXPECT_TRUE(Form->Controllo_Dati());
    EXPECT_TRUE(Seams.Boxes.empty());
}

// ---- OK and the written file -------------------------------------------------------------

TEST_F(ParGenTest, OkWritesTheWholeFileAsTypedAndItReadsBack)
{
    // Settings the form does not know are not kept.
    Write_ParGen(ParGen_Xml({{"BACnet_Type", "1"}, {"SNMP_Manager_IP1", "10"}}));
    const TModalResult result = Show_With([&] {
        TFParGen& f = *Form;
        f.E_IP_SNMP_Manager[1]->SetText(Q("0x0A"));   // numbers are written as typed
        f.E_SM_SNMP_Manager[3]->SetText(Q("128"));
        f.E_GAT_SNMP_Manager[0]->SetText(Q("999"));   // not judged: no gateway
        f.E_SNMP_Manager_Name_Station->SetText(Q(" gw & <1> "));
        f.E_DALI_Console_Port->SetText(Q("502"));
        f.CB_DALI_Disable_Scan->SetChecked(true);
        f.Btn_OK->Click();
    }, mrNone);
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(Seams.Boxes.empty());
    // Every one of the 17 settings is written, in file order, even those absent from the loaded
    // file. Text is written as typed, with & < > escaped, and the version comment follows the
    // root.
    const QByteArray golden = "<Par_Gen>\n"
                              "  <SNMP_Manager_IP1>10</SNMP_Manager_IP1>\n"
                              "  <SNMP_Manager_IP2>0x0A</SNMP_Manager_IP2>\n"
                              "  <SNMP_Manager_IP3>0</SNMP_Manager_IP3>\n"
                              "  <SNMP_Manager_IP4>10</SNMP_Manager_IP4>\n"
                              "  <SNMP_Manager_SM1>255</SNMP_Manager_SM1>\n"
                              "  <SNMP_Manager_SM2>255</SNMP_Manager_SM2>\n"
                              "  <SNMP_Manager_SM3>255</SNMP_Manager_SM3>\n"
                              "  <SNMP_Manager_SM4>128</SNMP_Manager_SM4>\n"
                              "  <SNMP_Manager_GAT1>999</SNMP_Manager_GAT1>\n"
                              "  <SNMP_Manager_GAT2>168</SNMP_Manager_GAT2>\n"
                              "  <SNMP_Manager_GAT3>0</SNMP_Manager_GAT3>\n"
                              "  <SNMP_Manager_GAT4>1</SNMP_Manager_GAT4>\n"
                              "  <SNMP_Manager_EN_GAT>0</SNMP_Manager_EN_GAT>\n"
                              "  <SNMP_Name_of_Station> gw &amp; &lt;1&gt; </SNMP_Name_of_Station>\n"
                              "  <DALI_CONSOLE_PORT>502</DALI_CONSOLE_PORT>\n"
                              "  <DALI_DISABLE_SCAN>1</DALI_DISABLE_SCAN>\n"
                              "  <DALI_ENABLE_DALI_2>0</DALI_ENABLE_DALI_2>\n"
                              "</Par_Gen>\n"
                              "<!--SW_VERSION = 1.000-->\n";
    EXPECT_EQ(Read_ParGen(), golden);

    // The next showing reads back exactly what was written.
    const std::vector<const char*> want = {"10", "0x0A", "0", "10", "255", "255", "255", "128", "999", "168",
                                           "0", "1", "0", " gw & <1> ", "502", "1", "0"};
    // Reading the written file back gives the typed texts exactly, blanks and the hex form
    // included.
    Show_With([&] { EXPECT_EQ(Values(), Strings(want)); });
}

TEST_F(ParGenTest, ARefusedOkWritesNothingAndAFailedSaveKeepsTheFormOpen)
{
    const QByteArray before = ParGen_Xml({{"SNMP_Manager_IP1", "10"}});
    Write_ParGen(before);
    // The sentinel -1 stays if the body never ran, which keeps it apart from a real mrNone.
    TModalResult after_refusal = -1;
    Show_With([&] {
        // 300 in the third IP part is refused with that part's message, 1862.
        Form->E_IP_SNMP_Manager[2]->SetText(Q("300"));
        Form->Btn_OK->Click();
        // Read while the form is still open: a refused OK leaves no modal result, so the form does
        // not close.
        after_refusal = Form->ModalResult();
    });
    EXPECT_EQ(after_refusal, mrNone);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(1862));
    EXPECT_EQ(Read_ParGen(), before);

    // The configuration's folder has gone: the platform's error box, and the form stays.
    Forget_Seams();
    // The folder named in the path does not exist, so the save has nowhere to go.
    File_ParGen = Dir.File(QStringLiteral("gone/ParGen.xml"));
    TModalResult after_failure = -1;
    Show_With([&] {
        // RunGuarded passes the save's exception to the platform's error box instead of out of the
        // test.
        RunGuarded(Form.get(), [&] { Form->Btn_OK->Click(); });
        after_failure = Form->ModalResult();
    });
    EXPECT_EQ(after_failure, mrNone);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
    EXPECT_TRUE(Seams.Boxes[0].Text.contains(Q("gone"))) << Seams.Boxes[0].Text.toStdString();
    // The failed save does not create the missing folder.
    EXPECT_FALSE(DirectoryExists(Dir.File(QStringLiteral("gone"))));

    // A read-only file is not replaced.
    Forget_Seams();
    File_ParGen = Dir.File(QStringLiteral("ParGen.xml"));
    // Owner and group can read but not write, so replacing the file fails.
    ASSERT_TRUE(QFile::setPermissions(File_ParGen, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Show_With([&] {
        RunGuarded(Form.get(), [&] { Form->Btn_OK->Click(); });
        after_failure = Form->ModalResult();
    });
    // Write permission comes back before the expectations run, so a failing expectation still
    // leaves the file writable.
    QFile::setPermissions(File_ParGen, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(after_failure, mrNone);
    EXPECT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Read_ParGen(), before);
}

// A refused OK clicked in the form's own loop: the edit the message names
// takes the focus with its text selected (its collapsed box opened), so
// that typing corrects it and an arrow and Enter never reach Cancel; the
// next showing starts at the first field again, not on OK.
TEST_F(ParGenTest, ARefusedOkFocusesTheRefusedEditAndTheNextShowingStartsAtTheTop)
{
    const struct {
        const char* Field;
        bool Collapse;  // the SNMP manager's box is collapsed first
    } cases[] = {{"port", false}, {"ip3", false}, {"sm2", true}};
    TWinControl* first = nullptr;
    // The first showing records where the focus starts; every later showing must start there
    // again.
    Show_With([&] { first = Form->ActiveControl(); });
    ASSERT_NE(first, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        Forget_Seams();
        TEdit* edit = Edit_Named(Q(c.Field));
        TWinControl* after_refusal = nullptr;
        Show_With([&] {
            EXPECT_EQ(Form->ActiveControl(), first) << "every showing starts at the first field";
            // Calling the handler directly collapses the SNMP box, so the refusal has to open it
            // again for the mask edit.
            if (c.Collapse) Form->Btn_GB_Collapse(Form->Btn_SNMP_Manager_Collapse);
            edit->SetText(Q("999999"));
            Form->Btn_OK->SetFocus();
            // Space on the focused OK button presses it, through the same key path a user takes.
            Simulate::Key(Form->Btn_OK, Qt::Key_Space, Qt::NoModifier, Q(" "));
            after_refusal = Form->ActiveControl();
            EXPECT_EQ(Form->GB_SNMP_Manager_Visible(), 1) << "the box of the refused edit is open";
            // The whole text is selected, which is why the single typed "1" replaces it.
            EXPECT_EQ(edit->SelText(), edit->Text());
            Type_Into_Focus(Q("1"));
            EXPECT_EQ(edit->Text(), Q("1")) << "typing replaces the refused value";
            // Right and Return are sent after the correction; the form must not end up cancelled
            // by them.
            Simulate::Key(Form->ActiveControl(), Qt::Key_Right);
            Simulate::Key(Form->ActiveControl(), Qt::Key_Return, Qt::NoModifier, Q("\r"));
            EXPECT_NE(Form->ModalResult(), mrCancel);
        });
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        // The control focused right after the refusal is the edit the message is about.
        EXPECT_EQ(after_refusal, edit);
    }
}

// ---- Cancel -------------------------------------------------------------------------------

TEST_F(ParGenTest, CancelAsksOnlyAfterAChangeAndNoKeepsTheFormOpen)
{
    const QByteArray before = ParGen_Xml({{"SNMP_Manager_IP1", "10"}});
    const struct {
        const char* What;
        std::function<void(TFParGen&)> Change;   // nullptr: nothing changed
        int Answer;
        bool Asked;
        TModalResult After;
    } cases[] = {
        {"nothing", nullptr, IDYES, false, mrCancel},
        {"edit, Yes", [](TFParGen& f) { f.E_IP_SNMP_Manager[3]->SetText(Q("11")); }, IDYES, true, mrCancel},
        {"edit, No", [](TFParGen& f) { f.E_IP_SNMP_Manager[3]->SetText(Q("11")); }, IDNO, true, mrNone},
        {"edit changed back", [](TFParGen& f) {
             // The port is set away from its value and back again; the case still expects the
             // question.
             f.E_DALI_Console_Port->SetText(Q("1"));
             f.E_DALI_Console_Port->SetText(Q("10001"));
         }, IDYES, true, mrCancel},
        {"check box", [](TFParGen& f) { f.CB_DALI_En_DALI2->SetChecked(true); }, IDNO, true, mrNone},
        {"name", [](TFParGen& f) { f.E_SNMP_Manager_Name_Station->SetText(Q("x")); }, IDYES, true, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Write_ParGen(before);
        Forget_Seams();
        // An answer is queued only when a question is expected, so an unexpected box would have no
        // scripted answer.
        if (c.Asked) Seams.AnswerBox(c.Answer);
        TModalResult after = -1;
        const TModalResult result = Show_With([&] {
            if (c.Change) c.Change(*Form);
            Form->Btn_Cancel->Click();
            after = Form->ModalResult();
        }, mrNone);
        EXPECT_EQ(after, c.After);
        // Left open, it closes later, unscripted, with Cancel.
        if (c.After == mrNone) {
            EXPECT_EQ(result, mrCancel);
        }
        ASSERT_EQ(Seams.Boxes.size(), c.Asked ? 1u : 0u);
        if (c.Asked) {
            EXPECT_EQ(Seams.Boxes[0].Text, Q("Do you want to exit without saving changes?"));
            EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Question);
            EXPECT_EQ(Seams.Boxes[0].Buttons, (std::vector<int>{IDYES, IDNO}));
        }
        // Cancel never writes, whatever the answer.
        EXPECT_EQ(Read_ParGen(), before);
    }
}

TEST_F(ParGenTest, EscapeAndTheTitleBar)
{
    // Escape is Cancel: after a change it asks Cancel's question, and No
    // keeps the window open; Yes closes it and writes nothing.
    TModalResult after_no = -1, after_yes = -1;
    Show_With([&] {
        Form->E_IP_SNMP_Manager[0]->SetText(Q("1"));
        Seams.AnswerBox(IDNO);
        // Escape is sent with its character as text, to the edit holding the change.
        Simulate::Key(Form->E_IP_SNMP_Manager[0], Qt::Key_Escape, Qt::NoModifier, Q("\x1b"));
        after_no = Form->ModalResult();
        Seams.AnswerBox(IDYES);
        Simulate::Key(Form->E_IP_SNMP_Manager[0], Qt::Key_Escape, Qt::NoModifier, Q("\x1b"));
        after_yes = Form->ModalResult();
    }, mrNone);
    EXPECT_EQ(after_no, mrNone);
    EXPECT_EQ(after_yes, mrCancel);
    ASSERT_EQ(Seams.Boxes.size(), 2u);
    // Cancel's question comes from slot 424 in the language table.
    EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(424));
    EXPECT_FALSE(FileExists(File_ParGen));

    // Closing the window asks nothing and writes nothing.
    Forget_Seams();
    const TModalResult result = Show_With([&] {
        Form->E_IP_SNMP_Manager[0]->SetText(Q("1"));
        // Close ends the showing with Cancel, with no question asked even though a part was
        // changed.
        Form->Close();
    }, mrNone);
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_FALSE(FileExists(File_ParGen));
}

// ---- Address entry ------------------------------------------------------------------------

TEST_F(ParGenTest, APointMovesToTheNextAddressPartAndIsNeverTyped)
{
    TFParGen& f = *Form;
    std::vector<TEdit*> chain;
    // All twelve address parts in one chain, IP row, then mask row, then gateway row; a "." moves
    // along this chain.
    for (const auto* row : {&f.E_IP_SNMP_Manager, &f.E_SM_SNMP_Manager, &f.E_GAT_SNMP_Manager})
        for (TEdit* e : *row) chain.push_back(e);

    Show_With([&] {
        EXPECT_EQ(f.ActiveControl(), chain[0]);   // the first address part has the focus on show
        // Emptying every part means any "." that got typed in would show up as text.
        for (TEdit* e : chain) e->SetText(String());
        for (std::size_t i = 0; i < chain.size(); ++i) {
            SCOPED_TRACE(i);
            chain[i]->SetFocus();
            Simulate::Type(chain[i], Q("."));
            TEdit* want = i + 1 < chain.size() ? chain[i + 1] : chain[i];   // the last keeps the focus
            EXPECT_TRUE(want->Focused());
            for (TEdit* e : chain) EXPECT_EQ(e->Text(), String());
        }

        // A whole address typed into the first part.
        chain[0]->SetFocus();
        // After the fourth IP part, the point moves on into the mask row, so "255.255" fills the
        // first two mask parts.
        Type_Into_Focus(Q("10.1.2.3.255.255"));
        const char* want[] = {"10", "1", "2", "3", "255", "255"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(chain[std::size_t(i)]->Text(), Q(want[i])) << i;
        EXPECT_TRUE(chain[5]->Focused());

        // Other characters pass: the checks judge them.
        chain[11]->SetFocus();
        // Letters and "-" are kept as typed in an address part; only "." is taken over.
        Simulate::Type(chain[11], Q("a-1"));
        EXPECT_EQ(chain[11]->Text(), Q("a-1"));
        // The station name takes points and stops at 15 characters.
        f.E_SNMP_Manager_Name_Station->SetText(String());
        f.E_SNMP_Manager_Name_Station->SetFocus();
        // Nineteen characters are typed, but MaxLength 15 keeps "gw.plant.a-1234", and the points
        // stay in the name.
        Type_Into_Focus(Q("gw.plant.a-12345678"));
        EXPECT_EQ(f.E_SNMP_Manager_Name_Station->Text(), Q("gw.plant.a-1234"));
        EXPECT_TRUE(f.Is_Change);
    });
}

TEST_F(ParGenTest, APointInAPartThatCannotTakeTheFocusStaysPut)
{
    Show_With([&] {
        // The next part in the chain is disabled, so the "." has nowhere to go.
        Form->E_SM_SNMP_Manager[0]->SetEnabled(false);
        Form->E_IP_SNMP_Manager[3]->SetFocus();
        Simulate::Type(Form->E_IP_SNMP_Manager[3], Q("."));
        EXPECT_TRUE(Form->E_IP_SNMP_Manager[3]->Focused());
        // The part keeps its default "10", with no point added.
        EXPECT_EQ(Form->E_IP_SNMP_Manager[3]->Text(), Q("10"));
    });
}

// The user types a new address over the one the form loaded, in the form's
// own modal loop: every part the focus comes to, by "." or by Tab, has its
// old text selected, so the keys replace it instead of landing before it.
TEST_F(ParGenTest, AnAddressTypedOverTheLoadedOneReplacesEveryPart)
{
    ::Seams().ModalStep = RealSeams().ModalStep;
    const struct {
        const char* What;
        const char* Keys;
    } cases[] = {{"points", "127.0.0.1"}, {"Tab", "127\t0\t0\t1"}, {"points, then on to the mask", "127.0.0.1.254"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Write_ParGen(ParGen_Xml({{"SNMP_Manager_IP1", "192"}, {"SNMP_Manager_IP2", "168"},
                                 {"SNMP_Manager_IP3", "2"}, {"SNMP_Manager_IP4", "205"}}));
        // The guard is set up before ShowModal and lasts the whole round.
        const TModalLoopGuard guard(*Form);
        TWinControl* first_focused = nullptr;
        QTimer::singleShot(0, [&] {
            // The form comes back with the focus where it was, on OK: the user
            // goes back to the address.
            first_focused = Form->ActiveControl();
            if (first_focused == Form->Btn_OK) Form->E_IP_SNMP_Manager[0]->SetFocus();
            Simulate::TypeIntoFocus(Q(c.Keys));
            // Clicking at (5, 5) lands inside OK's 112 by 28 bounds.
            Simulate::Click(Form->Btn_OK, {5, 5});
        });
        EXPECT_EQ(Form->ShowModal(), mrOk);
        // Only the first showing is checked for where the focus starts; later rounds go back to
        // the first part by hand.
        if (&c == &cases[0]) {
            EXPECT_EQ(first_focused, Form->E_IP_SNMP_Manager[0]) << "the first showing";
        }
        EXPECT_TRUE(Seams.Boxes.empty());
        const std::vector<String> values = Values();
        // The four IP parts plus the first mask part: 254 when the keys ran on past the address,
        // otherwise the loaded 255.
        EXPECT_EQ(std::vector<String>(values.begin(), values.begin() + 5),
                  Strings({"127", "0", "0", "1", QByteArray(c.Keys).endsWith(".254") ? "254" : "255"}));
        EXPECT_TRUE(Read_ParGen().contains("<SNMP_Manager_IP2>0</SNMP_Manager_IP2>\n"
                                           "  <SNMP_Manager_IP3>0</SNMP_Manager_IP3>\n"
                                           "  <SNMP_Manager_IP4>1</SNMP_Manager_IP4>"))
            << Read_ParGen().toStdString();
    }
}

TEST_F(ParGenTest, TheHiddenControlsKeepTheirOwnRules)
{
    TFParGen& f = *Form;
    f.FormShow(nullptr);
    // MinMax and OldValues exclude each other: ticking either one unticks the other, and the
    // change counts as a change by the user.
    f.CB_DALI_Recall_MinMAx->SetChecked(true);
    f.CB_DALI_Recall_OldValues->SetChecked(true);
    EXPECT_FALSE(f.CB_DALI_Recall_MinMAx->Checked());
    f.CB_DALI_Recall_MinMAx->SetChecked(true);
    EXPECT_FALSE(f.CB_DALI_Recall_OldValues->Checked());
    EXPECT_TRUE(f.Is_Change);

    // Their changes lay the form out again, which keeps the hidden ones hidden.
    f.Is_Change = false;
    // The time-out edit is shown by hand; the layout run by the V3 change must hide it again.
    f.E_DALI_TimeOut->Show();
    f.CB_SNMP_Agent_V3->SetChecked(true);
    EXPECT_FALSE(f.E_DALI_TimeOut->Visible());
    EXPECT_TRUE(f.Is_Change);
    EXPECT_FALSE(f.Group(TParGenGroup::SNMP_Agent).GB->Visible());
}

TEST_F(ParGenTest, ActivationPullsAWindowAboveTheScreenDown)
{
    const struct {
        int Top, Want;
    } cases[] = {{-40, 0}, {-1, 0}, {0, 0}, {25, 25}};
    for (const auto& c : cases) {
        Form->SetTop(c.Top);
        Form->FormActivate(Form.get());
        EXPECT_EQ(Form->Top(), c.Want) << c.Top;
    }
}

// ---- Pictures -----------------------------------------------------------------------------

TEST_F(ParGenTest, Screenshots)
{
    // Each picture must have the form's client height and be painted in the form's color before it
    // is saved into the screenshot folder.
    auto save = [&](const char* name) {
        const QImage image = Form->PaintToImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.height(), Form->ClientHeight());
        EXPECT_TRUE(LooksPainted(image, 0xEDF7F8, image.rect())) << name;
        EXPECT_TRUE(image.save(PathJoin(ScreenshotFolder(), Q(name))));
    };
    // The form is shown without a modal loop, so it can be painted and its boxes collapsed between
    // pictures.
    Form->Show();
    save("communication_settings_expanded.png");
    Form->Btn_SNMP_Manager_Collapse->Click();
    save("communication_settings_snmp_collapsed.png");
    Form->Btn_DALI_Collapse->Click();
    save("communication_settings_collapsed.png");
    Form->Hide();
}

} // namespace
