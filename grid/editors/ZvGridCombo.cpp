#include "grid/editors/ZvGridCombo.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvCellEditorRegistry.h"
#include "platform/ScopeGuard.h"
#include "platform/Themes.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <memory>

// ==== TAsgCustomCombo ===========================================================================================

TAsgCustomCombo::TAsgCustomCombo(TComponent* AOwner) : TComboBox(AOwner), FLabelFont(std::make_unique<TFont>())
{
    FButtonWidth = 16 + 2;
    FLoadedColor = clWindow;
    FNormalColor = Color();
    FLabelFont->OnChange = [this](TObject*) { PlaceLabel(); };
}

TAsgCustomCombo::~TAsgCustomCombo()
{
    FLabelFont->OnChange = nullptr;
    // The label belongs to this combo, whatever parent shows it.
    delete FLabel;
    FLabel = nullptr;
}

void TAsgCustomCombo::Notification(TComponent* AComponent, TOperation Operation)
{
    TComboBox::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FLabel) FLabel = nullptr;
}

void TAsgCustomCombo::SetFlat(bool Value)
{
    if (!StoreChanged(FFlat, Value)) return;
    if (FFlat && FFlatParentColor && Parent()) SetColor(Parent()->Color());
    else SetColor(FLoadedColor);
    Invalidate();
}

void TAsgCustomCombo::SetEtched(bool Value)
{
    if (!StoreChanged(FEtched, Value)) return;
    Invalidate();
}

void TAsgCustomCombo::SetButtonWidth(int Value)
{
    // Only the range is checked: a width in it repaints on every call, so setting it again redraws the button.
    if (Value < 14 || Value > 32) return;
    FButtonWidth = Value;
    Invalidate();
}

void TAsgCustomCombo::SetDropWidth(int Value)
{
    FDropWidth = Value;
    if (Value > 0) SetListWidth(Value);
}

void TAsgCustomCombo::SetFlatLineColor(TColor Value)
{
    // Repaints on every call, unlike Etched: setting it again is how a caller redraws the line.
    FFlatLineColor = Value;
    Invalidate();
}

void TAsgCustomCombo::SetFlatParentColor(bool Value)
{
    // Repaints on every call, like FlatLineColor: setting it again redraws the combo in its parent's colour.
    FFlatParentColor = Value;
    Invalidate();
}

void TAsgCustomCombo::SetBorderColor(TColor Value)
{
    if (!StoreChanged(FBorderColor, Value)) return;
    Invalidate();
}

void TAsgCustomCombo::SetComboColor(TColor Value)
{
    FLoadedColor = Value;
    SetColor(Value);
}

void TAsgCustomCombo::SetEnabled(bool Value)
{
    const bool changed = Value != Enabled();
    if (changed && FFlat) {
        // A disabled flat combo blends into its parent until it is enabled again.
        if (!Value) {
            FOldColor = Color();
            FOldParentColor = ParentColor();
            if (Parent()) SetColor(Parent()->Color());
        } else {
            SetColor(FOldColor);
            SetParentColor(FOldParentColor);
        }
    }
    TComboBox::SetEnabled(Value);
    if (changed && FLabel && !FLabelAlwaysEnabled) {
        FLabel->SetEnabled(Value);
        PlaceLabel();
    }
}

void TAsgCustomCombo::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (!Destroying()) PlaceLabel();
}

void TAsgCustomCombo::CMVisibleChanged(TMessage& Message)
{
    TComboBox::CMVisibleChanged(Message);
    if (FLabel) FLabel->SetVisible(Visible());
}

String TAsgCustomCombo::LabelCaption() const { return FLabel ? FLabel->Caption() : String(); }

void TAsgCustomCombo::SetLabelCaption(const String& Value)
{
    if (!FLabel) {
        FLabel = new TLabel(nullptr);
        FLabel->FreeNotification(this);
        FLabel->SetParent(Parent());
        FLabel->SetFocusControl(this);
        FLabel->Font()->Assign(FLabelFont.get());
        FLabel->SetParentFont(ParentFont());
        FLabel->SetVisible(Visible());
    }
    FLabel->SetCaption(Value);
    PlaceLabel();
}

