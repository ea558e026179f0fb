// The clipboard: the service's state and the grid's members that front it:
// copy and cut of cells as text, rich text and grid cells, paste of each, and
// the smart fill that continues a pasted value or series over the selection.
//
// Cut and paste touch a cell only when it may be edited there, or every
// normal cell with AllowClipboardAlways; fixed and hidden cells never.

#include "grid/services/ZvGridClipboard.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvGridCellStream.h"
#include "grid/services/ZvLongWork.h"
#include "grid/services/ZvGridTextFormats.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/ControlHold.h"
#include "platform/Clipbrd.h"
#include "platform/DateUtils.h"
#include "platform/Regional.h"
#include "platform/ScopeGuard.h"
#include "platform/StdCtrls.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

TZvGridClipboard& TZvStringGrid::ClipboardService() const { return MadeOnFirstUse(d->FClipboardService, this); }
void TServiceEnd::operator()(TZvGridClipboard* Service) const { delete Service; }

bool TZvGridProperties::ExcelClipboardFormat() const { return Grid().ClipboardService().ExcelFormat(); }
void TZvGridProperties::SetExcelClipboardFormat(bool Value) { Grid().ClipboardService().SetExcelFormat(Value); }
TPoint TZvStringGrid::ClipboardOrigin() const
{
    const TGridCoord origin = ClipboardService().CopyOrigin();
    return {origin.X, origin.Y};
}
TClipOperation TZvStringGrid::LastClipOperation() const { return ClipboardService().LastOperation(); }
bool TZvStringGrid::UsesFormattedClipboard() { return d->FNavigation->AllowFmtClipboard(); }

String TZvStringGrid::RectToClipboardText(TGridRect Rect, bool OnlySelected)
{
    return ClipboardService().RectToClipboardText(Rect, OnlySelected);
}
void TZvStringGrid::ExpandSelectionToMerged() { ClipboardService().ExpandSelectionToMerged(); }
void TZvStringGrid::CopySelectionToClipboard() { ClipboardService().CopySelectionToClipboard(); }
void TZvStringGrid::CopyToClipBoard() { ClipboardService().CopyToClipBoard(); }
void TZvStringGrid::CopyToClipBoardAsHTML() { ClipboardService().CopyToClipBoardAsHTML(); }
void TZvStringGrid::CutToClipboard() { ClipboardService().CutToClipboard(); }
void TZvStringGrid::CutSelectionToClipboard() { ClipboardService().CutSelectionToClipboard(); }
int TZvStringGrid::PasteTextAt(int Col, int Row, const String& Text, int& Cols, int& Rows)
{
    return ClipboardService().PasteTextAt(Col, Row, Text, Cols, Rows);
}
int TZvStringGrid::PasteAt(int Col, int Row, int& Cols, int& Rows)
{
    return ClipboardService().PasteAt(Col, Row, Cols, Rows);
}
void TZvStringGrid::PasteFromClipboard() { ClipboardService().PasteFromClipboard(); }
String TZvStringGrid::GetSelectionAsText() { return ClipboardService().GetSelectionAsText(); }
void TZvStringGrid::SetSelectionAsText(const String& Value) { ClipboardService().SetSelectionAsText(Value); }
void TZvStringGrid::PasteSelectionFromClipboard() { ClipboardService().PasteSelectionFromClipboard(); }

// Rows that a paste, an inserted or a deleted row changed show as modified when ShowModified asks for it.
void TZvStringGrid::MarkRowsModified(int FromRow, int ToRow)
{
    if (!ShowModified()->Enabled()) return;
    for (int r = FromRow; r <= ToRow; ++r) SetShownRowModified(r, true);
}

void TZvStringGrid::MarkRowsModified(TPoint, TRect R, TClipOperation) { MarkRowsModified(R.Top, R.Bottom); }

// ---- The text layout --------------------------------------------------------------------------------------------

