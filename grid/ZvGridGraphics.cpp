// Cell graphics: finding, sizing and placing the graphic a cell carries, and painting it.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvGridUtil.h"

#include "platform/DrawText.h"
#include "platform/FrameControls.h"
#include "platform/ImgList.h"
#include "platform/Pictures.h"
#include "platform/Themes.h"

#include <algorithm>
#include <cmath>

namespace {

// Check boxes and radio buttons are square glyphs of the control look's size,
// whether they are laid out on screen or on paper.
TPoint ControlGlyphSize(TCellType Kind, const TControlLook& Look)
{
    // Radio buttons take the look's radio size. Every other kind, each check-box kind included,
    // takes the check size.
    const int side = Kind == TCellType::ctRadioButton ? Look.RadioSize() : Look.CheckSize();
    return {side, side};
}

// The value a progress, rating, range or data-image cell paints. Painting
// never raises: a text that holds no number (or no finite one) paints as 0,
// and a value beyond the int range is held at its end.
double PaintedFloat(TZvStringGrid& Grid, int RCol, int ARow)
{
    try {
        // GetFloats throws EZvGridError for text that is not a number. That case is caught below,
        // and NaN or infinity is turned into 0 here.
        const double v = Grid.GetFloats(RCol, ARow);
        return std::isfinite(v) ? v : 0.0;
    } catch (const EZvGridError&) {
        return 0.0;
    }
}

int PaintedInt(TZvStringGrid& Grid, int RCol, int ARow)
{
    // Truncation goes toward zero, so 3.9 paints as 3 and -3.9 as -3. The clamp keeps the cast
    // defined: 1e12 becomes 2147483647.
    const double v = std::trunc(PaintedFloat(Grid, RCol, ARow));
    return int(std::clamp(v, -2147483647.0, 2147483647.0));
}

// True only for the two alignments that put the graphic in line with the text. These are the only
// horizontal alignments that make the graphic widen the text's room.
bool BesideText(TCellHAlign h) { return h == TCellHAlign::haBeforeText || h == TCellHAlign::haAfterText; }
// True only for the two alignments that stack the graphic above or below the text. These are the
// only vertical alignments that make the graphic add height to the text's room.
bool OverText(TCellVAlign v) { return v == TCellVAlign::vaUnderText || v == TCellVAlign::vaAboveText; }

bool IsCheckKind(TCellType t)
{
    // All five check-box kinds. PlaceCellGraphic uses this so they, like a radio button, follow
    // the text's vertical alignment.
    return t == TCellType::ctCheckBox || t == TCellType::ctDataCheckBox || t == TCellType::ctVirtCheckBox ||
           t == TCellType::ctRowCheckBox || t == TCellType::ctTriStateCheckBox;
}

// Check boxes that stand for the cell text, so they never share the cell with it.
bool IsTextlessCheck(TCellType t)
{
    // The value these three show is the cell text itself. CellGraphicLayout turns text drawing off
    // for them, and PaintCellCheckGraphic ignores the text width when placing them.
    return t == TCellType::ctDataCheckBox || t == TCellType::ctVirtCheckBox || t == TCellType::ctRowCheckBox;
}

// The size an interfaced cell object asks for; 0 where it takes what it gets.
TSize InterfacedSize(const TCellGraphic* g)
{
    // An interfaced object is kept in the graphic's bitmap slot. When that slot holds no
    // ICellDrawing, the size is zero in both directions.
    const auto* drawing = dynamic_cast<const ICellDrawing*>(g->CellBitmap());
    return drawing ? drawing->PreferredSize() : TSize{};
}

// Tries the three graphic kinds in order. A null or unrelated object falls through to a zero size,
// because dynamic_cast of null yields null.
TSize GraphicSize(TObject* o)
{
    if (auto* g = dynamic_cast<TGraphic*>(o)) return {g->Width(), g->Height()};
    if (auto* p = dynamic_cast<TPicture*>(o)) return {p->Width(), p->Height()};
    if (auto* f = dynamic_cast<TFilePicture*>(o)) return {f->Width(), f->Height()};
    return {};
}

// A radio group's room: captions side by side, or stacked one line each
// (on screen at least 16 pixels a line, the height of its circle).
TPoint RadioGroupExtent(TCanvas& canvas, const TCellGraphic* g, bool screen)
{
    // The options sit in the bitmap slot. Without a string list n is 0, giving {0, gh} side by
    // side or {12, 0} stacked.
    const TStringList* opts = dynamic_cast<TStringList*>(g->CellBitmap());
    // The height of one text line in the canvas's current font.
    const int gh = canvas.TextHeight("gh");
    const int n = opts ? opts->Count() : 0;
    TPoint size{};
    // CellBoolean chooses the side-by-side layout.
    if (g->CellBoolean()) {
        // Each caption gets 12 more pixels for its circle and gap. Captions 30 and 40 wide give X
        // = 94.
        for (int i = 0; i < n; ++i) size.X += canvas.TextWidth(opts->Strings(i)) + 12;
        size.Y = gh;
    } else {
        int widest = 0;
        for (int i = 0; i < n; ++i) widest = std::max(widest, canvas.TextWidth(opts->Strings(i)));
        // Three options with a 13-pixel line take 48 pixels on screen, since each line is raised
        // to 16. On paper they take 39.
        size = {12 + widest, (screen ? std::max(16, gh) : gh) * n};
    }
    return size;
}

// The size the painter gives the cell's graphic.
TPoint LayoutSize(TZvStringGrid& grid, int ACol, int ARow)
{
    int w = 0, h = 0;
    TCellHAlign ha;
    TCellVAlign va;
    bool drawText;
    TCellGraphic* graphic;
    // Only the width and height are kept. The alignments, the text flag and the graphic itself are
    // dropped.
    grid.CellGraphicLayout(ACol, ARow, graphic, w, h, ha, va, drawText);
    return {w, h};
}

// The graphics that measure alike on screen and on paper (a radio group's
// lines are at least 16 pixels high on screen only). The others differ on
// purpose: on screen the size is what the graphic adds to the cell's text
// when columns and rows are fitted (a picture fits the cell, a button yields
// to its caption), on paper the room the graphic itself takes in the print
// area at the print scale, where nodes, progress bars and shapes print too.
bool SharedGraphicExtent(TZvStringGrid& grid, const TCellGraphic* g, const TControlLook& look, int ACol, int ARow,
                         bool screen, TPoint& Size)
{
    // Fills Size and returns true for the kinds measured the same way in both places. Both callers
    // then return at once. Any other kind returns false with Size untouched.
    switch (g->CellType()) {
    case TCellType::ctCheckBox:
    case TCellType::ctTriStateCheckBox:
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
    case TCellType::ctRowCheckBox:
    case TCellType::ctRadioButton: Size = ControlGlyphSize(g->CellType(), look); return true;
    case TCellType::ctRadio: Size = RadioGroupExtent(*grid.Canvas(), g, screen); return true;
    // An image strip measures as the images laid end to end, taken from CellGraphicLayout.
    case TCellType::ctImages: Size = LayoutSize(grid, ACol, ARow); return true;
    // Matches the 20 by 20 box PaintCellGraphic draws the pie in.
    case TCellType::ctProgressPie: Size = {20, 20}; return true;
    default: return false;
    }
}

} // namespace

// ---- Finding the graphic ----------------------------------------------------------------

