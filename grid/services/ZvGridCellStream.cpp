// The binary cell stream: its records, the writer of a rectangle and the reader that places a stream's cells.
// The layout is told in ZvGridCellStream.h.

#include "grid/services/ZvGridCellStream.h"
#include "grid/services/ZvGridTextFormats.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridUndo.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "platform/ComponentStream.h"
#include "platform/Files.h"
#include "platform/Grids.h"
#include "platform/Pictures.h"
#include "platform/ScopeGuard.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>

namespace {

// The 16-bit cell coordinates bound the rectangle; a header's counts are bound alike.
constexpr int MaxCoord = 65535;
// Coordinates run from 0 to MaxCoord, so one axis holds at most 65536 cells. A header's ColCount
// or RowCount may reach that number but not pass it.
constexpr int MaxCount = 65536;
// The largest cell stream read, from a file, the clipboard or a drop: 1 GB, what a copy of some ten million cells
// of text writes. Its counts and places are bound by the coordinates above, which keep the grid it sizes within the
// grid's own limits. Past either the stream is refused, naming its source, before the grid changes.
constexpr qint64 MaxStreamBytes = qint64(1) << 30;

// Holds the ID of every cell stream service alive in this process. The constructor adds a fresh ID
// and the destructor removes it. A stream whose header ID is still in the set was written by a
// live grid here.
std::set<quint32>& LiveIDs()
{
    // A function-local static, made on first call, so every service shares one set however early
    // it is built.
    static std::set<quint32> ids;
    return ids;
}

// ---- Identifiers of the enumerations --------------------------------------------------------------------------

constexpr std::array kAlignments{"taLeftJustify", "taRightJustify", "taCenter"};
// In each of these tables, position i holds the name of enumeration value i. Ident and FromIdent
// convert between value and name through that position, so the order must follow the
// enumeration's.
constexpr std::array kBrushStyles{"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                  "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
constexpr std::array kFontStyles{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// Editor names are written by name, not number. A stream read back maps each name to the editor at
// the same index.
constexpr std::array kEditors{
    "edNormal", "edSpinEdit", "edComboEdit", "edComboList", "edEditBtn", "edCheckBox", "edDateEdit",
    "edDateEditUpDown", "edTimeEdit", "edButton", "edDataCheckBox", "edNumeric", "edPositiveNumeric", "edFloat",
    "edCapital", "edMixedCase", "edPassword", "edUnitEditBtn", "edLowerCase", "edUpperCase", "edFloatSpinEdit",
    "edTimeSpinEdit", "edDateSpinEdit", "edNumericEditBtn", "edFloatEditBtn", "edCustom", "edRichEdit", "edNone",
    "edDateTimeEdit", "edValidChars", "edTrackbarDropDown", "edMemoDropDown", "edCalculatorDropDown",
    "edTimePickerDropDown", "edDetailDropDown", "edGridDropDown", "edColorPickerDropDown", "edImagePickerDropDown",
    "edZvGridDropDown", "edPositiveFloat", "edNumericUnitEditBtn", "edFloatUnitEditBtn", "edMaskEditBtn"};
// Checks at compile time that the editor table has one name per editor type. A type added without
// a name would otherwise shift or lose a name.
static_assert(kEditors.size() == EditorTypeCount);
constexpr std::array kGradients{"GradientVertical", "GradientHorizontal"};
constexpr std::array kVAlignments{"vtaTop", "vtaCenter", "vtaBottom"};
constexpr std::array kCellTypes{
    "ctBitmap", "ctIcon", "ctNone", "ctImageList", "ctCheckBox", "ctDataCheckBox", "ctRotated", "ctDataImage",
    "ctNode", "ctRadio", "ctEmpty", "ctImages", "ctPicture", "ctFilePicture", "ctValue", "ctProgress", "ctComment",
    "ctButton", "ctBitButton", "ctVirtCheckBox", "ctRowCheckBox", "ctProgressPie", "ctSummary", "ctRangeIndicator",
    "ctXPProgress", "ctInterface", "ctScrollbar", "ctRadioButton", "ctBalloon", "ctShape", "ctRating",
    "ctTriStateCheckBox", "ctExpand"};
// The same check for cell types: ctExpand is taken as the last value, so the table needs ctExpand
// + 1 names.
static_assert(kCellTypes.size() == std::size_t(TCellType::ctExpand) + 1);
constexpr std::array kCellVAligns{"vaTop", "vaBottom", "vaCenter", "vaUnderText", "vaAboveText", "vaFull"};
constexpr std::array kCellHAligns{"haLeft", "haRight", "haCenter", "haBeforeText", "haAfterText", "haFull"};
constexpr std::array kCheckStates{"cbUnchecked", "cbChecked", "cbGrayed"};

// Looks up the name of an enumeration value by its index. std::array::at throws std::out_of_range
// for a value past the table, instead of writing a wrong name.
template <class E, std::size_t N>
const char* Ident(E value, const std::array<const char*, N>& names)
{
    return names.at(std::size_t(value));
}

// Accepts only an identifier value and searches the table in order. The matching position is cast
// back to E, so "taCenter" gives TAlignment(2). An unknown name or a value of another type returns
// false and leaves out unchanged.
template <class E, std::size_t N>
bool FromIdent(const TRecordValue& v, const std::array<const char*, N>& names, E& out)
{
    if (v.Type != TValueType::vaIdent) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (v.Text == QLatin1String(names[i])) {
            out = E(i);
            return true;
        }
    }
    return false;
}

// Both bounds are inclusive. A non-integer value, or one outside [low, high], returns false and
// leaves out unchanged.
bool IntIn(const TRecordValue& v, qint64 low, qint64 high, qint64& out)
{
    if (!v.IsInteger() || v.Int < low || v.Int > high) return false;
    out = v.Int;
    return true;
}

// Narrows a stream integer to a C++ int only when it fits qint32. Larger values are refused rather
// than truncated.
bool Int32(const TRecordValue& v, int& out)
{
    qint64 x = 0;
    if (!IntIn(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), x)) return false;
    out = int(x);
    return true;
}

// Colours are written as signed 32-bit numbers (the system colours are negative), read back bit for bit.
bool Color(const TRecordValue& v, TColor& out)
{
    // The signed value is reinterpreted as unsigned bits, so -1 comes back as TColor 0xFFFFFFFF,
    // the same bits the writer's qint32 cast produced.
    int x = 0;
    if (!Int32(v, x)) return false;
    out = TColor(quint32(x));
    return true;
}

bool Boolean(const TRecordValue& v, bool& out)
{
    // Only a boolean-typed value is accepted. Any nonzero stored number reads as true.
    if (!v.IsBoolean()) return false;
    out = v.Int != 0;
    return true;
}

// Accepts a text value only. Integers and identifiers are refused, not converted.
bool TextOf(const TRecordValue& v, String& out)
{
    if (!v.IsText()) return false;
    out = v.Text;
    return true;
}

// Every check of a read stream fails through here. The load catches EZvGridError and passes the
// reason on with the stream's source name.
[[noreturn]] void Corrupt(const String& why)
{
    throw EZvGridError(QStringLiteral("Invalid cell stream: ") + why);
}

// ---- Cell properties -----------------------------------------------------------------------------------------

void WriteCellProperties(TRecordWriter& w, const TCellProperties& p)
{
    // Writes each property under its prefixed name. SetCellProperty strips the "CellProperties."
    // prefix on reading.
    w.WriteBoolean("CellProperties.IsBaseCell", p.IsBaseCell());
    w.WriteInteger("CellProperties.CellSpanX", p.CellSpanX());
    w.WriteInteger("CellProperties.CellSpanY", p.CellSpanY());
    w.WriteIdent("CellProperties.Alignment", Ident(p.Alignment(), kAlignments));
    // Colours are cast to qint32, so the full 32 bits survive as a signed integer; Color reads
    // them back bit for bit.
    w.WriteInteger("CellProperties.BorderColor", qint32(p.BorderColor()));
    w.WriteInteger("CellProperties.BorderWidth", p.BorderWidth());
    w.WriteInteger("CellProperties.BrushColor", qint32(p.BrushColor()));
    w.WriteInteger("CellProperties.BrushColorTo", qint32(p.BrushColorTo()));
    w.WriteIdent("CellProperties.BrushStyle", Ident(p.BrushStyle(), kBrushStyles));
    // The cell object is written as its raw integer. SetCellProperty restores it only when the
    // stream's ID belongs to a live service in this process; otherwise it reads as 0.
    w.WriteInteger("CellProperties.CellObject", qint64(p.CellObject()));
    w.WriteInteger("CellProperties.FontColor", qint32(p.FontColor()));
    // An empty font name is not written. On reading, a cell that already has properties then keeps
    // the font name it had.
    if (!p.FontName().isEmpty()) w.WriteString("CellProperties.FontName", p.FontName());
    w.WriteInteger("CellProperties.FontSize", p.FontSize());
    // The style set becomes a list of names in kFontStyles order. Index i is cast to TFontStyle,
    // so the table order must match the enumeration.
    std::vector<const char*> styles;
    for (std::size_t i = 0; i < kFontStyles.size(); ++i)
        if (p.FontStyle().Contains(TFontStyle(i))) styles.push_back(kFontStyles[i]);
    w.WriteSet("CellProperties.FontStyle", styles);
    w.WriteIdent("CellProperties.Editor", Ident(p.Editor(), kEditors));
    w.WriteIdent("CellProperties.GradientDirection", Ident(p.GradientDirection(), kGradients));
    w.WriteBoolean("CellProperties.ReadOnly", p.ReadOnly());
    w.WriteIdent("CellProperties.VAlignment", Ident(p.VAlignment(), kVAlignments));
    w.WriteBoolean("CellProperties.WordWrap", p.WordWrap());
    w.WriteInteger("CellProperties.NodeLevel", p.NodeLevel());
    // Only a control that has a name can be written; it travels as an identifier. Names are
    // converted to Latin-1, since identifiers are stored as 8-bit text.
    if (p.Control() && !p.Control()->Name().isEmpty()) {
        const QByteArray name = p.Control()->Name().toLatin1();
        w.WriteIdent("CellProperties.Control", name.constData());
    }
}

// Where a property of the record lands: checked against a scratch object first, then set on the cell's own.
struct TPropertyContext {
    bool RestoreObject = false;      // the stream came from a live grid of this process
    TComponent* NameRoot = nullptr;  // where a control named by the stream is looked for
};

// Checks one property value and, if it passes, sets it on p. Each line uses "check && (set,
// true)": the setter runs only after the check succeeds, and the comma makes the whole expression
// true. Returns false for a name without the prefix, an unknown field or a value that fails its
// range. The reader calls this on a scratch object to validate, then again on the real cell.
bool SetCellProperty(TCellProperties& p, const QByteArray& name, const TRecordValue& v, const TPropertyContext& ctx)
{
    // field is taken before the prefix test but is used only after it passes.
    const QByteArray field = name.mid(int(sizeof("CellProperties.")) - 1);
    if (!name.startsWith("CellProperties.")) return false;
    bool b = false;
    int i = 0;
    qint64 x = 0;
    TColor color = 0;
    String text;
    if (field == "IsBaseCell") return Boolean(v, b) && (p.SetIsBaseCell(b), true);
    // A span of -1 is allowed as well as 0 to 65535, the range the 16-bit coordinates allow.
    if (field == "CellSpanX") return IntIn(v, -1, MaxCoord, x) && (p.SetCellSpanX(int(x)), true);
    if (field == "CellSpanY") return IntIn(v, -1, MaxCoord, x) && (p.SetCellSpanY(int(x)), true);
    if (field == "Alignment") {
        TAlignment a{};
        return FromIdent(v, kAlignments, a) && (p.SetAlignment(a), true);
    }
    if (field == "BorderColor") return Color(v, color) && (p.SetBorderColor(color), true);
    // The border width is bounded at 1000, and the font size below at 16-bit signed. A value out
    // of range refuses the whole stream during checking, rather than being clamped.
    if (field == "BorderWidth") return IntIn(v, 0, 1000, x) && (p.SetBorderWidth(int(x)), true);
    if (field == "BrushColor") return Color(v, color) && (p.SetBrushColor(color), true);
    if (field == "BrushColorTo") return Color(v, color) && (p.SetBrushColorTo(color), true);
    if (field == "BrushStyle") {
        TBrushStyle s{};
        return FromIdent(v, kBrushStyles, s) && (p.SetBrushStyle(s), true);
    }
    // Any integer passes validation, but outside a stream from a live grid of this process the
    // object is set to 0, not to the stream's number.
    if (field == "CellObject") {
        if (!v.IsInteger()) return false;
        p.SetCellObject(ctx.RestoreObject ? std::uintptr_t(v.Int) : 0);
        return true;
    }
    if (field == "FontColor") return Color(v, color) && (p.SetFontColor(color), true);
    if (field == "FontName") return TextOf(v, text) && (p.SetFontName(text), true);
    if (field == "FontSize") return IntIn(v, -32768, 32767, x) && (p.SetFontSize(int(x)), true);
    // Each member of the set is wrapped as an identifier so FromIdent can check it. One unknown
    // style name refuses the property, and no style is set.
    if (field == "FontStyle") {
        if (v.Type != TValueType::vaSet) return false;
        TFontStyles styles;
        for (const String& m : v.Items) {
            TRecordValue one;
            one.Type = TValueType::vaIdent;
            one.Text = m;
            TFontStyle s{};
            if (!FromIdent(one, kFontStyles, s)) return false;
            styles.Include(s);
        }
        p.SetFontStyle(styles);
        return true;
    }
    if (field == "Editor") {
        TEditorType e{};
        return FromIdent(v, kEditors, e) && (p.SetEditor(e), true);
    }
    if (field == "GradientDirection") {
        TCellGradientDirection g{};
        return FromIdent(v, kGradients, g) && (p.SetGradientDirection(g), true);
    }
    if (field == "ReadOnly") return Boolean(v, b) && (p.SetReadOnly(b), true);
    if (field == "VAlignment") {
        TVAlignment a{};
        return FromIdent(v, kVAlignments, a) && (p.SetVAlignment(a), true);
    }
    if (field == "WordWrap") return Boolean(v, b) && (p.SetWordWrap(b), true);
    // The node level must fit an int and may not be negative.
    if (field == "NodeLevel") return Int32(v, i) && i >= 0 && (p.SetNodeLevel(i), true);
    // The name is looked up among the components of NameRoot, the grid's owner. A name that is
    // missing, or belongs to something other than a TControl, sets a null control; this still
    // counts as a valid property.
    if (field == "Control") {
        if (v.Type != TValueType::vaIdent) return false;
        TComponent* found = ctx.NameRoot ? ctx.NameRoot->FindComponent(v.Text) : nullptr;
        p.SetControl(dynamic_cast<TControl*>(found));
        return true;
    }
    return false;
}

// ---- Cell graphics -------------------------------------------------------------------------------------------

void WriteCellGraphic(TRecordWriter& w, const TCellGraphic& g)
{
    // Graphic fields are written with the "CellGraphic." prefix. Any payload goes into a separate
    // record after this one.
    w.WriteIdent("CellGraphic.CellType", Ident(g.CellType(), kCellTypes));
    w.WriteIdent("CellGraphic.CellVAlign", Ident(g.CellVAlign(), kCellVAligns));
    w.WriteIdent("CellGraphic.CellHAlign", Ident(g.CellHAlign(), kCellHAligns));
    w.WriteInteger("CellGraphic.CellIndex", g.CellIndex());
    w.WriteBoolean("CellGraphic.CellTransparent", g.CellTransparent());
    w.WriteBoolean("CellGraphic.CellCreated", g.CellCreated());
    w.WriteBoolean("CellGraphic.CellBoolean", g.CellBoolean());
    w.WriteIdent("CellGraphic.CellCheckBoxState", Ident(g.CellCheckBoxState(), kCheckStates));
    w.WriteInteger("CellGraphic.CellAngle", g.CellAngle());
    // A zero value and an empty text are not written. A fresh scratch graphic on reading keeps its
    // own defaults for them.
    if (g.CellValue() != 0) w.WriteDouble("CellGraphic.CellValue", g.CellValue());
    w.WriteInteger("CellGraphic.CellErrFrom", g.CellErrFrom());
    w.WriteInteger("CellGraphic.CellErrLen", g.CellErrLen());
    if (!g.CellText().isEmpty()) w.WriteString("CellGraphic.CellText", g.CellText());
}

// Works like SetCellProperty, for the graphic record. False means a name without the prefix, an
// unknown field or a bad value.
bool SetCellGraphicField(TCellGraphic& g, const QByteArray& name, const TRecordValue& v)
{
    if (!name.startsWith("CellGraphic.")) return false;
    const QByteArray field = name.mid(int(sizeof("CellGraphic.")) - 1);
    bool b = false;
    int i = 0;
    String text;
    if (field == "CellType") {
        TCellType t{};
        return FromIdent(v, kCellTypes, t) && (g.SetCellType(t), true);
    }
    if (field == "CellVAlign") {
        TCellVAlign a{};
        return FromIdent(v, kCellVAligns, a) && (g.SetCellVAlign(a), true);
    }
    if (field == "CellHAlign") {
        TCellHAlign a{};
        return FromIdent(v, kCellHAligns, a) && (g.SetCellHAlign(a), true);
    }
    if (field == "CellIndex") return Int32(v, i) && (g.SetCellIndex(i), true);
    if (field == "CellTransparent") return Boolean(v, b) && (g.SetCellTransparent(b), true);
    if (field == "CellCreated") return Boolean(v, b) && (g.SetCellCreated(b), true);
    if (field == "CellBoolean") return Boolean(v, b) && (g.SetCellBoolean(b), true);
    if (field == "CellCheckBoxState") {
        TCheckBoxState s{};
        return FromIdent(v, kCheckStates, s) && (g.SetCellCheckBoxState(s), true);
    }
    if (field == "CellAngle") return Int32(v, i) && (g.SetCellAngle(i), true);
    if (field == "CellValue") {
        // An integer value is taken as a double. A NaN or infinity is refused, so only finite
        // numbers reach the graphic.
        if (!v.IsReal() || !std::isfinite(v.IsInteger() ? double(v.Int) : v.Real)) return false;
        g.SetCellValue(v.IsInteger() ? double(v.Int) : v.Real);
        return true;
    }
    if (field == "CellErrFrom") return Int32(v, i) && (g.SetCellErrFrom(i), true);
    if (field == "CellErrLen") return Int32(v, i) && (g.SetCellErrLen(i), true);
    if (field == "CellText") return TextOf(v, text) && (g.SetCellText(text), true);
    return false;
}

// ---- Payloads ------------------------------------------------------------------------------------------------

enum class TPayload { None, Bitmap, Icon, Strings, Images, Picture, FilePicture };

// The cell types whose graphic carries objects that must be written out. ctBitButton shares the
// bitmap form. Every other type travels with its graphic fields alone.
TPayload PayloadOf(TCellType t)
{
    switch (t) {
    case TCellType::ctBitmap:
    case TCellType::ctBitButton: return TPayload::Bitmap;
    case TCellType::ctIcon: return TPayload::Icon;
    case TCellType::ctRadio: return TPayload::Strings;
    case TCellType::ctImages: return TPayload::Images;
    case TCellType::ctPicture: return TPayload::Picture;
    case TCellType::ctFilePicture: return TPayload::FilePicture;
    default: return TPayload::None;
    }
}

// The class name of each payload's record. Strings and Images share TGridSLIO; ReadPayload tells
// them apart by the cell type read just before.
const char* PayloadClass(TPayload p)
{
    switch (p) {
    case TPayload::Bitmap: return "TGridBMPIO";
    case TPayload::Icon: return "TGridIconIO";
    case TPayload::Strings:
    case TPayload::Images: return "TGridSLIO";
    case TPayload::Picture: return "TGridPicIO";
    case TPayload::FilePicture: return "TGridFilePicIO";
    case TPayload::None: break;
    }
    return "";
}

// A null image gives empty bytes. ImageOf reads empty bytes back as a null image, so an empty
// bitmap survives the trip.
QByteArray PngOf(const QImage& image)
{
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Clears image first, so a failed decode leaves no earlier picture behind. Empty input counts as
// success with a null image.
bool ImageOf(const QByteArray& png, QImage& image)
{
    image = QImage();
    return png.isEmpty() || DecodePng(png, image);
}

// Writes the payload record for the graphic's kind. When the object is missing or of another
// class, empty data is written, and the reader then makes an empty object.
void WritePayload(TRecordWriter& w, TPayload kind, const TCellGraphic& g)
{
    w.BeginRecord(PayloadClass(kind));
    switch (kind) {
    case TPayload::Bitmap: {
        const auto* bmp = dynamic_cast<const TBitmap*>(g.CellBitmap());
        w.WriteBinary("Bitmap.Data", bmp ? PngOf(bmp->Image()) : QByteArray());
        break;
    }
    case TPayload::Icon: {
        const auto* icon = dynamic_cast<const TIcon*>(g.CellIcon());
        w.WriteBinary("Icon.Data", icon ? PngOf(icon->Image()) : QByteArray());
        break;
    }
    case TPayload::Strings: {
        const auto* list = dynamic_cast<const TStringList*>(g.CellBitmap());
        w.WriteStringList("Strings.Strings", list ? list->ToQStringList() : QStringList());
        break;
    }
    case TPayload::Images: {
        // The integer list travels through its comma text. An empty list writes no lines, not one
        // empty line, which ReadPayload would refuse as a bad image index.
        const auto* list = dynamic_cast<const TIntList*>(g.CellBitmap());
        const String comma = list ? list->CommaText() : String();
        w.WriteStringList("Strings.Strings", comma.isEmpty() ? QStringList() : comma.split(u','));
        break;
    }
    case TPayload::Picture: {
        const auto* picture = dynamic_cast<const TPicture*>(g.CellBitmap());
        const TGraphic* graphic = picture ? picture->Graphic() : nullptr;
        if (const auto* bmp = dynamic_cast<const TBitmap*>(graphic)) {
            // The picture data is a byte giving the class name's length, then the name, then the
            // PNG bytes. ReadPayload takes it apart in that order. A graphic that is neither
            // bitmap nor icon writes no data at all.
            w.WriteBinary("Picture.Data", QByteArray("\x07TBitmap") + PngOf(bmp->Image()));
        } else if (const auto* icon = dynamic_cast<const TIcon*>(graphic)) {
            w.WriteBinary("Picture.Data", QByteArray("\x05TIcon") + PngOf(icon->Image()));
        }
        break;
    }
    case TPayload::FilePicture: {
        const auto* file = dynamic_cast<const TFilePicture*>(g.CellBitmap());
        // Only the file's name travels, not its contents. AttachPayload loads the file again where
        // the stream is read.
        if (file && !file->Filename().isEmpty()) w.WriteString("Picture.Filename", file->Filename());
        break;
    }
    case TPayload::None: break;
    }
    w.EndRecord();
}

// A payload as read and checked: decoded pictures, the lines, or the file name.
struct TPayloadData {
    TPayload Kind = TPayload::None;
    QImage Image;
    bool PictureIsIcon = false;
    bool HasPicture = false;
    QStringList Lines;
    String FileName;
};

// Checks the record's class against the payload kind. It also checks that each property is the one
// name this kind uses, and that each value decodes. If a property repeats, the last one wins.
// Nothing of the grid is touched here.
void ReadPayload(const TRecord& rec, TPayload kind, TPayloadData& out)
{
    out.Kind = kind;
    if (rec.ClassName != PayloadClass(kind)) Corrupt(QStringLiteral("a %1 record was expected").arg(PayloadClass(kind)));
    for (const TRecordProperty& prop : rec.Properties) {
        const TRecordValue& v = prop.Value;
        const bool known = (kind == TPayload::Bitmap && prop.Name == "Bitmap.Data") ||
                           (kind == TPayload::Icon && prop.Name == "Icon.Data") ||
                           ((kind == TPayload::Strings || kind == TPayload::Images) && prop.Name == "Strings.Strings") ||
                           (kind == TPayload::Picture && prop.Name == "Picture.Data") ||
                           (kind == TPayload::FilePicture && prop.Name == "Picture.Filename");
        if (!known) Corrupt(QStringLiteral("unknown property %1").arg(QString::fromLatin1(prop.Name)));
        if (kind == TPayload::Bitmap || kind == TPayload::Icon) {
            if (v.Type != TValueType::vaBinary || !ImageOf(v.Bytes, out.Image)) Corrupt(QStringLiteral("bad picture"));
        } else if (kind == TPayload::Strings || kind == TPayload::Images) {
            if (v.Type != TValueType::vaList) Corrupt(QStringLiteral("bad list"));
            out.Lines = v.Items;
            if (kind == TPayload::Images) {
                // Each line must read as an integer once trimmed: " 3" passes, while "3a" or an
                // empty line refuses the stream.
                for (const String& line : out.Lines) {
                    bool ok = false;
                    line.trimmed().toInt(&ok);
                    if (!ok) Corrupt(QStringLiteral("bad image index"));
                }
            }
        } else if (kind == TPayload::Picture) {
            if (v.Type != TValueType::vaBinary || v.Bytes.isEmpty()) Corrupt(QStringLiteral("bad picture"));
            // The first byte gives the name's length. With a length past the data, mid gives a
            // shorter name, which then fails the class check.
            const int nameLength = uchar(v.Bytes[0]);
            const QByteArray className = v.Bytes.mid(1, nameLength);
            if (className != "TBitmap" && className != "TIcon") Corrupt(QStringLiteral("bad picture class"));
            // Data that ends right after the name gives a null image. HasPicture is still set, so
            // the picture is made with an empty bitmap or icon.
            if (!ImageOf(v.Bytes.mid(1 + nameLength), out.Image)) Corrupt(QStringLiteral("bad picture"));
            out.PictureIsIcon = className == "TIcon";
            out.HasPicture = true;
        } else {
            if (!TextOf(v, out.FileName)) Corrupt(QStringLiteral("bad file name"));
        }
    }
}

// ---- A stream as read -----------------------------------------------------------------------------------------

// What only cells with properties carry, apart: most cells are text alone, and a stream of millions of them should
// cost little more than their texts.
struct TStreamCellLook {
    // Properties are kept as the checked name-value records, not as objects. ApplyStreamCellLook
    // replays them on the destination cell later, so building a cell costs little until it is
    // placed.
    std::vector<TRecordProperty> Props;   // CellProperties.* as read and checked
    bool HasGraphic = false;
    std::vector<TRecordProperty> Graphic;   // CellGraphic.* as read and checked
    TCellType GraphicType = TCellType::ctNone;
    TPayloadData Payload;
};

struct TStreamCell {
    int Col = 0, Row = 0;
    String Text;
    bool HasProp = false;
    // Set only when HasProp is true. A text-only cell carries no look at all.
    std::unique_ptr<TStreamCellLook> Look;   // when HasProp
};

// Reads one record at pos and moves pos past it. With expected null, any class is accepted and the
// caller checks it.
TRecord NextRecord(const QByteArray& data, qsizetype& pos, const char* expected)
{
    TRecord rec;
    String error;
    if (!ReadRecord(data, pos, rec, error)) Corrupt(error);
    if (expected && rec.ClassName != expected) Corrupt(QStringLiteral("a %1 record was expected").arg(expected));
    return rec;
}

// Fills h from the TGridPropIO record. Properties it does not contain keep THeader's defaults. An
// unknown property, a wrong type or an out-of-range value fails with a message.
bool HeaderOf(const TRecord& rec, TZvGridCellStream::THeader& h, String& error)
{
    if (rec.ClassName != "TGridPropIO") {
        error = QStringLiteral("a TGridPropIO record was expected");
        return false;
    }
    for (const TRecordProperty& prop : rec.Properties) {
        const TRecordValue& v = prop.Value;
        qint64 x = 0;
        bool ok = true;
        if (prop.Name == "ColCount" || prop.Name == "RowCount") {
            // A count above the bound gets its own message naming the count. A negative count
            // fails IntIn below and is reported as a bad header property.
            if (v.IsInteger() && v.Int > MaxCount) {
                error = QStringLiteral("the header counts %1 %2, and a stream holds at most %3")
                            .arg(v.Int)
                            .arg(prop.Name == "ColCount" ? QStringLiteral("columns") : QStringLiteral("rows"))
                            .arg(MaxCount);
                return false;
            }
            ok = IntIn(v, 0, MaxCount, x) && ((prop.Name == "ColCount" ? h.ColCount : h.RowCount) = int(x), true);
        }
        else if (prop.Name == "ColWidths") ok = TextOf(v, h.ColWidths);
        else if (prop.Name == "RowHeights") ok = TextOf(v, h.RowHeights);
        else if (prop.Name == "FullGrid") ok = Boolean(v, h.FullGrid);
        else if (prop.Name == "ID") ok = IntIn(v, std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max(), x) && (h.ID = quint32(x), true);
        else ok = false;
        if (!ok) {
            error = QStringLiteral("bad header property %1").arg(QString::fromLatin1(prop.Name));
            return false;
        }
    }
    return true;
}

// "w1,w2,...": every entry a size from 0 to 65535.
std::vector<int> SizesOf(const String& text)
{
    // "64,20" gives {64, 20}. An empty text gives no sizes. Any part that is not a number from 0
    // to 65535, such as the empty middle of "64,,20", refuses the stream.
    std::vector<int> sizes;
    if (text.isEmpty()) return sizes;
    for (const QStringView part : QStringView(text).split(u',')) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 0 || n > MaxCoord) Corrupt(QStringLiteral("bad sizes"));
        sizes.push_back(n);
    }
    return sizes;
}

