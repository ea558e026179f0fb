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

#include <cstdint>
#include <memory>

class TButton;
class TControl;
class TControlHold;
class TForm;
class TLabel;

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
    // ShowAfterMs and then takes the user's input, alone of the program's
    // windows. Once the grid changes, a turn repaints the dialog only.
    // Percent below 0 leaves the shown progress as it is. False once Cancel
    // was pressed or the window's close asked for (before BeginChanges), or
    // once the grid is gone.
    bool Turn(int Percent = -1);
    // Turn, raising Exception ("the reading was cancelled", or that the grid
    // was deleted) when it answers false.
    void Step(int Percent = -1);
    // The grid starts to change: Cancel is no longer offered.
    void BeginChanges();
    bool Changing() const { return FChanging; }
    bool Cancelled() const { return FCancelled; }
    // The held grid still exists: a reader's clean-up touches it only then.
    bool GridAlive() const;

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
