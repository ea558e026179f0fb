/*
 * Builds and runs the communication settings form. The constructor creates every control in code,
 * Set_Lang gives them their texts, and RePosition_Objects stacks the SNMP manager and DALI boxes
 * in one column under the title labels, with OK and Cancel below them. Each showing reads
 * ParGen.xml into the controls through the Settings() table, using the table's default for any
 * element that is missing. OK checks the fields, rebuilds the document from the same table and
 * saves it. All boxes share the collapse and expand handlers, which find their box from the
 * sender, flip its Visible flag and run the layout again. Is_Change is set by every edit, combo
 * and check box, and it decides whether Cancel asks before closing.
 */
#include "core/UParGen.h"

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/StdCtrls.h"
#include "platform/Xml.h"

#include <QPainter>

TFParGen* FParGen = nullptr;

namespace {

constexpr int Group_Width = 296;
constexpr int Group_Left = 8;
constexpr int First_Group_Top = 70;
constexpr int Group_Gap = 6;
// A collapsed box keeps 26 pixels, enough for the title line and the toggle, whose bottom lies at
// 10 + 11 = 21.
constexpr int Collapsed_Height = 26;
constexpr int Group_Bottom_Margin = 15;
constexpr int Buttons_Below_Groups = 13;
// 54 below the last box is 13 down to the buttons, plus their 28 of height, plus 13 of margin.
constexpr int Client_Below_Groups = 54;
constexpr int Toggle_Left = 280;
constexpr int Toggle_Top = 10;
constexpr int Toggle_Side = 11;
// Each part is 60 wide and starts 66 after the one before, which leaves 6 pixels for the dot label
// placed at left + 62.
constexpr int Address_Lefts[4] = {16, 82, 148, 214};
constexpr int Address_Width = 60;
constexpr int Edit_Height = 21;
constexpr int Check_Width = 257;
constexpr int Check_Height = 17;

const String Version_Comment = QStringLiteral("SW_VERSION = 1.000");
const String Root_Name = QStringLiteral("Par_Gen");

// Group_Texts is indexed by TParGenGroup, so an entry out of order gives a box another group's
// caption.
struct TGroupText {
    const char* Name;   // for the controls named after the box
    int Caption_Slot;
};

// In the order of TParGenGroup.
constexpr TGroupText Group_Texts[ParGen_Group_Count] = {
    {"Modbus_TCP_Slave", 404}, {"EtherNetIP", 405},       {"DALI", 463},          {"BACnet", 406},
    {"KNX", 407},              {"PROFINET", 408},         {"Modbus_TCP_Master", 411}, {"Modbus_Slave", 412},
    {"BACnet_Serial", 413},    {"BACnet_Type", 414},      {"Serial", 415},        {"DMX", 416},
    {"DNET_Slave", 417},       {"Modbus_Master", 418},    {"SNMP_Agent", 419},    {"CAN", 420},
    {"CANopen", 421},          {"SNMP_Manager", 1855},
};

// An 11-pixel button's glyph: a small chevron, pointing up to collapse and
// down to expand, on a background the button leaves out (the bottom-left
// pixel's colour).
QImage Toggle_Glyph(bool collapse)
{
    QImage image(7, 7, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0x00, 0xFF));
    QPainter p(&image);
    // With antialiasing off, no blended edge pixels appear. Every pixel is either the fill colour
    // or the chevron colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x2E, 0x5C, 0x8A));
    // Each row is one pixel shorter at both ends. For collapse the rows are x 0..6 at y 4, x 1..5
    // at y 3 and x 2..4 at y 2, so the narrow end is on top and the chevron points up. Expand
    // draws the same rows at y 2, 3 and 4, so it points down.
    for (int row = 0; row < 3; ++row) {
        const int y = collapse ? 4 - row : 2 + row;
        p.drawLine(row, y, 6 - row, y);
    }
    return image;
}

// Gives the y just below a control in its parent's coordinates; the layout stacks the boxes and
// buttons from this value.
int Bottom(const TControl* c) { return c->Top() + c->Height(); }

} // namespace

// ---- Creation ---------------------------------------------------------------------------

