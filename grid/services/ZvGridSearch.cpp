// Searching and highlighting: the typed-key row search, the cell walk behind
// Find and Replace, the search footer's handlers, and the tags that highlight
// and mark occurrences in cell texts.

#include "grid/services/ZvGridSearch.h"

#include "grid/ZvGridPrivate.h"
#include "grid/ZvCheckBox.h"
#include "grid/services/ZvGridSort.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "grid/support/ZvGridButton.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLUtil.h"

#include "platform/ScopeGuard.h"

#include <algorithm>
#include <optional>

using enum TFindParameter;

namespace {
constexpr TPoint NoCell{-1, -1};
const String HighlightTag = QStringLiteral("hi");
const String MarkTag = QStringLiteral("e");

String OpenTag(const String& Tag) { return u'<' + Tag + u'>'; }
String CloseTag(const String& Tag) { return QStringLiteral("</") + Tag + u'>'; }

// Plain text gets its "<", ">", "&" and quotes escaped once tags stand in it,
// occurrence by occurrence in the text as typed, so that no tag lands inside an
// entity; markup keeps its own escaping and is tagged in its visible text.
// Text without an occurrence comes back as it is.
String TagOccurrences(const String& Text, const String& Search, const String& Tag, bool DoCase)
{
    if (Search.isEmpty()) return Text;
    const Qt::CaseSensitivity cs = DoCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (CellTextKind(Text, true) == ctHTML) return HighlightHTMLText(Text, Search, Tag, DoCase);
    qsizetype p = Text.indexOf(Search, 0, cs);
    if (p < 0) return Text;
    String out;
    qsizetype from = 0;
    for (; p >= 0; p = Text.indexOf(Search, from, cs)) {
        out += HTMLEscape(Text.mid(from, p - from), false);
        out += OpenTag(Tag) + HTMLEscape(Text.mid(p, Search.size()), false) + CloseTag(Tag);
        from = p + Search.size();
    }
    return out + HTMLEscape(Text.mid(from), false);
}

// The non-ASCII characters whose case folds to an ASCII one (the long s, the
// Kelvin sign), as Qt folds them: an ASCII search text can meet only these.
const std::vector<char16_t>& FoldingToAscii()
{
    static const std::vector<char16_t> units = [] {
        std::vector<char16_t> v;
        for (char32_t u = 0x80; u < 0x10000; ++u)
            if (QChar(u).toCaseFolded().unicode() < 0x80) v.push_back(char16_t(u));
        return v;
    }();
    return units;
}

// What a search ignoring case answers for an ASCII search text, lower-cased,
// without Qt's folding tables: an ASCII character folds to its lower case, and
// any other one to a character no ASCII one equals. nullopt for a text with a
// character that folds to ASCII; Qt answers for it.
std::optional<bool> MatchAsciiNoCase(QStringView Text, QStringView Lower, bool Whole, bool Start)
{
    const char16_t* t = Text.utf16();
    const qsizetype n = Text.size(), m = Lower.size();
    for (qsizetype i = 0; i < n; ++i)
        if (t[i] >= 0x80 && std::find(FoldingToAscii().begin(), FoldingToAscii().end(), t[i]) != FoldingToAscii().end())
            return std::nullopt;
    const char16_t* l = Lower.utf16();
    const auto matchesAt = [&](qsizetype at) {
        for (qsizetype k = 0; k < m; ++k) {
            const char16_t c = t[at + k];
            if ((c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c) != l[k]) return false;
        }
        return true;
    };
    if (Whole) return n == m && matchesAt(0);
    if (Start) return n >= m && matchesAt(0);
    for (qsizetype at = 0; at + m <= n; ++at)
        if (matchesAt(at)) return true;
    return false;
}

// The inverse of TagOccurrences: the tags go (in any case), and text that was
// plain before (no "<" of its own is left) loses the escaping exactly once.
String RemoveTags(const String& Text, const String& Tag)
{
    if (!Text.contains(OpenTag(Tag), Qt::CaseInsensitive)) return Text;
    String out = Text;
    out.remove(OpenTag(Tag), Qt::CaseInsensitive);
    out.remove(CloseTag(Tag), Qt::CaseInsensitive);
    return out.contains(u'<') ? out : HTMLUnescape(out, false);
}
}   // namespace

TZvGridSearch::TZvGridSearch(TZvStringGrid* AGrid)
    : TZvGridService(AGrid),
      FSearchFooter(std::make_unique<TSearchFooter>(AGrid, AGrid->Designing()))
{
    FSearchFooter->OnChange = [AGrid](TObject*) { AGrid->SearchFooterChanged(); };
}

// ---- Typed-key row search -----------------------------------------------------------------------------------
int TZvGridSearch::Search(const String& Text)
{
    TZvStringGrid& g = *FGrid;
    const TSortSettings& sort = *g.SortSettings();
    int col;
    if (!sort.Show()) col = g.FixedCols();
    else if (sort.IndexShow())
        // The first index names a stored column.
        col = g.SortIndexes() && g.SortIndexes()->Count() > 0 ? g.DisplColIndex(g.SortIndexes()->SortColumns(0))
                                                               : g.FixedCols();
    else col = sort.Column();
    if (g.RowCount() < 2 || col < 0) return -1;
    const String wanted = Text.toUpper();
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        if (StripHTMLTags(g.GetCellEx(g.RealColIndex(col), r)).left(wanted.length()).toUpper() == wanted) return r;
    return -1;
}

