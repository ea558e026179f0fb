// Layout persistence: column widths and positions in an INI file or the
// registry stand-in, the column state as one line of text, and the print
// settings in an INI section.

#include "grid/services/ZvGridLayout.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "platform/Files.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"
#include "platform/ColorNames.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

// The column-size settings are made with the service and owned by it through FColumnSize;
// ColumnSize hands out the plain pointer, which lasts as long as the service does.
TZvGridLayout::TZvGridLayout(TZvStringGrid* AGrid)
    : TZvGridService(AGrid), FColumnSize(std::make_unique<TColumnSize>(AGrid))
{
}

TZvGridLayout::~TZvGridLayout() = default;

// The grid's members of this service, by the names callers know.
TZvGridLayout& TZvStringGrid::LayoutService() const { return MadeOnFirstUse(d->FLayoutService, this); }
// The deleter the grid's holder calls for this service; it sits here, where TZvGridLayout is a
// complete type for delete.
void TServiceEnd::operator()(TZvGridLayout* Service) const { delete Service; }
// Asking the grid for the settings goes through LayoutService, so the first call makes the
// service.
TColumnSize* TZvGridProperties::ColumnSize() const { return Grid().LayoutService().ColumnSize(); }
// The pointer passed in is not kept: Assign is called on the service's own object, and Value stays
// the caller's.
void TZvGridProperties::SetColumnSize(TColumnSize* Value) { ColumnSize()->Assign(Value); }
// Each of these grid members only forwards to the service, which LayoutService makes on first use.
void TZvStringGrid::SaveColPositions() { LayoutService().SaveColPositions(); }
void TZvStringGrid::LoadColPositions() { LayoutService().LoadColPositions(); }
void TZvStringGrid::LoadColSizes() { LayoutService().LoadColSizes(); }
void TZvStringGrid::SaveColSizes() { LayoutService().SaveColSizes(); }
String TZvStringGrid::ColumnStatesToString() { return LayoutService().ColumnStatesToString(); }
void TZvStringGrid::StringToColumnStates(const String& Value) { LayoutService().StringToColumnStates(Value); }
void TZvStringGrid::SavePrintSettings(const String& Key, const String& Section)
{
    LayoutService().SavePrintSettings(Key, Section);
}
void TZvStringGrid::LoadPrintSettings(const String& Key, const String& Section)
{
    LayoutService().LoadPrintSettings(Key, Section);
}
void TZvStringGrid::SaveVisualProps(const String& FileName) { LayoutService().SaveVisualProps(FileName); }
void TZvStringGrid::LoadVisualProps(const String& FileName) { LayoutService().LoadVisualProps(FileName); }
bool TZvStringGrid::ColumnStoreUsable() const { return LayoutService().ColumnStoreUsable(); }

namespace {
// The storage behind ColumnSize: an INI file (read whole, written back whole)
// or the registry stand-in (written as values change, so loading writes nothing).
class TColumnStore {
public:
    // Location picks the store: clIniFile opens the INI file named by Key, and any other location
    // opens the registry store under Key. Exactly one of the two optionals is filled, and Read,
    // Write and Update depend on that.
    explicit TColumnStore(const TColumnSize& C) : FSection(C.Section())
    {
        if (C.Location() == TColumnSizeLocation::clIniFile) FIni.emplace(C.Key());
        else FRegistry.emplace(C.Key());
    }
    // Default comes back when the section has no such key, so a caller can pass the current value
    // to leave it unchanged.
    int Read(const String& Ident, int Default) const
    {
        return FIni ? FIni->ReadInteger(FSection, Ident, Default) : FRegistry->ReadInteger(FSection, Ident, Default);
    }
    void Write(const String& Ident, int Value)
    {
        if (FIni) FIni->WriteInteger(FSection, Ident, Value);
        else FRegistry->WriteInteger(FSection, Ident, Value);
    }
    // Loading writes an INI file back as well (a missing one is created empty);
    // a file that cannot be written is no reason to refuse the layout.
    void Update()
    {
        if (FIni) FIni->UpdateFile();
    }

private:
    // Every Read and Write of this store uses the same section, taken from the settings when the
    // store is made.
    String FSection;
    // Exactly one of FIni and FRegistry holds a value, chosen once in the constructor.
    std::optional<TMemIniFile> FIni;
    std::optional<TRegistryIniFile> FRegistry;
};

// The inverse of an order list: for each column number in turn, the positions holding it.
std::vector<int> InverseOrder(const TIntList& Order, int Columns)
{
    // For every column number p from 0 up, each index holding p is appended. Order {2,0,1} with 3
    // columns gives {1,2,0}. A number outside 0..Columns-1 is dropped, a repeated one gives two
    // entries and an absent one gives none, so the result can differ in length from Columns.
    std::vector<int> inverse;
    for (int p = 0; p < Columns; ++p)
        for (int i = 0; i < Order.Count(); ++i)
            if (Order[i] == p) inverse.push_back(i);
    return inverse;
}

// The list is cleared first, so it ends up holding exactly Values, in the same order.
void SetList(TIntList& List, const std::vector<int>& Values)
{
    List.Clear();
    for (int v : Values) List.Add(v);
}

// The stored column at each real position: the recorded order when the
// columns were moved, else the positions themselves. Widths are kept by
// stored column so that they follow their columns through a reorder that is
// loaded before or after them; a grid never moved writes the same keys as
// one that counts by position.
std::vector<int> StoredColumns(const TIntList& Order, int Columns)
{
    // The identity is filled first, and it is what comes back whenever Order cannot be trusted. A
    // negative Columns gives an empty result.
    std::vector<int> stored(std::size_t(std::max(Columns, 0)));
    for (int r = 0; r < Columns; ++r) stored[std::size_t(r)] = r;
    // An empty order list, as on a grid whose columns were never moved, never matches a positive
    // count, so it gives the identity.
    if (Order.Count() != Columns) return stored;
    std::vector<bool> seen(std::size_t(Columns), false);
    for (int r = 0; r < Columns; ++r) {
        const int k = Order[r];
        // A number out of range or seen twice means the list is not a permutation. It is ignored
        // as a whole rather than partly used.
        if (k < 0 || k >= Columns || seen[std::size_t(k)]) return stored;
        seen[std::size_t(k)] = true;
    }
    // Order {2,0,1} gives {2,0,1}: the column at real position 0 is stored column 2, so its width
    // goes under Col2.
    for (int r = 0; r < Columns; ++r) stored[std::size_t(r)] = Order[r];
    return stored;
}

// This is true when Values holds each of 0..size-1 exactly once. An empty vector counts as a
// permutation.
bool IsPermutation(const std::vector<int>& Values)
{
    std::vector<bool> seen(Values.size(), false);
    for (int v : Values) {
        if (v < 0 || v >= int(Values.size()) || seen[std::size_t(v)]) return false;
        seen[std::size_t(v)] = true;
    }
    return true;
}
}   // namespace