String TZvGridClipboard::QuoteField(const String& Text, bool ExcelBreaks)
{
    String text = Text;
    if (ExcelBreaks) text.replace(QStringLiteral("\r\n"), QString(QChar(11)));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const bool quote = text.contains(u'\t') || text.contains(u'"') || text.contains(u'\n')
        || (ExcelBreaks && text.contains(QChar(11)));
    if (!quote) return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

bool TZvGridClipboard::TFieldWalk::Next(String& Field, TAfter& After)
{
    if (FDone) return false;
    const String& Text = FText;
    const qsizetype n = Text.size();
    qsizetype i = FPos;
    auto isBreak = [&](qsizetype k) { return Text[k] == u'\r' || Text[k] == u'\n'; };
    bool quoted = false;
    if (i < n && Text[i] == u'"') {
        // A quoted field runs to the quote that is followed by a tab, a line break or the end;
        // without one the quote is text like any other.
        String inner;
        qsizetype k = i + 1;
        bool closed = false;
        while (k < n) {
            if (Text[k] == u'"') {
                if (k + 1 < n && Text[k + 1] == u'"') {
                    inner += u'"';
                    k += 2;
                    continue;
                }
                if (k + 1 == n || Text[k + 1] == u'\t' || isBreak(k + 1)) closed = true;
                break;
            }
            inner += Text[k++];
        }
        if (closed) {
            // The line breaks of a quoted field are the cell's own, written as one LF each.
            inner.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            inner.replace(u'\r', u'\n');
            inner.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            // The spreadsheet format's line break; without that format a character 11 is the cell's own.
            if (FExcelBreaks) inner.replace(QChar(11), QStringLiteral("\r\n"));
            Field = inner;
            i = k + 1;
            quoted = true;
        }
    }
    if (!quoted) {
        const qsizetype start = i;
        while (i < n && Text[i] != u'\t' && !isBreak(i)) ++i;
        Field = Text.mid(start, i - start);
    }
    if (i >= n) {
        After = TAfter::End;
        FDone = true;
    } else if (Text[i] == u'\t') {
        After = TAfter::Tab;
        ++i;
    } else {
        // A line break: CR LF, CR or LF. A text that ends with one has one more, empty, line.
        if (Text[i] == u'\r' && i + 1 < n && Text[i + 1] == u'\n') ++i;
        ++i;
        After = TAfter::LineBreak;
    }
    FPos = i;
    return true;
}

std::vector<std::vector<String>> TZvGridClipboard::SplitText(const String& Text, bool ExcelBreaks)
{
    std::vector<std::vector<String>> rows(1);
    TFieldWalk walk(Text, ExcelBreaks);
    String field;
    TFieldWalk::TAfter after;
    while (walk.Next(field, after)) {
        rows.back().push_back(field);
        if (after == TFieldWalk::TAfter::LineBreak) rows.emplace_back();
    }
    return rows;
}

void TZvGridClipboard::CheckTextSize(const String& Source, const String& Text)
{
    if (Text.size() > MaxPasteTextChars)
        RefuseLoad(Source, QStringLiteral("it holds %1 characters, and a paste takes at most %2")
                               .arg(Text.size())
                               .arg(MaxPasteTextChars));
}

void TZvStringGrid::MeasureClipboardText(const String& Text, int& Cols, int& Rows)
{
    Cols = 0;
    Rows = -1;
    if (Text.isEmpty()) return;
    using TWalk = TZvGridClipboard::TFieldWalk;
    TWalk walk(Text);
    String field;
    TWalk::TAfter after;
    qint64 fields = 0;   // of the line so far
    bool filled = false;
    while (walk.Next(field, after)) {
        ++fields;
        filled = filled || !field.isEmpty() || after == TWalk::TAfter::Tab;
        if (after == TWalk::TAfter::Tab) continue;
        Cols = int(std::min<qint64>(std::max<qint64>(Cols, fields), INT_MAX));
        if (filled) ++Rows;
        fields = 0;
        filled = false;
    }
}

// ---- Copy ---------------------------------------------------------------------------------------------------------

namespace {
// A rich text's plain text breaks its paragraphs with LF; a reduced cell's
// lines end with CR LF, as the spreadsheet line-break rule expects them.
String RichLines(String Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(u'\n', QStringLiteral("\r\n"));
    return Text;
}
}   // namespace

String TZvGridClipboard::RectToClipboardText(TGridRect Rect, bool OnlySelected)
{
    TZvStringGrid& g = *FGrid;
    SetCopyOrigin({Rect.Left, Rect.Top});
    const TMouseActions* mouse = g.MouseActions();
    g.ExportNotification(TGridExportState::esExportStart, -1);
    auto rowCounts = [&](int r) {
        if (!mouse->DisjunctRowSelect() || !OnlySelected || mouse->DisjunctColSelect()) return true;
        return g.GetRowSelect(mouse->RowSelectPersistent() ? g.RealRowIndex(r) : r);
    };
    auto colCounts = [&](int c) { return !mouse->DisjunctColSelect() || !OnlySelected || g.GetColSelect(c); };
    const bool wholeNormal = Rect.Top <= g.FixedRows() && Rect.Bottom >= g.RowCount() - 1 - g.FixedFooters();
    for (int r = Rect.Top; r <= Rect.Bottom; ++r)   // the sizing pass, for handlers that count rows
        if (rowCounts(r))
            g.ExportNotification(wholeNormal ? TGridExportState::esExportNewRow : TGridExportState::esExportSelRow, r);
    String result;
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) {
        if (!rowCounts(r)) continue;
        g.ExportNotification(TGridExportState::esExportNewRow, r);
        bool firstCell = true;   // tabs stand only between the cells written
        for (int c = Rect.Left; c <= Rect.Right; ++c) {
            if (!colCounts(c)) continue;
            if (!firstCell) result += u'\t';
            firstCell = false;
            const int rc = g.RealColIndex(c);
            String text = g.CellTextToSave(rc, r);
            if (text.startsWith(QStringLiteral("|\\"))) text = DecodeUnicodeCellText(text);
            // A markup or rich text reduced to its plain text: its line breaks are the renderer's.
            bool reduced = true;
            if (!g.Navigation()->CopyHTMLTagsToClipboard() && text.contains(QStringLiteral("</")))
                text = g.GetStrippedCell(rc, r);
            // Saving with rich text keeps the raw document in the export text;
            // the clipboard's text is what a reader sees either way.
            else if (CellTextKind(text, g.EnableHTML()) == ctRichText)
                text = RichLines(g.RichTextPlain(text));
            // Without it the export text is the plain text already: still a reduced rich text.
            else if (CellTextKind(g.GetGridCell(rc, r), g.EnableHTML()) == ctRichText)
                text = RichLines(text);
            else
                reduced = false;
            const bool excel =
                reduced && ExcelFormat() && g.Multilinecells() && LineCountOf(text, true) > 1;
            result += TZvGridClipboard::QuoteField(text, excel);
        }
        if (Rect.Top < Rect.Bottom) result += QStringLiteral("\r\n");
    }
    g.ExportNotification(TGridExportState::esExportDone, -1);
    return result;
}

static void CopyRectToClipboard(TZvStringGrid& grid, TGridRect Rect, bool OnlySelected)
{
    // A copy takes what the cells hold: an open edit ends on its own cell
    // first, by its check, so a refused text is never copied and an accepted
    // one is.
    grid.PassChangeDoor(TGridChange::Cells);
    const String text = grid.RectToClipboardText(Rect, OnlySelected);
    const TNavigation* nav = grid.Navigation();
    // Every format is made before the clipboard is touched. Cells beyond what
    // the cell format's coordinates hold go as text only: the copy the user
    // asked for still happens, with no error after half of it.
    std::optional<QByteArray> cells;
    if (nav->AllowFmtClipboard()) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        try {
            grid.SaveRectToBinStream(TRect{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom}, &buffer);
            cells = WrapGridCells(buffer.data());
        } catch (const EZvGridError&) {
        }
    }
    TClipboard& clipboard = Clipboard();
    clipboard.Open();
    const TScopeExit close([&] { clipboard.Close(); });
    clipboard.Clear();
    clipboard.SetAsText(text);
    if (nav->AllowRTFClipboard()) {
        const String rtf = grid.GetCellEx(grid.RealColIndex(Rect.Left), Rect.Top);
        // 8-bit characters closed by a zero byte, as the readers of this format expect.
        if (rtf.contains(QStringLiteral("{\\")))
            clipboard.SetData(String::fromLatin1(MIME_RTF), rtf.toLatin1() + QByteArray(1, '\0'));
    }
    if (cells) clipboard.SetData(String::fromLatin1(MIME_GRID_CELLS), *cells);
}

void TZvGridClipboard::ExpandSelectionToMerged()
{
    TZvStringGrid& g = *FGrid;
    TGridRect sel = g.Selection();
    const TGridRect before = sel;
    if (g.IsMergedCell(g.RealColIndex(sel.Left), sel.Top)) {
        const TPoint base = g.BaseCell(g.RealColIndex(sel.Left), sel.Top);
        sel.Left = std::min(sel.Left, g.DisplColIndex(base.X));
        sel.Top = std::min(sel.Top, base.Y);
    }
    if (g.IsMergedCell(g.RealColIndex(sel.Right), sel.Bottom)) {
        const TPoint base = g.BaseCell(g.RealColIndex(sel.Right), sel.Bottom);
        const TPoint span = g.CellSpan(base.X, base.Y);
        sel.Right = std::max(sel.Right, g.DisplColIndex(base.X) + span.X);
        sel.Bottom = std::max(sel.Bottom, base.Y + span.Y);
    }
    if (sel.Left != before.Left || sel.Top != before.Top || sel.Right != before.Right || sel.Bottom != before.Bottom)
        g.SetSelection(sel);
}

