// Mouse press rules for every kind of cell, selection by mouse, and the HTML
// form controls a press opens.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/editors/ZvCellEditor.h"

#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLRender.h"
#include "grid/support/ZvHTMLUtil.h"
#include "platform/Cursors.h"
#include "platform/MaskEdit.h"
#include "platform/ScopeGuard.h"
#include "platform/Seams.h"

#include <cmath>

namespace {

// Within 3 px of a header cell's left or right border.
bool NearVerticalBorder(const TRect& r, int X)
{
    return std::abs(X - r.Left) < 4 || std::abs(r.Right - X) < 4;
}

// "cell://" followed by R, a row number, C and a column number, in either case.
bool ParseCellLink(const String& link, int& ACol, int& ARow)
{
    const String up = link.toUpper();
    const int at = up.indexOf(QStringLiteral("CELL://"));
    if (at < 0) return false;
    const String rest = up.mid(at + 7);
    const int r = rest.indexOf(u'R');
    const int c = rest.indexOf(u'C');
    if (r < 0 || c < 0 || c < r) return false;
    bool okRow = false, okCol = false;
    ARow = rest.mid(r + 1, c - r - 1).toInt(&okRow);
    ACol = rest.mid(c + 1).toInt(&okCol);
    return okRow && okCol;
}

} // namespace

// Only web and mail links leave the program; plain paths, programs and
// other schemes in a cell text are never handed to the desktop.
bool TZvStringGrid::OpenCellLink(const String& Anchor)
{
    int c = 0, r = 0;
    if (ParseCellLink(Anchor, c, r)) {
        if (c >= 0 && c < ColCount() && r >= 0 && r < RowCount()) {
            d->JumpToCell(c, r);
            ScrollInView(c, r);
        }
        return true;
    }
    const String link = Anchor.trimmed();
    const String lower = link.toLower();
    if (lower.startsWith(QStringLiteral("http://")) || lower.startsWith(QStringLiteral("https://")) ||
        lower.startsWith(QStringLiteral("mailto:")))
        return OpenUrl(link);
    return false;
}

void TZvStringGrid::MouseWheelHook(int, bool&) {} // a descendant may act on the rows a wheel notch moved
void TZvStringGrid::SelectRangeHook(TGridRect&) {} // a descendant may change what the top-left click selects
void TZvStringGrid::CellClickHook(int, int) {} // a descendant takes the cell picked in cell-selector mode

bool TZvStringGrid::CellSelectorMode() const { return d->FCellSelectorMode; }
void TZvStringGrid::SetCellSelectorMode(bool Value) { d->FCellSelectorMode = Value; }

void TZvStringGrid::TPrivate::ReplayPress(int X, int Y)
{
    q->MouseDown(TMouseButton::mbLeft, {}, X, Y);
}

void TZvStringGrid::TPrivate::ReplayClick(int X, int Y)
{
    q->MouseDown(TMouseButton::mbLeft, {}, X, Y);
    q->MouseUp(TMouseButton::mbLeft, {}, X, Y);
}

void TZvStringGrid::RadioGroupClick(int ACol, int ARow, int X, int Y)
{
    const int rc = RealColIndex(ACol);
    const TPoint base = BaseCell(rc, ARow);
    TStringList* options = GetRadioStrings(base.X, base.Y);
    TCellGraphic* g = GetCellGraphic(base.X, base.Y);
    if (!options || !g) return;
    if (!IsFixed(ACol, ARow)) d->JumpToCell(DisplColIndex(base.X), base.Y);
    // The options are laid out as they are painted: in the cell's own font.
    {
        TBrush brush;
        TGridDrawState state;
        GetFontProperties(DisplColIndex(base.X), base.X, false, &brush, Canvas()->Font(), state, base.Y);
    }
    const int spacing =
        int(d->FControlLook->ControlStyle()) >= 2 ? 16 : d->FControlLook->RadioSize();
    const bool horizontal = g->CellBoolean();
    int pos = 0;
    for (int i = 0; i < options->Count(); ++i) {
        const int extent = horizontal ? Canvas()->TextWidth(options->Strings(i)) + spacing
                                      : std::max(spacing, Canvas()->TextHeight(QStringLiteral("gh")));
        const int at = horizontal ? X : Y;
        if (at > pos && at < pos + extent) {
            // A group without an index shows the option its text names: the pick
            // becomes its text, and the group keeps following its text.
            if (g->CellIndex() < 0) SetCellEx(base.X, base.Y, options->Strings(i));
            else SetRadioIdx(base.X, base.Y, i);
            RepaintCell(ACol, ARow);
            if (OnRadioClick) OnRadioClick(this, ACol, ARow, i);
            return;
        }
        pos += extent;
    }
}

