#pragma once
// A cell editor: the control the grid lays over the current cell while it is
// edited. The grid finds the editor of a cell's kind in the registry
// (ZvCellEditorRegistry.h), begins the edit with the cell's text, and ends it.
//
// The grid owns the end of every edit. An editor only reports how it wants
// its edit to end, through TZvStringGrid::FinishEdit(How, Key, Shift):
//   Store   the editor's value goes into the cell and the edit ends; the value
//           is checked when the cursor leaves the cell;
//   Commit  the value goes into the cell and is checked at once: a refusal
//           keeps the editor open on the cell (FinishEdit answers false and
//           NewCellText() is the text to show), else the edit ends;
//   Reject  the edit ends and nothing is written: the cell keeps its text;
//   Cancel  the edit ends and the cell gets back the text it had when the
//           edit began.
// With a Key the grid then acts on the key that ended the edit: Enter
// advances as the grid's settings say, Tab tabs on (or, without goTabs, goes
// to the grid as its own key), an arrow moves the cursor.
// The focus moving to another control of the form ends the edit with Store
// and leaves the focus there; a kind that holds no value (WritesCell false)
// writes nothing, however its edit ends. An edit writes its cell once.
// The grid stores what the editor reports (EditorText, or PickedValue for a
// picker) through one path, checks it, reloads on refusal, moves on and fires
// the events in their order. An editor never writes a cell, never moves the
// cursor and never runs the check itself; no grid file knows a concrete editor.
// The one write an open edit asks for is StoreOpenEditValue: a paste, a
// button's answer or a link's value shows in the cell at once, and Cancel
// puts the cell back.
//
// The keys that end an edit follow one rule (EndKeyDown), which a kind shapes
// through the virtuals under "The key rule":
//   Escape          the edit ends without storing (Reject); the grid takes the focus.
//   Enter, Up, Down commit (CommitsOn); a refusal keeps the editor on the cell
//                   with the text the check left, all of it selected.
//   Tab             (only while the grid wants Tab) commit; a refusal keeps
//                   the editor, the caret at the end.
//   pop-up open     the edit ends; Page Up/Down and Up/Down move nothing more.
//   Page Up/Down    the edit ends (Store) and the cursor stays.
//   End, closed     the caret goes to the end; the edit stays open.
//   then            the grid acts on the key; with AdvanceOnEnter and
//                   AdvanceAutoEdit it opens the next cell's editor.

#include "platform/Controls.h"
#include "platform/Messages.h"

class TZvStringGrid;
class TInplaceEdit;

// What the grid hands an editor when an edit begins.
struct TZvCellEditStart {
    int Col = 0;       // displayed column
    int Row = 0;
    int RealCol = 0;   // the column in the store
    TRect Cell;        // the cell's rectangle in the grid's client area
    String Text;       // the cell's text as it is edited (tags stripped unless the grid edits them)
    TColor Color = clWindow;  // the cell's own background, which the editor takes over
    QChar StartChar;   // the character typed to open the edit; null when none was
};

// How the end of an edit is asked for (TZvStringGrid::FinishEdit).
enum class TZvEditEnd { Store, Commit, Reject, Cancel };

// What a picking editor holds now: a colour picker its colour and the
// colour's text, an image picker its item and image index. Kind says how the
// grid stores it; editors that pick nothing leave the defaults, and the grid
// stores their EditorText().
enum class TZvPickKind { Text, Color, Image };
struct TZvPickedValue {
    TZvPickKind Kind = TZvPickKind::Text;
    TColor Color = clNone;
    String Text;
    int ItemIndex = -1;
    int ImageIndex = -1;
};

class TZvCellEditor {
public:
    virtual ~TZvCellEditor() = default;

