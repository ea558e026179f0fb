// The edit with a button at its right, its unit variant and the button part.

#include "grid/editors/ZvEditBtn.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <type_traits>
#include "grid/editors/ZvCellEditorRegistry.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/DrawText.h"
#include "platform/Regional.h"
#include "platform/FrameControls.h"
#include "platform/Themes.h"

namespace {
// The button starts as an 18 by 18 square; LayoutButton later keeps this width and sets the height
// from the edit's own.
constexpr int DefaultButtonSide = 18;

// The unit shown between the text and the button of a unit edit.
class TUnitBox : public TCustomControl {
public:
    // The box keeps the edit it belongs to and reads that edit's colour, font and unit afresh on
    // each paint.
    TUnitBox(TAsgUnitEditBtn* AEdit) : TCustomControl(AEdit), FEdit(AEdit) {}

protected:
    // Paints the unit so it looks part of the edit: the edit's colour as background, then the unit
    // in the edit's font, left-aligned and vertically centred on one line.
    void Paint() override
    {
        TCanvas& c = *Canvas();
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(FEdit->Color());
        c.FillRect(ClientRect());
        c.SetFont(FEdit->Font());
        c.Brush()->SetStyle(TBrushStyle::bsClear);
        TRect r = ClientRect();
        DrawText(c, FEdit->UnitID(), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }

private:
    TAsgUnitEditBtn* FEdit;
};
}   // namespace

// ---- TZvSpeedButton -------------------------------------------------------------------------
TZvSpeedButton::TZvSpeedButton(TComponent* AOwner, TAsgEditButton* APart) : TZvHotSpeedButton(AOwner), FPart(APart) {}

// Paint reads FIsWinXP to choose the themed face; the Invalidate is skipped when StoreChanged
// returns false.
void TZvSpeedButton::SetIsWinXP(bool value)
{
    if (!StoreChanged(FIsWinXP, value)) return;
    Invalidate();
}

void TZvSpeedButton::Click()
{
    // The part acts on the release of the button instead (see MouseUp).
}

// A release counts only for the left button, while Dragging() holds and with the pointer still
// inside the client rect; a release dragged off the button fires nothing. The test is read before
// the base handler processes the release.
void TZvSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const bool clicked = Button == TMouseButton::mbLeft && Dragging() && ClientRect().Contains(TPoint{X, Y});
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    if (clicked && FPart) FPart->ButtonReleased();
}

