// Selection: the selection rectangle, selected rows and columns, disjunct row,
// column and cell selection and the selection's queries and text. Beside it
// the steps that act on the current cell or a range: moving to a cell,
// repainting, the checking pass and keeping the last row clear of the footer.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvStringGridCheck.h"

#include "platform/RichText.h"

#include <QTextDocument>

#include <algorithm>
#include <cstdlib>

namespace {
// Grows a flag list to hold index; new entries are clear.
template <class List>
void GrowTo(List& list, int index)
{
    // Resizing only when index is past the end keeps existing flags; for example a list of size 3
    // and index 5 becomes size 6, with entries 3 to 5 false.
    if (int(list.size()) <= index) list.resize(std::size_t(index) + 1, false);
}

// With RowSelectPersistent the row flags are kept by real row: the row that
// shows a flag is the displayed one.
int ShownRowOfFlag(const TZvStringGrid& grid, bool persistent, int row)
{
    // Flag indices are real rows when persistent, so a repaint needs the displayed row; otherwise
    // flag index and shown row are the same.
    return persistent ? grid.DisplRowIndex(row) : row;
}

}   // namespace

// ---- The selection rectangle ---------------------------------------------------------------------------
void TZvStringGrid::SetSelection(const TGridRect& Value)
{
    // When the active cell is shown, header row 0 and header column 0 are repainted so their
    // marking of the current row and column follows the new rectangle.
    TBaseGrid::SetSelection(Value);
    if (d->FActiveCellShow) {
        InvalidateRow(0);
        InvalidateCol(0);
    }
    // The active row's colour covers the merged areas the row holds.
    if (ActiveRowShow()) InvalidateRow(Value.Bottom);
}

// Maps a shown row to its index in FRowSelect; this is the inverse of ShownRowOfFlag.
int TZvStringGrid::TPrivate::SelectionRow(int ARow) const
{
    return FMouseActions->RowSelectPersistent() ? q->RealRowIndex(ARow) : ARow;
}

void TZvStringGrid::SelectRows(int RowIndex, int RCount)
{
    // Clamps the count so the range ends at the last row; for example RowCount 10, RowIndex 8 and
    // RCount 5 give RCount 2.
    if (RowIndex + RCount > RowCount()) RCount = RowCount() - RowIndex;
    if (!d->FMouseActions->DisjunctRowSelect()) {
        // Without disjunct rows the range becomes one rectangle across every non-fixed column.
        SetSelection(TGridRect{FixedCols(), RowIndex, ColCount() - 1, RowIndex + RCount - 1});
    } else {
        // The range is of shown rows; a real row may lie past RowCount when rows above it are hidden.
        for (int r = RowIndex; r < RowIndex + RCount && r < RowCount(); ++r) SetRowSelect(d->SelectionRow(r), true);
    }
    // Column 0 holds the row indicator, so it is repainted to match the new selection.
    if (!d->FRowIndicator->Empty()) RepaintCol(0);
    d->FSelectionChanged = false;
}

void TZvStringGrid::UnSelectRows(int RowIndex, int RCount)
{
    // Only disjunct row flags are cleared; a rectangle selection is left unchanged.
    if (d->FMouseActions->DisjunctRowSelect()) {
        for (int r = RowIndex; r < RowIndex + RCount && r < RowCount(); ++r) SetRowSelect(d->SelectionRow(r), false);
    }
    d->FSelectionChanged = false;
}

void TZvStringGrid::SelectCols(int ColIndex, int CCount)
{
    if (!d->FMouseActions->DisjunctColSelect()) {
        // The rectangle runs from the first non-fixed row to the very last row, footers included.
        SetSelection(TGridRect{ColIndex, FixedRows(), ColIndex + CCount - 1, RowCount() - 1});
        return;
    }
    // The loop stops at ColCount, so a range reaching past the last column is cut short there.
    for (int c = ColIndex; c < ColIndex + CCount && c < ColCount(); ++c) SetColSelect(c, true);
}

void TZvStringGrid::UnSelectCols(int ColIndex, int CCount)
{
    if (!d->FMouseActions->DisjunctColSelect()) return;
    for (int c = ColIndex; c < ColIndex + CCount && c < ColCount(); ++c) SetColSelect(c, false);
}