bool TZvGridLayout::ColumnStoreUsable() const
{
    // At design time nothing is read or written. An empty Key or Section leaves no place to store
    // anything, so every column save and load returns early.
    return !FGrid->Designing() && !FColumnSize->Key().isEmpty() && !FColumnSize->Section().isEmpty();
}

void TZvGridLayout::SaveColSizes()
{
    TZvStringGrid& g = *FGrid;
    if (!ColumnStoreUsable()) return;
    TColumnStore store(*FColumnSize);
    // The mapping is taken once, because saving widths moves no column.
    const std::vector<int> stored = StoredColumns(*g.ColumnOrder(), g.AllColCount());
    // A hidden column's width is not the user's arrangement: only shown ones are kept.
    for (int r = 0; r < g.AllColCount(); ++r)
        if (!g.IsHiddenColumn(r)) store.Write(QStringLiteral("Col%1").arg(stored[std::size_t(r)]), g.GetAllColWidths(r));
    // For an INI file the whole file is written back here. For the registry store the writes above
    // have already gone out.
    store.Update();
}

// A key that is missing reads back as the column's current width. Because of that, and because of
// the compare below, a column with no stored width is left untouched. Hidden columns are loaded
// too, although SaveColSizes skips them.
void TZvGridLayout::LoadColSizes()
{
    TZvStringGrid& g = *FGrid;
    if (!ColumnStoreUsable()) return;
    TColumnStore store(*FColumnSize);
    const std::vector<int> stored = StoredColumns(*g.ColumnOrder(), g.AllColCount());
    for (int r = 0; r < g.AllColCount(); ++r) {
        // The key is the stored column, not the position. With order {2,0,1}, position 0 reads
        // Col2, so a width follows its column whatever order is loaded after it.
        const int w = store.Read(QStringLiteral("Col%1").arg(stored[std::size_t(r)]), g.GetAllColWidths(r));
        if (w != g.GetAllColWidths(r)) g.SetAllColWidths(r, w);
    }
    store.Update();
}

void TZvGridLayout::SaveColPositions()
{
    TZvStringGrid& g = *FGrid;
    if (!ColumnStoreUsable()) return;
    TIntList* order = g.ColumnOrder();
    // An empty order list writes nothing and does not update the store, so Pos keys from an
    // earlier save stay as they were.
    if (order->Empty()) return;
    TColumnStore store(*FColumnSize);
    // Pos0..PosN-1 hold the order list entry by entry. With order {2,0,1} that is Pos0=2, Pos1=0,
    // Pos2=1.
    for (int i = 0; i < order->Count(); ++i) store.Write(QStringLiteral("Pos%1").arg(i), order->Items(i));
    store.Update();
}

