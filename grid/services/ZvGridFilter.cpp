// Filtering the grid's rows: the service's state, its operations, and the grid's members that front them.
//
// Each application of the filter hides its failing rows as one level of the
// grid's hidden-row store; levels come back newest first. Switching the
// filter off brings back every level, so rows narrowed away step by step are
// never left behind.

#include "grid/services/ZvGridFilter.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/panels/ZvFilterDropLists.h"
#include "grid/services/panels/ZvGridPanels.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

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

const TFilterExpression& TZvGridFilter::Expression(int Index, const TFilterData& Item, const String& Condition)
{
    if (int(FExpressions.size()) <= Index) FExpressions.resize(std::size_t(Index) + 1);
    std::optional<TFilterExpression>& e = FExpressions[std::size_t(Index)];
    // Asked for every row a filter tests: the kept expression shares the
    // condition's characters as a rule, and then it is the same text.
    if (e && e->CaseSensitive() == Item.CaseSensitive() && e->Expression().constData() == Condition.constData() &&
        e->Expression().size() == Condition.size())
        return *e;
    if (!e || e->Expression() != Condition || e->CaseSensitive() != Item.CaseSensitive())
        e.emplace(Condition, Item.CaseSensitive());
    return *e;
}

// Only a fixed row can carry the drop-down buttons.
void TZvGridFilter::SetFilterDropDownRow(int Value)
{
    if (Value >= 0 && Value < FGrid->FixedRows()) FFilterDropDownRow = Value;
}

void TZvGridFilter::UnHideLevel()
{
    FGrid->UnHideRowList();
    --FFilterLevel;
}

void TZvGridFilter::SetFilterActive(bool Value)
{
    TZvStringGrid& G = *FGrid;
    if (FFilterActive != Value) {
        FFilterActive = Value;
        if (Value) {
            if (G.Row() >= G.RowCount() || G.Col() >= G.ColCount()) G.MoveToCell(G.FixedCols(), G.FixedRows());
            G.BeginUpdate();
            TScopeExit done([&G] { G.EndUpdate(); });
            ApplyFilter();
            G.ForgetHiddenSelection();
        } else {
            // Every level comes back, not only the newest: narrowing may have stacked several.
            while (FFilterLevel > 0) UnHideLevel();
            if (FSavedFixedRows >= 0 && FSavedFixedRows < G.RowCount()) G.SetFixedRows(FSavedFixedRows);
            G.UnHideSelection();
        }
        if (G.FixedRows() < G.RowCount()) G.SetTopRow(G.FixedRows());
    }
    G.RecalcAllFooters();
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

// The cell's text where it lies, when the test would read it unchanged: a
// stored text with nothing to trim, no search tag and no Unicode coding. A
// large table's cells are mostly such, and a copy of each costs more than
// the match. Null when the text must be made (shown through a handler,
// dressed, trimmed or decoded).
const String* PlainText(const String* text)
{
    if (!text || text->isEmpty()) return text;
    const QChar* c = text->constData();
    const qsizetype n = text->size();
    if (c[0].unicode() <= u' ' || c[n - 1].unicode() <= u' ') return nullptr;   // Trim would cut it
    if (n >= 2 && c[0] == u'|' && c[1] == u'\\') return nullptr;
    // Most cells are a few characters: a look at each beats a call that sets up a vector search.
    constexpr qsizetype Short = 32;
    if (n <= Short ? std::any_of(c, c + n, [](QChar ch) { return ch == u'<'; }) : text->contains(u'<')) return nullptr;
    return text;
}

const String* PlainStoredText(TZvStringGrid& G, const TFilterData& F, int ARow)
{
    if (F.Data() == TFilterCells::fcVirtual) return PlainText(G.StoredDisplText(F.Column(), ARow));
    if (F.Data() == TFilterCells::fcNormal) return PlainText(&G.Store().InPlaceText(F.Column(), ARow));
    return nullptr;
}

bool MatchesText(TZvGridFilter& Service, int Index, const TFilterData& F, const String& text)
{
    const String cond = F.Condition();
    if (cond.isEmpty()) return true;
    if (F.Method() == TFilterMethod::fmLiteral) return text == cond;
    try {
        return Service.Expression(Index, F, cond).Matches(text);
    } catch (const std::exception&) {
        return false;
    }
}

bool ItemMatches(TZvStringGrid& G, TZvGridFilter& Service, int Index, const TFilterData& F, int ARow)
{
    if (F.Prefix().isEmpty() && F.Suffix().isEmpty())
        if (const String* plain = PlainStoredText(G, F, ARow)) return MatchesText(Service, Index, F, *plain);
    String text = FilterText(G, F, ARow);
    const String& cond = F.Condition();
    if (F.Data() == TFilterCells::fcRow) return UpperCase(text).contains(UpperCase(cond));
    if (!F.Prefix().isEmpty() && text.startsWith(F.Prefix())) text.remove(0, F.Prefix().length());
    if (!F.Suffix().isEmpty()) {
        const auto p = text.indexOf(F.Suffix());
        if (p >= 0 && p + F.Suffix().length() == text.length()) text.truncate(p);
    }
    return MatchesText(Service, Index, F, text);
}

}   // namespace