void TZvGridSearch::GotoTyped(QChar Key, bool Incremental)
{
    if (Incremental) {
        if (Key.unicode() == 8) FIncrSearchText.chop(1);
        else FIncrSearchText += Key;
        FSearchTicks = 0;
    } else {
        FIncrSearchText = Key;
    }
    const int r = Search(FIncrSearchText.toUpper());
    if (r == -1) FIncrSearchText.clear();
    else FGrid->SetRow(r);
}

void TZvGridSearch::TypingTick()
{
    if (++FSearchTicks < 4) return;
    FIncrSearchText.clear();
    FSearchTicks = 0;
}

// ---- The cell walk -------------------------------------------------------------------------------------------
bool TZvGridSearch::CellMatches(int ACol, int ARow, bool Wide)
{
    TZvStringGrid& g = *FGrid;
    const TFindParameters p = FFindParams;
    const int col = p.Contains(fnIncludeHiddenColumns) ? ACol : g.RealColIndex(ACol);
    // A shown text nothing dresses is read where it lies: a walk over a
    // million cells makes no copy of each.
    const String* shown = Wide || p.Contains(fnIncludeHiddenRows) ? nullptr : g.StoredDisplText(col, ARow);
    String made;
    if (!shown) {
        // A wide walk through hidden rows reads them too, rather than finding them empty.
        const bool hiddenRows = p.Contains(fnIncludeHiddenRows);
        made = Wide ? (hiddenRows ? g.GetWideCellsEx(col, ARow) : g.GetWideCells(col, ARow))
                    : (hiddenRows ? g.GetCellsEx(col, ARow) : g.GetCellEx(col, ARow));
        shown = &made;
    }
    if (!Wide && p.Contains(fnIgnoreHTMLTags) && shown->contains(u'<')) {
        made = StripHTMLTags(*shown);
        shown = &made;
    }
    const String& text = *shown;
    if (FFindText == QStringLiteral("\"\"")) return text.isEmpty();
    const bool matchCase = p.Contains(fnMatchCase);
    if (p.Contains(fnMatchRegular)) return MatchFilterExpression(FFindText, matchCase ? text : text.toUpper(), matchCase);
    // An empty search text occurs nowhere.
    if (FFindText.isEmpty()) return false;
    // The search text is upper-cased already: comparing without case equals comparing upper-cased texts,
    // without a copy of every cell.
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!matchCase && FFindAscii)
        if (const std::optional<bool> m =
                MatchAsciiNoCase(text, FFindLower, p.Contains(fnMatchFull), p.Contains(fnMatchStart)))
            return *m;
    if (p.Contains(fnMatchFull)) return text.compare(FFindText, cs) == 0;
    if (p.Contains(fnMatchStart)) return text.startsWith(FFindText, cs);
    return text.contains(FFindText, cs);
}