// One cell's records: its text, and its properties, graphic and payload when it has them, each checked.
TStreamCell ReadStreamCell(const QByteArray& data, qsizetype& pos, TCellProperties& scratchProps,
                           const TPropertyContext& ctx)
{
    TStreamCell cell;
    // Every cell starts with a TGridCellIO record. Its optional records follow in a fixed order:
    // properties if HasProp, the graphic if HasGraphic, and a payload if the graphic's type
    // carries one.
    const TRecord rec = NextRecord(data, pos, "TGridCellIO");
    bool seenCol = false, seenRow = false;
    for (const TRecordProperty& prop : rec.Properties) {
        qint64 x = 0;
        bool ok = true;
        if (prop.Name == "Col") {
            // The assignment records whether Col was valid. A missing or invalid Col or Row
            // refuses the cell after the loop.
            ok = seenCol = IntIn(prop.Value, 0, MaxCoord, x);
            cell.Col = int(x);
        } else if (prop.Name == "Row") {
            ok = seenRow = IntIn(prop.Value, 0, MaxCoord, x);
            cell.Row = int(x);
        } else if (prop.Name == "Cell") ok = TextOf(prop.Value, cell.Text);
        else if (prop.Name == "HasProp") ok = Boolean(prop.Value, cell.HasProp);
        else ok = false;
        if (!ok) Corrupt(QStringLiteral("bad cell property %1").arg(QString::fromLatin1(prop.Name)));
    }
    if (!seenCol || !seenRow) Corrupt(QStringLiteral("a cell without its column or row"));
    if (cell.HasProp) {
        cell.Look = std::make_unique<TStreamCellLook>();
        TStreamCellLook& look = *cell.Look;
        const TRecord props = NextRecord(data, pos, "TGridCellPropIO");
        for (const TRecordProperty& prop : props.Properties) {
            if (prop.Name == "HasGraphic") {
                if (!Boolean(prop.Value, look.HasGraphic)) Corrupt(QStringLiteral("bad HasGraphic"));
            } else if (SetCellProperty(scratchProps, prop.Name, prop.Value, ctx)) {
                look.Props.push_back(prop);
            } else {
                Corrupt(QStringLiteral("bad property %1").arg(QString::fromLatin1(prop.Name)));
            }
        }
        if (look.HasGraphic) {
            const TRecord graphic = NextRecord(data, pos, "TGridGraphicIO");
            // A fresh scratch graphic per cell, so its CellType is this record's own. That type
            // decides whether a payload record follows.
            TCellGraphic scratch;
            for (const TRecordProperty& prop : graphic.Properties) {
                if (!SetCellGraphicField(scratch, prop.Name, prop.Value))
                    Corrupt(QStringLiteral("bad property %1").arg(QString::fromLatin1(prop.Name)));
            }
            look.Graphic = graphic.Properties;
            look.GraphicType = scratch.CellType();
            const TPayload payload = PayloadOf(scratch.CellType());
            if (payload != TPayload::None) ReadPayload(NextRecord(data, pos, nullptr), payload, look.Payload);
        }
    }
    return cell;
}