bool TZvGridFilter::SettlePass()
{
    TZvStringGrid& G = *FGrid;
    FPass.clear();
    if (G.OnCustomFilter || G.OnFilterProgress) return false;
    TFilter& filter = *FFilter;
    FPass.resize(std::size_t(filter.Count()));
    for (int i = 0; i < filter.Count(); ++i) {
        TPassItem& p = FPass[std::size_t(i)];
        const TFilterData& item = *filter.Items(i);
        p.Item = &item;
        p.Index = i;
        p.Col = item.Column();
        p.Operation = item.Operation();
        p.Condition = item.Condition();
        const bool plain = item.Prefix().isEmpty() && item.Suffix().isEmpty();
        p.Shown = item.Data() == TFilterCells::fcVirtual;
        p.InPlace = plain && (item.Data() == TFilterCells::fcNormal || (p.Shown && G.DisplTextStored(p.Col)));
        if (p.Condition.isEmpty() || item.Method() == TFilterMethod::fmLiteral) continue;
        try {
            Expression(i, item, p.Condition);
        } catch (const std::exception&) {
            p.Broken = true;
        }
    }
    // Asked after every item's is made: the kept expressions stay where they are from here on.
    for (TPassItem& p : FPass) {
        if (p.Broken || p.Condition.isEmpty() || p.Item->Method() == TFilterMethod::fmLiteral) continue;
        p.Expression = &*FExpressions[std::size_t(p.Index)];
        if (p.InPlace && !p.Expression->SearchesOneChar(p.Char, p.Invert)) p.Char = 0;
    }
    return true;
}

bool TZvGridFilter::PassItemMatches(const TPassItem& P, int ARow, const TGridCellStore::Cell* cell)
{
    if (P.InPlace) {
        static const String none;
        // The commonest case, a short plain text searched for one character,
        // in one walk: the checks PlainText makes and the search together.
        if (P.Char && cell && !(P.Shown && cell->Object)) {
            const String& t = cell->Text.Ref();
            const QChar* c = t.constData();
            const qsizetype n = t.size();
            constexpr qsizetype Short = 32;
            if (n > 0 && n <= Short && c[0].unicode() > u' ' && c[n - 1].unicode() > u' ' &&
                !(n >= 2 && c[0] == u'|' && c[1] == u'\\')) {
                bool tag = false, found = false;
                for (qsizetype i = 0; i < n; ++i) {
                    tag |= c[i] == u'<';
                    found |= c[i].unicode() == P.Char;
                }
                if (!tag) return found != P.Invert;
            }
        }
        const String* text = !cell ? &none : P.Shown && cell->Object ? nullptr : &cell->Text.Ref();
        if ((text = PlainText(text))) {
            if (P.Condition.isEmpty()) return true;
            if (!P.Expression) return !P.Broken && *text == P.Condition;
            try {
                return P.Expression->Matches(*text);
            } catch (const std::exception&) {
                return false;
            }
        }
    }
    return ItemMatches(*FGrid, *this, P.Index, *P.Item, ARow);
}

namespace {

// The items' answers joined in their order; an item that cannot change the
// result is not asked.
template <typename OperationOf, typename MatchOf>
bool JoinItems(int count, OperationOf operationOf, MatchOf matches)
{
    bool result = true;
    for (int i = 0; i < count; ++i) {
        const TFilterOperation operation = operationOf(i);
        if ((operation == TFilterOperation::foAND && !result) || (operation == TFilterOperation::foOR && result))
            continue;
        const bool match = matches(i);
        switch (operation) {
        case TFilterOperation::foNONE: result = match; break;
        case TFilterOperation::foAND: result = result && match; break;
        case TFilterOperation::foOR: result = result || match; break;
        case TFilterOperation::foXOR: result = result != match; break;
        case TFilterOperation::foSHORT: result = match; break;
        }
        if (operation == TFilterOperation::foSHORT && !match) break;
    }
    return result;
}

}   // namespace

