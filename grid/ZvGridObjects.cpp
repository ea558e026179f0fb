// Per-cell objects: adding, reading, writing and removing them.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/editors/ZvCellEditor.h"

#include "platform/Pictures.h"

#include <cmath>

namespace {

// Every kind HasCheckBox accepts, the tri-state box included. RemoveCheckBox removes a narrower
// set, so in RemoveCheckBoxColumn a virtual or row box passes the HasCheckBox test but stays in
// place.
const TCellTypes kCheckBoxTypes{TCellType::ctCheckBox, TCellType::ctDataCheckBox, TCellType::ctVirtCheckBox,
                                TCellType::ctRowCheckBox, TCellType::ctTriStateCheckBox};
// The kinds HasDataCheckBox counts. The row box sits here with the two text-held kinds, though its
// state is read from the row selection (see GetCheckBoxState).
const TCellTypes kDataCheckBoxTypes{TCellType::ctDataCheckBox, TCellType::ctVirtCheckBox, TCellType::ctRowCheckBox};
// The boxes whose state is the cell text rather than a flag of the graphic.
const TCellTypes kTextCheckTypes{TCellType::ctDataCheckBox, TCellType::ctVirtCheckBox};
// Used by IsCheckOrButtonCell. It holds ctButton but not ctBitButton, so a bit-button cell answers
// false there while HasButton answers true for it.
const TCellTypes kCheckOrButtonTypes{TCellType::ctCheckBox,      TCellType::ctDataCheckBox, TCellType::ctRadio,
                                     TCellType::ctButton,        TCellType::ctVirtCheckBox, TCellType::ctRowCheckBox,
                                     TCellType::ctRadioButton,   TCellType::ctTriStateCheckBox};
// The kinds ToggleCellCheckBox flips. Radio buttons are left to SelectCellRadioButton.
const TCellTypes kToggleTypes{TCellType::ctCheckBox, TCellType::ctDataCheckBox, TCellType::ctVirtCheckBox,
                              TCellType::ctRowCheckBox, TCellType::ctTriStateCheckBox};
// The kinds IsInCheckBox tests a point against: the toggle kinds plus the radio button.
const TCellTypes kHitBoxTypes{TCellType::ctCheckBox,    TCellType::ctDataCheckBox, TCellType::ctVirtCheckBox,
                              TCellType::ctRowCheckBox, TCellType::ctRadioButton,  TCellType::ctTriStateCheckBox};

// Maps the grid's vertical text alignment onto a cell graphic's alignment for new check boxes and
// radio buttons. Any value other than center or bottom gives vaTop.
TCellVAlign CheckVAlign(TVAlignment grid)
{
    switch (grid) {
    case TVAlignment::vtaCenter: return TCellVAlign::vaCenter;
    case TVAlignment::vtaBottom: return TCellVAlign::vaBottom;
    default: return TCellVAlign::vaTop;
    }
}

// A new object the graphic holds, owns and frees with itself.
template <typename T, typename Attach>
T* OwnedObject(TCellGraphic* g, Attach attach)
{
    auto* object = new T;
    attach(g, object);
    // The Add methods attach the caller's object without ever setting this flag; only objects made
    // here carry it.
    g->SetCellCreated(true);
    return object;
}

// A null graphic is of no kind, so callers can pass a lookup result straight in without testing it
// first.
bool IsKind(const TCellGraphic* g, TCellType kind) { return g && g->CellType() == kind; }
bool IsKindOf(const TCellGraphic* g, TCellTypes kinds) { return g && kinds.Contains(g->CellType()); }

}  // namespace

// ---- Shared steps ---------------------------------------------------------------------------------
TCellGraphic* TZvStringGrid::TPrivate::NewCellGraphic(int ACol, int ARow)
{
    // Attaches a fresh graphic to the cell, then reads it back through GetGraphicObjectEx. The
    // cast gives null if what is stored there is not a TCellGraphic.
    q->AttachNewCellGraphic(ACol, ARow);
    return dynamic_cast<TCellGraphic*>(q->GetGraphicObjectEx(ACol, ARow));
}

// Returns the graphic only when it is of the given kind, else null. The cell is used exactly as
// given and is not mapped to a base cell, unlike BaseGraphic.
TCellGraphic* TZvStringGrid::TPrivate::GraphicOfKind(int ACol, int ARow, TCellType Kind)
{
    TCellGraphic* g = q->GetCellGraphic(ACol, ARow);
    return IsKind(g, Kind) ? g : nullptr;
}

// Negative coordinates give null before BaseCell is asked. Otherwise the graphic is read at the
// cell BaseCell returns, so every cell of a merged range answers with the same graphic.
TCellGraphic* TZvStringGrid::TPrivate::BaseGraphic(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0) return nullptr;
    const TPoint base = q->BaseCell(ACol, ARow);
    return q->GetCellGraphic(base.X, base.Y);
}

// Objects are addressed by real column, while RepaintCell takes a displayed column, so the column
// is mapped first. The row passes unchanged.
void TZvStringGrid::TPrivate::RepaintObjectCell(int ACol, int ARow) { q->RepaintCell(q->DisplColIndex(ACol), ARow); }

// With no hidden rows, real and displayed rows coincide, so the mapping is skipped.
int TZvStringGrid::TPrivate::DisplayedRowOfReal(int ARow) const
{
    return q->NumHiddenRows() ? q->DisplRowIndex(ARow) : ARow;
}

// Throws for a cell outside the grid. The column bound counts hidden columns because objects are
// addressed by real column. Example: 5 displayed and 2 hidden columns accept ACol 0 to 6.
void TZvStringGrid::TPrivate::CheckObjectCell(int ACol, int ARow)
{
    // A row past the displayed ones has no cell to carry the graphic: the
    // hidden rows keep their objects in their own store.
    if (ACol < 0 || ARow < 0 || ACol >= q->ColCount() + q->NumHiddenColumns() || ARow >= q->RowCount())
        throw Exception(QStringLiteral("Invalid cell"));
}

// Finds a box's graphic by real row. With no hidden rows the cell is read directly and ByRealRow
// stays false. Otherwise the cell properties come from the hidden-row store when KeptCell finds
// the cell there, or else from the displayed row the real row maps to. ByRealRow is then set, so
// CheckText and SetCheckText take the same route as this lookup.
TCellGraphic* TZvStringGrid::TPrivate::CheckGraphicByRealRow(int ACol, int ARow, bool& ByRealRow)
{
    ByRealRow = false;
    if (q->NumHiddenRows() == 0) return q->GetCellGraphic(ACol, ARow);
    TCellProperties* props = nullptr;
    if (TObject* obj = nullptr; KeptCell(ACol, ARow, nullptr, &obj)) {
        props = dynamic_cast<TCellProperties*>(obj);
    } else {
        props = dynamic_cast<TCellProperties*>(q->GetGridObject(ACol, q->DisplRowIndex(ARow)));
    }
    // No properties were found in either place, so the row is read as given, the same as with no
    // hidden rows.
    if (!props) return q->GetCellGraphic(ACol, ARow);
    ByRealRow = true;
    return dynamic_cast<TCellGraphic*>(props->GraphicObject());
}

