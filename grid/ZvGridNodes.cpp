// Tree nodes, balloons, radio groups and expand buttons.
//
// A node lives in the graphic of column 0 of its row: CellIndex is the span
// (the node row included), CellBoolean the contracted flag, CellErrFrom the
// number of sub-group headers inside the span and CellVar the sub-grouped
// column (-1 for an ordinary node). Contracted rows are ordinary hidden
// rows, so every operation says whether it takes a real or a displayed row.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridStep.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Only these kinds can carry a balloon on their own graphic. A carried balloon is flagged by
// CellAngle 1, and its title and text lines sit in CellBitmap.
const TCellTypes kBalloonCarriers{TCellType::ctCheckBox, TCellType::ctDataCheckBox, TCellType::ctRadioButton};

// Null gives false. So does a carrier whose CellAngle is anything but 1, so the flag has to be
// checked together with the kind.
bool RidesBalloon(const TCellGraphic* g)
{
    return g && kBalloonCarriers.Contains(g->CellType()) && g->CellAngle() == 1;
}

// The level of a row a node's contraction hid, told from the levels of the
// filters (0 and up, shared with rows the user hid).
constexpr int UnderNode = -1;

// Hides displayed rows as a node's own: a row a filter or the user hid
// stays theirs, and only the rows marked here come back when the node
// expands. Hiding leaves real indexes as they are.
template <class THide>
void HideUnderNode(TZvStringGrid& G, const TZvGridRowLayout& Layout, const std::vector<int>& Displayed, THide Hide)
{
    // Displayed indexes are turned into real ones before Hide runs, because hiding changes which
    // row each displayed index names while real indexes stay put.
    std::vector<int> reals;
    reals.reserve(Displayed.size());
    for (int r : Displayed) reals.push_back(G.RealRowIndex(r));
    Hide();
    // A real row with no layout item is hidden but left unmarked.
    for (int real : reals)
        if (TGridItem* item = Layout.Find(real)) item->SetLevel(UnderNode);
}

// Inclusive on both ends; First greater than Last gives an empty list.
std::vector<int> RowsFromTo(int First, int Last)
{
    std::vector<int> rows;
    for (int r = First; r <= Last; ++r) rows.push_back(r);
    return rows;
}

}  // namespace

// ---- Node queries (displayed rows) ----------------------------------------------------------------
TCellGraphic* TZvStringGrid::TPrivate::NodeGraphic(int ARow)
{
    // Out-of-range rows and rows whose column-0 graphic is not a node both give null, so callers
    // may pass any index.
    if (ARow < 0 || ARow >= q->RowCount()) return nullptr;
    auto* g = dynamic_cast<TCellGraphic*>(q->GetGraphicObjectEx(0, ARow));
    return g && g->CellType() == TCellType::ctNode ? g : nullptr;
}

int TZvStringGrid::TPrivate::RowLevel(int ARow)
{
    // Rows out of range, or without column-0 properties, count as level 0.
    if (ARow < 0 || ARow >= q->RowCount()) return 0;
    auto* props = dynamic_cast<TCellProperties*>(q->GetGridObject(0, ARow));
    return props ? props->NodeLevel() : 0;
}

void TZvStringGrid::TPrivate::ShiftRowLevels(int FromRow, int Count, int Delta)
{
    // The range is clipped to the displayed rows. Example: FromRow 3, Count 4, RowCount 5 gives
    // last 4, so only rows 3 and 4 shift.
    const int last = std::min(FromRow + Count, q->RowCount()) - 1;
    for (int r = std::max(FromRow, 0); r <= last; ++r) {
        TCellProperties* props = q->GetCellProperties(0, r);
        props->SetNodeLevel(props->NodeLevel() + Delta);
    }
}

int TZvStringGrid::TPrivate::RealRowOfDisplayed(int ARow) const
{
    // With nothing hidden, displayed and real rows match, even past the end. Otherwise a row at or
    // past RowCount maps to AllRowCount, one past the last real row, so it serves as an exclusive
    // end.
    if (q->NumHiddenRows() == 0) return ARow;
    return ARow < q->RowCount() ? q->RealRowIndex(ARow) : q->AllRowCount();
}

