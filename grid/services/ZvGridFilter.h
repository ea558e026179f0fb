#pragma once
// Filtering the grid's rows: the filter conditions, the header drop-down's
// settings and the values it offers, the column whose drop-down is open, and
// the switches of the filter properties.

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/services/ZvGridService.h"
#include "grid/support/ZvGridUtil.h"

#include <memory>
#include <optional>
#include <vector>

class TZvGridFilter : public TZvGridService {
public:
    explicit TZvGridFilter(TZvStringGrid* AGrid);

    // The column whose header drop-down is open, -1 when none is.
    int FilterCol() const { return FFilterCol; }
    void SetFilterCol(int Value) { FFilterCol = Value; }
    // Item Index's condition read once: kept while the item's condition and
    // case stay as they were, read again when either changes.
    const TFilterExpression& Expression(int Index, const TFilterData& Item);

private:
    friend class TZvStringGrid;
    std::unique_ptr<TFilter> FFilter;
    std::unique_ptr<TFilterDropDown> FFilterDropDown;
    std::unique_ptr<TStringList> FFilterList;
    int FFilterCol = -1;
    // The column whose pick list a press on the grid itself just closed, until that press is released.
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
    String FLastNarrowDown;
    std::vector<std::optional<TFilterExpression>> FExpressions;
};