TPoint TZvGridSearch::Walk(TPoint StartCell, bool Wide)
{
    TZvStringGrid& g = *FGrid;
    const TFindParameters p = FFindParams;
    if (g.ColCount() == 0 || g.ColCount() == g.FixedCols()) return NoCell;
    if (g.RowCount() == 0 || g.RowCount() + g.NumHiddenRows() == g.FixedRows()) return NoCell;
    int c0 = g.FixedCols(), c1 = g.ColCount() - g.FixedRightCols() - 1;
    int r0 = g.FixedRows(), r1 = g.RowCount() - g.FixedFooters() - 1;
    if (p.Contains(fnIncludeFixed)) {
        c0 = 0, c1 = g.ColCount() - 1, r0 = 0, r1 = g.RowCount() - 1;
    }
    if (p.Contains(fnSelectedCells)) {
        // A walk through hidden rows (columns) counts real (stored) ones:
        // the selection's are those from its first to its last, and no more.
        const TGridRect s = g.Selection();
        const bool hiddenCols = p.Contains(fnIncludeHiddenColumns), hiddenRows = p.Contains(fnIncludeHiddenRows);
        c0 = hiddenCols ? g.RealColIndex(s.Left) : s.Left;
        c1 = hiddenCols ? g.RealColIndex(s.Right) : s.Right;
        r0 = hiddenRows ? g.RealRowIndex(s.Top) : s.Top;
        r1 = hiddenRows ? g.RealRowIndex(s.Bottom) : s.Bottom;
    } else {
        if (p.Contains(fnIncludeHiddenColumns)) c1 += g.NumHiddenColumns();
        if (p.Contains(fnIncludeHiddenRows)) r1 += g.NumHiddenRows();
    }
    const bool pinRow = p.Contains(fnFindInCurrentRow) || p.Contains(fnFindInPresetRow);
    const bool pinCol = p.Contains(fnFindInCurrentCol) || p.Contains(fnFindInPresetCol);
    // A walk through hidden rows counts real rows, the current row among them.
    const int currentRow = p.Contains(fnIncludeHiddenRows) ? g.RealRowIndex(g.Row()) : g.Row();
    if (pinRow) r0 = r1 = p.Contains(fnFindInCurrentRow) ? currentRow : FFindRow;
    // The current column is a shown one; a walk through hidden columns counts stored ones.
    const int currentCol = p.Contains(fnIncludeHiddenColumns) ? g.RealColIndex(g.Col()) : g.Col();
    if (pinCol) c0 = c1 = p.Contains(fnFindInCurrentCol) ? currentCol : FFindCol;
    if (c0 > c1 || r0 > r1) return NoCell;

    // Cells are numbered in walk order: line by line (rows, or columns
    // column-wise), each line from its first to its last cell.
    const bool rowWise = p.Contains(fnDirectionLeftRight), back = p.Contains(fnBackward);
    const long long nc = c1 - c0 + 1, nr = r1 - r0 + 1, n = nc * nr;
    const long long lineLength = rowWise ? nc : nr;
    long long k = back ? n - 1 : 0;
    if (StartCell != NoCell) {
        int c = pinCol ? c0 : StartCell.X, r = pinRow ? r0 : StartCell.Y;
        const bool pastBoth = back ? c < c0 && r < r0 : c > c1 && r > r1;
        if (!pastBoth) {
            const int outer = rowWise ? r : c, outer0 = rowWise ? r0 : c0, outer1 = rowWise ? r1 : c1;
            const int inner = rowWise ? c : r, inner0 = rowWise ? c0 : r0, inner1 = rowWise ? c1 : r1;
            // Twice the place of the start in walk order; odd between two cells.
            long long twice;
            if (outer < outer0) twice = -1;
            else if (outer > outer1) twice = 2 * n - 1;
            else if (inner < inner0) twice = 2 * (outer - outer0) * lineLength - 1;
            else if (inner > inner1) twice = 2 * ((outer - outer0) * lineLength + lineLength) - 1;
            else twice = 2 * ((outer - outer0) * lineLength + (inner - inner0));
            // One step on from the start: the nearest whole place beyond it in the walk's direction.
            const bool between = twice % 2 != 0;
            if (back) k = between ? (twice - 1) / 2 : twice / 2 - 1;
            else k = between ? (twice + 1) / 2 : twice / 2 + 1;
        }
    }
    if (k < 0 || k >= n) return NoCell;
    // The place in its line is stepped, not divided out for every cell.
    struct TPlace {
        long long K, Line, At;
    };
    const auto step = [&](TPlace& q) {
        if (back && --q.At < 0) q.At = lineLength - 1, --q.Line;
        else if (!back && ++q.At == lineLength) q.At = 0, ++q.Line;
        q.K += back ? -1 : 1;
    };
    const auto cellOf = [&](const TPlace& q) {
        return TPoint{int(rowWise ? c0 + q.At : c0 + q.Line), int(rowWise ? r0 + q.Line : r0 + q.At)};
    };
    // A walk over a large table waits on memory at every cell, for its place
    // in the row and then for its text: the place is asked for two distances
    // ahead, the text one distance ahead, so the waits overlap instead of
    // adding up. The cells ahead are kept by their coordinates and looked up
    // again: a handler called on the way may change the store.
    const TGridCellStore& store = g.Store();
    const bool hiddenCols = p.Contains(fnIncludeHiddenColumns);
    const bool skipIgnored = rowWise && g.IgnoreColumns()->Count() > 0;
    int shownCol = -1, storedCol = -1;   // the last column mapped: a walk down a column maps it once
    constexpr int Ahead = 8;
    TPoint ahead[2 * Ahead];   // the stored cell a walk offset t ahead names, at t mod 2 * Ahead
    TPlace q{k, k / lineLength, k % lineLength};
    TPlace place = q;
    const auto fetchPlace = [&](unsigned t) {
        TPoint& cell = ahead[t % (2 * Ahead)];
        cell = NoCell;
        if (place.K < 0 || place.K >= n) return;
        const TPoint at = cellOf(place);
        if (at.X != shownCol) shownCol = at.X, storedCol = hiddenCols ? at.X : g.RealColIndex(at.X);
        cell = {storedCol, at.Y};
        store.PrefetchCell(cell.X, cell.Y);
    };
    for (unsigned t = 0; t < 2 * Ahead; ++t, step(place)) fetchPlace(t);
    // Counted round: a walk may pass more cells than an int holds.
    for (unsigned t = 0; q.K >= 0 && q.K < n; ++t, step(q), step(place)) {
        const TPoint next = ahead[(t + Ahead) % (2 * Ahead)];
        if (next != NoCell) store.PrefetchText(next.X, next.Y);
        fetchPlace(t);
        const auto [c, r] = cellOf(q);
        // Ignored columns are named as the store knows them, as sorting names them.
        if (!skipIgnored || !g.IsIgnoredColumn(hiddenCols ? c : g.RealColIndex(c))) {
            g.ExportNotification(TGridExportState::esExportNewRow, r);
            if (CellMatches(c, r, Wide)) return {c, r};
        }
    }
    return NoCell;
}