int TZvStringGrid::TPrivate::NextNodeRow(int ARow)
{
    // Returns RowCount when no node follows, which RealRowOfDisplayed turns into an end past the
    // last real row.
    int r = ARow + 1;
    while (r < q->RowCount() && !NodeGraphic(r)) ++r;
    return r;
}

bool TZvStringGrid::IsNode(int ARow) { return d->NodeGraphic(ARow) != nullptr; }

bool TZvStringGrid::IsSummary(int ARow)
{
    if (ARow < 0 || ARow >= RowCount()) return false;
    auto* g = dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(0, ARow));
    return g && g->CellType() == TCellType::ctSummary;
}

bool TZvStringGrid::GetNodeState(int ARow)
{
    const TCellGraphic* g = d->NodeGraphic(ARow);
    return g && g->CellBoolean();
}

// A non-node row gives -1, so the result tells nodes from level-0 rows.
int TZvStringGrid::GetNodeLevel(int ARow) { return d->NodeGraphic(ARow) ? d->RowLevel(ARow) : -1; }

int TZvStringGrid::GetNodeSpan(int ARow)
{
    const TCellGraphic* g = d->NodeGraphic(ARow);
    return g ? g->CellIndex() : -1;
}

// Does nothing on a row that is not a node, as do the span and sub-node updates below.
void TZvStringGrid::SetNodeSpan(int ARow, int Span)
{
    if (TCellGraphic* g = d->NodeGraphic(ARow)) g->SetCellIndex(Span);
}

void TZvStringGrid::UpdateNodeSpan(int ARow, int Delta)
{
    if (TCellGraphic* g = d->NodeGraphic(ARow)) g->SetCellIndex(g->CellIndex() + Delta);
}

int TZvStringGrid::GetSubNodeCount(int ARow)
{
    const TCellGraphic* g = d->NodeGraphic(ARow);
    return g ? g->CellErrFrom() : 0;
}

void TZvStringGrid::UpdateSubNodeCount(int ARow, int Delta)
{
    if (TCellGraphic* g = d->NodeGraphic(ARow)) g->SetCellErrFrom(g->CellErrFrom() + Delta);
}

int TZvStringGrid::GetNodeSpanType(int ARow)
{
    // 0 for a node. 2 when the row lies above the last row before the fixed footers and the next
    // row has a column-0 object at no lower level. Otherwise 1. Example: RowCount 10 and one
    // footer let rows up to 7 return 2.
    if (IsNode(ARow)) return 0;
    const int next = ARow + 1;
    if (ARow < RowCount() - d->FFixedFooters - 1 && GetGridObject(0, next) && d->RowLevel(next) >= d->RowLevel(ARow))
        return 2;
    return 1;
}

int TZvStringGrid::GetParentRow(int ARow)
{
    // With no nodes there is no parent, so the walk is skipped.
    if (d->FNumNodes <= 0) return -1;
    const bool isNode = IsNode(ARow);
    const int reference = isNode ? d->RowLevel(ARow) : 0;
    int hidden = 0;
    // Walks up to the first scrollable row. For a node, only nodes at a lower level can be its
    // parent.
    for (int r = std::min(ARow, RowCount() - 1); r >= FixedRows(); --r) {
        const TCellGraphic* g = d->NodeGraphic(r);
        if (!g || (isNode && d->RowLevel(r) >= reference)) continue;
        // hidden adds up the rows that contracted nodes met on the way keep out of sight, so a
        // span counted in real rows is compared with ARow as a displayed row. Example: a
        // contracted node at 2 with span 4 gives 2 + 4 - 3 = 3, so it holds only row 2 itself.
        if (g->CellBoolean()) hidden += g->CellIndex() - 1;
        if (ARow < r + g->CellIndex() - hidden) return r;
    }
    // A node without a parent is its own parent; any other row without one gives -1.
    return isNode ? ARow : -1;
}