void TAsgCustomCombo::SetLabelFont(TFont* Value)
{
    FLabelFont->Assign(Value);
    if (FLabel && !ParentFont()) FLabel->Font()->Assign(Value);
    PlaceLabel();
}

void TAsgCustomCombo::SetLabelMargin(int Value)
{
    FLabelMargin = Value;
    PlaceLabel();
}

void TAsgCustomCombo::SetLabelPosition(TLabelPosition Value)
{
    FLabelPosition = Value;
    PlaceLabel();
}

void TAsgCustomCombo::SetLabelTransparent(bool Value)
{
    FLabelTransparent = Value;
    PlaceLabel();
}

void TAsgCustomCombo::SetLabelAlwaysEnabled(bool Value)
{
    FLabelAlwaysEnabled = Value;
    if (FLabel) FLabel->SetEnabled(Value || Enabled());
    PlaceLabel();
}

void TAsgCustomCombo::PlaceLabel()
{
    if (!FLabel) return;
    if (FLabel->Parent() != Parent()) FLabel->SetParent(Parent());
    const TSize text = FLabel->TextSize();
    const int tw = text.cx;
    const int lh = FLabel->Height();
    const int m = FLabelMargin;
    int l = Left() - tw - m;
    int t = Top();
    switch (FLabelPosition) {
    case TLabelPosition::lpLeftTop: break;
    case TLabelPosition::lpLeftCenter: t = Top() + (Height() - lh) / 2; break;
    case TLabelPosition::lpLeftBottom: t = Top() + Height() - lh; break;
    case TLabelPosition::lpTopLeft: t = Top() - lh - m; l = Left(); break;
    case TLabelPosition::lpBottomLeft: t = Top() + Height() + m; l = Left(); break;
    case TLabelPosition::lpLeftTopLeft: l = Left() - m; break;
    case TLabelPosition::lpLeftCenterLeft: l = Left() - m; t = Top() + (Height() - lh) / 2; break;
    case TLabelPosition::lpLeftBottomLeft: l = Left() - m; t = Top() + Height() - lh; break;
    case TLabelPosition::lpTopCenter: t = Top() - lh - m; l = Left() + (Width() - tw) / 2; break;
    case TLabelPosition::lpBottomCenter: t = Top() + Height() + m; l = Left() + (Width() - tw) / 2; break;
    case TLabelPosition::lpRightTop: l = Left() + Width() + m; break;
    case TLabelPosition::lpRightCenter: l = Left() + Width() + m; t = Top() + (Height() - lh) / 2; break;
    case TLabelPosition::lpRighBottom: l = Left() + Width() + m; t = Top() + Height() - lh; break;
    }
    FLabel->SetTransparent(FLabelTransparent);
    if (!ParentFont()) FLabel->Font()->Assign(FLabelFont.get());
    FLabel->SetBounds(l, t, FLabel->Width(), FLabel->Height());
    FLabel->SetVisible(Visible());
}

void TAsgCustomCombo::Loaded()
{
    if (FDropWidth > 0) SetListWidth(FDropWidth);
    FOldColor = FLoadedColor;
    if (!FFlatParentColor || FFlat) SetColor(FLoadedColor);
    if (FLabel) {
        if (!FLabelAlwaysEnabled) FLabel->SetEnabled(Enabled());
        if (ParentFont()) FLabel->Font()->Assign(Font());
    }
    PlaceLabel();
    Init();
}

void TAsgCustomCombo::Init() { FNormalColor = Color(); }

void TAsgCustomCombo::SelectItem(const String& S)
{
    const int index = ExactItemIndex(Items(), S);
    if (index >= 0) SetItemIndex(index);
}

// "two" is not the entry "TWO": a cell text is listed only when it equals an
// entry, so that opening and closing an editor never recases a cell.
int ExactItemIndex(const TStringList* Items, const String& S)
{
    for (int i = 0; i < Items->Count(); ++i)
        if (Items->Strings(i) == S) return i;
    return -1;
}

