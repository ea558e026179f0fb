#include "grid/ZvBaseGrid.h"

#include "grid/support/ZvGridCellGraphic.h"
#include "grid/support/ZvGridUtil.h"

#include "grid/support/ZvDrawRoutines.h"

#include "platform/Checks.h"
#include "platform/DrawText.h"
#include "platform/GridCellSlabs.h"

#include <typeinfo>

#include <algorithm>
#include <array>
#include <atomic>

// ---- TCellProperties ---------------------------------------------------------------------
void* TCellProperties::operator new(std::size_t bytes) { return GridCellSlabs::Allocate(bytes); }

void TCellProperties::operator delete(void* block, std::size_t bytes) noexcept { GridCellSlabs::Release(block, bytes); }

struct TCellProperties::TSharedLook : TLook {
    explicit TSharedLook(const TLook& look) : TLook(look) {}
    // Cells of looks all their own make one of these each: from the slabs
    // like the properties, not a walk of the heap's bins per cell.
    static void* operator new(std::size_t bytes) { return GridCellSlabs::Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { GridCellSlabs::Release(block, bytes); }
    std::atomic<int> Refs{1};
};

namespace {

using TSharedLook = TCellProperties::TSharedLook;

TSharedLook* Shared(const TCellProperties::TLook* look)
{
    return static_cast<TSharedLook*>(const_cast<TCellProperties::TLook*>(look));
}

const TCellProperties::TLook* Hold(TSharedLook* block)
{
    block->Refs.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void Drop(const TCellProperties::TLook* look)
{
    TSharedLook* block = Shared(look);
    if (block->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

// The looks made last on this thread. A grid makes most of its properties
// in runs of one look (a fresh cell's, or one colour given to many cells),
// so a few recent ones find nearly every match without a table of them all.
class TRecentLooks {
public:
    ~TRecentLooks()
    {
        for (TSharedLook* block : FBlocks)
            if (block) Drop(block);
    }

    // Most recently found first: a look found again moves to the front, so
    // that the look every fresh cell takes stays at hand while each of those
    // cells is then given a colour of its own; dropping the oldest made one
    // instead would make and free a fresh look per cell.
    const TCellProperties::TLook* Find(const TCellProperties::TLook& look)
    {
        for (std::size_t i = 0; i < FBlocks.size(); ++i) {
            TSharedLook* block = FBlocks[i];
            if (block && static_cast<const TCellProperties::TLook&>(*block) == look) {
                std::rotate(FBlocks.begin(), FBlocks.begin() + i, FBlocks.begin() + i + 1);
                return Hold(block);
            }
        }
        if (FBlocks.back()) Drop(FBlocks.back());
        std::rotate(FBlocks.begin(), FBlocks.end() - 1, FBlocks.end());
        FBlocks.front() = new TSharedLook(look);
        return Hold(FBlocks.front());
    }

private:
    std::array<TSharedLook*, 4> FBlocks{};
};

TRecentLooks& RecentLooks()
{
    thread_local TRecentLooks looks;
    return looks;
}

const TCellProperties::TLook* DefaultLook()
{
    // Never released: properties made while threads end still find it.
    static TSharedLook* const look = new TSharedLook(TCellProperties::TLook{});
    return Hold(look);
}

}  // namespace

TCellProperties::TCellProperties(TBaseGrid* AOwnerGrid, int AOwnerCol, int AOwnerRow)
    : FOwnerGrid(AOwnerGrid), FLook(DefaultLook()), FOwnerCol(AOwnerCol), FOwnerRow(AOwnerRow)
{
    if (FOwnerGrid) {
        Put(&TLook::WordWrap, FOwnerGrid->BaseWordWrap());
        FOwnerGrid->NoteCellPropsCreated();
    }
}

TCellProperties::~TCellProperties() { Drop(FLook); }

void TCellProperties::Park(int Key, const String& Text)
{
    if (HasParked(Key)) return;
    if (!FParked) FParked = std::make_unique<TParked>();
    FParked->emplace_back(Key, Text);
}

bool TCellProperties::Unpark(int Key, String& Text)
{
    if (!FParked) return false;
    const auto at = std::find_if(FParked->begin(), FParked->end(), [Key](const auto& p) { return p.first == Key; });
    if (at == FParked->end()) return false;
    Text = std::move(at->second);
    FParked->erase(at);
    if (FParked->empty()) FParked.reset();
    return true;
}

bool TCellProperties::HasParked(int Key) const
{
    return FParked && std::any_of(FParked->begin(), FParked->end(), [Key](const auto& p) { return p.first == Key; });
}

void TCellProperties::SetLook(const TLook& look)
{
    TSharedLook* block = Shared(FLook);
    // Held by these properties alone: changed where it is.
    if (block->Refs.load(std::memory_order_acquire) == 1) {
        static_cast<TLook&>(*block) = look;
        return;
    }
    const TLook* next = RecentLooks().Find(look);
    Drop(FLook);
    FLook = next;
}

void TCellProperties::RepaintOwnerCell()
{
    // The owner column is a store column; the screen shows it at its display position.
    if (FOwnerGrid) FOwnerGrid->RepaintCell(FOwnerGrid->DisplColIndex(FOwnerCol), FOwnerRow);
}

// These four repaint their cell on every call, equal value included: Assign
// copies the look without a repaint, and setting a value again is how a
// caller puts the cell on screen as it now is.
void TCellProperties::SetBrushColor(TColor v)
{
    Put(&TLook::BrushColor, v);
    RepaintOwnerCell();
}

void TCellProperties::SetBrushColorTo(TColor v)
{
    Put(&TLook::BrushColorTo, v);
    RepaintOwnerCell();
}

void TCellProperties::SetVAlignment(TVAlignment v)
{
    Put(&TLook::VAlignment, v);
    RepaintOwnerCell();
}

void TCellProperties::SetWordWrap(bool v)
{
    Put(&TLook::WordWrap, v);
    RepaintOwnerCell();
}

TPoint TCellProperties::GetBaseCell() const
{
    if (!FLook->IsBaseCell && FLook->CellSpanX != -1 && FLook->CellSpanY != -1)
        return {FOwnerCol - FLook->CellSpanX, FOwnerRow - FLook->CellSpanY};
    return {FOwnerCol, FOwnerRow};
}

void TCellProperties::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TCellProperties*>(source);
    if (!s) return;   // another kind is ignored
    FOwnerRow = s->FOwnerRow;
    FOwnerCol = s->FOwnerCol;
    FObject = s->FObject;
    FNodeLevel = s->FNodeLevel;
    // The gradient's end colour and direction, the paint mark and the calculation stay this cell's own.
    TLook look = *s->FLook;
    look.BrushColorTo = FLook->BrushColorTo;
    look.GradientDirection = FLook->GradientDirection;
    look.PaintID = FLook->PaintID;
    look.CalcType = FLook->CalcType;
    look.CalcObject = FLook->CalcObject;
    if (look == *s->FLook) {
        if (s->FLook != FLook) {
            const TLook* shared = Hold(Shared(s->FLook));
            Drop(FLook);
            FLook = shared;
        }
        return;
    }
    SetLook(look);
}

// ---- TBaseGrid: creation ----------------------------------------------------------------------
TBaseGrid::TBaseGrid(TComponent* AOwner) : TObjStringGrid(AOwner)
{
    // The cell painter draws the lines and the contents; the platform's own stay off.
    TCustomGrid::SetGridLineWidth(0);
    TCustomGrid::SetDefaultDrawing(false);
}

TBaseGrid::~TBaseGrid()
{
    if (FUndoRedo) FUndoRedo->SetGrid(nullptr);
    ClearAllCellProperties();
}

// ---- Cell text and objects ------------------------------------------------------------------
TCellProperties* TBaseGrid::PropsAt(int c, int r) const
{
    if (c < 0 || r < 0) return nullptr;
    return dynamic_cast<TCellProperties*>(Objects(c, r));
}

bool TBaseGrid::HasCellObject(int c, int r) const
{
    // TotalColCount is a virtual query of the live grid; it does not change the grid.
    auto* self = const_cast<TBaseGrid*>(this);
    return c >= 0 && r >= 0 && c < self->TotalColCount() && r < RowCount() && Objects(c, r) != nullptr;
}

String TBaseGrid::GetCellEx(int c, int r)
{
    if (HasCellObject(c, r)) {
        const TPoint b = BaseCell(c, r);
        c = b.X;
        r = b.Y;
    }
    String text = Cells(c, r);
    if (c < 0 || r < 0 || r >= FNormalRowCount) return text;
    FireGetDisplText(c, r, text);
    if (OnGetDisplWideText) {
        String wide = DecodeUnicodeCellText(text);
        FireGetDisplWideText(c, r, wide);
        text = EncodeUnicodeCellText(wide);
    }
    return text;
}

void TBaseGrid::SetCellEx(int c, int r, const String& Value)
{
    if (HasCellObject(c, r)) {
        const TPoint b = BaseCell(c, r);
        SetCells(b.X, b.Y, Value);
        UpdateCellScrollBar(b.X, b.Y);
        if (Parent()) RepaintCell(DisplColIndex(c), r);
    } else {
        SetCells(c, r, Value);
        // The store repaints the cell under the store's column; beside a hidden
        // column the text shows further left.
        if (Parent()) {
            const int shown = DisplColIndex(c);
            if (shown != c) RepaintCell(shown, r);
        }
    }
    if (FHideLastRow && RowCount() == r + 1) LastRowWrittenHook();
}

String TBaseGrid::GetGridCell(int c, int r) const { return Cells(c, r); }

void TBaseGrid::SetGridCell(int c, int r, const String& Value) { SetCells(c, r, Value); }

TFreshCellLook::TFreshCellLook(TBaseGrid& grid, int c, int r) : WW(grid.BaseWordWrap())
{
    grid.InitialCellProperties(c, r, GD, WW, VA, HA, MirrorColor, MirrorColorTo, ColorTo, &Brush, &Font);
}

TCellProperties* TBaseGrid::CreateCellProperties(int c, int r, bool withCalcType)
{
    auto* props = new TCellProperties(this, c, r);
    // In the slot before the look is asked: the look of a cell with properties just made.
    SetObjects(c, r, props);
    const TFreshCellLook fresh(*this, c, r);
    // Taken whole, the look is shared with the cells made before of the same one.
    TCellProperties::TLook look = props->Look();
    if (withCalcType) look.CalcType = TColumnCalcType::acNONE;
    look.Alignment = fresh.HA;
    look.VAlignment = fresh.VA;
    look.WordWrap = fresh.WW;
    look.FontName = fresh.Font.Name();
    look.FontSize = fresh.Font.Size();
    look.FontStyle = fresh.Font.Style();
    look.FontColor = fresh.Font.Color();
    look.BrushColor = fresh.Brush.Color();
    look.BrushColorTo = fresh.ColorTo;
    look.GradientDirection = fresh.GD;
    props->SetLook(look);
    RepaintCell(DisplColIndex(c), r);
    return props;
}

bool TBaseGrid::IsInsideGrid(int c, int r) { return c >= 0 && r >= 0 && c < TotalColCount() && r < RowCount(); }

TCellProperties* TBaseGrid::GetCellProperties(int c, int r)
{
    if (!IsInsideGrid(c, r)) throw EZvGridError(QStringLiteral("Invalid cell"));
    if (TCellProperties* props = PropsAt(c, r)) return props;
    return CreateCellProperties(c, r, true);
}

void TBaseGrid::SetCellProperties(int c, int r, TCellProperties* Value)
{
    TCellProperties* old = PropsAt(c, r);
    if (old == Value) return;
    // A graphic handed on to the new properties stays alive.
    if (old && Value && old->GraphicObject() == Value->GraphicObject()) old->SetGraphicObject(nullptr);
    FreeCellProperties(old);
    SetObjects(c, r, Value);
}

void TBaseGrid::FreeCellGraphic(TObject* graphic)
{
    if (!graphic || typeid(*graphic) != typeid(TCellGraphic)) return;
    const TCellType kind = static_cast<TCellGraphic*>(graphic)->CellType();
    if (kind == TCellType::ctVirtCheckBox || kind == TCellType::ctRowCheckBox) return;
    delete graphic;
}

void TBaseGrid::FreeCellProperties(TCellProperties* props)
{
    if (!props) return;
    FreeCellGraphic(props->GraphicObject());
    delete props;
}

TObject* TBaseGrid::GetObjectEx(int c, int r) const
{
    const TCellProperties* props = PropsAt(c, r);
    return props ? reinterpret_cast<TObject*>(props->CellObject()) : nullptr;
}

void TBaseGrid::SetObjectEx(int c, int r, TObject* Value)
{
    const bool wasEmpty = GetCellEx(c, r).isEmpty();
    if (wasEmpty) SetCellEx(c, r, QStringLiteral(" "));
    GetCellProperties(c, r)->SetCellObject(reinterpret_cast<std::uintptr_t>(Value));
    if (wasEmpty) SetCellEx(c, r, String());
}

TObject* TBaseGrid::GetGraphicObjectEx(int c, int r) const { return CellGraphicOf(PropsAt(c, r)); }

void TBaseGrid::SetGraphicObjectEx(int c, int r, TObject* Value)
{
    if (Destroying()) return;
    const bool wasEmpty = GetCellEx(c, r).isEmpty();
    if (wasEmpty) SetCellEx(c, r, QStringLiteral(" "));
    TCellProperties* props = PropsAt(c, r);
    if (!props) props = CreateCellProperties(c, r, false);
    props->SetGraphicObject(Value);
    if (wasEmpty) SetCellEx(c, r, String());
}

TObject* TBaseGrid::GetGridObject(int c, int r) const { return Objects(c, r); }

void TBaseGrid::SetGridObject(int c, int r, TObject* Value) { SetObjects(c, r, Value); }

// ---- Clearing ------------------------------------------------------------------------------------
void TBaseGrid::ClearCellPropertiesRange(int FromCol, int FromRow, int ToCol, int ToRow)
{
    if (!FHasCellProps) return;
    // Before anything is freed: an edit the door ends writes and repaints its
    // row, and would meet properties already gone.
    PassChangeDoor(TGridChange::Cells);
    for (int c = std::max(FromCol, 0); c <= ToCol; ++c) {
        for (int r = std::max(FromRow, 0); r <= ToRow; ++r) {
            TObject* slot = Objects(c, r);
            if (!slot) continue;
            FreeCellProperties(dynamic_cast<TCellProperties*>(slot));
            SetObjects(c, r, nullptr);
        }
    }
}

// The properties in the store's rows From .. To - 1, across every column the store keeps for them
// (hidden ones past the count included): all are the grid's.
void TBaseGrid::FreeStoredRowsProperties(int From, int To)
{
    const TGridCellStore& store = Store();
    To = std::min(To, store.RowCapacity());
    for (int r = std::max(From, 0); r < To; ++r)
        for (int c = 0; c < store.ColCapacity(r); ++c)
            if (TCellProperties* props = PropsAt(c, r)) {
                FreeCellProperties(props);
                SetObjects(c, r, nullptr);
            }
}

void TBaseGrid::ResyncOwnerRows(int From, int To)
{
    // A grid that never made properties has none to tell.
    if (!FHasCellProps) return;
    const TGridCellStore& store = Store();
    To = std::min(To, store.RowCapacity());
    for (int r = std::max(From, 0); r < To; ++r)
        for (int c = 0; c < store.ColCapacity(r); ++c)
            if (TCellProperties* props = PropsAt(c, r)) props->SetOwnerRow(r);
}

void TBaseGrid::ClearAllCellProperties() { FreeStoredRowsProperties(0, Store().RowCapacity()); }

// Rows cut off by a smaller count lose their properties: texts may come back with the rows,
// but nothing may write over properties that no one can reach any more.
void TBaseGrid::FreeCutRowsProperties(int OldRowCount) { FreeStoredRowsProperties(RowCount(), OldRowCount); }

void TBaseGrid::FreeCutColsProperties(int OldColCount)
{
    const TGridCellStore& store = Store();
    for (int r = 0; r < store.RowCapacity(); ++r)
        for (int c = ColCount(); c < std::min(OldColCount, store.ColCapacity(r)); ++c)
            if (TCellProperties* props = PropsAt(c, r)) {
                FreeCellProperties(props);
                SetObjects(c, r, nullptr);
            }
}

// The graphic goes with the properties: left behind it would belong to nobody.
void TBaseGrid::FreeCellObject(int c, int r)
{
    FreeCellProperties(PropsAt(c, r));
    SetObjects(c, r, nullptr);
}

void TBaseGrid::ClearColumnObjects(int col)
{
    for (int r = 0; r < RowCount(); ++r) {
        SetObjects(col, r, nullptr);
        SetCells(col, r, String());
    }
}

void TBaseGrid::ClearRowObjects(int row)
{
    for (int c = 0; c < ColCount(); ++c) {
        SetObjects(c, row, nullptr);
        SetCells(c, row, String());
    }
}

void TBaseGrid::ClearCellObject(int c, int r)
{
    SetCells(c, r, String());
    SetObjects(c, r, nullptr);
}

// ---- Merges ---------------------------------------------------------------------------------------
namespace {

// The base cell as seen from the asked cell: its recorded owner position
// goes stale once rows are hidden, inserted or moved above it.
TPoint BaseFrom(const TCellProperties& props, int c, int r)
{
    if (!props.IsBaseCell() && props.CellSpanX() != -1 && props.CellSpanY() != -1)
        return {c - props.CellSpanX(), r - props.CellSpanY()};
    return {c, r};
}

}  // namespace

TPoint TBaseGrid::BaseCell(int c, int r) const
{
    if (!HasCellObject(c, r)) return {c, r};
    const TCellProperties* props = PropsAt(c, r);
    return props ? BaseFrom(*props, c, r) : TPoint{c, r};
}

bool TBaseGrid::BaseCellOf(int c, int r, int& bc, int& br) const
{
    const TPoint b = BaseCell(c, r);
    bc = b.X;
    br = b.Y;
    return IsBaseCell(c, r);
}

bool TBaseGrid::IsBaseCell(int c, int r) const
{
    if (!HasCellObject(c, r)) return true;
    const TCellProperties* props = PropsAt(c, r);
    return !props || props->IsBaseCell();
}

bool TBaseGrid::IsMergedCell(int c, int r) const
{
    if (!HasCellObject(c, r)) return false;
    const TCellProperties* props = PropsAt(c, r);
    return props && (props->CellSpanX() > 0 || props->CellSpanY() > 0);
}

bool TBaseGrid::IsMergedNonBaseCell(int c, int r) const
{
    return IsMergedCell(c, r) && !PropsAt(c, r)->IsBaseCell();
}

bool TBaseGrid::IsXMergedCell(int c, int r) const
{
    if (!HasCellObject(c, r)) return false;
    const TPoint b = BaseCell(c, r);
    const TCellProperties* base = PropsAt(b.X, b.Y);
    return base && base->CellSpanX() > 0;
}

bool TBaseGrid::IsYMergedCell(int c, int r) const
{
    if (!HasCellObject(c, r)) return false;
    const TPoint b = BaseCell(c, r);
    const TCellProperties* base = PropsAt(b.X, b.Y);
    return base && base->CellSpanY() > 0;
}

TPoint TBaseGrid::CellSpan(int c, int r) const
{
    if (!HasCellObject(c, r)) return {0, 0};
    const TCellProperties* props = PropsAt(c, r);
    if (!props || props->CellSpanX() == -1 || props->CellSpanY() == -1) return {0, 0};
    const TPoint b = BaseFrom(*props, c, r);
    const TCellProperties* base = PropsAt(b.X, b.Y);
    if (!base) return {0, 0};
    return {base->CellSpanX(), base->CellSpanY()};
}

TPoint TBaseGrid::CellExt(int c, int r) const
{
    if (!HasCellObject(c, r)) return {0, 0};
    const TCellProperties* props = PropsAt(c, r);
    if (!props || props->CellSpanX() == -1 || props->CellSpanY() == -1) return {0, 0};
    const TPoint b = BaseFrom(*props, c, r);
    const TPoint span = CellSpan(c, r);
    return {b.X + span.X - c, b.Y + span.Y - r};
}

TRect TBaseGrid::FullCell(int c, int r) const
{
    const TPoint b = BaseCell(c, r);
    const TPoint span = CellSpan(c, r);
    return {b.X, b.Y, b.X + span.X, b.Y + span.Y};
}

int TBaseGrid::MinRowSpan(int ARow) const
{
    int result = RowCount();
    for (int c = 0; c < ColCount(); ++c) {
        const int y = CellSpan(c, ARow).Y;
        if (y > 0 && y < result) result = y;
    }
    return result;
}

int TBaseGrid::MaxRowSpan(int ARow) const
{
    int result = 0;
    for (int c = 0; c < ColCount(); ++c) result = std::max(result, CellSpan(c, ARow).Y);
    return result;
}

bool TBaseGrid::RowSpanIdentical(int ARow1, int ARow2) const
{
    bool counted = false;
    for (int c = 0; c < ColCount(); ++c) {
        if (CellSpan(c, ARow1).Y > 0 && CellSpan(c, ARow2).Y > 0) {
            counted = true;
            if (BaseCell(c, ARow1).Y != BaseCell(c, ARow2).Y) return false;
        }
    }
    return counted;
}

bool TBaseGrid::ColSpanIdentical(int ACol1, int ACol2) const
{
    bool counted = false;
    for (int r = 0; r < RowCount(); ++r) {
        const TPoint s1 = CellSpan(ACol1, r);
        const TPoint s2 = CellSpan(ACol2, r);
        if (s1.X > 0 && s2.X > 0) {
            counted = true;
            if (BaseCell(ACol1, r).X != BaseCell(ACol2, r).X) return false;
        } else if (s1.X != s2.X) {
            return false;
        }
    }
    return counted;
}

void TBaseGrid::MergeCells(int c, int r, int spanx, int spany)
{
    PassChangeDoor(TGridChange::Cells);
    if (!IsInsideGrid(c, r)) throw EZvGridError(QStringLiteral("Invalid cell"));
    // A span past the edge would create properties under indexes no row or column owns.
    spanx = std::min(spanx, TotalColCount() - c);
    spany = std::min(spany, RowCount() - r);
    ++FMergeCount;
    FEverMerged = true;
    for (int i = c; i < c + spanx; ++i) {
        for (int j = r; j < r + spany; ++j) {
            TCellProperties* props = GetCellProperties(i, j);
            const bool base = i == c && j == r;
            props->SetIsBaseCell(base);
            props->SetCellSpanX(base ? spanx - 1 : i - c);
            props->SetCellSpanY(base ? spany - 1 : j - r);
        }
    }
    // The store's columns repaint where they are shown.
    for (int i = c; i < c + spanx; ++i)
        for (int j = r; j < r + spany; ++j) RepaintCell(DisplColIndex(i), j);
    ZV_INVARIANT(MergedAreaHolds(c, r, spanx - 1, spany - 1));
}

bool TBaseGrid::MergedAreaHolds(int c, int r, int sx, int sy) const
{
    for (int i = c; i <= c + sx; ++i) {
        for (int j = r; j <= r + sy; ++j) {
            const TCellProperties* props = PropsAt(i, j);
            const bool base = i == c && j == r;
            if (!props || props->IsBaseCell() != base) return false;
            if (props->CellSpanX() != (base ? sx : i - c) || props->CellSpanY() != (base ? sy : j - r)) return false;
            if (BaseCell(i, j) != TPoint{c, r}) return false;
        }
    }
    return true;
}

bool TBaseGrid::AreaIsSplit(int c, int r, int sx, int sy) const
{
    for (int i = c; i <= c + sx; ++i) {
        for (int j = r; j <= r + sy; ++j) {
            const TCellProperties* props = PropsAt(i, j);
            if (props && (!props->IsBaseCell() || props->CellSpanX() != -1 || props->CellSpanY() != -1)) return false;
        }
    }
    return true;
}

void TBaseGrid::SplitCells(int c, int r)
{
    PassChangeDoor(TGridChange::Cells);
    const TPoint b = BaseCell(c, r);
    const TPoint span = CellSpan(c, r);
    for (int i = b.X; i <= b.X + span.X; ++i) {
        for (int j = b.Y; j <= b.Y + span.Y; ++j) {
            TCellProperties* props = GetCellProperties(i, j);
            props->SetIsBaseCell(true);
            props->SetCellSpanX(-1);
            props->SetCellSpanY(-1);
            RepaintCell(DisplColIndex(i), j);
        }
    }
    --FMergeCount;
    ZV_INVARIANT(AreaIsSplit(b.X, b.Y, span.X, span.Y));
}

// ---- Geometry ---------------------------------------------------------------------------------------
TGridRect TBaseGrid::ShownMergedArea(int c, int r) const
{
    // c is a stored column: the merge lives in the store, the pixels belong
    // to the displayed columns it covers (a hidden one among them takes none).
    const TPoint b = BaseCell(c, r);
    const TPoint span = CellSpan(c, r);
    const int first = DisplColIndex(b.X);
    const int last = std::max(first, DisplColIndex(b.X + std::max(span.X, 0) + 1) - 1);
    return {first, b.Y, last, b.Y + std::max(span.Y, 0)};
}

TRect TBaseGrid::MergedAreaRect(int c, int r)
{
    const TGridRect area = ShownMergedArea(c, r);
    TRect a = RangeRect(area.Left, area.Top);
    if (a.Width() == 0) ++a.Right;
    TRect e = RangeRect(area.Right, area.Bottom);
    if (e.Width() == 0) --e.Left;
    return {std::min(a.Left, e.Left), std::min(a.Top, e.Top), std::max(a.Right, e.Right),
            std::max(a.Bottom, e.Bottom)};
}

bool TBaseGrid::HasCellAreas() const { return FEverMerged; }

int TBaseGrid::NeighbourReach() const { return 2; }

TGridRect TBaseGrid::CellArea(int ACol, int ARow)
{
    const int stored = RealColIndex(ACol);
    if (!IsMergedCell(stored, ARow)) return {ACol, ARow, ACol, ARow};
    return ShownMergedArea(stored, ARow);
}

TRect TBaseGrid::CellRect(int c, int r)
{
    // c is displayed; what the cell holds is looked up under its stored column.
    const int stored = RealColIndex(c);
    if (const TCellProperties* props = HasCellObject(stored, r) ? PropsAt(stored, r) : nullptr) {
        if (props->CellSpanX() != -1 || props->CellSpanY() != -1) return MergedAreaRect(stored, r);
        if (props->Control()) return RangeRect(c, r);
    }
    // The platform cuts a cell at the client edge; painting wants the whole cell.
    TRect rc = TCustomGrid::CellRect(c, r);
    // A cell scrolled out of view has no rectangle; sizing it would place it at the origin.
    if (rc.IsEmpty()) return rc;
    rc.Right = rc.Left + ColWidths(c);
    rc.Bottom = rc.Top + RowHeights(r);
    return rc;
}

TPoint TBaseGrid::CellSize(int c, int r)
{
    const int stored = RealColIndex(c);
    const TPoint span = CellSpan(stored, r);
    const TRect rc = span.X > 0 || span.Y > 0 ? MergedAreaRect(stored, r) : RangeRect(c, r);
    return {rc.Width(), rc.Height()};
}

namespace {
// The pixel distance from the start of item `from` to the start of item `to`.
template <class Size>
int SpanBetween(int from, int to, Size size)
{
    int d = 0;
    for (int i = from; i < to; ++i) d += size(i);
    for (int i = to; i < from; ++i) d -= size(i);
    return d;
}
}   // namespace

TRect TBaseGrid::RangeRect(int c, int r)
{
    // Computed from the sizes (the platform draws no lines of its own), so it
    // holds for cells scrolled out of view too; a scrolling cell counts from the top-left one.
    const auto width = [this](int i) { return ColWidths(i); };
    const auto height = [this](int j) { return RowHeights(j); };
    const TRect topLeft = TCustomGrid::CellRect(LeftCol(), TopRow());
    const int y = r >= FixedRows() ? topLeft.Top + SpanBetween(TopRow(), r, height) : SpanBetween(0, r, height);
    if (UseRightToLeftAlignment()) {
        // The columns run from the right edge: a cell ends where the ones before it end.
        const int right = c >= FixedCols() ? topLeft.Right - SpanBetween(LeftCol(), c, width)
                                           : ClientWidth() - SpanBetween(0, c, width);
        return {right - ColWidths(c), y, right, y + RowHeights(r)};
    }
    const int x = c >= FixedCols() ? topLeft.Left + SpanBetween(LeftCol(), c, width) : SpanBetween(0, c, width);
    return {x, y, x + ColWidths(c), y + RowHeights(r)};
}

void TBaseGrid::RepaintCell(int c, int r)
{
    if (HandleAllocated()) InvalidateRect(CellRect(c, r));
}

int TBaseGrid::FixedColsWidth() const
{
    int w = 0;
    for (int c = 0; c < FixedCols(); ++c) w += ColWidths(c);
    return w;
}

int TBaseGrid::FixedRowsHeight() const
{
    int h = 0;
    for (int r = 0; r < FixedRows(); ++r) h += RowHeights(r);
    return h;
}

void TBaseGrid::MoveToBaseCell()
{
    // The current column is a shown one; the merge lives under the stored column.
    const int stored = RealColIndex(Col());
    if (!HasCellObject(stored, Row())) return;
    const TPoint b = BaseCell(stored, Row());
    SetCol(DisplColIndex(b.X));
    SetRow(b.Y);
}

// ---- Painting ----------------------------------------------------------------------------------------
void TBaseGrid::PaintCell(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    PaintCellFrame(ACanvas, ACol, ARow, true, AState, ARect);
}

void TBaseGrid::PaintCellExt(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    PaintCellFrame(ACanvas, ACol, ARow, false, AState, ARect);
}

namespace {
struct TSelectionBoxColors {
    TColor From, To, LowerFrom, LowerTo, Border, InnerTop, InnerBottom, InnerCorner;
};

TSelectionBoxColors SelectionBoxColors(TGridSelectionStyle style, bool focused)
{
    if (!focused) return {0xF8F8F8, 0xE5E5E5, clNone, clNone, 0xD9D9D9, 0xFBFAFA, 0xF0F0F0, 0xEFEFEF};
    switch (style) {
    case TGridSelectionStyle::ssWin7:
        return {0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xCEA27D, 0xFDF4EB, 0xFDEADB, 0xE0C5AE};
    case TGridSelectionStyle::ssOffice2007:
        return {0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0x8DD7D3, 0xF4FEFF, 0xCAF8FF, 0xC3D9DF};
    default: return {0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDDE99, 0xFDFBF6, 0xFDF5E7, 0xFCEDCB};
    }
}

// A solid fill without an end colour, else 64 bands towards it; a mirror end
// colour makes the two-half box, which always runs top to bottom.
void FillCellBackground(TCanvas* canvas, const TRect& r, TColor from, TColor to, TColor mirror, TColor mirrorTo,
                        bool horizontal)
{
    if (mirrorTo != clNone) {
        DrawGradientBox(*canvas, r, from, to, mirror, mirrorTo, true, clNone, false, true);
        return;
    }
    if (to == clNone || to == from) {
        FillRectColor(*canvas, r, from);
        return;
    }
    DrawGradientRect(*canvas, from, to, 64, r, horizontal);
}

// Where a cell's contents go: inside its lines. A fixed cell keeps its
// raised edge; a normal cell gives up the grid line's width on every side.
TRect InsideLines(TRect r, bool fixed, int lineWidth)
{
    if (fixed) {
        r.Right -= 1;
        r.Bottom -= 2;
    } else {
        r.Left += lineWidth;
        r.Top += lineWidth;
        r.Right -= lineWidth;
        r.Bottom -= lineWidth;
    }
    return r;
}
}   // namespace

void TBaseGrid::PaintCellFrame(TCanvas* ACanvas, int ACol, int ARow, bool Full, TGridDrawState AState, TRect ARect)
{
    if (ARow == RowCount() - 1 && FHideLastRow) {
        ACanvas->Brush()->SetColor(Color());
        ACanvas->Pen()->SetColor(Color());
        ACanvas->FillRect(ARect);
        return;
    }
    // ACol is displayed; the merge lives in the store under the real column.
    const int stored = RealColIndex(ACol);
    int bc = stored, br = ARow;
    if (!BaseCellOf(stored, ARow, bc, br)) {
        // A merged area is painted once per paint cycle, by the first of its cells asked for.
        TCellProperties* base = PropsAt(bc, br);
        if (base && base->PaintID() != FPaintID) {
            base->SetPaintID(FPaintID);
            const int shown = DisplColIndex(bc);
            if (RealColIndex(shown) == bc || FPaintStandInShown != -1) {
                PaintCellFrame(ACanvas, shown, br, Full, AState, Full ? CellRect(shown, br) : ARect);
                return;
            }
            // The base column is hidden: the area paints as its base cell from its
            // first shown column, which stands for the base column meanwhile.
            FPaintStandInShown = shown;
            FPaintStandInStored = bc;
            struct TEndStandIn {
                TBaseGrid* Grid;
                ~TEndStandIn() { Grid->FPaintStandInShown = Grid->FPaintStandInStored = -1; }
            } endStandIn{this};
            PaintCellFrame(ACanvas, shown, br, Full, AState, Full ? CellRect(shown, br) : ARect);
        }
        return;
    }
    if (TCellProperties* props = PropsAt(stored, ARow); props && (props->CellSpanX() > 0 || props->CellSpanY() > 0))
        props->SetPaintID(FPaintID);

    const bool fixed = IsFixed(ACol, ARow);
    if (fixed && Full) {
        AState.Exclude(gdSelected);
        AState.Include(gdFixed);
    }
    // The platform hands one cell's rectangle; a merged area paints over all of its cells.
    if (Full && IsMergedCell(stored, ARow)) ARect = CellRect(ACol, ARow);

    // A partly scrolled cell must not paint over the fixed cells.
    // (The fixed columns stand at the right in a grid laid out right to left.)
    const bool mirrored = UseRightToLeftAlignment();
    const int x0 = ACol >= FixedCols() ? FixedColsWidth() : 0;
    const int y0 = ARow >= FixedRows() ? FixedRowsHeight() : 0;
    const QRegion oldClip = ACanvas->ClipRegion();
    const bool underFixedCols = mirrored ? ARect.Right > ClientWidth() - x0 : ARect.Left < x0;
    const bool clipped = (ACol >= FixedCols() && FixedCols() > 0 && underFixedCols) ||
                         (ARow >= FixedRows() && FixedRows() > 0 && ARect.Top < y0);
    if (clipped)
        ACanvas->SetClipRect(mirrored ? TRect{0, y0, ClientWidth() - x0, Height()} : TRect{x0, y0, Width(), Height()});

    ACanvas->Pen()->SetWidth(1);
    ACanvas->Font()->Assign(Font());
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = TVAlignment::vtaTop;
    bool ww = FWordWrap;
    TCellGradientDirection gd = TCellGradientDirection::GradientVertical;
    GetVisualProperties(ACol, ARow, AState, false, true, true, ACanvas->Brush(), colorTo, mirror, mirrorTo,
                        ACanvas->Font(), ha, va, ww, gd);
    ACanvas->Pen()->SetColor(ACanvas->Brush()->Color());

    const bool selected = AState.Contains(gdSelected);
    if (ARow == FHoverRowIdx && FHoverRow && !(selected && !FHoverRowCells.Contains(THoverRowCell::hcSelected)) &&
        !(fixed && !FHoverRowCells.Contains(THoverRowCell::hcFixed))) {
        ACanvas->Brush()->SetColor(FHoverRowColor);
        colorTo = FHoverRowColorTo;
        mirror = mirrorTo = clNone;
        gd = TCellGradientDirection::GradientVertical;
    }
    if ((FActiveRowShow && ARow == Row() && (ACol != Col() || !FShowSel) && ACol >= FixedCols()) ||
        (!Full && selected)) {
        ACanvas->Brush()->SetColor(FActiveRowColor);
        colorTo = FActiveRowColorTo;
        mirror = FActiveRowMirrorColor;
        mirrorTo = FActiveRowMirrorColorTo;
        ACanvas->Pen()->SetColor(ACanvas->Brush()->Color());
    }

    const bool rtl = UseRightToLeftReading();
    const TGridOptions options = Options();
    if (selected && FSelectionStyle != TGridSelectionStyle::ssDefault && FShowSel) {
        const TGridRect sel = Selection();
        const bool wider = sel.Right > sel.Left;
        const int segment = !wider ? 0 : ACol == sel.Left ? 1 : ACol == sel.Right ? 2 : ACol > sel.Left && ACol < sel.Right ? 3 : 0;
        TRect box = ARect;
        if (!options.Contains(goHorzLine)) ++box.Bottom;
        if (!options.Contains(goVertLine)) ++box.Right;
        if (rtl) {
            ++box.Right;
            ++box.Bottom;
        }
        const bool focused = Focused() || options.Contains(goDrawFocusSelected);
        const TSelectionBoxColors k = SelectionBoxColors(FSelectionStyle, focused);
        const TSelectionSegment kinds[] = {TSelectionSegment::ssWhole, TSelectionSegment::ssLeftEnd,
                                           TSelectionSegment::ssRightEnd, TSelectionSegment::ssMiddle};
        DrawSelectionBox(*ACanvas, k.From, k.To, k.LowerFrom, k.LowerTo, k.InnerTop, k.InnerBottom, k.Border,
                         k.InnerCorner, Color(), box, kinds[segment]);
    } else if (!(UsesVCLStyles() && (fixed || selected))) {
        FillCellBackground(ACanvas, ARect, ACanvas->Brush()->Color(), colorTo, mirror, mirrorTo,
                           gd == TCellGradientDirection::GradientHorizontal);
    }

    int h = 1;
    if (fixed) {
        ACanvas->Pen()->SetColor(FGridFixedLineColor);
        ACanvas->Pen()->SetWidth(1);
    } else if (FGridLineWidth > 0) {
        ACanvas->Pen()->SetColor(FGridLineColor);
        ACanvas->Pen()->SetWidth(FGridLineWidth);
        h = (FGridLineWidth + 1) / 2;
    }
    const bool drawLines = fixed || FGridLineWidth > 0;
    const bool horz = options.Contains(fixed ? goFixedHorzLine : goHorzLine);
    const bool vert = options.Contains(fixed ? goFixedVertLine : goVertLine);
    // A cell's lines close it after it along the columns: at its left in a grid laid out right to left.
    if (drawLines && horz && !(bc == 0 && HasNodes())) {
        if (mirrored) {
            ACanvas->MoveTo(ARect.Right + h - 2, ARect.Bottom - h);
            ACanvas->LineTo(ARect.Left + h - 2, ARect.Bottom - h);
        } else {
            ACanvas->MoveTo(ARect.Left - h + 1, ARect.Bottom - h);
            ACanvas->LineTo(ARect.Right - h + 1, ARect.Bottom - h);
        }
    }
    if (drawLines && vert) {
        const int x = mirrored ? ARect.Left + h - 1 : rtl ? ARect.Right - h + 1 : ARect.Right - h;
        ACanvas->MoveTo(x, ARect.Bottom - h);
        ACanvas->LineTo(x, ARect.Top - h);
    }

    if (Full) PaintCellContents(ACanvas, ACol, ARow, InsideLines(ARect, fixed, FGridLineWidth), AState);

    if (clipped) ACanvas->SetClipRegion(oldClip);
    ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    ACanvas->Pen()->SetStyle(TPenStyle::psSolid);
}

void TBaseGrid::Paint()
{
    TObjStringGrid::Paint();
    ++FPaintID;
}

void TBaseGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    CellDrawHook(ACol, ARow, ARect, AState);
}

void TBaseGrid::CellDrawHook(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    PaintCellFrame(Canvas(), ACol, ARow, true, AState, ARect);
}

// ---- Properties ----------------------------------------------------------------------------------------

void TBaseGrid::SetActiveRowShow(bool v)
{
    if (StoreChanged(FActiveRowShow, v)) Invalidate();
}

void TBaseGrid::SetActiveRowColor(TColor v)
{
    if (StoreChanged(FActiveRowColor, v)) Invalidate();
}

void TBaseGrid::SetActiveRowColorTo(TColor v)
{
    if (StoreChanged(FActiveRowColorTo, v)) Invalidate();
}

void TBaseGrid::SetActiveRowMirrorColor(TColor v)
{
    if (StoreChanged(FActiveRowMirrorColor, v)) Invalidate();
}

void TBaseGrid::SetActiveRowMirrorColorTo(TColor v)
{
    if (StoreChanged(FActiveRowMirrorColorTo, v)) Invalidate();
}

void TBaseGrid::SetSelectionStyle(TGridSelectionStyle v)
{
    if (StoreChanged(FSelectionStyle, v)) Invalidate();
}

void TBaseGrid::SetDefaultDrawing(bool v)
{
    FDefaultDrawing = v;
    TCustomGrid::SetDefaultDrawing(false);
}

// Acts on every call: the platform grid's own line width goes back to 0 each
// time, as this grid draws its lines itself.
void TBaseGrid::SetGridLineWidth(int v)
{
    FGridLineWidth = v;
    TCustomGrid::SetGridLineWidth(0);
    Invalidate();
}

// The line colours repaint on every call, equal value included: setting a
// colour again is a caller's way to have the lines drawn anew.
void TBaseGrid::SetGridLineColor(TColor v)
{
    FGridLineColor = v;
    Invalidate();
}

void TBaseGrid::SetGridFixedLineColor(TColor v)
{
    FGridFixedLineColor = v;
    Invalidate();
}

void TBaseGrid::SetUndoRedo(TZvGridUndoRedo* v)
{
    if (!StoreChanged(FUndoRedo, v)) return;
    if (FUndoRedo) {
        FUndoRedo->FreeNotification(this);
        FUndoRedo->SetGrid(this);
    }
}

// ---- New virtual operations: base behaviour ---------------------------------------------------------
bool TBaseGrid::IsFixed(int, int) { return false; }
int TBaseGrid::RowIndent(int) { return 0; }
bool TBaseGrid::HasNodes() { return false; }
void TBaseGrid::PaintCellContents(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState)
{
    ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
    DrawText(*ACanvas, GetCellEx(ACol, ARow), ARect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}
void TBaseGrid::LastRowWrittenHook() {}   // the base grid keeps no hidden last row of its own

void TBaseGrid::FireGetDisplText(int ACol, int ARow, String& Value)
{
    if (OnGetDisplText) OnGetDisplText(this, ACol, ARow, Value);
}

void TBaseGrid::FireGetDisplWideText(int ACol, int ARow, String& Value)
{
    if (OnGetDisplWideText) OnGetDisplWideText(this, ACol, ARow, Value);
}

void TBaseGrid::InitialCellProperties(int, int, TCellGradientDirection& GD, bool& WW, TVAlignment& VA,
                                      TAlignment& HA, TColor& MirrorColor, TColor& MirrorColorTo, TColor& ColorTo,
                                      TBrush* ABrush, TFont* AFont)
{
    AFont->Assign(Font());
    ABrush->SetColor(Color());
    WW = FWordWrap;
    GD = TCellGradientDirection::GradientVertical;
    VA = TVAlignment::vtaTop;
    HA = TAlignment::taLeftJustify;
    MirrorColor = clNone;
    MirrorColorTo = clNone;
    ColorTo = clNone;
}

void TBaseGrid::UpdateCellScrollBar(int, int) {} // the plain grid has no cell scroll bars
bool TBaseGrid::HasCustomCellBorders() { return false; }
bool TBaseGrid::UsesVCLStyles() { return false; }
void TBaseGrid::GetVisualProperties(int, int, TGridDrawState&, bool, bool, bool, TBrush*, TColor&, TColor&, TColor&,
                                    TFont*, TAlignment&, TVAlignment&, bool&, TCellGradientDirection&)
{   // the painter's brush and font stand: the string grid's drawing engine fills them in
}
int TBaseGrid::DisplColIndex(int ACol) const { return ACol; }
int TBaseGrid::RealColIndex(int ACol) const { return ACol; }
int TBaseGrid::TotalColCount() { return ColCount(); }
bool TBaseGrid::HiddenRecordCell(int, int, String&) { return false; }
bool TBaseGrid::SetHiddenRecordCell(int, int, const String&) { return false; }

// ---- Platform steps --------------------------------------------------------------------------------
bool TBaseGrid::SelectCell(int ACol, int ARow) { return CellSelectHook(ACol, ARow); }
bool TBaseGrid::CellSelectHook(int ACol, int ARow)
{
    // Merged areas span beyond the platform's one-cell repaint, so the old and new cells repaint whole.
    if (UseRightToLeftReading()) {
        const bool allowed = TObjStringGrid::SelectCell(ACol, ARow);
        Invalidate();
        return allowed;
    }
    RepaintCell(Col(), Row());
    const bool allowed = TObjStringGrid::SelectCell(ACol, ARow);
    RepaintCell(ACol, ARow);
    return allowed;
}

void TBaseGrid::KeyDown(WORD& Key, TShiftState Shift) { KeyDownHook(Key, Shift); }

void TBaseGrid::KeyDownHook(WORD& Key, TShiftState Shift)
{
    // The merge lives under the stored columns; the moves are made in shown ones.
    const int stored = RealColIndex(Col());
    const TCellProperties* props = HasCellObject(stored, Row()) ? PropsAt(stored, Row()) : nullptr;
    const TPoint b = props ? BaseCell(stored, Row()) : TPoint{stored, Row()};
    const TCellProperties* base = props ? PropsAt(b.X, b.Y) : nullptr;
    const int shownBase = DisplColIndex(b.X);
    // Left and Right step the way they point, as the platform moves them.
    switch (KeyAlongColumns(Key)) {
    case VK_NEXT:
        if (RowCount() == VisibleRowCount() + TopRow() - FixedRows() + 1 && FHideLastRow && RowCount() > 1)
            SetRow(RowCount() - 2);
        break;
    case VK_RIGHT:
        if (base) {
            // The area's last shown column: a hidden column inside the area takes no place.
            const int e = DisplColIndex(b.X + std::max(base->CellSpanX(), 0) + 1) - 1;
            if (e >= Col() && Col() < ColCount() - 1 && shownBase < ColCount() - 1 && e < ColCount()) SetCol(e);
        }
        break;
    case VK_DOWN:
        if (base) {
            const int e = b.Y + std::max(base->CellSpanY(), 0);
            if (e >= Row() && Row() < RowCount() - 1 && b.Y < RowCount() - 1) SetRow(e);
        }
        break;
    case VK_LEFT:
        // From a covered cell the step starts at the area's left edge, so it leaves the area.
        if (base && shownBase < Col() && FixedCols() < Col() && shownBase > 0) SetCol(shownBase);
        break;
    case VK_UP:
        if (base && b.Y < Row() && FixedRows() < Row() && b.Y > 0) SetRow(b.Y);
        break;
    default: break;
    }
    TObjStringGrid::KeyDown(Key, Shift);
    MoveToBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) { return WheelDownHook(Shift, MousePos); }
bool TBaseGrid::WheelDownHook(TShiftState Shift, TPoint MousePos)
{
    const bool handled = TObjStringGrid::DoMouseWheelDown(Shift, MousePos);
    if (VisibleRowCount() < Row() - TopRow() && Row() < RowCount() - 1 && FHideLastRow) SetTopRow(TopRow() + 1);
    MoveToBaseCell();
    return handled;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) { return WheelUpHook(Shift, MousePos); }
bool TBaseGrid::WheelUpHook(TShiftState Shift, TPoint MousePos)
{
    const bool handled = TObjStringGrid::DoMouseWheelUp(Shift, MousePos);
    MoveToBaseCell();
    return handled;
}

void TBaseGrid::TopLeftChanged() { TopLeftChangeHook(); }
void TBaseGrid::TopLeftChangeHook()
{
    TObjStringGrid::TopLeftChanged();
    if (!FEverMerged) return;
    // Merged fixed cells reach into the scrolling part, so they follow the scroll.
    const int lastRow = std::min(TopRow() + VisibleRowCount(), RowCount() - 1);
    for (int r = TopRow(); r <= lastRow; ++r)
        for (int c = 0; c < FixedCols(); ++c)
            if (IsMergedCell(RealColIndex(c), r)) RepaintCell(c, r);
    const int lastCol = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
    for (int c = LeftCol(); c <= lastCol; ++c)
        for (int r = 0; r < FixedRows(); ++r)
            if (IsMergedCell(RealColIndex(c), r)) RepaintCell(c, r);
}

String TBaseGrid::GetEditText(int ACol, int ARow) { return EditTextGetHook(ACol, ARow); }
String TBaseGrid::EditTextGetHook(int ACol, int ARow) { return TObjStringGrid::GetEditText(ACol, ARow); }

void TBaseGrid::SetEditText(int ACol, int ARow, const String& Value) { EditTextSetHook(ACol, ARow, Value); }
void TBaseGrid::EditTextSetHook(int ACol, int ARow, const String& Value)
{
    TObjStringGrid::SetEditText(ACol, ARow, Value);
}

void TBaseGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    ComponentRemovedHook(AComponent, Operation);
}

void TBaseGrid::ComponentRemovedHook(TComponent* AComponent, TOperation Operation)
{
    TObjStringGrid::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FUndoRedo) FUndoRedo = nullptr;
}