TFParGen::TFParGen(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
    Set_Window_Look(this, Window_Color);
    SetShowHint(true);

    L_SW_Code = new TLabel(this);
    L_SW_Code->SetParent(this);
    L_SW_Code->SetBounds(16, 8, 0, 0);
    L_SW_Code->SetTransparent(true);
    L_SW_Code->Font()->SetColor(clGray);
    L_SW_Code->Font()->SetHeight(-32);
    L_SW_Desc = new TLabel(this);
    L_SW_Desc->SetParent(this);
    L_SW_Desc->SetBounds(16, 42, 0, 0);
    L_SW_Desc->SetTransparent(true);
    L_SW_Desc->Font()->SetColor(clGray);
    L_SW_Desc->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});

    // This one document serves both Load_Settings and Build_Document.
    XML1 = new TXMLDocument(this);
    Build_Groups();

    // Both buttons start at top 0; RePosition_Objects later places them 13 pixels below the DALI
    // box.
    for (int left : {71, 192}) {
        auto* b = new TZvPushButton(this);
        b->SetParent(this);
        b->SetBounds(left, 0, 112, 28);
        b->SetStyle(TZvPushButtonStyle::bsEncarta);
        b->SetColor(Window_Color);
        b->SetHotTrackColor(clYellow);
        b->SetColorWhenDown(Button_Down_Color);
        b->SetLightColor(clGray);
        (left == 71 ? Btn_OK : Btn_Cancel) = b;
    }
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel->OnClick = [this](TObject* s) { Btn_CancelClick(s); };
    // Escape is the way out of a desktop dialog, with Cancel's question.
    Btn_Cancel->SetCancel(true);
    // Tab follows the form from the top: the address box, the DALI box, the buttons.
    GB_SNMP_Manager->SetTabOrder(0);
    GB_DALI->SetTabOrder(1);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    // FormCreate runs last, once every control and handler exists, because it sets captions and
    // lays the controls out.
    FormCreate(this);
}

void TFParGen::Build_Groups()
{
    for (int i = 0; i < ParGen_Group_Count; ++i) {
        TParGenGroupBox& g = Groups[std::size_t(i)];
        g.GB = new TGroupBox(this);
        g.GB->SetParent(this);
        // The height of 100 is only a placeholder. For the two shown boxes, RePosition_Objects
        // replaces it with a measured or collapsed height.
        g.GB->SetBounds(Group_Left, First_Group_Top, Group_Width, 100);
        g.GB->SetParentColor(true);
        // Every box gets both toggles at the same spot, and only one of them shows at a time. Both
        // handlers are shared, so they tell the boxes apart by sender.
        for (bool collapse : {true, false}) {
            auto* b = new TZvPushButton(this);
            b->SetParent(g.GB);
            b->SetBounds(Toggle_Left, Toggle_Top, Toggle_Side, Toggle_Side);
            b->SetStyle(TZvPushButtonStyle::bsEncarta);
            b->SetColor(Window_Color);
            b->SetHotTrackColor(clSkyBlue);
            b->SetShowHint(true);
            // Tab walks the settings, not the layout's buttons.
            b->SetTabStop(false);
            TBitmap glyph;
            glyph.SetImage(Toggle_Glyph(collapse));
            b->SetGlyph(&glyph);
            if (collapse) {
                g.Btn_Collapse = b;
                b->OnClick = [this](TObject* s) { Btn_GB_Collapse(s); };
            } else {
                g.Btn_Expande = b;
                b->OnClick = [this](TObject* s) { Btn_GB_Expande(s); };
            }
        }
    }
    // These named fields alias entries of Groups. Collapsing through Groups and laying out through
    // GB_SNMP_Manager therefore act on the same box.
    GB_SNMP_Manager = Group(TParGenGroup::SNMP_Manager).GB;
    Btn_SNMP_Manager_Collapse = Group(TParGenGroup::SNMP_Manager).Btn_Collapse;
    Btn_SNMP_Manager_Expande = Group(TParGenGroup::SNMP_Manager).Btn_Expande;
    GB_DALI = Group(TParGenGroup::DALI).GB;
    Btn_DALI_Collapse = Group(TParGenGroup::DALI).Btn_Collapse;
    Btn_DALI_Expande = Group(TParGenGroup::DALI).Btn_Expande;

    Build_SNMP_Manager_Group();
    Build_DALI_Group();
    // This call must stay last: its loop over the form's components wires handlers only to
    // controls that already exist.
    Build_Other_Groups();
}

