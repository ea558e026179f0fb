// The progress dialog of a long read, the program's turns while it runs, and the hold on its grid.

#include "grid/services/ZvLongWork.h"

#include "grid/ZvBaseGrid.h"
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
        // The dialog is modal to the program: with it shown, input reaches it alone.
        QCoreApplication::processEvents(FDialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        CurrentClock()->FireDueTimers();
    }
    return !FCancelled && GridAlive();
}

void TZvLongWork::Step(int Percent)
{
    if (Turn(Percent)) return;
    if (!GridAlive()) throw Exception(QStringLiteral("the grid was deleted while it was read"));
    throw Exception(QStringLiteral("the reading was cancelled"));
}

void TZvLongWork::BeginChanges()
{
    FChanging = true;
    if (FCancel) FCancel->SetEnabled(false);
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
    d.Handle()->setWindowModality(Qt::ApplicationModal);
    d.Show();
}