void TAsgCustomCombo::CloseUp()
{
    TComboBox::CloseUp();
    Invalidate();
    if (OnDropUp) OnDropUp(this);
}

void TAsgCustomCombo::DoEnter()
{
    FHasFocus = true;
    if (FFocusColor != clComboNone) {
        FNormalColor = Color();
        SetColor(FFocusColor);
    }
    if (FFocusLabel && FLabel) FLabel->Font()->SetStyle(FLabel->Font()->Style() + TFontStyles{TFontStyle::fsBold});
    Invalidate();
    TComboBox::DoEnter();
}

void TAsgCustomCombo::DoExit()
{
    FHasFocus = false;
    if (FFocusColor != clComboNone && FNormalColor != clComboNone) SetColor(FNormalColor);
    if (FFocusLabel && FLabel) FLabel->Font()->SetStyle(FLabel->Font()->Style() - TFontStyles{TFontStyle::fsBold});
    Invalidate();
    TComboBox::DoExit();
}

void TAsgCustomCombo::MouseEnter()
{
    if (Enabled()) {
        FMouseInControl = true;
        Invalidate();
        if (FAutoFocus && CanFocus()) SetFocus();
    }
    TComboBox::MouseEnter();
}

void TAsgCustomCombo::MouseLeave()
{
    FMouseInControl = false;
    FButtonHover = false;
    Invalidate();
    TComboBox::MouseLeave();
}

void TAsgCustomCombo::MouseMove(TShiftState Shift, int X, int Y)
{
    const bool over = X >= Width() - FButtonWidth;
    if (StoreChanged(FButtonHover, over)) {
        Invalidate();
    }
    TComboBox::MouseMove(Shift, X, Y);
}

// ==== TGridCombo ================================================================================================

namespace {

// The first of the texts that begins with the typed part, or -1.
int FirstCompletion(const TStringList* List, const String& Typed, bool CaseSensitive)
{
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < List->Count(); ++i)
        if (List->Strings(i).startsWith(Typed, cs)) return i;
    return -1;
}

} // namespace

TGridCombo::TGridCombo(TComponent* AOwner) : TAsgCustomCombo(AOwner), FGrid(TZvCellEditor::OwningGrid(AOwner))
{
    SetButtonWidth(16);
}

void TGridCombo::ResetEditState()
{
    FUserChanged = false;
}

bool TGridCombo::IsListOnly() const
{
    return Style() == TComboBoxStyle::csDropDownList || Style() == TComboBoxStyle::csOwnerDrawFixed ||
           Style() == TComboBoxStyle::csOwnerDrawVariable;
}

int TGridCombo::RealCol() const { return FGrid->EditSession().EditorRealCol(); }

void TGridCombo::NotifyGrid(WORD Code)
{
    FGrid->Perform(WM_COMMAND, MakeWParam(0, Code), reinterpret_cast<LPARAM>(Handle()));
}

void TGridCombo::FireComboChange(int Index, const String& Text)
{
    if (FGrid->OnComboChange) FGrid->OnComboChange(FGrid, RealCol(), FGrid->Row(), Index, Text);
    if (FGrid->OnComboObjectChange) {
        TObject* object = Index >= 0 && Index < Items()->Count() ? Items()->Objects(Index) : nullptr;
        FGrid->OnComboObjectChange(FGrid, RealCol(), FGrid->Row(), Index, Text, object);
    }
}

void TGridCombo::Finish(TZvEditEnd How)
{
    if (FEnding) return;
    FEnding = true;
    const TScopeExit done([this] { FEnding = false; });
    FGrid->EditSession().FinishEdit(How);
}

bool TGridCombo::RuleTakesKey(WORD Key, TShiftState Shift) const
{
    // Alt+Up and Alt+Down open and close the list, as F4 does.
    if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) return false;
    const bool dropped = DroppedDown();
    if ((Key == VK_UP || Key == VK_DOWN) && !dropped && !FGrid->Navigation()->ComboGetUpDown()) return true;
    if (IsListOnly() || dropped)
        return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_LEFT || Key == VK_RIGHT;
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
           Key == VK_UP || Key == VK_DOWN;
}