TPoint TZvGridSearch::FindCore(TPoint StartCell, const String& s, TFindParameters FindParams, bool Wide)
{
    if (FindParams.Contains(fnAutoGoto)) FGrid->PassChangeDoor(TGridChange::Cells);
    FFindParams = FindParams;
    FFindText = FindParams.Contains(fnMatchCase) ? s : s.toUpper();
    FFindLower = FFindText.toLower();
    FFindAscii = std::all_of(FFindText.begin(), FFindText.end(), [](QChar c) { return c.unicode() < 0x80; });
    const TPoint found = Walk(StartCell, Wide);
    if (found == NoCell) return NoCell;
    FSearchCell = found;
    if (FindParams.Contains(fnAutoGoto)) GotoFound(found);
    return found;
}

void TZvGridSearch::GotoFound(TPoint Cell)
{
    TZvStringGrid& g = *FGrid;
    int row = Cell.Y;
    if (FFindParams.Contains(fnIncludeHiddenRows)) {
        if (g.IsHiddenRow(row)) {
            // The node whose span covers the hidden row opens it; one pass over the shown rows at most.
            for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
                if (!g.IsNode(r)) continue;
                const int first = g.RealRowIndex(r);
                if (first <= row && row < first + g.GetNodeSpan(r)) {
                    if (g.GetNodeState(r)) g.ExpandNode(r);
                    break;
                }
            }
            // Hidden by other means, the row has no shown index: mapping it
            // would name the shown row that took its place.
            if (g.IsHiddenRow(row)) return;
        }
        row = g.DisplRowIndex(row);
    }
    if (row < 0 || row >= g.RowCount()) return;   // filtered out of the shown rows: nothing to show
    // A walk through hidden columns names stored columns: the current column
    // is where that one shows, and stays put when it is hidden.
    int col = Cell.X;
    if (FFindParams.Contains(fnIncludeHiddenColumns))
        col = g.IsHiddenColumn(col) ? g.Col() : g.DisplColIndex(col);
    col = std::min(col, g.ColCount() - 1);
    if (g.MouseActions()->DisjunctRowSelect()) {
        g.ClearRowSelect();
        g.SetRowSelect(row, true);
        g.SetRow(row);
    } else {
        g.SetCol(col);
        g.SetRow(row);
    }
}

TPoint TZvGridSearch::Find(TPoint StartCell, const String& s, TFindParameters FindParams)
{
    TZvStringGrid& g = *FGrid;
    g.ExportNotification(TGridExportState::esExportStart, -1);
    const TPoint found = FindCore(StartCell, s, FindParams, false);
    // State 4 tells a descendant's progress display that the search ended on a find.
    g.ExportNotification(found.X >= 0 ? TGridExportState(4) : TGridExportState::esExportSelRow, -1);
    if (found.X >= 0 && FindParams.Contains(fnAutoGoto)) {
        // Keep the found row clear of the bottom edge (and of a floating footer).
        const int a = g.FloatingFooter()->Visible() ? 2 : 0;
        if (g.Row() > g.TopRow() + g.VisibleRowCount() - a - 2 &&
            g.VisibleRowCount() + g.FixedRows() + a < g.RowCount())
            g.SetTopRow(g.TopRow() + a + 1);
    }
    return found;
}

TPoint TZvGridSearch::FindWide(TPoint StartCell, const String& s, TFindParameters FindParams)
{
    TZvStringGrid& g = *FGrid;
    g.ExportNotification(TGridExportState::esExportStart, -1);
    const TPoint found = FindCore(StartCell, s, FindParams, true);
    g.ExportNotification(found.X >= 0 ? TGridExportState(4) : TGridExportState::esExportSelRow, -1);
    return found;
}

TPoint TZvGridSearch::FindFirst(const String& s, TFindParameters FindParams)
{
    FSearchCell = Find(NoCell, s, FindParams);
    return FSearchCell;
}

TPoint TZvGridSearch::FindNext()
{
    // Past the last match the search cell becomes (-1, -1) like the answer,
    // and asking again answers nothing again instead of starting over at the top.
    if (FSearchCell == NoCell) return NoCell;
    FSearchCell = Find(FSearchCell, FFindText, FFindParams);
    return FSearchCell;
}

int TZvGridSearch::Replace(const String& OrigStr, const String& NewStr, TFindParameters FindParams)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    TZvStringGrid& g = *FGrid;
    if (OrigStr.isEmpty()) return 0;
    // The walk moves nothing: a node opened on the way would shift the rows still to visit.
    FindParams.Exclude(fnAutoGoto);
    const bool hiddenCols = FindParams.Contains(fnIncludeHiddenColumns);
    const bool hiddenRows = FindParams.Contains(fnIncludeHiddenRows);
    const Qt::CaseSensitivity cs = FindParams.Contains(fnMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    g.BeginUpdate();
    const TScopeExit done([&g] { g.EndUpdate(); });
    int count = 0;
    for (TPoint cell = Find(NoCell, OrigStr, FindParams); cell.X >= 0; cell = Find(cell, OrigStr, FindParams)) {
        const int col = hiddenCols ? cell.X : g.RealColIndex(cell.X);
        const String old = hiddenRows ? g.GetCellsEx(col, cell.Y) : g.GetCellEx(col, cell.Y);
        String changed = old;
        changed.replace(OrigStr, NewStr, cs);
        if (changed == old) continue;
        if (hiddenRows) g.SetCellsEx(col, cell.Y, changed);
        else g.SetCellEx(col, cell.Y, changed);
        ++count;
        // Found among hidden rows, the row is a real one: a hidden record is marked too, and shows it when it comes back.
        if (!g.ShowModified()->Enabled()) continue;
        if (hiddenRows) g.SetRowModified(cell.Y, true);
        else if (cell.Y < g.RowCount()) g.SetShownRowModified(cell.Y, true);
    }
    return count;
}