// Reads the text from the place CheckGraphicByRealRow found the graphic: the cell as given, the
// hidden-row store, or the displayed row of the real row.
String TZvStringGrid::TPrivate::CheckText(int ACol, int ARow, bool ByRealRow)
{
    if (!ByRealRow) return q->GetCellEx(ACol, ARow);
    if (String text; KeptCell(ACol, ARow, &text, nullptr)) return text;
    return q->GetCellEx(ACol, q->DisplRowIndex(ARow));
}

// Writes to the matching place. In a hidden row the column must fall inside the row item's string
// list; any other column writes nothing.
void TZvStringGrid::TPrivate::SetCheckText(int ACol, int ARow, bool ByRealRow, const String& Text)
{
    if (!ByRealRow) {
        q->SetCellEx(ACol, ARow, Text);
    } else if (TGridItem* item = HiddenRowItem(ARow)) {
        if (ACol >= 0 && ACol < item->Items()->Count()) item->Items()->SetStrings(ACol, Text);
    } else {
        q->SetCellEx(ACol, q->DisplRowIndex(ARow), Text);
    }
}

// Checked only on an exact match with the text QueryCheckTrue gives for this cell. Any other text
// reads as unchecked.
bool TZvStringGrid::TPrivate::TextIsChecked(int ACol, int ARow, const String& Text)
{
    String trueText;
    q->QueryCheckTrue(ACol, ARow, trueText);
    return Text == trueText;
}

// ---- Kind tests ---------------------------------------------------------------------------------------
bool TZvStringGrid::HasCellType(int ACol, int ARow, TCellTypes Types)
{
    // Uses the base cell, so every cell of a merged range reports the kind of the range's graphic.
    // Negative coordinates report false.
    if (ACol < 0 || ARow < 0) return false;
    const TPoint base = BaseCell(ACol, ARow);
    const TCellGraphic* g = GetCellGraphic(base.X, base.Y);
    return IsKindOf(g, Types);
}

bool TZvStringGrid::HasCheckBox(int ACol, int ARow) { return HasCellType(ACol, ARow, kCheckBoxTypes); }
bool TZvStringGrid::HasDataCheckBox(int ACol, int ARow) { return HasCellType(ACol, ARow, kDataCheckBoxTypes); }
// A single TCellType converts to a one-member TCellTypes here.
bool TZvStringGrid::HasProgress(int ACol, int ARow) { return HasCellType(ACol, ARow, TCellType::ctProgress); }
bool TZvStringGrid::HasRating(int ACol, int ARow) { return HasCellType(ACol, ARow, TCellType::ctRating); }
bool TZvStringGrid::HasScrollBar(int ACol, int ARow) { return HasCellType(ACol, ARow, TCellType::ctScrollbar); }

bool TZvStringGrid::HasAutoRangeScrollBar(int ACol, int ARow)
{
    // For a scroll bar, the boolean holds the AutoRange flag that AddScrollBar stored.
    const TCellGraphic* g = d->BaseGraphic(ACol, ARow);
    return IsKind(g, TCellType::ctScrollbar) && g->CellBoolean();
}

bool TZvStringGrid::HasButton(int ACol, int ARow)
{
    // Bit buttons count as buttons here, unlike in kCheckOrButtonTypes.
    return HasCellType(ACol, ARow, {TCellType::ctButton, TCellType::ctBitButton});
}

bool TZvStringGrid::IsCheckOrButtonCell(int ACol, int ARow) { return HasCellType(ACol, ARow, kCheckOrButtonTypes); }

bool IsDataGraphicCell(TZvStringGrid* Grid, int ACol, int ARow)
{
    // The data image plus the data, virtual and row boxes. These are the kinds this file reads
    // from the cell text or, for the row box, from the row selection.
    return Grid->HasCellType(ACol, ARow, {TCellType::ctDataCheckBox, TCellType::ctDataImage,
                                          TCellType::ctVirtCheckBox, TCellType::ctRowCheckBox});
}

// ---- Events -------------------------------------------------------------------------------------------
void TZvStringGrid::FireCheckBoxClick(int ACol, int ARow, bool State)
{
    // Each Fire method calls its handler only when one is assigned.
    if (OnCheckBoxClick) OnCheckBoxClick(this, ACol, ARow, State);
}

void TZvStringGrid::FireCanAddRow(bool& CanAdd)
{
    // With no handler, CanAdd keeps the value the caller passed in.
    if (OnCanAddRow) OnCanAddRow(this, CanAdd);
}

void TZvStringGrid::FireCanInsertRow(int ARow, bool& CanInsert)
{
    // With no handler, CanInsert keeps the caller's value.
    if (OnCanInsertRow) OnCanInsertRow(this, ARow, CanInsert);
}

void TZvStringGrid::FireCheckBoxChange(int ACol, int ARow, bool State)
{
    if (OnCheckBoxChange) OnCheckBoxChange(this, ACol, ARow, State);
}

bool TZvStringGrid::FireRatingChange(int ACol, int ARow, double& Value)
{
    // Starts from true, so with no handler the change is allowed. A handler may also change Value
    // through the reference before the caller uses it.
    bool allow = true;
    if (OnRatingChange) OnRatingChange(this, ACol, ARow, Value, allow);
    return allow;
}

// The colour and image picker editors report each pick through these, with
// what the picker holds now.
void TZvStringGrid::FireColorSelect()
{
    // Nothing is reported when no handler is set or no colour picker editor exists. The cell
    // reported is the grid's current Col and Row.
    if (!OnColorSelect) return;
    TZvCellEditor* picker = CellEditor(TEditorType::edColorPickerDropDown);
    if (!picker) return;
    const TZvPickedValue picked = picker->PickedValue();
    OnColorSelect(this, Col(), Row(), picked.Color, picked.Text);
}

void TZvStringGrid::FireImageSelect()
{
    if (!OnImageSelect) return;
    TZvCellEditor* picker = CellEditor(TEditorType::edImagePickerDropDown);
    if (!picker) return;
    // Only the picker's item index is passed; the picked colour and text are not.
    OnImageSelect(this, Col(), Row(), picker->PickedValue().ItemIndex);
}

// ---- Pictures, icons, bitmaps ------------------------------------------------------------------------
void TZvStringGrid::AddBitmap(int ACol, int ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal,
                              TCellVAlign val)
{
    // The given bitmap is attached without the created flag that CreateBitmap sets. SetBitmap
    // takes the vertical alignment before the horizontal one, the reverse of this method's
    // parameters.
    d->NewCellGraphic(ACol, ARow)->SetBitmap(ABmp, Transparent, val, hal);
}

TBitmap* TZvStringGrid::CreateBitmap(int ACol, int ARow, bool Transparent, TCellHAlign hal, TCellVAlign val)
{
    // Returns the new bitmap for the caller to fill. The graphic holds it from the start.
    return OwnedObject<TBitmap>(d->NewCellGraphic(ACol, ARow),
                                [&](TCellGraphic* g, TBitmap* o) { g->SetBitmap(o, Transparent, val, hal); });
}

TBitmap* TZvStringGrid::GetBitmap(int ACol, int ARow)
{
    // Null both when the cell holds no bitmap-kind graphic and when the stored object is not a
    // TBitmap.
    const TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctBitmap);
    return g ? dynamic_cast<TBitmap*>(g->CellBitmap()) : nullptr;
}