TCellGraphic* TZvStringGrid::GetCellGraphic(int ACol, int ARow)
{
    // With this mouse-actions option on, every row of column 0 shows one shared graphic, rewritten
    // on each call. A caller must finish with the result before asking for another row.
    if (d->FMouseActions->HotmailRowSelect() && ACol == 0 && d->FSharedCellGraphic) {
        TCellGraphic& g = *d->FSharedCellGraphic;
        g.SetCellType(TCellType::ctRowCheckBox);
        // The box is drawn transparent only in the flat control style.
        g.SetCellTransparent(d->FControlLook->ControlStyle() == TGridControlStyle::csFlat);
        g.SetCellAngle(0);
        // The row-0 box sums up the selection. With 10 normal rows and 4 selected it is unchecked
        // with angle 1. With 10 selected it is checked with angle 0. With no normal rows it stays
        // unchecked.
        if (ARow == 0) {
            // Normal rows are every row except the fixed header rows and the fixed footer rows.
            const int normal = RowCount() - FixedRows() - d->FFixedFooters;
            const int selected = GetRowSelectCount();
            g.SetCellBoolean(normal > 0 && selected >= normal);
            g.SetCellAngle(selected > 0 && selected < normal ? 1 : 0);
        } else {
            // Each other row's box mirrors whether that row is selected.
            g.SetCellBoolean(GetRowSelect(ARow));
        }
        return &g;
    }
    // Otherwise the cell's own object counts only if it is a TCellGraphic. Any other object, or
    // none, gives null.
    return dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
}

TCellType TZvStringGrid::GetCellType(int ACol, int ARow)
{
    // Negative coordinates, used for outside the grid, never carry a graphic.
    if (ACol < 0 || ARow < 0) return TCellType::ctEmpty;
    // Answers for column 0 in the row-select mode without looking at the shared graphic.
    if (d->FMouseActions->HotmailRowSelect() && ACol == 0) return TCellType::ctRowCheckBox;
    const TCellGraphic* graphic = dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
    return graphic ? graphic->CellType() : TCellType::ctEmpty;
}

TIntList* TZvStringGrid::GetCellImages(int ACol, int ARow)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    // Only an images cell keeps an index list, and it is kept in the bitmap slot.
    if (!g || g->CellType() != TCellType::ctImages) return nullptr;
    return dynamic_cast<TIntList*>(g->CellBitmap());
}

// Returns an int that identifies the shown image. Bitmap and icon cells give their object's
// address narrowed to int, and image-list cells give their index. Every other kind, and a cell
// with no graphic, gives -1.
int TZvStringGrid::CellImageKey(int ACol, int ARow)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return -1;
    switch (g->CellType()) {
    case TCellType::ctBitmap: return int(reinterpret_cast<std::uintptr_t>(g->CellBitmap()));
    case TCellType::ctIcon: return int(reinterpret_cast<std::uintptr_t>(g->CellIcon()));
    case TCellType::ctImageList: return g->CellIndex();
    default: return -1;
    }
}

TCustomImageList* TZvStringGrid::CellImageList() { return d->FGridImages; }

void TZvGridProperties::SetGridImages(TCustomImageList* Value)
{
    const auto& d = Grid().d;
    // Setting the same list again returns early, so the grid is never registered twice with it.
    if (d->FGridImages == Value) return;
    // Unregisters from the old list before switching, so that list stops notifying the grid.
    if (d->FGridImages) d->FGridImages->RemoveFreeNotification(&Grid());
    d->FGridImages = Value;
    // Registers with the new list, so the grid hears when that list is freed.
    if (d->FGridImages) d->FGridImages->FreeNotification(&Grid());
}

void TZvStringGrid::AttachNewCellGraphic(int ACol, int ARow)
{
    // Any graphic already there is detached before it is freed. This way the store never holds a
    // freed object.
    if (TCellGraphic* old = dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow))) {
        SetGraphicObjectEx(ACol, ARow, nullptr);
        FreeCellGraphic(old);
    }
    // The store keeps an object only beside a cell that exists: an empty cell
    // briefly holds a space.
    const bool empty = GetGridCell(ACol, ARow).isEmpty();
    // The space is put in only for the attach and is taken out again straight after.
    if (empty) SetGridCell(ACol, ARow, " ");
    SetGraphicObjectEx(ACol, ARow, new TCellGraphic());
    if (empty) SetGridCell(ACol, ARow, String());
    // Repaints only when columns are hidden. DisplColIndex maps the real column to the column
    // shown on screen.
    if (NumHiddenColumns() > 0) RepaintCell(DisplColIndex(ACol), ARow);
}

bool TZvStringGrid::RemoveCellGraphic(int ACol, int ARow)
{
    TCellGraphic* g = dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
    // False when the cell has no graphic; nothing is repainted then.
    if (!g) return false;
    SetGraphicObjectEx(ACol, ARow, nullptr);
    FreeCellGraphic(g);
    // The repaint is skipped while the grid is being destroyed.
    if (!d->FDestroying) RepaintCell(DisplColIndex(ACol), ARow);
    return true;
}

bool TZvStringGrid::RemoveCellGraphicOfType(int ACol, int ARow, TCellType Kind)
{
    // Short-circuits, so a graphic of another kind is left in place and false is returned.
    return GetCellType(ACol, ARow) == Kind && RemoveCellGraphic(ACol, ARow);
}

// ---- Sizes ---------------------------------------------------------------------------------

TPoint TZvStringGrid::GetCellGraphicSize(int ACol, int ARow)
{
    TPoint size{};
    // Screen measure with no height held back for other content.
    CellGraphicExtent(ACol, ARow, size, 0);
    return size;
}

void TZvStringGrid::CellGraphicLayout(int RCol, int ARow, TCellGraphic*& Graphic, int& Width, int& Height,
                                      TCellHAlign& HAlign, TCellVAlign& VAlign, bool& DrawText)
{
    // Every output is reset below, so a cell without a graphic reports a zero size, top-left
    // alignment and text that is drawn.
    Graphic = GetCellGraphic(RCol, ARow);
    Width = Height = 0;
    HAlign = TCellHAlign::haLeft;
    VAlign = TCellVAlign::vaTop;
    DrawText = true;
    if (!Graphic) return;
    HAlign = Graphic->CellHAlign();
    VAlign = Graphic->CellVAlign();
    const int check = d->FControlLook->CheckSize();
    switch (Graphic->CellType()) {
    case TCellType::ctBitmap:
    case TCellType::ctIcon: {
        // A bitmap is measured from the bitmap slot and an icon from the icon slot.
        const TSize s = GraphicSize(Graphic->CellType() == TCellType::ctBitmap ? Graphic->CellBitmap()
                                                                               : Graphic->CellIcon());
        Width = s.cx;
        Height = s.cy;
        break;
    }
    case TCellType::ctImageList:
    case TCellType::ctDataImage:
        // Both kinds take the size of the grid's image list. Without a list they stay 0 by 0.
        if (TCustomImageList* list = CellImageList()) {
            Width = list->Width();
            Height = list->Height();
        }
        // A data image stands for the cell's value, so it hides the text. A plain image-list
        // graphic lets the text be drawn.
        DrawText = Graphic->CellType() == TCellType::ctImageList;
        break;
    case TCellType::ctCheckBox:
    case TCellType::ctTriStateCheckBox: Width = Height = check; break;
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
    case TCellType::ctRowCheckBox:
        Width = Height = check;
        DrawText = false;
        break;
    // A radio button's room is 4 pixels larger than its circle both ways.
    case TCellType::ctRadioButton: Width = Height = d->FControlLook->RadioSize() + 4; break;
    case TCellType::ctRadio:
    case TCellType::ctRotated:
    case TCellType::ctProgress:
    case TCellType::ctXPProgress:
    // These kinds get no size of their own and suppress the cell text.
    case TCellType::ctRangeIndicator: DrawText = false; break;
    case TCellType::ctImages:
        if (TCustomImageList* list = CellImageList()) {
            const TIntList* idx = dynamic_cast<TIntList*>(Graphic->CellBitmap());
            const int n = idx ? idx->Count() : 0;
            // CellBoolean lays images side by side. Three indexes in a 16 by 16 list give 48 by
            // 16, or 16 by 48 when stacked.
            if (Graphic->CellBoolean()) {
                Width = n * list->Width();
                Height = list->Height();
            } else {
                Width = list->Width();
                Height = n * list->Height();
            }
        }
        break;
    case TCellType::ctPicture:
    case TCellType::ctFilePicture: {
        TSize s{};
        // The picture is fitted to the size of the shown cell.
        const TPoint cs = CellSize(DisplColIndex(RCol), ARow);
        Graphic->GetPictureSize(cs.X, cs.Y, true, s);
        Width = s.cx;
        Height = s.cy;
        break;
    }
    case TCellType::ctButton:
    case TCellType::ctBitButton:
        // Width and height are packed into CellIndex: the low 16 bits are the width and the next
        // 16 the height. 20 * 65536 + 80 gives 80 wide and 20 high.
        Width = Graphic->CellIndex() & 0xFFFF;
        Height = (Graphic->CellIndex() >> 16) & 0xFFFF;
        break;
    case TCellType::ctProgressPie: Width = Height = 20; break;
    // A square as high as the row minus the vertical offset at top and bottom. A 24-pixel row with
    // offset 2 gives 20.
    case TCellType::ctShape: Width = Height = RowHeights(ARow) - 2 * d->FXYOffset.Y; break;
    case TCellType::ctRating:
        // CellAngle holds the star count. Each star is 16 pixels plus a 2-pixel gap, as
        // PaintCellRating draws them, so 5 stars take 90 by 16.
        Width = Graphic->CellAngle() * 18;
        Height = 16;
        DrawText = false;
        break;
    case TCellType::ctInterface: {
        // The object's preferred size, or 0 by 0 when it has none.
        const TSize s = InterfacedSize(Graphic);
        Width = s.cx;
        Height = s.cy;
        break;
    }
    default: break;
    }
}