void TZvGridClipboard::CopySelectionToClipboard()
{
    TZvStringGrid& g = *FGrid;
    ExpandSelectionToMerged();
    const TMouseActions* mouse = g.MouseActions();
    if (!g.Navigation()->AllowFmtClipboard() && mouse->DisjunctRowSelect())
        CopyRectToClipboard(g,
                            TGridRect{g.FixedCols(), g.SaveStartRow(), g.ColCount() - g.FixedRightCols() - 1,
                                      g.SaveEndRow()},
                            true);
    else if (!g.Navigation()->AllowFmtClipboard() && mouse->DisjunctColSelect())
        CopyRectToClipboard(g, TGridRect{g.SaveStartCol(), g.SaveStartRow(), g.SaveEndCol(), g.SaveEndRow()}, true);
    else
        CopyRectToClipboard(g, g.Selection(), false);
    SetLastOperation(TClipOperation::coCopy);
}

void TZvGridClipboard::CopyToClipBoard()
{
    TZvStringGrid& g = *FGrid;
    CopyRectToClipboard(g, TGridRect{g.SaveStartCol(), g.SaveStartRow(), g.SaveEndCol(), g.SaveEndRow()}, false);
    SetLastOperation(TClipOperation::coCopy);
}

void TZvGridClipboard::CopyToClipBoardAsHTML()
{
    FGrid->PassChangeDoor(TGridChange::Cells);
    const String html = FGrid->SaveToHTMLString(String());
    TClipboard& clipboard = Clipboard();
    clipboard.Open();
    const TScopeExit close([&] { clipboard.Close(); });
    clipboard.Clear();
    const QByteArray document = MakeClipboardHTMLBytes(html);
    clipboard.SetData(String::fromLatin1(MIME_HTML_FORMAT), document);
    // Qt's own HTML type too, so that programs on this desktop take the table as HTML.
    clipboard.SetData(String::fromLatin1(MIME_HTML), html.toUtf8());
    clipboard.SetAsText(String::fromUtf8(document));
}

// ---- Cut ------------------------------------------------------------------------------------------------------------

// Whether cut and paste may change the cell (display column, row): a normal cell the user may
// edit, or any normal cell with AllowClipboardAlways.
bool TZvGridClipboard::MayTouch(TZvStringGrid& grid, int c, int r)
{
    if (c < 0 || r < 0 || c >= grid.ColCount() || r >= grid.RowCount()) return false;
    const int rc = grid.RealColIndex(c);
    // The program's editability answer may delete the grid: then nothing more of it is asked.
    const std::uint64_t serial = grid.Serial();
    if (grid.IsEditable(rc, r)) return true;
    if (!ControlAlive(serial) || !grid.Navigation()->AllowClipboardAlways()) return false;
    return !grid.IsFixed(c, r);
}

void TZvGridClipboard::CutToClipboard()
{
    TZvStringGrid& g = *FGrid;
    // The cut reads the cells, then clears them: an open edit ends by its check before either.
    g.PassChangeDoor(TGridChange::Cells);
    const TGridRect range{g.SaveStartCol(), g.SaveStartRow(), g.SaveEndCol(), g.SaveEndRow()};
    CopyRectToClipboard(g, range, false);
    g.BeginUpdate();
    const TScopeExit endUpdate([&] { g.EndUpdate(); });
    for (int r = range.Top; r <= range.Bottom; ++r)
        for (int c = range.Left; c <= range.Right; ++c)
            if (TZvGridClipboard::MayTouch(g, c, r)) g.SetCellEx(g.RealColIndex(c), r, String());
    g.MarkRowsModified(range.Top, range.Bottom);
    SetLastOperation(TClipOperation::coCut);
}

void TZvGridClipboard::CutSelectionToClipboard()
{
    TZvStringGrid& g = *FGrid;
    g.PassChangeDoor(TGridChange::Cells);
    const TGridRect sel = g.Selection();
    CopySelectionToClipboard();
    const TMouseActions* mouse = g.MouseActions();
    g.BeginUpdate();
    const TScopeExit endUpdate([&] { g.EndUpdate(); });
    // A disjunct cut clears what it copied, cell by cell, so fixed and protected cells keep their text.
    auto clearCell = [&](int c, int r) {
        if (TZvGridClipboard::MayTouch(g, c, r)) g.SetCellEx(g.RealColIndex(c), r, String());
    };
    if (mouse->DisjunctRowSelect()) {
        for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
            if (!g.GetRowSelect(mouse->RowSelectPersistent() ? g.RealRowIndex(r) : r)) continue;
            for (int c = g.FixedCols(); c < g.ColCount() - g.FixedRightCols(); ++c) clearCell(c, r);
            g.MarkRowsModified(r, r);
        }
    } else if (mouse->DisjunctColSelect()) {
        for (int c = g.FixedCols(); c < g.ColCount(); ++c) {
            if (!g.GetColSelect(c)) continue;
            for (int r = g.SaveStartRow(); r <= g.SaveEndRow(); ++r) clearCell(c, r);
        }
    } else {
        TZvGridUndoRedo* undo = g.UndoRedo();
        if (undo) undo->StartSequence();
        for (int c = sel.Left; c <= sel.Right; ++c)
            for (int r = sel.Top; r <= sel.Bottom; ++r) {
                if (!TZvGridClipboard::MayTouch(g, c, r)) continue;
                const int rc = g.RealColIndex(c);
                if (undo) undo->RegisterChange(rc, r, g.GetCellEx(rc, r), String());
                g.SetCellEx(rc, r, String());
            }
        g.MarkRowsModified(sel.Top, sel.Bottom);
        if (undo) undo->StopSequence();
        if (g.Navigation()->AllowFmtClipboard())
            for (int c = sel.Left; c <= sel.Right; ++c)
                for (int r = sel.Top; r <= sel.Bottom; ++r)
                    if (TZvGridClipboard::MayTouch(g, c, r)) g.FreeCellObject(g.RealColIndex(c), r);
    }
    SetLastOperation(TClipOperation::coCut);
    g.FireCellsChanged(TRect{sel.Left, sel.Top, sel.Right, sel.Bottom});
    if (g.NumHiddenColumns() > 0) g.Invalidate();
}

