// Column and row calculations (sums, averages, extremes, custom), the values
// of a row range, and recalculating the footers after cells change.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/support/ZvGridUtil.h"

#include <QSet>

#include <algorithm>
#include <cmath>

// ---- Calculations --------------------------------------------------------------------------

void TZvStringGrid::TPrivate::CalcRange(int& FromRow, int& ToRow)
{
    if (FromRow == -1 || ToRow == -1) {
        FromRow = q->FixedRows();
        ToRow = q->RowCount() - FFixedFooters - 1;
    }
}

template <class Visit>
void TZvStringGrid::TPrivate::ForCountedCells(int ACol, int FromRow, int ToRow, Visit visit)
{
    // A range reaching past the grid rows reads the real rows, hidden ones included.
    const bool footer = FFloatingFooter && FFloatingFooter->Visible();
    const bool all = footer ? ToRow > q->RowCount() - 1 : ToRow > q->RowCount();
    const bool grouped = FGroupColumn != -1;
    for (int r = FromRow; r <= ToRow; ++r) {
        const int g = all ? q->DisplRowIndex(r) : r;
        const bool hidden = all && q->IsHiddenRow(r);
        if (!hidden && !q->IsBaseCell(ACol, g)) continue;
        if (grouped && !hidden && (q->IsNode(g) || q->IsSummary(g))) continue;
        double v = 0;
        try {
            v = all ? q->GetAllFloats(ACol, r) : q->GetFloats(ACol, r);
        } catch (const EZvGridError&) {
            // A cell that is not a number counts for nothing.
            q->ExportNotification(TGridExportState::esExportNewRow, r);
            continue;
        }
        q->ExportNotification(TGridExportState::esExportNewRow, r);
        visit(v);
    }
}

double TZvStringGrid::ColumnSum(int ACol, int FromRow, int ToRow)
{
    d->CalcRange(FromRow, ToRow);
    ExportNotification(TGridExportState::esExportStart, FromRow);
    double sum = 0;
    d->ForCountedCells(ACol, FromRow, ToRow, [&](double v) { sum += v; });
    ExportNotification(TGridExportState::esExportDone, ToRow);
    return sum;
}

double TZvStringGrid::ColumnAvg(int ACol, int FromRow, int ToRow)
{
    d->CalcRange(FromRow, ToRow);
    if (ToRow < FromRow) return 0;
    return ColumnSum(ACol, FromRow, ToRow) / double(ToRow - FromRow + 1);
}

double TZvStringGrid::TPrivate::ColumnExtreme(int ACol, int FromRow, int ToRow, bool Largest)
{
    CalcRange(FromRow, ToRow);
    q->ExportNotification(TGridExportState::esExportStart, FromRow);
    // The start value is read unprotected: a first cell that is not a number raises.
    double result = q->GetFloats(ACol, FromRow);
    ForCountedCells(ACol, FromRow, ToRow, [&](double v) {
        if (Largest ? v > result : v < result) result = v;
    });
    q->ExportNotification(TGridExportState::esExportDone, ToRow);
    return result;
}

double TZvStringGrid::ColumnMin(int ACol, int FromRow, int ToRow)
{
    return d->ColumnExtreme(ACol, FromRow, ToRow, false);
}

double TZvStringGrid::ColumnMax(int ACol, int FromRow, int ToRow)
{
    return d->ColumnExtreme(ACol, FromRow, ToRow, true);
}

double TZvStringGrid::ColumnStdDev(int ACol, int FromRow, int ToRow)
{
    d->CalcRange(FromRow, ToRow);
    if (ToRow < FromRow) return 0;
    const double avg = ColumnAvg(ACol, FromRow, ToRow);
    const int n = ToRow - FromRow + 1;
    double sq = 0;
    // Every row counts here, and a text that is not a number raises.
    for (int r = FromRow; r <= ToRow; ++r) {
        const double d = GetFloats(ACol, r) - avg;
        sq += d * d;
    }
    return std::sqrt(sq / double(n));
}

double TZvStringGrid::ColumnDistinct(int ACol, int FromRow, int ToRow)
{
    d->CalcRange(FromRow, ToRow);
    ExportNotification(TGridExportState::esExportStart, FromRow);
    QSet<String> seen;
    for (int r = FromRow; r <= ToRow; ++r) {
        seen.insert(GetCellEx(ACol, r).toUpper());
        ExportNotification(TGridExportState::esExportNewRow, r);
    }
    ExportNotification(TGridExportState::esExportDone, ToRow);
    return double(seen.size());
}

double TZvStringGrid::ColumnCustomCalc(int ACol, int FromRow, int ToRow)
{
    d->CalcRange(FromRow, ToRow);
    double res = 0;
    if (OnColumnCalc) OnColumnCalc(this, ACol, FromRow, ToRow, res);
    return res;
}

double TZvStringGrid::CustomGroupCalc(int ACol, int FromRow, int ToRow)
{
    double res = 0;
    if (OnGroupCalc) OnGroupCalc(this, ACol, FromRow, ToRow, res);
    return res;
}

double TZvStringGrid::RowSum(int ARow, int FromCol, int ToCol)
{
    if (ToCol < FromCol) return 0;
    double sum = 0;
    for (int c = FromCol; c <= ToCol; ++c) {
        if (!IsBaseCell(c, ARow)) continue;
        try {
            sum += GetFloats(c, ARow);
        } catch (const EZvGridError&) {
            // Not a number: adds nothing.
        }
    }
    return sum;
}

double TZvStringGrid::RowAvg(int ARow, int FromCol, int ToCol)
{
    // An empty range has no average; 0 rather than a division by zero.
    if (ToCol < FromCol) return 0;
    return RowSum(ARow, FromCol, ToCol) / double(ToCol - FromCol + 1);
}

namespace {
// The start cell is read unguarded (a start that is no number raises); after
// it only base cells holding numbers are candidates.
double RowExtreme(TZvStringGrid& Grid, int ARow, int FromCol, int ToCol, bool Largest)
{
    double v = Grid.GetFloats(FromCol, ARow);
    for (int c = FromCol; c <= ToCol; ++c) {
        if (!Grid.IsBaseCell(c, ARow)) continue;
        try {
            const double x = Grid.GetFloats(c, ARow);
            v = Largest ? std::max(v, x) : std::min(v, x);
        } catch (const EZvGridError&) {
            // Not a number: no candidate.
        }
    }
    return v;
}
}  // namespace

double TZvStringGrid::RowMin(int ARow, int FromCol, int ToCol)
{
    return RowExtreme(*this, ARow, FromCol, ToCol, false);
}

double TZvStringGrid::RowMax(int ARow, int FromCol, int ToCol)
{
    return RowExtreme(*this, ARow, FromCol, ToCol, true);
}

// ---- Footers after a change of cells ----------------------------------------------------------------
void TZvStringGrid::RecalcColumnFooter(int ACol) { CalcFooter(ACol); }

void TZvStringGrid::RecalcAllFooters() { CalcFooter(-1); }

void TZvStringGrid::FireCellsChanged(TRect R)
{
    if (OnCellsChanged) OnCellsChanged(this, R);
    for (TGridChangeNotifier* notifier : d->FNotifiers) notifier->GridCellsChanged(R);
    RecalcAllFooters();
}
