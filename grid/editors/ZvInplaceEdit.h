#pragma once
// The grid's text editor: the edit field over a cell for every text kind of
// editor, with its character filter per kind, paste filtering, look-up
// completion and validation before the caret leaves the cell.

#include "grid/editors/ZvCellEditor.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/Grids.h"

class TZvStringGrid;

class TZvInplaceEdit : public TInplaceEdit, public TZvCellEditor {
public:
    // The owner must be a TZvStringGrid; another one raises "Invalid class typecast".
    explicit TZvInplaceEdit(TCustomGrid* AOwner);

    // ---- The cell editor (the text kinds) ----
    TWinControl* EditorControl() override { return this; }
    void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) override;
    String EditorText() override { return Text(); }
    void ShowText(const String& Value) override { SetText(Value); }
    bool RuleTakesKey(WORD Key, TShiftState Shift) const override;
    void BeforeCommit(WORD Key) override;
    void Committed(WORD Key) override;
    // After a refused Enter the text is selected as EditSelectAll says.
    void SelectAllText() override;
    void CaretToEnd() override;
    void EndCellEdit() override { HideEditor(); }
    TInplaceEdit* AsInplaceEdit() override { return this; }

    TZvStringGrid* ZvGrid() const { return FGrid; }
    bool VAlign() const { return FValign; }
    void SetVAlign(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    void GridLookChanged() override;
    int LengthLimit() const { return FLengthLimit; }
    void SetLengthLimit(int value);
    // The cell the editor was last loaded for (displayed column, row).
    int EditCol() const { return FColE; }
    int EditRow() const { return FRowE; }
    // Look-up completion is active (off after Backspace or Delete went down).
    bool Workmode() const { return Workmode_; }

    // Loads the current cell: text, colour, font and alignment; no edit-change
    // event fires while loading.
    void UpdateContents() override;
    // Places the editor over the current cell.
    void Move(const TRect& Loc) override;

    // Whether the text of one editor kind accepts the whole text (as a paste would give it).
    static bool AcceptsText(int Kind, const String& Text, const String& ValidChars, const TCharSet& ValidCharSet);

protected:
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void WMKeyDown(TWMKey& Message) override;
    void WMKeyUp(TWMKey& Message) override;
    void WMChar(TWMKey& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DblClick() override;
    void WMSetFocus(TWMSetFocus& Message) override;
    void WMKillFocus(TWMKillFocus& Message) override;
    void Change() override;

private:
    // ---- Keys ----
    // After a refused validation: the text validation left, selected or with the caret after it.
    void ReloadAfterReject();
    // Asks the grid to end the edit with the text as it is and act on Key; a refusal
    // keeps the edit open with the text the check left (false).
    bool Commit(WORD Key = 0, TShiftState Shift = {});
    // The kind's filter for one typed character: false drops it (Key may change).
    bool FilterChar(QChar& Key);
    void LookupComplete();
    void GrowRowForNextLine();
    bool CaretInFirstLine() const;
    bool CaretInLastLine() const;
    // ---- Clipboard ----
    void Paste();
    bool ClipboardAllowed(bool Cut);
    int Kind() const;

    // The space above and below the lines of a grown row, as the cell leaves it.
    static constexpr int TextRowMargin = 4;
    int FSelKeyDown = 0;
    int FOldSelStart = 0;
    int FLengthLimit = 0;
    bool FValign = false;
    bool FWordWrap = false;
    bool GotKey = false;
    bool FGotFocus = false;
    bool Workmode_ = true;
    TZvStringGrid* FGrid;
    int FColE = -1;
    int FRowE = -1;
    bool FAltBack = false;
    // The Enter being handled ended the edit (or was refused) on its way down: its key press is dropped.
    bool FEnterTaken = false;
    // That Enter's commit passed: its key press reaches the grid's OnKeyPress before it is dropped.
    bool FEnterStored = false;
};