void TZvGridLayout::LoadColPositions()
{
    TZvStringGrid& g = *FGrid;
    if (!ColumnStoreUsable()) return;
    TColumnStore store(*FColumnSize);
    // No Pos0 means no order was ever saved. The INI file is still written back, as any other load
    // does, and the grid keeps its order.
    if (store.Read(QStringLiteral("Pos0"), -1) == -1) {
        store.Update();
        return;
    }
    const int all = g.AllColCount();
    std::vector<int> saved;
    // Only keys Pos0 up to the grid's column count are read, and missing ones are skipped. A
    // shorter saved order therefore yields fewer than all entries and is refused below.
    for (int i = 0; i < all; ++i) {
        const int v = store.Read(QStringLiteral("Pos%1").arg(i), -1);
        if (v != -1) saved.push_back(v);
    }
    store.Update();
    // An order that does not name every column once (another grid's, a
    // hand-edited one) would put cells and widths under the wrong columns:
    // the grid keeps its own.
    if (int(saved.size()) != all || !IsPermutation(saved)) return;
    TIntList* order = g.ColumnOrder();
    // Columns are found by what they stored, so a grid already moved, or
    // with hidden columns, reaches the saved order from wherever it is; a
    // hidden column stays hidden as the same column.
    std::vector<int> hiddenStored;
    {
        // Hidden columns are recorded by stored column before UnHideColumnsAll changes which real
        // positions they occupy.
        const std::vector<int> stored = StoredColumns(*order, all);
        for (int r = 0; r < all; ++r)
            if (g.IsHiddenColumn(r)) hiddenStored.push_back(stored[std::size_t(r)]);
    }
    g.UnHideColumnsAll();
    std::vector<int> current;
    for (int i = 0; i < order->Count(); ++i) current.push_back(order->Items(i));
    // The moves below search StoredColumns of this list. A list that is not a full permutation
    // gives the identity there, and the grid's SetColumnOrder is called first.
    if (int(current.size()) != all || !IsPermutation(current)) g.SetColumnOrder();
    // Each target position takes its saved column, searched only from target onward because
    // earlier positions are already done. The mapping is taken afresh each pass, after the
    // previous move. For example, stored {2,0,1} and saved {0,1,2} moves 1 to 0, then 2 to 1.
    for (int target = 0; target < all; ++target) {
        const std::vector<int> stored = StoredColumns(*order, all);
        const auto at = std::find(stored.begin() + target, stored.end(), saved[std::size_t(target)]);
        const int from = int(at - stored.begin());
        if (from != target) g.MoveColumn(from, target);
    }
    // Once the columns stand in the saved order, the list is set to that order, so later saves and
    // StoredColumns see it.
    SetList(*order, saved);
    const std::vector<int> stored = StoredColumns(*order, all);
    // Hiding runs from the right, so every index still to be visited lies to the left of all
    // columns already hidden in this loop.
    for (int r = all - 1; r >= 0; --r)
        if (std::find(hiddenStored.begin(), hiddenStored.end(), stored[std::size_t(r)]) != hiddenStored.end())
            g.HideColumn(r);
}

String TZvGridLayout::ColumnStatesToString()
{
    TZvStringGrid& g = *FGrid;
    // The count covers shown and hidden columns. Positions past ColCount get DefaultColWidth,
    // since no width is read for them here.
    const int n = g.ColCount() + g.NumHiddenColumns();
    QStringList widths, order, visible;
    for (int i = 0; i < n; ++i) widths << String::number(i < g.ColCount() ? g.ColWidths(i) : g.DefaultColWidth());
    const TIntList* list = g.ColumnOrder();
    // An empty order list is written as the identity 0..n-1. A non-empty list is written as it
    // stands, and its length need not equal n.
    if (!list->Empty())
        for (int i = 0; i < list->Count(); ++i) order << String::number(list->Items(i));
    else
        for (int i = 0; i < n; ++i) order << String::number(i);
    for (int i = 0; i < n; ++i) visible << (g.IsHiddenColumn(i) ? QStringLiteral("0") : QStringLiteral("1"));
    // The result has the form count#widths#order#visible. Three shown columns of widths 64, 80 and
    // 50, never moved and none hidden, give "3#64,80,50#0,1,2#1,1,1".
    return String::number(n) + u'#' + widths.join(u',') + u'#' + order.join(u',') + u'#' + visible.join(u',');
}

void TZvGridLayout::StringToColumnStates(const String& Value)
{
    TZvStringGrid& g = *FGrid;
    // A value with no '#' is ignored as a whole, and the grid is left unchanged.
    if (!Value.contains(u'#')) return;
    const QStringList fields = Value.split(u'#');
    // A field past the end of the string reads as empty, so "3#64" has no order and no visibility.
    auto field = [&](int i) { return i < fields.size() ? fields[i] : String(); };
    // An empty field gives no entries. Every other entry goes through StrToInt, so text that is
    // not a number raises before the grid changes.
    auto entries = [](const String& f) {
        std::vector<int> out;
        if (f.isEmpty()) return out;
        for (const String& e : f.split(u',')) out.push_back(StrToInt(e.trimmed()));
        return out;
    };
    // Everything is read and checked before the grid changes: a malformed
    // state leaves the grid as it was.
    const int n = StrToInt(field(0).trimmed());
    // A count that is not a number has already raised in StrToInt. A negative count is refused
    // here.
    if (n < 0) throw EConvertError(QStringLiteral("'%1' is not a valid column count").arg(field(0)));
    const std::vector<int> orderField = entries(field(2));
    std::vector<int> order;
    // Entries of -1 are skipped, and at most n entries are taken. With n=3, "2,-1,0,1,4" gives
    // {2,0,1}.
    for (int v : orderField)
        if (v != -1 && int(order.size()) < n) order.push_back(v);
    // A non-empty order field must supply n usable entries. With n=3, "0,1" raises with index 2.
    if (!orderField.empty() && int(order.size()) < n)
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(order.size()));
    // An empty visibility field splits into one empty entry, which is not "0", so nothing is
    // hidden.
    const QStringList visible = field(3).split(u',');
    const std::vector<int> widths = entries(field(1));

    // From here on the grid changes. Everything read above has already passed its checks.
    TIntList* list = g.ColumnOrder();
    list->Clear();
    g.UnHideColumnsAll();
    g.SetColCount(n);
    // ResetColumnOrder is called while the list holds the inverse of the string's order; {2,0,1}
    // gives {1,2,0}. Afterwards the list is set to the string's order again.
    if (!order.empty()) {
        SetList(*list, order);
        SetList(*list, InverseOrder(*list, n));
        // If no entry of the order lies within 0..n-1, the inverse is empty and ResetColumnOrder
        // is not called.
        if (!list->Empty()) g.ResetColumnOrder();
        SetList(*list, order);
    }
    // Only the first n visibility entries count, and only an entry that reads "0" after trimming
    // hides its column. The loop runs from the right, as in LoadColPositions.
    for (int i = std::min<int>(n, int(visible.size())) - 1; i >= 0; --i)
        if (visible[i].trimmed() == u"0") g.HideColumn(i);

    TColumnSize* cs = FColumnSize.get();
    const bool stretch = cs->Stretch();
    if (stretch) {
        // A StretchColumn of -1 stands for the last column. The default width is taken from the
        // stretch column only when that index exists.
        const int sc = cs->StretchColumn() == -1 ? g.ColCount() - 1 : cs->StretchColumn();
        if (sc >= 0 && sc < g.ColCount()) g.SetDefaultColWidth(g.ColWidths(sc));
    }
    // Stretching is off while the stored widths are set and is put back as it was afterwards, so
    // the widths are set with stretching off.
    cs->SetStretch(false);
    // Widths beyond ColCount are ignored. When fewer widths are given, the remaining columns keep
    // their current width.
    for (int i = 0; i < g.ColCount() && i < int(widths.size()); ++i) g.SetColWidths(i, widths[std::size_t(i)]);
    cs->SetStretch(stretch);
}