void TZvStringGrid::SelectRange(int FromCol, int ToCol, int FromRow, int ToRow)
{
    // The current cell is moved to the far corner first, and the rectangle is written only after
    // both moves.
    SetRow(ToRow);
    SetCol(ToCol);
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

void TZvStringGrid::ClearRowSelect()
{
    // Flags are written directly rather than through SetRowSelect, so neither row event fires and
    // only rows that were set get repainted.
    const bool persistent = d->FMouseActions->RowSelectPersistent();
    for (std::size_t r = 0; r < d->FRowSelect.size(); ++r) {
        if (!d->FRowSelect[r]) continue;
        d->FRowSelect[r] = false;
        RepaintRow(ShownRowOfFlag(*this, persistent, int(r)));
    }
    // The list of selected rows is emptied along with the flags.
    d->FSelectedRows->Clear();
}

void TZvStringGrid::ClearColSelect()
{
    // Only columns whose flag was set are repainted.
    for (std::size_t c = 0; c < d->FColSelect.size(); ++c) {
        if (!d->FColSelect[c]) continue;
        d->FColSelect[c] = false;
        RepaintCol(int(c));
    }
}

// ---- Disjunct row and column flags ----------------------------------------------------------------------
bool TZvStringGrid::GetRowSelect(int ARow)
{
    // A negative row is never valid, whatever RowSelectPersistent lets past beyond the end.
    if (ARow < 0 || (ARow >= RowCount() + NumHiddenRows() && !d->FMouseActions->RowSelectPersistent()))
        throw EZvGridError(QStringLiteral("Invalid row %1 accessed").arg(ARow));
    // In disjunct mode a read grows the flag list, so a row never written reads as false.
    if (d->FMouseActions->DisjunctRowSelect()) {
        GrowTo(d->FRowSelect, ARow);
        return d->FRowSelect[std::size_t(ARow)];
    }
    // Otherwise the row counts as selected when it lies within the rectangle, whichever of Top and
    // Bottom is larger.
    const TGridRect sel = Selection();
    return ARow >= std::min(sel.Top, sel.Bottom) && ARow <= std::max(sel.Top, sel.Bottom);
}

void TZvStringGrid::SetRowSelect(int ARow, bool Value)
{
    // Hidden rows are part of the valid range; when the grid has only fixed rows, any non-negative
    // row passes.
    if (ARow < 0 || (ARow >= RowCount() + NumHiddenRows() && RowCount() > FixedRows()))
        throw EZvGridError(QStringLiteral("Invalid row accessed"));
    const bool known = ARow < int(d->FRowSelect.size());
    // The handler is asked only when the flag would change or the row has no entry yet; setting
    // allow to false leaves the flag, the list and the display untouched.
    if (!known || d->FRowSelect[std::size_t(ARow)] != Value) {
        bool allow = true;
        if (OnRowDisjunctSelect) OnRowDisjunctSelect(this, ARow, Value, allow);
        if (!allow) return;
    }
    GrowTo(d->FRowSelect, ARow);
    const bool was = d->FRowSelect[std::size_t(ARow)];
    // Only a real change is repainted, at the row where the flag is shown.
    if (was != Value) RepaintRow(ShownRowOfFlag(*this, d->FMouseActions->RowSelectPersistent(), ARow));
    d->FRowSelect[std::size_t(ARow)] = Value;
    if (Value) {
        // FSelectedRows keeps each non-fixed row at most once; a fixed row can carry a flag
        // without being listed.
        if (!d->FSelectedRows->HasValue(ARow) && ARow >= FixedRows()) d->FSelectedRows->Add(ARow);
    } else {
        d->FSelectedRows->DeleteValue(ARow);
    }
    // This fires after every write that was not vetoed, even when the value was already in place.
    if (OnRowDisjunctSelected) OnRowDisjunctSelected(this, ARow);
}

void TZvStringGrid::TPrivate::CheckSelectColumn(int ACol) const
{
    // Both column accessors pass through here, so any column outside 0 to ColCount-1 throws before
    // the list grows.
    if (ACol < 0 || ACol >= q->ColCount()) throw EZvGridError(QStringLiteral("Invalid column accessed"));
}

bool TZvStringGrid::GetColSelect(int ACol)
{
    d->CheckSelectColumn(ACol);
    GrowTo(d->FColSelect, ACol);
    return d->FColSelect[std::size_t(ACol)];
}

void TZvStringGrid::SetColSelect(int ACol, bool Value)
{
    d->CheckSelectColumn(ACol);
    GrowTo(d->FColSelect, ACol);
    if (d->FColSelect[std::size_t(ACol)] != Value) RepaintCol(ACol);
    d->FColSelect[std::size_t(ACol)] = Value;
}

int TZvStringGrid::GetRowSelectCount()
{
    if (!d->FMouseActions->DisjunctRowSelect()) {
        const TGridRect sel = Selection();
        return std::abs(sel.Bottom - sel.Top) + 1;
    }
    // Flags past RowCount plus NumHiddenRows are left out of the count; for example with 10 shown
    // rows, 2 hidden and a list grown to 15, only the first 12 entries are counted.
    const std::size_t n = std::min(d->FRowSelect.size(), std::size_t(RowCount() + NumHiddenRows()));
    return int(std::count(d->FRowSelect.begin(), d->FRowSelect.begin() + std::ptrdiff_t(n), true));
}

int TZvStringGrid::GetColSelectCount()
{
    // In rectangle mode the count is the width of the selection rectangle.
    if (!d->FMouseActions->DisjunctColSelect()) return Selection().Right - Selection().Left + 1;
    return int(std::count(d->FColSelect.begin(), d->FColSelect.end(), true));
}

namespace {
// A selection that takes part of a merged cell takes all of it: a row or
// column selection made from it covers every row or column the cell spans.
// A merged area reaching out of the rectangle has a cell on its edge, so
// the edges are walked until nothing more grows.
TGridRect OverMergedCells(TZvStringGrid& Grid, TGridRect R)
{
    // With no merged cells the rectangle is returned unchanged.
    if (Grid.MergeCount() == 0) return R;
    const auto grow = [&](int c, int r) {
        // BaseCell gives the top-left cell of the merged area holding the cell; a span of zero in
        // both directions means the cell is not merged.
        const TPoint b = Grid.BaseCell(Grid.RealColIndex(c), r);
        const TPoint span = Grid.CellSpan(b.X, b.Y);
        if (span.X <= 0 && span.Y <= 0) return false;
        const int left = Grid.DisplColIndex(b.X);
        // The column after the span is mapped to its shown index and one is taken off, so hidden
        // columns inside the span are accounted for; max keeps right from falling below left.
        const int right = std::max(left, Grid.DisplColIndex(b.X + std::max(span.X, 0) + 1) - 1);
        const TGridRect before = R;
        R.Left = std::min(R.Left, left);
        R.Right = std::max(R.Right, std::min(right, Grid.ColCount() - 1));
        R.Top = std::min(R.Top, b.Y);
        // Spans count the extra cells past the base, and both edges are clamped to the grid.
        R.Bottom = std::max(R.Bottom, std::min(b.Y + std::max(span.Y, 0), Grid.RowCount() - 1));
        // True only when this cell widened the rectangle.
        return R != before;
    };
    // After any growth the scan starts again, because the new edges may cross further merged
    // areas; the rectangle only grows within the grid, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        // The top and bottom edges are walked first, then the left and right edges.
        for (int c = R.Left; c <= R.Right && !grew; ++c) grew = grow(c, R.Top) || grow(c, R.Bottom);
        for (int r = R.Top; r <= R.Bottom && !grew; ++r) grew = grow(R.Left, r) || grow(R.Right, r);
    }
    return R;
}
}   // namespace