namespace {

// The form owns each control, which puts it among Components() for the wiring loop. The box is its
// parent.
TLabel* New_Label(TForm* form, TWinControl* parent, int left, int top)
{
    auto* l = new TLabel(form);
    l->SetParent(parent);
    l->SetBounds(left, top, 0, 0);
    l->SetTransparent(true);
    return l;
}

TEdit* New_Edit(TForm* form, TWinControl* parent, int left, int top, int width)
{
    auto* e = new TEdit(form);
    e->SetParent(parent);
    e->SetBounds(left, top, width, Edit_Height);
    return e;
}

TCheckBox* New_Check(TForm* form, TWinControl* parent, int left, int top)
{
    auto* c = new TCheckBox(form);
    c->SetParent(parent);
    c->SetBounds(left, top, Check_Width, Check_Height);
    c->SetParentColor(true);
    return c;
}

TComboBox* New_Combo(TForm* form, TWinControl* parent, int left, int top)
{
    auto* c = new TComboBox(form);
    c->SetParent(parent);
    c->SetBounds(left, top, 126, Edit_Height);
    c->SetStyle(TComboBoxStyle::csDropDownList);
    return c;
}

} // namespace

void TFParGen::Build_SNMP_Manager_Group()
{
    TGroupBox* box = GB_SNMP_Manager;
    // Fills one row with four edits at the fixed lefts and adds a dot after each of the first
    // three. Every edit gets KeyPress, so typing a point jumps to the next part.
    auto address_row = [&](std::array<TEdit*, 4>& edits, int top) {
        for (int i = 0; i < 4; ++i) {
            edits[std::size_t(i)] = New_Edit(this, box, Address_Lefts[i], top, Address_Width);
            edits[std::size_t(i)]->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };
            if (i == 3) continue;
            TLabel* dot = New_Label(this, box, Address_Lefts[i] + Address_Width + 2, top + 5);
            dot->SetCaption(QStringLiteral("."));
            Address_Dots.push_back(dot);
        }
    };
    L_SNMP_Manager_IP_Add = New_Label(this, box, 16, 24);
    address_row(E_IP_SNMP_Manager, 43);
    L_SNMP_Manager_SM_Add = New_Label(this, box, 16, 79);
    address_row(E_SM_SNMP_Manager, 98);
    CB_SNMP_Manager_En_GAT = New_Check(this, box, 16, 134);
    address_row(E_GAT_SNMP_Manager, 154);
    L_SNMP_Manager_Name_Station = New_Label(this, box, 16, 191);
    E_SNMP_Manager_Name_Station = New_Edit(this, box, 16, 208, 258);
    E_SNMP_Manager_Name_Station->SetMaxLength(15);
    // The label at top 24 straddles the 26-pixel collapsed height, so collapsing hides it. The
    // rows from 43 down already lie wholly outside the collapsed box.
    Group(TParGenGroup::SNMP_Manager).First_Row = {L_SNMP_Manager_IP_Add};
}

void TFParGen::Build_DALI_Group()
{
    TGroupBox* box = GB_DALI;
    L_DALI_Console_Port = New_Label(this, box, 16, 24);
    E_DALI_Console_Port = New_Edit(this, box, 148, 21, 126);
    E_DALI_Console_Port->SetShowHint(true);
    // The label at 24 and the edit spanning 21..42 both cross the collapsed height of 26, so both
    // join the first row.
    Group(TParGenGroup::DALI).First_Row = {L_DALI_Console_Port, E_DALI_Console_Port};

    // The settings of other DALI gateways stand where their layouts want them;
    // this product's layout hides them and moves its two switches up.
    auto data_point = [&](TLabel*& label, TEdit*& first, TEdit*& second, int top) {
        label = New_Label(this, box, 16, top + 3);
        first = New_Edit(this, box, 148, top, Address_Width);
        second = New_Edit(this, box, 214, top, Address_Width);
    };
    // The tops 55, 85 and 115 and the rows below are positions for other layouts;
    // RePosition_Objects hides all of them here.
    data_point(L_DALI_Data_Point_ADV, E_DALI_Data_Point_ADV, E_DALI_Data_Point_ADV2, 55);
    data_point(L_DALI_Data_Point_SW, E_DALI_Data_Point_SW, E_DALI_Data_Point_SW2, 85);
    data_point(L_DALI_Data_Point_DIM, E_DALI_Data_Point_DIM, E_DALI_Data_Point_DIM2, 115);
    CB_DALI_SwitchOff = New_Check(this, box, 16, 150);
    L_DALI_TimeOut = New_Label(this, box, 16, 180);
    E_DALI_TimeOut = New_Edit(this, box, 148, 177, 126);
    L_DALI_Dimming_Mode = New_Label(this, box, 16, 210);
    CB_DALI_Dimming_Mode = New_Combo(this, box, 148, 207);
    CB_DALI_Allow_MinMax_Val = New_Check(this, box, 16, 242);
    CB_DALI_Recall_MinMAx = New_Check(this, box, 16, 266);
    CB_DALI_Recall_OldValues = New_Check(this, box, 16, 290);
    L_DALI_Filter_Write_DALI = New_Label(this, box, 16, 320);
    E_DALI_Filter_Write_DALI = New_Edit(this, box, 148, 317, 126);
    // These two are built at 352 and 376, and RePosition_Objects then moves them up to 58 and 92.
    CB_DALI_Disable_Scan = New_Check(this, box, 16, 352);
    CB_DALI_En_DALI2 = New_Check(this, box, 16, 376);
}