// ---- Paste ----------------------------------------------------------------------------------------------------------

void TZvStringGrid::StoreCellText(int ACol, int ARow, const String& Value)
{
    const int rc = RealColIndex(ACol);
    // A value for a cell a merged run covers belongs to that cell's record, not the base's: the run it breaks splits.
    if (IsMergedNonBaseCell(rc, ARow)) SplitCells(rc, ARow);
    if (UndoRedo()) UndoRedo()->RegisterChange(rc, ARow, GetCellEx(rc, ARow), Value);
    if (HasCheckBox(rc, ARow)) {
        // A column may tick its boxes with its own text (the column grid's, OnGetCheckTrue's).
        String checkTrue;
        // The program's check handlers may delete the grid: the paste that stores then ends, nothing repainted.
        const std::uint64_t serial = Serial();
        QueryCheckTrue(rc, ARow, checkTrue);
        if (!ControlAlive(serial)) return;
        ChangeCheckBoxState(rc, ARow, Value == checkTrue);
        if (!ControlAlive(serial)) return;
    } else {
        SetCellEx(rc, ARow, Value);
    }
    if (rc != ACol) RepaintCell(ACol, ARow);
}

namespace {
// Whether line Next onwards holds anything to store: the empty line a final
// line break leaves (every copy of two rows or more ends with one) does not,
// and must not grow the grid by a row nobody asked for.
bool EndsWithEmptyLine(const std::vector<std::vector<String>>& Lines)
{
    return Lines.size() > 1 && Lines.back().size() == 1 && Lines.back().front().isEmpty();
}

bool TextFollows(const std::vector<std::vector<String>>& Lines, std::size_t Next)
{
    return Next < Lines.size() && !(Next + 1 == Lines.size() && EndsWithEmptyLine(Lines));
}
}   // namespace

namespace {
// What a text paste will do to the grid's shape, learnt by walking the text once before anything changes.
struct TTextPastePlan {
    qint64 Lines = 0;
    qint64 Widest = 0;            // the most fields of one line
    qint64 GrownRows = 0;         // rows added at the end because text runs past the last row
    bool TrailingEmptyLine = false;
    int LastRowFields = 0;
};
}   // namespace

namespace {
// Walks a pasted text as the cells it fills, from (Col, Row): Line(r, empty) as each line starts, Field(i, c, r,
// text) for each field that is stored, i counting them (a lone empty field at a line's end is not stored); answers
// the fields counted, Cols the fields of the last line, Rows the lines. Every pass of a paste walks the same way.
template <class TLine, class TField>
int WalkPastedCells(const String& Text, bool ExcelBreaks, int Col, int Row, int& Cols, int& Rows, TLine&& Line,
                    TField&& Field)
{
    using TWalk = TZvGridClipboard::TFieldWalk;
    TWalk walk(Text, ExcelBreaks);
    String field;
    TWalk::TAfter after;
    int r = Row, count = 0;
    std::size_t stored = 0;
    Cols = 0;
    Rows = 0;
    while (walk.Next(field, after)) {
        // A line starts: its first field tells whether it holds anything.
        ++Rows;
        Line(r, field.isEmpty() && after != TWalk::TAfter::Tab);
        int c = Col;
        Cols = 1;
        while (after == TWalk::TAfter::Tab) {
            ++Cols;
            ++count;
            Field(stored++, c, r, field);
            ++c;
            walk.Next(field, after);
        }
        const bool more = after == TWalk::TAfter::LineBreak;
        if (!field.isEmpty() || more) Field(stored++, c, r, field);
        ++count;
        if (more) ++r;
    }
    return count;
}
}   // namespace