void TZvStringGrid::SelectionToRowSelect(bool All)
{
    const TGridRect sel = OverMergedCells(*this, Selection());
    // Footer rows are never turned into row flags, even when the rectangle covers them.
    const int bottom = std::min(sel.Bottom, RowCount() - d->FFixedFooters - 1);
    for (int r = FixedRows(); r < RowCount(); ++r) {
        const bool inside = r >= sel.Top && r <= bottom;
        // With All, rows outside the rectangle are cleared too; without it, only rows inside are
        // set and the others keep their flags.
        if (All || inside) SetRowSelect(d->SelectionRow(r), inside);
    }
    // When rows are hidden, the whole grid is repainted.
    if (NumHiddenRows() > 0) Invalidate();
}

void TZvStringGrid::SelectionToColSelect(bool All)
{
    const TGridRect sel = OverMergedCells(*this, Selection());
    for (int c = FixedCols(); c < ColCount(); ++c) {
        const bool inside = c >= sel.Left && c <= sel.Right;
        // With All, columns outside the rectangle lose their flag; otherwise they keep it.
        if (All || inside) SetColSelect(c, inside);
    }
}

// ---- Cell moves ---------------------------------------------------------------------------------------------
void TZvStringGrid::GotoCell(int ACol, int ARow)
{
    // The row is set before the column.
    SetRow(ARow);
    SetCol(ACol);
}