// ---- The search footer --------------------------------------------------------------------------------------
TFindParameters TZvGridSearch::FooterParams(bool Typing) const
{
    const TZvStringGrid& g = *FGrid;
    const TSearchFooter& footer = *FSearchFooter;
    const TSearchPanel& panel = *g.SearchPanel();
    TFindParameters p{fnAutoGoto};
    if (panel.HighlightButton()->Down()) p.Include(fnIgnoreHTMLTags);
    if (panel.MatchCaseBox()->Checked()) p.Include(fnMatchCase);
    if (footer.SearchActiveColumnOnly()) p.Include(fnFindInCurrentCol);
    if (footer.SearchMatchStart()) p.Include(fnMatchStart);
    if (Typing && footer.SearchFixedCells()) p.Include(fnIncludeFixed);
    if (Typing && footer.SearchHiddenRows()) p.Include(fnIncludeHiddenRows);
    if (footer.SearchDirection() == TSearchDirection::sdLeftRight) p.Include(fnDirectionLeftRight);
    if (footer.SearchColumn() >= 0 && footer.SearchColumn() < g.ColCount()) p.Include(fnFindInPresetCol);
    return p;
}

void TZvGridSearch::FooterHighlight(bool Remove, const String& Text)
{
    TZvStringGrid& g = *FGrid;
    const int col = FSearchFooter->SearchColumn();
    // A column outside the grid highlights nothing rather than cells that are not there.
    if (col >= g.ColCount()) return;
    const bool doCase = g.SearchPanel()->MatchCaseBox()->Checked();
    if (col < 0) {
        if (Remove) g.UnHilightInGrid(false);
        else g.HilightInGrid(false, doCase, Text);
        return;
    }
    // The footer's column is a shown one, as the search reads it; the
    // highlight works on stored columns.
    const int stored = g.RealColIndex(col);
    if (Remove) g.UnHilightInCol(false, stored);
    else g.HilightInCol(false, doCase, Text, stored);
}

void TZvGridSearch::SearchEditChanged()
{
    TZvStringGrid& g = *FGrid;
    TSearchPanel& panel = *g.SearchPanel();
    const TSearchFooter& footer = *FSearchFooter;
    const String text = panel.SearchEdit()->Text();
    bool defaultSearch = true;
    if (g.OnSearchEditChange) g.OnSearchEditChange(&g, text, defaultSearch);
    if (!defaultSearch || !footer.AutoSearch()) return;
    const TFindParameters params = FooterParams(true);
    if (params.Contains(fnFindInPresetCol)) FFindCol = footer.SearchColumn();
    const bool buttonDown = panel.HighlightButton()->Down();
    const bool highlight = buttonDown || footer.AlwaysHighLight();
    if (highlight) FooterHighlight(true, text);
    if (text.isEmpty()) {
        panel.SearchEdit()->SetColor(clWindow);
        return;
    }
    const TPoint cell = Find(NoCell, text, params);
    FSearchCell = cell;
    g.FireSearchFooterAction(text, cell.X, cell.Y, TSearchAction::saFindFirst);
    if (cell == NoCell) {
        panel.SearchEdit()->SetColor(clRed);
        return;
    }
    panel.SearchEdit()->SetColor(clWindow);
    g.ScrollInView(cell.X, cell.Y);
    if (highlight) FooterHighlight(false, text);
}

void TZvGridSearch::FooterFind(bool Backward)
{
    TZvStringGrid& g = *FGrid;
    TSearchFooter& footer = *FSearchFooter;
    const String text = g.SearchPanel()->SearchEdit()->Text();
    if (!footer.AutoSearch() && text != footer.LastSearch()) FSearchCell = NoCell;
    footer.SetLastSearch(text);
    TFindParameters params = FooterParams(false);
    if (params.Contains(fnFindInPresetCol)) FFindCol = footer.SearchColumn();
    if (Backward) params.Include(fnBackward);
    const TPoint cell = Find(FSearchCell, text, params);
    FSearchCell = cell;
    if (cell != NoCell) g.ScrollInView(cell.X, cell.Y);
    const bool floating = g.FloatingFooter()->Visible();
    if (g.Row() > g.TopRow() + g.VisibleRowCount() + (floating ? 0 : 1) - 3 &&
        g.VisibleRowCount() + g.FixedRows() + (floating ? 1 : 0) < g.RowCount())
        g.SetTopRow(g.TopRow() + 2);
    g.FireSearchFooterAction(text, cell.X, cell.Y, Backward ? TSearchAction::saFindPrevious : TSearchAction::saFindNext);
    g.SearchPanel()->Invalidate();
}