// The pointer converts to bool: true only for a bitmap graphic in this exact cell.
bool TZvStringGrid::HasBitmap(int ACol, int ARow) { return d->GraphicOfKind(ACol, ARow, TCellType::ctBitmap); }
void TZvStringGrid::RemoveBitmap(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctBitmap); }

void TZvStringGrid::AddPicture(int ACol, int ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode,
                               int Padding, TCellHAlign hal, TCellVAlign val)
{
    // Padding and StretchMode pass straight to the graphic. The alignment order is vertical then
    // horizontal, as for bitmaps.
    d->NewCellGraphic(ACol, ARow)->SetPicture(APicture, Transparent, val, hal, Padding, StretchMode);
}

TPicture* TZvStringGrid::CreatePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                                       TCellHAlign hal, TCellVAlign val)
{
    return OwnedObject<TPicture>(d->NewCellGraphic(ACol, ARow), [&](TCellGraphic* g, TPicture* o) {
        g->SetPicture(o, Transparent, val, hal, Padding, StretchMode);
    });
}

TPicture* TZvStringGrid::GetPicture(int ACol, int ARow)
{
    // Pictures live in the same bitmap slot as bitmaps, so the kind test decides which type the
    // cast expects.
    const TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctPicture);
    return g ? dynamic_cast<TPicture*>(g->CellBitmap()) : nullptr;
}

bool TZvStringGrid::HasPicture(int ACol, int ARow) { return d->GraphicOfKind(ACol, ARow, TCellType::ctPicture); }
void TZvStringGrid::RemovePicture(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctPicture); }

void TZvStringGrid::AddFilePicture(int ACol, int ARow, TFilePicture* AFilePicture, bool Transparent,
                                   TStretchMode StretchMode, int Padding, TCellHAlign hal, TCellVAlign val)
{
    d->NewCellGraphic(ACol, ARow)->SetFilePicture(AFilePicture, Transparent, val, hal, Padding, StretchMode);
}

TFilePicture* TZvStringGrid::CreateFilePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode,
                                               int Padding, TCellHAlign hal, TCellVAlign val)
{
    return OwnedObject<TFilePicture>(d->NewCellGraphic(ACol, ARow), [&](TCellGraphic* g, TFilePicture* o) {
        g->SetFilePicture(o, Transparent, val, hal, Padding, StretchMode);
    });
}

TFilePicture* TZvStringGrid::GetFilePicture(int ACol, int ARow)
{
    const TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctFilePicture);
    // Same slot again; the kind test keeps a plain picture from being cast here.
    return g ? dynamic_cast<TFilePicture*>(g->CellBitmap()) : nullptr;
}

void TZvStringGrid::RemoveFilePicture(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, TCellType::ctFilePicture);
}

void TZvStringGrid::AddIcon(int ACol, int ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val)
{
    // SetIcon takes horizontal before vertical alignment, unlike the bitmap and picture setters.
    d->NewCellGraphic(ACol, ARow)->SetIcon(AIcon, hal, val);
}

TIcon* TZvStringGrid::CreateIcon(int ACol, int ARow, TCellHAlign hal, TCellVAlign val)
{
    return OwnedObject<TIcon>(d->NewCellGraphic(ACol, ARow),
                              [&](TCellGraphic* g, TIcon* o) { g->SetIcon(o, hal, val); });
}

void TZvStringGrid::RemoveIcon(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctIcon); }

void TZvStringGrid::AddInterfacedCell(int ACol, int ARow, TObject* AObject)
{
    d->NewCellGraphic(ACol, ARow)->SetInterfacedCell(AObject);
}

TObject* TZvStringGrid::GetInterfacedCell(int ACol, int ARow)
{
    // The object lives in the bitmap slot and is returned uncast.
    const TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctInterface);
    return g ? g->CellBitmap() : nullptr;
}

void TZvStringGrid::RemoveInterfacedCell(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, TCellType::ctInterface);
}

// ---- Image-list kinds ------------------------------------------------------------------------------
void TZvStringGrid::AddImageIdx(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val)
{
    // Without a grid image list nothing is added. Get, Set and the other image Add methods also
    // bail out in that case, but removal does not need the list.
    if (!d->FGridImages) return;
    d->NewCellGraphic(ACol, ARow)->SetImageIdx(Aidx, hal, val);
}

bool TZvStringGrid::GetImageIdx(int ACol, int ARow, int& idx)
{
    if (!d->FGridImages) return false;
    const TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctImageList);
    if (!g) return false;
    // idx is written only when true is returned.
    idx = g->CellIndex();
    return true;
}

void TZvStringGrid::SetImageIdx(int ACol, int ARow, int Idx)
{
    if (!d->FGridImages) return;
    // Changes an existing image-list graphic only and never creates one.
    TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctImageList);
    if (!g) return;
    g->SetCellIndex(Idx);
    d->RepaintObjectCell(ACol, ARow);
}

void TZvStringGrid::RemoveImageIdx(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, TCellType::ctImageList);
}

void TZvStringGrid::AddMultiImage(int ACol, int ARow, int Dir, TCellHAlign hal, TCellVAlign val)
{
    if (!d->FGridImages) return;
    // The graphic gets a callback that forwards to CellIntListChanged. Dir is reduced to a flag:
    // any nonzero value passes true.
    d->NewCellGraphic(ACol, ARow)->SetMultiImage(
        ACol, ARow, [this](TObject* Sender, int c, int r) { CellIntListChanged(Sender, c, r); }, val, hal,
        Dir != 0);
}

void TZvStringGrid::RemoveMultiImage(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctImages); }

void TZvStringGrid::AddDataImage(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val)
{
    if (!d->FGridImages) return;
    // The cell's value is the image index; Aidx only fills an empty cell, so
    // adding it as an offset as well would show image 2 x Aidx.
    d->NewCellGraphic(ACol, ARow)->SetDataImage(0, hal, val);
    // Example: AddDataImage(c, r, 3) on an empty cell stores "3". On a cell already holding "5"
    // the text stays as it is.
    if (GetCellEx(ACol, ARow).isEmpty()) SetCellEx(ACol, ARow, IntToStr(Aidx));
}

bool TZvStringGrid::HasDataImage(int ACol, int ARow) { return d->GraphicOfKind(ACol, ARow, TCellType::ctDataImage); }

void TZvStringGrid::RemoveDataImage(int ACol, int ARow)
{
    // The text is cleared only when RemoveCellGraphicOfType reports a removal, because that text
    // is the image index.
    if (RemoveCellGraphicOfType(ACol, ARow, TCellType::ctDataImage)) SetCellEx(ACol, ARow, String());
}

// ---- Rotated text ----------------------------------------------------------------------------------
void TZvStringGrid::AddRotated(int ACol, int ARow, int AAngle, const String& s)
{
    // The angle goes onto a new graphic, then the text is written.
    d->NewCellGraphic(ACol, ARow)->SetAngle(AAngle);
    SetCellEx(ACol, ARow, s);
}

void TZvStringGrid::SetRotated(int ACol, int ARow, int AAngle)
{
    // Reuses whatever graphic the cell has, of any kind, and creates one only when there is none.
    // The angle is set either way.
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) g = d->NewCellGraphic(ACol, ARow);
    g->SetAngle(AAngle);
    d->RepaintObjectCell(ACol, ARow);
}

