// Sizing: column widths (hidden ones included), row heights, fitting columns
// to their content and to the control, the control to its cells, and
// following the owner form's size.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLUtil.h"

#include "platform/ScopeGuard.h"

#include <cmath>

// ---- Row heights ------------------------------------------------------------------------------

int TZvStringGrid::TPrivate::RowLines(int ARow)
{
    // Starting at 1 means a row of empty cells still gets one line. Each shown column's text is
    // read through its store column, with FMultilinecells passed on to LineCountOf.
    int lines = 1;
    for (int c = 0; c < q->ColCount(); ++c)
        lines = std::max(lines, LineCountOf(q->GetCellEx(q->RealColIndex(c), ARow), FMultilinecells));
    return lines;
}

void TZvStringGrid::SizeRowToLines(int ARow, int Lines, int Padding)
{
    TCanvas* canvas = Canvas();
    TBrush brush;
    TFont font;
    font.Assign(Font());
    // The font starts as the grid's and is then adjusted by QueryCellColor for the row's first
    // normal cell, so that cell's font sets the line height.
    QueryCellColor(FixedCols(), ARow, {}, &brush, &font);
    canvas->Font()->Assign(&font);
    // The height of "gh" covers ascent and descent, and each line gets an eighth more. With h =
    // 16, 2 lines and padding 4, the row is 4 + 2 × 18 = 40 before clamping.
    const int h = canvas->TextHeight(QStringLiteral("gh"));
    SetRowHeights(ARow, ClampToLimits(Padding + Lines * (h + h / 8), d->FMinRowHeight, d->FMaxRowHeight));
}

void TZvStringGrid::AutoSizeRow(int ARow, int Padding)
{
    if (ARow < 0 || ARow >= RowCount()) return;
    const auto allRowsShown = [this] { return VisibleRowCount() + FixedRows() >= RowCount(); };
    // Whether all rows fit is noted before resizing, so the editor moves only when this call
    // pushes rows out of view.
    const bool allShownBefore = allRowsShown();
    int tallest = 0;
    for (int c = 0; c < ColCount(); ++c) {
        const int real = RealColIndex(c);
        // A cell reaching over other rows does not size this one.
        if (IsYMergedCell(real, ARow) || IsIgnoredColumn(real)) continue;
        int h = 0;
        const TCellType type = GetCellType(real, ARow);
        // A merged-over cell that is not the base of its merge adds nothing. Check boxes and radio
        // buttons count as one default row high.
        if (!IsBaseCell(real, ARow)) {
            h = 0;
        } else if (type == TCellType::ctCheckBox || type == TCellType::ctDataCheckBox ||
                   type == TCellType::ctVirtCheckBox || type == TCellType::ctRadioButton) {
            h = DefaultRowHeight();
        } else {
            int th = GetCellTextSize(real, ARow, false, WordWrap()).Y;
            int gh = GetCellGraphicSize(real, ARow).Y;
            if (const TCellGraphic* g = GetCellGraphic(real, ARow)) {
                // A graphic filling the cell takes the text's height, or a plain row's without text.
                if (g->CellVAlign() == TCellVAlign::vaFull) gh = th != 0 ? 0 : DefaultRowHeight();
                // A check box drawn as the cell's graphic stands for its text.
                if ((g->CellType() == TCellType::ctDataCheckBox || g->CellType() == TCellType::ctVirtCheckBox) && gh > 0)
                    th = 0;
            }
            // Text and graphic heights add, as if stacked.
            h = th + gh;
        }
        tallest = std::max(tallest, h);
    }
    // With TotalYOffset 4, a tallest cell of 20, line width 1 and the top-left-only offset, the
    // height is 4 + 20 + 2 + 2 = 28.
    const int height = TotalYOffset() + tallest + 2 * GridLineWidth() + (d->FXYOffsetTopLeftOnly ? 2 : 0);
    // Under SizeGrowOnly, the row is set only when it must grow. Padding is then added to whatever
    // height the row has and clamped again.
    if (!d->FSizeGrowOnly || RowHeights(ARow) < height)
        SetRowHeights(ARow, ClampToLimits(height, d->FMinRowHeight, d->FMaxRowHeight));
    if (Padding != 0)
        SetRowHeights(ARow, ClampToLimits(RowHeights(ARow) + Padding, d->FMinRowHeight, d->FMaxRowHeight));
    // A row growing while typed in pushes rows out of sight: the editor is
    // placed again where its cell now is, the caret after the typed text.
    TInplaceEdit* editor = InplaceEditor();
    // A null FSizeWhileTyping, or its height switch being off, skips moving the editor.
    if (editor && editor->Visible() && d->FSizeWhileTyping && d->FSizeWhileTyping->Height() && allShownBefore &&
        !allRowsShown()) {
        ShowEditor();
        editor->SetSelStart(int(editor->Text().size()));
    }
}