void TZvGridSearch::SearchHighlightClick()
{
    TSearchPanel& panel = *FGrid->SearchPanel();
    FooterHighlight(!panel.HighlightButton()->Down(), panel.SearchEdit()->Text());
}

void TZvGridSearch::SearchExitClick()
{
    TZvStringGrid& g = *FGrid;
    if (g.OnSearchFooterClose) g.OnSearchFooterClose(&g);
    FSearchFooter->SetVisible(false);
}

// The search footer's settings go to the panel below the cells.
void TZvGridSearch::SearchFooterChanged()
{
    TZvStringGrid& g = *FGrid;
    TSearchPanel* panel = g.SearchPanel();
    if (g.Loading() || !panel) return;
    const TSearchFooter& footer = *FSearchFooter;
    // Marks left in the cells by the highlight button would outlive the
    // footer that can take them away.
    const bool highlighting = panel->HighlightButton()->Down() && panel->Visible() && !footer.Visible();
    if (highlighting || footer.AlwaysHighLight()) UnTagInGrid(TTagKind::Highlight, false);
    panel->SetColor(footer.Color());
    panel->SetColorTo(footer.ColorTo());
    panel->Font()->Assign(footer.Font());
    panel->SetFindNextCaption(footer.FindNextCaption());
    panel->SetFindPrevCaption(footer.FindPrevCaption());
    panel->SetMatchCaseCaption(footer.MatchCaseCaption());
    panel->SetHighlightCaption(footer.HighLightCaption());
    panel->SetHints(footer.HintFindNext(), footer.HintFindPrev(), footer.HintClose(), footer.HintHighlight());
    // Flat for the flat style and a theme-following grid; the XP and theme
    // styles without it and the classic style give raised buttons.
    const TGridControlStyle style = g.ControlLook()->ControlStyle();
    panel->SetFlatButtons(footer.AutoThemeAdapt() || style == TGridControlStyle::csFlat);
    // The footer reads in the grid's direction; laying out the controls below mirrors them.
    panel->SetBiDiMode(g.BiDiMode());
    panel->ShowControls(footer.ShowFindNext(), footer.ShowFindPrev(), footer.ShowHighLight(), footer.ShowMatchCase(),
                        footer.ShowClose());
    panel->SetVisible(footer.Visible());
    // At the bottom (the panel is aligned there), a row's worth of buttons high.
    panel->SetHeight(footer.Visible() ? 32 : 0);
    if (footer.Visible()) g.ScrollLastRowClearOfSearchFooter();
}

// ---- Highlighting and marking ---------------------------------------------------------------------------------
String TZvGridSearch::HilightText(bool DoCase, const String& S, const String& Text)
{
    return TagOccurrences(S, Text, HighlightTag, DoCase);
}

String TZvGridSearch::MarkText(bool DoCase, const String& S, const String& Text)
{
    return TagOccurrences(S, Text, MarkTag, DoCase);
}

String TZvGridSearch::UnHilightText(const String& S) { return RemoveTags(S, HighlightTag); }

String TZvGridSearch::UnMarkText(const String& Text) { return RemoveTags(Text, MarkTag); }

String TZvGridSearch::WithoutSearchTags(const String& Text)
{
    return Text.contains(u'<') ? UnMarkText(UnHilightText(Text)) : Text;
}

void TZvGridSearch::HilightTextInRange(const String& HiText, const String& Tag, int FromCol, int ToCol, int FromRow,
                                       int ToRow, bool DoCase)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    TZvStringGrid& g = *FGrid;
    g.BeginUpdate();
    const TScopeExit done([&g] { g.EndUpdate(); });
    for (int r = FromRow; r <= ToRow; ++r) {
        for (int c = FromCol; c <= ToCol; ++c) {
            if (!g.IsBaseCell(c, r)) continue;
            // The stored text, never the shown one: a display handler's
            // decoration written back would become data, and grow each time.
            const String text = g.GetGridCell(c, r);
            const String tagged = TagOccurrences(text, HiText, Tag, DoCase);
            if (tagged != text) g.SetCellEx(c, r, tagged);
        }
    }
}

void TZvGridSearch::UnHilightTextInRange(const String& Tag, int FromCol, int ToCol, int FromRow, int ToRow)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    TZvStringGrid& g = *FGrid;
    g.BeginUpdate();
    const TScopeExit done([&g] { g.EndUpdate(); });
    for (int r = FromRow; r <= ToRow; ++r) {
        for (int c = FromCol; c <= ToCol; ++c) {
            if (!g.IsBaseCell(c, r)) continue;
            const String text = g.GetGridCell(c, r);
            const String plain = RemoveTags(text, Tag);
            if (plain != text) g.SetCellEx(c, r, plain);
        }
    }
}