// Bound: the text at most TZvGridClipboard::MaxPasteTextChars characters; its widest line reaches at most the
// grid's last column (TGridCellStore::MaxCols) from Col, its lines and the rows it adds at most the grid's last
// row (TGridCellStore::MaxRows) from Row. Past either the paste is refused, naming the pasted text, before the grid
// changes; with it the growth is one step, not a row at a time.
int TZvGridClipboard::PasteTextAt(int Col, int Row, const String& Text, int& Cols, int& Rows)
{
    FGrid->PassChangeDoor();
    TZvStringGrid& g = *FGrid;
    Cols = 0;
    Rows = 0;
    TNavigation* nav = g.Navigation();
    if (Col < 0 || Row < 0) return 0;
    if (!g.Options().Contains(goEditing) && !nav->AllowClipboardAlways() && !g.MouseActions()->RangeSelectAndEdit())
        return 0;
    const String source = QStringLiteral("the pasted text");
    TZvGridClipboard::CheckTextSize(source, Text);
    using TWalk = TZvGridClipboard::TFieldWalk;
    const bool insert = nav->ClipboardPasteAction() == TClipboardPasteAction::paInsert;
    const int hiddenLast = g.FloatingFooter()->HidesLastRow() ? 1 : 0;

    // The measuring walk follows the storing one below step by step: a row is inserted for each line that holds
    // something, and the grid grows by a row when the next line lands on or past its last row and holds text.
    TTextPastePlan plan;
    {
        TWalk walk(Text, ExcelFormat());
        String field;
        TWalk::TAfter after;
        qint64 rowCount = g.RowCount(), r = Row;
        qint64 fields = 0, lastFields = 0;
        bool filled = false, pendingStep = false;
        while (walk.Next(field, after)) {
            ++fields;
            filled = filled || !field.isEmpty() || after == TWalk::TAfter::Tab;
            if (after == TWalk::TAfter::Tab) continue;
            CheckGridReach(source, qint64(Col) + fields, 0);
            ++plan.Lines;
            // A lone empty field at the very end is never stored, and needs no column.
            if (filled || after != TWalk::TAfter::End) plan.Widest = std::max(plan.Widest, fields);
            const bool trailing = after == TWalk::TAfter::End && !filled && plan.Lines > 1;
            if (pendingStep) {
                ++r;
                if (r >= rowCount - hiddenLast && nav->AllowClipboardRowGrow() && !trailing) {
                    ++rowCount;
                    ++plan.GrownRows;
                }
            }
            if (insert && filled) ++rowCount;
            plan.TrailingEmptyLine = trailing;
            plan.LastRowFields = int(trailing ? lastFields : fields);
            lastFields = fields;
            pendingStep = after == TWalk::TAfter::LineBreak;
            fields = 0;
            filled = false;
            CheckGridReach(source, 0, std::max(trailing ? r : r + 1, rowCount));
        }
    }

    // The program's handlers may delete the grid, turn the loop, sort it or cut its rows: the paste holds the grid,
    // asks every before-handler in one pass on a grid still whole, lands the cells with no handler running, and
    // tells the after-handlers once the grid is whole again; between any two the grid is checked.
    CheckNoReadHolds(&g);
    const TControlHold hold(&g);
    const auto stillThere = [&] {
        if (!hold.Alive()) RefuseLoad(source, QStringLiteral("the grid was deleted while it was read"));
    };
    const auto inReach = [&](int c, int r) { return c < g.ColCount() && r < g.RowCount(); };
    const bool excel = ExcelFormat();
    const auto noLine = [](int, bool) {};

    // Room first: growth in one step, then a row inserted for each line that holds something.
    {
        g.BeginUpdate();
        const TScopeExit endUpdate([&] {
            if (hold.Alive()) g.EndUpdate();
        });
        SetTrailingEmptyLine(plan.TrailingEmptyLine);
        SetLastRowFields(plan.LastRowFields);
        // Rows added at the end before the inserted ones, not after, end in the same place: inserted rows push
        // every row below them, the added empty ones too.
        if (nav->AllowClipboardColGrow() && qint64(Col) + plan.Widest > g.ColCount())
            g.SetColCount(int(Col + plan.Widest));
        stillThere();
        if (plan.GrownRows > 0) g.SetRowCount(int(g.RowCount() + plan.GrownRows));
        stillThere();
        if (insert) {
            WalkPastedCells(Text, excel, Col, Row, Cols, Rows,
                            [&](int r, bool lineEmpty) {
                                if (lineEmpty) return;
                                g.InsertRows(r, 1, true);
                                stillThere();
                            },
                            [](std::size_t, int, int, const String&) {});
        }
    }

    // What the program says of each cell, asked before any of them changes: only what it changed is kept.
    std::vector<bool> take;
    std::unordered_map<std::size_t, String> made;
    WalkPastedCells(Text, excel, Col, Row, Cols, Rows, noLine, [&](std::size_t i, int c, int r, const String& text) {
        take.push_back(false);
        if (!inReach(c, r)) return;
        const bool may = TZvGridClipboard::MayTouch(g, c, r);
        stillThere();
        if (!may) return;
        bool allow = true;
        String field = text;
        if (field.startsWith(QStringLiteral("|\\"))) {
            String value = DecodeUnicodeCellText(field);
            if (g.OnClipboardBeforePasteWideCell) g.OnClipboardBeforePasteWideCell(&g, c, r, value, allow);
            field = EncodeUnicodeCellText(value);
        } else if (g.OnClipboardBeforePasteCell) {
            g.OnClipboardBeforePasteCell(&g, c, r, field, allow);
        }
        stillThere();
        take[i] = allow;
        if (allow && field != text) made.emplace(i, field);
    });
    const auto valueOf = [&](std::size_t i, const String& text) -> const String& {
        const auto it = made.find(i);
        return it == made.end() ? text : it->second;
    };

    // The change: no program handler runs in it. A cell the program moved out of reach meanwhile is passed over.
    int count = 0;
    int minCol = INT_MAX, minRow = INT_MAX, maxCol = -1, maxRow = -1;
    {
        TZvGridUndoRedo* undo = g.UndoRedo();
        if (undo) undo->StartSequence();
        g.BeginUpdate();
        const TScopeExit endChange([&] {
            if (!hold.Alive()) return;
            g.EndUpdate();
            if (undo) undo->StopSequence();
        });
        const TGridImportState newRow = PasteAll() ? TGridImportState::isImportNewRow : TGridImportState::isImportSelRow;
        count = WalkPastedCells(
            Text, excel, Col, Row, Cols, Rows, [&](int r, bool) { g.ImportNotification(newRow, r); },
            [&](std::size_t i, int c, int r, const String& text) {
                if (!take[i]) return;
                if (!inReach(c, r)) {
                    take[i] = false;
                    return;
                }
                g.StoreCellText(c, r, valueOf(i, text));
                stillThere();
                minCol = std::min(minCol, c);
                minRow = std::min(minRow, r);
                maxCol = std::max(maxCol, c);
                maxRow = std::max(maxRow, r);
            });
    }
    if (maxCol < 0) return count;
    g.MarkRowsModified(g.ClipboardOrigin(), TRect{minCol, minRow, maxCol, maxRow}, LastOperation());
    // The grid is whole: the after-handlers hear each cell that took its value.
    WalkPastedCells(Text, excel, Col, Row, Cols, Rows, noLine, [&](std::size_t i, int c, int r, const String& text) {
        if (!take[i]) return;
        const String& field = valueOf(i, text);
        if (text.startsWith(QStringLiteral("|\\")) && g.OnClipboardAfterPasteWideCell)
            g.OnClipboardAfterPasteWideCell(&g, c, r, DecodeUnicodeCellText(field));
        else if (g.OnClipboardAfterPasteCell)
            g.OnClipboardAfterPasteCell(&g, c, r, field);
        stillThere();
    });
    g.FireCellsChanged(TRect{g.RealColIndex(minCol), minRow, g.RealColIndex(maxCol), maxRow});
    return count;
}

namespace {
// After a program handler of a paste or fill: the grid it fills still exists, else it ends naming why.
void StillPasting(std::uint64_t Serial, const String& Source)
{
    if (!ControlAlive(Serial)) RefuseLoad(Source, QStringLiteral("the grid was deleted while it was read"));
}
void StillFilling(std::uint64_t Serial) { StillPasting(Serial, QStringLiteral("the pasted text")); }
}   // namespace