bool TZvStringGrid::IsRotated(int ACol, int ARow, int& aAngle)
{
    const TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctRotated);
    if (!g) return false;
    // aAngle is written only when the cell holds a rotated-kind graphic.
    aAngle = g->CellAngle();
    return true;
}

void TZvStringGrid::RemoveRotated(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRotated); }

// ---- Progress kinds ----------------------------------------------------------------------------------
void TZvStringGrid::AddProgressFormatted(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                         TColor BKTextColor, const String& Fmt, double Min, double Max)
{
    // Builds on AddProgressEx, then reads back the graphic AddProgress attached. The rounded Min
    // goes into the error start, the rounded Max into the error length, and Fmt into the text.
    // Example: Min 0.4 and Max 99.6 store 0 and 100.
    AddProgressEx(ACol, ARow, FGColor, FGTextColor, BKColor, BKTextColor);
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    g->SetCellErrFrom(int(std::lround(Min)));
    g->SetCellErrLen(int(std::lround(Max)));
    g->SetCellText(Fmt);
}

void TZvStringGrid::AddProgressEx(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                  TColor BKTextColor)
{
    // The two text colours are kept as ints in the index and angle slots. The boolean is set to
    // true, which plain AddProgress leaves false.
    AddProgress(ACol, ARow, FGColor, BKColor);
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    g->SetCellIndex(int(FGTextColor));
    g->SetCellAngle(int(BKTextColor));
    g->SetCellBoolean(true);
}

void TZvStringGrid::AddProgress(int ACol, int ARow, TColor FGColor, TColor BKColor)
{
    // Fills every slot the progress kind uses: foreground and background colours in the bitmap and
    // icon colour slots, range 0 to 100 in the error start and length, boolean false and no text.
    // The cell's text is right-aligned only when automatic number alignment is on.
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctProgress);
    g->SetCellBitmapColor(FGColor);
    g->SetCellIconColor(BKColor);
    g->SetCellErrFrom(0);
    g->SetCellErrLen(100);
    g->SetCellBoolean(false);
    g->SetCellText(String());
    g->SetCellHAlign(TCellHAlign::haLeft);
    g->SetCellVAlign(TCellVAlign::vaTop);
    if (d->FAutoNumAlign) SetAlignments(ACol, ARow, TAlignment::taRightJustify);
}

void TZvStringGrid::RemoveProgress(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctProgress); }

void TZvStringGrid::AddZvProgress(int ACol, int ARow, int Min, int Max)
{
    // Min and Max go in as given, into the slots AddProgress fills with 0 and 100. No colours are
    // set.
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctXPProgress);
    g->SetCellErrFrom(Min);
    g->SetCellErrLen(Max);
    g->SetCellBoolean(false);
    g->SetCellText(String());
    g->SetCellHAlign(TCellHAlign::haLeft);
    g->SetCellVAlign(TCellVAlign::vaTop);
}

void TZvStringGrid::RemoveZvProgress(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, TCellType::ctXPProgress);
}

void TZvStringGrid::AddProgressPie(int ACol, int ARow, TColor Color, int Value)
{
    // The value is kept in the angle slot, which SetProgressPie overwrites later. The pie is
    // placed before the text.
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctProgressPie);
    g->SetCellBitmapColor(Color);
    g->SetCellAngle(Value);
    g->SetCellHAlign(TCellHAlign::haBeforeText);
    g->SetCellVAlign(TCellVAlign::vaTop);
}

void TZvStringGrid::SetProgressPie(int ACol, int ARow, int Value)
{
    // Does nothing unless the cell already holds a pie.
    TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctProgressPie);
    if (!g) return;
    g->SetCellAngle(Value);
    d->RepaintObjectCell(ACol, ARow);
}

void TZvStringGrid::RemoveProgressPie(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, TCellType::ctProgressPie);
}

void TZvStringGrid::AddRangeIndicator(int ACol, int ARow, int Range, TColor NegColor, TColor PosColor,
                                      bool ShowValue)
{
    // Range goes into the index slot, the negative and positive colours into the bitmap and icon
    // colour slots, and ShowValue into the boolean.
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctRangeIndicator);
    g->SetCellIndex(Range);
    g->SetCellBitmapColor(NegColor);
    g->SetCellIconColor(PosColor);
    g->SetCellBoolean(ShowValue);
    g->SetCellHAlign(TCellHAlign::haLeft);
    g->SetCellVAlign(TCellVAlign::vaTop);
}

void TZvStringGrid::RemoveRangeIndicator(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRangeIndicator);
}

// ---- Comments -----------------------------------------------------------------------------------------
void TZvStringGrid::AddComment(int ACol, int ARow, const String& Comment)
{
    // Uses the control look's comment colour; AddColorComment does the work.
    AddColorComment(ACol, ARow, Comment, d->FControlLook->CommentColor());
}

void TZvStringGrid::AddColorComment(int ACol, int ARow, const String& Comment, TColor Color)
{
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctComment);
    g->SetCellText(Comment);
    // The colour is kept as an int in the index slot.
    g->SetCellIndex(int(Color));
    g->SetCellHAlign(TCellHAlign::haLeft);
    g->SetCellVAlign(TCellVAlign::vaTop);
}

String TZvStringGrid::GetComment(int ACol, int ARow)
{
    // With no comment graphic, IsComment leaves this local untouched, so a default String is
    // returned.
    String comment;
    IsComment(ACol, ARow, comment);
    return comment;
}

bool TZvStringGrid::IsComment(int ACol, int ARow, String& comment)
{
    const TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctComment);
    if (!g) return false;
    comment = g->CellText();
    return true;
}

void TZvStringGrid::SetComment(int ACol, int ARow, const String& Value)
{
    // Three cases. With no graphic, a comment is added with the default colour. A comment graphic
    // gets the new text and a repaint. A graphic of any other kind is left alone.
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) {
        AddComment(ACol, ARow, Value);
    } else if (g->CellType() == TCellType::ctComment) {
        g->SetCellText(Value);
        d->RepaintObjectCell(ACol, ARow);
    }
}

void TZvStringGrid::RemoveComment(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctComment); }

void TZvStringGrid::RemoveAllComments()
{
    // Walks rows below RowCount and columns 0 to ColCount() - 1. RemoveComment removes only
    // comment graphics, so other objects stay.
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c) RemoveComment(c, r);
}

// ---- Shapes, ratings, scroll bars ---------------------------------------------------------------------
void TZvStringGrid::AddShape(int ACol, int ARow, TCellShape Shape, TColor FillColor, TColor LineColor,
                             TCellHAlign hal, TCellVAlign val)
{
    // The shape is kept as an int in the angle slot and the fill colour in the index slot, where
    // SetShapeColor and GetShapeColor find them.
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctShape);
    g->SetCellAngle(int(Shape));
    g->SetCellIndex(int(FillColor));
    g->SetCellBitmapColor(LineColor);
    g->SetCellHAlign(hal);
    g->SetCellVAlign(val);
}

void TZvStringGrid::SetShapeColor(int ACol, int ARow, TColor FillColor)
{
    TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctShape);
    if (!g) return;
    g->SetCellIndex(int(FillColor));
    d->RepaintObjectCell(ACol, ARow);
}