void TZvStringGrid::CellGraphicExtent(int ACol, int ARow, TPoint& Size, int HeightReserve)
{
    // Zero unless a case below sets it, so kinds not listed add nothing to a fitted column or row.
    Size = {};
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return;
    const bool beside = BesideText(g->CellHAlign());
    const bool over = OverText(g->CellVAlign());
    // The cell text decides whether the graphic competes with text for room.
    const bool noText = GetCellEx(ACol, ARow).isEmpty();
    TCanvas& canvas = *Canvas();
    // Kinds measured the same on screen and paper are settled first.
    if (SharedGraphicExtent(*this, g, *d->FControlLook, ACol, ARow, true, Size)) return;
    switch (g->CellType()) {
    case TCellType::ctBitmap:
    case TCellType::ctImageList:
    case TCellType::ctDataImage: {
        TSize s{};
        if (g->CellType() == TCellType::ctBitmap)
            s = GraphicSize(g->CellBitmap());
        else if (TCustomImageList* list = CellImageList())
            s = {list->Width(), list->Height()};
        // Width counts only beside the text or in an empty cell. A 16 by 16 image placed before
        // text adds {16, 0}.
        if (beside || noText) Size.X = s.cx;
        // Height counts only when the image sits above or below the text, or the cell is empty.
        if (over || noText) Size.Y = s.cy;
        break;
    }
    case TCellType::ctIcon: {
        const TSize s = GraphicSize(g->CellIcon());
        if (beside || noText) Size.X = s.cx;
        // An icon always adds its height, whatever its alignment.
        Size.Y = s.cy;
        break;
    }
    case TCellType::ctPicture:
    case TCellType::ctFilePicture: {
        TSize s{};
        const TPoint cs = CellSize(DisplColIndex(ACol), ARow);
        // The picture is fitted to the cell's inner room, less any height held back and 1 pixel.
        // Whether the cell has text is passed along.
        g->GetPictureSize(cs.X - TotalXOffset() - 1, cs.Y - TotalYOffset() - HeightReserve - 1, !noText, s);
        Size = {s.cx, s.cy};
        break;
    }
    case TCellType::ctButton:
    case TCellType::ctBitButton: {
        // Starts from the size packed into CellIndex, as in CellGraphicLayout.
        Size = {g->CellIndex() & 0xFFFF, (g->CellIndex() >> 16) & 0xFFFF};
        if (!noText) {
            // Beside text, a centred button adds no width. A full-width button adds its caption's
            // width plus 4, in the canvas's current font.
            if (g->CellHAlign() == TCellHAlign::haCenter) Size.X = 0;
            if (g->CellHAlign() == TCellHAlign::haFull) {
                Size.X = canvas.TextWidth(g->CellText()) + 4;
            }
            // Stacked over the text it adds height only; otherwise width only. The over test runs
            // last, so it clears a full button's caption width too.
            if (!over) Size.Y = 0;
            if (over) Size.X = 0;
        } else if (g->CellHAlign() == TCellHAlign::haFull) {
            // In an empty cell the caption is measured in the grid's font, set on the canvas
            // first.
            canvas.SetFont(Font());
            Size.X = canvas.TextWidth(g->CellText()) + 4;
        }
        break;
    }
    // Same size as CellGraphicLayout gives a rating.
    case TCellType::ctRating: Size = {g->CellAngle() * 18, 16}; break;
    case TCellType::ctInterface: {
        // An object without a size of its own fills the cell.
        const TSize s = InterfacedSize(g);
        Size = s.cx == 0 || s.cy == 0 ? CellSize(DisplColIndex(ACol), ARow) : TPoint{s.cx, s.cy};
        break;
    }
    default: break;
    }
}

void TZvStringGrid::PrintCellGraphicExtent(int ACol, int ARow, double Scale, int AreaHeight, int AreaWidth,
                                           TPoint& Size)
{
    Size = {};
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return;
    const bool beside = BesideText(g->CellHAlign());
    const bool noText = GetCellEx(ACol, ARow).isEmpty();
    if (SharedGraphicExtent(*this, g, *d->FControlLook, ACol, ARow, false, Size)) return;
    switch (g->CellType()) {
    case TCellType::ctBitmap: {
        const TSize s = GraphicSize(g->CellBitmap());
        Size = {s.cx, s.cy};
        break;
    }
    case TCellType::ctIcon: {
        const TSize s = GraphicSize(g->CellIcon());
        Size = {s.cx, s.cy};
        break;
    }
    case TCellType::ctImageList:
        if (TCustomImageList* list = CellImageList()) {
            // An image-list graphic adds width only beside text or in an empty cell, and always
            // adds its height.
            if (beside || noText) Size.X = list->Width();
            Size.Y = list->Height();
        }
        break;
    case TCellType::ctDataImage:
        // A data image always takes the list's full size.
        if (TCustomImageList* list = CellImageList()) Size = {list->Width(), list->Height()};
        break;
    case TCellType::ctPicture:
    case TCellType::ctFilePicture: {
        TSize s{};
        // Fitted to the print area, then brought back by the scale. 300 pixels at scale 2.5 gives
        // 120. A scale of zero or below counts as 1.
        g->GetPictureSize(AreaWidth, AreaHeight, !noText, s);
        const double scale = Scale > 0 ? Scale : 1;
        Size = {int(std::lround(s.cx / scale)), int(std::lround(s.cy / scale))};
        break;
    }
    case TCellType::ctButton:
    case TCellType::ctBitButton: Size = {g->CellIndex() & 0xFFFF, (g->CellIndex() >> 16) & 0xFFFF}; break;
    case TCellType::ctNode: Size = {20, 20}; break;
    case TCellType::ctProgress:
    case TCellType::ctXPProgress: {
        const int dc = DisplColIndex(ACol);
        // A bar takes its whole column and row. A shown column beyond ColCount counts as 0 wide.
        Size = {dc < ColCount() ? ColWidths(dc) : 0, RowHeights(ARow)};
        break;
    }
    case TCellType::ctShape: Size.X = Size.Y = RowHeights(ARow) - 2 * d->FXYOffset.Y; break;
    case TCellType::ctInterface: {
        const TSize s = InterfacedSize(g);
        const int dc = DisplColIndex(ACol);
        // Each missing dimension of an interfaced object falls back to the column width or the row
        // height.
        Size = {s.cx != 0 ? s.cx : dc < ColCount() ? ColWidths(dc) : 0, s.cy != 0 ? s.cy : RowHeights(ARow)};
        break;
    }
    default: break;
    }
}