int TZvGridClipboard::PasteAt(int Col, int Row, int& Cols, int& Rows)
{
    TZvStringGrid& g = *FGrid;
    Cols = 0;
    Rows = 0;
    TClipboard& clipboard = Clipboard();
    TNavigation* nav = g.Navigation();
    if (g.UsesFormattedClipboard() && clipboard.HasFormat(String::fromLatin1(MIME_GRID_CELLS))) {
        g.PasteBegin();
        // The load below asks the program's handlers, which may delete the grid: then nothing of it is touched.
        const std::uint64_t serial = g.Serial();
        const TScopeExit pasteEnd([&] {
            if (ControlAlive(serial)) g.PasteEnd();
        });
        QByteArray stream;
        TZvGridCellStream::THeader header;
        String error;
        if (!UnwrapGridCells(clipboard.Data(String::fromLatin1(MIME_GRID_CELLS)), stream))
            throw EZvGridError(QStringLiteral("File contains no data or corrupt file (grid cells on the clipboard)"));
        if (!TZvGridCellStream::ReadHeader(stream, header, error))
            throw EZvGridError(QStringLiteral("File contains no data or corrupt file (%1)").arg(error));
        QBuffer buffer(&stream);
        buffer.setObjectName(QStringLiteral("the grid cells on the clipboard"));
        buffer.open(QIODevice::ReadOnly);
        // The grid grows for the block only once the whole stream is read and checked, and only as far as it
        // can: the block's far corner, and the rows inserted for it, within the grid's limits.
        auto grow = [&] {
            const bool insert = nav->ClipboardPasteAction() == TClipboardPasteAction::paInsert;
            const qint64 farCol = qint64(Col) + header.ColCount, farRow = qint64(Row) + header.RowCount;
            const bool growCols = farCol >= g.ColCount() && nav->AllowClipboardColGrow();
            const bool growRows = farRow >= g.RowCount() && nav->AllowClipboardRowGrow();
            const qint64 rows = (growRows ? farRow : g.RowCount()) + (insert ? header.RowCount : 0);
            CheckGridReach(buffer.objectName(), farCol, std::max(farRow, rows));
            if (growCols) g.SetColCount(int(farCol));
            if (growRows) g.SetRowCount(int(farRow));
            if (insert) g.InsertRows(Row, header.RowCount, true);
        };
        g.LoadAtPointFromBinStream(
            TPoint{Col, Row}, &buffer,
            [&](int rc, int r) { return TZvGridClipboard::MayTouch(g, g.DisplColIndex(rc), r); }, grow);
        const bool own = header.ID == g.CellStreamService().ID();
        g.MarkRowsModified(own ? g.ClipboardOrigin() : TPoint{-1, -1},
                         TRect{Col, Row, Col + header.ColCount - 1, Row + header.RowCount - 1},
                         LastOperation());
        Cols = header.ColCount;
        Rows = header.RowCount;
        return Cols * Rows;
    }
    if (nav->AllowRTFClipboard() && clipboard.HasFormat(String::fromLatin1(MIME_RTF))) {
        QByteArray rtf = clipboard.Data(String::fromLatin1(MIME_RTF));
        const qsizetype zero = rtf.indexOf('\0');
        if (zero >= 0) rtf.truncate(zero);
        const std::uint64_t serial = g.Serial();
        const bool may = TZvGridClipboard::MayTouch(g, Col, Row);
        StillPasting(serial, QStringLiteral("the pasted rich text"));
        if (may) g.StoreCellText(Col, Row, String::fromLatin1(rtf));
        Cols = 1;
        Rows = 1;
        return 0;
    }
    if (clipboard.HasFormat(String::fromLatin1(MIME_TEXT))) return PasteTextAt(Col, Row, clipboard.AsText(), Cols, Rows);
    return 0;
}

void TZvGridClipboard::PasteFromClipboard()
{
    TZvStringGrid& g = *FGrid;
    g.ImportNotification(TGridImportState::isImportStart, -1);
    SetPasteAll(true);
    // A paste whose handlers deleted the grid took this service with it.
    const std::uint64_t serial = g.Serial();
    const TScopeExit pasteAll([&] {
        if (ControlAlive(serial)) SetPasteAll(false);
    });
    int cols = 0, rows = 0;
    PasteAt(g.SaveStartCol(), g.SaveStartRow(), cols, rows);
    g.ImportNotification(TGridImportState::isImportDone, -1);
    g.RecalcAllFooters();
}

String TZvGridClipboard::GetSelectionAsText()
{ return RectToClipboardText(FGrid->Selection(), false); }

// Bound: as a pasted text (TZvGridClipboard::MaxPasteTextChars characters), its widest line and its lines
// reaching at most the grid's last column and row from the selection's corner; past them the text is refused,
// naming it, before the grid changes.
void TZvGridClipboard::SetSelectionAsText(const String& Value)
{
    TZvStringGrid& g = *FGrid;
    const TGridRect sel = g.Selection();
    const String source = QStringLiteral("the text set into the selection");
    TZvGridClipboard::CheckTextSize(source, Value);
    const std::vector<std::vector<String>> lines = TZvGridClipboard::SplitText(Value, ExcelFormat());
    qint64 widest = 0;
    for (const std::vector<String>& line : lines) widest = std::max<qint64>(widest, qint64(line.size()));
    const bool trailingEmpty = lines.size() > 1 && lines.back().size() <= 1 &&
                               (lines.back().empty() || lines.back().front().isEmpty());
    CheckGridReach(source, qint64(sel.Left) + widest, qint64(sel.Top) + qint64(lines.size()) - (trailingEmpty ? 1 : 0));
    int maxCol = -1, maxRow = -1;
    g.BeginUpdate();
    {
        const TScopeExit endUpdate([&] { g.EndUpdate(); });
        int r = sel.Top;
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const bool more = li + 1 < lines.size();
            int c = sel.Left;
            for (std::size_t fi = 0; fi < lines[li].size(); ++fi, ++c) {
                const String& field = lines[li][fi];
                if (fi + 1 == lines[li].size() && field.isEmpty() && !more) break;
                if (c >= g.ColCount()) g.SetColCount(c + 1);
                const String text =
                    field.startsWith(QStringLiteral("|\\")) ? EncodeUnicodeCellText(DecodeUnicodeCellText(field)) : field;
                g.SetGridCell(g.RealColIndex(c), r, text);
                maxCol = std::max(maxCol, c);
                maxRow = std::max(maxRow, r);
            }
            if (more) {
                ++r;
                const int limit = g.RowCount() - (g.FloatingFooter()->HidesLastRow() ? 1 : 0);
                if (r >= limit && TextFollows(lines, li + 1)) g.SetRowCount(g.RowCount() + 1);
            }
        }
    }
    if (maxCol >= 0) g.FireCellsChanged(TRect{g.RealColIndex(sel.Left), sel.Top, g.RealColIndex(maxCol), maxRow});
}

// ---- Selection paste and smart fill -------------------------------------------------------------------------------

namespace {

// A text is a date when it holds two date separators, each after some other character.
bool IsSeriesDate(const String& text)
{
    const QChar sep = FormatSettings().DateSeparator;
    const qsizetype first = text.indexOf(sep);
    if (first < 1) return false;
    const qsizetype second = text.indexOf(sep, first + 1);
    return second > first + 1;
}

bool IsSeriesTime(const String& text) { return text.contains(FormatSettings().TimeSeparator); }

// The time of day in whole milliseconds: two times read on different days
// differ in their last bits once the days are taken off.
long long TimeOfDay(TDateTime v) { return std::llround((v - std::floor(v)) * 86400000.0); }

bool IsIntegerText(const String& text)
{
    std::int64_t v = 0;
    return TryStrToInt64(text.trimmed(), v);
}

} // namespace