void TZvStringGrid::FocusCell(int ACol, int ARow)
{
    // The platform's selection write leaves the current cell where it was:
    // the cell is made current first, then the selection is that one cell.
    if (ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount()) TBaseGrid::FocusCell(ACol, ARow, true);
    // The selection is set to the single cell even when the cell lies outside the grid and the
    // move was skipped.
    SetSelection(TGridRect{ACol, ARow, ACol, ARow});
}

void TZvStringGrid::EditCell(int ACol, int ARow)
{
    // The grid takes focus and moves first, so the in-place editor opens on the new cell.
    SetFocus();
    GotoCell(ACol, ARow);
    ShowInplaceEdit();
}

void TZvStringGrid::MoveToCell(int ACol, int ARow) { MoveColRow(ACol, ARow, true, true); }

void TZvStringGrid::SwapCells(TGridCoord FromCell, TGridCoord ToCell)
{
    // Two cells trade their records' texts, as a row move does: not under a cell's check.
    PassChangeDoor(TGridChange::Lines);
    // The From text and object are held aside before being overwritten, then written into the To
    // cell.
    const String text = GetGridCell(FromCell.X, FromCell.Y);
    SetGridCell(FromCell.X, FromCell.Y, GetGridCell(ToCell.X, ToCell.Y));
    SetGridCell(ToCell.X, ToCell.Y, text);
    TObject* object = GetGridObject(FromCell.X, FromCell.Y);
    SetGridObject(FromCell.X, FromCell.Y, GetGridObject(ToCell.X, ToCell.Y));
    SetGridObject(ToCell.X, ToCell.Y, object);
}

// ---- Repainting ----------------------------------------------------------------------------------------------
// The row indicator picture stands in column 0 of the current row: it moves with the row.
void TZvStringGrid::TPrivate::RepaintRowIndicators(int OldRow, int NewRow)
{
    // Nothing is repainted when there is no indicator picture or no fixed column to hold it.
    if (!FRowIndicator || FRowIndicator->Empty() || q->FixedCols() == 0) return;
    q->RepaintCell(0, OldRow);
    q->RepaintCell(0, NewRow);
}

void TZvStringGrid::RepaintRow(int ARow)
{
    // Before the window handle exists there is nothing to repaint.
    if (!HandleAllocated()) return;
    const TRect first = CellRect(0, ARow);
    // The column partly shown right of the whole ones, or the last column when
    // every column fits (a column past the last has no rectangle).
    const TRect last = CellRect(std::min(LeftCol() + VisibleColCount(), ColCount() - 1), ARow);
    // Using max keeps the rectangle from inverting when the last cell's rectangle lies left of the
    // first.
    InvalidateRect(TRect{first.Left, first.Top, std::max(last.Right, first.Right), first.Bottom});
}

void TZvStringGrid::RepaintCol(int ACol)
{
    if (!HandleAllocated()) return;
    // The repaint starts at the top visible row, not at row 0.
    const TRect first = CellRect(ACol, TBaseGrid::TopRow());
    // The row partly shown below the whole ones, or the last row when every row fits
    // (a row past the last has no rectangle and would leave only the first repainted).
    const TRect last = CellRect(ACol, std::min(TBaseGrid::TopRow() + VisibleRowCount(), RowCount() - 1));
    InvalidateRect(TRect{first.Left, first.Top, first.Right, std::max(last.Bottom, first.Bottom)});
}