void TGridCombo::ShowText(const String& Text)
{
    if (IsListOnly()) SelectItem(Text);
    else SetText(Text);
}

void TGridCombo::BeforeCommit(WORD Key)
{
    if (Key == VK_RETURN || Key == VK_TAB) FUserChanged = true;
}

void TGridCombo::SelectAllText()
{
    if (!IsListOnly()) SelectAll();
}

void TGridCombo::BeforeRuleKey(WORD&, TShiftState)
{
    Forced = false;
    WorkMode = true;
}

void TGridCombo::KeyDown(WORD& Key, TShiftState Shift)
{
    Forced = false;
    WorkMode = Key != VK_BACK && Key != VK_DELETE;
    TAsgCustomCombo::KeyDown(Key, Shift);
}

void TGridCombo::KeyPress(QChar& Key)
{
    // The combo is the Sender: a handler of the grid's OnKeyPress finds the grid as the combo's parent.
    if (FGrid->OnKeyPress) FGrid->OnKeyPress(this, Key);
    if (Key == QChar(0x1B)) Key = QChar();
    if (Key == QChar('\r') && OnReturnKey) OnReturnKey(this);
    if (Key == QChar('\r') || Key == QChar('\t')) Key = QChar();
    TAsgCustomCombo::KeyPress(Key);
}

void TGridCombo::WMChar(TWMKey& Message)
{
    const int before = ItemIndex();
    TAsgCustomCombo::WMChar(Message);
    if (!IsListOnly()) return;
    // A letter typed into the list makes the entry it shows the user's, also
    // the first entry an opening on an unlisted text showed already, where
    // type-ahead lands on the entry shown and nothing changes: "D" on an
    // empty Device/Sensor cell is a pick of Device, whatever key or click
    // ends the edit.
    if (Message.CharCode >= 0x20 && ItemIndex() >= 0) FUserChanged = true;
    // Type-ahead in a list-only combo picks an entry. The pick reaches the
    // grid as a selection change, which reports it, and the key press
    // reports it once more with the combo's text.
    if (ItemIndex() != before) {
        FUserChanged = true;
        FireComboChange(ItemIndex(), Text());
    }
}

void TGridCombo::KeyUp(WORD& Key, TShiftState Shift)
{
    TNavigation* nav = FGrid->Navigation();
    if (!IsListOnly() && nav->CursorWalkEditor() && !Shift.Contains(ssShift) && SelLength() == 0) {
        // The combo walks forwards only up to the last normal column.
        const bool lastColumn = FGrid->Col() >= FGrid->ColCount() - FGrid->FixedRightCols() - 1;
        const bool walkLeft = Key == VK_LEFT && SelStart() == 0;
        const bool walkRight = Key == VK_RIGHT && SelStart() == int(Text().size());
        if (walkLeft || walkRight) {
            Key = 0;
            if (walkRight && lastColumn) return;
            FEnding = true;
            const TScopeExit done([this] { FEnding = false; });
            FGrid->EditSession().WalkOutOfEdit(walkRight);
            return;
        }
    }
    if (Key != VK_RETURN) TAsgCustomCombo::KeyUp(Key, Shift);
    DoChange();
}

void TGridCombo::DoChange()
{
    if (!WorkMode || !FGrid->Lookup() || IsListOnly()) return;
    const String text = Text();
    const int caret = std::min(SelStart(), int(text.size()));
    const String typed = text.left(caret);
    // Nothing typed yet: every entry would match.
    if (typed.isEmpty()) return;
    const bool cs = FGrid->LookupCaseSensitive();
    auto complete = [&](const String& item) {
        const String completed = (typed + item.mid(typed.size())).left(255);
        SetText(completed);
        SetSelStart(int(typed.size()));
        SetSelLength(int(completed.size()) - int(typed.size()));
    };
    const int index = FirstCompletion(Items(), typed, cs);
    if (index >= 0) {
        SetItemIndex(index);
        complete(Items()->Strings(index));
        return;
    }
    if (TStringList* lookup = FGrid->LookupItems()) {
        const int li = FirstCompletion(lookup, typed, cs);
        if (li >= 0) complete(lookup->Strings(li));
    }
}

