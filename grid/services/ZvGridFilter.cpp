// Filtering the grid's rows: the service's state and the grid's members that front it.
//
// Each application of the filter hides its failing rows as one level of the
// grid's hidden-row store; levels come back newest first. Switching the
// filter off brings back every level, so rows narrowed away step by step are
// never left behind.

#include "grid/services/ZvGridFilter.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/panels/ZvFilterDropLists.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <cmath>

TZvGridFilter::TZvGridFilter(TZvStringGrid* AGrid)
    : TZvGridService(AGrid),
      FFilter(std::make_unique<TFilter>(AGrid)),
      FFilterDropDown(std::make_unique<TFilterDropDown>()),
      FFilterList(std::make_unique<TStringList>())
{
    FFilter->OnRepaintCell = [AGrid](int c, int r) { AGrid->RepaintCell(c, r); };
    FFilterDropDown->OnChange = [AGrid](TObject*) { AGrid->Invalidate(); };
    FFilterList->SetSorted(true);
    FFilterList->SetDuplicates(TDuplicates::dupIgnore);
}

const TFilterExpression& TZvGridFilter::Expression(int Index, const TFilterData& Item)
{
    if (int(FExpressions.size()) <= Index) FExpressions.resize(std::size_t(Index) + 1);
    std::optional<TFilterExpression>& e = FExpressions[std::size_t(Index)];
    if (!e || e->Expression() != Item.Condition() || e->CaseSensitive() != Item.CaseSensitive())
        e.emplace(Item.Condition(), Item.CaseSensitive());
    return *e;
}

TZvGridFilter& TZvStringGrid::FilterService() const { return MadeOnFirstUse(d->FFilterService, this); }

bool TZvStringGrid::FilterDropDownAuto() const { return FilterService().FFilterDropDownAuto; }
void TZvStringGrid::SetFilterDropDownAuto(bool Value) { FilterService().FFilterDropDownAuto = Value; }
const String& TZvStringGrid::FilterDropDownClear() const { return FilterService().FFilterDropDownClear; }
void TZvStringGrid::SetFilterDropDownClear(const String& Value) { FilterService().FFilterDropDownClear = Value; }
bool TZvStringGrid::FilterDropDownCheck() const { return FilterService().FFilterDropDownCheck; }
void TZvStringGrid::SetFilterDropDownCheck(bool Value) { FilterService().FFilterDropDownCheck = Value; }
TFilterDropDownColumns TZvStringGrid::FilterDropDownColumns() const { return FilterService().FFilterDropDownColumns; }
void TZvStringGrid::SetFilterDropDownColumns(TFilterDropDownColumns Value)
{
    FilterService().FFilterDropDownColumns = Value;
}
int TZvStringGrid::FilterDropDownRow() const { return FilterService().FFilterDropDownRow; }
// Only a fixed row can carry the drop-down buttons.
void TZvStringGrid::SetFilterDropDownRow(int Value)
{
    if (Value >= 0 && Value < FixedRows()) FilterService().FFilterDropDownRow = Value;
}
bool TZvStringGrid::FilterNormalCellsOnly() const { return FilterService().FFilterNormalCellsOnly; }
void TZvStringGrid::SetFilterNormalCellsOnly(bool Value) { FilterService().FFilterNormalCellsOnly = Value; }
bool TZvStringGrid::AutoFilterUpdate() const { return FilterService().FAutoFilterUpdate; }
void TZvStringGrid::SetAutoFilterUpdate(bool Value) { FilterService().FAutoFilterUpdate = Value; }
bool TZvStringGrid::FilterIncremental() const { return FilterService().FFilterIncremental; }
void TZvStringGrid::SetFilterIncremental(bool Value) { FilterService().FFilterIncremental = Value; }
TFilter* TZvStringGrid::Filter() const { return FilterService().FFilter.get(); }
void TZvStringGrid::SetFilter(TFilter* Value) { Filter()->Assign(Value); }
TFilterDropDown* TZvStringGrid::FilterDropDown() const { return FilterService().FFilterDropDown.get(); }
void TZvStringGrid::SetFilterDropDown(TFilterDropDown* Value) { FilterDropDown()->Assign(Value); }
TStringList* TZvStringGrid::FilterValues() const { return FilterService().FFilterList.get(); }
bool TZvStringGrid::FilterActive() const { return FilterService().FFilterActive; }

