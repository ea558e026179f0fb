// Floating footer, cell hit-testing and scroll-bar appearance; the Look switch,
// the display setters (active cell, links, highlight, text offset) and the
// style presets are in ZvGridLook.cpp.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/support/ZvHTMLUtil.h"
#include "grid/support/ZvStyles.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

// ---- Floating footer ---------------------------------------------------------------------------------------
void TZvStringGrid::CalculateFooterValues(int ACol)
{
    // Footer values are written only when the floating footer is visible, uses the fixed-last-row
    // style and has calculation enabled. The footer is always the grid's last row. An ACol of -1
    // covers every column from 0 to AllColCount() - 1; any other value covers that single column.
    if (!d->FFloatingFooter->Visible() || d->FFloatingFooter->FooterStyle() != TFooterStyle::fsFixedLastRow ||
        !d->FFloatingFooter->EnableCalculation())
        return;
    const int footer = RowCount() - 1;
    const int first = ACol == -1 ? 0 : ACol;
    const int last = ACol == -1 ? AllColCount() - 1 : ACol;
    for (int c = first; c <= last; ++c) {
        // A column whose footer cell has no cell object or no properties has no calculation type,
        // so its footer cell is left untouched.
        if (!HasCellObject(c, footer)) continue;
        const TCellProperties* props = PropsAt(c, footer);
        if (!props) continue;
        d->WriteFooterValue(c, props->CalcType());
    }
}

// The footer keeps no calculation state of its own. The calculation type of each column lives on
// the properties of that column's cell in the last row, and these callbacks read and write it
// there. A column with no properties reads as acNONE.
void TZvStringGrid::TPrivate::ConnectFloatingFooter()
{
    TFloatingFooter& footer = *FFloatingFooter;
    footer.OnSetFixedFooters = [this](int count) { q->SetFixedFooters(count); };
    footer.OnLastRowHidden = [this](bool hidden) {
        q->SetHideLastRow(hidden);
        q->Invalidate();
    };
    footer.OnGetColumnCalc = [this](int column) {
        const TCellProperties* props = q->PropsAt(column, q->RowCount() - 1);
        return props ? props->CalcType() : TColumnCalcType::acNONE;
    };
    footer.OnSetColumnCalc = [this](int column, TColumnCalcType type) {
        // Storing a new type recalculates only that column, so the footer cell shows the result of
        // the new kind at once.
        q->GetCellProperties(column, q->RowCount() - 1)->SetCalcType(type);
        q->RecalcColumnFooter(column);
    };
}

namespace {
// True only when the cell's graphic object is a TCellGraphic of node or summary type. Null
// properties or a graphic of another class give false.
bool IsGroupRowGraphic(const TCellProperties* props)
{
    const auto* g = props ? dynamic_cast<const TCellGraphic*>(props->GraphicObject()) : nullptr;
    return g && (g->CellType() == TCellType::ctNode || g->CellType() == TCellType::ctSummary);
}
}  // namespace