// The editing control over a form control of the cell's markup, placed by
// the control's rectangle as the cell draws it.
void TZvStringGrid::ShowCellControl(int ACol, int ARow, const TRect& ControlRect)
{
    const int rc = RealColIndex(ACol);
    const String text = GetCellEx(rc, ARow);
    TControlTag tag;
    if (!FindControlTag(text, d->FHTMLControlID, tag)) return;
    d->FHTMLControlType = tag.Type.toUpper();
    d->FHTMLControlCell = {ACol, ARow};
    const int width = ControlRect.Right - ControlRect.Left;
    const int maxLength = GetControlIntAttr(text, d->FHTMLControlID);
    if (d->FHTMLControlType == QStringLiteral("COMBO")) {
        TComboBox* combo = d->FFormControlCombo;
        if (!combo) return;
        TStringList values;
        bool edit = true;
        int dropCount = 8;
        if (OnControlComboList)
            OnControlComboList(this, ARow, ACol, d->FHTMLControlID, d->FHTMLControlType, tag.Value, &values, edit,
                               dropCount);
        combo->SetStyle(edit ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList);
        combo->Items()->Assign(&values);
        combo->SetItemIndex(values.IndexOf(tag.Value));
        combo->SetText(tag.Value);
        combo->SetDropDownCount(std::max(1, dropCount));
        combo->SetMaxLength(maxLength);
        // The box reads as the cell draws it, its arrow on the cell's side.
        combo->SetBiDiMode(BiDiMode());
        // The list opens below the control: the combo itself keeps one line's height.
        combo->SetBounds(ControlRect.Left - 1, ControlRect.Top + 4, width, combo->Height());
        combo->SetVisible(true);
        combo->BringToFront();
        if (combo->CanFocus()) combo->SetFocus();
        combo->SetDroppedDown(true);
    } else if (TCustomMaskEdit* edit = d->FFormControlEdit) {
        edit->SetBiDiMode(BiDiMode());
        edit->SetBounds(ControlRect.Left + 1, ControlRect.Top + 8, width - 4, 14);
        edit->SetPasswordChar(d->FHTMLControlType == QStringLiteral("PASSWORD") ? QChar(u'*') : QChar());
        // A "MASK" control carries its edit mask in PROP; the value goes in laid over it.
        edit->SetEditMask(d->FHTMLControlType == QStringLiteral("MASK") ? GetControlProp(text, d->FHTMLControlID)
                                                                         : String());
        edit->SetMaxLength(maxLength);
        edit->SetText(tag.Value);
        edit->SetVisible(true);
        edit->BringToFront();
        if (edit->CanFocus()) edit->SetFocus();
    }
    d->FHTMLControlEditing = true;
    // A change of the grid ends the control's edit first (the change door).
    WatchChanges(true);
}

TRect TZvStringGrid::CellControlRect(int ACol, int ARow, const String& ID)
{
    THTMLDrawResult found;
    d->HitTestMarkup(ACol, ARow, -1, -1, found, ID);
    return found.ControlID == ID ? found.ControlRect : TRect{};
}

String TZvStringGrid::CellControlID() const { return d->FHTMLControlID; }

void TZvStringGrid::CellControlExit(TObject*)
{
    if (!d->FHTMLControlEditing) return;
    d->FHTMLControlEditing = false;
    const bool combo = d->FHTMLControlType == QStringLiteral("COMBO");
    const String value = combo ? (d->FFormControlCombo ? d->FFormControlCombo->Text() : String())
                               : (d->FFormControlEdit ? d->FFormControlEdit->Text() : String());
    const int rc = RealColIndex(d->FHTMLControlCell.X);
    String text = GetCellEx(rc, d->FHTMLControlCell.Y);
    if (SetControlValue(text, d->FHTMLControlID, value)) SetCellEx(rc, d->FHTMLControlCell.Y, text);
    if (combo && d->FFormControlCombo) d->FFormControlCombo->SetVisible(false);
    if (!combo && d->FFormControlEdit) d->FFormControlEdit->SetVisible(false);
    if (OnControlEditDone)
        OnControlEditDone(this, d->FHTMLControlCell.Y, rc, d->FHTMLControlID, d->FHTMLControlType, value);
    d->FHTMLControlType.clear();
}

void TZvStringGrid::CellControlComboSelect(TObject*)
{
    if (OnControlComboSelect && d->FFormControlCombo)
        OnControlComboSelect(this, d->FHTMLControlCell.Y, RealColIndex(d->FHTMLControlCell.X),
                             d->FFormControlCombo->ItemIndex(), d->FHTMLControlID, d->FFormControlCombo->Text());
}

bool TZvStringGrid::IsHoverFixedCell(int ACol, int ARow)
{
    const bool fixedCol = ACol < FixedCols();
    const bool fixedRow = ARow < FixedRows();
    switch (d->FHoverFixedCells) {
    case THoverFixedCells::hfAll: return fixedCol || fixedRow;
    case THoverFixedCells::hfFixedRows: return fixedRow;
    case THoverFixedCells::hfFixedColumns: return fixedCol;
    default: return false;
    }
}

void TZvStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    MouseDownHook(Button, Shift, X, Y);
}

void TZvStringGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    MouseMoveHook(Shift, X, Y);
}

void TZvStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    MouseUpHook(Button, Shift, X, Y);
}

bool TZvStringGrid::SizingStateHook(int X, int Y)
{
    int index = 0, pos = 0;
    return (Options().Contains(goColSizing) && IsColSizingPoint(X, Y, index, pos)) ||
           (Options().Contains(goRowSizing) && IsRowSizingPoint(X, Y, index, pos));
}

// The base grid has shown the split cursors over a sizing border; elsewhere a selection
// mode shows its own cursor, and over a cell the application may choose one.
void TZvStringGrid::TPrivate::PointerCursorHook(int X, int Y)
{
    if (q->GridState() != gsNormal || q->SizingStateHook(X, Y)) return;
    if (FCellSelectorMode) {
        ShowCursorNow(q, crCross);
        return;
    }
    switch (FMouseSelectMode) {
    case TMouseSelectMode::msColumn: ShowCursorNow(q, crUpArrow); return;
    case TMouseSelectMode::msRow: ShowCursorNow(q, crHandPoint); return;
    case TMouseSelectMode::msAll:
    case TMouseSelectMode::msResize: ShowCursorNow(q, crCross); return;
    default: break;
    }
    RestoreOwnCursor();
    const TGridCoord cell = q->MouseCoord(X, Y);
    if (cell.X >= 0 && cell.Y >= 0) q->FireGetCellCursor(q->RealColIndex(cell.X), cell.Y, X, Y);
}

// ---- Left button down ---------------------------------------------------------------------------------

// A left press on a cell, as the press's steps see it.
struct TCellPress {
    TGridCoord Cell;         // displayed column, row: the base cell of a merge
    int RCol = 0;            // its real column
    int X = 0, Y = 0;        // the press, moved into a merged cell's base cell
    TRect CellRect;
    TGridRect SelBefore;     // the selection before the press
    TShiftState Shift;
    bool FixedCell = false;  // in the fixed rows or columns
    bool FixedByRule = false; // fixed by the cell queries
    bool EditAllowed = false;
    bool RangeEdit = false;
    bool ComboCell = false;  // with its drop-down button always shown
    bool DirectEdit = false;
    bool SecondClick = false; // on the cell that alone was selected
};