// ---- Node changes --------------------------------------------------------------------------------
void TZvStringGrid::AddNode(int ARow, int Span)
{
    // ARow is real; a row that maps to no displayed row in range is ignored.
    const int dr = d->DisplayedRowOfReal(ARow);
    if (dr < 0 || dr >= RowCount()) return;
    TCellGraphic* g = d->NewCellGraphic(0, dr);
    g->SetCellType(TCellType::ctNode);
    g->SetCellIndex(Span);
    g->SetCellBoolean(false);
    g->SetCellErrFrom(0);
    g->SetCellVar(-1);
    // CellAngle keeps the displayed row the node was made on.
    g->SetCellAngle(dr);
    g->SetCellHAlign(TCellHAlign::haBeforeText);
    g->SetCellVAlign(TCellVAlign::vaCenter);
    // The node row is part of its span. Example: row 5 with span 3 raises the levels of rows 5, 6
    // and 7 by one.
    d->ShiftRowLevels(dr, Span, 1);
    // Column 0 is repainted only when the first node appears.
    if (d->FNumNodes == 0) RepaintCol(0);
    ++d->FNumNodes;
    // Column 0 holds the node glyph, so focus moves off it.
    if (Col() == 0) SetCol(1);
}

void TZvStringGrid::RemoveNode(int ARow)
{
    // Expanding first brings the span's rows back, so the displayed span covers every row whose
    // level is lowered.
    DoExpandNode(ARow);
    const int dr = d->DisplayedRowOfReal(ARow);
    const TCellGraphic* g = d->NodeGraphic(dr);
    if (!g) return;
    d->ShiftRowLevels(dr, g->CellIndex(), -1);
    RemoveCellGraphicOfType(0, dr, TCellType::ctNode);
    d->FNumNodes = std::max(d->FNumNodes - 1, 0);
}

void TZvStringGrid::RemoveAllNodes()
{
    for (int r = 0; r < RowCount(); ++r) {
        if (!IsNode(r)) continue;
        // DoExpandNode takes a real row, while r counts displayed rows.
        DoExpandNode(d->RealRowOfDisplayed(r));
        d->ShiftRowLevels(r, GetNodeSpan(r), -1);
        RemoveCellGraphicOfType(0, r, TCellType::ctNode);
        d->FNumNodes = std::max(d->FNumNodes - 1, 0);
    }
    Invalidate();
}

void TZvStringGrid::RecountNodes()
{
    int nodes = 0;
    // Counts displayed rows only, from the first scrollable row.
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (GetCellType(0, r) == TCellType::ctNode) ++nodes;
    d->FNumNodes = nodes;
    if (nodes > 0) RepaintCol(0);
}

void TZvStringGrid::SetNodeState(int ARow, bool Value)
{
    // True contracts and false expands; a non-node, or a node already in that state, is left
    // alone.
    if (!IsNode(ARow) || GetNodeState(ARow) == Value) return;
    if (Value)
        ContractNode(d->RealRowOfDisplayed(ARow));
    else
        ExpandNode(d->RealRowOfDisplayed(ARow));
}

void TZvStringGrid::ExpandNode(int ARow)
{
    // With ExpandOne set, every other expanded node is contracted first, so ARow ends up the only
    // one open. RowCount is read again on each pass because contracting shrinks it.
    if (d->FCellNode->ExpandOne()) {
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (IsNode(r) && !GetNodeState(r) && d->RealRowOfDisplayed(r) != ARow)
                ContractNode(d->RealRowOfDisplayed(r));
    }
    DoExpandNode(ARow);
}