TColor TZvStringGrid::GetShapeColor(int ACol, int ARow)
{
    // clNone when the cell holds no shape.
    const TCellGraphic* g = d->GraphicOfKind(ACol, ARow, TCellType::ctShape);
    return g ? TColor(g->CellIndex()) : clNone;
}

void TZvStringGrid::RemoveShape(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctShape); }

void TZvStringGrid::AddRating(int ACol, int ARow, int Scale, TColor FillColor, TColor EmptyColor)
{
    // Scale goes into the angle slot. The rating spans the cell width (haFull), and its vertical
    // alignment is left as the new graphic has it.
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctRating);
    g->SetCellAngle(Scale);
    g->SetCellIndex(int(FillColor));
    g->SetCellBitmapColor(EmptyColor);
    g->SetCellHAlign(TCellHAlign::haFull);
}

void TZvStringGrid::RemoveRating(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRating); }

void TZvStringGrid::AddScrollBar(int ACol, int ARow, bool AutoRange)
{
    // Starts at position 0, page size 0 and range 100. These sit in the index, angle and
    // error-start slots, where SetScrollProp, GetScrollProp and the position methods read them.
    // With AutoRange, UpdateCellScrollBar is called at once.
    TCellGraphic* g = d->NewCellGraphic(ACol, ARow);
    g->SetCellType(TCellType::ctScrollbar);
    g->SetCellIndex(0);
    g->SetCellAngle(0);
    g->SetCellErrFrom(100);
    g->SetCellBoolean(AutoRange);
    if (AutoRange) UpdateCellScrollBar(ACol, ARow);
}

void TZvStringGrid::RemoveScrollBar(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, TCellType::ctScrollbar); }

void TZvStringGrid::SetScrollPosition(int ACol, int ARow, int Pos)
{
    // Works on the base cell's graphic but repaints the cell as passed in.
    TCellGraphic* g = d->BaseGraphic(ACol, ARow);
    if (!IsKind(g, TCellType::ctScrollbar)) return;
    g->SetCellIndex(Pos);
    d->RepaintObjectCell(ACol, ARow);
}

int TZvStringGrid::GetScrollPosition(int ACol, int ARow)
{
    const TCellGraphic* g = d->BaseGraphic(ACol, ARow);
    // -1 marks a cell without a scroll bar.
    return IsKind(g, TCellType::ctScrollbar) ? g->CellIndex() : -1;
}

void TZvStringGrid::SetScrollProp(int ACol, int ARow, int PageSize, int Range)
{
    TCellGraphic* g = d->BaseGraphic(ACol, ARow);
    if (!IsKind(g, TCellType::ctScrollbar)) return;
    g->SetCellAngle(PageSize);
    g->SetCellErrFrom(Range);
}

void TZvStringGrid::GetScrollProp(int ACol, int ARow, int& PageSize, int& Range)
{
    // Both outputs are always written, each as -1 when the base cell holds no scroll bar.
    const TCellGraphic* g = d->BaseGraphic(ACol, ARow);
    const bool scroll = IsKind(g, TCellType::ctScrollbar);
    PageSize = scroll ? g->CellAngle() : -1;
    Range = scroll ? g->CellErrFrom() : -1;
}

// ---- Buttons ------------------------------------------------------------------------------------------
void TZvStringGrid::AddButton(int ACol, int ARow, int bw, int bh, const String& Caption, TCellHAlign hal,
                              TCellVAlign val)
{
    // SetButton takes the vertical alignment before the horizontal one.
    d->NewCellGraphic(ACol, ARow)->SetButton(bw, bh, val, hal, Caption);
}

void TZvStringGrid::AddBitButton(int ACol, int ARow, int bw, int bh, const String& Caption, TBitmap* Glyph,
                                 TCellHAlign hal, TCellVAlign val)
{
    d->NewCellGraphic(ACol, ARow)->SetBitButton(bw, bh, val, hal, Glyph, Caption);
}

TBitmap* TZvStringGrid::CreateBitButton(int ACol, int ARow, int bw, int bh, const String& Caption, TCellHAlign hal,
                                        TCellVAlign val)
{
    // The glyph bitmap is made here, held by the graphic, and returned for the caller to draw
    // into.
    return OwnedObject<TBitmap>(d->NewCellGraphic(ACol, ARow),
                                [&](TCellGraphic* g, TBitmap* o) { g->SetBitButton(bw, bh, val, hal, o, Caption); });
}

void TZvStringGrid::SetButtonText(int ACol, int ARow, const String& Caption)
{
    // ACol is a displayed column: the graphic is looked up at its real index and the cell is
    // repainted at the displayed one.
    TCellGraphic* g = GetCellGraphic(RealColIndex(ACol), ARow);
    if (!IsKindOf(g, {TCellType::ctButton, TCellType::ctBitButton})) return;
    g->SetCellText(Caption);
    RepaintCell(ACol, ARow);
}

String TZvStringGrid::GetButtonText(int ACol, int ARow)
{
    const TCellGraphic* g = GetCellGraphic(RealColIndex(ACol), ARow);
    return IsKindOf(g, {TCellType::ctButton, TCellType::ctBitButton}) ? g->CellText() : String();
}

void TZvStringGrid::PushButton(int ACol, int ARow, bool push)
{
    TCellGraphic* g = GetCellGraphic(RealColIndex(ACol), ARow);
    // Sets the boolean of any graphic except a node, not only buttons.
    if (!g || g->CellType() == TCellType::ctNode) return;
    g->SetCellBoolean(push);
    RepaintCell(ACol, ARow);
}

void TZvStringGrid::RemoveButton(int ACol, int ARow)
{
    // The kind test uses the base cell, but the removal uses the cell as given.
    if (HasCellType(ACol, ARow, {TCellType::ctButton, TCellType::ctBitButton})) RemoveCellGraphic(ACol, ARow);
}

void TZvStringGrid::RemoveBitButton(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, TCellType::ctBitButton);
}

void TZvStringGrid::RemoveAllButtons()
{
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c) RemoveButton(c, r);
}

TRect TZvStringGrid::CellButtonRect(int ACol, int ARow)
{
    // Packed in two ints: CellValue holds the offset from the cell's top-left corner (x low 16
    // bits, y high 16), and CellIndex holds width low and height high. Example: offset 0x00030004
    // and size 0x00140050 on a cell at (100, 20) give left 104, top 23, right 184, bottom 43.
    // haFull or vaFull stretch that axis to the whole cell, and no graphic gives an empty
    // rectangle.
    const TCellGraphic* g = GetCellGraphic(RealColIndex(ACol), ARow);
    if (!g) return TRect{};
    const TRect cell = CellRect(ACol, ARow);
    const int offset = int(std::lround(g->CellValue()));
    const int packed = g->CellIndex();
    TRect r;
    r.Left = cell.Left + (offset & 0xFFFF);
    r.Top = cell.Top + ((offset >> 16) & 0xFFFF);
    r.Right = r.Left + (packed & 0xFFFF);
    r.Bottom = r.Top + ((packed >> 16) & 0xFFFF);
    if (g->CellHAlign() == TCellHAlign::haFull) {
        r.Left = cell.Left;
        r.Right = cell.Right;
    }
    if (g->CellVAlign() == TCellVAlign::vaFull) {
        r.Top = cell.Top;
        r.Bottom = cell.Bottom;
    }
    return r;
}