// The objects of a graphic's payload, made anew for the cell (Col, Row) and the graphic's own.
void AttachPayload(TZvStringGrid& Grid, TCellGraphic& G, int Col, int Row, const TPayloadData& p)
{
    // Builds new objects for the graphic from the checked payload and hands each to the graphic's
    // setter.
    switch (p.Kind) {
    case TPayload::Bitmap: {
        auto* bmp = new TBitmap();
        if (!p.Image.isNull()) bmp->SetImage(p.Image);
        G.SetCellBitmap(bmp);
        break;
    }
    case TPayload::Icon: {
        auto* icon = new TIcon();
        if (!p.Image.isNull()) icon->SetImage(p.Image);
        G.SetCellIcon(icon);
        break;
    }
    case TPayload::Strings: {
        auto* list = new TStringList();
        for (const String& line : p.Lines) list->Add(line);
        G.SetCellBitmap(list);
        break;
    }
    case TPayload::Images: {
        // The integer list is made for the destination cell. Its change handler forwards to the
        // grid with that cell's column and row, so the grid hears of later edits to the list.
        auto* list = new TIntList(Col, Row);
        for (const String& line : p.Lines) list->Add(line.trimmed().toInt());
        list->SetOnChange(
            [owner = &Grid](TObject* Sender, int ac, int ar) { owner->CellIntListChanged(Sender, ac, ar); });
        G.SetCellBitmap(list);
        break;
    }
    case TPayload::Picture: {
        auto* picture = new TPicture();
        if (p.HasPicture && p.PictureIsIcon) picture->Icon()->SetImage(p.Image);
        else if (p.HasPicture) picture->Bitmap()->SetImage(p.Image);
        G.SetCellBitmap(picture);
        break;
    }
    case TPayload::FilePicture: {
        auto* file = new TFilePicture();
        // A picture file that is not there (the stream came from elsewhere) leaves the picture empty.
        try {
            if (!p.FileName.isEmpty()) file->SetFilename(p.FileName);
        } catch (const Exception&) {
        }
        G.SetCellBitmap(file);
        break;
    }
    case TPayload::None: break;
    }
    // The writer includes a payload graphic only when CellCreated is set, so a graphic that gets a
    // payload is marked created again.
    if (p.Kind != TPayload::None) G.SetCellCreated(true);
}