void TZvStringGrid::AutoSizeCells(bool DoFixedCells, int PaddingX, int PaddingY)
{
    BeginUpdate();
    // EndUpdate runs from the scope guard when the method is left, pairing with BeginUpdate.
    const TScopeExit ended([this] { EndUpdate(); });
    for (int i = DoFixedCells ? 0 : FixedCols(); i < ColCount(); ++i) {
        const int c = RealColIndex(i);
        // A column ends at its widest cell, or keeps a larger width under SizeGrowOnly;
        // rows only ever grow, so the tallest cell of each row wins whatever the column.
        int a = d->FSizeGrowOnly ? ColWidths(i) : 0;
        for (int r = DoFixedCells ? 0 : FixedRows(); r < RowCount(); ++r) {
            const TPoint g = GetCellGraphicSize(c, r);
            const TPoint t = GetCellTextSize(c, r, false, false);
            // Text, graphic, padding and offset add up. Text 50, graphic 16, padding 4 and offset
            // 2 give 72.
            const int w = t.X + g.X + PaddingX + d->FXYOffset.X;
            const int h = t.Y + g.Y + PaddingY + d->FXYOffset.Y;
            // Cells merged across columns do not size a column. The running width a rises with
            // each new fit, so a later, narrower cell leaves the column as it is.
            if (!IsXMergedCell(c, r) && a < w) {
                const int fit = ClampToLimits(w, d->FMinColWidth, d->FMaxColWidth);
                if (a < fit) {
                    SetColWidths(i, fit);
                    a = fit;
                }
            }
            // Cells merged across rows do not size their row, and a row is only ever made taller
            // here.
            if (!IsYMergedCell(c, r) && RowHeights(r) < h) {
                const int fit = ClampToLimits(h, d->FMinRowHeight, d->FMaxRowHeight);
                if (RowHeights(r) < fit) SetRowHeights(r, fit);
            }
        }
    }
}

void TZvStringGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs)
{
    // The base grid decides first; the code below can only turn sizing off.
    TBaseGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs);
    // The application may keep single columns and rows at their size: it is
    // asked for the cell left of (above) the border the pointer is on.
    if (State == gsColSizing && OnColumnSize) {
        // X - 6 lands in the column left of the border. The handler is asked only when that point
        // lies in the fixed rows.
        const TGridCoord cell = MouseCoord(X - 6, Y);
        if (cell.X >= 0 && cell.Y >= 0 && cell.Y < FixedRows()) {
            bool allow = true;
            OnColumnSize(this, cell.X, allow);
            if (!allow) State = gsNormal;
        }
    } else if (State == gsRowSizing && OnRowSize) {
        const TGridCoord cell = MouseCoord(X, Y - 6);
        if (cell.X >= 0 && cell.Y >= 0 && cell.X < FixedCols()) {
            bool allow = true;
            OnRowSize(this, cell.Y, allow);
            if (!allow) State = gsNormal;
        }
    }
    // A refused resize also sets Index to -1, so no column or row stays marked for sizing.
    if (State == gsNormal) Index = -1;
}