void TGridCombo::Change()
{
    TAsgCustomCombo::Change();
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
    if (FInSelect) return;
    FUserChanged = true;
    NotifyGrid(CBN_EDITCHANGE);
}

void TGridCombo::Select()
{
    // A pick that closed the list arrives after the close-up, which with
    // DirectComboClose has already stored it and closed the editor.
    if (!Visible()) return;
    FUserChanged = true;
    {
        FInSelect = true;
        const TScopeExit done([this] { FInSelect = false; });
        TAsgCustomCombo::Select();
        // Select runs Change only when no OnSelect is bound; the grid hears of every pick.
        if (OnSelect && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
    }
    NotifyGrid(CBN_SELCHANGE);
}

void TGridCombo::DropDown()
{
    TAsgCustomCombo::DropDown();
    NotifyGrid(CBN_DROPDOWN);
}

void TGridCombo::CloseUp()
{
    TAsgCustomCombo::CloseUp();
    NotifyGrid(CBN_CLOSEUP);
}

// Typing leaves no entry chosen, so that what the grid reports for typing
// is the typed text with index -1, never an entry chosen before.
int TGridCombo::TypedItemIndex(const String&) const { return -1; }

void TGridCombo::DoEnter()
{
    TAsgCustomCombo::DoEnter();
    if (IsListOnly()) return;
    // An edit field taking the focus offers its whole text for replacing,
    // or without EditSelectAll the caret after it.
    if (FGrid->Navigation()->EditSelectAll()) SelectAll();
    else SetSelStart(int(Text().size()));
    PlaceCaretAtClick();
}

// A click that opened the editor meant a place in the text: the caret goes
// under the pointer and typing inserts there. A press on the button part
// leaves the grid's click flag for the next focus.
void TGridCombo::PlaceCaretAtClick()
{
    if (IsListOnly() || !FGrid->EditSession().CaretBelongsUnderPointer()) return;
    const int at = CharAtPoint(ScreenToClient(GetCursorPos()));
    if (at < 0) return;
    SetSelStart(at);
    SetSelLength(0);
    FGrid->EditSession().CaretPlacedUnderPointer();
}

void TGridCombo::DoExit()
{
    if (FGrid->LookupHistory() && !IsListOnly()) {
        const String text = Text();
        if (!text.isEmpty() && Items()->IndexOf(text) < 0) Items()->Add(text);
    }
    if (Visible()) Finish(TZvEditEnd::Store);
    TAsgCustomCombo::DoExit();
}

void TGridCombo::WMKillFocus(TWMKillFocus& Message)
{
    TAsgCustomCombo::WMKillFocus(Message);
    FGrid->EditSession().SpecialEditorFocusLost(this);
}

void TGridCombo::WMMouseWheel(TWMMouseWheel& Message)
{
    Message.Result = 1;
    const int count = Items()->Count();
    if (count == 0) return;
    const int before = ItemIndex();
    // A turn towards the user (negative delta) goes down the list.
    const int index = Message.WheelDelta() < 0 ? std::min(before + 1, count - 1) : std::max(before - 1, 0);
    SetItemIndex(index);
    if (index != before) FUserChanged = true;
    const String item = Items()->Strings(index);
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, RealCol(), FGrid->Row(), item);
    FireComboChange(index, item);
}

void TGridCombo::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = WantedKeys(); }

void TGridCombo::CMWantSpecialKey(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    if (key == VK_RETURN || key == VK_ESCAPE || (key == VK_TAB && TabEndsEdit(FGrid))) {
        Message.Result = 1;
        return;
    }
    TAsgCustomCombo::CMWantSpecialKey(Message);
}