namespace {
// A press away from the data cells (a fixed cell, the grid below its last row)
// ends an open edit as a press on another cell does: checked before anything
// of it is stored, a refusal keeping the editor open on its cell. A refusal on
// the way here (the editor's exit) holds the press the same way, without a
// second check. A held press remembers no place, so that its release sorts
// nothing either. False when the press is held.
bool PressAwayEndsEdit(TZvStringGrid::TPrivate& d)
{
    if (d.FHoldCursor || (d.FInEditMode && d.FEditing && d.EditOpen() && !d.FinishEdit(TZvEditEnd::Commit))) {
        d.FPressHeld = true;
        d.FPressPos = {-1, -1};
        return false;
    }
    d.q->HideInplaceEdit();
    return true;
}
}   // namespace

void TZvStringGrid::TPrivate::LButtonDownMessageHook(TWMMouse& Message)
{
    TCellPress p;
    p.X = Message.XPos();
    p.Y = Message.YPos();
    FPressHeld = false;
    const TScopeExit pressOver([this] { FPressHeld = false; });
    FClickPending = true;
    FMouseDownMove = true;
    FMouseKeepDown = true;
    FSpinUp = false;
    FSpinDown = false;
    TGridCoord cell = q->MouseCoord(p.X, p.Y);
    p.SelBefore = q->Selection();
    p.RangeEdit = FMouseActions->RangeSelectAndEdit();

    if (PressTakenBeforeCell(Message, p, cell)) return;
    PressResetsState(p, cell);

    if (cell.X < 0 || cell.Y < 0) {
        if (!PressAwayEndsEdit(*this)) return;
        if (!FFixedRowAlways) q->TBaseGrid::WndProc(Message.Message);
        return;
    }

    {
        const TPoint b = q->BaseCell(q->RealColIndex(cell.X), cell.Y);
        cell = {q->DisplColIndex(b.X), b.Y};
    }
    p.Cell = cell;
    p.RCol = q->RealColIndex(cell.X);
    if (PressFixedSizing(p.X, p.Y)) return;
    PressClassifiesCell(p);
    if (FPressHeld) return;

    // Node glyph, radio group, node column, drag start, then the cell's own widgets.
    if (PressNodeGlyph(p)) return;
    if (PressRadioGroup(p)) return;
    if (PressNodeColumn(p)) return;
    if (PressOleDragStart(p)) return;
    if (PressCellWidget(p)) return;

    PressOnMergedBase(Message, p);

    if (cell.X >= q->ColCount() || cell.Y >= q->RowCount()) {
        q->TBaseGrid::WndProc(Message.Message);
        return;
    }
    if (FSizingCell.X >= 0 && FSizingCell.Y >= 0) FPressCornerDist = PressCornerDistance(p.X, p.Y);

    if (PressDisjunctRowsCols(Message, p)) return;
    if (PressCellLink(p)) return;

    FMoveIndex = -1;
    if (p.FixedCell) PressFixedCell(p);

    if (PressCellCheck(p)) return;
    PressSelectsAndEdits(Message, p);
}

// What may take the press before its cell counts: the selection's resize grip, the click
// permission, the cell selector; then the modifier the press carries. True when the press ends here.
bool TZvStringGrid::TPrivate::PressTakenBeforeCell(TWMMouse& Message, TCellPress& p, TGridCoord cell)
{
    const bool editing = q->Options().Contains(goEditing);
    if (FSelectionResizer && FSelectionRectangle && OnResizeHandle(p.X, p.Y) &&
        PressResizeGrip(Message, cell, true))
        return true;

    if (editing && p.RangeEdit && !PointInGridRect(cell.X, cell.Y, p.SelBefore))
        q->SetOptions(q->Options() - goEditing);

    if (q->OnCanClickCell && cell.X >= 0 && cell.Y >= 0) {
        bool allow = true;
        q->OnCanClickCell(q, cell.Y, cell.X, allow);
        if (!allow) return true;
    }

    if (FCellSelectorMode) {
        q->CellClickHook(cell.X, cell.Y);
        return true;
    }
    if (FMouseSelectMode == TMouseSelectMode::msResize && PressResizeGrip(Message, cell, false)) return true;

    if (GetKeyState(VK_MENU) < 0) p.Shift.Include(ssAlt);
    else if (GetKeyState(VK_SHIFT) < 0) p.Shift.Include(ssShift);
    else if (GetKeyState(VK_CONTROL) < 0) p.Shift.Include(ssCtrl);

    return false;
}

// A new press forgets the last one: the disjunct cells, the lookup text, the move and sizing
// state; the sizing cell and the press point are taken anew.
void TZvStringGrid::TPrivate::PressResetsState(const TCellPress& p, TGridCoord cell)
{
    if (FMouseActions->DisjunctCellSelect() && !p.Shift.Contains(ssCtrl) && cell.X >= q->FixedCols() &&
        cell.Y >= q->FixedRows() && !q->IsFixed(cell.X, cell.Y)) {
        FSelectedCells->Clear();
        q->Invalidate();
    }

    q->SetIncrSearchText(String());
    FSelectionClick = false;
    FPushedCellButton = {-1, -1};
    FOldKeepLeftCol = q->LeftCol();
    FMoveColInd = -1;
    FMoveRefused = false;
    FMoveRowInd = -1;
    FDragScrolledUp = false;
    {
        // The cell before and above the point along the columns (to its right
        // where they run from the right): in column 0 only above, in row 0 only before.
        const int px = cell.X == 0 ? p.X : q->UseRightToLeftAlignment() ? p.X + 5 : p.X - 5;
        const int py = cell.Y == 0 ? p.Y : p.Y - 4;
        FSizingCell = q->MouseCoord(px, py);
        if (FSizingCell.X >= 0 && FSizingCell.Y >= 0) {
            FSizingColWidth = q->ColWidths(FSizingCell.X);
            FSizingRowHeight = q->RowHeights(FSizingCell.Y);
            // Taken here as well as below: a press past the last column or row
            // ends before that point, yet may still size the border it grabbed,
            // and the sizing hint must not measure from an earlier press.
            FPressCornerDist = PressCornerDistance(p.X, p.Y);
        }
    }
    FPressPos = {p.X, p.Y};
    // The list-view look draws a hot header pressed.
    if (FLook == TGridLook::glListView && FHotFixedCell.X >= 0 &&
        (FHotFixedCell.X < q->FixedCols() || FHotFixedCell.Y < q->FixedRows()))
        q->RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
}