void TZvGridClipboard::PasteSelectionFromClipboard()
{
    TZvStringGrid& g = *FGrid;
    TNavigation* nav = g.Navigation();
    g.ImportNotification(TGridImportState::isImportStart, -1);
    SetPasteAll(false);
    ExpandSelectionToMerged();
    const TGridRect sel = g.Selection();
    int cols = 0, rows = 0;
    SetTrailingEmptyLine(false);
    const int count = PasteAt(g.Options().Contains(goRowSelect) ? g.FixedCols() : sel.Left, sel.Top, cols, rows);
    // A paste that fills nothing more still ends its import, so that what the start began
    // (a progress display, a footer waiting for its sums) is closed.
    auto endImport = [&] {
        g.ImportNotification(TGridImportState::isImportDone, -1);
        g.RecalcAllFooters();
    };
    if (!nav->AllowSmartClipboard()) {
        endImport();
        return;
    }
    // The pasted block, counted without the empty line a final line break leaves: one row "a", "b"
    // is two cells whether or not a line break ends it.
    const int n = count - (TrailingEmptyLine() ? 1 : 0);
    const int m = (sel.Bottom - sel.Top + 1) * (sel.Right - sel.Left + 1);
    if (n == m) {
        endImport();
        return;
    }
    const bool oneCol = sel.Left == sel.Right;
    const bool oneRow = sel.Top == sel.Bottom;
    FFillOrigin = g.ClipboardOrigin();

    // The fill's handlers may delete the grid: its end then touches nothing of it.
    const std::uint64_t serial = g.Serial();
    g.BeginUpdate();
    const TScopeExit endUpdate([&] {
        if (ControlAlive(serial)) g.EndUpdate();
    });
    g.PasteBegin();
    if (n == 1 && m > 1) FillSelection([&] { FillSelectionWithFirst(sel); });
    g.PasteEnd();
    if (n > 1 && (oneCol || oneRow) && m > 1) FillSelection([&] { SmartFillSelection(sel, n); });
    if (!oneCol && !oneRow) RepeatBlockOverSelection(sel, cols, rows);
    g.ImportNotification(TGridImportState::isImportDone, -1);
    g.FireCellsChanged(TRect{sel.Left, sel.Top, sel.Right, sel.Bottom});
    g.RecalcAllFooters();
}

// A fill runs the program's handlers as a paste does: Plan asks the before-paste handler of every cell to fill (and
// whether it may be filled) on a grid still whole, the cells are stored with no program handler running, and the
// after-paste handlers hear them once the grid is whole again; between any two the grid is checked.
void TZvGridClipboard::FillSelection(const std::function<void()>& Plan)
{
    TZvStringGrid& g = *FGrid;
    CheckNoReadHolds(&g);
    const TControlHold hold(&g);
    const std::uint64_t serial = g.Serial();
    FFill.clear();
    FFillAt.clear();
    Plan();
    // Taken out of the service, which goes with the grid should a handler delete it.
    std::vector<TFilledCell> fill = std::exchange(FFill, {});
    FFillAt.clear();
    const TPoint origin = FFillOrigin;
    {
        g.BeginUpdate();
        const TScopeExit endUpdate([&] {
            if (ControlAlive(serial)) g.EndUpdate();
        });
        for (TFilledCell& f : fill) {
            // A cell the program moved out of reach meanwhile is passed over.
            if (f.Col >= g.ColCount() || f.Row >= g.RowCount()) continue;
            g.StoreCellText(f.Col, f.Row, f.Value);
            StillFilling(serial);
            g.MarkRowsModified(origin, TRect{f.Col, f.Row, f.Col, f.Row}, TClipOperation::coCopy);
            f.Landed = true;
        }
    }
    for (const TFilledCell& f : fill) {
        if (!f.Landed || f.First || !g.OnClipboardAfterPasteCell) continue;
        g.OnClipboardAfterPasteCell(&g, f.Col, f.Row, f.Value);
        StillFilling(serial);
    }
}

// Offers one value to a cell of the selection through the before-paste event and plans it when the event allows;
// the first cell took the paste itself, so it is planned without asking.
void TZvGridClipboard::FillSelectedCell(const TGridRect& Sel, int c, int r, String value)
{
    TZvStringGrid& g = *FGrid;
    bool allow = true;
    const bool first = c == Sel.Left && r == Sel.Top;
    if (!first && g.OnClipboardBeforePasteCell) {
        const std::uint64_t serial = g.Serial();
        g.OnClipboardBeforePasteCell(&g, c, r, value, allow);
        StillFilling(serial);
    }
    if (!allow) return;
    FFillAt[{c, r}] = FFill.size();
    FFill.push_back(TFilledCell{c, r, std::move(value), first});
}

// The text of the cell (display column, row) once the fill planned so far lands.
String TZvGridClipboard::PlannedText(int c, int r) const
{
    const auto it = FFillAt.find({c, r});
    return it != FFillAt.end() ? FFill[it->second].Value : FGrid->GetCellEx(FGrid->RealColIndex(c), r);
}

// Whether the cell may be filled: the program's answer may delete the grid.
bool TZvGridClipboard::Fillable(int c, int r, bool OrAlways)
{
    TZvStringGrid& g = *FGrid;
    const std::uint64_t serial = g.Serial();
    const bool may = OrAlways ? TZvGridClipboard::MayTouch(g, c, r) : g.IsEditable(g.RealColIndex(c), r);
    StillFilling(serial);
    return may;
}

// One pasted value goes into every cell of the selection (a check box's cell as its check text).
void TZvGridClipboard::FillSelectionWithFirst(const TGridRect& sel)
{
    TZvStringGrid& g = *FGrid;
    const int rc = g.RealColIndex(sel.Left);
    String value = g.GetCellEx(rc, sel.Top);
    bool state = false;
    if (g.HasCheckBox(rc, sel.Top) && g.GetCheckBoxState(rc, sel.Top, state)) {
        if (state) g.QueryCheckTrue(rc, sel.Top, value);
        else g.QueryCheckFalse(rc, sel.Top, value);
    }
    for (int c = sel.Left; c <= sel.Right; ++c)
        for (int r = sel.Top; r <= sel.Bottom; ++r)
            if (Fillable(c, r, true)) FillSelectedCell(sel, c, r, value);
}

