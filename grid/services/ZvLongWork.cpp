// The progress dialog of a long read, the program's turns while it runs, and the hold on its grid.

#include "grid/services/ZvLongWork.h"

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridUndo.h"
#include "platform/ControlHold.h"
#include "platform/Forms.h"
#include "platform/Seams.h"
#include "platform/StdCtrls.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>

namespace {

TZvLongWork*& Innermost()
{
    static TZvLongWork* current = nullptr;
    return current;
}

String PercentText(int Percent) { return QStringLiteral("%1 %").arg(Percent); }

} // namespace

void CheckNoReadHolds(const TControl* Grid)
{
    if (TControlHold::Of(Grid)) throw EZvGridError(QStringLiteral("The grid is already loading a file"));
}

TZvLongWork::TZvLongWork(TControl* Grid, const String& Source)
    : FWhat(QStringLiteral("Reading \"%1\"").arg(Source)), FStart(GetTickCount64())
{
    if (Grid) {
        CheckNoReadHolds(Grid);
        FHold = std::make_unique<TControlHold>(Grid);
        FHold->OnCloseRequest = [this] { AskCancel(); };
    }
    FOuter = Innermost();
    Innermost() = this;
}

TZvLongWork::~TZvLongWork()
{
    Innermost() = FOuter;
    if (FDialog) FDialog->Hide();
    // Whatever waited for the read (a close of its window, posted keys) comes now, from the loop.
    FHold.reset();
}

TZvLongWork* TZvLongWork::Current() { return Innermost(); }

bool TZvLongWork::GridAlive() const { return !FHold || FHold->Alive(); }

void TZvLongWork::AskCancel()
{
    if (!FChanging) FCancelled = true;
}