// ---- Markers ------------------------------------------------------------------------------------------
void TZvStringGrid::AddMarker(int ACol, int ARow, int ErrPos, int ErrLen)
{
    // Markers ride on whatever graphic the cell has, in its error start and length. A cell without
    // a graphic gets an empty-kind one just to carry them, and RemoveMarker later drops it whole.
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) {
        g = d->NewCellGraphic(ACol, ARow);
        g->SetCellType(TCellType::ctEmpty);
    }
    g->SetCellErrFrom(ErrPos);
    g->SetCellErrLen(ErrLen);
    d->RepaintObjectCell(ACol, ARow);
}

void TZvStringGrid::GetMarker(int ACol, int ARow, int& ErrPos, int& ErrLen)
{
    // Both outputs are 0 with no graphic. A graphic of another kind is read as it is, and kinds
    // such as progress and scroll bars keep their own values in these slots.
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    ErrPos = g ? g->CellErrFrom() : 0;
    ErrLen = g ? g->CellErrLen() : 0;
}

void TZvStringGrid::RemoveMarker(int ACol, int ARow)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return;
    // An empty-kind graphic exists only for the marker, so it goes. On any other kind only the two
    // slots are zeroed, which also zeroes what that kind keeps there.
    if (g->CellType() == TCellType::ctEmpty) {
        RemoveCellGraphic(ACol, ARow);
        return;
    }
    g->SetCellErrFrom(0);
    g->SetCellErrLen(0);
    d->RepaintObjectCell(ACol, ARow);
}

void TZvStringGrid::RemoveAllMarkers()
{
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c) RemoveMarker(c, r);
}

// ---- Check boxes --------------------------------------------------------------------------------------
void TZvStringGrid::AddCheckBox(int ACol, int ARow, bool State, bool Data)
{
    // Validates first, so a cell outside the grid throws before any graphic is made. For a data
    // box the cell text is the state. Text already equal to the grid's stored true or false string
    // is kept; any other text is replaced by the string for State. QueryCheckTrue is not asked
    // here. Example: with "1" and "0" stored, text "yes" and State true becomes "1".
    d->CheckObjectCell(ACol, ARow);
    d->NewCellGraphic(ACol, ARow)->SetCheckBox(State, Data, CheckVAlign(d->FVAlignment), TCellHAlign::haBeforeText,
                                               true);
    if (!Data) return;
    const String text = GetCellEx(ACol, ARow);
    if (text == d->FCheckTrue || text == d->FCheckFalse) return;
    SetCellEx(ACol, ARow, State ? d->FCheckTrue : d->FCheckFalse);
}

void TZvStringGrid::AddCheckBox(int ACol, int ARow, TCheckBoxState State)
{
    d->CheckObjectCell(ACol, ARow);
    // The tri-state form always passes true for the data flag and writes no cell text.
    d->NewCellGraphic(ACol, ARow)->SetCheckBox(State, true, CheckVAlign(d->FVAlignment), TCellHAlign::haBeforeText);
}

// Row 0 when CheckAllCheck is set, so the header row gets a box too; otherwise the first non-fixed
// row.
int TZvStringGrid::TPrivate::FirstCheckRow() const { return FMouseActions->CheckAllCheck() ? 0 : q->FixedRows(); }

void TZvStringGrid::AddCheckBoxColumn(int ACol, bool DefaultState, bool DataCheckBox)
{
    for (int r = d->FirstCheckRow(); r < RowCount(); ++r) {
        // Summary rows get no box. Node rows get an unchecked tri-state box whatever DefaultState
        // says, and other rows get a two-state box.
        if (IsSummary(r)) continue;
        if (IsNode(r))
            AddCheckBox(ACol, r, TCheckBoxState::cbUnchecked);
        else
            AddCheckBox(ACol, r, DefaultState, DataCheckBox);
    }
}

void TZvStringGrid::AddTriStateCheckBoxColumn(int ACol, TCheckBoxState State)
{
    // Unlike AddCheckBoxColumn, this puts boxes on summary rows too.
    for (int r = d->FirstCheckRow(); r < RowCount(); ++r) AddCheckBox(ACol, r, State);
}

void TZvStringGrid::RemoveCheckBoxColumn(int ACol)
{
    // Starts from the same first row the add methods use.
    for (int r = d->FirstCheckRow(); r < RowCount(); ++r)
        if (HasCheckBox(ACol, r)) RemoveCheckBox(ACol, r);
}

void TZvStringGrid::RemoveCheckBox(int ACol, int ARow)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    // Only plain, data and tri-state boxes are removed. The balloon tied to the graphic is dropped
    // while the graphic still exists.
    if (!IsKindOf(g, {TCellType::ctCheckBox, TCellType::ctDataCheckBox, TCellType::ctTriStateCheckBox})) return;
    d->DropRidingBalloon(g);
    RemoveCellGraphic(ACol, ARow);
}

bool TZvStringGrid::GetCheckBoxState(int ACol, int ARow, bool& State)
{
    // Returns whether the cell holds a readable box and writes State only then. Each kind keeps
    // its state in a different place: the boolean for plain boxes, the cell text for data and
    // virtual boxes, the three-state value for tri-state boxes, and the row selection for row
    // boxes.
    bool byRealRow = false;
    const TCellGraphic* g = d->CheckGraphicByRealRow(ACol, ARow, byRealRow);
    if (!g) return false;
    switch (g->CellType()) {
    case TCellType::ctCheckBox:
        State = g->CellBoolean();
        return true;
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
        State = d->TextIsChecked(ACol, ARow, d->CheckText(ACol, ARow, byRealRow));
        return true;
    case TCellType::ctTriStateCheckBox:
        // Read by its three-state value: a grayed box is not checked.
        State = g->CellCheckBoxState() == TCheckBoxState::cbChecked;
        return true;
    case TCellType::ctRowCheckBox:
        // A row box answers only in column 0.
        if (ACol != 0) return false;
        // The header's box stands for every row, as it is drawn.
        State = ARow < FixedRows() ? g->CellBoolean() : GetRowSelect(ARow);
        return true;
    default:
        return false;
    }
}

bool TZvStringGrid::GetCheckBoxState(int ACol, int ARow, TCheckBoxState& State)
{
    // Same lookup as the bool form, with two differences when rows are hidden and the box was not
    // found by real row. A plain box then answers false. A row box reads its boolean instead of
    // the row selection.
    bool byRealRow = false;
    const TCellGraphic* g = d->CheckGraphicByRealRow(ACol, ARow, byRealRow);
    if (!g) return false;
    switch (g->CellType()) {
    case TCellType::ctCheckBox:
        if (NumHiddenRows() && !byRealRow) return false;
        State = BoolToCheckBoxState(g->CellBoolean());
        return true;
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
        State = BoolToCheckBoxState(d->TextIsChecked(ACol, ARow, d->CheckText(ACol, ARow, byRealRow)));
        return true;
    case TCellType::ctTriStateCheckBox:
        State = g->CellCheckBoxState();
        return true;
    case TCellType::ctRowCheckBox:
        if (ACol != 0) return false;
        State = BoolToCheckBoxState(NumHiddenRows() && !byRealRow ? g->CellBoolean() : GetRowSelect(ARow));
        return true;
    default:
        return false;
    }
}