    // The control the grid places, shows, hides and focuses.
    virtual TWinControl* EditorControl() = 0;
    // Places the control over Start.Cell, loads Start.Text, shows and focuses it.
    virtual void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) = 0;
    // The text the editor holds now; the grid stores it as the edit ends.
    virtual String EditorText() = 0;
    // Hides and disables the control; the grid has already written what it writes.
    virtual void EndCellEdit() = 0;
    // The value a picker holds; the grid stores it in place of EditorText()
    // when its Kind is not Text.
    virtual TZvPickedValue PickedValue() { return {}; }
    // Shows Text in the control while the edit stays open: the cell's text
    // after an Escape or a passed check, the checked text after a refusal.
    virtual void ShowText(const String& Text) { (void)Text; }
    // The keys the editor keeps for itself instead of the form's focus moves (DLGC_ codes).
    virtual LRESULT WantedKeys() { return EditorControl()->Perform(WM_GETDLGCODE); }

    // ---- What the kind is like ----
    // Whether ending the edit writes the editor's text at all. A check box or a
    // button shows the cell but holds no value of its own; such an editor is
    // hidden whenever the edit ends, a writing one only while it is open.
    virtual bool WritesCell() const { return true; }
    // Whether the editor can open on the grid now (an edit link needs the grid to hold one);
    // when it cannot, the grid opens nothing and leaves no edit behind.
    virtual bool CanBegin(TZvStringGrid* Grid) { return (void)Grid, true; }
    // Whether the editor holds a value to write now (a list that only shows its
    // preselected entry does not).
    virtual bool HasValue() { return true; }
    // Whether the grid reports the control as its EditCtrl while the edit is open.
    virtual bool IsEditCtrl() const { return true; }
    // Whether a change notification (EN_CHANGE) from Sender is written into the
    // cell as it happens, while the edit is open.
    virtual bool WritesThrough(const TControl* Sender) { return Sender == EditorControl(); }
    // The platform grid's own text editor when this editor is it: the grid then
    // opens and hides it through the platform grid's editor steps.
    virtual TInplaceEdit* AsInplaceEdit() { return nullptr; }
    // A control notification (WM_COMMAND) that reached the grid while this editor
    // exists, with the control that sent it (nullptr for an unknown window). Every
    // editor of the grid hears every notification; most ignore them.
    virtual void GridCommand(TZvStringGrid* Grid, const TControl* Sender, WORD Code)
    {
        (void)Grid, (void)Sender, (void)Code;
    }

    // ---- The key rule (EndKeyDown) ----
    // The keys the rule handles for this kind; every other key is the control's own.
    virtual bool HandlesKey(WORD Key, TShiftState Shift) const;
    // The keys that commit: Enter, Up and Down unless the kind says otherwise.
    virtual bool CommitsOn(WORD Key) const { return Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN; }
    // Runs before the commit the key asks for (a calculator's pending calculation).
    virtual void BeforeCommit(WORD Key) { (void)Key; }
    // Whether the kind's pop-up is open: an edit it ends moves the cursor no further.
    virtual bool PopupOpen() { return false; }
    // After a refused commit: the control selects all of its text (Enter) or puts the caret at its end (Tab).
    virtual void SelectAllText() {}
    virtual void CaretToEnd() {}
    // Runs the rule for Key; true when the rule took the key (Key is then 0).
    bool EndKeyDown(TZvStringGrid* Grid, WORD& Key, TShiftState Shift);

    // ---- Steps most editors share ----
    // The grid an editor is made for: its owner, which must be a TZvStringGrid
    // (another owner raises "Invalid class typecast").
    static TZvStringGrid* OwningGrid(TComponent* AOwner);
    // Lays the control over the cell, inside the cell's grid lines.
    static void PlaceOverCell(TWinControl* Control, const TRect& Cell);
    // Focuses the control and hands it the character that opened the edit.
    static void FocusWithStartChar(TWinControl* Control, QChar StartChar);
    // Disables and hides the control: the end of an edit for most editors.
    static void DisableAndHide(TWinControl* Control);
};