void TGridCombo::CMVisibleChanged(TMessage& Message)
{
    TAsgCustomCombo::CMVisibleChanged(Message);
    if (Visible()) ResetEditState();
}

void TGridCombo::SizeDropDownWidth()
{
    int width = Width();
    TCanvas* canvas = FGrid->Canvas();
    canvas->Font()->Assign(FGrid->Font());
    const bool scrolls = Items()->Count() > DropDownCount();
    for (int i = 0; i < Items()->Count(); ++i) {
        const int tw = canvas->TextWidth(Items()->Strings(i));
        if (scrolls) {
            if (tw > width - 25) width = tw + 25;
        } else if (tw > width - 5) {
            width = tw + 8;
        }
    }
    SetListWidth(width);
}

// ==== The cell editor =============================================================================================
void TGridCombo::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    const bool listOnly = Grid->CurrentEditor() == TEditorType::edComboList;
    SetDropDownCount(Grid->ControlLook()->DropDownCount());
    Grid->FireGetEditorProp(Start.RealCol, Start.Row, Grid->EditLink());
    SetEnabled(true);
    SetDroppedDown(false);
    SetStyle(listOnly ? TComboBoxStyle::csDropDownList : TComboBoxStyle::csDropDown);
    FDefaulted = false;
    if (listOnly) {
        const TStringList* items = Items();
        int idx = ExactItemIndex(items, Grid->GetCellEx(Start.RealCol, Start.Row));
        if (idx < 0 && FPresetIndex == -1) {
            idx = ExactItemIndex(items, Start.Text);
            if (idx < 0 && items->Count() > 0) {
                idx = 0;
                FDefaulted = true;
            }
        } else if (idx < 0) {
            idx = FPresetIndex < items->Count() ? FPresetIndex : -1;
        }
        SetItemIndex(idx);
    } else {
        SetText(Start.Text);
        if (FPresetIndex != -1 && ItemIndex() == -1 && FPresetIndex < Items()->Count()) SetItemIndex(FPresetIndex);
        SetMaxLength(Grid->MaxComboLength());
    }
    PlaceOverCell(this, Start.Cell);
    const TGridLook look = Grid->Look();
    const bool flat = look != TGridLook::glStandard && look != TGridLook::glClassic && look != TGridLook::glCustom;
    SetFlat(flat);
    SetEtched(flat);
    // After the flat look, which may take the parent's colour.
    SetColor(Start.Color);
    SetVisible(true);
    // The list is shared by every combo cell: a width sized for another cell's
    // entries must not stay. Without a width of its own the list still takes
    // its widest entry, as with AutoComboDropSize: a list as narrow as its
    // column would cut the very texts the user picks from.
    if (Grid->Navigation()->AutoComboDropSize() || DropWidth() <= 0) SizeDropDownWidth();
    else SetListWidth(DropWidth());
    if (CanFocus()) SetFocus();
    // The typed letter that opened the edit replaces the text, or with
    // EditSelectAll off goes after it.
    if (!listOnly && !Start.StartChar.isNull()) {
        if (Grid->Navigation()->EditSelectAll()) SelectAll();
        else SetSelStart(int(Text().size()));
    }
    TMouseActions* mouse = Grid->MouseActions();
    if (mouse->DirectComboDrop() || Grid->ControlLook()->DropDownAlwaysVisible()) SetDroppedDown(true);
    if (mouse->DirectEdit() && mouse->DirectComboDrop()) {
        const TGridRect s = Grid->Selection();
        Grid->FireSelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
    }
    if (FDefaulted) {
        const String first = Items()->Strings(0);
        if (Grid->OnComboChange) Grid->OnComboChange(Grid, Start.RealCol, Start.Row, 0, first);
        if (Grid->OnComboObjectChange)
            Grid->OnComboObjectChange(Grid, Start.RealCol, Start.Row, 0, first, Items()->Objects(0));
    }
    // The combo has the focus now; the letter goes in at once, since a posted
    // one would come after the next letters a quick typist already sent
    // ("abc" typed on the cell became "bca").
    if (!Start.StartChar.isNull()) Perform(WM_CHAR, WPARAM(Start.StartChar.unicode()), 0);
}