template <class CellOf>
bool TZvGridFilter::PassRowMatchesBy(int ARow, const CellOf& Cell)
{
    // One condition, as a header's pick or a typed narrowing makes: its answer is the row's.
    if (FPass.size() == 1 && FPass.front().Operation == TFilterOperation::foNONE)
        return PassItemMatches(FPass.front(), ARow, Cell(FPass.front().Col));
    return JoinItems(
        int(FPass.size()), [this](int i) { return FPass[std::size_t(i)].Operation; },
        [&](int i) {
            const TPassItem& p = FPass[std::size_t(i)];
            return PassItemMatches(p, ARow, Cell(p.Col));
        });
}

bool TZvGridFilter::PassRowMatches(int ARow)
{
    const TGridCellStore& store = FGrid->Store();
    return PassRowMatchesBy(ARow, [&store, ARow](int c) { return store.CellAt(c, ARow); });
}

bool TZvGridFilter::PassRowMatches(const TRowCells& Row)
{
    return PassRowMatchesBy(Row.Row, [&Row](int c) { return Row.At(c); });
}

namespace {

// Asks memory for the cells row i + 2 * Ahead is tested on (of rows met
// before n), and for the texts of row i + Ahead, whose cells came in a while
// ago: testing is quick, and a large table's cells and texts each wait on
// memory otherwise. CellAt(k, c) is the cell in column c of the k-th row met.
// Always inlined: a function that only asks memory ahead changes nothing the
// compiler can see, and GCC drops every call to one it keeps out of line.
template <class CellAt>
[[gnu::always_inline]] inline void AskAhead(const std::vector<int>& Read, int i, int n, const CellAt& cellAt)
{
    constexpr int Ahead = 16;
    for (const int c : Read) {
        if (i + 2 * Ahead < n)
            if (const TGridCellStore::Cell* cell = cellAt(i + 2 * Ahead, c)) __builtin_prefetch(cell);
        if (i + Ahead >= n) continue;
        if (const TGridCellStore::Cell* cell = cellAt(i + Ahead, c)) __builtin_prefetch(cell->Text.Ref().constData());
    }
}

}   // namespace

