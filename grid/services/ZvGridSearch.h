#pragma once
// Searching and highlighting: the search footer's settings; the typed-key
// search text with the timer ticks since the last key; what Find keeps
// between calls (the last text and parameters, the last cell found, the
// preset column and row) so that FindNext goes on where FindFirst stopped;
// the footer's handlers; and the tags that highlight and mark occurrences in
// cell texts. The grid's search members are one-line forwarders to the
// members of the same name here.

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/services/ZvGridService.h"

#include <memory>

class TZvGridSearch : public TZvGridService {
public:
    explicit TZvGridSearch(TZvStringGrid* AGrid);

    TSearchFooter& Footer() const { return *FSearchFooter; }

    // ---- Typed-key row search
    int Search(const String& Text);
    const String& IncrSearchText() const { return FIncrSearchText; }
    void SetIncrSearchText(const String& Value) { FIncrSearchText = Value; }
    // A key typed outside an edit goes to the first row whose text in the
    // sorted column starts with what was typed: Incremental adds the key to
    // the text (a backspace takes one off), else the key alone is the text.
    void GotoTyped(QChar Key, bool Incremental);
    // A tick of the grid's timer: four without a key and typing starts over.
    void TypingTick();

    // ---- The cell walk
    TPoint Find(TPoint StartCell, const String& s, TFindParameters FindParams);
    TPoint FindWide(TPoint StartCell, const String& s, TFindParameters FindParams);
    TPoint FindFirst(const String& s, TFindParameters FindParams);
    TPoint FindNext();
    int Replace(const String& OrigStr, const String& NewStr, TFindParameters FindParams);
    TPoint SearchCell() const { return FSearchCell; }
    int FindCol() const { return FFindCol; }
    void SetFindCol(int Value) { FFindCol = Value; }
    int FindRow() const { return FFindRow; }
    void SetFindRow(int Value) { FFindRow = Value; }

    // ---- The search footer's handlers
    void SearchEditChanged();
    void SearchForwardClick() { FooterFind(false); }
    void SearchBackwardClick() { FooterFind(true); }
    void SearchHighlightClick();
    void SearchExitClick();
    // The footer's settings reach its panel below the cells.
    void SearchFooterChanged();

    // ---- Highlighting and marking
    static String HilightText(bool DoCase, const String& S, const String& Text);
    static String MarkText(bool DoCase, const String& S, const String& Text);
    static String UnHilightText(const String& S);
    static String UnMarkText(const String& Text);
    // A cell's text without the highlight and mark tags a search left in it.
    static String WithoutSearchTags(const String& Text);
    void HilightTextInRange(const String& HiText, const String& Tag, int FromCol, int ToCol, int FromRow, int ToRow,
                            bool DoCase);
    void UnHilightTextInRange(const String& Tag, int FromCol, int ToCol, int FromRow, int ToRow);
    // The tag a range operation puts in or takes out: "hi" highlights, "e" marks.
    enum class TTagKind { Highlight, Mark };
    void TagInCell(TTagKind Kind, bool DoCase, const String& HiText, int Col, int Row);
    void TagInCol(TTagKind Kind, bool DoFixed, bool DoCase, const String& HiText, int Col);
    void TagInRow(TTagKind Kind, bool DoFixed, bool DoCase, const String& HiText, int Row);
    void TagInGrid(TTagKind Kind, bool DoFixed, bool DoCase, const String& HiText);
    void UnTagInCell(TTagKind Kind, int Col, int Row);
    void UnTagInCol(TTagKind Kind, bool DoFixed, int Col);
    void UnTagInRow(TTagKind Kind, bool DoFixed, int Row);
    void UnTagInGrid(TTagKind Kind, bool DoFixed);

private:
    // The walk over the cells from StartCell (excluded) in the order and range
    // of the stored parameters; the first matching cell or (-1, -1).
    TPoint Walk(TPoint StartCell, bool Wide);
    bool CellMatches(int ACol, int ARow, bool Wide);
    TPoint FindCore(TPoint StartCell, const String& s, TFindParameters FindParams, bool Wide);
    void GotoFound(TPoint Cell);
    // The parameters the footer's edit and buttons ask for.
    TFindParameters FooterParams(bool Typing) const;
    void FooterFind(bool Backward);
    // Highlights (Remove false) or un-highlights the footer's text in its column or the whole grid.
    void FooterHighlight(bool Remove, const String& Text);

    std::unique_ptr<TSearchFooter> FSearchFooter;
    String FIncrSearchText;
    int FSearchTicks = 0;
    String FFindText;
    // The search text lower-cased, and whether it is all ASCII: a search
    // ignoring case then folds a cell's text without Qt's tables.
    String FFindLower;
    bool FFindAscii = false;
    TFindParameters FFindParams;
    TPoint FSearchCell{-1, -1};
    int FFindCol = 0;
    int FFindRow = 0;
};