void TZvStringGrid::DoExpandNode(int ARow)
{
    // ARow is real. Only a contracted node goes on.
    const int dr = d->DisplayedRowOfReal(ARow);
    TCellGraphic* g = d->NodeGraphic(dr);
    if (!g || !g->CellBoolean()) return;
    g->SetCellBoolean(false);
    // With the node contracted, displayed row dr + 1 is the first row past its hidden rows. Span 0
    // means up to the next node. Example: a node at real 4 with span 3 hides 5 and 6; displayed 5
    // is real 7, so from is 5 and to is 6.
    const int e = g->CellIndex() == 0 ? d->NextNodeRow(dr) : dr + 1;

    const int topRow = TopRow();
    const int curRow = Row();
    const bool disjunct = d->FMouseActions->DisjunctRowSelect();
    d->FMouseActions->SetDisjunctRowSelect(false);
    const bool rowSelect = Options().Contains(TGridOption::goRowSelect);
    // Row selection and disjunct selection are switched off while rows come back, and restored
    // afterwards together with the current and top rows.
    if (rowSelect) SetOptions(Options() - TGridOptions{TGridOption::goRowSelect});

    const bool noControls = d->FCellControls->Count() == 0;
    // The unhiding is batched between BeginUpdate and EndUpdate only when the grid has no cell
    // controls.
    if (noControls) BeginUpdate();
    const int from = d->RealRowOfDisplayed(dr) + 1;
    const int to = d->RealRowOfDisplayed(e) - 1;
    // Only the rows the contraction hid: a row a filter or the user hid
    // between them stays hidden, so they come back in runs around it.
    std::vector<std::pair<int, int>> runs;
    for (const auto& item : d->FRowLayout.Items()) {
        const int real = item->Idx();
        if (real < from || real > to || item->Level() != UnderNode) continue;
        // Rows adjacent in the layout's order with consecutive real indexes join one run. Example:
        // from 5 to 9 with 7 hidden by a filter gives runs 5–6 and 8–9.
        if (!runs.empty() && runs.back().second + 1 == real) runs.back().second = real;
        else runs.emplace_back(real, real);
    }
    for (const auto& [first, last] : runs) UnHideRows(first, last);
    if (noControls) EndUpdate();

    d->FMouseActions->SetDisjunctRowSelect(disjunct);
    if (rowSelect) {
        SetOptions(Options() + TGridOptions{TGridOption::goRowSelect});
        // The old current row is restored only if it still exists.
        if (curRow < RowCount()) SetRow(curRow);
        SetTopRow(topRow);
    }
    // The footers are recomputed once the visible rows have changed.
    CalcFooter(-1);
}

void TZvStringGrid::ContractNode(int ARow)
{
    // An open edit ends by the grid's rule, on its own cell, before rows go.
    PassChangeDoor();
    HideInplaceEdit();
    // FForceSelect stays true only while this contraction runs; every return path clears it.
    d->FForceSelect = true;
    const int dr = d->DisplayedRowOfReal(ARow);
    TCellGraphic* g = d->NodeGraphic(dr);
    if (!g || g->CellBoolean()) {
        d->FForceSelect = false;
        return;
    }
    g->SetCellBoolean(true);
    const int b = dr + 1;
    // b is the first row under the node and e the exclusive end, both displayed. Span 0 or less
    // means up to the next node. Example: a node at 4 with span 5 covers rows 5 to 8.
    int e = g->CellIndex() <= 0 ? d->NextNodeRow(dr) : dr + g->CellIndex();
    e = std::min(e, RowCount());

    int r = b;
    while (r < e) {
        TCellGraphic* nested = d->NodeGraphic(r);
        if (nested && nested->CellBoolean()) {
            // Its own rows are hidden already; they come back with the parent's.
            nested->SetCellBoolean(false);
            // Hides the column-1 control on the displayed row after the nested node.
            if (TControl* control = GetCellControls(1, r + 1)) control->Hide();
            const int nestedSpan = nested->CellIndex();
            HideUnderNode(*this, d->FRowLayout, RowsFromTo(b, r),
                          [&] { HideRows(d->RealRowOfDisplayed(b), d->RealRowOfDisplayed(r)); });
            // The r - b + 1 rows just hidden, plus the nested node's nestedSpan - 1 rows hidden
            // earlier, all leave the displayed span. The scan then restarts at b, which now shows
            // the rows that followed.
            e -= (r - b) + nestedSpan;
            e = std::min(e, RowCount());
            r = b;
        } else {
            ++r;
        }
    }
    // Hides the rest in one call, skipped when no row remains.
    if (r - 1 >= b)
        HideUnderNode(*this, d->FRowLayout, RowsFromTo(b, r - 1),
                      [&] { HideRows(d->RealRowOfDisplayed(b), d->RealRowOfDisplayed(r - 1)); });
    d->FForceSelect = false;
    CalcFooter(-1);
}

