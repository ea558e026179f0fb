#pragma once
// A cell editor: the control the grid lays over the current cell while it is
// edited. The grid finds the editor of a cell's kind in the registry
// (ZvCellEditorRegistry.h), begins the edit with the cell's text, and ends it.
//
// The grid owns the end of every edit. An editor only reports how it wants
// its edit to end, through its session's FinishEdit(How, Key, Shift)
// (grid/ZvGridEditSession.h):
//   Commit  the editor's value is checked first; an accepted value (or the
//           check's replacement) goes into the cell once, a picked colour or
//           picture with it, and the edit ends. A refusal stores nothing.
//           After a key or a press on the grid the editor stays open on its
//           cell with the focus and the cursor stays (FinishEdit answers
//           false and NewCellText() is the text to show); after the focus
//           went to another control the edit ends there.
//   Store   the same end, asked for by an editor's exit or a key that is not
//           one of its commit keys (Page Up/Down): every store is checked.
//   Cancel  the edit ends, nothing is checked or stored, and the cell has
//           back the text it held when the edit began (a paste or a
//           button's answer may have written it meanwhile).
// With a Key the grid then acts on the key that ended the edit: Enter
// advances as the grid's settings say, Tab tabs on (or, without goTabs, goes
// to the grid as its own key), an arrow moves the cursor.
// A kind that holds no value (WritesCell false) checks and writes nothing,
// however its edit ends, unless its edit wrote the cell while open (a
// button's answer): that text is checked as it ends. An edit writes its cell once.
// The grid stores what the editor reports (EditorText, or PickedValue for a
// picker) through one path, checks it, reloads on refusal, moves on and fires
// the events in their order. An editor never writes a cell, never moves the
// cursor and never runs the check itself; no grid file knows a concrete editor.
// The one write an open edit asks for is StoreOpenEditValue: a paste, a
// button's answer or a link's value shows in the cell at once, and Cancel
// puts the cell back.
//
// The keys that end an edit follow one rule, which the grid applies to every
// kind alike (TZvEditSession::EditorKeyDown): as an edit begins the grid lays
// it on the editor's control as a key hook (platform/KeyHook.h), which
// meets every key-down before the control's own KeyDown, and takes it off as
// the edit ends. An editor holds no call of it and needs no key code to end
// as every kind ends: it answers, through the virtuals under "The key rule",
// which keys the rule takes and how they end its edit; every other key is
// the control's own.
//   Escape          the edit ends without storing (Cancel): the cell and the
//                   editor have back the text from when the edit began, the
//                   grid takes the focus and hears the Escape as its own key.
//   Enter, Up, Down commit (CommitsOn); a refusal keeps the editor on the cell
//                   with the text the check left, all of it selected.
//   Tab             (only while the grid wants Tab) commit; a refusal keeps
//                   the editor, the caret at the end.
//   pop-up open     the edit ends; Page Up/Down and Up/Down move nothing more.
//   Page Up/Down    the edit ends (Store, checked) and the cursor stays.
//   End, closed     a kind with a caret puts it at the end and stays open;
//                   any other kind ends its edit.
//   then            the grid acts on the key (unless MovesOn says no); with
//                   AdvanceOnEnter and AdvanceAutoEdit Enter opens the next
//                   cell's editor, the other keys as the kind says (ReopensAfter).

#include "platform/Controls.h"
#include "platform/Messages.h"

#include <functional>

class TZvStringGrid;
class TZvEditSession;
class TInplaceEdit;

// What the grid hands an editor when an edit begins.
struct TZvCellEditStart {
    // What the editor asks of the grid while it edits; the grid's EditSession() is the same one.
    TZvEditSession* Session = nullptr;
    int Col = 0;       // displayed column
    int Row = 0;
    int RealCol = 0;   // the column in the store
    TRect Cell;        // the cell's rectangle in the grid's client area
    String Text;       // the cell's text as it is edited (tags stripped unless the grid edits them)
    TColor Color = clWindow;  // the cell's own background, which the editor takes over
    QChar StartChar;   // the character typed to open the edit; null when none was
};

// How the end of an edit is asked for (TZvEditSession::FinishEdit).
enum class TZvEditEnd { Store, Commit, Cancel };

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
    // A look setting of the grid changed while the editor is open (WordWrap):
    // the editor takes it at once, as it would at its next opening.
    virtual void GridLookChanged() {}
    // The application's kind handler sets the shared editors up for the cell
    // it is asked about. Asked only for a kind while this editor is open, the
    // grid takes from here what puts back the set-up the handler may change
    // on this control (a list, limits) and the value shown with it; empty for
    // a kind the handler sets nothing up on.
    virtual std::function<void()> KeepSetUp() { return {}; }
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

    // ---- The key rule (TZvEditSession::EditorKeyDown) ----
    // The keys the rule takes for this kind: Tab, Enter, Escape, the page
    // keys, End, Up and Down (not Alt+Down, which opens a pop-up) unless the
    // kind says otherwise; every other key is the control's own.
    virtual bool RuleTakesKey(WORD Key, TShiftState Shift) const;
    // What the kind does first with a key the rule takes (an edit button's or
    // the rich text's own OnKeyDown, the state a kind's key-up reads); a key
    // it changes is asked about again.
    virtual void BeforeRuleKey(WORD& Key, TShiftState Shift) { (void)Key, (void)Shift; }
    // The keys that commit: Enter, Up and Down unless the kind says otherwise.
    virtual bool CommitsOn(WORD Key) const { return Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN; }
    // Whether the grid acts on a key that ended the edit (a check box's Left and Right only end it).
    virtual bool MovesOn(WORD Key) const { return (void)Key, true; }
    // Whether the kind has a caret for End to move; a kind without one ends its edit on End.
    virtual bool HasCaret() const { return true; }
    // Runs before the commit the key asks for (a calculator's pending calculation).
    virtual void BeforeCommit(WORD Key) { (void)Key; }
    // Runs once the commit the key asked for passed, before the key's character arrives.
    virtual void Committed(WORD Key) { (void)Key; }
    // Whether a key other than Enter that ended the edit opens the next cell's
    // editor too, with AdvanceOnEnter and AdvanceAutoEdit (the text editor: never).
    virtual bool ReopensAfter(WORD Key) const { return (void)Key, true; }
    // Whether Tab, once the cursor moved on, opens the next cell's editor
    // whatever the advance settings say (rich text goes on editing).
    virtual bool TabOpensNextEditor() const { return false; }
    // Whether the kind's pop-up is open: an edit it ends moves the cursor no further.
    virtual bool PopupOpen() { return false; }
    // Whether the control passes an Escape on to the grid by itself (a drop-down
    // forwards it to its parent), so that the grid hears it once.
    virtual bool PassesEscapeOn() { return false; }
    // After a refused commit: the control selects all of its text (Enter) or
    // puts the caret at its end (Tab, and End in a kind with a caret). A
    // control that is an edit does so by itself; any other has nothing to do.
    virtual void SelectAllText();
    virtual void CaretToEnd();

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
    // Whether Tab is the editors' on Grid (none: never): the one answer to "does Tab end the
    // edit?". The key rule takes Tab by it, and a control claims Tab from the form by it (its
    // dialog code, its special keys); an editor's RuleTakesKey names Tab without asking.
    static bool TabEndsEdit(TZvStringGrid* Grid);
};