void TZvStringGrid::AutoSizeRows(bool DoFixedRows, int Padding)
{
    if (RowCount() <= 0) return;
    // Export notifications frame the loop: start, then one per row with its index, then done with
    // the last row index.
    ExportNotification(TGridExportState::esExportStart, 0);
    for (int r = DoFixedRows ? 0 : FixedRows(); r < RowCount(); ++r) {
        // Word-wrapped grids measure every cell; otherwise a row is sized from its line count and
        // font height alone.
        if (WordWrap())
            AutoSizeRow(r, Padding);
        else
            SizeRowToLines(r, d->RowLines(r), Padding);
        ExportNotification(TGridExportState::esExportNewRow, r);
    }
    ExportNotification(TGridExportState::esExportDone, RowCount() - 1);
    ApplyScrollBarAlways(false);
}

// ---- Fitting the columns to the control and the control to the cells ----------------------------

void TZvStringGrid::AutoFitColumns(bool DoFixedCells)
{
    // A vertical scroll bar is counted when it is forced or when rows overflow. A single-style
    // border takes 4 pixels with Ctl3D, otherwise 2.
    const bool vertBar = d->FScrollBarAlways == TScrollBarAlways::saVert ||
                         (ScrollBars() != ssNone && VisibleRowCount() + FixedRows() < RowCount());
    const int sb = vertBar ? SystemScrollBarExtent() : 0;
    const int border = d->FBorderStyle == TBorderStyle::bsSingle ? (d->FCtl3D ? 4 : 2) : 0;
    int first = 0, last = ColCount() - 1, width = Width();
    // Without fixed cells, the fixed left and right columns keep their widths, and their total
    // comes off the width to share.
    if (!DoFixedCells) {
        first = FixedCols();
        last = ColCount() - d->FFixedRightCols - 1;
        for (int c = 0; c < FixedCols(); ++c) width -= ColWidths(c);
        for (int c = last + 1; c < ColCount(); ++c) width -= ColWidths(c);
    }
    // Vertical grid lines between normal columns take room as well: line width 1 with 5 normal
    // columns takes 5.
    int lines = Options().Contains(goVertLine) ? GridLineWidth() * (ColCount() - FixedCols() - d->FFixedRightCols) : 0;
    if (Options().Contains(goFixedVertLine) && DoFixedCells) lines += FixedCols() + d->FFixedRightCols;
    // With fewer than two columns, column 0 simply takes Width less the scroll bar and 5.
    if (ColCount() < 2) {
        SetColWidths(0, Width() - sb - 5);
        return;
    }
    int sum = 0;
    for (int c = first; c <= last; ++c) sum += ColWidths(c);
    // Nothing changes when the columns have no width or already fill the room exactly.
    if (sum <= 0 || sum == width - sb - border) return;
    // Suppose the room after bar and border is 400, lines take 4, and two columns are 100 wide.
    // Then f = 396 / 200 = 1.98, the total is 396, and each column becomes 198.
    const double f = double(width - sb - border - lines) / sum;
    double total = 0;
    for (int c = first; c <= last; ++c) total += std::nearbyint(ColWidths(c) * f);
    std::vector<int> fitted;
    for (int c = first; c <= last; ++c) fitted.push_back(int(std::nearbyint(ColWidths(c) * total / sum)));
    int newSum = 0;
    for (int c = first; c <= last; ++c) {
        SetColWidths(c, fitted[std::size_t(c - first)]);
        newSum += fitted[std::size_t(c - first)];
    }
    // In that example rest = 400 - 396 = 4. Since 2 < 4, each column gains 2 and rest becomes 0.
    int rest = width - (sb + border + newSum);
    const int n = last - first + 1;
    if (n > 1 && n < rest) {
        for (int c = first; c <= last; ++c) SetColWidths(c, ColWidths(c) + rest / n);
        rest %= n;
    }
    // Whatever is left goes to the widest column, the first one if several tie.
    int widest = first;
    for (int c = first; c <= last; ++c)
        if (ColWidths(c) > ColWidths(widest)) widest = c;
    SetColWidths(widest, ColWidths(widest) + rest);
}

void TZvStringGrid::SizeToCols()
{
    int w = 0;
    // Only the column widths are summed; grid lines are not counted.
    for (int c = 0; c < ColCount(); ++c) w += ColWidths(c);
    SetClientWidth(w);
}