void TZvStringGrid::ExpandAll()
{
    BeginUpdate();
    const int all = AllRowCount();
    // The bound is AllRowCount because expanding adds displayed rows. Indexes past RowCount are
    // simply not nodes.
    for (int r = FixedRows(); r < all; ++r) {
        if (!IsNode(r)) continue;
        ExpandNode(d->RealRowOfDisplayed(r));
        if (TCellGraphic* g = d->NodeGraphic(r)) g->SetCellBoolean(false);
    }
    EndUpdate();
    CalcFooter(-1);
}

void TZvStringGrid::ContractAll()
{
    BeginUpdate();
    // Expands everything first, so each span shows in full before its rows are listed.
    ExpandAll();
    std::vector<int> rows;
    int r = FixedRows();
    while (r < RowCount()) {
        TCellGraphic* g = d->NodeGraphic(r);
        if (!g) {
            ++r;
            continue;
        }
        g->SetCellBoolean(true);
        // Adding the span jumps over nested nodes, which stay expanded inside their contracted
        // parent. A span below 1 flags the node but hides nothing. Example: nodes at 2 with span 4
        // and at 6 with span 2 list rows 3, 4, 5 and 7.
        const int span = std::max(g->CellIndex(), 1);
        // The list names rows as they show: the store maps them to real ones.
        for (int i = r + 1; i < std::min(r + span, RowCount()); ++i) rows.push_back(i);
        r += span;
    }
    if (!rows.empty()) {
        // All at once, as the nodes' own rows: no filter level counts them,
        // and a row a filter or the user hid stays theirs.
        PassChangeDoor();
        const TZvGridStep step(*this, TZvStepKind::ContractNodes);
        // All rows leave in one layout change, marked UnderNode, so DoExpandNode later finds them.
        d->FRowLayout.AddBy([&](TZvGridRowLayout::TItems& items) { d->TakeRowsOut(rows, UnderNode, items); });
    }
    EndUpdate();
    CellControlsUpdate(false);
    CalcFooter(-1);
}

void TZvStringGrid::InsertChildRow(int ARow, int InsertAt)
{
    // ARow is real. The parent is found on the displayed row.
    const int dr = d->DisplayedRowOfReal(ARow);
    const int p = GetParentRow(dr);
    const int pr = p >= 0 ? d->RealRowOfDisplayed(p) : -1;
    int level = 1;
    if (p >= 0) {
        // The parent grows by one row and is expanded, so the new row shows.
        UpdateNodeSpan(p, 1);
        UpdateSubNodeCount(p, 1);
        ExpandNode(pr);
        level = d->RowLevel(p);
        int cur = p;
        while (level > 1 && cur >= FixedRows()) {
            const int up = GetParentRow(cur);
            // A parentless node is its own parent, so up == cur ends the walk at the top.
            if (up < 0 || up == cur) break;
            if (d->RowLevel(up) < level) {
                UpdateNodeSpan(up, 1);
                UpdateSubNodeCount(p, 1);
                ExpandNode(d->RealRowOfDisplayed(up));
                level = d->RowLevel(up);
            }
            cur = up;
        }
        level = d->RowLevel(p);
    }

    // Inserting at 0 under a node puts the new row directly below the node row. Otherwise InsertAt
    // counts from dr. Example: dr 4 with InsertAt 2 gives 6.
    const bool belowNode = IsNode(dr) && InsertAt == 0;
    const int at = belowNode ? dr + 1 : dr + InsertAt;
    InsertRows(at, 1, true);

    if (belowNode) {
        // The node row becomes the header: its contents go down into the new row.
        for (int c = 0; c < AllColCount(); ++c) {
            SetGridCell(c, at, GetGridCell(c, dr));
            SetGridCell(c, dr, String());
            // Column 0 keeps its object, since that is where the node graphic lives. Other objects
            // move down and are told their new row.
            if (c == 0) continue;
            TObject* slot = GetGridObject(c, dr);
            SetGridObject(c, dr, nullptr);
            SetGridObject(c, at, slot);
            if (auto* props = dynamic_cast<TCellProperties*>(slot)) props->SetOwnerRow(at);
        }
    }
    // InsertRows has moved the hidden rows below the new one down already.
    if (p >= 0) GetCellProperties(0, at)->SetNodeLevel(level);
}

