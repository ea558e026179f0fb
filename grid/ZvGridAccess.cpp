// Dimensions of the string grid and typed access to its cells: numbers,
// dates and times, fills and running numbers, and finding a cell by text.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridUndo.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLUtil.h"

#include "platform/DateUtils.h"
#include "platform/Regional.h"

#include <QRandomGenerator>

#include <optional>

#include <algorithm>

String TZvStringGrid::CellFloatFormat(int, int)
{
    return d->FFloatFormat;
}

namespace {
// The platform's integer forms; an empty text or a lone minus sign counts as 0.
int CellTextToInt(const String& text)
{
    const String t = Trim(text);
    if (t.isEmpty() || t == QLatin1String("-")) return 0;
    int value = 0;
    if (!TryStrToInt(t, value)) throw EZvGridError(QStringLiteral("Cell does not contain integer value"));
    return value;
}

}   // namespace

double CellTextToFloat(const String& text)
{
    const String trimmed = Trim(text);
    if (trimmed.isEmpty() || trimmed == QLatin1String("-")) return 0;
    // Text that cleans away to nothing held no number: an error, not a silent 0.
    const String t = CleanNumericText(trimmed);
    TFormatSettings point = FormatSettings();
    point.DecimalSeparator = u'.';
    double value = 0;
    if (!TryStrToFloat(t, value, point)) throw EZvGridError(QStringLiteral("Cell does not contain a float value"));
    return value;
}

TGridRect TZvStringGrid::UsedCells()
{
    TGridRect used{-1, -1, -1, -1};
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            if (GetCellEx(c, r).isEmpty()) continue;
            if (used.Left < 0 || c < used.Left) used.Left = c;
            if (used.Top < 0) used.Top = r;
            used.Right = std::max(used.Right, c);
            used.Bottom = r;
        }
    }
    return used.Left < 0 ? TGridRect{0, 0, 0, 0} : used;
}

int TZvStringGrid::GetInts(int ACol, int ARow) { return CellTextToInt(GetStrippedCell(ACol, ARow)); }

void TZvStringGrid::SetInts(int ACol, int ARow, int Value)
{
    SetCellEx(ACol, ARow, IntToStr(Value));
    if (NumHiddenColumns() > 0) RepaintCell(DisplColIndex(ACol), ARow);
}

int TZvStringGrid::GetAllInts(int ACol, int ARow) { return CellTextToInt(StripHTMLTags(GetCellsEx(ACol, ARow))); }

void TZvStringGrid::SetAllInts(int ACol, int ARow, int Value) { SetCellsEx(ACol, ARow, IntToStr(Value)); }

double TZvStringGrid::GetFloats(int ACol, int ARow) { return CellTextToFloat(GetStrippedCell(ACol, ARow)); }

void TZvStringGrid::SetFloats(int ACol, int ARow, double Value) { SetCellEx(ACol, ARow, d->FloatsText(ACol, ARow, Value)); }

String TZvStringGrid::TPrivate::FloatsText(int ACol, int ARow, double Value)
{
    return FormatRegionalFloat(q->CellFloatFormat(ACol, ARow), Value);
}

double TZvStringGrid::GetAllFloats(int ACol, int ARow)
{
    return CellTextToFloat(StripHTMLTags(GetCellsEx(ACol, ARow)));
}

void TZvStringGrid::SetAllFloats(int ACol, int ARow, double Value)
{
    SetCellsEx(ACol, ARow, FormatRegionalFloat(d->FFloatFormat, Value));
}

String TZvStringGrid::GetCtrlVal(int ACol, int ARow, const String& ID)
{
    String value;
    return FindControlTag(GetCellEx(ACol, ARow), ID, value) ? value : String();
}

void TZvStringGrid::SetCtrlVal(int ACol, int ARow, const String& ID, const String& Value)
{
    String text = GetCellEx(ACol, ARow);
    if (SetControlValue(text, ID, Value)) SetCellEx(ACol, ARow, text);
}