// The press's cell: fixed or not, its rectangle, the spin button pressed, whether it may be edited.
void TZvStringGrid::TPrivate::PressClassifiesCell(TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const int rc = p.RCol;
    p.FixedCell = cell.X < q->FixedCols() || cell.Y < q->FixedRows();
    p.FixedByRule = !p.FixedCell && q->IsFixed(cell.X, cell.Y);
    if ((p.FixedCell || p.FixedByRule) && !PressAwayEndsEdit(*this)) return;
    p.CellRect = q->CellRect(cell.X, cell.Y);
    PressFixedButtonLook(p);

    // The spin buttons end the cell along the columns, as they are drawn.
    if (!FDesignTime && FControlLook->SpinButtonsAlwaysVisible() && q->QueryHasSpinEdit(rc, cell.Y) &&
        PointMirror(p.X) >= CellMirror(p.CellRect).Right - 18) {
        if (p.Y > (p.CellRect.Top + p.CellRect.Bottom) / 2) FSpinDown = true;
        else FSpinUp = true;
    }

    p.EditAllowed = q->Options().Contains(goEditing) || p.RangeEdit;
    q->QueryCellEditable(rc, cell.Y, p.EditAllowed);
}

// A press on a merged cell goes to its base cell, scrolled into view first.
void TZvStringGrid::TPrivate::PressOnMergedBase(TWMMouse& Message, TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const int rc = p.RCol;
    if (!q->IsMergedCell(rc, cell.Y) || p.FixedCell || q->OnMouseDown) return;
    // The base grid sees the press on the base cell, so the base cell must be
    // on screen: one scrolled out comes back into view first. The base cell
    // opens the area: at its right end in a grid laid out right to left.
    if (cell.X >= q->FixedCols() && cell.X < q->LeftCol()) q->SetLeftCol(cell.X);
    if (cell.Y >= q->FixedRows() && cell.Y < q->TopRow()) q->SetTopRow(cell.Y);
    p.CellRect = q->CellRect(cell.X, cell.Y);
    p.X = q->UseRightToLeftAlignment() ? p.CellRect.Right - 3 : p.CellRect.Left + 2;
    Message.SetPos({p.X, p.CellRect.Top + 2});
}

// The press on a normal cell: the direct edit's focus, the range edit's editing switched off, a cell
// fixed by the rules clicked, else the cell selected and its editor opened.
void TZvStringGrid::TPrivate::PressSelectsAndEdits(TWMMouse& Message, TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const int rc = p.RCol;
    p.ComboCell = FControlLook->DropDownAlwaysVisible() && !p.FixedCell && q->QueryHasComboBox(rc, cell.Y);
    p.DirectEdit = FMouseActions->DirectEdit() || p.ComboCell;
    if ((p.EditAllowed || (FMouseActions->EditOnDblClickOnly() && p.ComboCell)) && p.DirectEdit) {
        q->HideInplaceEdit();
        if (q->CanFocus()) q->SetFocus();
    }

    const TGridRect& before = p.SelBefore;
    p.SecondClick = before.Left == cell.X && before.Right == cell.X && before.Top == cell.Y && before.Bottom == cell.Y;
    bool editingOff = false;
    if (!p.SecondClick && p.RangeEdit && !p.FixedCell && !p.EditAllowed) {
        q->SetOptions(q->Options() - goEditing);
        editingOff = true;
    }

    if (p.FixedByRule) {
        const bool footerRow = FFloatingFooter->Visible() && cell.Y == q->RowCount() - 1 &&
                               FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow;
        if (!footerRow && q->OnClickCell) q->OnClickCell(q, cell.Y, cell.X);
        return;
    }

    // Raised before the press may open an editor, which reads it as it takes the focus;
    // a press that opened none leaves it down.
    const bool wasEditing = FInEditMode;
    SetLButFlg(true);
    PressSelectCell(Message, p);
    // A held press selected nothing: it remembers no cell to check and opens no editor.
    if (FPressHeld) {
        SetLButFlg(false);
        return;
    }
    PressEditCell(p);
    if (wasEditing || !FInEditMode) SetLButFlg(false);

    if (editingOff) q->FGridState = gsSelecting;
}

// How far past the sizing cell's far corner the press stood, counted along
// the columns as the sized width is.
TPoint TZvStringGrid::TPrivate::PressCornerDistance(int X, int Y) const
{
    const TRect sized = CellMirror(q->CellRect(FSizingCell.X, FSizingCell.Y));
    return {PointMirror(X) - sized.Right, Y - sized.Bottom};
}

// A press on the selection's resize grip copies the selection, so that the
// release can fill the resized one; the cursor stays where it was.
bool TZvStringGrid::TPrivate::PressResizeGrip(TWMMouse& Message, const TGridCoord& Cell, bool Inherit)
{
    (void)Cell;
    const TGridRect sel = q->Selection();
    const TGridCoord current{q->Col(), q->Row()};
    if (Inherit) q->FGridState = gsSelecting;
    FResizeSelection = sel;
    q->CopySelectionToClipboard();
    FMouseResize = true;
    if (!Inherit) return true;
    if (!q->Options().Contains(goEditing) && !FMouseActions->RangeSelectAndEdit())
        q->TBaseGrid::WndProc(Message.Message);
    q->SetSelection(sel);
    FForceSelect = true;
    const TScopeExit forced([this] { FForceSelect = false; });
    q->TBaseGrid::FocusCell(current.X, current.Y, false);
    q->SetSelection(sel);
    q->MouseMove(KeyboardStateToShiftState(), Message.XPos(), Message.YPos());
    Message.Result = 1;
    return true;
}

