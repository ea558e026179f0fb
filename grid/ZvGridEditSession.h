#pragma once
// The edit session: what a cell editor asks of its grid while it edits. The
// grid hands it in the start record (TZvCellEditStart::Session) and keeps one
// per grid (TZvStringGrid::EditSession()) for the calls an editor makes
// outside an edit: its exit, a key or a notification that arrives later.
//
// It is the editors' one way into the grid's edit state: each member is what
// an editor means ("the caret is placed under the pointer", "show this
// without mirroring it", "adopt the control"), never a grid flag to set; the
// state behind these members lives in the grid's private part, and of the
// editors only this session reaches it. Besides it an editor reads and fires
// through the grid's public interface (ZvGrid.h) as any user does: the
// options and navigation settings, the cells, the events (OnKeyPress,
// OnEditChange, ...), EditorWantsTab. How an edit ends is stated once, beside the editor
// interface (editors/ZvCellEditor.h).

#include "grid/ZvGrid.h"

#include <functional>

enum class TZvEditEnd;

class TZvEditSession {
public:
    explicit TZvEditSession(TZvStringGrid::TPrivate& Grid) : d(Grid) {}
    TZvEditSession(const TZvEditSession&) = delete;
    TZvEditSession& operator=(const TZvEditSession&) = delete;

    // ---- Ending the edit (editors/ZvCellEditor.h) ----
    // The one way an edit ends: the editor says how, and the grid stores its
    // value through one path, checks it, hides the editor and acts on Key
    // (Enter, Tab, an arrow or page key; 0 for none). False when the check
    // refused the value: the editor stays open on the cell and NewCellText()
    // is the text it shows.
    bool FinishEdit(TZvEditEnd How, WORD Key = 0, TShiftState Shift = {});
    // The caret walked off the edited text (CursorWalkEditor): commits, then
    // moves one cell on in left-to-right order. False when the check refused.
    bool WalkOutOfEdit(bool Forward);
    String NewCellText() const;
    // A value an open edit writes through at once (a paste, a button's OnEllipsClick answer, a
    // link's SetCellValue): the edit stays open, and Escape puts the cell back.
    void StoreOpenEditValue(const String& Value);
    // A fixed cell's edit ends: OnCellValidate checks Text; a refusal makes the cell current
    // and answers false, else OnEditingDone fires and the cell (real column) takes the text.
    bool FinishFixedCellEdit(int ACol, int ARow, const String& Text);
    // Enter or Tab in a cell's form control: its value goes to the grid, which takes the focus
    // (Enter), advances (Tab with AdvanceAuto) or activates the cell's control again (Tab).
    void FinishCellControlEdit(TWinControl* Control, bool Tab);

    // ---- The key rule (ZvGridEditorKeys.cpp) ----
    // The one rule for the keys that end an edit, applied alike to every kind:
    // the grid lays it on the open editor's control as a key hook as the
    // edit begins and takes it off as the edit ends (ZvGridEditing.cpp,
    // ApplyKeyRule), so it meets the control's key-down before the control
    // does; an editor says only which keys the rule takes and how they end its
    // edit (editors/ZvCellEditor.h, "The key rule").
    // True when the rule took the key (Key is then 0).
    bool EditorKeyDown(TZvCellEditor& Editor, WORD& Key, TShiftState Shift);
    // Escape, whichever editor has it: nothing is checked or stored, the cell and
    // the editor have back the text the cell held when the edit began, and the
    // grid takes the focus and hears the Escape as its own key.
    void CancelByEscape(TZvCellEditor& Editor, TShiftState Shift = {});
    // Shows Text in the editor as a reload, which the cell does not follow as typing.
    void ShowUnmirrored(TZvCellEditor& Editor, const String& Text);
    // After a refusal the editor shows the text the check left (NewCellText) as a reload; with
    // SelectAll all of it is selected, with AtEnd the caret goes after it (a refused Tab), and
    // the control repaints. Unchanged leaves the caret as it is.
    enum class TCaretAfterRefusal { Unchanged, SelectAll, AtEnd };
    void ShowCheckedText(TZvCellEditor& Editor, TCaretAfterRefusal Caret);