int TZvStringGrid::SaveStartCol() const { return SaveFixedCells() || SaveFixedCols() ? 0 : FixedCols(); }
int TZvStringGrid::SaveEndCol() const
{
    return SaveFixedCells() || SaveFixedCols() ? ColCount() - 1 : ColCount() - d->FFixedRightCols - 1;
}
int TZvStringGrid::SaveColCount() const { return SaveEndCol() - SaveStartCol() + 1; }
int TZvStringGrid::SaveStartRow() const { return SaveFixedCells() || SaveFixedRows() ? 0 : FixedRows(); }
int TZvStringGrid::SaveEndRow() const
{
    return SaveFixedCells() || SaveFixedRows() ? RowCount() - 1 : RowCount() - d->FFixedFooters - 1;
}
int TZvStringGrid::SaveRowCount() const { return SaveEndRow() - SaveStartRow() + 1; }

void TZvStringGrid::CellIntListChanged(TObject*, int ACol, int ARow) { RepaintCell(ACol, ARow); }

// ---- Dimensions -----------------------------------------------------------------------------------
void TZvStringGrid::SetRowCount(int Value)
{
    // Rows cut off under the editor take its cell away, and a cut that leaves
    // its row among the fixed footers makes it a cell nobody edits; rows added
    // or cut below that move nothing.
    if (Value - d->FFixedFooters <= Row()) PassChangeDoor();
    const int old = RowCount();
    // A grid of fixed rows only parked its selection; the new rows get it back.
    if (old == FixedRows() && d->FFixedRowAlways && d->FSelectionHidden) UnHideSelection();
    {
        // Rows cut off the end take their records with them; steps that move
        // rows around keep the undo items in step themselves.
        std::optional<TZvUndoRowsKeeper> undoRows;
        if (Value < old && !d->FRowsMoving) {
            undoRows.emplace(*this);
            undoRows->Move([&](int r) { return !IsHiddenRow(r) && DisplRowIndex(r) >= Value ? -1 : r; });
        }
        TBaseGrid::SetRowCount(Value);
    }
    // Rows that come under a header held up while every row below it was
    // hidden are data: the header is fixed again, and the current cell
    // leaves it for them.
    if (RowCount() > old && d->FHeaderRowsHeld > TBaseGrid::FixedRows() && d->FHeaderRowsHeld < RowCount()) {
        TBaseGrid::SetFixedRows(d->FHeaderRowsHeld);
        d->FHeaderRowsHeld = 0;
    }
    if (d->FFixedRowAlways && d->FFixedRowsMin < RowCount()) SetFixedRows(d->FFixedRowsMin);
    d->FMaxRowCount = std::max(d->FMaxRowCount, Value);
    FNormalRowCount = Value;
    if (d->FooterControl()) d->FooterControl()->Invalidate();
    UpdateProportionalHScroll();
    UpdateProportionalVScroll();
    ApplyScrollBarAlways(false);
    if (d->FScrollType != TScrollType::ssNormal) UpdateFlatScrollBars();
    // The floating footer's texts stay in the last row, wherever that now is.
    if (!d->FRowsMoving && d->FFloatingFooter && d->FFloatingFooter->Visible() && RowCount() != old && old > 0) {
        const int from = old - 1, to = RowCount() - 1;
        for (int c = 0; c < AllColCount(); ++c) {
            SetGridCell(c, to, GetGridCell(c, from));
            SetGridCell(c, from, String());
        }
        CalcFooter(-1);
    }
}

void TZvStringGrid::SetColCount(int Value)
{
    if (Value <= Col()) PassChangeDoor();
    TBaseGrid::SetColCount(Value);
    if (d->FFixedColAlways && d->FFixedColsMin < ColCount()) SetFixedCols(d->FFixedColsMin);
    d->FMaxColCount = std::max(d->FMaxColCount, Value);
    if (d->FooterControl()) d->FooterControl()->Invalidate();
    SetBounds(Left(), Top(), Width(), Height());
    UpdateProportionalHScroll();
    UpdateProportionalVScroll();
    ApplyScrollBarAlways(false);
}

void TZvStringGrid::SetCol(int Value)
{
    TBaseGrid::SetCol(Value);
    if (d->FSyncGrid->Grid() && d->FSyncGrid->SelectionColumn()) d->FSyncGrid->Grid()->SetCol(Value);
}