// The grip stands at the selection's last corner, so its drag moves that
// corner and the first one stays, wherever the current cell is; editing or
// not, the drag stretches the selection.
bool TZvStringGrid::DragStretchesRange(TGridCoord& Fixed) const
{
    if (d->FMouseResize && GridState() == gsSelecting) {
        Fixed = d->FResizeSelection.TopLeft();
        return true;
    }
    return TBaseGrid::DragStretchesRange(Fixed);
}

// A press on a fixed column's right border (or a fixed row's bottom one)
// that the pointer was flagged over starts sizing it.
bool TZvStringGrid::TPrivate::PressFixedSizing(int X, int Y)
{
    if (FDesignTime) return false;
    // The move that flagged the border left the index of its column or row.
    if (FFixedSizingHover && FFixedSizingIndex >= 0) {
        FFixedSizing = true;
        DrawFixedSizingLine(true, X);
        return true;
    }
    if (FFixedRowSizingHover && FFixedRowSizingIndex >= 0) {
        FFixedRowSizing = true;
        DrawFixedSizingLine(false, Y);
        return true;
    }
    return false;
}

// With FixedAsButtons a pressed fixed cell is drawn sunken until the release.
void TZvStringGrid::TPrivate::PressFixedButtonLook(const TCellPress& p)
{
    if (!FFixedAsButtons || !q->Options().Contains(goFixedVertLine) || !q->Options().Contains(goFixedHorzLine)) return;
    if (!p.FixedCell && !p.FixedByRule) return;
    const TGridCoord cell = p.Cell;
    if (cell.X == 0 && q->IsNode(q->RealRowIndex(cell.Y)) && q->IsInNodeButton(cell.Y, p.X)) return;
    FPushedFixed = true;
    FPushedCellButton = cell;
    q->RepaintCell(cell.X, cell.Y);
}

// Column 0 of a grid with nodes: the glyph expands or contracts the node (in
// a header: all nodes).
bool TZvStringGrid::TPrivate::PressNodeGlyph(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    if (cell.X != 0 || !q->HasNodes()) return false;
    const int rr = q->RealRowIndex(cell.Y);
    if (cell.Y < q->FixedRows()) {
        if (!q->IsNode(rr) || !q->IsInNodeButton(cell.Y, p.X) || !FMouseActions->NodeAllExpandContract()) return false;
        if (q->GetNodeState(rr)) q->ExpandAll();
        else q->ContractAll();
        q->SetNodeState(rr, !q->GetNodeState(rr));
        return true;
    }
    if (q->IsNode(rr) && q->IsInNodeButton(cell.Y, p.X)) {
        if (q->OnMouseDown) q->OnMouseDown(q, TMouseButton::mbLeft, p.Shift, p.X, p.Y);
        if (q->OnClickCell) q->OnClickCell(q, cell.Y, cell.X);
        bool allow = true;
        if (q->GetNodeState(rr)) {
            if (q->OnBeforeExpandNode) q->OnBeforeExpandNode(q, cell.Y, rr, allow);
            if (allow) {
                q->ExpandNode(rr);
                if (q->OnExpandNode) q->OnExpandNode(q, cell.Y, rr);
            }
        } else {
            if (q->OnBeforeContractNode) q->OnBeforeContractNode(q, cell.Y, rr, allow);
            if (allow) {
                q->ContractNode(rr);
                if (q->OnContractNode) q->OnContractNode(q, cell.Y, rr);
            }
        }
        if (FMouseActions->MoveRowOnNodeClick()) q->SetRow(DisplayedRowOfReal(rr));
        return true;
    }
    return false;
}

// Elsewhere in the node column of a data row the press only reports itself,
// unless the column selects rows or sizes them.
bool TZvStringGrid::TPrivate::PressNodeColumn(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    if (cell.X != 0 || !q->HasNodes() || cell.Y < q->FixedRows()) return false;
    if (!FMouseActions->RowSelect() && !q->Options().Contains(goRowSizing)) {
        if (q->OnMouseDown) q->OnMouseDown(q, TMouseButton::mbLeft, p.Shift, p.X, p.Y);
        if (q->OnClickCell) q->OnClickCell(q, cell.Y, cell.X);
        return true;
    }
    return false;
}

// A press on a selected cell may start dragging it away; whether it does is
// decided when the pointer moves, and a release without a drag selects it.
bool TZvStringGrid::TPrivate::PressOleDragStart(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    if (!q->DragDropSettings() || !q->DragDropSettings()->OleDropSource() || q->Options().Contains(goEditing))
        return false;
    const bool selected = PointInGridRect(cell.X, cell.Y, p.SelBefore) && !p.FixedCell;
    const bool header = cell.Y < q->FixedRows() && !FEnhRowColMove;
    if (!selected && !header) return false;
    if (q->HasButton(p.RCol, cell.Y) || q->HasCheckBox(p.RCol, cell.Y)) return false;
    if ((FMouseActions->ColSelect() || FMouseActions->AllSelect()) && cell.Y < q->FixedRows()) return false;
    if (q->Options().Contains(goColSizing) && !(p.X > p.CellRect.Left + 3 && p.X < p.CellRect.Right - 3)) return false;
    if (q->CanFocus()) q->SetFocus();
    if (q->OnMouseDown) q->OnMouseDown(q, TMouseButton::mbLeft, p.Shift, p.X, p.Y);
    FSelectionClick = true;
    if (q->OnClickCell) q->OnClickCell(q, cell.Y, cell.X);
    return true;
}

