#pragma once
// The clipboard: where the last copy started, what it was (copy or cut),
// whether a paste fills the whole save range or a selection, and the switch
// for the spreadsheet's clipboard format of multi-line cells.
//
// The text on the clipboard is tab-separated, rows ending in CR LF. A cell
// text holding a tab, a double quote or a line break goes in double quotes
// with its inner quotes doubled, and its line breaks (CR LF, CR or LF) as one
// LF each; reading takes exactly that back, so no text changes on its way
// and no line break doubles. A line break outside quotes, CR LF, CR or LF,
// ends a row, so the text of programs that end lines in LF pastes by rows.

#include "grid/support/ZvGridTypes.h"
#include "grid/services/ZvGridService.h"
#include "platform/Grids.h"

class TZvStringGrid;

#include <functional>
#include <map>
#include <optional>
#include <vector>

enum class TClipOperation { coCut, coCopy };

class TZvGridClipboard : public TZvGridService {
public:
    using TZvGridService::TZvGridService;

    // The rows of a clipboard text, each its fields, quotes taken off. A text
    // ending in a line break has one more, empty, row. With ExcelBreaks the
    // character 11 of a quoted field is a line break, as QuoteField writes it.
    static std::vector<std::vector<String>> SplitText(const String& Text, bool ExcelBreaks = false);
    // The same fields one at a time, with what follows each: a paste walks a
    // large text twice (to measure it, then to store it) without a string per
    // field of the whole text at once.
    class TFieldWalk {
    public:
        enum class TAfter { Tab, LineBreak, End };
        explicit TFieldWalk(const String& Text, bool ExcelBreaks = false) : FText(Text), FExcelBreaks(ExcelBreaks) {}
        // False once the text is done.
        bool Next(String& Field, TAfter& After);

    private:
        const String& FText;
        bool FExcelBreaks;
        qsizetype FPos = 0;
        bool FDone = false;
    };
    // The most characters a text paste or drop takes: 128 M, 256 MB as the
    // grid holds text, well past any table a user copies.
    static constexpr qsizetype MaxPasteTextChars = qsizetype(128) << 20;
    // Refuses a text larger than MaxPasteTextChars with EZvGridError naming Source.
    static void CheckTextSize(const String& Source, const String& Text);
    // One cell text as the clipboard carries it; ExcelBreaks writes each CR LF
    // as the character 11 (the spreadsheet's line break inside a cell). The
    // field walk reads it back as written: without the spreadsheet format a
    // character 11 stays one.
    static String QuoteField(const String& Text, bool ExcelBreaks);
    // Whether cut, paste and drops may change the cell (display column, row): a normal cell the
    // user may edit, or any normal cell with AllowClipboardAlways.
    static bool MayTouch(TZvStringGrid& grid, int c, int r);

    // Copy, cut and paste; what each takes and does is the grid's member of the same name.
    String RectToClipboardText(TGridRect Rect, bool OnlySelected);
    void ExpandSelectionToMerged();
    void CopySelectionToClipboard();
    void CopyToClipBoard();
    void CopyToClipBoardAsHTML();
    void CutToClipboard();
    void CutSelectionToClipboard();
    int PasteTextAt(int Col, int Row, const String& Text, int& Cols, int& Rows);
    int PasteAt(int Col, int Row, int& Cols, int& Rows);
    void PasteFromClipboard();
    String GetSelectionAsText();
    void SetSelectionAsText(const String& Value);
    void PasteSelectionFromClipboard();

    // The spreadsheet's clipboard format of multi-line cells.
    bool ExcelFormat() const { return FExcelClipboardFormat; }
    void SetExcelFormat(bool Value) { FExcelClipboardFormat = Value; }
    // Where the last copy or cut started in this grid, and which of the two it was.
    TGridCoord CopyOrigin() const { return FClipboardTopLeft; }
    void SetCopyOrigin(TGridCoord Origin) { FClipboardTopLeft = Origin; }
    TClipOperation LastOperation() const { return FLastOperation; }
    void SetLastOperation(TClipOperation Operation) { FLastOperation = Operation; }
    // The paste under way fills the whole save range rather than a selection.
    bool PasteAll() const { return FPasteAll; }
    void SetPasteAll(bool Value) { FPasteAll = Value; }
    // The shape of the last text pasted: whether it ended in a line break (so
    // its last line is empty), and the fields of its last row that holds something.
    bool TrailingEmptyLine() const { return FTrailingEmptyLine; }
    void SetTrailingEmptyLine(bool Value) { FTrailingEmptyLine = Value; }
    int LastRowFields() const { return FLastRowFields; }
    void SetLastRowFields(int Value) { FLastRowFields = Value; }

private:
    // The steps of PasteSelectionFromClipboard once the paste is in.
    void FillSelection(const std::function<void()>& Plan);
    bool Fillable(int c, int r, bool OrAlways);
    String PlannedText(int c, int r) const;
    void FillSelectedCell(const TGridRect& Sel, int c, int r, String value);
    void FillSelectionWithFirst(const TGridRect& Sel);
    void FillSeries(const TGridRect& Sel, const std::function<std::optional<String>()>& Value,
                    const std::function<bool()>& Advance);
    void SmartFillSelection(const TGridRect& Sel, int n);
    void FillDateSeries(const TGridRect& Sel, const String& t1, const String& t2);
    void RepeatBlockOverSelection(const TGridRect& Sel, int cols, int rows);

    // The copy origin as the selection paste began: every filled cell is marked against it.
    TPoint FFillOrigin{-1, -1};
    // The fill under way, planned before the grid changes, and where each cell's latest value is in it.
    struct TFilledCell {
        int Col, Row;
        String Value;
        bool First;
        bool Landed = false;
    };
    std::vector<TFilledCell> FFill;
    std::map<std::pair<int, int>, std::size_t> FFillAt;
    TGridCoord FClipboardTopLeft{-1, -1};
    TClipOperation FLastOperation = TClipOperation::coCopy;
    bool FPasteAll = false;
    bool FTrailingEmptyLine = false;
    int FLastRowFields = 0;
    bool FExcelClipboardFormat = false;
};