bool TGridCombo::HasValue()
{
    const int index = ItemIndex();
    const bool picked =
        Style() != TComboBoxStyle::csDropDownList || (index >= 0 && (!FDefaulted || index > 0 || FUserChanged));
    return picked;
}

void TGridCombo::EndCellEdit()
{
    // The list the hiding closes is no pick.
    const bool ending = FEnding;
    FEnding = true;
    const TScopeExit done([this, ending] { FEnding = ending; });
    SetVisible(false);
    SetEnabled(false);
    FDefaulted = false;
}

void TGridCombo::GridCommand(TZvStringGrid* Grid, const TControl* Sender, WORD Code)
{
    const bool fromCombo = Sender && Sender == this;
    auto report = [&](int index, bool hasItem, const String& selection) {
        TObject* object = hasItem ? Items()->Objects(index) : nullptr;
        const int realCol = Grid->EditSession().EditorRealCol();
        if (Grid->OnComboChange) Grid->OnComboChange(Grid, realCol, Grid->Row(), hasItem ? index : -1, selection);
        if (Grid->OnComboObjectChange)
            Grid->OnComboObjectChange(Grid, realCol, Grid->Row(), hasItem ? index : -1, selection, object);
    };
    if ((Code == CBN_SELCHANGE || Code == CBN_EDITCHANGE) && fromCombo && Grid->EditSession().InEditMode()) {
        // Typed text is no item: the item index a list still holds from before would be stale.
        const int index = Code == CBN_EDITCHANGE ? -1 : ItemIndex();
        const bool hasItem = index >= 0 && index < Items()->Count();
        report(index, hasItem, hasItem ? Items()->Strings(index) : Text());
    }
    if (Code == CBN_CLOSEUP && fromCombo) {
        TMouseActions* mouse = Grid->MouseActions();
        // A list closed by the edit's own end picks nothing.
        if (mouse->DirectComboClose() && !FEnding) {
            const int index = ItemIndex();
            const bool hasItem = index >= 0 && index < Items()->Count();
            if (hasItem) SetText(Items()->Strings(index));
            report(index, hasItem, Text());
            Finish(TZvEditEnd::Store);
            if (Grid->CanFocus()) Grid->SetFocus();
        }
        Grid->FireComboCloseUp(Grid->Row(), Grid->EditSession().EditorRealCol());
    }
    if (Code == CBN_DROPDOWN && fromCombo) Grid->FireComboDropDown(Grid->Row(), Grid->EditSession().EditorRealCol());
    if (Code == CBN_EDITCHANGE && Grid->OnComboChange) Grid->OnComboChange(Grid, Grid->Col(), Grid->Row(), -1, Text());
}

static bool SameEntries(const TStringList& A, const TStringList& B)
{
    if (A.Count() != B.Count()) return false;
    for (int i = 0; i < A.Count(); ++i)
        if (A.Strings(i) != B.Strings(i) || A.Objects(i) != B.Objects(i)) return false;
    return true;
}

std::function<void()> TGridCombo::KeepSetUp()
{
    auto entries = std::make_shared<TStringList>();
    entries->Assign(Items());
    const int index = ItemIndex(), count = DropDownCount();
    const String text = Text();
    const int selStart = SelStart(), selLength = SelLength();
    return [this, entries, index, count, text, selStart, selLength] {
        if (!SameEntries(*entries, *Items())) Items()->Assign(entries.get());
        if (DropDownCount() != count) SetDropDownCount(count);
        if (ItemIndex() != index) SetItemIndex(index);
        // A list-only combo's text is its entry; an edit field's is what was typed.
        if (Text() != text) SetText(text);
        // A refill puts the edit field's caret at its start.
        if (SelStart() != selStart || SelLength() != selLength) {
            SetSelStart(selStart);
            SetSelLength(selLength);
        }
    };
}