void TZvStringGrid::RemoveChildRow(int ARow)
{
    const int dr = d->DisplayedRowOfReal(ARow);
    int p = GetParentRow(dr);
    if (p >= 0) {
        const int l0 = d->RowLevel(p);
        // A span is never shrunk below 1.
        if (GetNodeSpan(p) > 1) {
            UpdateNodeSpan(p, -1);
            UpdateSubNodeCount(p, -1);
        }
        for (;;) {
            ExpandNode(d->RealRowOfDisplayed(p));
            if (d->RowLevel(p) <= 1) break;
            const int up = GetParentRow(p);
            // The walk climbs while ancestors sit below the first parent's level, expanding each
            // one so the row to be removed is displayed.
            if (up < 0 || up == p || d->RowLevel(up) >= l0) break;
            if (GetNodeSpan(up) > 1) {
                UpdateNodeSpan(up, -1);
                UpdateSubNodeCount(up, -1);
            }
            p = up;
        }
    }
    // The displayed row is looked up again because the expansions above changed it.
    RemoveRowsInternal(d->DisplayedRowOfReal(ARow), 1);
    d->FMaxRowCount = std::max(d->FMaxRowCount - 1, 0);
}

void TZvStringGrid::InsertNormalRow(int ARow)
{
    // The hidden rows below the new one move down with it inside InsertRows.
    InsertRows(d->DisplayedRowOfReal(ARow), 1, true);
}

void TZvStringGrid::RemoveNormalRow(int ARow)
{
    RemoveRows(ARow, 1);
    d->FMaxRowCount = std::max(d->FMaxRowCount - 1, 0);
}

bool TZvStringGrid::IsInNodeButton(int ARow, int X)
{
    // Without precise node clicks, any X counts as a hit on the button.
    if (!d->FMouseActions->PreciseNodeClick()) return true;
    const int level = GetNodeLevel(ARow);
    const int indent = d->FCellNode->NodeIndent();
    int right = 4, left = 4;
    switch (d->FCellNode->NodeType()) {
    case TNodeType::cn3D:
        right = 6;
        left = 0;
        break;
    case TNodeType::cnGlyph: {
        const TBitmap* glyph = d->FCellNode->ExpandGlyph();
        const bool empty = !glyph || glyph->Empty();
        right = empty ? 0 : glyph->Width() / 2;
        left = empty ? 0 : 2;
        break;
    }
    case TNodeType::cnLeaf:
        right = 8;
        left = 2;
        break;
    default:
        break;
    }
    // A grid laid out right to left shows the glyph mirrored: X is read in the mirror.
    X = d->PointMirror(X);
    // Hit when X lies strictly between left + (level - 1) * indent and right + level * indent.
    // Example: the default type with indent 16 at level 2 accepts 20 < X < 36.
    return left + (level - 1) * indent < X && X < right + level * indent;
}

// ---- Radio groups ---------------------------------------------------------------------------------
void TZvStringGrid::AddRadio(int ACol, int ARow, int DirRadio, int IdxRadio, TStringList* sl)
{
    // CellBitmap holds the option list and CellIndex the chosen option. CellBoolean is set when
    // DirRadio is nonzero. CellAngle holds the option count at the time of the call.
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctRadio);
    g->SetCellBitmap(sl);
    g->SetCellIndex(IdxRadio);
    g->SetCellBoolean(DirRadio != 0);
    g->SetCellAngle(sl ? sl->Count() : 0);
}