int TZvStringGrid::FixedRows() const
{
    const int n = TBaseGrid::FixedRows();
    // Rows hidden below the header leave it the header, as FixedRowAlways does.
    if (d->FHeaderRowsHeld > n) return std::min(d->FHeaderRowsHeld, RowCount());
    return n == 0 && d->FFixedRowAlways ? 1 : n;
}

// A cell that becomes fixed is one nobody edits: an edit open on it ends first.
void TZvStringGrid::SetFixedRows(int Value)
{
    if (Value > Row()) PassChangeDoor();
    TBaseGrid::SetFixedRows(d->FFixedRowAlways && Value >= RowCount() ? RowCount() - 1 : Value);
    if (!d->FLoading) d->FFixedRowsMin = Value;
    d->FHeaderRowsHeld = 0;
}

int TZvStringGrid::FixedCols() const
{
    const int n = TBaseGrid::FixedCols();
    return n == 0 && d->FFixedColAlways ? 1 : n;
}

void TZvStringGrid::SetFixedCols(int Value)
{
    if (Value > Col()) PassChangeDoor();
    TBaseGrid::SetFixedCols(d->FFixedColAlways && Value >= ColCount() ? ColCount() - 1 : Value);
    if (!d->FLoading) d->FFixedColsMin = Value;
}

int TZvStringGrid::FixedColWidth() const { return ColWidths(0); }

void TZvStringGrid::SetFixedColWidth(int Value)
{
    if (d->FLoading || Value == DefaultColWidth()) return;
    for (int c = 0; c < TBaseGrid::FixedCols(); ++c) SetColWidths(c, Value);
}

void TZvStringGrid::SetFixedRowHeight(int Value)
{
    d->FFixedRowHeight = Value;
    if (d->FLoading) return;
    if (Value == DefaultRowHeight()) {
        TBaseGrid::SetDefaultRowHeight(Value);
        return;
    }
    for (int r = 0; r < TBaseGrid::FixedRows(); ++r) SetRowHeights(r, Value);
}

void TZvStringGrid::SetDefaultRowHeight(int Value)
{
    TBaseGrid::SetDefaultRowHeight(Value);
    if (d->FDesignTime) d->FFixedRowHeight = Value;
    d->FFloatingFooter->SetHeight(Value);
    if (d->FFloatingFooter->Visible() && d->FooterControl()) d->FooterControl()->SetHeight(Value);
}

void TZvStringGrid::SetDefaultAlignment(TAlignment Value)
{
    if (!StoreChanged(d->FDefaultAlignment, Value)) return;
    Invalidate();
}

// The fixed footers and right columns repaint on every call, equal value
// included: the floating footer sets the footer count each time it is shown
// or hidden, and the rows it hands back must be drawn as cells again.
void TZvStringGrid::SetFixedFooters(int Value)
{
    if (Row() >= RowCount() - Value) PassChangeDoor();
    d->FFixedFooters = Value;
    Invalidate();
}

void TZvStringGrid::SetFixedRightCols(int Value)
{
    if (Col() >= ColCount() - Value) PassChangeDoor();
    d->FFixedRightCols = Value;
    Invalidate();
}

void TZvStringGrid::SetWordWrap(bool Value)
{
    d->FWordWrapEx = Value;
    FWordWrap = Value;
    d->OpenEditorLookChanged();
    if (d->FUpdateCount == 0) Invalidate();
}

// ---- Accessors ----------------------------------------------------------------------------------------------
int TZvStringGrid::FixedRowHeight() const { return d->FFixedRowHeight; }
TAlignment TZvStringGrid::DefaultAlignment() const { return d->FDefaultAlignment; }
int TZvStringGrid::FixedFooters() const { return d->FFixedFooters; }
int TZvStringGrid::FixedRightCols() const { return d->FFixedRightCols; }
bool TZvStringGrid::WordWrap() const { return d->FWordWrapEx; }
bool TZvStringGrid::FixedRowAlways() const { return d->FFixedRowAlways; }
void TZvStringGrid::SetFixedRowAlways(bool Value) { d->FFixedRowAlways = Value; }
bool TZvStringGrid::FixedColAlways() const { return d->FFixedColAlways; }
void TZvStringGrid::SetFixedColAlways(bool Value) { d->FFixedColAlways = Value; }