void RegisterComboCellEditor(TZvCellEditorRegistry& Registry)
{
    Registry.Register({QStringLiteral("Combo"),
                       {TEditorType::edComboEdit, TEditorType::edComboList},
                       [](TZvStringGrid* Grid) -> TZvCellEditor* {
                           auto* combo = new TGridCombo(Grid);
                           combo->SetParent(Grid);
                           combo->SetEnabled(false);
                           combo->SetVisible(false);
                           combo->SetIsWinXP(IsWinXPOrLater());
                           combo->SetIsVista(IsVistaOrLater() && IsComCtl6());
                           combo->SetIsThemed(IsComCtl6());
                           // An entry wider than its cell ends in "..." rather than being cut.
                           combo->SetEndEllipsis(true);
                           return combo;
                       }});
}

// ==== The grid's combo members ====================================================================================
TGridCombo* TZvGridProperties::ComboEditor() const
{
    return dynamic_cast<TGridCombo*>(const_cast<TZvStringGrid&>(Grid()).CellEditor(TEditorType::edComboEdit));
}

// The grid's combo list is the one an open combo edit shows: changed from
// outside the edit's own loading, it took away the entry picked there and the
// edit ended unchecked. The edit ends first, by its check, as before any
// change of cells; a kind handler asked only for a kind changes it for the
// time of the question, and the grid puts the open edit's list back.
static TStringList* ComboListToChange(TZvStringGrid& Grid)
{
    TGridCombo* combo = Grid.ComboEditor();
    const TZvEditSession& session = Grid.EditSession();
    // The open edit is the combo's whichever kinds the registry gives it.
    if (Grid.EditActive() && Grid.CellEditor(Grid.CurrentEditor()) == combo && !session.ChangeIsReload() &&
        !session.AskingKindOnly())
        Grid.PassChangeDoor(TGridChange::Cells);
    return combo->Items();
}

void TZvStringGrid::LoadComboList(TStringList* Items, int DropDownCount)
{
    ComboListToChange(*this)->Assign(Items);
    ComboEditor()->SetDropDownCount(DropDownCount);
}

void TZvStringGrid::ClearComboString() { ComboListToChange(*this)->Clear(); }

void TZvStringGrid::AddComboString(const String& S) { ComboListToChange(*this)->Add(S); }

void TZvStringGrid::AddComboStringObject(const String& S, TObject* AObject)
{
    ComboListToChange(*this)->AddObject(S, AObject);
}

bool TZvStringGrid::RemoveComboString(const String& S)
{
    const int i = ComboEditor()->Items()->IndexOf(S);
    if (i < 0) return false;
    ComboListToChange(*this)->Delete(i);
    return true;
}

bool TZvStringGrid::SetComboSelectionString(const String& S)
{
    const int i = ComboEditor()->Items()->IndexOf(S);
    if (i < 0) return false;
    ComboEditor()->SetPresetIndex(i);
    return true;
}

void TZvStringGrid::SetComboSelection(int Index) { ComboEditor()->SetPresetIndex(Index); }

int TZvStringGrid::GetComboCount() { return ComboEditor()->Items()->Count(); }

// The list of ACol, ARow's combo, as the editor-property handler fills it.
// The handler fills the one list an open combo edit shows, and a refill
// drops the entry picked there: asked from outside an edit, the edit ends
// first, by its check.
static TStringList* CellComboItems(TZvStringGrid& Grid, int ACol, int ARow)
{
    Grid.PassChangeDoor(TGridChange::Cells);
    Grid.FireGetEditorProp(ACol, ARow, nullptr);
    return Grid.ComboEditor()->Items();
}

void TZvStringGrid::SetComboIndex(int ACol, int ARow, int Value)
{
    // Strings() raises the list's index error for an index outside it, before anything is written.
    SetCellEx(ACol, ARow, CellComboItems(*this, ACol, ARow)->Strings(Value));
}

int TZvStringGrid::GetComboIndex(int ACol, int ARow)
{
    return CellComboItems(*this, ACol, ARow)->IndexOf(GetCellEx(ACol, ARow));
}