// The ranges count stored columns: DoFixed takes every cell, else the normal
// ones; ExtraCols reaches past the shown count into the columns stored beyond
// it, which hiding a column leaves there.
namespace {
struct TRange {
    int FromCol, ToCol, FromRow, ToRow;
};

TRange NormalOrAll(const TZvStringGrid& g, bool DoFixed, int ExtraCols)
{
    if (DoFixed) return {0, g.ColCount() - 1 + ExtraCols, 0, g.RowCount() - 1};
    return {g.FixedCols(), g.ColCount() - g.FixedRightCols() - 1 + ExtraCols, g.FixedRows(),
            g.RowCount() - g.FixedFooters() - 1};
}

const String& TagOf(TZvGridSearch::TTagKind Kind)
{
    return Kind == TZvGridSearch::TTagKind::Highlight ? HighlightTag : MarkTag;
}
}   // namespace

using enum TZvGridSearch::TTagKind;

void TZvGridSearch::TagInCell(TTagKind Kind, bool DoCase, const String& HiText, int Col, int Row)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    HilightTextInRange(HiText, TagOf(Kind), Col, Col, Row, Row, DoCase);
}

void TZvGridSearch::TagInCol(TTagKind Kind, bool DoFixed, bool DoCase, const String& HiText, int Col)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    const TRange r = NormalOrAll(*FGrid, DoFixed, 0);
    HilightTextInRange(HiText, TagOf(Kind), Col, Col, r.FromRow, r.ToRow, DoCase);
}

void TZvGridSearch::TagInRow(TTagKind Kind, bool DoFixed, bool DoCase, const String& HiText, int Row)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    const TRange r = NormalOrAll(*FGrid, DoFixed, 0);
    HilightTextInRange(HiText, TagOf(Kind), r.FromCol, r.ToCol, Row, Row, DoCase);
}

// Marking the grid reaches the columns stored past the shown count as
// highlighting does: with a column hidden, stopping at the shown count would
// leave the last stored columns, shown ones among them, untagged, while
// un-marking the grid reaches them.
void TZvGridSearch::TagInGrid(TTagKind Kind, bool DoFixed, bool DoCase, const String& HiText)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    const TRange r = NormalOrAll(*FGrid, DoFixed, DoFixed ? 0 : FGrid->NumHiddenColumns());
    HilightTextInRange(HiText, TagOf(Kind), r.FromCol, r.ToCol, r.FromRow, r.ToRow, DoCase);
}

void TZvGridSearch::UnTagInCell(TTagKind Kind, int Col, int Row)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    UnHilightTextInRange(TagOf(Kind), Col, Col, Row, Row);
}

void TZvGridSearch::UnTagInCol(TTagKind Kind, bool DoFixed, int Col)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    const TRange r = NormalOrAll(*FGrid, DoFixed, 0);
    UnHilightTextInRange(TagOf(Kind), Col, Col, r.FromRow, r.ToRow);
}

void TZvGridSearch::UnTagInRow(TTagKind Kind, bool DoFixed, int Row)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    const TRange r = NormalOrAll(*FGrid, DoFixed, FGrid->NumHiddenColumns());
    UnHilightTextInRange(TagOf(Kind), r.FromCol, r.ToCol, Row, Row);
}

void TZvGridSearch::UnTagInGrid(TTagKind Kind, bool DoFixed)
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    const TRange r = NormalOrAll(*FGrid, DoFixed, FGrid->NumHiddenColumns());
    UnHilightTextInRange(TagOf(Kind), r.FromCol, r.ToCol, r.FromRow, r.ToRow);
}

// ---- The grid's search members ----------------------------------------------------------------------------------
TZvGridSearch& TZvStringGrid::SearchService() const { return MadeOnFirstUse(d->FSearchService, this); }
void TZvStringGrid::TPrivate::GotoTyped(QChar Key, bool Incremental) { q->SearchService().GotoTyped(Key, Incremental); }
void TZvStringGrid::TPrivate::TypingTick() { q->SearchService().TypingTick(); }
void TServiceEnd::operator()(TZvGridSearch* Service) const { delete Service; }

TSearchFooter* TZvGridProperties::SearchFooter() const { return &Grid().SearchService().Footer(); }
void TZvGridProperties::SetSearchFooter(TSearchFooter* Value) { SearchFooter()->Assign(Value); }
const String& TZvStringGrid::IncrSearchText() const { return SearchService().IncrSearchText(); }
void TZvStringGrid::SetIncrSearchText(const String& Value) { SearchService().SetIncrSearchText(Value); }
TPoint TZvStringGrid::SearchCell() const { return SearchService().SearchCell(); }
int TZvStringGrid::FindCol() const { return SearchService().FindCol(); }
void TZvStringGrid::SetFindCol(int Value) { SearchService().SetFindCol(Value); }
int TZvStringGrid::FindRow() const { return SearchService().FindRow(); }
void TZvStringGrid::SetFindRow(int Value) { SearchService().SetFindRow(Value); }
int TZvStringGrid::Search(const String& Text) { return SearchService().Search(Text); }
TPoint TZvStringGrid::Find(TPoint StartCell, const String& s, TFindParameters FindParams)
{
    return SearchService().Find(StartCell, s, FindParams);
}
TPoint TZvStringGrid::FindWide(TPoint StartCell, const String& s, TFindParameters FindParams)
{
    return SearchService().FindWide(StartCell, s, FindParams);
}
TPoint TZvStringGrid::FindFirst(const String& s, TFindParameters FindParams)
{
    return SearchService().FindFirst(s, FindParams);
}
TPoint TZvStringGrid::FindNext() { return SearchService().FindNext(); }
int TZvStringGrid::Replace(const String& OrigStr, const String& NewStr, TFindParameters FindParams)
{
    return SearchService().Replace(OrigStr, NewStr, FindParams);
}
void TZvStringGrid::SearchEditChanged(TObject*) { SearchService().SearchEditChanged(); }
void TZvStringGrid::SearchForwardClick(TObject*) { SearchService().SearchForwardClick(); }
void TZvStringGrid::SearchBackwardClick(TObject*) { SearchService().SearchBackwardClick(); }
void TZvStringGrid::SearchHighlightClick(TObject*) { SearchService().SearchHighlightClick(); }
void TZvStringGrid::SearchExitClick(TObject*) { SearchService().SearchExitClick(); }
void TZvStringGrid::SearchFooterChanged() { SearchService().SearchFooterChanged(); }