bool TZvStringGrid::IsChecked(int ACol, int ARow)
{
    // False both for an unchecked box and for a cell with no readable box.
    bool state = false;
    return GetCheckBoxState(ACol, ARow, state) && state;
}

bool TZvStringGrid::SetCheckBoxState(int ACol, int ARow, bool State)
{
    // Sets the state without firing the change event; ChangeCheckBoxState is the firing form.
    // Tri-state boxes fall to the default case and return false, because they use the other
    // overload.
    bool byRealRow = false;
    TCellGraphic* g = d->CheckGraphicByRealRow(ACol, ARow, byRealRow);
    if (!g) return false;
    switch (g->CellType()) {
    case TCellType::ctCheckBox:
        g->SetCellBoolean(State);
        // The box was found by real row, but repainting needs a displayed row.
        d->RepaintObjectCell(ACol, d->DisplayedRowOfReal(ARow));
        return true;
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox: {
        String text;
        if (State)
            QueryCheckTrue(ACol, ARow, text);
        else
            QueryCheckFalse(ACol, ARow, text);
        // The row is a real one: while rows are hidden it is written by real row too.
        d->SetCheckText(ACol, ARow, byRealRow, text);
        return true;
    }
    case TCellType::ctRowCheckBox:
        if (ACol != 0) return false;
        // A row box's state is the row's selection.
        SetRowSelect(ARow, State);
        return true;
    default:
        return false;
    }
}

bool TZvStringGrid::SetCheckBoxState(int ACol, int ARow, TCheckBoxState State)
{
    bool byRealRow = false;
    TCellGraphic* g = d->CheckGraphicByRealRow(ACol, ARow, byRealRow);
    // Tri-state boxes only. ToggleCellCheckBox uses this overload to set a parent node's box to
    // grayed, checked or unchecked.
    if (!IsKind(g, TCellType::ctTriStateCheckBox)) return false;
    g->SetCellCheckBoxState(State);
    d->RepaintObjectCell(ACol, d->DisplayedRowOfReal(ARow));
    return true;
}

bool TZvStringGrid::ChangeCheckBoxState(int ACol, int ARow, bool State)
{
    // The firing form: the change event goes out only when the state actually changes. It reads
    // the cell as given, with no real-row lookup, and returns false for tri-state boxes.
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return false;
    switch (g->CellType()) {
    case TCellType::ctCheckBox:
        if (g->CellBoolean() != State) {
            g->SetCellBoolean(State);
            FireCheckBoxChange(ACol, ARow, State);
            d->RepaintObjectCell(ACol, ARow);
        }
        return true;
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox: {
        // The previous state is taken before the text is rewritten, so the event can be skipped
        // when nothing changed. The text is written either way.
        const bool was = d->TextIsChecked(ACol, ARow, GetCellEx(ACol, ARow));
        String text;
        if (State)
            QueryCheckTrue(ACol, ARow, text);
        else
            QueryCheckFalse(ACol, ARow, text);
        SetCellEx(ACol, ARow, text);
        if (was != State) FireCheckBoxChange(ACol, ARow, State);
        return true;
    }
    case TCellType::ctRowCheckBox:
        if (ACol != 0) return false;
        if (GetRowSelect(ARow) != State) {
            SetRowSelect(ARow, State);
            FireCheckBoxChange(ACol, ARow, State);
        }
        return true;
    default:
        return false;
    }
}

void TZvStringGrid::CheckAll(int ACol)
{
    // Starts after the fixed rows, so a header box is left as it is. Each real change fires the
    // event through ChangeCheckBoxState. With hidden columns the whole column is then repainted at
    // its displayed index.
    for (int r = FixedRows(); r < RowCount(); ++r) ChangeCheckBoxState(ACol, r, true);
    if (NumHiddenColumns() > 0) RepaintCol(DisplColIndex(ACol));
}

void TZvStringGrid::UnCheckAll(int ACol)
{
    // Same walk, without the column repaint CheckAll adds when columns are hidden.
    for (int r = FixedRows(); r < RowCount(); ++r) ChangeCheckBoxState(ACol, r, false);
}

// The programmatic toggle, so the editable query is skipped.
void TZvStringGrid::ToggleCheckBox(int ACol, int ARow) { ToggleCellCheckBox(ACol, ARow, false); }

// Flips a box, repaints it, fires the change event, keeps node groups in step when automatic group
// checking is on, and registers the change for undo. The node span, the contracted state and the
// parent are gathered first.
bool TZvStringGrid::ToggleCellCheckBox(int ACol, int ARow, bool ByUser)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return false;

    const bool autoGroup = d->FGrouping->AutoCheckGroup();
    const bool nodeRow = autoGroup && IsNode(ARow);
    int span = 0;
    bool contracted = false;
    int parent = -1;
    if (autoGroup) {
        if (nodeRow) {
            span = GetNodeSpan(ARow);
            contracted = GetNodeState(ARow);
        } else {
            parent = GetParentRow(ARow);
            span = parent >= 0 ? GetNodeSpan(parent) : 0;
        }
    }

    // A cell of any other kind returns false with nothing changed.
    if (!IsKindOf(g, kToggleTypes)) return false;
    // A user click asks QueryCellEditable unless checks are always active. A refusal leaves the
    // box as it was.
    if (ByUser && !d->FControlLook->CheckAlwaysActive()) {
        bool allow = true;
        QueryCellEditable(ACol, ARow, allow);
        if (!allow) return false;
    }

    bool state = false;
    switch (g->CellType()) {
    case TCellType::ctCheckBox:
        g->SetCellBoolean(!g->CellBoolean());
        state = g->CellBoolean();
        break;
    // The cycle goes checked to unchecked, and grayed to checked. Unchecked goes to grayed on a
    // plain row but to checked on a node row. The reported state is true only for a node that ends
    // checked, so a plain row's tri-state toggle reports false.
    case TCellType::ctTriStateCheckBox: {
        const TCheckBoxState old = g->CellCheckBoxState();
        TCheckBoxState next = TCheckBoxState::cbChecked;
        if (old == TCheckBoxState::cbChecked)
            next = TCheckBoxState::cbUnchecked;
        else if (old == TCheckBoxState::cbUnchecked && !IsNode(ARow))
            next = TCheckBoxState::cbGrayed;
        g->SetCellCheckBoxState(next);
        state = IsNode(ARow) && next == TCheckBoxState::cbChecked;
        break;
    }
    // The remaining kinds flip their text: any text other than the true string becomes the true
    // string, and the true string becomes the false one.
    default: {
        String trueText, falseText;
        QueryCheckTrue(ACol, ARow, trueText);
        QueryCheckFalse(ACol, ARow, falseText);
        state = GetCellEx(ACol, ARow) != trueText;
        SetCellEx(ACol, ARow, state ? trueText : falseText);
        break;
    }
    }

    d->RepaintObjectCell(ACol, ARow);
    FireCheckBoxChange(ACol, ARow, state);

    if (autoGroup) {
        // On a node row the new state goes to each of the span - 1 rows below it. When the node is
        // contracted, those rows are reached as real-row offsets from the node. When it is
        // expanded, each displayed row below is mapped to its real row. Example: span 4 sets rows
        // +1 to +3.
        if (nodeRow) {
            const int nodeReal = RealRowIndex(ARow);
            for (int i = 1; i < span; ++i)
                SetCheckBoxState(ACol, contracted ? nodeReal + i : RealRowIndex(ARow + i), state);
        } else if (parent >= 0 && span > 1) {
            bool reference = false;
            GetCheckBoxState(ACol, RealRowIndex(parent + 1), reference);
            bool mixed = false;
            for (int i = 1; i < span && !mixed; ++i) {
                bool child = false;
                GetCheckBoxState(ACol, RealRowIndex(parent + i), child);
                mixed = child != reference;
            }
            const TCheckBoxState parentState = mixed       ? TCheckBoxState::cbGrayed
                                               : reference ? TCheckBoxState::cbChecked
                                                           : TCheckBoxState::cbUnchecked;
            SetCheckBoxState(ACol, RealRowIndex(parent), parentState);
        }
    }

    // Registered as a change between the false and true strings in the direction of the new state,
    // with no branch by kind.
    if (UndoRedo()) {
        String trueText, falseText;
        QueryCheckTrue(ACol, ARow, trueText);
        QueryCheckFalse(ACol, ARow, falseText);
        if (state)
            UndoRedo()->RegisterChange(ACol, ARow, falseText, trueText);
        else
            UndoRedo()->RegisterChange(ACol, ARow, trueText, falseText);
    }
    return true;
}