// A cell's properties, and its graphic with the graphic's payload, set on the cell (col, row).
void ApplyStreamCellLook(TZvStringGrid& grid, int col, int row, const TStreamCellLook& look, const TPropertyContext& ctx)
{
    // The record sets the whole look: a cell without properties gets them with the plain look, the program's look
    // handlers not asked in the middle of the change.
    if (!grid.HasCellObject(col, row)) grid.SetCellProperties(col, row, new TCellProperties(&grid, col, row));
    // The checked records are applied in stream order. Fields the stream leaves out keep the
    // cell's existing values, or the fresh object's defaults.
    TCellProperties* props = grid.GetCellProperties(col, row);
    for (const TRecordProperty& prop : look.Props) SetCellProperty(*props, prop.Name, prop.Value, ctx);
    // The owner becomes the destination cell, wherever the cell was in the stream.
    props->SetOwnerCol(col);
    props->SetOwnerRow(row);
    // A graphic whose object lives elsewhere (an interfaced object, a balloon's texts) cannot travel.
    if (!look.HasGraphic || look.GraphicType == TCellType::ctInterface || look.GraphicType == TCellType::ctBalloon)
        return;
    // The graphic is attached fresh before its fields are replayed. If the grid gives none back,
    // the properties stay and the graphic is skipped.
    grid.AttachNewCellGraphic(col, row);
    TCellGraphic* g = grid.GetCellGraphic(col, row);
    if (!g) return;
    for (const TRecordProperty& prop : look.Graphic) SetCellGraphicField(*g, prop.Name, prop.Value);
    AttachPayload(grid, *g, col, row, look.Payload);
}