String TZvStringGrid::HilightText(bool DoCase, const String& S, const String& Text)
{
    return TZvGridSearch::HilightText(DoCase, S, Text);
}
String TZvStringGrid::MarkText(bool DoCase, const String& S, const String& Text)
{
    return TZvGridSearch::MarkText(DoCase, S, Text);
}
String TZvStringGrid::UnHilightText(const String& S) { return TZvGridSearch::UnHilightText(S); }
String TZvStringGrid::UnMarkText(const String& Text) { return TZvGridSearch::UnMarkText(Text); }
String TZvStringGrid::WithoutSearchTags(const String& Text) { return TZvGridSearch::WithoutSearchTags(Text); }
void TZvStringGrid::HilightTextInRange(const String& HiText, const String& Tag, int FromCol, int ToCol, int FromRow,
                                       int ToRow, bool DoCase)
{
    SearchService().HilightTextInRange(HiText, Tag, FromCol, ToCol, FromRow, ToRow, DoCase);
}
void TZvStringGrid::UnHilightTextInRange(const String& Tag, int FromCol, int ToCol, int FromRow, int ToRow)
{
    SearchService().UnHilightTextInRange(Tag, FromCol, ToCol, FromRow, ToRow);
}
void TZvStringGrid::HilightInCell(bool DoCase, const String& HiText, int Col, int Row)
{
    SearchService().TagInCell(Highlight, DoCase, HiText, Col, Row);
}
void TZvStringGrid::HilightInCol(bool DoFixed, bool DoCase, const String& HiText, int Col)
{
    SearchService().TagInCol(Highlight, DoFixed, DoCase, HiText, Col);
}
void TZvStringGrid::HilightInRow(bool DoFixed, bool DoCase, const String& HiText, int Row)
{
    SearchService().TagInRow(Highlight, DoFixed, DoCase, HiText, Row);
}
void TZvStringGrid::HilightInGrid(bool DoFixed, bool DoCase, const String& HiText)
{
    SearchService().TagInGrid(Highlight, DoFixed, DoCase, HiText);
}
void TZvStringGrid::MarkInCell(bool DoCase, const String& HiText, int Col, int Row)
{
    SearchService().TagInCell(Mark, DoCase, HiText, Col, Row);
}
void TZvStringGrid::MarkInCol(bool DoFixed, bool DoCase, const String& HiText, int Col)
{
    SearchService().TagInCol(Mark, DoFixed, DoCase, HiText, Col);
}
void TZvStringGrid::MarkInRow(bool DoFixed, bool DoCase, const String& HiText, int Row)
{
    SearchService().TagInRow(Mark, DoFixed, DoCase, HiText, Row);
}
void TZvStringGrid::MarkInGrid(bool DoFixed, bool DoCase, const String& HiText)
{
    SearchService().TagInGrid(Mark, DoFixed, DoCase, HiText);
}
void TZvStringGrid::UnHilightInCell(int Col, int Row) { SearchService().UnTagInCell(Highlight, Col, Row); }
void TZvStringGrid::UnHilightInCol(bool DoFixed, int Col) { SearchService().UnTagInCol(Highlight, DoFixed, Col); }
void TZvStringGrid::UnHilightInRow(bool DoFixed, int Row) { SearchService().UnTagInRow(Highlight, DoFixed, Row); }
void TZvStringGrid::UnHilightInGrid(bool DoFixed) { SearchService().UnTagInGrid(Highlight, DoFixed); }
void TZvStringGrid::UnMarkInCell(int Col, int Row) { SearchService().UnTagInCell(Mark, Col, Row); }
void TZvStringGrid::UnMarkInCol(bool DoFixed, int Col) { SearchService().UnTagInCol(Mark, DoFixed, Col); }
void TZvStringGrid::UnMarkInRow(bool DoFixed, int Row) { SearchService().UnTagInRow(Mark, DoFixed, Row); }
void TZvStringGrid::UnMarkInGrid(bool DoFixed) { SearchService().UnTagInGrid(Mark, DoFixed); }