void TZvStringGrid::TPrivate::WriteFooterValue(int ACol, TColumnCalcType Kind)
{
    // acNONE and acSPREAD leave the footer cell as it is.
    if (Kind == TColumnCalcType::acNONE || Kind == TColumnCalcType::acSPREAD) return;
    const int footer = q->RowCount() - 1;
    if (Kind == TColumnCalcType::acCUSTOM) {
        // The handler learns where the footer stands with the hidden rows counted in.
        const int index = footer + (FFloatingFooter->CalculateHiddenRows() ? q->NumHiddenRows() : 0);
        String text;
        // The grid's own OnFooterCalc takes precedence over the footer's OnCalcFooter. With
        // neither handler assigned, text stays empty and the footer cell is written blank.
        if (q->OnFooterCalc) q->OnFooterCalc(q, ACol, index, text);
        else if (FFloatingFooter->OnCalcFooter) FFloatingFooter->OnCalcFooter(q, ACol, index, text);
        q->SetCellEx(ACol, footer, text);
        return;
    }

    // The rows of the calculation: the shown data rows above the footer and,
    // with CalculateHiddenRows, the hidden ones. On a grouped grid the group
    // header and summary rows hold no values and are no rows to count.
    const bool grouped = FGroupColumn != -1;
    const bool withHidden = FFloatingFooter->CalculateHiddenRows();
    std::vector<String> texts;
    int count = 0;
    // Every non-group row adds to count. Texts are gathered only for kinds other than acCOUNT, and
    // only from cells that IsBaseCell accepts. As a result, count and texts.size() can differ.
    for (int r = q->FixedRows(); r < footer; ++r) {
        if (grouped && IsGroupRowGraphic(q->PropsAt(0, r))) continue;
        ++count;
        if (Kind != TColumnCalcType::acCOUNT && q->IsBaseCell(ACol, r)) texts.push_back(q->GetCellEx(ACol, r));
    }
    if (withHidden)
        for (const auto& item : FRowLayout.Items()) {
            TStringList* kept = item->Items();
            if (grouped && IsGroupRowGraphic(kept->Count() > 0 ? dynamic_cast<TCellProperties*>(kept->Objects(0))
                                                                : nullptr))
                continue;
            ++count;
            if (Kind == TColumnCalcType::acCOUNT) continue;
            String value = ACol < kept->Count() ? kept->Strings(ACol) : String();
            q->FireGetDisplText(ACol, item->Idx(), value);
            texts.push_back(value);
        }
    if (Kind == TColumnCalcType::acCOUNT) {
        // With, say, 5 shown data rows and 2 hidden rows counted in, the footer holds the integer
        // 7.
        q->SetInts(ACol, footer, count);
        return;
    }
    q->SetFloats(ACol, footer, FooterCalculation(Kind, texts));
}

double TZvStringGrid::TPrivate::FooterCalculation(TColumnCalcType Kind, const std::vector<String>& Texts)
{
    // Distinct values are counted without regard to case, so "Abc", "abc" and "x" give 2. An empty
    // text counts as one value of its own.
    if (Kind == TColumnCalcType::acDISTINCT) {
        std::set<String> seen;
        for (const String& t : Texts) seen.insert(t.toLower());
        return double(seen.size());
    }
    std::vector<double> values;
    for (const String& t : Texts) {
        try {
            // HTML tags are stripped before parsing, so formatted cells still take part in the
            // calculation.
            values.push_back(CellTextToFloat(StripHTMLTags(t)));
        } catch (const EZvGridError&) {
            // A cell that holds no number takes no part in the calculation.
        }
    }
    double sum = 0;
    for (double v : values) sum += v;
    // The divisor is the number of texts, not the number of parsed values. For example, "4", "x"
    // and "8" give a sum of 12 and an average of 12 / 3 = 4.
    const double n = double(Texts.size());
    switch (Kind) {
    case TColumnCalcType::acSUM: return sum;
    case TColumnCalcType::acAVG: return n > 0 ? sum / n : 0;
    // Minimum and maximum look only at the parsed values. With none parsed, the result is 0.
    case TColumnCalcType::acMIN: return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    case TColumnCalcType::acMAX: return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    case TColumnCalcType::acSTDDEV: {
        if (n <= 0) return 0;
        const double avg = sum / n;
        double squares = 0;
        for (double v : values) squares += (v - avg) * (v - avg);
        // Unreadable cells count as 0, as every row of the range counts.
        squares += (n - double(values.size())) * avg * avg;
        // This is the population deviation. Tracing "4", "x", "8": the average is 4, the squares
        // are 0 + 16 + 1·16 = 32, and the result is sqrt(32 / 3) ≈ 3.27.
        return std::sqrt(squares / n);
    }
    default: return 0;
    }
}

// An ACol of -1 recalculates every column's footer.
void TZvStringGrid::CalcFooter(int ACol) { CalculateFooterValues(ACol); }

void TZvStringGrid::LastRowWrittenHook() { UpdateFooter(); }