// The whole stream as read and checked, before anything of the grid changes.
struct TStreamRead {
    TZvGridCellStream::THeader Header;
    std::vector<int> ColWidths, RowHeights;
    TPropertyContext Ctx;
    std::vector<TStreamCell> Cells;
};

// Reads the header and every cell; a stream that is cut short, broken or out of bounds raises EZvGridError.
void ReadWholeStream(const QByteArray& data, TZvStringGrid& grid, TStreamRead& out)
{
    // The first record must be the header. NextRecord accepts any class here, and HeaderOf reports
    // a wrong one with its own message.
    qsizetype pos = 0;
    {
        const TRecord rec = NextRecord(data, pos, nullptr);
        String error;
        if (!HeaderOf(rec, out.Header, error)) Corrupt(error);
    }
    out.ColWidths = SizesOf(out.Header.ColWidths);
    out.RowHeights = SizesOf(out.Header.RowHeights);
    // The cell object numbers are kept only when the header's ID names a live service in this
    // process.
    out.Ctx.RestoreObject = TZvGridCellStream::IsLiveID(out.Header.ID);
    out.Ctx.NameRoot = grid.Owner();
    // The header's counts bound the number of cells: a 3 by 2 header allows at most 6 cells, and a
    // seventh refuses the stream. With a count of 0, no cell is allowed.
    const qint64 maxCells = qint64(out.Header.ColCount) * out.Header.RowCount;
    TCellProperties scratchProps(&grid, 0, 0);
    // Reading continues while two or more bytes remain, so a single trailing byte is not read as a
    // record.
    while (data.size() - pos >= 2) {
        if (qint64(out.Cells.size()) >= maxCells) Corrupt(QStringLiteral("more cells than the header counts"));
        out.Cells.push_back(ReadStreamCell(data, pos, scratchProps, out.Ctx));
    }
}