void TZvStringGrid::SizeToRows()
{
    int h = 0;
    for (int r = 0; r < RowCount(); ++r) h += RowHeights(r);
    SetClientHeight(h);
}

void TZvStringGrid::SizeToCells()
{
    const TScrollStyle saved = ScrollBars();
    // Scroll bars are off while the client size is set, then restored to their earlier style.
    SetScrollBars(ssNone);
    SizeToCols();
    SizeToRows();
    SetScrollBars(saved);
}

// ---- Widths the columns were fitted from, and following the owner form's size -----------------------
void TZvStringGrid::InitOrigColSizes()
{
    TZvGridAxisLayout& layout = d->FColumnLayout;
    // The fitted widths are replaced by the current width of each shown column, and the grid's
    // current width is stored with them.
    layout.FittedWidths().Clear();
    for (int c = 0; c < ColCount(); ++c) layout.FittedWidths().Add(ColWidths(c));
    layout.SetFittedGridWidth(Width());
}

void TZvStringGrid::OwnerFormResize(TObject* Sender)
{
    if (d->FDesignTime || d->FDestroying) return;
    auto* form = dynamic_cast<TCustomForm*>(Sender);
    if (d->FSizeWithForm && form) {
        // The grid grows or shrinks by how far the form changed since the stored size: a grid of
        // 300 with the form going from 500 to 600 becomes 400.
        const int width = Width() + form->Width() - d->FFormWidth;
        const int height = Height() + form->Height() - d->FFormHeight;
        // A form shrunk past the grid leaves the grid as it was.
        if (width > 0 && height > 0) {
            SetBounds(Left(), Top(), width, height);
            // The stored form size changes only when bounds were applied, so a refused shrink is
            // measured from the old size next time.
            d->FFormWidth = form->Width();
            d->FFormHeight = form->Height();
        }
    }
    // Stretching runs on every call, even without FSizeWithForm or a form as the sender.
    DoStretchColumn(ColumnSize()->StretchColumn());
}

// ---- Widths of hidden and shown columns -------------------------------------------------------------
std::vector<int> TZvStringGrid::TPrivate::AllWidths()
{
    // There is one entry per store column, hidden ones included, each read through
    // GetAllColWidths.
    std::vector<int> widths(static_cast<std::size_t>(q->AllColCount()));
    for (int c = 0; c < q->AllColCount(); ++c) widths[std::size_t(c)] = q->GetAllColWidths(c);
    return widths;
}

int TZvStringGrid::GetAllColWidths(int ACol)
{
    const TZvGridAxisLayout& layout = d->FColumnLayout;
    // Columns the layout keeps no width for read as 0. Hidden columns give their kept width; a
    // shown column gives its live width, or its kept width when it maps outside the display.
    if (!TZvGridAxisLayout::KeepsWidth(ACol)) return 0;
    if (IsHiddenColumn(ACol)) return layout.KeptWidth(ACol);
    const int dc = DisplColIndex(ACol);
    return dc >= 0 && dc < ColCount() ? ColWidths(dc) : layout.KeptWidth(ACol);
}

void TZvStringGrid::SetAllColWidths(int ACol, int Value)
{
    if (!TZvGridAxisLayout::KeepsWidth(ACol)) return;
    // The kept width is always updated. The live width changes only for a shown column that lies
    // inside the display.
    d->FColumnLayout.KeepWidth(ACol, Value);
    if (IsHiddenColumn(ACol)) return;
    const int d = DisplColIndex(ACol);
    if (d >= 0 && d < ColCount()) SetColWidths(d, Value);
}