void TZvStringGrid::UpdateFooter()
{
    // The footer repaints only when its control exists. Without one, the call does nothing.
    if (d->FooterControl()) d->FooterControl()->Invalidate();
}

TColor TZvStringGrid::SwapSelectionTextColor(TColor Value)
{
    // Returns the previous colour, so a caller can paint with a temporary selection text colour
    // and then restore the old one with a second call.
    return std::exchange(d->FSelectionTextColor, Value);
}

// ---- Hit-testing ---------------------------------------------------------------------------------------------
void TZvStringGrid::ScreenToCell(TPoint pt, int& ACol, int& ARow)
{
    // The screen point is turned into client coordinates before the cell lookup, so callers can
    // pass cursor positions directly.
    const TPoint client = ScreenToClient(pt);
    MouseToCell(client.X, client.Y, ACol, ARow);
}

bool TZvStringGrid::IsOnSizingEdge(int X, int Y)
{
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    // A point outside every cell is never a sizing edge.
    if (c < 0 || r < 0) return false;
    const TRect rc = TCustomGrid::CellRect(c, r);
    // Column sizing applies to rows with an index up to FixedRows(), within 3 pixels of the cell's
    // left or right edge. For example, with the cell's left edge at 100 and X = 102, the gap 2 is
    // under 4.
    if (Options().Contains(goColSizing) && r <= FixedRows() && (X - rc.Left < 4 || rc.Right - X < 4)) return true;
    // Row sizing applies in columns with an index up to FixedCols(), within 3 pixels of the cell's
    // top or bottom edge.
    return Options().Contains(goRowSizing) && c <= FixedCols() && (Y - rc.Top <= 3 || rc.Bottom - Y <= 3);
}

// ---- Scroll-bar appearance ---------------------------------------------------------------------------------------
// The flat scroll bars of the Windows common controls do not exist here, so the
// grid keeps its ordinary scroll bars: FIsFlat stays false and the flat-bar calls
// that need it have nothing to act on.
void TZvStringGrid::InitFlatScrollBars() { d->FIsFlat = false; }

// Leaves FIsFlat false, as InitFlatScrollBars does.
void TZvStringGrid::DoneFlatScrollBars() { d->FIsFlat = false; }

void TZvStringGrid::FlatSetScrollProp(int, int, bool) {}   // no flat bars to set (see above)

void TZvStringGrid::FlatShowScrollBar(int, bool) {}   // no flat bars to show (see above)

void TZvStringGrid::ApplyFlatScrollStyle()
{
    // Flat maps to 2, Encarta to 1 and every other type to 0. ssMetro returns before either
    // property is set.
    const int style = d->FScrollType == TScrollType::ssFlat ? 2 : d->FScrollType == TScrollType::ssEncarta ? 1 : 0;
    if (d->FScrollType == TScrollType::ssMetro) return;
    FlatSetScrollProp(0x100, style, true);
    FlatSetScrollProp(0x200, style, true);
}

void TZvStringGrid::ApplyFlatScrollColor()
{
    // clNone means no scroll colour, and nothing is applied.
    if (d->FScrollColor == clNone) return;
    FlatSetScrollProp(0x40, int(d->FScrollColor), true);
    FlatSetScrollProp(0x80, int(d->FScrollColor), true);
}

void TZvStringGrid::ApplyFlatScrollWidth()
{
    FlatSetScrollProp(0x8, d->FScrollWidth, true);
    FlatSetScrollProp(0x4, d->FScrollWidth, true);
}

void TZvStringGrid::SyncFlatVertScrollInfo() {}   // no flat bars to keep in step (see above)

void TZvStringGrid::SyncFlatHorzScrollInfo() {}   // no flat bars to keep in step (see above)