// A cell of the stream and the grid cell it goes to.
struct TPlacedCell {
    std::size_t Index;
    int Col, Row;
};

// Where each cell of a stream read at Point goes, asked of the program before anything changes: Accept (a paste's
// or drop's, which asks the program's editability and fixed-cell handlers) for each, then the merged runs the cells
// break are split. The grid is whole between any two handlers; StillThere raises once the program deleted it.
std::vector<TPlacedCell> PlaceCells(TZvStringGrid& grid, const TStreamRead& read, TPoint Point,
                                    const std::function<bool(int, int)>& Accept, const std::function<void()>& StillThere)
{
    std::vector<TPlacedCell> placed;
    // Every cell moves by the offset that brings the first cell to Point. If the first cell was
    // (2,5) and Point is (10,1), a cell at (3,6) goes to shown column 11, row 2.
    const TPoint origin = read.Cells.empty() ? TPoint{0, 0} : TPoint{read.Cells.front().Col, read.Cells.front().Row};
    for (std::size_t i = 0; i < read.Cells.size(); ++i) {
        const TStreamCell& cell = read.Cells[i];
        const qint64 shown = qint64(cell.Col) + Point.X - origin.X;
        const qint64 r = qint64(cell.Row) + Point.Y - origin.Y;
        // Shown columns become real ones through the hidden-column map. Cells outside the grid or
        // beyond the store's limits are dropped quietly, not refused.
        if (shown < 0 || shown >= TGridCellStore::MaxCols) continue;
        const qint64 c = grid.RealColIndex(int(shown));
        if (c < 0 || r < 0 || c >= grid.AllColCount() || r >= grid.RowCount()) continue;
        if (c >= TGridCellStore::MaxCols || r >= TGridCellStore::MaxRows) continue;
        if (Accept) {
            // StillThere runs after every Accept call, because the handler may have deleted the
            // grid. Accept's answer is used only after the grid is known to still exist.
            const bool take = Accept(int(c), int(r));
            StillThere();
            if (!take) continue;
        }
        placed.push_back(TPlacedCell{i, int(c), int(r)});
    }
    // A paste's value goes into the record it covers: the run it breaks splits, and the grid stays whole.
    if (Accept) {
        for (const TPlacedCell& p : placed) {
            // Bounds are checked again before splitting, because an Accept handler may have made
            // the grid smaller. Splitting a merged run makes the placed cell a cell of its own to
            // write into.
            if (p.Col >= grid.AllColCount() || p.Row >= grid.RowCount()) continue;
            if (grid.IsMergedNonBaseCell(p.Col, p.Row)) grid.SplitCells(p.Col, p.Row);
            StillThere();
        }
    }
    return placed;
}

// The change of a whole grid's stream: the grid takes the stream's shape, each cell its saved column.
void FillWholeGrid(TZvStringGrid& grid, const TStreamRead& read, const TSavedColumns& saved)
{
    // A stream written without the fixed cells counts only the normal area, while its cells keep their own
    // places: the grid is made large enough for both.
    int cols = read.Header.ColCount, rows = read.Header.RowCount;
    // cols and rows become the header counts or the last cell's place plus one, whichever is
    // larger. WriteRect writes row by row, so its last cell has the largest column and row. A
    // header of 3 columns whose cells run from column 1 to 3 gives 4 columns.
    TPoint origin{0, 0};
    if (!read.Cells.empty()) {
        origin = TPoint{read.Cells.front().Col, read.Cells.front().Row};
        cols = std::max(cols, read.Cells.back().Col + 1);
        rows = std::max(rows, read.Cells.back().Row + 1);
    }
    // Nodes and all row contents are cleared before the grid is resized to the stream's shape.
    grid.RemoveAllNodes();
    grid.ClearRows(0, grid.RowCount());
    grid.SetRowCount(rows);
    grid.SetColCount(saved.ShownFor(cols));
    // Widths start at the first cell's column and go through the saved-column map, so hidden
    // columns get their widths too. Heights start at the first cell's row.
    for (std::size_t i = 0; i < read.ColWidths.size() && origin.X + int(i) < saved.All(); ++i)
        saved.SetWidth(origin.X + int(i), read.ColWidths[i]);
    for (std::size_t i = 0; i < read.RowHeights.size() && origin.Y + int(i) < grid.RowCount(); ++i)
        grid.SetRowHeights(origin.Y + int(i), read.RowHeights[i]);
    int lastRow = -1;
    for (const TStreamCell& cell : read.Cells) {
        if (cell.Col >= TGridCellStore::MaxCols) continue;
        // Each cell's column is mapped to a real one as a saved column. Cells the map or the grid
        // cannot hold are skipped.
        const qint64 c = saved.Real(cell.Col);
        if (c < 0 || c >= grid.AllColCount() || cell.Row >= grid.RowCount() || c >= TGridCellStore::MaxCols) continue;
        // std::exchange stores the new row and returns the old one. The new-row notice therefore
        // fires once for each change of row, not for each cell.
        if (cell.Row != std::exchange(lastRow, cell.Row))
            grid.ImportNotification(TGridImportState::isImportNewRow, cell.Row);
        grid.SetCellEx(int(c), cell.Row, cell.Text);
        if (cell.Look) ApplyStreamCellLook(grid, int(c), cell.Row, *cell.Look, read.Ctx);
    }
}