// ---- Fitting columns to their content ---------------------------------------------------------------
int TZvStringGrid::TPrivate::MeasureColumnContent(int ACol)
{
    // ACol is a display column. Text, graphics, combo and filter queries use the store column c,
    // while merge and sort checks use ACol.
    const int c = q->RealColIndex(ACol);
    int first = 0, last = q->RowCount() - 1;
    // Without ColumnSize settings every row is measured. arNormal leaves out fixed rows and
    // footers, and arFixed measures only the fixed rows.
    switch (q->ColumnSize() ? q->ColumnSize()->Rows() : TAutoSizeRows::arAll) {
    case TAutoSizeRows::arAll:
        break;
    case TAutoSizeRows::arNormal:
        first = q->FixedRows();
        last = q->RowCount() - FFixedFooters - 1;
        break;
    case TAutoSizeRows::arFixed:
        last = q->FixedRows() - 1;
        break;
    }
    // Extra room is added per cell: 16 for an always-shown combo button, 12 for a filter button in
    // its row, and 10 for the sort mark when the sort row is the cell's first or last row.
    const bool dropDown = FControlLook && FControlLook->DropDownAlwaysVisible();
    // Sort marks count only when there is more than one normal row.
    const bool sortShown = q->SortSettings() && q->SortSettings()->Show() && q->RowCount() - q->FixedRows() > 1;
    int widest = 0;
    for (int r = first; r <= last; ++r) {
        if (q->IsXMergedCell(ACol, r)) continue;
        int w = q->GetCellGraphicSize(c, r).X + q->GetCellTextSize(c, r, false, false).X;
        // The combo and filter queries name stored columns.
        if (dropDown && q->QueryHasComboBox(c, r)) w += 16;
        if (q->FilterDropDownAuto() && r == q->FilterDropDownRow() && q->ColumnOffersFilter(c)) w += 12;
        if (sortShown && q->SortSettings()->Column() == ACol) {
            const int lastRow = r + q->CellSpan(ACol, r).Y;
            if (r == q->SortSettings()->Row() || lastRow == q->SortSettings()->Row()) w += 10;
        }
        // A graphic filling the cell sets that row's width from the graphic alone, less lines,
        // offset and 2, dropping the text and extra room.
        if (TCellGraphic* g = q->GetCellGraphic(c, r); g && g->CellHAlign() == TCellHAlign::haFull)
            w = q->GetCellGraphicSize(c, r).X - 2 * q->GridLineWidth() - FXYOffset.X - 2;
        widest = std::max(widest, w);
    }
    return widest;
}

void TZvStringGrid::TPrivate::AutoSizeColumnCore(int ACol, bool GrowOnly)
{
    if (ACol < 0 || ACol >= q->ColCount()) return;
    // The offset counts once when it applies only at top-left, otherwise on both sides. Content
    // 80, offset 2 and line width 1 give 80 + 4 + 2 + 2 = 88.
    const int totalX = FXYOffsetTopLeftOnly ? FXYOffset.X : 2 * FXYOffset.X;
    int width = MeasureColumnContent(ACol) + totalX + 2 * q->GridLineWidth() + 2;
    // GrowOnly returns for a column already wide enough, before ConstrainAutoColumnSize is called.
    if (GrowOnly && q->ColWidths(ACol) >= width) return;
    q->ConstrainAutoColumnSize(ACol, width);
    q->SetColWidths(ACol, ClampToLimits(width, FMinColWidth, FMaxColWidth));
}

void TZvStringGrid::AutoSizeCol(int Index, int Extra)
{
    if (Index < 0 || Index >= ColCount()) return;
    d->AutoSizeColumnCore(Index, d->FSizeGrowOnly);
    // Extra is added after fitting, even under SizeGrowOnly, and the result is clamped again; a
    // negative Extra narrows the column.
    if (Extra != 0) SetColWidths(Index, ClampToLimits(ColWidths(Index) + Extra, d->FMinColWidth, d->FMaxColWidth));
}

void TZvStringGrid::AutoSizeColumns(bool DoFixedCols, int Extra)
{
    const int first = DoFixedCols ? 0 : FixedCols();
    // Leaving out the fixed columns also leaves out the right fixed columns.
    const int last = DoFixedCols ? ColCount() - 1 : ColCount() - d->FFixedRightCols - 1;
    BeginUpdate();
    for (int c = first; c <= last; ++c) AutoSizeCol(c, Extra);
    EndUpdate();
}