void TZvStringGrid::SetFilterActive(bool Value)
{
    TZvGridFilter& f = FilterService();
    const bool changed = f.FFilterActive != Value;
    if (changed) {
        f.FFilterActive = Value;
        if (Value) {
            if (Row() >= RowCount() || Col() >= ColCount()) MoveToCell(FixedCols(), FixedRows());
            BeginUpdate();
            TScopeExit done([this] { EndUpdate(); });
            ApplyFilter();
            d->FSelectionHidden = false;
        } else {
            // Every level comes back, not only the newest: narrowing may have stacked several.
            while (d->FFilterLevel > 0) {
                UnHideRowList();
                --d->FFilterLevel;
            }
            if (f.FSavedFixedRows >= 0 && f.FSavedFixedRows < RowCount()) SetFixedRows(f.FSavedFixedRows);
            UnHideSelection();
        }
        if (FixedRows() < RowCount()) SetTopRow(FixedRows());
    }
    RecalcAllFooters();
}

// ---- The row test ------------------------------------------------------------------------------------------------
namespace {

String FilterText(TZvStringGrid& G, const TFilterData& F, int ARow)
{
    String text;
    switch (F.Data()) {
    case TFilterCells::fcVirtual: {
        const String* shown = G.StoredDisplText(F.Column(), ARow);
        text = shown ? *shown : G.GetCellEx(F.Column(), ARow);
        break;
    }
    case TFilterCells::fcNormal: text = G.GetGridCell(F.Column(), ARow); break;
    case TFilterCells::fcStripHTML: text = G.GetStrippedCell(F.Column(), ARow); break;
    case TFilterCells::fcCalculated: text = G.CalculatedCellText(F.Column(), ARow); break;
    case TFilterCells::fcRow:
        for (int c = 0; c < G.AllColCount(); ++c) text += G.GetCellEx(c, ARow) + QStringLiteral("\r\n");
        break;
    }
    // A search's highlight tags are no part of what the cell holds: its drop-list entry matches it.
    text = Trim(G.WithoutSearchTags(text));
    if (CellTextKind(text, false) == ctUnicode) text = DecodeUnicodeCellText(text);
    return text;
}

bool ItemMatches(TZvStringGrid& G, TZvGridFilter& Service, int Index, const TFilterData& F, int ARow)
{
    String text = FilterText(G, F, ARow);
    const String& cond = F.Condition();
    if (F.Data() == TFilterCells::fcRow) return UpperCase(text).contains(UpperCase(cond));
    if (!F.Prefix().isEmpty() && text.startsWith(F.Prefix())) text.remove(0, F.Prefix().length());
    if (!F.Suffix().isEmpty()) {
        const auto p = text.indexOf(F.Suffix());
        if (p >= 0 && p + F.Suffix().length() == text.length()) text.truncate(p);
    }
    if (cond.isEmpty()) return true;
    if (F.Method() == TFilterMethod::fmLiteral) return text == cond;
    try {
        return Service.Expression(Index, F).Matches(text);
    } catch (const std::exception&) {
        return false;
    }
}

}   // namespace

bool TZvStringGrid::RowMatchesFilter(int ARow)
{
    bool result = true;
    TFilter& filter = *Filter();
    for (int i = 0; i < filter.Count(); ++i) {
        const TFilterData& item = *filter.Items(i);
        // An item that cannot change the result is not read.
        if ((item.Operation() == TFilterOperation::foAND && !result) ||
            (item.Operation() == TFilterOperation::foOR && result))
            continue;
        const bool match = ItemMatches(*this, FilterService(), i, item, ARow);
        switch (item.Operation()) {
        case TFilterOperation::foNONE: result = match; break;
        case TFilterOperation::foAND: result = result && match; break;
        case TFilterOperation::foOR: result = result || match; break;
        case TFilterOperation::foXOR: result = result != match; break;
        case TFilterOperation::foSHORT: result = match; break;
        }
        if (item.Operation() == TFilterOperation::foSHORT && !match) break;
    }
    if (OnCustomFilter) OnCustomFilter(this, ARow, result);
    return result;
}