// The change of a stream read at a point, into the cells placed before; no program handler runs in it. A cell the
// program moved out of reach meanwhile (it cut the rows, merged the cell again) is passed over.
void FillPlacedCells(TZvStringGrid& grid, const TStreamRead& read, const std::vector<TPlacedCell>& placed, bool Paste)
{
    // Undo is recorded only for a paste. A load at a point with no Accept records nothing.
    TZvGridUndoRedo* undo = Paste ? grid.UndoRedo() : nullptr;
    // A paste's texts are one undo step; the looks it brings stay when it is undone.
    if (undo) undo->StartSequence();
    // The scope guard ends the undo sequence even when a cell throws, so the sequence never stays
    // open.
    const TScopeExit sequenceEnds([&] {
        if (undo) undo->StopSequence();
    });
    int lastRow = -1;
    for (const TPlacedCell& p : placed) {
        if (p.Col >= grid.AllColCount() || p.Row >= grid.RowCount()) continue;
        // A cell merged again after PlaceCells split it is passed over rather than written into
        // the merged run.
        if (Paste && grid.IsMergedNonBaseCell(p.Col, p.Row)) continue;
        const TStreamCell& cell = read.Cells[p.Index];
        if (p.Row != std::exchange(lastRow, p.Row)) grid.ImportNotification(TGridImportState::isImportNewRow, p.Row);
        // The stored text is what the value replaces, and what an undo puts back.
        if (undo) undo->RegisterChange(p.Col, p.Row, grid.GetGridCell(p.Col, p.Row), cell.Text);
        grid.SetCellEx(p.Col, p.Row, cell.Text);
        if (cell.Look) ApplyStreamCellLook(grid, p.Col, p.Row, *cell.Look, read.Ctx);
    }
}

}   // namespace

// ---- The service ---------------------------------------------------------------------------------------------

TZvGridCellStream::TZvGridCellStream(TZvStringGrid* AGrid) : TZvGridService(AGrid)
{
    // Draws random IDs until one is nonzero and not used by a live service. Zero is never given
    // out, so IsLiveID can treat it as no ID.
    do {
        FID = QRandomGenerator::system()->generate();
    } while (FID == 0 || LiveIDs().count(FID) > 0);
    LiveIDs().insert(FID);
}

// Removes the ID, so streams this grid wrote no longer restore cell objects once it is gone.
TZvGridCellStream::~TZvGridCellStream() { LiveIDs().erase(FID); }

bool TZvGridCellStream::IsLiveID(quint32 ID) { return ID != 0 && LiveIDs().count(ID) > 0; }

// Reads only the first record and checks it as a header. Header is reset first, so a failed read
// leaves defaults, not earlier values.
bool TZvGridCellStream::ReadHeader(const QByteArray& Data, THeader& Header, String& Error)
{
    qsizetype pos = 0;
    TRecord rec;
    Header = THeader();
    return ReadRecord(Data, pos, rec, Error) && HeaderOf(rec, Header, Error);
}

// The service is made on the first call and kept in the grid's private data.
TZvGridCellStream& TZvStringGrid::CellStreamService() const { return MadeOnFirstUse(d->FCellStreamService, this); }
// The deleter the grid's private data uses to destroy the service.
void TServiceEnd::operator()(TZvGridCellStream* Service) const { delete Service; }

// The grid's binary stream methods each forward to the service, which is made on first use.
void TZvStringGrid::SaveRectToBinStream(TRect Rect, QIODevice* Stream)
{
    CellStreamService().SaveRectToBinStream(Rect, Stream);
}
void TZvStringGrid::SaveToBinStream(QIODevice* Stream) { CellStreamService().SaveToBinStream(Stream); }
void TZvStringGrid::SaveToBinFile(const String& FileName) { CellStreamService().SaveToBinFile(FileName); }
// The shorter overloads pass null for Accept and Prepare. Without Accept, a full-grid stream
// replaces the whole grid and merged cells are not split.
void TZvStringGrid::LoadAtPointFromBinStream(TPoint Point, QIODevice* Stream)
{
    CellStreamService().LoadAtPointFromBinStream(Point, Stream, nullptr, nullptr);
}
void TZvStringGrid::LoadAtPointFromBinStream(TPoint Point, QIODevice* Stream,
                                             const std::function<bool(int, int)>& Accept)
{
    CellStreamService().LoadAtPointFromBinStream(Point, Stream, Accept, nullptr);
}
void TZvStringGrid::LoadAtPointFromBinStream(TPoint Point, QIODevice* Stream,
                                             const std::function<bool(int, int)>& Accept,
                                             const std::function<void()>& Prepare)
{
    CellStreamService().LoadAtPointFromBinStream(Point, Stream, Accept, Prepare);
}
void TZvStringGrid::LoadFromBinStream(QIODevice* Stream) { CellStreamService().LoadFromBinStream(Stream); }
void TZvStringGrid::LoadFromBinFile(const String& FileName) { CellStreamService().LoadFromBinFile(FileName); }

// ---- Writing -------------------------------------------------------------------------------------------------

void TZvGridCellStream::SaveRectToBinStream(TRect Rect, QIODevice* Stream)
{
    // Writes the rectangle in shown columns. TSavedColumns built with false maps them for this
    // rectangle.
    WriteRect(Rect, TSavedColumns(*FGrid, false), Stream);
}