void TZvStringGrid::RepaintRect(TGridRect r)
{
    // Any negative coordinate, or no window handle, makes this a no-op.
    if (r.Left < 0 || r.Top < 0 || r.Right < 0 || r.Bottom < 0 || !HandleAllocated()) return;
    const TRect a = TCustomGrid::CellRect(r.Left, r.Top);
    // The right column is clamped to the last column that can be on screen.
    const TRect b = TCustomGrid::CellRect(std::min(VisibleColCount() + FixedCols(), r.Right), r.Bottom);
    // When a corner cell has no rectangle, being off screen, the whole grid is repainted instead.
    if (a.IsEmpty() || b.IsEmpty()) {
        Invalidate();
        return;
    }
    InvalidateRect(TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                         std::max(a.Bottom, b.Bottom)});
}

// ---- Checking pass ------------------------------------------------------------------------------------------------------
// The checker reads the texts as an open edit leaves them: it ends first.
bool TZvStringGrid::CheckCells(int FromCol, int FromRow, int ToCol, int ToRow)
{
    // Without a checker every cell passes and no cell is touched.
    if (!d->FCellChecker) return true;
    PassChangeDoor(TGridChange::Cells);
    d->FCellChecker->StartCheck();
    const int row = Row();
    const int col = Col();
    bool allGood = true;
    for (int r = FromRow; r <= ToRow; ++r)
        for (int c = FromCol; c <= ToCol; ++c) allGood = CheckCell(c, r) && allGood;
    d->FCellChecker->StopCheck();
    // When the checker moves to each cell, the current cell it had before the pass is restored.
    if (d->FCellChecker->GotoCell()) {
        SetRow(row);
        SetCol(col);
    }
    return allGood;
}

bool TZvStringGrid::CheckCol(bool DoFixed, int ACol)
{
    // Without DoFixed the header rows and footer rows are skipped; for example RowCount 20,
    // FixedRows 1 and FFixedFooters 2 check rows 1 to 17.
    const int last = DoFixed ? RowCount() - 1 : RowCount() - d->FFixedFooters - 1;
    return CheckCells(ACol, DoFixed ? 0 : FixedRows(), ACol, last);
}

bool TZvStringGrid::CheckRow(bool DoFixed, int ARow)
{
    // Without DoFixed the fixed left columns and the fixed right columns are skipped.
    const int last = DoFixed ? ColCount() - 1 : ColCount() - d->FFixedRightCols - 1;
    return CheckCells(DoFixed ? 0 : FixedCols(), ARow, last, ARow);
}

bool TZvStringGrid::CheckGrid(bool DoFixed)
{
    // Applies the same bounds to both axes, so the whole grid is checked with or without its fixed
    // edges.
    return CheckCells(DoFixed ? 0 : FixedCols(), DoFixed ? 0 : FixedRows(),
                      DoFixed ? ColCount() - 1 : ColCount() - d->FFixedRightCols - 1,
                      DoFixed ? RowCount() - 1 : RowCount() - d->FFixedFooters - 1);
}

bool TZvStringGrid::CheckCell(int ACol, int ARow)
{
    if (!d->FCellChecker) return true;
    PassChangeDoor(TGridChange::Cells);
    // Marks left by an earlier pass are removed first, so they do not count as a change.
    const String unmarked = UnMarkText(GetCellEx(ACol, ARow));
    // With GotoCell set, the checked cell becomes the current cell before it is corrected.
    if (d->FCellChecker->GotoCell()) MoveToCell(ACol, ARow);
    String text = unmarked;
    if (d->FCellChecker->UseCorrect()) text = d->FCellChecker->Correct(ACol, ARow, text);
    if (d->FCellChecker->UseMarkError()) text = d->FCellChecker->MarkError(ACol, ARow, text);
    // The cell is written back even when nothing changed; the result is true only when correction
    // and marking left the unmarked text as it was.
    SetCellEx(ACol, ARow, text);
    return text == unmarked;
}