    // ---- The cell the edit is on ----
    // The editors' one mapping from the displayed column the cursor is on (the
    // current column when none is given) to the stored column the cell's text
    // lives in. Every read and write of an edited cell goes through it, so a
    // hidden column before the cell never shifts the text into its neighbour.
    int EditorRealCol(int DisplayCol = -1) const;
    // The look an editor opening on a cell (displayed column) takes over: the
    // cell's colour, font and alignment as the cell is painted.
    void CellEditorLook(int ACol, int ARow, TBrush& Brush, TFont& AFont, TAlignment& HA) const;
    // The mask a cell edits with, the column's own included.
    String CellEditMask(int ACol, int ARow) const;
    // The text the grid writes for a float in the cell: its float format, the regional separator.
    String FloatsText(int ACol, int ARow, double Value) const;

    // ---- Focus ----
    // A focused editor that hides hands the focus back to the grid without entering it anew.
    void ExpectFocusFromEditor(TWinControl* Control);
    // A special editor lost the focus: when that is because its page was
    // changed or its window closed under it, the edit ends as leaving the cell ends it.
    void SpecialEditorFocusLost(TWinControl* Editor);
    // The grid moves the focus itself: its focus gain does nothing meanwhile.
    bool GridMovesFocus() const;
    // The editor hands the focus back to the grid by itself (a link's pop-up
    // losing the activation): that one focus gain of the grid is no entering.
    void FocusComesBack();

    // ---- The text editor's state while it edits ----
    bool InEditMode() const;
    // The text editor goes on as a plain edit: Enter in a multi-line cell ends no edit mode.
    void LeaveEditMode();
    // Runs Load, the text editor loading itself from its cell, as ShowUnmirrored
    // shows a text: no change it makes is reported or mirrored as typing.
    void LoadUnmirrored(const std::function<void()>& Load);
    // Whether the change the text editor reports now comes from a load or a
    // reload (above, or the grid's own) rather than from typing.
    bool ChangeIsReload() const;
    // The text editor took the focus: what changes its text from now on is
    // typing, whatever load came before.
    void TypingBegins();
    bool ClickPending() const;
    // The grid asks a cell's kind for its answer alone while an edit is open:
    // what the kind handler sets up on the shared editors now is put back
    // afterwards, and is no change the open edit must end for.
    bool AskingKindOnly() const;
    // The Enter now on its way as a character is the one that opened the editor.
    bool EnterOpenedEditor() const;
    void ClearStartEditChar();
    // A character typed into an editor goes through the grid's own key press.
    void EditorKeyPress(QChar& Key);
    // A left press opened the editor: an editor with a caret puts it under the
    // pointer, and says so once it has (a press on its button part does not).
    bool CaretBelongsUnderPointer() const;
    void CaretPlacedUnderPointer();
    // A press on an always-shown spin button that opened the spin editor:
    // +1 for the upper half, -1 for the lower, 0 for none; asking forgets it.
    int TakeSpinButtonPress();

    // ---- External edit links (editors/ZvEditLink.cpp) ----
    // The grid takes the control's messages over while the link edits in its
    // cell (it answers the control's key question as it tabs through cells),
    // and gives them back as the edit ends: the control then runs the
    // procedure it had, its own when nobody had replaced it.
    void AdoptControl(TWinControl* Control);
    void GiveControlBack(TWinControl* Control);
    // Hands Message to the procedure the adopted control ran before.
    void PassToAdoptedControl(TMessage& Message);
    // Whether the last check of an edited value passed; asking forgets the
    // verdict, so that a later edit starts from a pass.
    bool TakeLastValidation();
    // The grid is being destroyed: an editor that would reach it stops.
    bool GridDestroying() const;

private:
    TZvStringGrid::TPrivate& d;
};