void TFParGen::Build_Other_Groups()
{
    TGroupBox* bacnet = Group(TParGenGroup::BACnet_Type).GB;
    L_BACnet_Type = New_Label(this, bacnet, 16, 24);
    CB_BACnet_Type = New_Combo(this, bacnet, 148, 21);
    Group(TParGenGroup::BACnet_Type).First_Row = {L_BACnet_Type, CB_BACnet_Type};

    TGroupBox* agent = Group(TParGenGroup::SNMP_Agent).GB;
    CB_SNMP_Agent_V3 = New_Check(this, agent, 16, 24);
    L_SNMP_Agent_Sec_Level = New_Label(this, agent, 16, 54);
    CB_SNMP_Agent_Sec_Level = New_Combo(this, agent, 148, 51);
    Group(TParGenGroup::SNMP_Agent).First_Row = {CB_SNMP_Agent_V3};

    // Every edit and combo of the form reports changes, every check box clicks.
    for (int i = 0; i < ComponentCount(); ++i) {
        // Hidden controls are wired too, so a change to any control the form owns marks it as
        // changed.
        TComponent* c = Components(i);
        if (auto* e = dynamic_cast<TEdit*>(c)) e->OnChange = [this](TObject* s) { On_Change(s); };
        else if (auto* cb = dynamic_cast<TComboBox*>(c)) cb->OnChange = [this](TObject* s) { On_Change(s); };
        else if (auto* ck = dynamic_cast<TCheckBox*>(c)) ck->OnClick = [this](TObject* s) { On_Click(s); };
    }
}

void TFParGen::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(Software_Code);
    // Every box starts hidden; only the SNMP manager and DALI boxes are shown again by
    // RePosition_Objects.
    for (TParGenGroupBox& g : Groups) g.GB->Hide();
    // This step sets every Visible flag to 1 before the first layout, which measures only the
    // boxes whose flag is 1.
    Collapse_Expand_Creation();
    TAB_order();
    Move_GroupBoxs();
    // Set_Lang runs after the layout because it also fills the combos.
    Set_Lang();
}

// ---- Texts ------------------------------------------------------------------------------