TStringList* TZvStringGrid::CreateRadio(int ACol, int ARow, int DirRadio, int IdxRadio)
{
    auto* list = new TStringList;
    // The list is still empty here, so CellAngle records 0 options; the caller fills the returned
    // list.
    AddRadio(ACol, ARow, DirRadio, IdxRadio, list);
    GetCellGraphic(ACol, ARow)->SetCellCreated(true);
    return list;
}

bool TZvStringGrid::GetRadioIdx(int ACol, int ARow, int& IdxRadio)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return false;
    // IdxRadio is written for any graphic. Only the return value tells whether it came from a
    // radio group.
    IdxRadio = g->CellIndex();
    return g->CellType() == TCellType::ctRadio;
}

bool TZvStringGrid::SetRadioIdx(int ACol, int ARow, int IdxRadio)
{
    // Only a radio group keeps its choice in CellIndex; other kinds keep sizes or colours there.
    TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctRadio);
    if (!g) return false;
    g->SetCellIndex(IdxRadio);
    // -1 deselects and clears the cell text.
    if (IdxRadio == -1) SetCellEx(ACol, ARow, String());
    d->RepaintObjectCell(ACol, ARow);
    return true;
}

TStringList* TZvStringGrid::GetRadioStrings(int ACol, int ARow)
{
    const TCellGraphic* g = d->BaseGraphic(ACol, ARow);
    return g && g->CellType() == TCellType::ctRadio ? dynamic_cast<TStringList*>(g->CellBitmap()) : nullptr;
}

bool TZvStringGrid::IsRadio(int ACol, int ARow) { return HasCellType(ACol, ARow, TCellType::ctRadio); }

void TZvStringGrid::RemoveRadio(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRadio); }

void TZvStringGrid::AdvanceCellRadio(int ACol, int ARow, bool ByUser)
{
    TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctRadio);
    if (!g) return;
    // A user click needs the cell to be editable unless radios are set always active; calls from
    // code skip the check.
    if (ByUser && !d->FControlLook->RadioAlwaysActive()) {
        bool allow = true;
        QueryCellEditable(ACol, ARow, allow);
        if (!allow) return;
    }
    const auto* options = dynamic_cast<TStringList*>(g->CellBitmap());
    // Without options there is nothing to select.
    if (!options || options->Count() == 0) return;
    const int stored = g->CellIndex();
    // A stored index of 0 or more advances by one. Otherwise the next option after the cell's
    // current text is chosen, and text not found gives IndexOf -1, so 0. Example: 3 options with 2
    // stored wrap to 0.
    int next = stored >= 0 ? stored + 1 : options->IndexOf(GetCellEx(ACol, ARow)) + 1;
    if (next >= options->Count()) next = 0;
    // The stored index changes only when it was -1 or above, while CellVar and the text always
    // take the new option.
    if (stored >= -1) g->SetCellIndex(next);
    g->SetCellVar(next);
    SetCellEx(ACol, ARow, options->Strings(next));
}

// ---- Balloons ------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::DropRidingBalloon(TCellGraphic* Graphic)
{
    // Deletes the carried lines and clears the flag. A graphic not carrying a balloon is left
    // untouched.
    if (!RidesBalloon(Graphic)) return;
    delete Graphic->CellBitmap();
    Graphic->SetCellBitmap(nullptr);
    Graphic->SetCellAngle(0);
}