int TZvStringGrid::RowIndent(int ARow)
{
    // No indent without nodes or for a negative row.
    if (d->FNumNodes == 0 || ARow < 0) return 0;
    auto* props = dynamic_cast<TCellProperties*>(GetGridObject(0, ARow));
    // The level is read from the properties object in column 0. Level 2 with a 12-pixel indent
    // gives 24, and a row without properties gives 0.
    return props ? props->NodeLevel() * d->FCellNode->NodeIndent() : 0;
}

bool TZvStringGrid::HasNodes() { return d->FNumNodes > 0; }

// Names every dressing FireGetDisplText and GetCellEx can give: one added there belongs here too.
bool TZvStringGrid::DisplTextStored(int ACol) const
{
    // Any display event or URL linking can change the text at draw time, so the stored text can't
    // stand in for it.
    if (OnGetDisplText || OnGetDisplWideText || d->FURLShowInText) return false;
    // Column 1 gets group counts appended, and negative columns have no stored text.
    return ACol >= 0 && !(ACol == 1 && d->FGrouping->ShowGroupCount());
}

const String* TZvStringGrid::StoredDisplText(int ACol, int ARow) const
{
    // Also null for a negative row, or a cell that holds an object.
    if (!DisplTextStored(ACol) || ARow < 0 || Store().Object(ACol, ARow)) return nullptr;
    return &Store().InPlaceText(ACol, ARow);
}

void TZvStringGrid::FireGetDisplText(int ACol, int ARow, String& Value)
{
    // The base class dressing runs first. URL linking and the group count are then applied to its
    // result.
    TBaseGrid::FireGetDisplText(ACol, ARow, Value);
    if (d->FURLShowInText) {
        // Schemes are tried in this order. The first that AutoLinkURL accepts replaces the value
        // and ends the search.
        static const char* const schemes[] = {"HTTP://", "WWW.", "MAILTO:", "HTTPS://", "NNTP://", "FILE://", "FTP://"};
        for (const char* scheme : schemes) {
            String linked;
            if (AutoLinkURL(Value, scheme, linked)) {
                Value = linked;
                break;
            }
        }
    }
    if (d->FGrouping->ShowGroupCount() && ACol == 1 && IsNode(ARow)) {
        // Rows under the node, less its sub-node rows and the node row itself. A span of 10 with 2
        // sub-nodes gives 7.
        const int count = GetNodeSpan(ARow) - GetSubNodeCount(ARow) - 1;
        const String format = d->FGrouping->GroupCountFormat();
        // With no format set the count is appended as " (7)". Otherwise the format is given the
        // count.
        Value += format.isEmpty() ? " (" + QString::number(count) + ")" : Format(format, {count});
    }
}

void TZvStringGrid::RepaintActiveCellHeaders(int Col1, int Row1, int Col2, int Row2)
{
    // For both the old and the new position, repaints the column's cell in the last fixed row and
    // the row's cell in the last fixed column.
    for (const TPoint& c : {TPoint{Col1, Row1}, TPoint{Col2, Row2}}) {
        if (FixedRows() > 0) RepaintCell(c.X, FixedRows() - 1);
        if (FixedCols() > 0) RepaintCell(FixedCols() - 1, c.Y);
    }
}

// ---- Painting the graphic --------------------------------------------------------------------