// ---- Print settings ------------------------------------------------------------------------

namespace {
// Flags are stored as "Y" or "N". LoadPrintSettings treats only an exact "Y" as true.
String YN(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

int StyleBits(TFontStyles s)
{
    // Bold is 1, italic 2, underline 4 and strikeout 8, so bold with underline is stored as 5.
    int bits = 0;
    if (s.Contains(TFontStyle::fsBold)) bits |= 1;
    if (s.Contains(TFontStyle::fsItalic)) bits |= 2;
    if (s.Contains(TFontStyle::fsUnderline)) bits |= 4;
    if (s.Contains(TFontStyle::fsStrikeOut)) bits |= 8;
    return bits;
}

TFontStyles StyleFromBits(int bits)
{
    // This inverts StyleBits. Bits above 8 are ignored, so 21 reads back as bold with underline.
    TFontStyles s;
    if (bits & 1) s = s + TFontStyles{TFontStyle::fsBold};
    if (bits & 2) s = s + TFontStyles{TFontStyle::fsItalic};
    if (bits & 4) s = s + TFontStyles{TFontStyle::fsUnderline};
    if (bits & 8) s = s + TFontStyles{TFontStyle::fsStrikeOut};
    return s;
}

template <typename E> void SetOrdinal(const TMemIniFile& Ini, const String& S, const String& K, int Max, E Current,
                                     void (TPrintSettings::*Set)(E), TPrintSettings* P)
{
    // The current value is the default. A stored value outside 0..Max is not passed to the setter
    // at all: Borders=12 with Max 8 leaves the borders unchanged.
    const int v = Ini.ReadInteger(S, K, int(Current));
    if (v >= 0 && v <= Max) (P->*Set)(E(v));
}

// The three fonts of the settings with their key prefix, in file order.
std::array<std::pair<String, TFont*>, 3> PrintFonts(const TPrintSettings& P)
{
    return {{{QStringLiteral("Font"), P.Font()}, {QStringLiteral("HeaderFont"), P.HeaderFont()},
             {QStringLiteral("FooterFont"), P.FooterFont()}}};
}

// Only 1 through 6 name a position. Zero, a missing key and any other number give ppNone.
TPrintPosition PositionOf(int v) { return v >= 1 && v <= 6 ? TPrintPosition(v) : TPrintPosition::ppNone; }
}   // namespace

void TZvGridLayout::SavePrintSettings(const String& Key, const String& Section)
{
    // The file at Key is read whole, so other sections and other keys are written back with this
    // one.
    TMemIniFile ini(Key);
    const TPrintSettings* p = FGrid->PrintSettings();
    const String& s = Section;
    ini.WriteInteger(s, "ColumnSpacing", p->ColumnSpacing());
    ini.WriteInteger(s, "RowSpacing", p->RowSpacing());
    ini.WriteInteger(s, "TitleSpacing", p->TitleSpacing());
    ini.WriteInteger(s, "FixedHeight", p->FixedHeight());
    ini.WriteInteger(s, "FixedWidth", p->FixedWidth());
    ini.WriteString(s, "Centered", YN(p->Centered()));
    ini.WriteString(s, "NoAutoSize", YN(p->NoAutoSize()));
    ini.WriteString(s, "UseFixedHeight", YN(p->UseFixedHeight()));
    ini.WriteString(s, "UseFixedWidth", YN(p->UseFixedWidth()));
    ini.WriteString(s, "RepeatFixedRows", YN(p->RepeatFixedRows()));
    ini.WriteString(s, "RepeatFixedCols", YN(p->RepeatFixedCols()));
    ini.WriteString(s, "UseDisplFont", YN(p->UseDisplayFont()));
    ini.WriteString(s, "UseDefOrientation", YN(p->UseDefaultOrientation()));
    ini.WriteInteger(s, "Borders", int(p->Borders()));
    ini.WriteInteger(s, "BorderColor", int(p->BorderColor()));
    ini.WriteInteger(s, "BorderStyle", int(p->BorderStyle()));
    ini.WriteInteger(s, "Date", int(p->Date()));
    ini.WriteInteger(s, "PageNr", int(p->PageNr()));
    ini.WriteInteger(s, "Title", int(p->Title()));
    ini.WriteInteger(s, "Time", int(p->Time()));
    ini.WriteString(s, "DateFormat", p->DateFormat());
    ini.WriteString(s, "TitleText", p->TitleText());
    ini.WriteInteger(s, "FooterSize", p->FooterSize());
    ini.WriteInteger(s, "HeaderSize", p->HeaderSize());
    ini.WriteInteger(s, "LeftSize", p->LeftSize());
    ini.WriteInteger(s, "RightSize", p->RightSize());
    ini.WriteInteger(s, "FitToPage", int(p->FitToPage()));
    // Each font writes four keys under its prefix, such as FontName, FontSize, FontStyle and
    // FontColor, then HeaderFont and FooterFont in the same way.
    for (const auto& [k, f] : PrintFonts(*p)) {
        ini.WriteString(s, k + QStringLiteral("Name"), f->Name());
        ini.WriteInteger(s, k + QStringLiteral("Size"), f->Size());
        ini.WriteInteger(s, k + QStringLiteral("Style"), StyleBits(f->Style()));
        ini.WriteInteger(s, k + QStringLiteral("Color"), int(f->Color()));
    }
    ini.WriteString(s, "PageNumSep", p->PageNumSep());
    ini.WriteString(s, "PageSuffix", p->PageSuffix());
    ini.WriteString(s, "PagePrefix", p->PagePrefix());
    ini.WriteInteger(s, "Orientation", int(p->Orientation()));
    // A trailing line break is dropped, CRLF becomes LF, and each break is written as the two
    // characters backslash and n. This keeps several lines in one INI value: "A\r\nB\r\n" is
    // stored as A\nB.
    String lines = p->TitleLines()->Text();
    if (lines.endsWith(u'\n')) lines.chop(1);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\\n"));
    ini.WriteString(s, "TitleLines", lines);
    ini.WriteString(s, "PrintGraphics", YN(p->PrintGraphics()));
    // Nothing reaches the disk until this point. A failed update raises after every key has been
    // set in memory only.
    if (!ini.UpdateFile()) throw EFCreateError(QStringLiteral("Cannot Create file ") + Key);
}

void TZvGridLayout::LoadPrintSettings(const String& Key, const String& Section)
{
    TMemIniFile ini(Key);
    TPrintSettings* p = FGrid->PrintSettings();
    const String& s = Section;
    // Only an exact "Y" counts as true, so "y" or "Yes" read as false. def applies only when the
    // key is missing.
    auto yes = [&](const char* k, const char* def) { return ini.ReadString(s, k, def) == u"Y"; };
    p->SetColumnSpacing(ini.ReadInteger(s, "ColumnSpacing", 20));
    p->SetRowSpacing(ini.ReadInteger(s, "RowSpacing", 20));
    p->SetTitleSpacing(ini.ReadInteger(s, "TitleSpacing", 20));
    p->SetFixedHeight(ini.ReadInteger(s, "FixedHeight", 0));
    p->SetFixedWidth(ini.ReadInteger(s, "FixedWidth", 0));
    // Centered is the one flag whose default is "Y".
    p->SetCentered(yes("Centered", "Y"));
    p->SetNoAutoSize(yes("NoAutoSize", "N"));
    p->SetUseFixedHeight(yes("UseFixedHeight", "N"));
    p->SetUseFixedWidth(yes("UseFixedWidth", "N"));
    p->SetRepeatFixedRows(yes("RepeatFixedRows", "N"));
    p->SetRepeatFixedCols(yes("RepeatFixedCols", "N"));
    p->SetUseDisplayFont(yes("UseDisplFont", "N"));
    p->SetUseDefaultOrientation(yes("UseDefOrientation", "N"));
    SetOrdinal(ini, s, "Borders", 8, TPrintBorders::pbNoborder, &TPrintSettings::SetBorders, p);
    // Colors are not range-checked and go to the setter as stored.
    p->SetBorderColor(TColor(ini.ReadInteger(s, "BorderColor", 0)));
    SetOrdinal(ini, s, "BorderStyle", 6, TPenStyle::psSolid, &TPrintSettings::SetBorderStyle, p);
    p->SetDate(PositionOf(ini.ReadInteger(s, "Date", 0)));
    p->SetPageNr(PositionOf(ini.ReadInteger(s, "PageNr", 0)));
    p->SetTitle(PositionOf(ini.ReadInteger(s, "Title", 0)));
    p->SetTime(PositionOf(ini.ReadInteger(s, "Time", 0)));
    p->SetDateFormat(ini.ReadString(s, "DateFormat", String()));
    p->SetTitleText(ini.ReadString(s, "TitleText", String()));
    p->SetFooterSize(ini.ReadInteger(s, "FooterSize", 100));
    p->SetHeaderSize(ini.ReadInteger(s, "HeaderSize", 100));
    p->SetLeftSize(ini.ReadInteger(s, "LeftSize", 100));
    p->SetRightSize(ini.ReadInteger(s, "RightSize", 100));
    SetOrdinal(ini, s, "FitToPage", 4, TFitToPage::fpNever, &TPrintSettings::SetFitToPage, p);
    // A missing font key falls back to Arial, size 10, no style and color 0.
    for (const auto& [k, f] : PrintFonts(*p)) {
        f->SetName(ini.ReadString(s, k + QStringLiteral("Name"), QStringLiteral("Arial")));
        f->SetSize(ini.ReadInteger(s, k + QStringLiteral("Size"), 10));
        // The stored style is the whole style: a plain font does not keep an
        // earlier bold.
        f->SetStyle(StyleFromBits(ini.ReadInteger(s, k + QStringLiteral("Style"), 0)));
        f->SetColor(TColor(ini.ReadInteger(s, k + QStringLiteral("Color"), 0)));
    }
    p->SetPageNumSep(ini.ReadString(s, "PageNumSep", String()));
    p->SetPageSuffix(ini.ReadString(s, "PageSuffix", String()));
    p->SetPagePrefix(ini.ReadString(s, "PagePrefix", String()));
    SetOrdinal(ini, s, "Orientation", 1, TPrinterOrientation::poPortrait, &TPrintSettings::SetOrientation, p);
    String lines = ini.ReadString(s, "TitleLines", String());
    // The lines are cleared first, so a missing or empty TitleLines value leaves no title lines.
    p->TitleLines()->Clear();
    // This inverts the save: every backslash-n sequence in the stored text becomes a line break.
    if (!lines.isEmpty()) p->TitleLines()->SetText(lines.replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    p->SetPrintGraphics(yes("PrintGraphics", "N"));
    ini.UpdateFile();   // written back as on the platform; a read-only file still loads
}

// ---- Visual properties ---------------------------------------------------------------------

namespace {
// One key of the visual-properties file: how its value is written and how it
// is applied. Apply gets a null value for a key the file does not hold.
struct VisualProp {
    // The key is matched in LoadVisualProps without regard to case.
    String Key;
    std::function<String()> Save;
    // Apply receives a null pointer for a key the file does not hold, and each kind decides what
    // that means.
    std::function<void(const String* Value)> Apply;
};

// Bool reads this back with a case-insensitive compare to "true".
String BoolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

template <typename E, std::size_t N> String EnumName(E v, const std::array<const char*, N>& names)
{
    // The enum's ordinal indexes the names. An ordinal past the table, as with a custom look, is
    // written as an empty string.
    const auto i = std::size_t(v);
    return i < N ? QString::fromLatin1(names[i]) : String();
}

// A name that matches none leaves the property as it is.
template <typename E, std::size_t N>
void ApplyEnum(const String* v, const std::array<const char*, N>& names, const std::function<void(E)>& set)
{
    // A key the file does not hold leaves the property as it is. Otherwise the names are compared
    // case-insensitively and the first match sets E(i).
    if (!v) return;
    for (std::size_t i = 0; i < N; ++i)
        if (v->compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return set(E(i));
}

// In each table, a name's index is the ordinal that EnumName and ApplyEnum use. Its order must
// follow the enumeration's.
constexpr std::array<const char*, 7> ControlStyleNames{"csClassic", "csFlat",  "csWinXP", "csBorland",
                                                       "csVUD",     "csGlyph", "csTheme"};
constexpr std::array<const char*, 9> LookNames{"glStandard", "glSoft",  "glClassic", "glVUD",       "glXP",
                                               "glListView", "glVista", "glWin7",    "glOffice2007"};
constexpr std::array<const char*, 4> DisplayNames{"bdTile", "bdFixed", "bdGradientHorz", "bdGradientVert"};
constexpr std::array<const char*, 3> CellsNames{"bcNormal", "bcFixed", "bcAll"};
// Styles are written in this order, joined by commas. Bold with italic gives "fsBold,fsItalic".
constexpr std::array<std::pair<TFontStyle, const char*>, 4> StyleNames{
    {{TFontStyle::fsBold, "fsBold"}, {TFontStyle::fsItalic, "fsItalic"},
     {TFontStyle::fsUnderline, "fsUnderline"}, {TFontStyle::fsStrikeOut, "fsStrikeOut"}}};

class VisualProps {
public:
    std::vector<VisualProp> List;

    // A missing or empty value sets clNone, so a color key absent from the file is cleared, not
    // kept.
    void Color(const char* k, std::function<TColor()> get, std::function<void(TColor)> set)
    {
        List.push_back({QString::fromLatin1(k), [get] { return ColorToString(get()); }, [set](const String* v) {
                            set(!v || v->isEmpty() ? clNone : StringToColor(*v));
                        }});
    }
    // A missing key sets false.
    void Bool(const char* k, std::function<bool()> get, std::function<void(bool)> set)
    {
        List.push_back({QString::fromLatin1(k), [get] { return BoolText(get()); },
                        [set](const String* v) { set(v && v->toUpper() == u"TRUE"); }});
    }
    // A missing or broken number raises the conversion error.
    void Int(const char* k, std::function<int()> get, std::function<void(int)> set)
    {
        List.push_back({QString::fromLatin1(k), [get] { return String::number(get()); },
                        [set](const String* v) { set(StrToInt(v ? *v : String())); }});
    }
    // The lambdas hold names by reference, so the table must outlive the list. Every table passed
    // here is one of the namespace-scope arrays above.
    template <typename E, std::size_t N>
    void Enum(const char* k, const std::array<const char*, N>& names, std::function<E()> get, std::function<void(E)> set)
    {
        List.push_back({QString::fromLatin1(k), [get, &names] { return EnumName(get(), names); },
                        [set, &names](const String* v) { ApplyEnum<E>(v, names, set); }});
    }
    void Font(const String& k, TFont* f)
    {
        // The four keys are "<prefix>.Color", ".Style", ".Size" and ".Name", in that order. The
        // byte arrays live until Font returns, and Color and Int turn them into strings at once.
        auto key = [&](const char* part) { return (k + u'.' + QLatin1String(part)).toLatin1(); };
        const QByteArray color = key("Color"), style = key("Style"), size = key("Size"), name = key("Name");
        Color(color.constData(), [f] { return f->Color(); }, [f](TColor c) { f->SetColor(c); });
        List.push_back({QString::fromLatin1(style),
                        [f] {
                            QStringList parts;
                            for (const auto& [st, n] : StyleNames)
                                if (f->Style().Contains(st)) parts << QString::fromLatin1(n);
                            return parts.join(u',');
                        },
                        [f](const String* v) {
                            TFontStyles s;
                            // Each name is looked for as a substring, case-sensitively. A missing
                            // key or unknown text gives a plain font, and any earlier style is
                            // replaced.
                            for (const auto& [st, n] : StyleNames)
                                if (v && v->contains(QLatin1String(n))) s = s + TFontStyles{st};
                            f->SetStyle(s);
                        }});
        Int(size.constData(), [f] { return f->Size(); }, [f](int v) { f->SetSize(v); });
        // A missing key sets an empty font name.
        List.push_back({QString::fromLatin1(name), [f] { return f->Name(); },
                        [f](const String* v) { f->SetName(v ? *v : String()); }});
    }
};

// Every key in file order, bound to the grid.
std::vector<VisualProp> VisualPropsOf(TZvStringGrid* g)
{
    // The entries come out in the order added here. That order is the file's line order on save,
    // and the order in which Apply runs on load.
    VisualProps p;
// Each macro binds a getter and the matching Set setter, and captures the object pointer by value,
// so the list stays tied to these objects.
#define ZV_COLOR(Key, Obj, Name) p.Color(Key, [=] { return Obj->Name(); }, [=](TColor c) { Obj->Set##Name(c); })
#define ZV_BOOL(Key, Obj, Name) p.Bool(Key, [=] { return Obj->Name(); }, [=](bool b) { Obj->Set##Name(b); })
#define ZV_INT(Key, Obj, Name) p.Int(Key, [=] { return int(Obj->Name()); }, [=](int i) { Obj->Set##Name(i); })
    ZV_COLOR("Color", g, Color);
    ZV_COLOR("HintColor", g, HintColor);
    ZV_COLOR("SelectionColor", g, SelectionColor);
    ZV_COLOR("SelectionColorTo", g, SelectionColorTo);
    ZV_COLOR("SelectionMirrorColor", g, SelectionMirrorColor);
    ZV_COLOR("SelectionMirrorColorTo", g, SelectionMirrorColorTo);
    ZV_COLOR("SelectionTextColor", g, SelectionTextColor);
    ZV_COLOR("URLColor", g, URLColor);
    ZV_BOOL("URLShow", g, URLShow);
    ZV_BOOL("URLShowInText", g, URLShowInText);
    ZV_COLOR("ScrollColor", g, ScrollColor);
    ZV_COLOR("ActiveRowColor", g, ActiveRowColor);
    ZV_BOOL("ActiveRowShow", g, ActiveRowShow);
    ZV_BOOL("ActiveCellShow", g, ActiveCellShow);
    p.Font(QStringLiteral("Font"), g->Font());
    ZV_COLOR("ActiveCellColor", g, ActiveCellColor);
    ZV_COLOR("ActiveCellColorTo", g, ActiveCellColorTo);
    p.Font(QStringLiteral("ActiveCellFont"), g->ActiveCellFont());
    p.Font(QStringLiteral("FixedFont"), g->FixedFont());
    TBalloonSettings* balloon = g->Balloon();
    ZV_COLOR("Balloon.BackgroundColor", balloon, BackgroundColor);
    ZV_COLOR("Balloon.TextColor", balloon, TextColor);
    // The stored number is narrowed to 8 bits on load, so 300 becomes 44.
    p.Int("Balloon.Transparency", [=] { return int(balloon->Transparency()); },
          [=](int v) { balloon->SetTransparency(std::uint8_t(v)); });
    TBands* bands = g->Bands();
    ZV_COLOR("Bands.PrimaryColor", bands, PrimaryColor);
    ZV_COLOR("Bands.SecondaryColor", bands, SecondaryColor);
    ZV_BOOL("Bands.Active", bands, Active);
    TSortSettings* sort = g->SortSettings();
    ZV_COLOR("SortSettings.IndexColor", sort, IndexColor);
    TFloatingFooter* floating = g->FloatingFooter();
    ZV_COLOR("FloatingFooter.Color", floating, Color);
    TControlLook* look = g->ControlLook();
    ZV_INT("ControlLook.CheckSize", look, CheckSize);
    ZV_COLOR("ControlLook.Color", look, Color);
    ZV_COLOR("ControlLook.CommentColor", look, CommentColor);
    p.Enum<TGridControlStyle>("ControlLook.ControlStyle", ControlStyleNames, [=] { return look->ControlStyle(); },
                              [=](TGridControlStyle v) { look->SetControlStyle(v); });
    ZV_COLOR("ControlLook.FixedGradientFrom", look, FixedGradientFrom);
    ZV_COLOR("ControlLook.FixedGradientTo", look, FixedGradientTo);
    ZV_INT("ControlLook.RadioSize", look, RadioSize);
    ZV_BOOL("ControlLook.FlatButton", look, FlatButton);
    ZV_COLOR("ControlLook.ProgressBorderColor", look, ProgressBorderColor);
    ZV_BOOL("ControlLook.ProgressXP", look, ProgressXP);
    // A custom look has no name: it is written empty and never matched.
    p.Enum<TGridLook>("Look", LookNames, [=] { return g->Look(); }, [=](TGridLook v) { g->SetLook(v); });
    TSearchFooter* search = g->SearchFooter();
    ZV_COLOR("SearchFooter.Color", search, Color);
    ZV_COLOR("SearchFooter.ColorTo", search, ColorTo);
    TGrouping* grouping = g->Grouping();
    ZV_COLOR("Grouping.HeaderColor", grouping, HeaderColor);
    ZV_COLOR("Grouping.HeaderColorTo", grouping, HeaderColorTo);
    ZV_COLOR("Grouping.HeaderTextColor", grouping, HeaderTextColor);
    ZV_BOOL("Grouping.HeaderUnderline", grouping, HeaderUnderline);
    ZV_COLOR("Grouping.HeaderLineColor", grouping, HeaderLineColor);
    ZV_INT("Grouping.HeaderLineWidth", grouping, HeaderLineWidth);
    ZV_COLOR("Grouping.SummaryColor", grouping, SummaryColor);
    ZV_COLOR("Grouping.SummaryColorTo", grouping, SummaryColorTo);
    ZV_COLOR("Grouping.SummaryTextColor", grouping, SummaryTextColor);
    ZV_BOOL("Grouping.SummaryLine", grouping, SummaryLine);
    ZV_COLOR("Grouping.SummaryLineColor", grouping, SummaryLineColor);
    ZV_INT("Grouping.SummaryLineWidth", grouping, SummaryLineWidth);
    ZV_COLOR("GridLineColor", g, GridLineColor);
    ZV_COLOR("GridFixedLineColor", g, GridFixedLineColor);
    TBackGround* back = g->BackGround();
    ZV_INT("BackGround.Top", back, Top);
    ZV_INT("BackGround.Left", back, Left);
    p.Enum<TBackGroundDisplay>("BackGround.Display", DisplayNames, [=] { return back->Display(); },
                               [=](TBackGroundDisplay v) { back->SetDisplay(v); });
    p.Enum<TBackGroundCells>("BackGround.Cells", CellsNames, [=] { return back->Cells(); },
                             [=](TBackGroundCells v) { back->SetCells(v); });
    ZV_COLOR("BackGround.Color", back, Color);
    ZV_COLOR("BackGround.ColorTo", back, ColorTo);
#undef ZV_COLOR
#undef ZV_BOOL
#undef ZV_INT
    // The list is moved out of the builder instead of being copied.
    return std::move(p.List);
}
}   // namespace

void TZvGridLayout::SaveVisualProps(const String& FileName)
{
    QByteArray out;
    // Each entry becomes one UTF-8 line, Key=Value ending in CRLF, such as "URLShow=true".
    for (const VisualProp& v : VisualPropsOf(FGrid)) out += (v.Key + u'=' + v.Save() + QStringLiteral("\r\n")).toUtf8();
    // Written beside and renamed over: a write that fails half-way leaves
    // the properties saved before whole.
    if (!SaveFileAtomically(FileName, out)) throw Exception(QStringLiteral("Cannot Create ") + FileName);
}

void TZvGridLayout::LoadVisualProps(const String& FileName)
{
    // A properties file is a few hundred lines: 1 MB holds any this program writes.
    constexpr qint64 MaxVisualPropsBytes = qint64(1) << 20;
    // The file is read with a byte limit. A read that fails raises before any property changes.
    QByteArray bytes;
    if (!ReadFileBytes(FileName, bytes, MaxVisualPropsBytes)) throw Exception(QStringLiteral("Cannot open file ") + FileName);
    // CRLF, LF and CR all end a line, so files written by other line conventions read the same.
    const QStringList lines = String::fromUtf8(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // The first line of a name counts, whatever its case.
    QHash<String, String> values;
    for (const String& l : lines) {
        const qsizetype eq = l.indexOf(u'=');
        // A line with no '=' or with nothing before it is skipped. The value is everything after
        // the first '=', so "Font.Name=A=B" gives "A=B".
        if (eq <= 0) continue;
        const String key = l.left(eq).toLower();
        if (!values.contains(key)) values.insert(key, l.mid(eq + 1));
    }
    // Every known key is applied, and a key the file lacks gets null. Missing colors become clNone
    // and missing flags false, while a missing number raises with the keys before it already
    // applied. Keys the file holds but this list lacks are ignored.
    for (const VisualProp& v : VisualPropsOf(FGrid)) {
        const auto it = values.constFind(v.Key.toLower());
        v.Apply(it == values.cend() ? nullptr : &*it);
    }
}
