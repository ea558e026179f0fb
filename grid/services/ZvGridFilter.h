#pragma once
// Filtering the grid's rows: the filter conditions, the header drop-down's
// settings and the values it offers, the column whose drop-down is open, the
// switches of the filter properties, the levels of hidden rows the filter has
// stacked, and every filter operation. The grid's filter members are one-line
// forwarders to the members of the same name here; RowMatchesFilter,
// SelectFilterValue and ApplyCheckedFilterEntries stay virtual on the grid, so
// this service calls them through the grid and a descendant's replacement
// still runs.

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/services/ZvGridService.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/LargeBlocks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TZvGridFilter : public TZvGridService {
public:
    explicit TZvGridFilter(TZvStringGrid* AGrid);

    // The column whose header drop-down is open, -1 when none is.
    int FilterCol() const { return FFilterCol; }
    void SetFilterCol(int Value) { FFilterCol = Value; }
    // The column whose pick list a press on the grid itself just closed, until that press is released.
    int ClosedByPressCol() const { return FClosedByPressCol; }
    void SetClosedByPressCol(int Value) { FClosedByPressCol = Value; }
    // Item Index's condition read once: kept while the item's condition and
    // case stay as they were, read again when either changes.
    const TFilterExpression& Expression(int Index, const TFilterData& Item)
    {
        return Expression(Index, Item, Item.Condition());
    }
    // The same, with the item's condition read already: a filter's pass reads it once per row.
    const TFilterExpression& Expression(int Index, const TFilterData& Item, const String& Condition);

    TFilter& Conditions() const { return *FFilter; }
    TFilterDropDown& DropDown() const { return *FFilterDropDown; }
    // The values the open (or last opened) header drop-down offers.
    TStringList& Values() const { return *FFilterList; }

    bool FilterActive() const { return FFilterActive; }
    void SetFilterActive(bool Value);
    bool FilterDropDownAuto() const { return FFilterDropDownAuto; }
    void SetFilterDropDownAuto(bool Value) { FFilterDropDownAuto = Value; }
    const String& FilterDropDownClear() const { return FFilterDropDownClear; }
    void SetFilterDropDownClear(const String& Value) { FFilterDropDownClear = Value; }
    bool FilterDropDownCheck() const { return FFilterDropDownCheck; }
    void SetFilterDropDownCheck(bool Value) { FFilterDropDownCheck = Value; }
    TFilterDropDownColumns FilterDropDownColumns() const { return FFilterDropDownColumns; }
    void SetFilterDropDownColumns(TFilterDropDownColumns Value) { FFilterDropDownColumns = Value; }
    int FilterDropDownRow() const { return FFilterDropDownRow; }
    void SetFilterDropDownRow(int Value);
    bool FilterNormalCellsOnly() const { return FFilterNormalCellsOnly; }
    void SetFilterNormalCellsOnly(bool Value) { FFilterNormalCellsOnly = Value; }
    bool AutoFilterUpdate() const { return FAutoFilterUpdate; }
    void SetAutoFilterUpdate(bool Value) { FAutoFilterUpdate = Value; }
    bool FilterIncremental() const { return FFilterIncremental; }
    void SetFilterIncremental(bool Value) { FFilterIncremental = Value; }

    // The levels of hidden rows stacked so far: each hiding of a row list is
    // one, and each filter pass is one even when it hides nothing.
    int FilterLevel() const { return FFilterLevel; }
    void AddLevel() { ++FFilterLevel; }

    // The header filter list as last opened: its place, its texts and ticks.
    TRect FilterListBounds() const { return FFilterListBounds; }
    const TStringList& FilterListItems() const { return FFilterListItems; }
    bool FilterListTicked(int Index) const
    {
        return Index >= 0 && Index < int(FFilterListTicked.size()) && FFilterListTicked[std::size_t(Index)];
    }

    bool RowMatchesFilter(int ARow);
    void ApplyFilter();
    void FilterRow(int ARow);
    bool RemoveLastFilter();
    void RemoveAllFilters();
    void NarrowDown(const String& ACondition, int AColumn);
    void SelectFilterValue(int Column, int ItemIndex);
    void ApplyCheckedFilterEntries(int Column);
    bool ShowFilterDropDown(int ACol);
    // The column's filter list under its header cell: each entry shows the
    // text before its first "="; in the check list an entry is ticked when a
    // filter condition of the column names it.
    void OpenFilterList(int ACol, int ARow);
    // A release on the header filter button (the rightmost 16 pixels of a
    // cell in the filter row) opens the column's list; any other release
    // closes a plain list. True when a list opened.
    bool FilterListOnRelease(TGridCoord Cell, int X, int Y);

private:
    // Every way the list opens passes here first; false when an open edit's check refused.
    bool ListMeetsOpenEdit();
    // One level fewer, its rows shown again.
    void UnHideLevel();
    // A filter item as one pass reads it, settled before the pass's first
    // row: its condition, its expression, and whether its cells may be read
    // where they lie. A large table's pass otherwise asks for each of these
    // once per row.
    struct TPassItem {
        const TFilterData* Item = nullptr;
        int Index = 0;
        int Col = -1;
        TFilterOperation Operation = TFilterOperation::foNONE;
        String Condition;
        const TFilterExpression* Expression = nullptr;
        bool Broken = false;    // the condition is no expression: no row matches
        bool InPlace = false;   // a stored text can stand for the cell
        bool Shown = false;     // ... unless the cell holds an object
        // A search for one character as it stands ("*7*"): looked for in a
        // short stored text in the same walk that checks the text is plain.
        char16_t Char = 0;
        bool Invert = false;
    };
    // Settles the pass; false (nothing settled) when a handler may change
    // the filter while it runs: each row then reads it afresh.
    bool SettlePass();
    // A row's cells as the store holds them: a pass that has them at hand
    // reads a cell without the row list.
    struct TRowCells {
        const TGridCellStore::Cell* Cells = nullptr;
        std::uint32_t Size = 0;
        int Row = -1;
        const TGridCellStore::Cell* At(int ACol) const { return std::uint32_t(ACol) < Size ? Cells + ACol : nullptr; }
    };
    using TRowCellsList = LargeBlocks::Vector<TRowCells>;
    bool PassRowMatches(int ARow);
    bool PassRowMatches(const TRowCells& Row);
    template <class CellOf>
    bool PassRowMatchesBy(int ARow, const CellOf& Cell);
    bool PassItemMatches(const TPassItem& P, int ARow, const TGridCellStore::Cell* Cell);
    bool MemoryOrder(int First, int Last, TRowCellsList& Order);
    bool TestInMemoryOrder(int First, int Last, const std::vector<int>& Read, std::vector<int>& Failing);
    std::vector<TPassItem> FPass;
    bool FPassSettled = false;
    // The failing rows of a pass, kept for the next: a large table's list
    // grown afresh each time costs its copies and its pages again.
    std::vector<int> FFailing;
    // A sorted table's rows in the order their cells lie (a million rows'
    // list is 16 MB, in huge pages), its buckets and each row's answer:
    // kept for the next pass as the failing list is.
    TRowCellsList FVisit;
    std::vector<int> FVisitStarts;
    std::vector<unsigned char> FFails;

    std::unique_ptr<TFilter> FFilter;
    std::unique_ptr<TFilterDropDown> FFilterDropDown;
    std::unique_ptr<TStringList> FFilterList;
    int FFilterCol = -1;
    int FClosedByPressCol = -1;
    bool FFilterActive = false;
    bool FFilterDropDownAuto = false;
    String FFilterDropDownClear = QStringLiteral("(All)");
    bool FFilterDropDownCheck = false;
    TFilterDropDownColumns FFilterDropDownColumns = TFilterDropDownColumns::fdNormal;
    int FFilterDropDownRow = 0;
    // Off by default: a filter tests node and summary rows like any other until asked not to.
    bool FFilterNormalCellsOnly = false;
    bool FAutoFilterUpdate = true;
    bool FFilterIncremental = false;
    // FixedRows as the first application of the filter found it; -1 before any.
    int FSavedFixedRows = -1;
    int FFilterLevel = 0;
    String FLastNarrowDown;
    std::vector<std::optional<TFilterExpression>> FExpressions;
    TRect FFilterListBounds;
    TStringList FFilterListItems;
    std::vector<bool> FFilterListTicked;
};