void TZvStringGrid::PaintCellGraphic(TCanvas* ACanvas, int RCol, int ARow, TRect ARect, int TextWidth)
{
    TCanvas& canvas = *ACanvas;
    TCellGraphic* g = GetCellGraphic(RCol, ARow);
    if (!g) return;
    const TCellType kind = g->CellType();
    // The text's width plus a 2-pixel gap, or 0 when there is no text. Text 50 wide gives 52.
    const int t = TextWidth > 0 ? TextWidth + 2 : 0;

    TRect R;
    int left = 0, top = 0, w = 0, h = 0;
    // Fills the graphic's rectangle, its top-left corner and its width and height, all used by the
    // cases below.
    d->PlaceCellGraphic(RCol, ARow, kind, t, ARect, R, left, top, w, h);

    bool editable = true;
    // Resets to true before each query, so the answer always starts from an editable cell.
    auto queryEditable = [&] {
        editable = true;
        QueryCellEditable(RCol, ARow, editable);
        return editable;
    };
    // The selected state counts only while the grid is painting through its cell-paint state.
    const bool selectedLook = d->FCellPaint.Canvas && d->FCellPaint.AState.Contains(gdSelected);

    switch (kind) {
    case TCellType::ctBitmap:
        if (auto* bmp = dynamic_cast<TBitmap*>(g->CellBitmap())) {
            // A transparent bitmap is drawn with clNone as its colour; an opaque one is drawn as
            // it is.
            if (g->CellTransparent())
                DrawBitmapTransparent(canvas, *bmp, clNone, Bounds(left, top, bmp->Width(), bmp->Height()));
            else
                canvas.Draw(left, top, bmp);
        }
        break;
    case TCellType::ctIcon:
        if (auto* icon = dynamic_cast<TIcon*>(g->CellIcon())) canvas.Draw(left, top, icon);
        break;
    case TCellType::ctImageList:
        if (TCustomImageList* list = CellImageList()) list->Draw(canvas, left, top, g->CellIndex());
        break;
    case TCellType::ctDataImage:
        if (TCustomImageList* list = CellImageList()) {
            // The shown image is the value truncated plus the offset in CellIndex. Value 2 with
            // offset 3 shows image 5. An index outside the list, such as -1, draws nothing.
            const int idx = PaintedInt(*this, RCol, ARow) + g->CellIndex();
            if (idx >= 0 && idx < list->Count()) list->Draw(canvas, left, top, idx);
        }
        break;
    case TCellType::ctImages:
        if (TCustomImageList* list = CellImageList())
            if (auto* idx = dynamic_cast<TIntList*>(g->CellBitmap()))
                for (int i = 0; i < idx->Count(); ++i) {
                    // Each image moves the next one right by the list width, or down by its
                    // height, as CellBoolean chooses.
                    list->Draw(canvas, left, top, idx->Items(i));
                    if (g->CellBoolean())
                        left += list->Width();
                    else
                        top += list->Height();
                }
        break;
    case TCellType::ctCheckBox:
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
    case TCellType::ctRowCheckBox:
    case TCellType::ctTriStateCheckBox: d->PaintCellCheckGraphic(g, RCol, ARow, R, top, w, h, t); break;
    case TCellType::ctRadioButton: {
        queryEditable();
        // Draws one circle at the horizontal offset. It is passed item 0 when checked and -2 when
        // not.
        const TRect r = Bounds(left + d->FXYOffset.X, top, d->FControlLook->RadioSize(), d->FControlLook->RadioSize());
        DrawRadioGroup(&canvas, r, false, 1.0, d->FControlLook->ControlStyle(), ARow, RCol, false, nullptr, !editable,
                       false, g->CellBoolean() ? 0 : -2, 1);
        break;
    }
    case TCellType::ctRadio: {
        queryEditable();
        auto* opts = dynamic_cast<TStringList*>(g->CellBitmap());
        // The whole group, with CellBoolean for the side-by-side layout and CellIndex for the
        // chosen option.
        DrawRadioGroup(&canvas, R, false, 1.0, d->FControlLook->ControlStyle(), ARow, RCol, selectedLook, opts,
                       !editable, g->CellBoolean(), g->CellIndex(), opts ? opts->Count() : 0);
        break;
    }
    case TCellType::ctRotated: d->PaintRotatedCellText(canvas, g, RCol, ARow, ARect); break;
    case TCellType::ctNode: d->PaintNodeGlyph(canvas, g, ARow, ARect); break;
    case TCellType::ctProgress: d->PaintCellProgress(canvas, g, RCol, ARow, ARect); break;
    case TCellType::ctXPProgress: d->PaintCellXPProgress(canvas, g, RCol, ARow, ARect); break;
    case TCellType::ctRangeIndicator: {
        const TControlLook& cl = *d->FControlLook;
        // The bar is kept inside the progress margins on all four sides.
        const TRect r = Rect(ARect.Left + cl.ProgressMarginX(), ARect.Top + cl.ProgressMarginY(),
                             ARect.Right - cl.ProgressMarginX(), ARect.Bottom - cl.ProgressMarginY());
        // The graphic keeps the negative colour in its bitmap slot and the positive one in its icon slot.
        DrawCenteredValueBar(canvas, r, PaintedInt(*this, RCol, ARow), g->CellIndex(), g->CellBoolean(), g->CellBitmapColor(),
                             g->CellIconColor());
        break;
    }
    case TCellType::ctProgressPie:
        // The pie is drawn in the same 20 by 20 box CellGraphicLayout sizes.
        DrawProgressPie(canvas, Bounds(left, top, 20, 20), g->CellBitmapColor(), g->CellAngle(), false);
        break;
    case TCellType::ctComment:
        // With the look's comment colour set to clNone, no marker is drawn at all.
        if (d->FControlLook->CommentColor() != clNone) {
            // A CellAngle other than clNone means the colour in CellIndex overrides the look's
            // comment colour.
            const TColor c = g->CellAngle() != int(clNone) ? TColor(g->CellIndex()) : d->FControlLook->CommentColor();
            canvas.Brush()->SetColor(c);
            canvas.Pen()->SetColor(c);
            // A small filled triangle in the cell's top-right corner, 5 pixels on each side.
            canvas.Polygon({{ARect.Right - 7, ARect.Top}, {ARect.Right - 2, ARect.Top}, {ARect.Right - 2, ARect.Top + 5}});
            // Restores the brush to the grid colour for the painting that follows.
            canvas.Brush()->SetColor(Color());
        }
        break;
    case TCellType::ctButton:
    case TCellType::ctBitButton:
    case TCellType::ctExpand: d->PaintCellButton(canvas, g, RCol, ARow, ARect, left, top, w, h); break;
    case TCellType::ctPicture:
        if (auto* pic = dynamic_cast<TPicture*>(g->CellBitmap()); pic && pic->Graphic()) {
            const TRect r = Bounds(left, top, w, h);
            // A nonzero CellAngle stretches the picture into the placed box. Otherwise it is drawn
            // at its own size from the box's corner.
            if (g->CellAngle() != 0)
                canvas.StretchDraw(r, pic->Graphic());
            else
                canvas.Draw(r.Left, r.Top, pic->Graphic());
        }
        break;
    case TCellType::ctFilePicture:
        // The file picture draws itself into the placed box.
        if (auto* fp = dynamic_cast<TFilePicture*>(g->CellBitmap())) fp->DrawPicture(&canvas, Bounds(left, top, w, h));
        break;
    case TCellType::ctShape:
        // Filled in the fill colour the shape was given (and SetShapeColor changes), outlined in its line colour.
        DrawCellShape(canvas, left, top, w - 1, h - 1, TCellShape(g->CellAngle()), TColor(g->CellIndex()),
                      g->CellBitmapColor());
        break;
    case TCellType::ctRating: d->PaintCellRating(canvas, g, RCol, ARow, left, top); break;
    case TCellType::ctInterface:
        // The rectangle is grown by one pixel to the left and top.
        d->PaintInterfacedCell(canvas, g, RCol, ARow, Rect(ARect.Left - 1, ARect.Top - 1, ARect.Right, ARect.Bottom));
        break;
    default:
        // The remaining kinds (values, summaries, scroll bars, balloons) show nothing in the cell.
        break;
    }
}

// The graphic's rectangle (inside the cell's margins, except for the kinds that fill the cell), and
// its place there by its alignments, next to the text where it goes before or after it.
void TZvStringGrid::TPrivate::PlaceCellGraphic(int RCol, int ARow, TCellType kind, int t, const TRect& ARect, TRect& R,
                                               int& left, int& top, int& w, int& h)
{
    // While a cell is being painted its own alignment is used; otherwise the grid's default.
    const TAlignment textAlign = FCellPaint.Canvas ? FCellPaint.HAlign : FDefaultAlignment;
    const TVAlignment textVAlign = FCellPaint.Canvas ? FCellPaint.VAlign : FVAlignment;
    TCellHAlign ha;
    TCellVAlign va;
    bool drawText = true;
    TCellGraphic* lg = nullptr;
    // Gives the graphic's width, height and alignments.
    q->CellGraphicLayout(RCol, ARow, lg, w, h, ha, va, drawText);

    R = ARect;
    // Nodes and the bars use the whole cell. Every other kind is inset by the offsets less 1: a
    // cell (0,0,100,20) with offsets 2 gives R (1,1,99,19).
    if (kind != TCellType::ctNode && kind != TCellType::ctProgress && kind != TCellType::ctRangeIndicator &&
        kind != TCellType::ctXPProgress)
        R = Rect(R.Left + FXYOffset.X - 1, R.Top + FXYOffset.Y - 1, R.Right - FXYOffset.X + 1,
                 R.Bottom - FXYOffset.Y + 1);

    left = R.Left + 1;
    switch (ha) {
    case TCellHAlign::haLeft: left = R.Left + 1; break;
    // With R from 1 to 99 and w 16, the graphic starts at 82.
    case TCellHAlign::haRight: left = R.Right - 1 - w; break;
    // Centred when it fits, else held at the left.
    case TCellHAlign::haCenter: left = w < R.Width() ? R.Left + (R.Width() - w) / 2 : R.Left + 1; break;
    // A full-width graphic takes the whole width.
    case TCellHAlign::haFull: left = R.Left; w = R.Width(); break;
    case TCellHAlign::haBeforeText:
        // Before right-aligned text the graphic goes just ahead of the text block. Before centred
        // text both are centred together: R 1 to 99, t 52 and w 16 give left 16.
        if (textAlign == TAlignment::taRightJustify) left = R.Right - t - w;
        else if (textAlign == TAlignment::taCenter) left = R.Left + (R.Width() - t - w) / 2;
        else left = R.Left + 1;
        // A block wider than the cell is kept from starting left of R.
        if (left < R.Left) left = R.Left + 1;
        break;
    case TCellHAlign::haAfterText:
        // After right-aligned text the graphic hugs the right edge. After centred text it follows
        // the centred block, never left of R. Otherwise it starts where the text ends.
        if (textAlign == TAlignment::taRightJustify) left = R.Right - 1 - w;
        else if (textAlign == TAlignment::taCenter) left = std::max(R.Left, R.Left + t + (R.Width() - t - w) / 2);
        else left = R.Left + t;
        break;
    }
    if (IsCheckKind(kind) || kind == TCellType::ctRadioButton) {
        // Check boxes and radio buttons follow the cell's own vertical alignment whenever it
        // differs from the grid default.
        if (textVAlign != FVAlignment)
            va = textVAlign == TVAlignment::vtaTop ? TCellVAlign::vaTop
                 : textVAlign == TVAlignment::vtaCenter ? TCellVAlign::vaCenter
                                                        : TCellVAlign::vaBottom;
    }
    top = R.Top + 1;
    switch (va) {
    case TCellVAlign::vaTop:
    case TCellVAlign::vaAboveText: top = R.Top + 1; break;
    case TCellVAlign::vaBottom: top = R.Bottom - 1 - h; break;
    case TCellVAlign::vaCenter: top = h < R.Height() ? R.Top + (R.Height() - h) / 2 : R.Top + 1; break;
    // Below the text the graphic sits flush with the bottom, with no 1-pixel gap.
    case TCellVAlign::vaUnderText: top = R.Bottom - h; break;
    // A full-height graphic takes the whole height.
    case TCellVAlign::vaFull: top = R.Top; h = R.Height(); break;
    }
}