// ---- The last row and the search footer ------------------------------------------------------------------------------------
bool TZvStringGrid::LastRowClearOfSearchFooter()
{
    // False when the footer is hidden or the view does not reach the last row.
    if (!SearchFooter()->Visible()) return false;
    if (TBaseGrid::TopRow() + VisibleRowCount() < RowCount() - 1) return false;
    // True when the last row ends above the footer's top edge, with a 2 pixel allowance.
    return RangeRect(0, RowCount() - 1).Bottom < ClientHeight() - d->SearchControl()->Height() + 2;
}

void TZvStringGrid::ScrollLastRowClearOfSearchFooter()
{
    if (!SearchFooter()->Visible()) return;
    // When the window cannot hold a default row above the footer, no scrolling is tried.
    if (ClientHeight() <= DefaultRowHeight() + d->SearchControl()->Height()) return;
    // A last row still below the window is not behind the footer: the view stays where the user has it.
    if (RangeRect(0, RowCount() - 1).Top >= ClientHeight()) return;
    // The view scrolls one row at a time until the last row's bottom clears the footer.
    while (RangeRect(0, RowCount() - 1).Bottom > ClientHeight() - d->SearchControl()->Height() + 2 &&
           TBaseGrid::Row() <= RowCount() - 1 && TBaseGrid::TopRow() < RowCount() - 1) {
        const int top = TBaseGrid::TopRow();
        TBaseGrid::SetTopRow(top + 1);
        if (TBaseGrid::TopRow() == top) break;   // the platform scrolls no further
    }
}

// ---- Whether a cell is selected ---------------------------------------------------------------------
bool TZvStringGrid::IsSelected(int ACol, int ARow)
{
    // Fixed rows and columns never count as selected.
    if (ARow < FixedRows() || ACol < FixedCols()) return false;
    // The modes are tried in order (cells, then rows, then columns, then the rectangle), and the
    // first one enabled decides.
    if (d->FMouseActions && d->FMouseActions->DisjunctCellSelect())
        return d->FSelectedCells && d->FSelectedCells->HasValue(ARow * 65536 + (ACol & 0xFFFF));
    if (d->FMouseActions && d->FMouseActions->DisjunctRowSelect()) {
        const int r = d->FMouseActions->RowSelectPersistent() ? RealRowIndex(ARow) : ARow;
        // Unlike GetRowSelect, this read never grows the list; a row without an entry is
        // unselected.
        return r >= 0 && r < int(d->FRowSelect.size()) && d->FRowSelect[std::size_t(r)];
    }
    if (d->FMouseActions && d->FMouseActions->DisjunctColSelect())
        return ACol < int(d->FColSelect.size()) && d->FColSelect[std::size_t(ACol)];
    const TGridRect s = Selection();
    return ACol >= std::min(s.Left, s.Right) && ACol <= std::max(s.Left, s.Right) &&
           ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

// ---- Selected cells and the selection's queries -----------------------------------------------------
namespace {
int SelectionKey(int ACol, int ARow)
{
    // Packs the row into the high part and the column into the low 16 bits; for example column 3,
    // row 2 gives 2*65536+3 = 131075.
    return ARow * 65536 + (ACol & 0xFFFF);
}
} // namespace

void TZvStringGrid::SelectCells(int FromCol, int FromRow, int ToCol, int ToRow)
{
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

String TZvStringGrid::SelectedText()
{
    TGridRect s = Selection();
    const int left = std::min(s.Left, s.Right), right = std::max(s.Left, s.Right);
    int l = left, rr = right;
    // With row selection and entire-row dragging, every column is copied, not just the rectangle's
    // width.
    if (Options().Contains(goRowSelect) && DragDropSettings() && DragDropSettings()->OleEntireRows()) {
        l = 0;
        rr = ColCount() - 1;
    }
    std::vector<int> rows;
    const int top = std::min(s.Top, s.Bottom), bottom = std::max(s.Top, s.Bottom);
    // In disjunct mode the rows are gathered in shown order from each row's flag, and the
    // rectangle's rows are not used.
    if (d->FMouseActions && d->FMouseActions->DisjunctRowSelect()) {
        for (int r = FixedRows(); r < RowCount(); ++r) {
            const int key = d->FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r;
            if (key >= 0 && key < int(d->FRowSelect.size()) && d->FRowSelect[std::size_t(key)]) rows.push_back(r);
        }
    } else {
        for (int r = top; r <= bottom; ++r) rows.push_back(r);
    }
    String out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int c = l; c <= rr; ++c) {
            // Shown columns are mapped to stored columns before the text is read.
            String text = GetCellEx(RealColIndex(c), rows[i]);
            // Rich text goes out as what it shows, not as its markup.
            if (text.contains(QStringLiteral("{\\"))) {
                QTextDocument doc;
                LoadRtfIntoDocument(text, doc);
                text = doc.toPlainText();
            }
            // For the Excel format, CR is dropped, LF becomes character 11 and the text is quoted,
            // so a multi-line cell stays one field.
            if (d->FMultilinecells && ExcelClipboardFormat() && text.contains(QLatin1Char('\n'))) {
                text.remove(QLatin1Char('\r'));
                text.replace(QLatin1Char('\n'), QChar(11));
                text = QLatin1Char('"') + text + QLatin1Char('"');
            }
            // Cells in a row are separated by tabs, with none before the first.
            if (c > l) out += QLatin1Char('\t');
            out += text;
        }
        if (rows[i] != bottom && i + 1 < rows.size()) out += QStringLiteral("\r\n");
    }
    return out;
}

