#pragma once
// A long read into a grid (a workbook or database read in a child process, a
// large delimited text): the program's windows keep painting while it runs,
// and once it has lasted ShowAfterMs a small dialog names the file, shows how
// far the work has come and offers Cancel.
//
// The read holds its grid (TControlHold) from start to end. While the loop
// turns under it, the grid and its window are the read's: no input reaches
// them, messages posted to them wait, no editor opens on the grid, a second
// read of it is refused, and a close or release of the window cancels the
// read and comes after it. A grid the program deletes itself during a turn
// ends the read with an error, and the read touches nothing of it after.
//
// Cancel is offered only while the grid is still as it was: the readers read
// and check everything before they change a cell, take the grid's shape only
// after their last turn, and call BeginChanges when they start. From then on
// a turn only repaints the dialog, with Cancel greyed: no code of the program
// runs until the grid is whole, which the readers' cell bounds keep short. So
// a read always leaves the grid exactly as it was or fully loaded.

#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TButton;
class TControl;
class TControlHold;
class TForm;
class TLabel;
class TZvStringGrid;
class TZvUndoReplacedCells;

// Raises EZvGridError "The grid is already loading a file" while a read holds Grid.
void CheckNoReadHolds(const TControl* Grid);

class TZvLongWork {
public:
    // The read of Source (a file's or stream's name) into Grid, which it holds
    // from here on; nullptr holds nothing. Refused as CheckNoReadHolds says.
    TZvLongWork(TControl* Grid, const String& Source);
    ~TZvLongWork();
    TZvLongWork(const TZvLongWork&) = delete;
    TZvLongWork& operator=(const TZvLongWork&) = delete;

    // How long the work runs, on the platform's clock, before the dialog shows.
    static constexpr std::uint64_t ShowAfterMs = 500;
    // How often, at most, a turn lets the program handle its events.
    static constexpr int TurnMs = 20;

    // One turn of the program: windows paint and timers run, without input
    // while no dialog shows; the dialog shows once the work has lasted
    // ShowAfterMs and then takes the user's input, the held window none (a
    // close of it cancels the read); with nothing held the dialog is modal to
    // the program. Once the grid changes, a turn repaints the dialog only.
    // Percent below 0 leaves the shown progress as it is. False once Cancel
    // was pressed or the window's close asked for (before BeginChanges), or
    // once the grid is gone.
    bool Turn(int Percent = -1);
    // Turn, raising Exception ("the reading was cancelled", or that the grid
    // was deleted) when it answers false.
    void Step(int Percent = -1);
    // The grid starts to change: Cancel is no longer offered.
    void BeginChanges();
    // The grid is whole: the program's handlers may run again.
    void EndChanges() { FChanging = false; }
    bool Changing() const { return FChanging; }
    bool Cancelled() const { return FCancelled; }
    // The held grid still exists: a reader's clean-up touches it only then.
    bool GridAlive() const;
    // Why Turn answered false: "the grid was deleted while it was read" or "the reading was cancelled".
    String StopReason() const;

    // The innermost work in progress, nullptr when none runs.
    static TZvLongWork* Current();
    // Its dialog while it shows, else nullptr, and the dialog's parts: tests
    // reach them after moving the platform's test clock past ShowAfterMs.
    TForm* Dialog() const { return FDialog.get(); }
    TButton* CancelButton() const { return FCancel; }
    TLabel* ProgressLabel() const { return FProgress; }

private:
    void ShowDialog();
    void AskCancel();

    String FWhat;
    std::unique_ptr<TControlHold> FHold;
    std::uint64_t FStart = 0;
    std::uint64_t FLastTurn = 0;
    bool FTurned = false;
    bool FCancelled = false;
    bool FChanging = false;
    int FPercent = 0;
    TZvLongWork* FOuter = nullptr;
    std::unique_ptr<TForm> FDialog;
    TButton* FCancel = nullptr;
    TLabel* FProgress = nullptr;
};

// The one opening and closing of every read into a grid (delimited text, the
// grid text file, workbooks, databases): the open edit ends at the change
// door, the read holds the grid (TZvLongWork), and the undo scope spans the
// change itself.
//
// No program handler runs while the grid changes: OnLoadCell is asked for
// every cell in a pass before BeginChanges (Sender's cells are still the old
// ones then; ACol and ARow say where the text will go), what it makes of a
// text is kept and stored in the change; OnFileProgress hears the progress up
// to BeginChanges and 100 once the grid is whole. Whatever a handler does
// (turn the loop, delete the grid, sort it, cut its rows) happens to a grid
// that is either untouched or whole.
class TZvGridRead {
public:
    // A refusal reads "Cannot load <Source>: <why>", or with What given
    // "Cannot open <What> \"<Source>\": <why>".
    TZvGridRead(TZvStringGrid& Grid, const String& Source, const String& What = String());
    ~TZvGridRead();
    TZvGridRead(const TZvGridRead&) = delete;
    TZvGridRead& operator=(const TZvGridRead&) = delete;

    // Before the change: the read has come to Percent of its whole work.
    // OnFileProgress hears it once, the dialog shows it, the program takes its
    // turn; raises EZvGridError when Cancel or a close stopped the read or the
    // grid is gone. Below 0 only takes the turn.
    void Progress(int Percent = -1) { Progress(Percent, Percent); }
    // The same where the event counts otherwise than the whole read (the
    // lines of a pass): the dialog shows Shown, OnFileProgress hears Told.
    void Progress(int Shown, int Told);
    // Raises as Progress does, for a reason told by another (a child's wait).
    [[noreturn]] void Refuse(const String& Why) const;
    // Whether the program wants each cell's text before it is stored.
    bool WantsCells() const;
    // Before the change: OnLoadCell for the text Value that will go to (Col, Row).
    void LoadCell(int Col, int Row, const String& Value);
    // The grid starts to change: Cancel is no longer offered, the undo scope
    // starts, and no program handler runs until Done.
    void BeginChanges();
    // During the change: the dialog alone shows Percent.
    void ChangeProgress(int Percent);
    // During the change: the text to store at (Col, Row) for the file's Value,
    // as OnLoadCell made it in the pass before.
    const String& Stored(int Col, int Row, const String& Value);
    // The grid is whole: the cells-changed notice over Changed, the footers,
    // and OnFileProgress 100 unless Tell is false (a reader that reports no
    // progress), each only while the grid is still there.
    void Done(const TRect& Changed, bool Tell = true);
    bool GridAlive() const { return FWork.GridAlive(); }
    TZvLongWork& Work() { return FWork; }

private:
    void Report(int Percent);

    TZvStringGrid& FGrid;
    String FSource;
    String FWhat;
    TZvLongWork FWork;
    std::unique_ptr<TZvUndoReplacedCells> FUndoCells;
    int FLastReported = -1;
    // What OnLoadCell changed, by place: the change may skip a cell the pass asked for (the program cut the grid
    // meanwhile) without the cells after it losing theirs. A place named twice keeps its texts in order.
    std::multimap<std::pair<int, int>, String> FMade;
    String FTaken;
};