bool TZvLongWork::Turn(int Percent)
{
    if (Percent >= 0 && Percent != FPercent) {
        FPercent = std::min(Percent, 100);
        if (FProgress) FProgress->SetCaption(PercentText(FPercent));
    }
    if (!GridAlive()) return false;
    const std::uint64_t now = GetTickCount64();
    if (FTurned && now - FLastTurn < std::uint64_t(TurnMs)) return !FCancelled;
    FTurned = true;
    FLastTurn = now;
    if (!FDialog && now - FStart >= ShowAfterMs) ShowDialog();
    if (FChanging) {
        // No code of the program runs while the grid changes: the dialog alone paints its progress.
        if (FDialog && FDialog->HandleAllocated()) FDialog->Handle()->repaint();
        return true;
    }
    if (QCoreApplication::instance()) {
        // Without the dialog no input is taken; with it the user may Cancel, and the held window drops its input.
        QCoreApplication::processEvents(FDialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        CurrentClock()->FireDueTimers();
    }
    return !FCancelled && GridAlive();
}

void TZvLongWork::Step(int Percent)
{
    if (Turn(Percent)) return;
    throw Exception(StopReason());
}

String TZvLongWork::StopReason() const
{
    if (!GridAlive()) return QStringLiteral("the grid was deleted while it was read");
    return QStringLiteral("the reading was cancelled");
}

void TZvLongWork::BeginChanges()
{
    FChanging = true;
    if (!FCancel) return;
    // The user sees at once that Cancel no longer answers: no turn paints it for the program.
    FCancel->SetEnabled(false);
    if (FDialog && FDialog->HandleAllocated()) FDialog->Handle()->repaint();
}

void TZvLongWork::ShowDialog()
{
    FDialog = std::make_unique<TForm>(nullptr);
    TForm& d = *FDialog;
    d.SetBorderStyle(TFormBorderStyle::bsDialog);
    // The close box asks what Cancel and Escape ask.
    d.SetBorderIcons({TBorderIcon::biSystemMenu});
    d.SetPosition(TPosition::poScreenCenter);
    d.SetCaption(QStringLiteral("Reading"));
    d.SetClientWidth(360);
    d.SetClientHeight(112);
    auto* what = new TLabel(&d);
    what->SetParent(&d);
    what->SetBounds(12, 12, 336, 36);
    what->SetWordWrap(true);
    what->SetCaption(FWhat);
    FProgress = new TLabel(&d);
    FProgress->SetParent(&d);
    FProgress->SetBounds(12, 52, 336, 18);
    FProgress->SetCaption(PercentText(FPercent));
    FCancel = new TButton(&d);
    FCancel->SetParent(&d);
    FCancel->SetBounds(273, 78, 75, 25);
    FCancel->SetCaption(QStringLiteral("Cancel"));
    FCancel->SetCancel(true);
    FCancel->SetEnabled(!FChanging);
    FCancel->OnClick = [this](TObject*) { AskCancel(); };
    // The dialog goes with the work, never before it.
    d.OnClose = [this](TObject*, TCloseAction& Action) {
        AskCancel();
        Action = TCloseAction::caNone;
    };
    // The held window takes no input anyway (TControlHold), and a window blocked by a modal one never hears its
    // close box: so the dialog blocks only when it holds nothing, and a close of the grid's window cancels the read.
    if (!FHold) d.Handle()->setWindowModality(Qt::ApplicationModal);
    d.Show();
}

// ---- The opening of every read into a grid ----

namespace {

// A second read is refused before anything else; then an edit still open ends on its own cell.
TControl* AtTheDoor(TZvStringGrid& Grid)
{
    CheckNoReadHolds(&Grid);
    Grid.PassChangeDoor();
    return &Grid;
}

} // namespace

TZvGridRead::TZvGridRead(TZvStringGrid& Grid, const String& Source, const String& What)
    : FGrid(Grid), FSource(Source), FWhat(What), FWork(AtTheDoor(Grid), Source)
{
}

TZvGridRead::~TZvGridRead()
{
    // A grid the program deleted has no undo list left to mend.
    if (FUndoCells && !GridAlive()) FUndoCells->Forget();
}

void TZvGridRead::Refuse(const String& Why) const
{
    if (FWhat.isEmpty()) throw EZvGridError(QStringLiteral("Cannot load ") + FSource + QStringLiteral(": ") + Why);
    throw EZvGridError(QStringLiteral("Cannot open %1 \"%2\": %3").arg(FWhat, FSource, Why));
}

void TZvGridRead::Report(int Percent)
{
    if (Percent < 0 || Percent == FLastReported || !FGrid.OnFileProgress) return;
    FLastReported = Percent;
    // A copy: the handler may delete the grid, and the handler with it.
    const TGridProgressEvent tell = FGrid.OnFileProgress;
    tell(&FGrid, short(Percent));
}

void TZvGridRead::Progress(int Shown, int Told)
{
    if (FWork.Changing()) {
        ChangeProgress(Shown);
        return;
    }
    // 100 says the grid is whole: a pass before the change keeps it back for the read's end.
    if (GridAlive() && Told < 100) Report(Told);
    if (!FWork.Turn(Shown)) Refuse(FWork.StopReason());
}

bool TZvGridRead::WantsCells() const { return GridAlive() && bool(FGrid.OnLoadCell); }

void TZvGridRead::LoadCell(int Col, int Row, const String& Value)
{
    if (!WantsCells() || FWork.Changing()) return;
    String text = Value;
    const TLoadCellEvent ask = FGrid.OnLoadCell;
    ask(&FGrid, Col, Row, text);
    if (!GridAlive()) Refuse(FWork.StopReason());
    if (text != Value) FMade.emplace(std::pair{Col, Row}, std::move(text));
}

void TZvGridRead::BeginChanges()
{
    if (!GridAlive()) Refuse(FWork.StopReason());
    FUndoCells = std::make_unique<TZvUndoReplacedCells>(FGrid);
    FWork.BeginChanges();
}

void TZvGridRead::ChangeProgress(int Percent) { FWork.Turn(Percent); }

const String& TZvGridRead::Stored(int Col, int Row, const String& Value)
{
    // A cell the pass before did not change, or did not see, keeps the file's text.
    if (FMade.empty()) return Value;
    const auto made = FMade.lower_bound(std::pair{Col, Row});
    if (made == FMade.end() || made->first != std::pair{Col, Row}) return Value;
    FTaken = std::move(made->second);
    FMade.erase(made);
    return FTaken;
}

void TZvGridRead::Done(const TRect& Changed, bool Tell)
{
    FWork.EndChanges();
    if (!GridAlive()) return;
    FGrid.FireCellsChanged(Changed);
    if (!GridAlive()) return;
    FGrid.RecalcAllFooters();
    if (Tell && GridAlive()) Report(100);
}