// A check box placed by the text's alignment: beside the text, or centred when it has none.
void TZvStringGrid::TPrivate::PaintCellCheckGraphic(TCellGraphic* g, int RCol, int ARow, const TRect& R, int top, int w,
                                                    int h, int t)
{
    const TCellType kind = g->CellType();
    const TAlignment textAlign = FCellPaint.Canvas ? FCellPaint.HAlign : FDefaultAlignment;
    const bool textless = IsTextlessCheck(kind);
    const bool hasText = t > 0;
    int x = R.Left + 1;
    // Right-aligned text puts the box at the right edge. It goes ahead of the text unless the box
    // stands for the text.
    if (textAlign == TAlignment::taRightJustify)
        x = R.Right - (textless ? 0 : t) - 1 - w;
    else if (textAlign == TAlignment::taCenter)
        x = textless || !hasText ? R.Left + (R.Width() - w) / 2 : R.Left + (R.Right - t - R.Left) / 2 - w;
    // Never starts left of the rectangle.
    if (x < R.Left) x = R.Left;
    const TRect box = Bounds(x, top, w, h);
    bool editable = true;
    q->QueryCellEditable(RCol, ARow, editable);
    const TGridControlStyle style = FControlLook->ControlStyle();
    if (kind == TCellType::ctTriStateCheckBox) {
        // A tri-state box shows its stored state.
        q->DrawCheckBox(box, false, g->CellCheckBoxState(), true, style, false, editable);
    } else if (kind == TCellType::ctDataCheckBox || kind == TCellType::ctVirtCheckBox) {
        String checkTrue;
        // Data and virtual boxes are checked when the cell text equals the check-true text asked
        // for this cell.
        q->QueryCheckTrue(RCol, ARow, checkTrue);
        q->DrawCheckBox(box, q->GetCellEx(RCol, ARow) == checkTrue, TCheckBoxState::cbUnchecked, false, style, false,
                        editable);
    } else {
        // The others show CellBoolean. A positive CellAngle is passed to DrawCheckBox for its
        // extra state.
        q->DrawCheckBox(box, g->CellBoolean(), TCheckBoxState::cbUnchecked, false, style, g->CellAngle() > 0, editable);
    }
}