bool TZvStringGrid::GetSelectedCells(int ACol, int ARow)
{
    // Disjunct cell mode looks the cell up by its key; every other mode uses the rectangle.
    if (d->FMouseActions && d->FMouseActions->DisjunctCellSelect())
        return d->FSelectedCells->HasValue(SelectionKey(ACol, ARow));
    const TGridRect s = Selection();
    return ACol >= std::min(s.Left, s.Right) && ACol <= std::max(s.Left, s.Right) &&
           ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

void TZvStringGrid::SetSelectedCells(int ACol, int ARow, bool Value)
{
    const int key = SelectionKey(ACol, ARow);
    const bool present = d->FSelectedCells->HasValue(key);
    // Nothing happens when the cell already has the wanted state, so only real changes are
    // repainted.
    if (Value == present) return;
    if (Value)
        d->FSelectedCells->Add(key);
    else
        d->FSelectedCells->DeleteValue(key);
    RepaintCell(ACol, ARow);
}

TGridCoord TZvStringGrid::SelectedCell(int i)
{
    const int key = d->FSelectedCells->Items(i);
    // Unpacks a SelectionKey; for example 131075 gives column 3 (low 16 bits) and row 2 (the high
    // part).
    return TGridCoord{key & 0xFFFF, key >> 16};
}

int TZvStringGrid::SelectedCellsCount()
{
    // Outside disjunct cell mode the list is rebuilt from the rectangle on each call, so
    // SelectedCell then follows the rectangle.
    if (d->FMouseActions && d->FMouseActions->DisjunctCellSelect()) return d->FSelectedCells->Count();
    d->FSelectedCells->Clear();
    const TGridRect s = Selection();
    if (s.Left == s.Right && s.Top == s.Bottom) {
        // A one-cell rectangle is listed as the current cell rather than the rectangle's corner.
        d->FSelectedCells->Add(SelectionKey(Col(), Row()));
    } else {
        // Cells are added column by column, so SelectedCell walks down each column in turn.
        for (int c = std::min(s.Left, s.Right); c <= std::max(s.Left, s.Right); ++c)
            for (int r = std::min(s.Top, s.Bottom); r <= std::max(s.Top, s.Bottom); ++r)
                d->FSelectedCells->Add(SelectionKey(c, r));
    }
    return d->FSelectedCells->Count();
}

void TZvStringGrid::TPrivate::RepaintSelectedCells()
{
    // Each cell in the disjunct list is repainted where it stands.
    for (int i = 0; i < FSelectedCells->Count(); ++i) {
        const TGridCoord c = q->SelectedCell(i);
        q->RepaintCell(c.X, c.Y);
    }
}

// The cells of a range selection other than its base cell join the disjunct
// selection; each cell of it is repainted.
void TZvStringGrid::TPrivate::AddSelectionToSelectedCells(TGridCoord Base)
{
    const TGridRect s = q->Selection();
    const int l = std::min(s.Left, s.Right), r = std::max(s.Left, s.Right);
    const int t = std::min(s.Top, s.Bottom), b = std::max(s.Top, s.Bottom);
    // A one-cell rectangle adds nothing; otherwise the base cell is left out and cells already
    // listed are not added again.
    if (l != r || t != b)
        for (int row = t; row <= b; ++row)
            for (int col = l; col <= r; ++col)
                if ((col != Base.X || row != Base.Y) && !FSelectedCells->HasValue(SelectionKey(col, row)))
                    FSelectedCells->Add(SelectionKey(col, row));
    RepaintSelectedCells();
}

void TZvStringGrid::ClearSelectedCells()
{
    // The rectangle collapses to the first non-fixed cell, the list is emptied and the whole grid
    // is repainted.
    SetSelection(TGridRect{FixedCols(), FixedRows(), FixedCols(), FixedRows()});
    d->FSelectedCells->Clear();
    Invalidate();
}

int TZvStringGrid::SelectedRowCount()
{
    // In disjunct mode the count comes from the list of non-fixed flagged rows.
    if (d->FMouseActions && d->FMouseActions->DisjunctRowSelect()) return d->FSelectedRows->Count();
    const TGridRect s = Selection();
    const int top = std::min(s.Top, s.Bottom);
    // The bottom is clamped above the footer rows.
    const int bottom = std::min(std::max(s.Top, s.Bottom), RowCount() - d->FFixedFooters - 1);
    const int left = std::min(s.Left, s.Right);
    if (IsMergedCell(left, top)) {
        const int e = CellSpan(left, top).Y;
        // A one-row selection on a merged cell spanning 2 extra rows has bottom below top+2, so it
        // counts 3 rows.
        if (bottom < top + e) return e + 1;
    }
    // A merged cell at the bottom adds its extra rows to the rectangle's height.
    if (IsMergedCell(left, bottom)) return bottom - top + CellSpan(left, bottom).Y + 1;
    return bottom - top + 1;
}

int TZvStringGrid::SelectedColCount()
{
    if (d->FMouseActions && d->FMouseActions->DisjunctColSelect()) {
        int n = 0;
        // Counts every set flag in the column list.
        for (bool f : d->FColSelect) n += f ? 1 : 0;
        return n;
    }
    const TGridRect s = Selection();
    const int left = std::min(s.Left, s.Right), right = std::max(s.Left, s.Right);
    const int top = std::min(s.Top, s.Bottom);
    if (IsMergedCell(left, top)) {
        const int e = CellSpan(left, top).X;
        // As with rows: a merged left cell wider than the selection gives its own width of span
        // plus one.
        if (right < left + e) return e + 1;
    }
    if (IsMergedCell(right, top)) return right - left + CellSpan(right, top).X + 1;
    return right - left + 1;
}

int TZvStringGrid::SelectedRow(int i)
{
    // Any index outside the list, in either mode, gives -1.
    if (d->FMouseActions && d->FMouseActions->DisjunctRowSelect())
        return i >= 0 && i < d->FSelectedRows->Count() ? d->FSelectedRows->Items(i) : -1;
    const TGridRect s = Selection();
    const int top = std::min(s.Top, s.Bottom), bottom = std::max(s.Top, s.Bottom);
    // Row i counted from the top of the rectangle, or -1 once it passes the bottom.
    return i >= 0 && top + i <= bottom ? top + i : -1;
}

void TZvStringGrid::ClearSelection()
{
    const TMouseActions& mouse = *d->FMouseActions;
    // Only the first enabled mode acts: rows that RowSelectedForRemoval picks are cleared one at a
    // time.
    if (mouse.DisjunctRowSelect()) {
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (d->RowSelectedForRemoval(r)) ClearRows(r, 1);
        return;
    }
    if (mouse.DisjunctColSelect()) {
        for (int c = FixedCols(); c < ColCount(); ++c)
            if (c < int(d->FColSelect.size()) && d->FColSelect[std::size_t(c)]) ClearCols(c, 1);
        return;
    }
    const TGridRect s = Selection();
    // In rectangle mode the corners are ordered before the cell contents are cleared.
    ClearRect(std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
              std::max(s.Top, s.Bottom));
}