// ---- Applying and removing -------------------------------------------------------------------------------------
void TZvStringGrid::ApplyFilter()
{
    TZvGridFilter& f = FilterService();
    // The grid's own header rows are the ones the first level found: a level
    // that hid every row leaves too few rows for them to stay fixed, and the
    // levels above must neither test them as data nor bring back that count.
    if (d->FFilterLevel == 0 || f.FSavedFixedRows < 0) f.FSavedFixedRows = FixedRows();
    const int first = std::max(FixedRows(), d->FFilterLevel > 0 ? f.FSavedFixedRows : 0);
    const int last = RowCount() - FixedFooters() - 1;
    const int total = RowCount() - FixedFooters() - first;
    TIntList failing;
    int tested = 0, lastProgress = -1;
    // The cells a row is tested on, asked for ahead: testing is quick, and a
    // large table's cells and texts each wait on memory otherwise.
    std::vector<int> read;
    for (int i = 0; i < Filter()->Count(); ++i)
        if (const int c = Filter()->Items(i)->Column(); c >= 0 && c < AllColCount()) read.push_back(c);
    constexpr int Ahead = 16;
    const TGridCellStore& store = Store();
    for (int r = first; r <= last; ++r) {
        for (const int c : read) {
            if (r + 2 * Ahead <= last) store.PrefetchCell(c, r + 2 * Ahead);
            if (r + Ahead <= last) store.PrefetchText(c, r + Ahead);
        }
        if (f.FFilterNormalCellsOnly && (IsNode(r) || IsSummary(r))) continue;
        if (!RowMatchesFilter(r)) failing.Add(r);
        ++tested;
        if (OnFilterProgress && total > 0) {
            lastProgress = int(std::nearbyint(double(tested) / total * 100.0));
            OnFilterProgress(this, short(lastProgress));
        }
    }
    // Even a pass that hides nothing is a level, so removing it undoes exactly this pass.
    if (failing.Count() > 0) HideRowList(&failing);
    else ++d->FFilterLevel;
    if (OnFilterProgress) OnFilterProgress(this, short(std::max(lastProgress, 0)));
}

void TZvStringGrid::FilterRow(int ARow)
{
    if (ARow < FixedRows() || ARow >= RowCount()) return;
    // The test reads the row as shown; hiding counts real rows.
    if (!RowMatchesFilter(ARow)) HideRow(RealRowIndex(ARow));
}

bool TZvStringGrid::RemoveLastFilter()
{
    if (d->FFilterLevel <= 0) return false;
    UnHideRowList();
    --d->FFilterLevel;
    TZvGridFilter& f = FilterService();
    if (f.FSavedFixedRows >= 0 && f.FSavedFixedRows < RowCount()) SetFixedRows(f.FSavedFixedRows);
    UnHideSelection();
    RecalcAllFooters();
    return d->FFilterLevel > 1;
}

void TZvStringGrid::RemoveAllFilters()
{
    if (d->FFilterLevel == 0) {
        Filter()->Clear();
        return;
    }
    while (d->FFilterLevel > 0) RemoveLastFilter();
}

void TZvStringGrid::NarrowDown(const String& ACondition, int AColumn)
{
    TZvGridFilter& f = FilterService();
    SetFixedRowAlways(true);
    const String& last = f.FLastNarrowDown;
    const auto narrow = [&] {
        Filter()->Clear();
        TFilterData* item = Filter()->Add();
        if (AColumn == -1) {
            item->SetData(TFilterCells::fcRow);
            item->SetCondition(ACondition);
        } else {
            item->SetData(TFilterCells::fcNormal);
            const String pattern = QLatin1Char('*') + ACondition + QLatin1Char('*');
            item->SetCondition(ACondition.contains(QLatin1Char(' ')) ? QLatin1Char('"') + pattern + QLatin1Char('"')
                                                                     : pattern);
        }
        item->SetCaseSensitive(false);
        item->SetColumn(AColumn);
        ApplyFilter();
    };
    if (ACondition.length() == last.length() + 1 && ACondition.startsWith(last)) {
        narrow();
    } else if (!ACondition.isEmpty() && last.length() == ACondition.length() + 1 && last.startsWith(ACondition)) {
        RemoveLastFilter();
    } else {
        RemoveAllFilters();
        if (!ACondition.isEmpty()) narrow();
    }
    f.FLastNarrowDown = ACondition;
    if (ACondition.isEmpty()) {
        while (d->FFilterLevel > 0) RemoveLastFilter();
        if (NumHiddenRows() > 0) UnHideRowsAll();
    }
}

