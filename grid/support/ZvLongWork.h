#pragma once
// A long read of a file (a workbook or database read in a child process, a
// large delimited text): the program's windows keep painting while it runs,
// and once it has lasted ShowAfterMs a small dialog names the file, shows how
// far the work has come and offers Cancel.
//
// Cancel is offered only while the grid is still as it was: the readers read
// and check everything before they change a cell, and call BeginChanges when
// they start; from then on the button is greyed and the work runs to its end,
// which the readers' cell bounds keep short. So a cancelled read always
// leaves the grid exactly as it was.

#include "platform/SysUtils.h"

#include <chrono>
#include <cstdint>
#include <memory>

class TForm;
class TButton;
class TLabel;

class TZvLongWork {
public:
    // What is read, as the dialog names it ("Reading \"/data/a.xls\"").
    explicit TZvLongWork(const String& What);
    ~TZvLongWork();
    TZvLongWork(const TZvLongWork&) = delete;
    TZvLongWork& operator=(const TZvLongWork&) = delete;

    // How long the work runs, on the program's clock, before the dialog shows.
    static constexpr std::uint64_t ShowAfterMs = 500;
    // How often, at most, a turn lets the program handle its events.
    static constexpr int TurnMs = 20;

    // One turn of the program: windows paint and timers run, without input
    // while no dialog shows; the dialog shows once the work has lasted
    // ShowAfterMs and then takes the user's input, alone of the program's
    // windows. Percent below 0 leaves the shown progress as it is. False once
    // Cancel was pressed (before BeginChanges).
    bool Turn(int Percent = -1);
    // Turn, raising Exception "the reading was cancelled" once cancelled.
    void Step(int Percent = -1);
    // The grid starts to change: Cancel is no longer offered.
    void BeginChanges();
    bool Cancelled() const { return FCancelled; }

    // The innermost work in progress, nullptr when none runs.
    static TZvLongWork* Current();
    // Its dialog while it shows, else nullptr, and the dialog's parts: tests
    // reach them after moving the platform's test clock past ShowAfterMs.
    TForm* Dialog() const { return FDialog.get(); }
    TButton* CancelButton() const { return FCancel; }
    TLabel* ProgressLabel() const { return FProgress; }

private:
    void ShowDialog();

    String FWhat;
    std::uint64_t FStart = 0;
    std::chrono::steady_clock::time_point FLastTurn{};
    bool FTurned = false;
    bool FCancelled = false;
    bool FChanging = false;
    int FPercent = -1;
    TZvLongWork* FOuter = nullptr;
    std::unique_ptr<TForm> FDialog;
    TButton* FCancel = nullptr;
    TLabel* FProgress = nullptr;
};