// The rows First..Last with their cells, in the order the cells lie in
// memory when a sort has scattered them. A large sorted table tested in its
// shown order waits at every row for its cells and their texts, each on a
// page of its own; in memory order a page's rows come together, and the
// texts, written with them, follow. False, Order left empty, when the rows
// lie mostly in their shown order already (a table as it was filled) or
// are too few to leave the cache.
bool TZvGridFilter::MemoryOrder(int First, int Last, TRowCellsList& Order)
{
    Order.clear();
    const int n = Last - First + 1;
    constexpr int FitsTheCache = 1 << 16;
    if (n < FitsTheCache) return false;
    const TGridCellStore& store = FGrid->Store();
    const auto address = [&store](int r) { return reinterpret_cast<std::uintptr_t>(store.CellAt(0, r)); };
    std::uintptr_t low = UINTPTR_MAX, high = 0, before = 0;
    int backwards = 0;
    for (int r = First; r <= Last; ++r) {
        const std::uintptr_t at = address(r);
        if (!at) continue;
        low = std::min(low, at);
        high = std::max(high, at);
        backwards += at < before;
        before = at;
    }
    if (backwards < n / 8 || high <= low) return false;
    // Buckets of a page or more, at most about two per row: a counting
    // sort on them is two more walks down the row list.
    int shift = 12;
    while (((high - low) >> shift) >= std::uintptr_t(2) * std::uintptr_t(n)) ++shift;
    const auto bucket = [&](int r) {
        const std::uintptr_t at = address(r);
        return at ? std::size_t((at - low) >> shift) + 1 : 0;
    };
    std::vector<int>& starts = FVisitStarts;
    starts.assign(std::size_t((high - low) >> shift) + 3, 0);
    for (int r = First; r <= Last; ++r) ++starts[bucket(r) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    Order.resize(std::size_t(n));
    for (int r = First; r <= Last; ++r) {
        const TGridCellStore::Cell* cells = store.CellAt(0, r);
        Order[std::size_t(starts[bucket(r)]++)] = {cells, std::uint32_t(cells ? store.ColCapacity(r) : 0), r};
    }
    return true;
}

// The pass's rows met in the order their cells lie in memory, each row's
// answer kept in its shown place; the failing rows are then gathered in the
// shown order. False, nothing tested, where the rows lie in their shown
// order already.
bool TZvGridFilter::TestInMemoryOrder(int First, int Last, const std::vector<int>& Read, std::vector<int>& Failing)
{
    if (!MemoryOrder(First, Last, FVisit)) return false;
    TZvStringGrid& G = *FGrid;
    FFails.assign(std::size_t(Last - First + 1), 0);
    const int n = int(FVisit.size());
    const TRowCells* visit = FVisit.data();
    for (int i = 0; i < n; ++i) {
        AskAhead(Read, i, n, [visit](int k, int c) { return visit[k].At(c); });
        const TRowCells& row = visit[i];
        if (FFilterNormalCellsOnly && (G.IsNode(row.Row) || G.IsSummary(row.Row))) continue;
        FFails[std::size_t(row.Row - First)] = !PassRowMatches(row);
    }
    for (int r = First; r <= Last; ++r)
        if (FFails[std::size_t(r - First)]) Failing.push_back(r);
    return true;
}

bool TZvGridFilter::RowMatchesFilter(int ARow)
{
    if (FPassSettled) return PassRowMatches(ARow);
    TZvStringGrid& G = *FGrid;
    TFilter& filter = *FFilter;
    bool result = JoinItems(
        filter.Count(), [&filter](int i) { return filter.Items(i)->Operation(); },
        [&](int i) { return ItemMatches(G, *this, i, *filter.Items(i), ARow); });
    if (G.OnCustomFilter) G.OnCustomFilter(&G, ARow, result);
    return result;
}

// ---- Applying and removing -------------------------------------------------------------------------------------
void TZvGridFilter::ApplyFilter()
{
    FGrid->PassChangeDoor();
    TZvStringGrid& G = *FGrid;
    // The grid's own header rows are the ones the first level found: a level
    // that hid every row leaves too few rows for them to stay fixed, and the
    // levels above must neither test them as data nor bring back that count.
    if (FFilterLevel == 0 || FSavedFixedRows < 0) FSavedFixedRows = G.FixedRows();
    const int first = std::max(G.FixedRows(), FFilterLevel > 0 ? FSavedFixedRows : 0);
    const int last = G.RowCount() - G.FixedFooters() - 1;
    const int total = G.RowCount() - G.FixedFooters() - first;
    // Gathered in a plain list and handed over at once: a list that tells
    // of every row added costs a call per row of a large table.
    // Taken out while the pass runs: a handler it calls may filter again.
    std::vector<int> failing = std::exchange(FFailing, {});
    failing.clear();
    failing.reserve(std::size_t(std::max(total, 0)));
    int tested = 0, lastProgress = -1;
    // The cells a row is tested on, asked for ahead.
    std::vector<int> read;
    for (int i = 0; i < FFilter->Count(); ++i)
        if (const int c = FFilter->Items(i)->Column(); c >= 0 && c < G.AllColCount()) read.push_back(c);
    const TGridCellStore& store = G.Store();
    FPassSettled = SettlePass();
    const TScopeExit unsettled([this] {
        FPassSettled = false;
        FPass.clear();
    });
    // A settled pass whose items all read stored texts calls no handler
    // (a shown text is stored only where none dresses it) and changes
    // nothing: its rows may be met in any order.
    const bool anyOrder = FPassSettled && !read.empty() &&
                          std::all_of(FPass.begin(), FPass.end(), [](const TPassItem& p) { return p.InPlace; });
    if (!anyOrder || !TestInMemoryOrder(first, last, read, failing)) {
        for (int r = first; r <= last; ++r) {
            AskAhead(read, r, last + 1, [&store](int k, int c) { return store.CellAt(c, k); });
            if (FFilterNormalCellsOnly && (G.IsNode(r) || G.IsSummary(r))) continue;
            if (!G.RowMatchesFilter(r)) failing.push_back(r);
            ++tested;
            if (G.OnFilterProgress && total > 0) {
                lastProgress = int(std::nearbyint(double(tested) / total * 100.0));
                G.OnFilterProgress(&G, short(lastProgress));
            }
        }
    }
    // Even a pass that hides nothing is a level, so removing it undoes exactly this pass.
    if (!failing.empty()) {
        TIntList rows;
        rows.SetValues(std::move(failing));
        G.HideRowList(&rows);
        failing = rows.TakeValues();
    } else {
        ++FFilterLevel;
    }
    failing.clear();
    FFailing = std::move(failing);
    if (G.OnFilterProgress) G.OnFilterProgress(&G, short(std::max(lastProgress, 0)));
}

void TZvGridFilter::FilterRow(int ARow)
{
    TZvStringGrid& G = *FGrid;
    if (ARow < G.FixedRows() || ARow >= G.RowCount()) return;
    // The row is tested as the open edit leaves it.
    G.PassChangeDoor();
    // The test reads the row as shown; hiding counts real rows.
    if (!G.RowMatchesFilter(ARow)) G.HideRow(G.RealRowIndex(ARow));
}

bool TZvGridFilter::RemoveLastFilter()
{
    TZvStringGrid& G = *FGrid;
    if (FFilterLevel <= 0) return false;
    UnHideLevel();
    if (FSavedFixedRows >= 0 && FSavedFixedRows < G.RowCount()) G.SetFixedRows(FSavedFixedRows);
    G.UnHideSelection();
    G.RecalcAllFooters();
    return FFilterLevel > 1;
}

void TZvGridFilter::RemoveAllFilters()
{
    if (FFilterLevel == 0) {
        FFilter->Clear();
        return;
    }
    while (FFilterLevel > 0) RemoveLastFilter();
}

void TZvGridFilter::NarrowDown(const String& ACondition, int AColumn)
{
    TZvStringGrid& G = *FGrid;
    G.SetFixedRowAlways(true);
    const String& last = FLastNarrowDown;
    const auto narrow = [&] {
        FFilter->Clear();
        TFilterData* item = FFilter->Add();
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
    FLastNarrowDown = ACondition;
    if (ACondition.isEmpty()) {
        while (FFilterLevel > 0) RemoveLastFilter();
        if (G.NumHiddenRows() > 0) G.UnHideRowsAll();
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

void TZvGridFilter::SelectFilterValue(int Column, int ItemIndex)
{
    TZvStringGrid& G = *FGrid;
    TScopeExit closed([this] { SetFilterCol(-1); });
    // The rows are tested as the open edit leaves them, before the focus comes back.
    G.PassChangeDoor();
    if (G.CanFocus()) G.SetFocus();
    if (Column < 0 || Column >= G.AllColCount()) return;
    G.QueryColumnFilter(Column);
    TStringList& list = *FFilterList;
    if (ItemIndex < 0 || ItemIndex >= list.Count()) return;
    String friendly, condition;
    SplitEntry(list.Strings(ItemIndex), friendly, condition);
    if (condition == FFilterDropDownClear) condition.clear();
    if (FAutoFilterUpdate) G.SetFilterActive(false);
    if (G.OnFilterSelect) G.OnFilterSelect(&G, Column, ItemIndex, friendly, condition);
    if (!condition.isEmpty()) FFilter->GetColFilter(Column)->SetCondition(condition);
    else FFilter->RemoveColumnFilter(Column);
    if (FAutoFilterUpdate) {
        G.SetFixedRowAlways(true);
        G.SetFilterActive(true);
        if (G.RowCount() > G.FixedRows() && G.RowCount() > 1) G.SetRow(G.FixedRows());
        G.FireFilterDone();
    }
}

void TZvGridFilter::ApplyCheckedFilterEntries(int Column)
{
    TZvStringGrid& G = *FGrid;
    G.PassChangeDoor();
    // A tick for a column the grid no longer has: no list is open on anything real.
    if (Column < 0 || Column >= G.AllColCount()) {
        SetFilterCol(-1);
        return;
    }
    G.QueryColumnFilter(Column);
    TStringList& list = *FFilterList;
    if (FAutoFilterUpdate) G.SetFilterActive(false);
    FFilter->Clear();
    TDropCheckList* checks = G.FilterDropCheckList();
    bool first = true;
    for (int i = 0; i < list.Count(); ++i) {
        if (!checks || !checks->Checked(i)) continue;
        String friendly, condition;
        SplitEntry(list.Strings(i), friendly, condition);
        if (condition == FFilterDropDownClear) condition.clear();
        if (G.OnFilterCheck) G.OnFilterCheck(&G, Column, i, friendly, condition, &list);
        TFilterData* item = FFilter->Add();
        item->SetColumn(Column);
        item->SetCondition(condition);
        item->SetOperation(first ? TFilterOperation::foNONE : TFilterOperation::foOR);
        first = false;
    }
    G.SetFilterActive(true);
    if (checks) checks->Invalidate();
}

// Opened from code, the list is the one a click on the column's filter button opens, in the same place.
bool TZvGridFilter::ShowFilterDropDown(int ACol)
{
    TZvStringGrid& G = *FGrid;
    if (ACol < 0 || ACol >= G.ColCount() || !ListMeetsOpenEdit() || !G.QueryColumnFilter(G.RealColIndex(ACol)))
        return false;
    // Only one of the two lists is ever open.
    (FFilterDropDownCheck ? static_cast<TDropListBase*>(G.FilterDropList()) : G.FilterDropCheckList())
        ->SetVisible(false);
    OpenFilterList(ACol, FFilterDropDownRow);
    return true;
}

// ---- The header drop-down's list ------------------------------------------------------------------------------
namespace {

// The filter list's rows and the width of the window edge around it.
constexpr int FilterListItemHeight = 16;
constexpr int FilterListEdge = 2;

}   // namespace

// The list offers the column's values, the edited cell's among them, and
// takes the focus from the editor: an open edit ends by its check before the
// list reads anything. A refusal leaves the edit going on with its typed
// value and no list opens; without this the list's focus ended the edit a
// second time, storing what the first check refused.
bool TZvGridFilter::ListMeetsOpenEdit() { return FGrid->CommitOpenEdit(); }

// The header filter button (the last 16 pixels of a cell in the filter row
// along the columns, where its glyph shows) opens the column's filter list;
// any other release closes a plain list.
bool TZvGridFilter::FilterListOnRelease(TGridCoord Cell, int X, int Y)
{
    TZvStringGrid& G = *FGrid;
    const int filterRow = FFilterDropDownRow;
    const int open = FFilterCol >= 0 ? FFilterCol : FClosedByPressCol;
    FClosedByPressCol = -1;
    if (Cell.X >= 0 && Cell.Y == filterRow) {
        const int rc = G.RealColIndex(Cell.X);
        // Pixels in from the edge the cell ends at along the columns, where the
        // glyph is drawn: right to left that is the cell's left edge.
        const TRect r = G.CellRect(Cell.X, Cell.Y);
        const int fromEnd = G.UseRightToLeftAlignment() ? X - r.Left : r.Right - 1 - X;
        if (rc != open && fromEnd < 15 && fromEnd > 2 && Y < r.Top + 19 && ListMeetsOpenEdit() &&
            G.QueryColumnFilter(rc)) {
            OpenFilterList(Cell.X, Cell.Y);
            return true;
        }
    }
    if (TDropList* list = G.FilterDropList(); list && list->Visible()) list->SetVisible(false);
    FFilterCol = -1;
    return false;
}

// The column's filter list under its header: each entry shows the text
// before its first "="; in the check list an entry is ticked when a filter
// condition of the column names it (a text with a blank in double quotes).
void TZvGridFilter::OpenFilterList(int ACol, int ARow)
{
    TZvStringGrid& G = *FGrid;
    if (!ListMeetsOpenEdit()) return;
    const int rc = G.RealColIndex(ACol);
    // The open column is the filter service's alone: a pick or a cancel there closes it for the header too.
    FFilterCol = rc;
    TFilterDropDown* dd = FFilterDropDown.get();
    TDropListBase* list = FFilterDropDownCheck ? static_cast<TDropListBase*>(G.FilterDropCheckList())
                                               : static_cast<TDropListBase*>(G.FilterDropList());
    // The list's own look first: its font measures the entries and its rows.
    if (list && dd) {
        list->SetColor(dd->Color());
        list->Font()->Assign(dd->Font());
    }
    TCanvas* measure = list && list->Canvas() ? list->Canvas() : G.Canvas();
    if (measure && list) measure->Font()->Assign(list->Font());
    TStringList* entries = FFilterList.get();
    TStringList shown;
    std::vector<bool> ticked;
    int widest = 0;
    if (entries) {
        for (int i = 0; i < entries->Count(); ++i) {
            const String entry = entries->Strings(i);
            const int eq = entry.indexOf(u'=');
            const String text = eq < 0 ? entry : entry.left(eq);
            shown.Add(text);
            bool on = false;
            if (FFilterDropDownCheck) {
                const String quoted = text.contains(u' ') ? u'"' + text + u'"' : text;
                for (int k = 0; k < FFilter->Count(); ++k)
                    if (FFilter->Items(k)->Column() == rc && FFilter->Items(k)->Condition() == quoted) on = true;
            }
            ticked.push_back(on);
            if (measure) widest = std::max(widest, measure->TextWidth(text) + 8);
        }
    }
    const TRect cell = G.CellRect(ACol, ARow);
    TRect place{cell.Right - 16, cell.Top + 16, 0, 0};
    int width = dd ? dd->Width() : 150, height = dd ? dd->Height() : 150;
    if (dd && dd->AutoSize()) {
        const int itemHeight = list ? list->ItemHeight() : FilterListItemHeight;
        height = shown.Count() * itemHeight + 2 * FilterListEdge;
        width = widest + 2 * FilterListEdge;
    }
    if (dd && dd->ColumnWidth()) {
        place.Left = cell.Left;
        width = cell.Right - cell.Left;
    }
    if (G.UseRightToLeftAlignment()) {
        // The columns run from the right: the list hangs from the cell's right
        // edge, or from its left one where that would put it past the grid's.
        place.Left = cell.Right - width;
        if (place.Left < 0) place.Left = std::max(0, std::min(cell.Left, G.Width() - width));
    } else if (place.Left + width > G.Width()) {
        place.Left = std::max(0, G.CellRect(ACol, 0).Right - width);
    }
    FFilterListBounds = {place.Left, place.Top, place.Left + width, place.Top + height};
    FFilterListItems.Assign(&shown);
    FFilterListTicked = ticked;
    if (!list) return;
    // The list shows and hands back the entries it was opened with; a pick
    // list starts on its first entry, so that Enter at once picks it.
    list->Items()->Assign(&shown);
    list->SetItemIndex(FFilterDropDownCheck ? -1 : 0);
    if (FFilterDropDownCheck) {
        G.FilterDropCheckList()->ClearChecks();
        for (int i = 0; i < int(ticked.size()); ++i) G.FilterDropCheckList()->SetChecked(i, ticked[std::size_t(i)]);
    }
    list->SetParent(&G);
    list->SetBounds(place.Left, place.Top, width, height);
    list->SetVisible(true);
    if (list->CanFocus()) list->SetFocus();
}

// ---- The grid's filter members ----------------------------------------------------------------------------------
TZvGridFilter& TZvStringGrid::FilterService() const { return MadeOnFirstUse(d->FFilterService, this); }
void TZvStringGrid::TPrivate::AddFilterLevel() { q->FilterService().AddLevel(); }
int TZvStringGrid::TPrivate::OpenFilterColumn() const { return q->FilterService().FilterCol(); }
void TZvStringGrid::TPrivate::ForgetOpenFilterColumn() { q->FilterService().SetFilterCol(-1); }

// A press elsewhere is the user turning away from an open filter list:
// the list hears it as the platform's cancel mode and closes by its own
// rule. The release then knows which list was open, so that a click on
// that list's own button closes it rather than opening it again.
void TZvStringGrid::TPrivate::CloseFilterListsOnPress()
{
    TZvGridFilter& filter = q->FilterService();
    const int openFilterCol = filter.FilterCol();
    for (TDropListBase* list : {static_cast<TDropListBase*>(q->FilterDropList()),
                                static_cast<TDropListBase*>(q->FilterDropCheckList())})
        if (list && list->Visible()) list->Perform(CM_CANCELMODE);
    if (openFilterCol >= 0 && filter.FilterCol() < 0) filter.SetClosedByPressCol(openFilterCol);
}

void TZvStringGrid::TPrivate::FilterListOnRelease(TGridCoord Cell, int X, int Y)
{
    q->FilterService().FilterListOnRelease(Cell, X, Y);
}

void TZvStringGrid::TPrivate::MakeFilterLists()
{
    TZvGridPanels& panels = q->Panels();
    auto* pick = new TDropList(q);
    panels.SetFilterDropList(pick);
    pick->SetParent(q);
    pick->SetBounds(0, 0, 0, 0);
    pick->SetVisible(false);
    pick->OnSelect = [this](TObject*, int Index) { q->SelectFilterValue(q->FilterService().FilterCol(), Index); };
    // Either list closed while a press on the grid is under way is remembered
    // for that press's release, so a click on its own button closes it.
    const TNotifyEvent closed = [this](TObject*) {
        TZvGridFilter& f = q->FilterService();
        f.SetClosedByPressCol(GetKeyState(VK_LBUTTON) < 0 && q->Focused() ? f.FilterCol() : -1);
        f.SetFilterCol(-1);
    };
    pick->OnCancel = closed;
    auto* check = new TDropCheckList(q);
    panels.SetFilterDropCheckList(check);
    check->SetParent(q);
    check->SetBounds(0, 0, 0, 0);
    check->SetVisible(false);
    check->OnSelect = [this](TObject*, int) { q->ApplyCheckedFilterEntries(q->FilterService().FilterCol()); };
    check->OnCancel = closed;
}
void TServiceEnd::operator()(TZvGridFilter* Service) const { delete Service; }

bool TZvGridProperties::FilterDropDownAuto() const { return Grid().FilterService().FilterDropDownAuto(); }
void TZvGridProperties::SetFilterDropDownAuto(bool Value) { Grid().FilterService().SetFilterDropDownAuto(Value); }
const String& TZvGridProperties::FilterDropDownClear() const { return Grid().FilterService().FilterDropDownClear(); }
void TZvGridProperties::SetFilterDropDownClear(const String& Value)
{
    Grid().FilterService().SetFilterDropDownClear(Value);
}
bool TZvGridProperties::FilterDropDownCheck() const { return Grid().FilterService().FilterDropDownCheck(); }
void TZvGridProperties::SetFilterDropDownCheck(bool Value) { Grid().FilterService().SetFilterDropDownCheck(Value); }
TFilterDropDownColumns TZvGridProperties::FilterDropDownColumns() const
{
    return Grid().FilterService().FilterDropDownColumns();
}
void TZvGridProperties::SetFilterDropDownColumns(TFilterDropDownColumns Value)
{
    Grid().FilterService().SetFilterDropDownColumns(Value);
}
int TZvGridProperties::FilterDropDownRow() const { return Grid().FilterService().FilterDropDownRow(); }
void TZvGridProperties::SetFilterDropDownRow(int Value) { Grid().FilterService().SetFilterDropDownRow(Value); }
bool TZvGridProperties::FilterNormalCellsOnly() const { return Grid().FilterService().FilterNormalCellsOnly(); }
void TZvGridProperties::SetFilterNormalCellsOnly(bool Value) { Grid().FilterService().SetFilterNormalCellsOnly(Value); }
bool TZvGridProperties::AutoFilterUpdate() const { return Grid().FilterService().AutoFilterUpdate(); }
void TZvGridProperties::SetAutoFilterUpdate(bool Value) { Grid().FilterService().SetAutoFilterUpdate(Value); }
bool TZvGridProperties::FilterIncremental() const { return Grid().FilterService().FilterIncremental(); }
void TZvGridProperties::SetFilterIncremental(bool Value) { Grid().FilterService().SetFilterIncremental(Value); }
TFilter* TZvGridProperties::Filter() const { return &Grid().FilterService().Conditions(); }
void TZvGridProperties::SetFilter(TFilter* Value) { Filter()->Assign(Value); }
TFilterDropDown* TZvGridProperties::FilterDropDown() const { return &Grid().FilterService().DropDown(); }
void TZvGridProperties::SetFilterDropDown(TFilterDropDown* Value) { FilterDropDown()->Assign(Value); }
TStringList* TZvGridProperties::FilterValues() const { return &Grid().FilterService().Values(); }
int TZvGridProperties::FilterLevel() const { return Grid().FilterService().FilterLevel(); }
bool TZvStringGrid::FilterActive() const { return FilterService().FilterActive(); }
void TZvStringGrid::SetFilterActive(bool Value) { FilterService().SetFilterActive(Value); }
bool TZvStringGrid::RowMatchesFilter(int ARow) { return FilterService().RowMatchesFilter(ARow); }
void TZvStringGrid::ApplyFilter() { FilterService().ApplyFilter(); }
void TZvStringGrid::FilterRow(int ARow) { FilterService().FilterRow(ARow); }
bool TZvStringGrid::RemoveLastFilter() { return FilterService().RemoveLastFilter(); }
void TZvStringGrid::RemoveAllFilters() { FilterService().RemoveAllFilters(); }
void TZvStringGrid::NarrowDown(const String& ACondition, int AColumn)
{
    FilterService().NarrowDown(ACondition, AColumn);
}
void TZvStringGrid::SelectFilterValue(int Column, int ItemIndex)
{
    FilterService().SelectFilterValue(Column, ItemIndex);
}
void TZvStringGrid::ApplyCheckedFilterEntries(int Column) { FilterService().ApplyCheckedFilterEntries(Column); }
// The open drop-down's own entry points: through the virtual members, so a descendant's choice runs.
void TZvStringGrid::SelectFilterValue(int ItemIndex) { SelectFilterValue(FilterService().FilterCol(), ItemIndex); }
void TZvStringGrid::ApplyCheckedFilterEntries() { ApplyCheckedFilterEntries(FilterService().FilterCol()); }
bool TZvStringGrid::ShowFilterDropDown(int ACol) { return FilterService().ShowFilterDropDown(ACol); }
TRect TZvGridProperties::FilterListBounds() const { return Grid().FilterService().FilterListBounds(); }
const TStringList& TZvGridProperties::FilterListItems() const { return Grid().FilterService().FilterListItems(); }
bool TZvGridProperties::FilterListTicked(int Index) const { return Grid().FilterService().FilterListTicked(Index); }
int TZvGridProperties::FilterListColumn() const { return Grid().FilterService().FilterCol(); }