// With precise checking off, any point in a box cell counts as a hit. Otherwise the box is
// CheckSize pixels square and sits 2 pixels in from the top or bottom, or centred, by the
// graphic's vertical alignment. Horizontally it is placed by the cell's text alignment. Example: a
// 20-pixel cell at top 40 with size 13 and centre alignment gives a box top of 40 + 3 = 43.
bool TZvStringGrid::IsInCheckBox(int ACol, int ARow, int XPos, int YPos)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!IsKindOf(g, kHitBoxTypes)) return false;
    if (!d->FMouseActions->PreciseCheckBoxCheck()) return true;

    const int s = d->FControlLook->CheckSize();
    // A grid laid out right to left shows the box mirrored: the point is read in the mirror.
    const TRect cell = d->CellMirror(CellRect(DisplColIndex(ACol), ARow));
    XPos = d->PointMirror(XPos);
    TRect box;
    switch (g->CellVAlign()) {
    case TCellVAlign::vaTop: box.Top = cell.Top + 2; break;
    case TCellVAlign::vaBottom: box.Top = cell.Bottom - s - 2; break;
    case TCellVAlign::vaCenter: box.Top = cell.Top + (cell.Bottom - cell.Top - s) / 2; break;
    // Any other vertical alignment leaves the box at y 0.
    default: box.Top = 0; break;
    }
    box.Bottom = box.Top + s;

    TAlignment halign = TAlignment::taLeftJustify;
    TVAlignment valign = TVAlignment::vtaTop;
    CellAlignment(ACol, ARow, halign, valign);
    switch (halign) {
    case TAlignment::taRightJustify:
        box.Left = cell.Right - s - 2;
        // With right-aligned text the box sits before the text, so it moves left by the text width
        // when the cell has text.
        if (!GetCellEx(ACol, ARow).isEmpty()) box.Left -= GetCellTextSize(ACol, ARow, false, false).X;
        break;
    case TAlignment::taCenter: box.Left = cell.Left + (cell.Right - cell.Left - s) / 2; break;
    default: box.Left = cell.Left + 2; break;
    }
    box.Right = box.Left + s;
    // A half-open test: points on the right and bottom edges fall outside.
    return XPos >= box.Left && XPos < box.Right && YPos >= box.Top && YPos < box.Bottom;
}

// ---- Radio buttons ---------------------------------------------------------------------------------------
void TZvStringGrid::AddRadioButton(int ACol, int ARow, bool State)
{
    // Validates the cell like AddCheckBox and places the button before the text.
    d->CheckObjectCell(ACol, ARow);
    d->NewCellGraphic(ACol, ARow)->SetRadioButton(State, true, CheckVAlign(d->FVAlignment), TCellHAlign::haBeforeText);
}

void TZvStringGrid::AddRadioButtonColumn(int ACol)
{
    // Every button starts unchecked. Rows start after the fixed ones, whatever CheckAllCheck says.
    for (int r = FixedRows(); r < RowCount(); ++r) AddRadioButton(ACol, r, false);
}

void TZvStringGrid::RemoveRadioButtonColumn(int ACol)
{
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (HasRadioButton(ACol, r)) RemoveRadioButton(ACol, r);
}

void TZvStringGrid::RemoveRadioButton(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, TCellType::ctRadioButton);
}

bool TZvStringGrid::HasRadioButton(int ACol, int ARow) { return HasCellType(ACol, ARow, TCellType::ctRadioButton); }

bool TZvStringGrid::IsRadioButtonChecked(int ACol, int ARow)
{
    const TCellGraphic* g = d->BaseGraphic(ACol, ARow);
    return IsKind(g, TCellType::ctRadioButton) && g->CellBoolean();
}

bool TZvStringGrid::SetRadioButtonState(int ACol, int ARow, bool State)
{
    // Sets one button without clearing the others in its column; SelectCellRadioButton is the
    // exclusive form.
    TCellGraphic* g = d->BaseGraphic(ACol, ARow);
    if (!IsKind(g, TCellType::ctRadioButton)) return false;
    if (g->CellBoolean() != State) {
        g->SetCellBoolean(State);
        d->RepaintObjectCell(ACol, ARow);
    }
    return true;
}

void TZvStringGrid::SetRadioButtonColumnIndex(int ACol, int Index)
{
    // Index is a row number: that row is checked and every other radio row in the column is
    // cleared. An Index outside the rows clears them all.
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (HasRadioButton(ACol, r)) SetRadioButtonState(ACol, r, r == Index);
}

int TZvStringGrid::GetRadioButtonColumnIndex(int ACol)
{
    // The first checked non-fixed row, or -1 when none is checked.
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (IsRadioButtonChecked(ACol, r)) return r;
    return -1;
}

bool TZvStringGrid::SelectCellRadioButton(int ACol, int ARow, bool ByUser)
{
    // Exclusive selection. An already checked button changes nothing and still returns true.
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!IsKind(g, TCellType::ctRadioButton)) return false;
    if (ByUser && !d->FControlLook->CheckAlwaysActive()) {
        bool allow = true;
        QueryCellEditable(ACol, ARow, allow);
        if (!allow) return false;
    }
    if (!g->CellBoolean()) {
        g->SetCellBoolean(true);
        d->RepaintObjectCell(ACol, ARow);
        // Clears the other buttons in the column from row 0, fixed rows included, repainting each
        // one it clears.
        for (int r = 0; r < RowCount(); ++r) {
            if (r == ARow) continue;
            TCellGraphic* other = d->GraphicOfKind(ACol, r, TCellType::ctRadioButton);
            if (!other || !other->CellBoolean()) continue;
            other->SetCellBoolean(false);
            d->RepaintObjectCell(ACol, r);
        }
    }
    return true;
}