void TZvGridCellStream::WriteRect(TRect Rect, const TSavedColumns& Columns, QIODevice* Stream)
{
    TZvStringGrid& g = *FGrid;
    // The cells' coordinates are 16-bit numbers: a cell beyond them cannot be carried, and is refused rather
    // than written under a wrapped number.
    if (Rect.Left < 0 || Rect.Top < 0) throw EZvGridError(QStringLiteral("Cell coordinates below 0 cannot be stored"));
    if (Rect.Right > MaxCoord || Rect.Bottom > MaxCoord)
        throw EZvGridError(QStringLiteral("Cell coordinates above 65535 cannot be stored"));
    // A rectangle with Right before Left, or Bottom before Top, gives a count of 0, not a negative
    // one.
    const int cols = std::max(0, Rect.Right - Rect.Left + 1);
    const int rows = std::max(0, Rect.Bottom - Rect.Top + 1);
    QStringList widths, heights;
    for (int c = Rect.Left; c <= Rect.Right; ++c) widths.append(QString::number(Columns.Width(c)));
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) heights.append(QString::number(g.RowHeights(r)));
    const bool fixedToo = g.SaveFixedCells();
    const int allCols = Columns.All();
    // The stream counts as a full grid when the rectangle covers every row and column of the saved
    // area. For example, a grid of 10 rows with 1 fixed row, saved without fixed cells, is full
    // when the rectangle spans 9 rows.
    const bool full = fixedToo ? rows == g.RowCount() && cols == allCols
                               : rows == g.RowCount() - g.FixedRows() && cols == allCols - g.FixedCols();

    QByteArray out;
    TRecordWriter w(out);
    w.BeginRecord("TGridPropIO");
    w.WriteInteger("ColCount", cols);
    w.WriteInteger("RowCount", rows);
    if (!widths.isEmpty()) w.WriteString("ColWidths", widths.join(u','));
    if (!heights.isEmpty()) w.WriteString("RowHeights", heights.join(u','));
    w.WriteBoolean("FullGrid", full);
    // The ID is stored as qint32; HeaderOf takes the signed range back to the same quint32.
    w.WriteInteger("ID", qint32(ID()));
    w.EndRecord();

    TZvGridTextFormats& progress = g.TextFormatsService();
    progress.StartProgress();
    g.ExportNotification(TGridExportState::esExportStart, Rect.Top);
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) {
        g.ExportNotification(TGridExportState::esExportNewRow, r);
        for (int c = Rect.Left; c <= Rect.Right; ++c) {
            const int rc = Columns.Real(c);
            // Every cell of the rectangle gets a record, even an empty one. Its text is written
            // only when not empty, and HasProp tells the reader whether more records follow.
            const bool hasProp = g.HasCellObject(rc, r);
            w.BeginRecord("TGridCellIO");
            w.WriteInteger("Col", c);
            w.WriteInteger("Row", r);
            const String text = g.GetCellEx(rc, r);
            if (!text.isEmpty()) w.WriteString("Cell", text);
            w.WriteBoolean("HasProp", hasProp);
            w.EndRecord();
            if (!hasProp) continue;
            const TCellType type = g.GetCellType(rc, r);
            TCellGraphic* graphic = g.GetCellGraphic(rc, r);
            const TPayload payload = PayloadOf(type);
            // A payload type's graphic is written only when its objects were created, since the
            // reader always expects a payload record after such a graphic. A ctEmpty graphic is
            // left out.
            const bool hasGraphic = graphic && type != TCellType::ctEmpty &&
                                    (payload == TPayload::None || graphic->CellCreated());
            w.BeginRecord("TGridCellPropIO");
            WriteCellProperties(w, *g.GetCellProperties(rc, r));
            w.WriteBoolean("HasGraphic", hasGraphic);
            w.EndRecord();
            if (!hasGraphic) continue;
            w.BeginRecord("TGridGraphicIO");
            WriteCellGraphic(w, *graphic);
            w.EndRecord();
            if (payload != TPayload::None) WritePayload(w, payload, *graphic);
        }
        // Rows map onto 0 to 100: with Top 0 and Bottom 4, row 2 reports 50. max(1, ...) avoids
        // dividing by zero for a single-row rectangle.
        progress.ReportProgress((r - Rect.Top) * 100.0 / std::max(1, Rect.Bottom - Rect.Top));
    }
    g.ExportNotification(TGridExportState::esExportDone, -1);
    // The whole stream is built in memory and written at once. A throw partway through writes
    // nothing to Stream.
    Stream->write(out);
}

void TZvGridCellStream::SaveToBinStream(QIODevice* Stream)
{
    TZvStringGrid& g = *FGrid;
    const TSavedColumns saved(g);
    // The rectangle runs from the first to the last saved column and over the grid's save rows.
    // The saved-column map is passed on so widths and cells come from the real columns.
    WriteRect(TRect{saved.First(), g.SaveStartRow(), saved.Last(), g.SaveEndRow()}, saved, Stream);
}

void TZvGridCellStream::SaveToBinFile(const String& FileName)
{
    // Built in memory first, then handed to SaveFileOrRaise.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToBinStream(&buffer);
    SaveFileOrRaise(FileName, buffer.data());
}

// ---- Reading -------------------------------------------------------------------------------------------------

void TZvGridCellStream::LoadAtPointFromBinStream(TPoint Point, QIODevice* Stream,
                                             const std::function<bool(int, int)>& Accept,
                                             const std::function<void()>& Prepare)
{
    TZvStringGrid& grid = *FGrid;
    // The guard tells later steps whether the grid still exists after a program handler has run.
    const TZvGridTextFormats::TLoadGuard guard(grid.TextFormatsService());
    const String source = StreamSourceName(*Stream);
    // The read is bounded by MaxStreamBytes before any parsing starts, and the source name goes
    // into any refusal.
    const QByteArray data = ReadBoundedStream(*Stream, MaxStreamBytes, source);

    // The whole stream is read and checked before anything of the grid changes; a refusal names the source.
    TStreamRead read;
    try {
        // A broken stream is refused here, naming its source, before any handler runs or the grid
        // changes.
        ReadWholeStream(data, grid, read);
    } catch (const EZvGridError& e) {
        RefuseLoad(source, e.Message());
    }

    // Raises once the program has deleted the grid. It is called after every handler that may run,
    // before the grid is touched again.
    const auto stillThere = [&] {
        if (!guard.GridAlive()) RefuseLoad(source, QStringLiteral("the grid was deleted while it was read"));
    };
    TZvGridTextFormats& progress = grid.TextFormatsService();
    progress.StartProgress();
    // Progress counts rows from the first cell's row. With firstRow 1 and a header of 4 rows, row
    // 3 reports 50.
    const int firstRow = read.Cells.empty() ? 0 : read.Cells.front().Row;
    // OnFileProgress hears the rows before the grid changes: no program handler runs while it changes.
    int lastRow = -1;
    for (const TStreamCell& cell : read.Cells) {
        // Without a progress handler this loop reports nothing. When there is one, it fires once
        // for each new row, all before the grid changes.
        if (!grid.OnFileProgress) break;
        if (cell.Row == std::exchange(lastRow, cell.Row)) continue;
        progress.ReportProgress((cell.Row - firstRow) * 100.0 / std::max(1, read.Header.RowCount));
        stillThere();
    }
    // What a paste or drop makes room with may run the program's handlers too, on a grid still whole.
    if (Prepare) {
        // Prepare runs the paste's or drop's own room-making. The grid is checked again
        // afterwards, since Prepare may have deleted it.
        Prepare();
        stillThere();
    }
    // The whole grid is replaced only for a full-grid stream loaded without Accept. A paste or
    // drop always goes cell by cell through PlaceCells, even with a full-grid stream.
    const bool wholeGrid = read.Header.FullGrid && !Accept;
    const std::vector<TPlacedCell> placed =
        wholeGrid ? std::vector<TPlacedCell>() : PlaceCells(grid, read, Point, Accept, stillThere);
    // A whole grid's cells go to the saved columns they came from.
    const TSavedColumns saved(grid);
    // Now the grid changes.
    grid.BeginUpdate();
    // EndUpdate runs even if filling throws, so the grid is never left in update mode.
    const TScopeExit endUpdate([&] { grid.EndUpdate(); });
    grid.ImportNotification(TGridImportState::isImportStart, -1);
    if (wholeGrid) FillWholeGrid(grid, read, saved);
    else FillPlacedCells(grid, read, placed, bool(Accept));
    grid.ImportNotification(TGridImportState::isImportDone, -1);
}

void TZvGridCellStream::LoadFromBinStream(QIODevice* Stream)
{
    // Loads at (0,0) with no Accept or Prepare. Node counts are then recomputed from the new
    // cells.
    LoadAtPointFromBinStream(TPoint{0, 0}, Stream, nullptr, nullptr);
    FGrid->RecountNodes();
}

void TZvGridCellStream::LoadFromBinFile(const String& FileName)
{
    // Read from the file itself, so that the stream's bound holds for the file and a refusal names it.
    QFile file;
    String why;
    // Only a regular file is opened. A failure is raised with the file's name and the reason.
    if (!OpenRegularFile(FileName, file, &why)) RaiseOpenError(FileName, why);
    // A file opened from its descriptor has no name of its own to give a refusal.
    file.setObjectName(FileName);
    // The object name lets the stream's source name be the file's name in any refusal.
    LoadFromBinStream(&file);
}