// Chooses one face: the part's own colours when ButtonColor is not clNone, else a themed push
// button when IsWinXP is set and the app is themed, else a frame control when not flat, else a
// raised or sunken edge. The glyph and caption are then drawn over whichever face was chosen.
void TZvSpeedButton::Paint()
{
    TCanvas& c = *Canvas();
    c.SetFont(Font());
    TRect r = ClientRect();
    const bool down = State() == TSpeedButtonState::bsDown || State() == TSpeedButtonState::bsExclusive;
    if (FPart && FPart->ButtonColor() != clNone) {
        SetFlat(true);
        // Down wins over hot, and hot over normal; a down or hot colour of clNone falls back to
        // ButtonColor on the next line.
        const TColor back = down ? FPart->ButtonColorDown() : Hot() ? FPart->ButtonColorHot() : FPart->ButtonColor();
        const TColor text = down ? FPart->ButtonTextColorDown()
                            : Hot() ? FPart->ButtonTextColorHot()
                                    : FPart->ButtonTextColor();
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(back == clNone ? FPart->ButtonColor() : back);
        c.FillRect(r);
        // A text colour of clNone leaves brush and pen as they are; otherwise both take it.
        if (text != clNone) {
            c.Brush()->SetColor(text);
            c.Pen()->SetColor(text);
        }
    } else if (HTHEME theme = FIsWinXP && IsAppThemed() ? OpenThemeData(Parent(), QStringLiteral("button")) : nullptr) {
        // A frame control has no hot state: only the theme's part lights up under the pointer.
        DrawThemeBackground(theme, c, BP_PUSHBUTTON, down ? PBS_PRESSED : Hot() ? PBS_HOT : PBS_NORMAL, r);
        CloseThemeData(theme);
    } else if (!Flat()) {
        // DFCS_ADJUSTRECT shrinks r to the frame's inside, so the glyph and caption centre within
        // the frame.
        DrawFrameControl(c, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0));
    } else {
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(clBtnFace);
        DrawEdge(c, r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
        // The flat face loses one pixel on every side to its edge: a rect of 0,0,18,18 becomes
        // 1,1,17,17.
        r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    // While down, glyph and caption move one pixel right and down.
    const int shift = down ? 1 : 0;
    if (!Glyph()->Empty()) {
        // The glyph bitmap holds NumGlyphs images side by side, so one image is Width / NumGlyphs
        // wide: a 36-wide strip of 2 gives 18. In a 20-wide rect that centres at offset 1; a glyph
        // wider than the rect starts at its left edge because of the max with 0.
        const int gw = Glyph()->Width() / NumGlyphs();
        const int gh = Glyph()->Height();
        Glyph()->SetTransparent(true);
        c.Draw(r.Left + std::max(0, (r.Width() - gw) / 2) + shift, r.Top + std::max(0, (r.Height() - gh) / 2) + shift,
               Glyph());
    }
    if (!Caption().isEmpty()) {
        c.Font()->SetColor(clBlack);
        c.Brush()->SetStyle(TBrushStyle::bsClear);
        TRect t{r.Left + shift, r.Top + shift, r.Right + shift, r.Bottom + shift};
        DrawText(c, Caption(), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// ---- TAsgEditButton -------------------------------------------------------------------------
TAsgEditButton::TAsgEditButton(TComponent* AOwner) : TZvEditButtonPart(AOwner)
{
    FControlStyle = TControlStyle{csClickEvents, csDoubleClicks, csOpaque};
    HoldButton(new TZvSpeedButton(this, this));
    SetTabStop(false);
    // The part is no tab stop, so ButtonReleased never focuses the part itself unless TabStop is
    // set again; the starting 20 by 25 size also sizes the speed button through SetBounds.
    SetBounds(0, 0, 20, 25);
}

void TAsgEditButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The speed button always fills the whole part; the check lets the part be sized while it
    // holds no button.
    if (Button()) Button()->SetBounds(0, 0, Width(), Height());
}

void TAsgEditButton::SetFlat(bool value)
{
    FFlat = value;
    Button()->SetFlat(value);
}

// OnClick runs first; then focus goes to FocusControl if it is a tab stop, can take focus and
// lacks it, and failing that to the part under the same tests. For TAsgEditBtn the FocusControl is
// the edit, so the caret comes back to the text after each press.
void TAsgEditButton::ButtonReleased()
{
    if (OnClick) OnClick(this);
    TWinControl* focus = FocusControl();
    if (focus && focus->TabStop() && focus->CanFocus() && !focus->Focused())
        focus->SetFocus();
    else if (TabStop() && CanFocus() && !Focused())
        SetFocus();
}

// ---- TAsgEditBtn ----------------------------------------------------------------------------
TAsgEditBtn::TAsgEditBtn(TComponent* AOwner) : TCustomMaskEdit(AOwner)
{
    FControlStyle.Exclude(csSetCaption);
    FButton = new TAsgEditButton(this);
    // Only a starting size: LayoutButton, run on a size message at or above MinHeight, moves the
    // button to the edge and fits its height.
    FButton->SetBounds(0, 0, DefaultButtonSide, DefaultButtonSide);
    FButton->SetParent(this);
    FButton->SetFocusControl(this);
    // The call goes through the virtual EditButtonClick, so the unit variant's override, with its
    // menu, runs for a press.
    FButton->OnClick = [this](TObject* Sender) { EditButtonClick(Sender); };
    SetText(QStringLiteral("0"));
}

void TAsgEditBtn::EditButtonClick(TObject* Sender)
{
    if (OnClickBtn) OnClickBtn(Sender);
}

void TAsgEditBtn::SetRightAlign(bool value)
{
    if (!StoreChanged(FRightAlign, value)) return;
    SetAlignment(value ? TAlignment::taRightJustify : TAlignment::taLeftJustify);
}

void TAsgEditBtn::SetButtonWidth(int value)
{
    // The button keeps its left edge and height and changes only its width; the text margin
    // follows at once, while the button moves to the edge on the next LayoutButton.
    FButtonWidth = value;
    FButton->SetBounds(FButton->Left(), FButton->Top(), value, FButton->Height());
    SetEditRect();
}

void TAsgEditBtn::SetIsWinXP(bool value)
{
    FIsWinXP = value;
    FButton->Button()->SetIsWinXP(value);
}

void TAsgEditBtn::SetBorderStyle(TBorderStyle value)
{
    // Only the text margins follow at once; the button's place and height change on the next
    // LayoutButton.
    FBorderStyle = value;
    SetEditRect();
}

void TAsgEditBtn::CreateWnd()
{
    TCustomMaskEdit::CreateWnd();
    SetAlignment(FRightAlign ? TAlignment::taRightJustify : TAlignment::taLeftJustify);
    SetEditRect();
}

void TAsgEditBtn::SetEditRect()
{
    // Top and near-side margin: 1 pixel with a single border, 3 without.
    const int m = FBorderStyle == TBorderStyle::bsSingle ? 1 : 3;
    // The margin on the button's side covers the button, 5 pixels, the unit space and 3 more when
    // a unit is shown: an 18-wide button with the unit variant's 20 gives 18 + 5 + 20 + 3 = 46; a
    // plain edit gets 18 + 5 = 23.
    int room = FButton->Width() + 5 + FUnitSize;
    if (FUnitSize > 0) room += 3;
    // Mirrored, the wide margin goes to the left, where LayoutButton puts the button.
    SetTextMargins(UseRightToLeftAlignment() ? TRect{room, m, m, 0} : TRect{m, m, room, 0});
}

// Measures "Wg" in the edit's font and in a default TFont, then adds a quarter of the smaller
// height: heights 16 and 13 give 16 + 13 / 4 = 19.
int TAsgEditBtn::MinHeight()
{
    TBitmap probe;
    probe.Canvas()->SetFont(Font());
    const int h = probe.Canvas()->TextHeight(QStringLiteral("Wg"));
    TFont screen;
    probe.Canvas()->SetFont(&screen);
    const int s = probe.Canvas()->TextHeight(QStringLiteral("Wg"));
    return h + std::min(h, s) / 4;
}

// An edit lower than MinHeight is raised to it and the button is not laid out at this size; every
// size at or above MinHeight lays the button out again.
void TAsgEditBtn::WMSize(TWMSize& Message)
{
    TCustomMaskEdit::WMSize(Message);
    const int minHeight = MinHeight();
    if (Height() < minHeight) {
        SetBounds(Left(), Top(), Width(), minHeight);
        return;
    }
    LayoutButton();
}

void TAsgEditBtn::LayoutButton()
{
    // d is 5 with a single border and 1 without, yet the inset edge works out to 1 in both cases.
    const int bw = FButton->Width();
    const int d = FBorderStyle == TBorderStyle::bsSingle ? 5 : 1;
    const int edge = d - (d == 5 ? 4 : 0);
    // The button ends the edit in its reading order: at its left when it is mirrored.
    const int left = UseRightToLeftAlignment() ? edge : ClientWidth() - bw - edge;
    // The button is Height minus 4 high with a single border and Height minus 1 without. With
    // ClientWidth 100, Height 22, a single border and an 18-wide button: left 100 - 18 - 1 = 81,
    // height 18; mirrored, left 1.
    FButton->SetBounds(left, 0, bw, Height() - d + (d == 5 ? 1 : 0));
    SetEditRect();
}

void TAsgEditBtn::CMBiDiModeChanged(TMessage& Message)
{
    TCustomMaskEdit::CMBiDiModeChanged(Message);
    LayoutButton();
}

void TAsgEditBtn::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomMaskEdit::KeyDown(Key, Shift);
    // The base handler runs first, so a Key set to 0 there keeps F4 from pressing the button. F4
    // counts only without Ctrl and Alt and with the right Alt key up, as GetKeyState is negative
    // while a key is down.
    if (Key == VK_F4 && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && GetKeyState(VK_RMENU) >= 0)
        EditButtonClick(this);
}

void TAsgEditBtn::WMChar(TWMKey& Message)
{
    // With the editor disabled, typed characters are dropped before they reach the text.
    if (!FEditorEnabled) return;
    TCustomMaskEdit::WMChar(Message);
}

void TAsgEditBtn::WndProc(TMessage& Message)
{
    // Cut and paste are swallowed while the editor is disabled or read-only; every other message
    // passes on.
    if ((Message.Msg == WM_CUT || Message.Msg == WM_PASTE) && (!FEditorEnabled || ReadOnly())) return;
    TCustomMaskEdit::WndProc(Message);
}

void TAsgEditBtn::CMEnter(TMessage& Message)
{
    // Entering selects the whole text unless the left mouse button is down, so a click into the
    // edit keeps the caret where it lands.
    if (AutoSelect() && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
    TCustomMaskEdit::CMEnter(Message);
}

// ---- TAsgUnitEditBtn ------------------------------------------------------------------------
TAsgUnitEditBtn::TAsgUnitEditBtn(TComponent* AOwner)
    : TAsgEditBtn(AOwner), FUnits(std::make_unique<TStringList>()), FUnitBox(new TUnitBox(this))
{
    FUnitBox->SetParent(this);
    // Starts with 20 pixels for the unit and right-aligned text, so the number ends next to the
    // unit.
    FUnitSize = 20;
    SetRightAlign(true);
    // Places the box once here; afterwards WMSize and CMBiDiModeChanged keep it in place.
    PlaceUnit();
}

TAsgUnitEditBtn::~TAsgUnitEditBtn() = default;

void TAsgUnitEditBtn::SetUnitID(const String& value)
{
    // Every call repaints the unit box, equal or not: setting the unit again is how a caller redraws it.
    FUnitID = value;
    FUnitBox->Invalidate();
}

void TAsgUnitEditBtn::SetUnits(const TStringList* value)
{
    // A null list leaves the units as they are; otherwise FUnits takes the given list's content
    // through Assign and stays the edit's own object.
    if (value) FUnits->Assign(const_cast<TStringList*>(value));
}

void TAsgUnitEditBtn::SetUnitSpace(int value)
{
    FUnitSize = value;
    SetEditRect();
    PlaceUnit();
}

// No separator goes between: "12" and "mV" give "12mV".
String TAsgUnitEditBtn::TextWithUnit() const { return Text() + FUnitID; }

void TAsgUnitEditBtn::AssignTextAndUnit(const String& value)
{
    // Units are tried in list order and empty ones skipped; a unit matches only where its first
    // occurrence ends the value. With units "V" then "mV", "12mV" splits into "12m" and "V", since
    // "V" comes first.
    for (int i = 0; i < FUnits->Count(); ++i) {
        const String unit = FUnits->Strings(i);
        if (unit.isEmpty()) continue;
        const int at = int(value.indexOf(unit));
        // A value equal to a unit splits into an empty text and that unit.
        if (at >= 0 && at == value.size() - unit.size()) {
            SetText(value.left(at));
            SetUnitID(unit);
            return;
        }
    }
}

void TAsgUnitEditBtn::EditButtonClick(TObject*)
{
    // OnClickBtn runs before the menu is built, so its handler can still fill Units for this
    // press.
    if (OnClickBtn) OnClickBtn(this);
    // A menu of its own for each press, owned by this edit and freed right after,
    // so nothing else can reach it by name or outlive it.
    std::unique_ptr<TPopupMenu> menu(new TPopupMenu(this));
    // FUnitMenu points at the menu only while Popup runs and is null again before the menu is
    // freed.
    FUnitMenu = menu.get();
    for (int i = 0; i < FUnits->Count(); ++i) {
        auto* item = new TMenuItem(menu.get());
        item->SetCaption(FUnits->Strings(i));
        // Ids are the item's index plus 1; WndProc accepts 1 to the unit count and maps an id back
        // with id - 1.
        const int id = i + 1;
        item->OnClick = [this, id](TObject*) { Perform(WM_COMMAND, WPARAM(id), 0); };
        menu->Items()->Add(item);
    }
    // The menu opens at the bottom of the edit, 15 pixels in from the side where the button
    // stands, in screen coordinates.
    const TPoint at = ClientToScreen(TPoint{UseRightToLeftAlignment() ? 15 : ClientWidth() - 15, ClientHeight()});
    menu->Popup(at.X, at.Y);
    FUnitMenu = nullptr;
}

void TAsgUnitEditBtn::WndProc(TMessage& Message)
{
    // Every WM_COMMAND stops here, matched or not; only one with a zero high word and an id from 1
    // to the unit count picks a unit. With units "mV", "V", choosing the second sends 2 and sets
    // "V".
    if (Message.Msg == WM_COMMAND) {
        const int id = int(Message.WParam & 0xFFFF);
        if (HiWord(std::uintptr_t(Message.WParam)) == 0 && id >= 1 && id <= FUnits->Count()) {
            const String previous = FUnitID;
            SetUnitID(FUnits->Strings(id - 1));
            // OnUnitChanged fires only when the chosen unit differs from the one before, though
            // the box repaints either way.
            if (FUnitID != previous && OnUnitChanged) OnUnitChanged(this, FUnitID);
        }
        return;
    }
    TAsgEditBtn::WndProc(Message);
}

void TAsgUnitEditBtn::WMSize(TWMSize& Message)
{
    // Runs after the base layout, so the box is placed against the button's current width and the
    // new client width.
    TAsgEditBtn::WMSize(Message);
    PlaceUnit();
}

void TAsgUnitEditBtn::CMBiDiModeChanged(TMessage& Message)
{
    TAsgEditBtn::CMBiDiModeChanged(Message);
    PlaceUnit();
}

void TAsgUnitEditBtn::PlaceUnit()
{
    // Between the text and the button, whichever side the button stands.
    const int room = ButtonPart()->Width() + 3;
    // With ClientWidth 100, an 18-wide button and a 20-pixel unit, left is 100 - 21 - 20 = 59, so
    // the box covers 59 to 79 and the button starts at 81; mirrored, the box starts at 21.
    const int left = UseRightToLeftAlignment() ? room : ClientWidth() - room - FUnitSize;
    // The box starts 2 pixels down and runs to the bottom; widths and heights below zero become 0.
    FUnitBox->SetBounds(left, 2, std::max(0, FUnitSize), std::max(0, ClientHeight() - 2));
}

// ==== The grid's cell editors =====================================================================
namespace {

// Places the editor over the cell, sets or clears its mask, loads the cell's text, splits off a
// unit for the unit kinds, then shows, enables, colours and focuses it.
void BeginEditBtn(TAsgEditBtn* Edit, TZvStringGrid* Grid, const TZvCellEditStart& Start, bool AskUnits)
{
    TZvCellEditor::PlaceOverCell(Edit, Start.Cell);
    Edit->SetMaxLength(Grid->MaxEditLength());
    // The one editor serves every kind: a mask left from a masked cell must not shape the next.
    const bool masked = Grid->CurrentEditor() == TEditorType::edMaskEditBtn;
    Edit->SetEditMask(masked ? Start.Session->CellEditMask(Start.Col, Start.Row) : String());
    Edit->SetText(Start.Text);
    if (AskUnits) {
        // The unit of the edit before must not stay: an unchanged "12mV" would come back as "12mVV".
        auto* unitEdit = static_cast<TAsgUnitEditBtn*>(Edit);
        unitEdit->SetUnitID(String());
        // The units are asked first, so that a handler filling them splits this very cell;
        // a text ending in no unit stays whole.
        Grid->FireGetEditorProp(Start.RealCol, Start.Row, Grid->EditLink());
        // A text ending in none of the units stays whole with no unit, because the unit was
        // cleared above.
        unitEdit->AssignTextAndUnit(Start.Text);
    }
    // Editors are made hidden and disabled; opening a cell is what shows and enables them.
    Edit->SetVisible(true);
    Edit->SetEnabled(true);
    Edit->SetColor(Start.Color);
    TZvCellEditor::FocusWithStartChar(Edit, Start.StartChar);
}

template <class TEditor>
TEditor* HiddenEditBtn(TZvStringGrid* Grid)
{
    // Makes an editor owned and parented by the grid, hidden and disabled until a cell opens it,
    // borderless and with a "..." caption.
    auto* edit = new TEditor(Grid);
    edit->SetParent(Grid);
    edit->SetVisible(false);
    edit->SetEnabled(false);
    edit->SetButtonCaption(QStringLiteral("..."));
    edit->SetBorderStyle(TBorderStyle::bsNone);
    edit->SetIsWinXP(IsWinXPOrLater());
    // The button hands the editor's text to the grid's OnEllipsClick and shows what comes back.
    edit->OnClickBtn = [Grid, edit](TObject*) {
        // The plain editor goes through GridButtonClick, which can also end the edit; the unit
        // editor swaps its text here, and its own EditButtonClick then shows the unit menu after
        // this handler.
        if constexpr (std::is_same_v<TEditor, TGridEditBtn>) {
            edit->GridButtonClick();
        } else {
            // Only the text goes to OnEllipsClick, never the unit.
            edit->SetText(Grid->FireEllipsClick(edit->Text()));
            edit->SelectAll();
            edit->Invalidate();
        }
    };
    return edit;
}

// The keys that end an edit-button edit: End stays a caret key of the text,
// and Down ends the edit also with Alt held, for no pop-up opens on it.
bool EndsEditBtnEdit(WORD Key)
{
    // Left, Right and Home are not in the set either; they move the caret inside the text.
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
           Key == VK_UP || Key == VK_DOWN;
}

void CaretToTextEnd(TAsgEditBtn* Edit)
{
    Edit->SetSelStart(int(Edit->Text().size()));
    Edit->SetSelLength(0);
}

} // namespace

// ---- The character filter of the numeric and float kinds -----------------------------------------
bool TGridEditBtnKeys::AcceptsChar(TAsgEditBtn* Edit, TEditorType Kind, QChar Ch, bool Ctrl)
{
    using E = TEditorType;
    // Backspace, Tab, Enter and Escape pass every check of the numeric and float kinds.
    const bool control = Ch == QChar(VK_BACK) || Ch == QChar(VK_TAB) || Ch == QChar(VK_RETURN) || Ch == QChar(VK_ESCAPE);
    const String text = Edit->Text();
    const int start = Edit->SelStart();
    switch (Kind) {
    case E::edEditBtn:
    case E::edMaskEditBtn:
    // Plain, masked and unit kinds take any character.
    case E::edUnitEditBtn: return true;
    case E::edNumericEditBtn:
    case E::edNumericUnitEditBtn: {
        // A minus is taken only as the first character and only while the text has none.
        const bool ok = control || Ch.isDigit() || (Ch == u'-' && !text.contains(u'-') && start == 0);
        if (!ok) MessageBeep();
        // Non-ASCII digits pass QChar::isDigit and so cause no beep, yet the check below 128
        // refuses them.
        return ok && Ch.unicode() < 128;
    }
    case E::edFloatEditBtn:
    case E::edFloatUnitEditBtn: {
        const TFormatSettings& fs = FormatSettings();
        const bool candidate = control || (Ch >= u'0' && Ch <= u'9') || Ch == u',' || Ch == u'-' || Ch == u'.';
        // Any other character passes only with Ctrl held.
        if (!candidate) return Ctrl;
        // The thousand separator is refused unless it equals the decimal separator: with decimal
        // ',' and thousand '.', a typed '.' is refused.
        if (Ch == fs.ThousandSeparator && Ch != fs.DecimalSeparator) return false;
        const String selected = Edit->SelText();
        // A second decimal separator is refused unless the selection it replaces holds one: in
        // "1.5" with ".5" selected, '.' may be typed.
        if (Ch == fs.DecimalSeparator && text.contains(Ch) && !selected.contains(Ch)) return false;
        if (Ch == u'-') {
            // A minus that replaces a selection holding one is taken at any place.
            const bool ok = (start == 0 && !text.contains(u'-')) || selected.contains(u'-');
            if (!ok) MessageBeep();
            return ok;
        }
        return true;
    }
    default: return false;
    }
}

// ---- TGridEditBtn ---------------------------------------------------------------------------------
TGridEditBtn::TGridEditBtn(TComponent* AOwner) : TAsgEditBtn(AOwner), FGrid(OwningGrid(AOwner)) {}

void TGridEditBtn::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    FGrid = Grid;
    BeginEditBtn(this, Grid, Start, false);
}

void TGridEditBtn::DoExit()
{
    // Only an open, visible editor stores on exit, so leaving a hidden one ends no edit.
    if (Visible() && FGrid) FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
    TAsgEditBtn::DoExit();
}

void TGridEditBtn::WMKillFocus(TWMKillFocus& Message)
{
    TAsgEditBtn::WMKillFocus(Message);
    if (FGrid) FGrid->EditSession().SpecialEditorFocusLost(this);
}

void TGridEditBtn::GridButtonClick()
{
    SetText(FGrid->FireEllipsClick(Text()));
    SelectAll();
    Invalidate();
    // With StopEditAfterClick the edit ends with its text stored, and the focus goes back to the
    // grid when it can take it.
    if (FStopEditAfterClick) {
        FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
        if (FGrid->CanFocus()) FGrid->SetFocus();
    }
}

void TGridEditBtn::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TAsgEditBtn::WMGetDlgCode(Message);
    // The editor claims every key and the arrows so they reach it rather than moving the dialog's
    // focus; Tab too when TabEndsEdit(FGrid) holds.
    Message.Result |= DLGC_WANTALLKEYS | DLGC_WANTARROWS;
    if (TabEndsEdit(FGrid)) Message.Result |= DLGC_WANTTAB;
}

void TGridEditBtn::WMChar(TWMKey& Message)
{
    const QChar ch(char16_t(Message.CharCode));
    // Enter and Tab are swallowed: they reach neither the text nor the grid's OnKeyPress.
    if (ch == QChar(VK_RETURN) || ch == QChar(VK_TAB)) {
        Message.Result = 1;
        return;
    }
    // The kind comes from the grid's CurrentEditor, so the one editor filters as numeric, float or
    // plain per cell; Ctrl counts as held when GetKeyState is negative.
    if (!TGridEditBtnKeys::AcceptsChar(this, FGrid->CurrentEditor(), ch, GetKeyState(VK_CONTROL) < 0)) return;
    TAsgEditBtn::WMChar(Message);
    // OnKeyPress gets a copy after the character went in, so a change it makes to the character
    // does not reach the text.
    if (FGrid->OnKeyPress) {
        QChar k = ch;
        FGrid->OnKeyPress(FGrid, k);
    }
}

void TGridEditBtn::WndProc(TMessage& Message)
{
    // Pasting goes through Paste only when the editor is enabled and writable; otherwise the base
    // handler swallows it.
    if (Message.Msg == WM_PASTE && EditorEnabled() && !ReadOnly()) {
        Paste();
        return;
    }
    TAsgEditBtn::WndProc(Message);
}

void TGridEditBtn::Paste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // allow starts as whether the clipboard holds text; both handlers are given it, the second
    // also the pasted text and the grid's column and row, and a false allow afterwards stops the
    // paste.
    bool allow = mime && mime->hasText();
    String pasted = allow ? QGuiApplication::clipboard()->text() : String();
    if (FGrid->OnClipboardPaste) FGrid->OnClipboardPaste(this, allow);
    if (allow && FGrid->OnClipboardBeforePasteCell)
        FGrid->OnClipboardBeforePasteCell(this, FGrid->Col(), FGrid->Row(), pasted, allow);
    if (!allow) return;
    // Only the line end a copied cell brings with it goes; a break inside the text stays.
    const int crlf = int(pasted.indexOf(QStringLiteral("\r\n")));
    // "12\r\n" becomes "12".
    if (crlf >= 0 && crlf == pasted.size() - 2) pasted.chop(2);
    const String text = Text();
    const int start = SelStart();
    const int length = SelLength();
    // The paste replaces the selection: text "12345", start 1, length 2 and pasted "ab" give
    // "1ab45" with "ab" selected; with nothing selected the caret goes after the pasted text.
    SetText(text.left(start) + pasted + text.mid(start + length));
    if (length > 0) {
        SetSelStart(start);
        SetSelLength(int(pasted.size()));
    } else {
        SetSelStart(start + int(pasted.size()));
    }
    // The new text goes at once to the edit session as the open edit's value.
    FGrid->EditSession().StoreOpenEditValue(EditorText());
}