// Disjunct row and column selection: Shift extends, Ctrl (or the no-Ctrl
// mode) on a selected row or column marks it for deselecting at the release,
// a plain press starts a new selection.
bool TZvStringGrid::TPrivate::PressDisjunctRowsCols(TWMMouse& Message, const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    TMouseActions* ma = FMouseActions.get();
    const bool ctrlLike = p.Shift.Contains(ssCtrl) || GetKeyState(VK_CONTROL) < 0;
    if (ma->DisjunctRowSelect() && cell.Y >= q->FixedRows() && !(cell.X == 0 && ma->HotmailRowSelect())) {
        if (p.Shift.Contains(ssShift)) {
            q->TBaseGrid::WndProc(Message.Message);
            q->SetSelection(GridRect({cell.X, cell.Y}, {p.SelBefore.Left, p.SelBefore.Top}));
            return true;
        }
        const int key = ma->RowSelectPersistent() ? q->RealRowIndex(cell.Y) : cell.Y;
        if ((ctrlLike || ma->DisjunctRowSelectNoCtrl()) && q->GetRowSelect(key)) {
            FDeselect = true;
        } else if (!ctrlLike && !ma->DisjunctRowSelectNoCtrl()) {
            FMouseDown = true;
            if (!p.Shift.Contains(ssAlt)) q->ClearRowSelect();
        }
    }
    if (ma->DisjunctColSelect() && cell.X >= q->FixedCols()) {
        if (ctrlLike && q->GetColSelect(cell.X)) {
            FDeselect = true;
        } else if (!ctrlLike) {
            FMouseDown = true;
            q->ClearColSelect();
        }
    }
    return false;
}

// A radio group that may change picks the option under the press.
bool TZvStringGrid::TPrivate::PressRadioGroup(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    if (!q->IsRadio(p.RCol, cell.Y) || !(p.EditAllowed || FControlLook->RadioAlwaysActive())) return false;
    q->HideInplaceEdit();
    q->RadioGroupClick(cell.X, cell.Y, p.X - p.CellRect.Left, p.Y - p.CellRect.Top);
    if (q->CanFocus()) q->SetFocus();
    return true;
}

// A rating, a cell button or an expand button takes the press.
bool TZvStringGrid::TPrivate::PressCellWidget(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const int rc = p.RCol;

    if (q->HasRating(rc, cell.Y) && p.EditAllowed) {
        q->HideInplaceEdit();
        // 9 pixels per half star.
        double value = ((p.X - p.CellRect.Left) / 9) / 2.0;
        if (q->FireRatingChange(cell.X, cell.Y, value)) {
            q->SetFloats(rc, cell.Y, value);
            q->RepaintCell(cell.X, cell.Y);
        }
        return true;
    }

    if (q->HasButton(rc, cell.Y) || q->HasExpand(rc, cell.Y)) {
        q->HideInplaceEdit();
        if (!p.FixedCell && !p.FixedByRule) {
            FForceSelect = true;
            JumpToCell(cell.X, cell.Y);
            FForceSelect = false;
        }
        // The button's rectangle and look are asked by displayed column, the expand glyph's by real one.
        const TRect btn =
            q->HasButton(rc, cell.Y) ? q->CellButtonRect(cell.X, cell.Y) : q->ExpandButtonRect(rc, cell.Y);
        if (p.X >= btn.Left && p.X < btn.Right && p.Y >= btn.Top && p.Y < btn.Bottom) {
            if (q->HasButton(rc, cell.Y)) q->PushButton(cell.X, cell.Y, true);
            FPushedCellButton = cell;
            q->SetMouseCapture(true);
            if (q->OnClickCell) q->OnClickCell(q, cell.Y, cell.X);
            return true;
        }
    }
    return false;
}

// Links in the cell: a plain URL text, or an anchor or a form control of its markup.
bool TZvStringGrid::TPrivate::PressCellLink(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const int rc = p.RCol;
    const String text = q->GetCellEx(rc, cell.Y);
    const bool html = FEnableHTML && CellTextKind(text, true) == ctHTML;
    if (!FURLShow && !html) return false;
    String anchor;
    THTMLDrawResult hit;
    if (!html && FURLShow && IsURLText(text)) anchor = text;
    else if (html && HitTestMarkup(cell.X, cell.Y, p.X, p.Y, hit)) anchor = hit.AnchorVal;
    if (!anchor.isEmpty()) {
        bool autoHandle = true;
        const bool control = anchor == QStringLiteral("ctrl");
        bool canEdit = control && (q->Options().Contains(goEditing) || p.RangeEdit) && !q->GetReadOnly(rc, cell.Y);
        if (control) q->FireCanEditCell(rc, cell.Y, canEdit);
        if (canEdit) {
            PressCellControl(cell.X, cell.Y, hit);
            autoHandle = false;
        } else if (q->OnAnchorClick) {
            q->OnAnchorClick(q, cell.Y, cell.X, anchor, autoHandle);
        }
        if (autoHandle && !control) q->OpenCellLink(anchor);
        return true;
    }
    if (html && text.toUpper().contains(QStringLiteral("<CONTROL"))) {
        if (q->OnClickCell) q->OnClickCell(q, cell.Y, cell.X);
        q->HideInplaceEdit();
        q->SetSelection({cell.X, cell.Y, cell.X, cell.Y});
        return true;
    }
    return false;
}