// ---- Fills ------------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::FillCells(bool DoFixed, const std::function<void(int, int)>& Fill)
{
    const int fromRow = DoFixed ? 0 : q->FixedRows();
    const int toRow = DoFixed ? q->RowCount() - 1 : q->RowCount() - FFixedFooters - 1;
    const int fromCol = DoFixed ? 0 : q->FixedCols();
    const int toCol = DoFixed ? q->ColCount() - 1 : q->ColCount() - FFixedRightCols - 1;
    for (int r = fromRow; r <= toRow; ++r)
        for (int c = fromCol; c <= toCol; ++c) Fill(c, r);
    q->RecalcAllFooters();
}

void TZvStringGrid::TextFill(bool DoFixed, const String& Txt)
{
    d->FillCells(DoFixed, [&](int c, int r) { SetCellEx(c, r, Txt); });
}

void TZvStringGrid::FormatFill(bool DoFixed, const String& Fmt)
{
    d->FillCells(DoFixed, [&](int c, int r) { SetCellEx(c, r, Format(Fmt, {c, r})); });
}

void TZvStringGrid::RandomFill(bool DoFixed, int Rnd)
{
    d->FillCells(DoFixed, [&](int c, int r) {
        SetInts(c, r, Rnd > 0 ? int(QRandomGenerator::global()->bounded(Rnd)) : 0);
    });
}

void TZvStringGrid::LinearFill(bool DoFixed)
{
    d->FillCells(DoFixed, [&](int c, int r) { SetCellEx(c, r, IntToStr(c) + QLatin1Char(':') + IntToStr(r)); });
}

// ---- Running numbers --------------------------------------------------------------------------------
void TZvStringGrid::AutoNumberCol(int ACol)
{
    if (RowCount() <= 0) return;
    const int last = RowCount() - d->FFixedFooters - 1;
    for (int a = FixedRows() + d->FAutoNumberStart; a <= last; ++a) {
        const int v = a - FixedRows() + 1 + d->FAutoNumberOffset;
        const int row = d->FAutoNumberDirection == TSortDirection::sdAscending ? a : FixedRows() + (last - a);
        SetInts(ACol, row, v);
    }
}

void TZvStringGrid::AutoNumberRow(int ARow)
{
    if (ColCount() <= 0) return;
    const int last = ColCount() - d->FFixedRightCols - 1;
    for (int a = FixedCols() + d->FAutoNumberStart; a <= last; ++a) {
        const int v = a - FixedCols() + 1 + d->FAutoNumberOffset;
        const int col = d->FAutoNumberDirection == TSortDirection::sdAscending
                            ? a
                            : ColCount() + FixedCols() - d->FFixedRightCols - a - 1;
        SetInts(col, ARow, v);
    }
}

// ---- Dates and times --------------------------------------------------------------------------------
void TZvStringGrid::SetDates(int ACol, int ARow, const QDateTime& Value)
{
    const TDateTime date = DateTimeFromQDateTime(Value);
    SetCellEx(ACol, ARow, date > 0 || d->FShowNullDates ? DateToStr(date) : String());
}

QDateTime TZvStringGrid::GetDates(int ACol, int ARow) { return DateTimeToQDateTime(StrToDate(GetCellEx(ACol, ARow))); }

void TZvStringGrid::SetTimes(int ACol, int ARow, const QDateTime& Value)
{
    SetCellEx(ACol, ARow, TimeToStr(DateTimeFromQDateTime(Value)));
}

QDateTime TZvStringGrid::GetTimes(int ACol, int ARow) { return DateTimeToQDateTime(StrToTime(GetCellEx(ACol, ARow))); }

// ---- Finding a cell by its text ---------------------------------------------------------------------
bool TZvStringGrid::IsCell(const String& SubStr, int& ACol, int& ARow)
{
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (GetGridCell(c, r) == SubStr) {
                ACol = c;
                ARow = r;
                return true;
            }
    return false;
}