// ---- The header drop-down's choices -------------------------------------------------------------------------------
namespace {

void SplitEntry(const String& Entry, String& Friendly, String& Condition)
{
    const auto eq = Entry.indexOf(QLatin1Char('='));
    Friendly = eq >= 0 ? Entry.left(eq) : Entry;
    Condition = eq >= 0 ? Entry.mid(eq + 1) : Entry;
}

}   // namespace

void TZvStringGrid::SelectFilterValue(int Column, int ItemIndex)
{
    TZvGridFilter& f = FilterService();
    TScopeExit closed([&f] { f.SetFilterCol(-1); });
    if (CanFocus()) SetFocus();
    if (Column < 0 || Column >= AllColCount()) return;
    QueryColumnFilter(Column);
    TStringList& list = *FilterValues();
    if (ItemIndex < 0 || ItemIndex >= list.Count()) return;
    String friendly, condition;
    SplitEntry(list.Strings(ItemIndex), friendly, condition);
    if (condition == f.FFilterDropDownClear) condition.clear();
    if (f.FAutoFilterUpdate) SetFilterActive(false);
    if (OnFilterSelect) OnFilterSelect(this, Column, ItemIndex, friendly, condition);
    if (!condition.isEmpty()) Filter()->GetColFilter(Column)->SetCondition(condition);
    else Filter()->RemoveColumnFilter(Column);
    if (f.FAutoFilterUpdate) {
        SetFixedRowAlways(true);
        SetFilterActive(true);
        if (RowCount() > FixedRows() && RowCount() > 1) SetRow(FixedRows());
        FireFilterDone();
    }
}

void TZvStringGrid::SelectFilterValue(int ItemIndex) { SelectFilterValue(FilterService().FilterCol(), ItemIndex); }

void TZvStringGrid::ApplyCheckedFilterEntries() { ApplyCheckedFilterEntries(FilterService().FilterCol()); }

void TZvStringGrid::ApplyCheckedFilterEntries(int Column)
{
    TZvGridFilter& f = FilterService();
    // A tick for a column the grid no longer has: no list is open on anything real.
    if (Column < 0 || Column >= AllColCount()) {
        f.SetFilterCol(-1);
        return;
    }
    QueryColumnFilter(Column);
    TStringList& list = *FilterValues();
    if (f.FAutoFilterUpdate) SetFilterActive(false);
    Filter()->Clear();
    TDropCheckList* checks = FilterDropCheckList();
    bool first = true;
    for (int i = 0; i < list.Count(); ++i) {
        if (!checks || !checks->Checked(i)) continue;
        String friendly, condition;
        SplitEntry(list.Strings(i), friendly, condition);
        if (condition == f.FFilterDropDownClear) condition.clear();
        if (OnFilterCheck) OnFilterCheck(this, Column, i, friendly, condition, &list);
        TFilterData* item = Filter()->Add();
        item->SetColumn(Column);
        item->SetCondition(condition);
        item->SetOperation(first ? TFilterOperation::foNONE : TFilterOperation::foOR);
        first = false;
    }
    SetFilterActive(true);
    if (checks) checks->Invalidate();
}

// Opened from code, the list is the one a click on the column's filter button opens, in the same place.
bool TZvStringGrid::ShowFilterDropDown(int ACol)
{
    if (ACol < 0 || ACol >= ColCount() || !QueryColumnFilter(RealColIndex(ACol))) return false;
    // Only one of the two lists is ever open.
    (FilterService().FFilterDropDownCheck ? static_cast<TDropListBase*>(FilterDropList()) : FilterDropCheckList())
        ->SetVisible(false);
    OpenFilterList(ACol, FilterService().FFilterDropDownRow);
    return true;
}