void TFParGen::Set_Lang()
{
    // Every text comes from Lang_Text by slot, so calling Set_Lang again renames the controls of
    // an open form.
    SetCaption(Lang_Text(400));
    L_SW_Desc->SetCaption(Lang_Text(401));
    Btn_OK->SetCaption(Lang_Text(402));
    Btn_Cancel->SetCaption(Lang_Text(403));
    Btn_OK->SetHint(Lang_Text(425));
    Btn_Cancel->SetHint(Lang_Text(426));
    for (int i = 0; i < ParGen_Group_Count; ++i) {
        TParGenGroupBox& g = Groups[std::size_t(i)];
        g.GB->SetCaption(Lang_Text(Group_Texts[i].Caption_Slot));
        g.Btn_Collapse->SetHint(Lang_Text(409));
        g.Btn_Expande->SetHint(Lang_Text(410));
    }

    L_SNMP_Manager_IP_Add->SetCaption(Lang_Text(1856));
    L_SNMP_Manager_SM_Add->SetCaption(Lang_Text(1857));
    CB_SNMP_Manager_En_GAT->SetCaption(Lang_Text(1858));
    L_SNMP_Manager_Name_Station->SetCaption(Lang_Text(1859));

    L_DALI_Console_Port->SetCaption(Lang_Text(464));
    E_DALI_Console_Port->SetHint(Lang_Text(465));
    CB_DALI_Disable_Scan->SetCaption(Lang_Text(1290));
    CB_DALI_Disable_Scan->SetHint(Lang_Text(1291));
    CB_DALI_En_DALI2->SetCaption(Lang_Text(1292));
    CB_DALI_En_DALI2->SetHint(Lang_Text(1293));

    // The hidden controls keep their texts current too, for the layouts that show them.
    L_DALI_Data_Point_ADV->SetCaption(Lang_Text(467));
    L_DALI_Data_Point_SW->SetCaption(Lang_Text(468));
    L_DALI_Data_Point_DIM->SetCaption(Lang_Text(469));
    CB_DALI_SwitchOff->SetCaption(Lang_Text(470));
    L_DALI_TimeOut->SetCaption(Lang_Text(471));
    L_DALI_Dimming_Mode->SetCaption(Lang_Text(472));
    CB_DALI_Allow_MinMax_Val->SetCaption(Lang_Text(473));
    CB_DALI_Recall_MinMAx->SetCaption(Lang_Text(474));
    CB_DALI_Recall_OldValues->SetCaption(Lang_Text(475));
    L_DALI_Filter_Write_DALI->SetCaption(Lang_Text(476));
    L_BACnet_Type->SetCaption(Lang_Text(422));
    CB_SNMP_Agent_V3->SetCaption(Lang_Text(1800));
    L_SNMP_Agent_Sec_Level->SetCaption(Lang_Text(1801));

    // Each call replaces a combo's items and selects the first one. Running Set_Lang again
    // therefore also resets the combos' choices.
    auto fill = [](TComboBox* combo, std::initializer_list<int> numbers) {
        TStringList items;
        for (int slot : numbers) items.Add(Lang_Text(slot));
        combo->SetItems(&items);
        combo->SetItemIndex(0);
    };
    fill(CB_DALI_Dimming_Mode, {1231, 1232});
    fill(CB_BACnet_Type, {1233, 1234});
    fill(CB_SNMP_Agent_Sec_Level, {1802, 1803, 1804});
}

// ---- Layout -----------------------------------------------------------------------------

void TFParGen::Collapse_Expand_Creation()
{
    // Every box starts expanded with its collapse button showing. Both toggles share one position,
    // so swapping which one is visible looks like one button changing its glyph.
    for (TParGenGroupBox& g : Groups) {
        g.Visible = 1;
        g.Btn_Collapse->Show();
        g.Btn_Expande->Hide();
        g.Btn_Collapse->SetBounds(Toggle_Left, Toggle_Top, Toggle_Side, Toggle_Side);
        g.Btn_Expande->SetBounds(Toggle_Left, Toggle_Top, Toggle_Side, Toggle_Side);
    }
}

void TFParGen::Move_GroupBoxs() { RePosition_Objects(); }

void TFParGen::RePosition_Objects()
{
    GB_SNMP_Manager->Show();
    GB_SNMP_Manager->SetBounds(Group_Left, First_Group_Top, Group_Width, GB_SNMP_Manager->Height());
    // An expanded box ends 15 pixels below its last field: 208 + 21 + 15 = 244 here. A collapsed
    // box keeps the 26 that Btn_GB_Collapse gave it.
    if (GB_SNMP_Manager_Visible() == 1)
        GB_SNMP_Manager->SetHeight(Bottom(E_SNMP_Manager_Name_Station) + Group_Bottom_Margin);

    GB_DALI->Show();
    // These controls are hidden again on every pass, even though they stay hidden throughout.
    for (TControl* c : std::initializer_list<TControl*>{
             L_DALI_Data_Point_ADV, E_DALI_Data_Point_ADV, E_DALI_Data_Point_ADV2, L_DALI_Data_Point_SW,
             E_DALI_Data_Point_SW, E_DALI_Data_Point_SW2, L_DALI_Data_Point_DIM, E_DALI_Data_Point_DIM,
             E_DALI_Data_Point_DIM2, CB_DALI_SwitchOff, L_DALI_TimeOut, E_DALI_TimeOut, L_DALI_Dimming_Mode,
             CB_DALI_Dimming_Mode, CB_DALI_Allow_MinMax_Val, CB_DALI_Recall_MinMAx, CB_DALI_Recall_OldValues,
             L_DALI_Filter_Write_DALI, E_DALI_Filter_Write_DALI})
        c->Hide();
    CB_DALI_Disable_Scan->Show();
    CB_DALI_Disable_Scan->SetBounds(16, 58, Check_Width, Check_Height);
    CB_DALI_En_DALI2->Show();
    CB_DALI_En_DALI2->SetBounds(16, 92, Check_Width, Check_Height);

    // The DALI box stands 6 pixels below the manager box: its top is 70 + 244 + 6 = 320 when the
    // manager is expanded, or 70 + 26 + 6 = 102 when it is collapsed.
    GB_DALI->SetBounds(Group_Left, Bottom(GB_SNMP_Manager) + Group_Gap, Group_Width, GB_DALI->Height());
    // When expanded, the DALI box is 92 + 17 + 15 = 124 high.
    if (GB_DALI_Visible() == 1) GB_DALI->SetHeight(Bottom(CB_DALI_En_DALI2) + Group_Bottom_Margin);

    Btn_OK->SetTop(Bottom(GB_DALI) + Buttons_Below_Groups);
    Btn_Cancel->SetTop(Bottom(GB_DALI) + Buttons_Below_Groups);
    // With both boxes expanded, the DALI box ends at 320 + 124 = 444, the buttons sit at 457 and
    // the client area is 312 by 498. The width 312 is the box width of 296 plus 8 on each side.
    SetClientSize(Client_Width, Bottom(GB_DALI) + Client_Below_Groups);
}