// From the fixed cells: the corner selects all, a row header rows, a column header columns; a header
// cell also becomes the one a move would take.
void TZvStringGrid::TPrivate::PressFixedCell(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const TGridRect& selBefore = p.SelBefore;
    // The mode the pointer showed decides: on a sizing border it is msNormal,
    // so a press there sizes the column or row and selects nothing.
    const TMouseSelectMode mode = FMouseSelectMode;
    const TGridRect old = q->Selection();
    if (cell.X < q->FixedCols() && cell.Y < q->FixedRows() && FMouseActions->AllSelect() &&
        q->Options().Contains(goRangeSelect) && mode == TMouseSelectMode::msAll) {
        if (q->CanFocus()) q->SetFocus();
        q->ExportNotification(TGridExportState::esExportStart, -1);
        q->ExportNotification(TGridExportState::esExportNewRow, q->RowCount() - 1);
        q->ExportNotification(TGridExportState::esExportDone, -1);
        TGridRect all{q->FixedCols(), q->FixedRows(), q->ColCount() - 1, q->RowCount() - 1};
        q->SelectRangeHook(all);
        q->SetSelection(all);
        q->ExitHook();
        if (FActiveCellShow) q->Invalidate();
    } else if (cell.X < q->FixedCols() && cell.Y >= q->FixedRows() && FMouseActions->RowSelect() &&
               mode == TMouseSelectMode::msRow) {
        if (q->EditorMode() && q->CanFocus()) q->SetFocus();
        ClearDisjunctCellsForLines();
        const int top = p.Shift.Contains(ssShift) ? selBefore.Top : cell.Y;
        q->SetSelection(GridRect({q->FixedCols(), top}, {q->ColCount() - 1, cell.Y}));
        q->ExitHook();
        FMouseSelectStart = cell.Y;
        if (FActiveCellShow) q->RepaintActiveCellHeaders(old.Left, old.Top, cell.X, cell.Y);
        if (FRowIndicator && !FRowIndicator->Empty()) q->RepaintCell(0, cell.Y);
    } else if (cell.Y < q->FixedRows() && cell.X >= q->FixedCols() && FMouseActions->ColSelect() &&
               q->Options().Contains(goRangeSelect) && mode == TMouseSelectMode::msColumn) {
        if (q->EditorMode() && q->CanFocus()) q->SetFocus();
        ClearDisjunctCellsForLines();
        int from = cell.X;
        if (p.Shift.Contains(ssShift)) from = cell.X < selBefore.Left ? selBefore.Right : selBefore.Left;
        q->SetSelection(GridRect({from, q->FixedRows()}, {cell.X, q->RowCount() - 1}));
        q->ExitHook();
        FMouseSelectStart = cell.X;
        if (FActiveCellShow) q->RepaintActiveCellHeaders(old.Left, old.Top, cell.X, cell.Y);
    }
    if (cell.Y < q->FixedRows() && cell.X >= q->FixedCols()) FMoveIndex = cell.X;
    else if (cell.X < q->FixedCols() && cell.Y >= q->FixedRows()) FMoveIndex = cell.Y;
}

// Whole rows or columns picked from their headers replace a disjunct cell selection.
void TZvStringGrid::TPrivate::ClearDisjunctCellsForLines()
{
    if (!FMouseActions->DisjunctCellSelect() || FSelectedCells->Count() == 0) return;
    FSelectedCells->Clear();
    q->Invalidate();
}

// A check box or radio button under the press toggles (in a header, the whole column's follow).
bool TZvStringGrid::TPrivate::PressCellCheck(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const int rc = p.RCol;
    // Column 0 under HotmailRowSelect holds the row check boxes, which pick rows even without editing.
    const bool hotmail = cell.X == 0 && FMouseActions->HotmailRowSelect();
    if (!((p.EditAllowed || FControlLook->CheckAlwaysActive() || hotmail) &&
          (q->HasCheckBox(rc, cell.Y) || q->HasRadioButton(rc, cell.Y)) && q->IsInCheckBox(rc, cell.Y, p.X, p.Y)))
        return false;
    q->HideInplaceEdit();
    if (q->CanFocus()) q->SetFocus();
    const bool radio = q->HasRadioButton(rc, cell.Y);
    // The row check boxes show the row selection: the press changes that, not a cell value.
    bool before = false;
    q->GetCheckBoxState(rc, q->RealRowIndex(cell.Y), before);
    if (radio) {
        q->SelectCellRadioButton(rc, cell.Y, true);
        if (q->OnRadioButtonClick) q->OnRadioButtonClick(q, cell.X, cell.Y);
    } else if (!hotmail) {
        q->ToggleCellCheckBox(rc, cell.Y, true);
    }
    if (FShowModified->Enabled()) {
        q->SetShownRowModified(cell.Y, true);
        q->RepaintCell(0, cell.Y);
    }
    if (hotmail && cell.Y >= q->FixedRows()) {
        q->SetSelection({q->FixedCols(), cell.Y, q->ColCount() - 1, cell.Y});
        const int rr = q->RealRowIndex(cell.Y);
        q->SetRowSelect(rr, !q->GetRowSelect(rr));
        if (rr != cell.Y) q->RepaintCell(0, cell.Y);
        if (q->Row() == cell.Y && !q->GetRowSelect(rr)) q->HideSelection();
    }
    bool state = !before;
    if (!hotmail) q->GetCheckBoxState(rc, q->RealRowIndex(cell.Y), state);
    if (!FNavigation->AlwaysEdit() && !p.FixedCell) q->TBaseGrid::FocusCell(cell.X, cell.Y, true);
    if (!radio) q->FireCheckBoxClick(cell.X, cell.Y, state);
    if (FHideFocusRect) q->RepaintCell(cell.X, cell.Y);
    if (cell.Y < q->FixedRows() && FMouseActions->CheckAllCheck()) {
        for (int r = q->FixedRows(); r < q->RowCount(); ++r) {
            if (FMouseActions->HotmailRowSelect()) q->SetRowSelect(SelectionRow(r), state);
            else if (q->HasCheckBox(rc, r)) q->SetCheckBoxState(rc, r, state);
        }
        q->Invalidate();
    }
    if (q->OnMouseDown) q->OnMouseDown(q, TMouseButton::mbLeft, KeyboardStateToShiftState(), p.X, p.Y);
    q->Click();
    return true;
}

// The platform grid's own press selects the cell; the view keeps its place where the options ask.
void TZvStringGrid::TPrivate::PressSelectCell(TWMMouse& Message, const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const bool keepLeft = q->Options().Contains(goRowSelect) && FNavigation->KeepHorizScroll();
    const int leftBefore = q->LeftCol();
    const int topBefore = q->TopRow();
    // A press on the partly shown row or column at the far edge, or on the
    // first shown column of a grid scrolled right, scrolls the cell in.
    const bool edgePress = (cell.Y == q->TopRow() + q->VisibleRowCount() && cell.Y < q->RowCount()) ||
                           (cell.X == q->LeftCol() + q->VisibleColCount() && cell.X < q->ColCount()) ||
                           (cell.X == q->LeftCol() && q->LeftCol() > q->FixedCols());
    if (keepLeft) q->BeginUpdate();
    const bool alwaysEdit = FNavigation->AlwaysEdit();
    FNavigation->SetAlwaysEdit(false);
    q->TBaseGrid::WndProc(Message.Message);
    FNavigation->SetAlwaysEdit(alwaysEdit);
    if (keepLeft) {
        q->SetLeftCol(leftBefore);
        q->EndUpdate();
    }
    // The scroll-in would otherwise carry on as a range drag from the new place.
    if (edgePress && q->GridState() == gsSelecting && FMouseActions->NoAutoRangeScroll()) q->FGridState = gsNormal;
    if (q->TopRow() != topBefore && FMouseActions->NoScrollOnPartialRow()) {
        q->SetTopRow(topBefore);
        // No drag may grow from a press whose row has been scrolled back out.
        q->Perform(WM_LBUTTONUP, 0, Message.Message.LParam);
    }

    if (!(cell.Y < q->FixedRows() && q->Options().Contains(goColSizing) && NearVerticalBorder(p.CellRect, p.X)) &&
        q->OnClickCell)
        q->OnClickCell(q, cell.Y, cell.X);
}