// With Ctrl held the keys are the edit's own.
bool TGridEditBtn::RuleTakesKey(WORD Key, TShiftState Shift) const { return EndsEditBtnEdit(Key) && !Shift.Contains(ssCtrl); }

// The editor's own OnKeyDown hears the rule's keys first; the look-up mode and
// the caret of a key-down count for its key-up as for any key.
void TGridEditBtn::BeforeRuleKey(WORD& Key, TShiftState Shift)
{
    // The rule's keys count as work keys, so the key-up after them may complete from the lookup
    // list.
    WorkMode = true;
    FSelKeyDown = SelStart();
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TGridEditBtn::CaretToEnd() { CaretToTextEnd(this); }

void TGridEditBtn::KeyDown(WORD& Key, TShiftState Shift)
{
    // The grid's OnKeyDown hears only keys outside EndsEditBtnEdit.
    if (!EndsEditBtnEdit(Key) && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
    // Backspace and Delete turn completion off for their key-up: after "ap" completes to "apple"
    // with "ple" selected, Backspace removes "ple", and completing again would bring it straight
    // back.
    WorkMode = Key != VK_BACK && Key != VK_DELETE;
    // KeyUp tests the caret from before Left moved it, so only a Left pressed at the start walks
    // out, not the one that brings the caret there.
    FSelKeyDown = SelStart();
    TAsgEditBtn::KeyDown(Key, Shift);
}

void TGridEditBtn::KeyUp(WORD& Key, TShiftState Shift)
{
    if (FGrid->OnKeyUp) FGrid->OnKeyUp(FGrid, Key, Shift);
    const bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl);
    // Walking out needs no Shift, Alt or Ctrl, no selection and the grid's CursorWalkEditor.
    if (plain && SelLength() == 0 && FGrid->Navigation()->CursorWalkEditor()) {
        // Right with the caret after the last character calls WalkOutOfEdit(true); Left pressed
        // with the caret at 0 calls WalkOutOfEdit(false). Key is zeroed for the caller in both
        // cases.
        if (Key == VK_RIGHT && SelStart() == Text().size()) {
            Key = 0;
            FGrid->EditSession().WalkOutOfEdit(true);
            return;
        }
        if (Key == VK_LEFT && FSelKeyDown == 0) {
            Key = 0;
            FGrid->EditSession().WalkOutOfEdit(false);
            return;
        }
    }
    // Enter's key-up is kept from the base handler.
    if (Key != VK_RETURN) TAsgEditBtn::KeyUp(Key, Shift);
    // Completion runs only with nothing selected, so the selected tail of an earlier completion is
    // not completed over.
    if (WorkMode && SelLength() == 0) Complete();
}

void TGridEditBtn::Complete()
{
    // With LookupCaseSensitive off, text and items are compared in upper case while the typed part
    // keeps its own case: items "Apple" and "Apricot" with "ap" typed give "apple" with "ple"
    // selected.
    const bool cs = FGrid->LookupCaseSensitive();
    const String typed = Text().left(SelStart());
    const String prefix = cs ? typed : typed.toUpper();
    // Nothing happens without Lookup, without items, or with no text before the caret.
    if (!FGrid->Lookup() || !FGrid->LookupItems() || FGrid->LookupItems()->Count() == 0 || prefix.isEmpty()) return;
    TStringList* items = FGrid->LookupItems();
    // The first matching item in list order wins; any text after the caret is replaced by its
    // tail, which is capped at 255 characters.
    for (int i = 0; i < items->Count(); ++i) {
        const String item = items->Strings(i);
        if (!(cs ? item : item.toUpper()).startsWith(prefix)) continue;
        const String tail = item.mid(prefix.size()).left(255);
        SetText(typed + tail);
        SetSelStart(int(typed.size()));
        // The tail is selected so the next character typed replaces it.
        SetSelLength(int(tail.size()));
        return;
    }
}

void TGridEditBtn::Change()
{
    TAsgEditBtn::Change();
    // Loading the cell's text while the editor opens is no change of the user's.
    if (Visible() && FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

void TGridEditBtn::DblClick()
{
    TAsgEditBtn::DblClick();
    if (FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

// ---- TGridUnitEditBtn -----------------------------------------------------------------------------
TGridUnitEditBtn::TGridUnitEditBtn(TComponent* AOwner) : TAsgUnitEditBtn(AOwner), FGrid(OwningGrid(AOwner)) {}

void TGridUnitEditBtn::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    FGrid = Grid;
    BeginEditBtn(this, Grid, Start, true);
}

void TGridUnitEditBtn::DoExit()
{
    if (Visible() && FGrid) FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
    TAsgUnitEditBtn::DoExit();
}

void TGridUnitEditBtn::WMKillFocus(TWMKillFocus& Message)
{
    TAsgUnitEditBtn::WMKillFocus(Message);
    if (FGrid) FGrid->EditSession().SpecialEditorFocusLost(this);
}

void TGridUnitEditBtn::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TAsgUnitEditBtn::WMGetDlgCode(Message);
    Message.Result |= DLGC_WANTALLKEYS | DLGC_WANTARROWS;
    // Tab is claimed only when the grid's options hold goTabs.
    if (FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

void TGridUnitEditBtn::WMChar(TWMKey& Message)
{
    const QChar ch(char16_t(Message.CharCode));
    // Only Enter is swallowed here, with Result 0; Tab goes on to the filter, which takes it, and
    // no OnKeyPress is fired.
    if (ch == QChar(VK_RETURN)) {
        Message.Result = 0;
        return;
    }
    if (!TGridEditBtnKeys::AcceptsChar(this, FGrid->CurrentEditor(), ch, GetKeyState(VK_CONTROL) < 0)) return;
    TAsgUnitEditBtn::WMChar(Message);
}

// Unlike in the plain editor, Ctrl does not keep these keys from ending the edit.
bool TGridUnitEditBtn::RuleTakesKey(WORD Key, TShiftState) const { return EndsEditBtnEdit(Key); }

void TGridUnitEditBtn::ShowText(const String& Text)
{
    // Clearing the unit first turns "12mV" with the unit "mV" into "12" and "mV"; a text that ends
    // in no unit stays whole with no unit.
    SetUnitID(String());
    SetText(Text);
    AssignTextAndUnit(Text);
}

void TGridUnitEditBtn::CaretToEnd() { CaretToTextEnd(this); }

void RegisterEditBtnCellEditors(TZvCellEditorRegistry& Registry)
{
    // The plain factory serves four kinds and the unit factory three.
    Registry.Register({QStringLiteral("EditBtn"),
                       {TEditorType::edEditBtn, TEditorType::edNumericEditBtn, TEditorType::edFloatEditBtn,
                        TEditorType::edMaskEditBtn},
                       [](TZvStringGrid* Grid) -> TZvCellEditor* { return HiddenEditBtn<TGridEditBtn>(Grid); }});
    Registry.Register({QStringLiteral("UnitEditBtn"),
                       {TEditorType::edUnitEditBtn, TEditorType::edNumericUnitEditBtn, TEditorType::edFloatUnitEditBtn},
                       [](TZvStringGrid* Grid) -> TZvCellEditor* {
                           auto* edit = HiddenEditBtn<TGridUnitEditBtn>(Grid);
                           // A unit picked from the menu goes on to the grid's UnitEditChanged,
                           // with the editor as sender.
                           edit->OnUnitChanged = [Grid](TObject* Sender, const String& NewUnit) {
                               Grid->UnitEditChanged(Sender, NewUnit);
                           };
                           return edit;
                       }});
}

TGridEditBtn* TZvGridProperties::EditBtnEditor() const
{
    // dynamic_cast gives null when the editor the grid returns for edEditBtn is not a
    // TGridEditBtn.
    return dynamic_cast<TGridEditBtn*>(const_cast<TZvStringGrid&>(Grid()).CellEditor(TEditorType::edEditBtn));
}

TGridUnitEditBtn* TZvGridProperties::UnitEditBtnEditor() const
{
    return dynamic_cast<TGridUnitEditBtn*>(const_cast<TZvStringGrid&>(Grid()).CellEditor(TEditorType::edUnitEditBtn));
}