TParGenGroupBox* TFParGen::Group_Of_Button(TObject* Sender, bool collapse)
{
    // Each box has its own pair of buttons, so a sender matches at most one box.
    for (TParGenGroupBox& g : Groups)
        if (Sender == (collapse ? g.Btn_Collapse : g.Btn_Expande)) return &g;
    return nullptr;
}

namespace {

// The controls below a collapsed box's title line stay shown but are cut
// off by its height: they must take no focus there, or Tab would lead the
// user into a field whose typing nobody sees.
void Set_Box_Tab_Stops(TParGenGroupBox& g, bool expanded)
{
    // Only windowed controls can take focus, so labels drop out here. The box's own toggles are
    // skipped and keep their tab stop off.
    for (int i = 0; i < g.GB->ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(g.GB->Controls(i));
        if (!control || control == g.Btn_Collapse || control == g.Btn_Expande) continue;
        control->SetTabStop(expanded);
    }
}

} // namespace

void TFParGen::Btn_GB_Collapse(TObject* Sender)
{
    if (TParGenGroupBox* g = Group_Of_Button(Sender, true)) {
        // The focus leaves the box before it shrinks over the focused field.
        TWinControl* focused = ActiveControl();
        const bool focusInside = focused && g->GB->ContainsControl(focused);
        g->GB->SetHeight(Collapsed_Height);
        for (TControl* c : g->First_Row) c->Hide();
        Set_Box_Tab_Stops(*g, false);
        g->Btn_Collapse->Hide();
        g->Btn_Expande->Show();
        // A flag of 0 tells RePosition_Objects to leave the 26-pixel height alone instead of
        // measuring the box's content.
        g->Visible = 0;
        if (focusInside && g->Btn_Expande->CanFocus()) g->Btn_Expande->SetFocus();
    }
    // The layout runs even for an unknown sender, so the stack always reflects the current box
    // heights.
    Move_GroupBoxs();
}

void TFParGen::Btn_GB_Expande(TObject* Sender)
{
    if (TParGenGroupBox* g = Group_Of_Button(Sender, false)) {
        for (TControl* c : g->First_Row) c->Show();
        Set_Box_Tab_Stops(*g, true);
        g->Btn_Collapse->Show();
        g->Btn_Expande->Hide();
        // No height is set here. RePosition_Objects measures the box again once its flag is back
        // to 1.
        g->Visible = 1;
    }
    Move_GroupBoxs();
}

// ---- ParGen.xml -------------------------------------------------------------------------