// Visits every selected cell in order; `value` gives the text of the next editable one or nothing
// to stop, `advance` steps the series and answers false to stop.
void TZvGridClipboard::FillSeries(const TGridRect& sel, const std::function<std::optional<String>()>& value,
                                  const std::function<bool()>& advance)
{
    for (int c = sel.Left; c <= sel.Right; ++c)
        for (int r = sel.Top; r <= sel.Bottom; ++r) {
            if (Fillable(c, r, false)) {
                const std::optional<String> v = value();
                if (!v) return;
                FillSelectedCell(sel, c, r, *v);
            }
            if (!advance()) return;
        }
}

// A single row or column with more than one pasted value: a date, time, number or integer series
// the first two cells start, else the pasted cells repeated.
void TZvGridClipboard::SmartFillSelection(const TGridRect& sel, int n)
{
    TZvStringGrid& g = *FGrid;
    const bool oneCol = sel.Left == sel.Right;
    const bool oneRow = sel.Top == sel.Bottom;
    const String t1 = g.GetCellEx(g.RealColIndex(sel.Left), sel.Top);
    const String t2 = oneRow ? g.GetCellEx(g.RealColIndex(sel.Left + 1), sel.Top)
                             : g.GetCellEx(g.RealColIndex(sel.Left), sel.Top + 1);
    const TFormatSettings& fs = FormatSettings();
    if ((IsSeriesDate(t1) || IsSeriesTime(t1)) && (IsSeriesDate(t2) || IsSeriesTime(t2))) {
        FillDateSeries(sel, t1, t2);
        return;
    }
    if (t1.contains(fs.DecimalSeparator) || t2.contains(fs.DecimalSeparator)) {
        double f1 = 0, f2 = 0;
        if (TryStrToFloat(t1, f1) && TryStrToFloat(t2, f2)) {
            const double delta = f2 - f1;
            double f = f1;
            FillSeries(sel, [&]() -> std::optional<String> { return FormatRegionalFloat(g.FloatFormat(), f); },
                       [&] {
                           f += delta;
                           return true;
                       });
        }
        return;
    }
    if (IsIntegerText(t1) && IsIntegerText(t2)) {
        std::int64_t i1 = 0, i2 = 0;
        TryStrToInt64(t1.trimmed(), i1);
        TryStrToInt64(t2.trimmed(), i2);
        const std::int64_t delta = i2 - i1;
        std::int64_t i = i1;
        FillSeries(sel, [&]() -> std::optional<String> { return String::number(i); },
                   [&] {
                       i += delta;
                       return true;
                   });
        return;
    }
    const int len = n;
    if (len >= 1) {
        if (oneCol) {
            for (int r = sel.Top + len; r <= sel.Bottom; ++r)
                if (Fillable(sel.Left, r, false)) FillSelectedCell(sel, sel.Left, r, PlannedText(sel.Left, r - len));
            g.MarkRowsModified(TPoint{sel.Left, sel.Top}, TRect{sel.Left, sel.Top + len, sel.Right, sel.Bottom},
                             TClipOperation::coCopy);
        } else {
            for (int c = sel.Left + len; c <= sel.Right; ++c)
                if (Fillable(c, sel.Top, false)) FillSelectedCell(sel, c, sel.Top, PlannedText(c - len, sel.Top));
            g.MarkRowsModified(TPoint{sel.Left, sel.Top}, TRect{sel.Left + len, sel.Top, sel.Right, sel.Bottom},
                             TClipOperation::coCopy);
        }
    }
}

// A date or time series: whole days, months or years step as such, anything else by the difference.
void TZvGridClipboard::FillDateSeries(const TGridRect& sel, const String& t1, const String& t2)
{
    const TFormatSettings& fs = FormatSettings();
    const bool isDate = t1.contains(fs.DateSeparator);
    // A date may carry a time of day: it is read, stepped and written with its date.
    const bool withTime = isDate && (IsSeriesTime(t1) || IsSeriesTime(t2));
    TDateTime first = 0, second = 0;
    auto convert = [&](const String& t, TDateTime& v) {
        return withTime ? TryStrToDateTime(t, v) : isDate ? TryStrToDate(t, v) : TryStrToTime(t, v);
    };
    if (convert(t1, first) && convert(t2, second)) {
        int y1, m1, d1, y2, m2, d2;
        DecodeDate(first, y1, m1, d1);
        DecodeDate(second, y2, m2, d2);
        const int dY = y2 - y1, dM = m2 - m1, dD = d2 - d1;
        const TDateTime delta = second - first;
        TDateTime v = first;
        // Whole days, months or years are stepped as such only while
        // the time of day stays; a changing time steps by the difference.
        const bool sameTime = TimeOfDay(first) == TimeOfDay(second);
        const bool onlyDays = dD != 0 && dY == 0 && dM == 0 && sameTime;
        const bool onlyYears = dY != 0 && dM == 0 && dD == 0 && sameTime;
        const bool onlyMonths = dM != 0 && dY == 0 && dD == 0 && sameTime;
        const auto text = [&] { return withTime ? DateTimeToStr(v) : isDate ? DateToStr(v) : TimeToStr(v); };
        FillSeries(sel, [&]() -> std::optional<String> { return text(); },
                   [&] {
                       if (!onlyYears && !onlyMonths) {
                           v += onlyDays ? TDateTime(dD) : delta;
                           return true;
                       }
                       int y, mo, dd;
                       DecodeDate(v, y, mo, dd);
                       if (onlyYears) y += dY;
                       mo += onlyMonths ? dM : 0;
                       while (mo < 1) { mo += 12; --y; }
                       while (mo > 12) { mo -= 12; ++y; }
                       TDateTime next = 0;
                       if (!TryEncodeDate(y, mo, dd, next)) return false;
                       v = next + (v - std::floor(v));
                       return true;
                   });
    }
}

// A block of more than one row and column: a pasted single row or column is pasted again on every
// further row or column of the selection.
void TZvGridClipboard::RepeatBlockOverSelection(const TGridRect& sel, int cols, int rows)
{
    TZvStringGrid& g = *FGrid;
    // The block's shape without the empty line of a final line break.
    if (TrailingEmptyLine()) {
        --rows;
        cols = LastRowFields();
    }
    int c2 = 0, r2 = 0;
    if (rows == 1) {
        for (int r = sel.Top + 1; r <= sel.Bottom; ++r) {
            g.SetRow(r);
            PasteAt(sel.Left, r, c2, r2);
        }
        g.SetSelection(sel);
    }
    if (cols == 1) {
        for (int c = sel.Left + 1; c <= sel.Right; ++c) {
            g.SetCol(c);
            PasteAt(c, sel.Top, c2, r2);
        }
        g.SetSelection(sel);
    }
}