// Text turned by the graphic's angle, clipped to the cell, with the sort glyph of a sorted header.
void TZvStringGrid::TPrivate::PaintRotatedCellText(TCanvas& canvas, TCellGraphic* g, int RCol, int ARow,
                                                   const TRect& ARect)
{
    const TAlignment textAlign = FCellPaint.Canvas ? FCellPaint.HAlign : FDefaultAlignment;
    const String text = q->GetFormattedCell(RCol, ARow);
    TRect r = ARect;
    const TVAlignment va = FCellPaint.Canvas ? FCellPaint.VAlign : FVAlignment;
    // Finds where the turned text starts inside the cell, by angle, text and alignments.
    q->RotatedTextRect(r, g->CellAngle(), text, textAlign, va);
    TFont saved;
    saved.Assign(canvas.Font());
    // Font orientation is in tenths of a degree, so an angle of 90 becomes 900.
    canvas.Font()->SetOrientation(g->CellAngle() * 10);
    // The text is clipped 2 pixels inside the cell.
    const TRect clip = Rect(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    {
        // The clip lasts only for this block, so it is lifted before the font and brush are
        // restored.
        const TClipWithin within(canvas, clip);
        canvas.TextOut(r.Left, r.Top, text);
    }
    canvas.SetFont(&saved);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    // The sort glyph is drawn only in a fixed header row cell whose column is sorted. That is the
    // sort column, or a column in the sort index list. Fixed columns qualify only when the sort
    // settings allow them.
    if (q->IsSortIndicatorCell(q->DisplColIndex(RCol), ARow) &&
        (q->DisplColIndex(RCol) == q->SortSettings()->Column() ||
         (q->SortIndexes() && q->SortIndexes()->FindIndex(RCol) >= 0)) &&
        q->FixedRows() > 0 && (RCol >= q->FixedCols() || q->SortSettings()->FixedCols()))
        q->DrawSortGlyph(&canvas, RCol, ARect.Top + 8, ARect.Right - 10);
}

// A progress bar: the theme's where the look asks for it, else the grid's own with its texts.
void TZvStringGrid::TPrivate::PaintCellProgress(TCanvas& canvas, TCellGraphic* g, int RCol, int ARow,
                                                const TRect& ARect)
{
    const TRect r = Rect(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
    const TControlLook& cl = *FControlLook;
    const double value = PaintedFloat(*q, RCol, ARow);
    // The themed bar is used only in the XP or theme style, with themes active and the look's
    // ProgressXP on.
    const bool xpStyle = (cl.ControlStyle() == TGridControlStyle::csWinXP ||
                          cl.ControlStyle() == TGridControlStyle::csTheme) &&
                         ThemedControls() && cl.ProgressXP();
    if (xpStyle) {
        const TRect bar = Rect(ARect.Left + cl.ProgressMarginX(), ARect.Top + cl.ProgressMarginY(),
                               ARect.Right - cl.ProgressMarginX(), ARect.Bottom - cl.ProgressMarginY());
        HTHEME theme = OpenThemeData(q, "Progress");
        DrawThemeBackground(theme, canvas, PP_BAR, 1, bar);
        const TRect inner = Rect(bar.Left + 2, bar.Top + 2, bar.Right - 2, bar.Bottom - 2);
        // The value is read as a percentage. 37.6 fills 37 of 100 inner pixels, and anything
        // outside 0 to 100 is held at the ends.
        const int pct = int(std::clamp(value, 0.0, 100.0));
        DrawThemeBackground(theme, canvas, PP_CHUNK, 1,
                            Rect(inner.Left, inner.Top, inner.Left + inner.Width() * pct / 100, inner.Bottom));
        // The theme handle is closed after both parts are drawn.
        CloseThemeData(theme);
    } else {
        const TColor fill = g->CellBitmapColor(), rest = g->CellIconColor();
        // The bar's own text colour is kept in CellIndex, the background's in CellAngle.
        const TColor fillText = g->CellBoolean() ? TColor(g->CellIndex()) : (ColorToRGB(fill) ^ 0xFFFFFF);
        const TColor restText = g->CellBoolean() ? TColor(g->CellAngle()) : (ColorToRGB(rest) ^ 0xFFFFFF);
        DrawProgressBar(canvas, r, fill, fillText, rest, restText, value, cl.ProgressMarginX(),
                        cl.ProgressMarginY(), g->CellErrFrom(), g->CellErrLen(), g->CellText(),
                        cl.ProgressBorderColor(), false);
    }
}

// The styled progress bar of the progress appearance, over the graphic's value range.
void TZvStringGrid::TPrivate::PaintCellXPProgress(TCanvas& canvas, TCellGraphic* g, int RCol, int ARow,
                                                  const TRect& ARect)
{
    const TControlLook& cl = *FControlLook;
    const TGridProgressAppearance& pa = *FProgressAppearance;
    TRect r = Rect(ARect.Left + cl.ProgressMarginX(), ARect.Top + cl.ProgressMarginY(),
                   ARect.Right - cl.ProgressMarginX() - 1, ARect.Bottom - cl.ProgressMarginY() - 1);
    TProgressStyleRecord s;
    s.Level0Color = pa.Level0Color();
    s.Level0ColorTo = pa.Level0ColorTo();
    s.Level1Color = pa.Level1Color();
    s.Level1ColorTo = pa.Level1ColorTo();
    s.Level2Color = pa.Level2Color();
    s.Level2ColorTo = pa.Level2ColorTo();
    s.Level3Color = pa.Level3Color();
    s.Level3ColorTo = pa.Level3ColorTo();
    s.Level1Perc = pa.Level1Perc();
    s.Level2Perc = pa.Level2Perc();
    s.BorderColor = pa.BorderColor();
    s.ShowBorder = pa.ShowBorder();
    s.Stacked = pa.Stacked();
    s.ShowPercentage = pa.ShowPercentage();
    s.Font = q->Font();
    s.CompleteFontColor = pa.CompleteFontColor();
    s.CompletionSmooth = pa.CompletionSmooth();
    s.ShowGradient = pa.ShowGradient();
    s.Steps = pa.Steps();
    s.BackgroundColor = pa.UnCompleteColor() != clNone ? pa.UnCompleteColor() : canvas.Brush()->Color();
    // The range runs from CellErrFrom to CellErrLen. From 0 to 200, a value of 50 fills 25
    // percent. The distance is absolute, so 5 against a range from 10 to 110 gives 5 percent.
    const int extent = g->CellErrLen() - g->CellErrFrom();
    // An empty range shows an empty bar rather than dividing by zero.
    // A value beyond the range fills the bar, never more.
    const int pct = extent == 0 ? 0
                                : int(std::lround(std::clamp(
                                      std::fabs(PaintedFloat(*q, RCol, ARow) - g->CellErrFrom()) / extent * 100, 0.0,
                                      100.0)));
    // Drawn with the appearance's colours, levels and the grid font gathered above.
    DrawStyledProgressBar(canvas, r, pct, s);
}

// An interfaced object paints itself; the canvas settings it leaves are the next cell's to overwrite.
void TZvStringGrid::TPrivate::PaintInterfacedCell(TCanvas& canvas, TCellGraphic* g, int RCol, int ARow, const TRect& R)
{
    auto* drawing = dynamic_cast<ICellDrawing*>(g->CellBitmap());
    // A bitmap slot without an ICellDrawing paints nothing.
    if (!drawing) return;
    const bool selected = FCellPaint.Canvas && FCellPaint.AState.Contains(gdSelected);
    drawing->Draw(canvas, R, RCol, ARow, selected);
}

// Stars up to the graphic's count, filled to the value by halves.
void TZvStringGrid::TPrivate::PaintCellRating(TCanvas& canvas, TCellGraphic* g, int RCol, int ARow, int left, int top)
{
    // The value is rounded to the nearest half: 3.3 becomes 3.5.
    const double v = std::round(PaintedFloat(*q, RCol, ARow) * 2) / 2;
    int x = left;
    // CellAngle stars, each 18 pixels right of the last.
    for (int i = 1; i <= g->CellAngle(); ++i, x += 18) {
        DrawCellShape(canvas, x, top, 16, 16, TCellShape::csStar,
                      i <= v ? TColor(g->CellIndex()) : g->CellBitmapColor(), clNone);
        // The star holding a half value, such as the fourth for 3.5, gets a half star drawn over
        // it.
        if (i - 1 < v && v < i)
            DrawCellShape(canvas, x, top, 16, 16, TCellShape::csHalfStar, TColor(g->CellIndex()), clNone);
    }
}

void TZvStringGrid::TPrivate::PaintNodeGlyph(TCanvas& canvas, TCellGraphic* g, int ARow, const TRect& ARect)
{
    const TCellNode& node = *FCellNode;
    const int indent = node.NodeIndent();
    // Level 2 with a 12-pixel indent gives 24 - 6 - 4, so the glyph starts 14 pixels into the
    // cell.
    const int glyphLeft = q->RowIndent(ARow) - indent / 2 - 4 + ARect.Left;
    const bool contracted = g->CellBoolean();
    TColor back = canvas.Brush()->Color();
    // A brush without a colour takes the grid colour, or the fixed colour when there are fixed
    // columns.
    if (back == clNone) back = q->FixedCols() == 0 ? q->Color() : q->FixedColor();
    // A selected cell draws its glyph over the selection colour.
    if (FCellPaint.Canvas && FCellPaint.AState.Contains(gdSelected)) back = FSelectionColor;
    if (node.NodeType() == TNodeType::cn3D) {
        // The node's own part of the cell, the room the engine leaves before the text, is a raised panel
        // under the connector and the box.
        const int part = FCellPaint.Canvas ? FCellPaint.GraphicWidth : q->GetNodeLevel(ARow) * 12 + 4;
        TRect panel = Rect(ARect.Left, ARect.Top, std::min(ARect.Right, ARect.Left + part), ARect.Bottom);
        canvas.Brush()->SetColor(node.Color());
        canvas.FillRect(panel);
        Frame3D(canvas, panel, clWhite, TColor(0x808080), 1);
    }
    if (node.ShowTree() && ARow >= q->FixedRows()) {
        // The tree line runs down the middle of the level's indent, 2 pixels right of it.
        int x = ARect.Left + q->RowIndent(ARow) - indent + indent / 2 + 2;
        // These looks, with fixed columns and not flat, move the line one pixel right.
        if (q->FixedCols() > 0 && !FFlat &&
            (FLook == TGridLook::glSoft || FLook == TGridLook::glVUD || FLook == TGridLook::glXP ||
             FLook == TGridLook::glListView))
            x += 1;
        const int mid = ARect.Top + ARect.Height() / 2;
        canvas.Pen()->SetColor(node.TreeColor());
        // Down to the rows below while they are indented: an open node's own rows, or, from a
        // contracted one, the next node at its level.
        const int next = ARow + 1 < q->RowCount() ? q->RowIndent(ARow + 1) : 0;
        if (next > 0 && !(contracted && next < q->RowIndent(ARow))) {
            canvas.MoveTo(x, mid);
            canvas.LineTo(x, ARect.Bottom);
        }
        // A short stub from the top joins a row at least as indented above.
        if (ARow > 0 && q->RowIndent(ARow - 1) >= q->RowIndent(ARow)) {
            canvas.MoveTo(x, ARect.Top);
            canvas.LineTo(x, ARect.Top + 6);
        }
    }
    const int midTop = ARect.Top + ARect.Height() / 2;
    switch (node.NodeType()) {
    case TNodeType::cnLeaf:
        // Leaf and XP nodes draw a resource bitmap named by their state and stop there.
        DrawResourceBitmap(canvas, back, Bounds(glyphLeft, midTop - 6, 16, 16), contracted ? "ASGLEAFCLOSE" : "ASGLEAFOPEN");
        return;
    case TNodeType::cnXP:
        DrawResourceBitmap(canvas, back, Bounds(glyphLeft + 4, midTop - 5, 9, 9), contracted ? "XPNODEC" : "XPNODEO");
        return;
    case TNodeType::cnGlyph:
        // The glyph node needs both glyphs non-empty. Otherwise it falls through to the drawn box
        // below.
        if (node.ExpandGlyph() && !node.ExpandGlyph()->Empty() && node.ContractGlyph() &&
            !node.ContractGlyph()->Empty()) {
            TBitmap* glyph = contracted ? node.ContractGlyph() : node.ExpandGlyph();
            DrawBitmapTransparent(canvas, *glyph, back,
                                  Bounds(glyphLeft, midTop - glyph->Height() / 2, glyph->Width(), glyph->Height()));
            return;
        }
        break;
    default: break;
    }
    // An 8 by 8 box centred on the row, 4 pixels into the glyph's room.
    const TRect box = Bounds(glyphLeft + 4, midTop - 4, 8, 8);
    if (node.NodeType() == TNodeType::cnFlat) {
        canvas.Brush()->SetColor(node.Color());
        canvas.Pen()->SetColor(node.NodeColor());
        canvas.Rectangle(box);
        // A minus while open, a plus while contracted, centred in the box's inside.
        canvas.Pen()->SetColor(clBlack);
        // The bars run from 2 pixels inside each edge, crossing 3 pixels in.
        const int cx = box.Left + 3, cy = box.Top + 3;
        canvas.MoveTo(box.Left + 2, cy);
        canvas.LineTo(box.Right - 2, cy);
        if (contracted) {
            canvas.MoveTo(cx, box.Top + 2);
            canvas.LineTo(cx, box.Bottom - 2);
        }
        return;
    }
    // Raised while contracted, pressed in while open.
    TRect r = box;
    // Every kind not handled above ends here, including a glyph node without glyphs.
    canvas.Brush()->SetColor(node.Color());
    canvas.FillRect(r);
    DrawEdge(canvas, r, contracted ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_SOFT);
}

void TZvStringGrid::TPrivate::PaintCellButton(TCanvas& canvas, TCellGraphic* g, int RCol, int ARow, const TRect& ARect,
                                              int left, int top, int w, int h)
{
    const TCellType kind = g->CellType();
    bool editable = true;
    q->QueryCellEditable(RCol, ARow, editable);
    // An expand button is always drawn enabled; other buttons need an editable cell unless the
    // look ignores that.
    const bool enabled = FControlLook->NoDisabledButtonLook() || editable || kind == TCellType::ctExpand;
    TButtonLook look = FControlLook->FlatButton() ? TButtonLook::blFlat
                       : ThemedControls()          ? TButtonLook::blTheme
                                                   : TButtonLook::blClassic;
    // With colour tones in a flat grid the coloured look replaces the others.
    const bool toned = FFlat && FHasColorTones && FColorTones.Background.BrushColor != clNone;
    if (toned) look = TButtonLook::blColored;
    // Pressed comes before hovered, and disabled overrides both.
    TButtonState state = g->CellBoolean()                                          ? TButtonState::bsDown
                         : FHoverButtonCell.X == RCol && FHoverButtonCell.Y == ARow ? TButtonState::bsHot
                                                                                    : TButtonState::bsNormal;
    if (!enabled) state = TButtonState::bsDisabled;
    TRect r = Bounds(left, top, w, h);
    // An expand button is a fixed 13 by 13 box at the cell's top-right.
    if (kind == TCellType::ctExpand) r = Rect(ARect.Right - 14, ARect.Top + 1, ARect.Right - 1, ARect.Top + 14);
    // The button's offset in the cell is written to the graphic's value on every paint, as top *
    // 65536 + left. Top 2 and left 60 give 131132.
    g->SetCellValue(double(r.Top - ARect.Top) * 65536 + (r.Left - ARect.Left));
    DrawEllipsisButton(canvas, q, r, look, state, FColorTones);
    // A pressed button moves its glyph and text one pixel down and right.
    const int shift = state == TButtonState::bsDown ? 1 : 0;
    if (kind == TCellType::ctExpand) {
        canvas.Pen()->SetColor(clBlack);
        // An upward chevron when the variant is true, a downward one otherwise.
        if (g->CellVar().toBool())
            canvas.Polyline({{r.Right - 10 + shift, r.Top + 8 + shift}, {r.Right - 7 + shift, r.Top + 5 + shift},
                             {r.Right - 3 + shift, r.Top + 9 + shift}});
        else
            canvas.Polyline({{r.Right - 10 + shift, r.Top + 5 + shift}, {r.Right - 7 + shift, r.Top + 8 + shift},
                             {r.Right - 3 + shift, r.Top + 4 + shift}});
        return;
    }
    int textLeft = r.Left + 1;
    if (auto* glyph = dynamic_cast<TBitmap*>(g->CellBitmap()); kind == TCellType::ctBitButton && glyph && !glyph->Empty()) {
        int gx, gy;
        // With a caption, or a glyph wider than the button, the glyph goes at the left and the
        // caption starts 4 pixels after it. Otherwise the glyph is centred.
        if (!g->CellText().isEmpty() || glyph->Width() > r.Width()) {
            gx = r.Left + 3;
            gy = glyph->Height() > r.Height() ? r.Top + 3 : r.Top + (r.Height() - glyph->Height()) / 2;
            textLeft = gx + glyph->Width() + 4;
        } else {
            gx = r.Left + (r.Width() - glyph->Width()) / 2;
            gy = r.Top + (r.Height() - glyph->Height()) / 2;
        }
        DrawBitmapTransparent(canvas, *glyph, clNone,
                              Bounds(gx + shift, gy + shift, glyph->Width(), glyph->Height()));
    }
    // Without a caption only the face and glyph are drawn.
    if (g->CellText().isEmpty()) return;
    // Saves the font colour, so the state colour below doesn't leak into later cells.
    const TColor oldFont = canvas.Font()->Color();
    if (look == TButtonLook::blColored) {
        const TColorTones& tn = FColorTones;
        // In the coloured look, the caption takes its state's text colour unless that is clNone.
        const TColor c = state == TButtonState::bsHot        ? tn.Hover.TextColor
                         : state == TButtonState::bsDown     ? tn.Selected.TextColor
                         : state == TButtonState::bsDisabled ? tn.Disabled.TextColor
                                                             : tn.Background.TextColor;
        if (c != clNone) canvas.Font()->SetColor(c);
    }
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    TRect tr = Rect(textLeft + shift, r.Top + shift, r.Right + shift, r.Bottom + shift);
    // A caption with a line break wraps; any other stays on one line and is cut with an ellipsis.
    const bool multiLine = g->CellText().contains('\n') || g->CellText().contains('\r');
    DrawTextEx(canvas, g->CellText(), tr,
               DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | (multiLine ? DT_WORDBREAK : DT_SINGLELINE));
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    // The brush style and font colour are restored for the rest of the cell's painting.
    canvas.Font()->SetColor(oldFont);
}

// ---- Accessors ----------------------------------------------------------------------------------------------
TGridCoord TZvStringGrid::HoverButtonCell() const { return d->FHoverButtonCell; }