void TZvStringGrid::UpdateFlatScrollBars()
{
    ApplyFlatScrollStyle();
    ApplyFlatScrollColor();
    ApplyFlatScrollWidth();
    // A bar is needed when the visible and fixed lines together fall short of the total. For
    // example, 10 visible rows plus 1 fixed row is less than 20 rows, so the vertical bar shows.
    // Scroll info is synchronised only for a bar that shows.
    const bool vert = VisibleRowCount() + FixedRows() < RowCount();
    FlatShowScrollBar(SB_VERT, vert);
    if (vert) SyncFlatVertScrollInfo();
    const bool horz = VisibleColCount() + FixedCols() < ColCount();
    FlatShowScrollBar(SB_HORZ, horz);
    if (horz) SyncFlatHorzScrollInfo();
}

void TZvStringGrid::CreateScrollControls() { d->MakeScrollControls(); }

int TZvStringGrid::TotalColCount() { return AllColCount(); }

void TZvGridProperties::SetScrollType(TScrollType Value)
{
    const auto& d = Grid().d;
    // The branch runs only when StoreChanged reports a new type. The style is reapplied at the end
    // in every case.
    if (StoreChanged(d->FScrollType, Value)) {
        if (Value == TScrollType::ssFlat || Value == TScrollType::ssEncarta) {
            Grid().InitFlatScrollBars();
            Grid().UpdateFlatScrollBars();
        } else {
            Grid().DoneFlatScrollBars();
        }
        if (Grid().HandleAllocated()) {
            // Metro uses the grid's own scroll controls in place of the standard bars. Any other
            // type frees those controls, if present, and restores both standard bars. Without a
            // window handle, the controls are left alone.
            if (Value == TScrollType::ssMetro) {
                Grid().CreateScrollControls();
                Grid().SetScrollBars(ssNone);
            } else if (d->ScrollControl(0) || d->ScrollControl(1)) {
                d->FreeScrollControls();
                Grid().SetScrollBars(ssBoth);
            }
        }
    }
    Grid().ApplyFlatScrollStyle();
}

void TZvGridProperties::SetScrollColor(TColor Value)
{
    const auto& d = Grid().d;
    // Stored before the apply step, which reads the value from d and skips clNone.
    d->FScrollColor = Value;
    Grid().ApplyFlatScrollColor();
}

void TZvGridProperties::SetScrollWidth(int Value)
{
    const auto& d = Grid().d;
    d->FScrollWidth = Value;
    Grid().ApplyFlatScrollWidth();
}

void TZvGridProperties::SetScrollProportional(bool Value)
{
    const auto& d = Grid().d;
    d->FScrollProportional = Value;
    // Turning proportional scrolling on refreshes both bars. Turning it off ends flat bars only
    // when the type is ssNormal and flat bars are active.
    if (Value) {
        Grid().UpdateProportionalHScroll();
        Grid().UpdateProportionalVScroll();
    } else if (d->FIsFlat && d->FScrollType == TScrollType::ssNormal) {
        Grid().DoneFlatScrollBars();
    }
}

void TZvGridProperties::SetScrollBarAlways(TScrollBarAlways Value)
{
    const auto& d = Grid().d;
    d->FScrollBarAlways = Value;
    Grid().ApplyScrollBarAlways(true);
}

void TZvStringGrid::SetScrollBars(TScrollStyle Value)
{
    // Records the requested style before the base grid applies it.
    d->FScrollBarsEx = Value;
    TBaseGrid::SetScrollBars(Value);
}

void TZvGridProperties::SetRowIndicator(TBitmap* Value)
{
    const auto& d = Grid().d;
    // Copies the bitmap in and repaints only the cell in column 0 of the current row.
    d->FRowIndicator->Assign(Value);
    Grid().RepaintCell(0, Grid().Row());
}

void TZvGridProperties::SetBackGround(TBackGround* Value)
{
    const auto& d = Grid().d;
    d->FBackGround->Assign(Value);
    Grid().Invalidate();
}

// ---- Accessors ----------------------------------------------------------------------------------------------
void TZvStringGrid::UpdateXYOffset(int X, int Y) { d->FXYOffset = {X, Y}; }