std::array<TParGenSetting, 17> TFParGen::Settings() const
{
    // This table fixes the file's element order, and both Load_Settings and Build_Document walk
    // it. A row names either an edit or a check box; when an edit is given, Load_Settings ignores
    // the check box.
    return {{
        {"SNMP_Manager_IP1", E_IP_SNMP_Manager[0], nullptr, "192"},
        {"SNMP_Manager_IP2", E_IP_SNMP_Manager[1], nullptr, "168"},
        {"SNMP_Manager_IP3", E_IP_SNMP_Manager[2], nullptr, "0"},
        {"SNMP_Manager_IP4", E_IP_SNMP_Manager[3], nullptr, "10"},
        {"SNMP_Manager_SM1", E_SM_SNMP_Manager[0], nullptr, "255"},
        {"SNMP_Manager_SM2", E_SM_SNMP_Manager[1], nullptr, "255"},
        {"SNMP_Manager_SM3", E_SM_SNMP_Manager[2], nullptr, "255"},
        {"SNMP_Manager_SM4", E_SM_SNMP_Manager[3], nullptr, "0"},
        {"SNMP_Manager_GAT1", E_GAT_SNMP_Manager[0], nullptr, "192"},
        {"SNMP_Manager_GAT2", E_GAT_SNMP_Manager[1], nullptr, "168"},
        {"SNMP_Manager_GAT3", E_GAT_SNMP_Manager[2], nullptr, "0"},
        {"SNMP_Manager_GAT4", E_GAT_SNMP_Manager[3], nullptr, "1"},
        {"SNMP_Manager_EN_GAT", nullptr, CB_SNMP_Manager_En_GAT, "0"},
        {"SNMP_Name_of_Station", E_SNMP_Manager_Name_Station, nullptr, "devicename1"},
        {"DALI_CONSOLE_PORT", E_DALI_Console_Port, nullptr, "10001"},
        {"DALI_DISABLE_SCAN", nullptr, CB_DALI_Disable_Scan, "0"},
        {"DALI_ENABLE_DALI_2", nullptr, CB_DALI_En_DALI2, "0"},
    }};
}

void TFParGen::Load_Settings()
{
    // A file that cannot be read or is no XML raises here, before any control
    // changes: the form must not open over defaults that OK would write over
    // the user's file.
    TXMLNode root;
    // Without the file, no document is read and every control gets its row's default, for example
    // 10001 for the console port.
    const bool has_file = PathExists(File_ParGen);
    if (has_file) {
        Load_Configuration_File(*XML1, File_ParGen);
        root = XML1->DocumentElement();
    }
    for (const TParGenSetting& s : Settings()) {
        const TXMLNode node = root.ChildNode(QString::fromLatin1(s.Element));
        // A missing element takes the default. A present but empty element gives empty text, which
        // Controllo_Dati refuses for a numeric field. For a check box, any text other than "1"
        // leaves it unticked.
        const String value = node ? node.Text() : QString::fromLatin1(s.Default);
        if (s.Edit) s.Edit->SetText(value);
        else s.Check->SetChecked(value == QLatin1String("1"));
    }
}

void TFParGen::FormShow(TObject*)
{
    // Every showing starts at the first field, wherever the last one ended
    // (a refused OK, or OK itself, left the focus elsewhere).
    if (TWinControl* first = FindNextControl(nullptr, true, true, false)) SetActiveControl(first);
    Load_Settings();
    // Loading fired the change and click events; only the user's edits count.
    Is_Change = false;
    Enable_DALI_Object();
    // The layout runs after loading. The Visible flags are not reset here, so a box collapsed at
    // the last showing opens collapsed.
    Move_GroupBoxs();
}

void TFParGen::FormActivate(TObject*)
{
    // A negative top would put the title bar above the screen edge.
    if (Top() < 0) SetTop(0);
}