void TZvStringGrid::AddBalloon(int ACol, int ARow, const String& Title, const String& Text, int Icon)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    const bool carrier = g && kBalloonCarriers.Contains(g->CellType());
    // Any other graphic, a plain balloon included, blocks the balloon, and the cell is left as it
    // is.
    if (g && !carrier) return;
    auto* lines = new TStringList;
    lines->Add(Title);
    lines->Add(Text);
    if (carrier) {
        // An older balloon on the carrier is deleted before the new lines replace it.
        d->DropRidingBalloon(g);
        g->SetCellAngle(1);
    } else {
        g = d->NewCellGraphic(ACol, ARow);
        g->SetCellType(TCellType::ctBalloon);
        g->SetCellAngle(0);
    }
    g->SetCellBitmap(lines);
    g->SetCellIndex(Icon);
}

bool TZvStringGrid::IsBalloon(int ACol, int ARow, String& Title, String& Text, int& Icon)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g || (g->CellType() != TCellType::ctBalloon && !RidesBalloon(g))) return false;
    const auto* lines = dynamic_cast<TStringList*>(g->CellBitmap());
    // A missing line reads as an empty string.
    Title = lines && lines->Count() > 0 ? lines->Strings(0) : String();
    Text = lines && lines->Count() > 1 ? lines->Strings(1) : String();
    Icon = g->CellIndex();
    return true;
}

void TZvStringGrid::RemoveBalloon(int ACol, int ARow)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (RidesBalloon(g))
        d->DropRidingBalloon(g);
    else
        RemoveCellGraphicOfType(ACol, ARow, TCellType::ctBalloon);
}

// Sees only plain balloons, not ones carried by check boxes or radio buttons.
bool TZvStringGrid::HasBalloon(int ACol, int ARow) { return d->GraphicOfKind(ACol, ARow, TCellType::ctBalloon); }

// ---- Expand buttons ------------------------------------------------------------------------------
void TZvStringGrid::AddExpand(int ACol, int ARow, int ExpandedHeight)
{
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctExpand);
    // CellAngle is the expanded height and CellIndex the row's current height, which serves as the
    // collapsed height. CellVar starts collapsed.
    g->SetCellAngle(ExpandedHeight);
    g->SetCellIndex(RowHeights(ARow));
    g->SetCellVar(false);
}

// The expand kinds read their state from CellVar, which nodes use for a column index:
// only a real expand button is toggled or read.
TCellGraphic* TZvStringGrid::TPrivate::ExpandGraphic(int ACol, int ARow)
{
    TCellGraphic* g = BaseGraphic(ACol, ARow);
    return g && g->CellType() == TCellType::ctExpand ? g : nullptr;
}

bool TZvStringGrid::ToggleExpand(int ACol, int ARow)
{
    TCellGraphic* g = d->ExpandGraphic(ACol, ARow);
    if (!g) return false;
    g->SetCellVar(!g->CellVar().toBool());
    // Returns the new state, or false when the cell has no expand button.
    return g->CellVar().toBool();
}

bool TZvStringGrid::GetExpandState(int ACol, int ARow)
{
    const TCellGraphic* g = d->ExpandGraphic(ACol, ARow);
    return g && g->CellVar().toBool();
}

int TZvStringGrid::GetExpandHeight(int ACol, int ARow, bool Expanded)
{
    const TCellGraphic* g = d->ExpandGraphic(ACol, ARow);
    // Without a button the default row height stands for both states.
    if (!g) return DefaultRowHeight();
    return Expanded ? g->CellAngle() : g->CellIndex();
}

bool TZvStringGrid::HasExpand(int ACol, int ARow) { return HasCellType(ACol, ARow, TCellType::ctExpand); }

void TZvStringGrid::RemoveExpand(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctExpand); }

TRect TZvStringGrid::ExpandButtonRect(int ACol, int ARow)
{
    if (!HasExpand(ACol, ARow)) return TRect{};
    const TRect cell = CellRect(DisplColIndex(ACol), ARow);
    // An 11-pixel square set 2 pixels in from the cell's top-right corner. The column is first
    // turned into its displayed position.
    return TRect{cell.Right - 13, cell.Top + 2, cell.Right - 2, cell.Top + 13};
}

// ---- Accessors ----------------------------------------------------------------------------------------------
int TZvStringGrid::NumNodes() const { return d->FNumNodes; }