// After the selection: the editor opens on a merged cell clicked again, or at once where editing is direct.
void TZvStringGrid::TPrivate::PressEditCell(const TCellPress& p)
{
    const TGridCoord cell = p.Cell;
    const int rc = p.RCol;
    if (q->OnCellValidate) q->RememberOldCell(cell.X, cell.Y);

    if (q->IsMergedCell(rc, cell.Y) && !p.FixedCell && p.EditAllowed && (p.SecondClick || FMouseActions->DirectEdit()))
        q->ShowInplaceEdit();

    const bool dblClickCombo = FMouseActions->EditOnDblClickOnly() && p.ComboCell;
    if (p.DirectEdit && !p.FixedCell && (p.EditAllowed || dblClickCombo) && p.X > p.CellRect.Left + 3 &&
        p.X < p.CellRect.Right - 3 && !q->IsCheckOrButtonCell(rc, cell.Y)) {
        if (dblClickCombo) {
            q->SetOptions(q->Options() + goEditing);
            if (q->CanFocus()) q->SetFocus();
        }
        bool allow = true;
        if (cell.Y != q->Row() && q->OnRowChanging) q->OnRowChanging(q, q->Row(), cell.Y, allow);
        if (cell.X != q->Col() && q->OnColChanging) q->OnColChanging(q, q->Col(), cell.X, allow);
        if ((cell.X != q->Col() || cell.Y != q->Row()) && q->OnCellChanging)
            q->OnCellChanging(q, q->Row(), q->Col(), cell.Y, cell.X, allow);
        if (allow) {
            JumpToCell(cell.X, cell.Y);
            q->RememberOldCell(cell.X, cell.Y);
            q->ShowInplaceEdit();
        }
    }
}

// What of the cell's markup lies under a client point: an anchor's HREF, or
// "ctrl" with the form control's ID, type, value and rectangle. The markup is
// laid out in the rectangle the painter gives it, with the cell's font, so a
// press lands on what the user sees there.
bool TZvStringGrid::TPrivate::HitTestMarkup(int ACol, int ARow, int X, int Y, THTMLDrawResult& Result,
                                            const String& ControlID)
{
    const int RCol = q->RealColIndex(ACol);
    const String text = q->GetCellEx(RCol, ARow);
    const TRect r = MarkupTextRect(ACol, ARow);
    if (r.Width() <= 0 || r.Height() <= 0) return false;

    TCanvas& canvas = *q->Canvas();
    TBrush brush;
    TGridDrawState state;
    q->GetFontProperties(ACol, RCol, false, &brush, canvas.Font(), state, ARow);
    if (FZoomFactor != 0) canvas.Font()->SetSize(canvas.Font()->Size() + FZoomFactor);
    THTMLDrawParams params = CellMarkupParams();
    // The markup is laid out as it was painted, mirrored in a grid laid out right to left.
    TCanvasOrientation orientation(canvas, MirrorsCells(), MirrorWidth());
    params.XPos = X >= 0 ? canvas.DeviceX(X) : X;
    params.YPos = Y;
    params.CheckHotSpot = true;
    Result = THTMLDrawResult{};
    Result.ControlID = ControlID;
    const bool hit = DrawHTMLText(canvas, text, r, params, Result) && !Result.AnchorVal.isEmpty();
    // What the caller places by these stands where the user sees it.
    if (!Result.ControlRect.IsEmpty()) Result.ControlRect = CellMirror(Result.ControlRect);
    if (!Result.HoverRect.IsEmpty()) Result.HoverRect = CellMirror(Result.HoverRect);
    return hit;
}

// A press on an editable form control of the cell's markup: buttons go down,
// check boxes and radio buttons change their value, text controls open.
void TZvStringGrid::TPrivate::PressCellControl(int ACol, int ARow, const THTMLDrawResult& Hit)
{
    const int rc = q->RealColIndex(ACol);
    if (FHTMLControlEditing) q->CellControlExit(q);
    String text = q->GetCellEx(rc, ARow);
    const String type = Hit.ControlType.toUpper();
    String value = Hit.ControlValue;
    FHTMLControlID = Hit.ControlID;
    if (type == QStringLiteral("BUTTON")) {
        FHTMLButtonDown = true;
        FHTMLButtonCell = {ACol, ARow};
        q->RepaintCell(ACol, ARow);
    } else if (type == QStringLiteral("CHECK")) {
        FindControlTag(text, Hit.ControlID, value);
        value = value.toUpper() == QStringLiteral("TRUE") ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
        if (SetControlValue(text, Hit.ControlID, value)) q->SetCellEx(rc, ARow, text);
    } else if (type == QStringLiteral("RADIO")) {
        text = ClearRadioControls(text);
        value = QStringLiteral("TRUE");
        if (SetControlValue(text, Hit.ControlID, value)) q->SetCellEx(rc, ARow, text);
    }
    if (q->OnControlClick) q->OnControlClick(q, ARow, ACol, Hit.ControlID, type, value);
    if (type == QStringLiteral("EDIT") || type == QStringLiteral("PASSWORD") || type == QStringLiteral("MASK") ||
        type == QStringLiteral("COMBO"))
        q->ShowCellControl(ACol, ARow, Hit.ControlRect);
}