void TFParGen::Build_Document()
{
    XML1->SetActive(false);
    XML1->SetActive(true);
    TXMLNode root = XML1->CreateRoot(Root_Name);
    XML1->AddDocumentComment(Version_Comment);
    // Check boxes write "1" or "0", the same pair Load_Settings reads back. Edits are written as
    // typed, so the station name passes through unchecked.
    for (const TParGenSetting& s : Settings()) {
        const String value = s.Edit ? s.Edit->Text() : (s.Check->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
        root.AddChild(QString::fromLatin1(s.Element)).SetText(value);
    }
}

// ---- Checks and buttons -----------------------------------------------------------------

bool TFParGen::Controllo_Dati()
{
    // Each entry holds one numeric field, its allowed range and the slot of the message that names
    // that field.
    struct TCheck {
        TEdit* Edit;
        int Min, Max;
        int Slot;
    };
    std::vector<TCheck> checks;
    // The port comes first, although its box stands below the addresses.
    checks.push_back({E_DALI_Console_Port, 0, 65535, 466});
    // Each part has its own message slot: 1860 to 1863 for the address, 1864 to 1867 for the mask,
    // and 1868 to 1871 for the gateway.
    for (int i = 0; i < 4; ++i) checks.push_back({E_IP_SNMP_Manager[std::size_t(i)], 0, 255, 1860 + i});
    for (int i = 0; i < 4; ++i) checks.push_back({E_SM_SNMP_Manager[std::size_t(i)], 0, 255, 1864 + i});
    // A gateway that is not used is not judged: the device ignores it.
    if (CB_SNMP_Manager_En_GAT->Checked())
        for (int i = 0; i < 4; ++i) checks.push_back({E_GAT_SNMP_Manager[std::size_t(i)], 0, 255, 1868 + i});

    for (const TCheck& c : checks) {
        // Empty or non-numeric text becomes -1, which is below every Min, so it fails like an
        // out-of-range value. For example, "300" in the first address part exceeds 255 and shows
        // slot 1860.
        const int value = StrToIntDef(c.Edit->Text(), -1);
        // Port 10000 is the device's own.
        const bool refused = c.Edit == E_DALI_Console_Port && value == 10000;
        if (value >= c.Min && value <= c.Max && !refused) continue;
        Show_Error(Lang_Text(c.Slot));
        // Only the first failing field is reported and focused; later faults show up on the next
        // OK.
        Focus_Refused_Edit(c.Edit);
        return false;
    }
    return true;
}

void TFParGen::Focus_Refused_Edit(TEdit* edit)
{
    // The user corrects the value the message names rather than being left
    // on the buttons, where an arrow and Enter reach Cancel; a collapsed box
    // opens first, since its cut-off fields would take the typing unseen.
    for (TParGenGroupBox& g : Groups)
        if (g.GB && g.Visible == 0 && g.GB->ContainsControl(edit)) Btn_GB_Expande(g.Btn_Expande);
    // The expand call above passes the box's own button as sender so that Group_Of_Button finds
    // the box, and it runs the layout again. If the edit still cannot take focus, it is left
    // alone.
    if (!edit->CanFocus()) return;
    edit->SetFocus();
    edit->SelectAll();
}

void TFParGen::Btn_OKClick(TObject*)
{
    // The steps run in order: check, build, save, then close. A refused check leaves XML1 and the
    // file untouched.
    if (!Controllo_Dati()) return;
    Build_Document();
    // A failed save, or a file too large to be read back, raises before
    // writing; the form stays open.
    Save_Configuration_File(*XML1, File_ParGen);
    // The modal result is set only after the save returns. If the save raises, this line is
    // skipped and the form stays open.
    SetModalResult(mrOk);
}

void TFParGen::Btn_CancelClick(TObject*)
{
    // An unchanged form closes at once; a changed one closes only when the user answers Yes.
    if (Is_Change && MessageDlg(Lang_Text(424), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    SetModalResult(mrCancel);
}

void TFParGen::On_Change(TObject* Sender)
{
    Is_Change = true;
    if (Sender == CB_BACnet_Type || Sender == CB_SNMP_Agent_Sec_Level) Move_GroupBoxs();
}

void TFParGen::On_Click(TObject* Sender)
{
    Is_Change = true;
    // The two recall options exclude each other: ticking one unticks the other, but unticking
    // either one leaves the other as it is.
    if (Sender == CB_DALI_Recall_MinMAx && CB_DALI_Recall_MinMAx->Checked()) CB_DALI_Recall_OldValues->SetChecked(false);
    if (Sender == CB_DALI_Recall_OldValues && CB_DALI_Recall_OldValues->Checked()) CB_DALI_Recall_MinMAx->SetChecked(false);
    if (Sender == CB_SNMP_Agent_V3) Move_GroupBoxs();
    Enable_DALI_Object();
}

TEdit* TFParGen::Next_Address_Edit(TObject* Sender) const
{
    // The last address part leads to the first mask part, and the last mask part to the first
    // gateway part, so a point carries typing across rows. After the last gateway part the chain
    // ends.
    const std::array<TEdit*, 12> chain = {
        E_IP_SNMP_Manager[0],  E_IP_SNMP_Manager[1],  E_IP_SNMP_Manager[2],  E_IP_SNMP_Manager[3],
        E_SM_SNMP_Manager[0],  E_SM_SNMP_Manager[1],  E_SM_SNMP_Manager[2],  E_SM_SNMP_Manager[3],
        E_GAT_SNMP_Manager[0], E_GAT_SNMP_Manager[1], E_GAT_SNMP_Manager[2], E_GAT_SNMP_Manager[3]};
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (Sender == chain[i]) return chain[i + 1];
    return nullptr;
}

void TFParGen::KeyPress(TObject* Sender, QChar& Key)
{
    if (Key != u'.') return;
    // The point separates the parts, so it moves on instead of being typed.
    Key = QChar(0);
    // The point is swallowed even when no next edit exists, so it can never be typed into an
    // address part.
    TEdit* next = Next_Address_Edit(Sender);
    if (next && next->CanFocus()) next->SetFocus();
}
