// The progress dialog of a long read and the program's turns while it runs.

#include "grid/support/ZvLongWork.h"

#include "platform/Forms.h"
#include "platform/Seams.h"
#include "platform/StdCtrls.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// The innermost work of the program: each constructor pushes onto it and each destructor pops back
// to FOuter, so works nested on one thread must end in the reverse order of their start.
TZvLongWork*& Innermost()
{
    static TZvLongWork* current = nullptr;
    return current;
}

} // namespace

// FOuter is read before this becomes the innermost, which keeps the chain back to the enclosing
// work.
TZvLongWork::TZvLongWork(const String& What) : FWhat(What), FStart(GetTickCount64()), FOuter(Innermost())
{
    Innermost() = this;
}

TZvLongWork::~TZvLongWork()
{
    Innermost() = FOuter;
    if (FDialog) FDialog->Hide();
}

TZvLongWork* TZvLongWork::Current() { return Innermost(); }

bool TZvLongWork::Turn(int Percent)
{
    // Only a new, non-negative percent updates the label, and it is capped at 100: Turn(150) shows
    // "100 %".
    if (Percent >= 0 && Percent != FPercent) {
        FPercent = std::min(Percent, 100);
        if (FProgress) FProgress->SetCaption(QStringLiteral("%1 %").arg(FPercent));
    }
    const auto now = std::chrono::steady_clock::now();
    // The first call always passes; later calls handle events at most once per TurnMs, but they
    // still report the cancel state.
    if (FTurned && now - FLastTurn < std::chrono::milliseconds(TurnMs)) return !FCancelled;
    FTurned = true;
    FLastTurn = now;
    // The delay before showing is measured with GetTickCount64, the clock that tests move, while
    // the throttle uses steady_clock.
    if (!FDialog && GetTickCount64() - FStart >= ShowAfterMs) ShowDialog();
    // The dialog is modal to the program: with it shown, input reaches it alone.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(FDialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !FCancelled;
}

void TZvLongWork::Step(int Percent)
{
    if (!Turn(Percent)) throw Exception(QStringLiteral("the reading was cancelled"));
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
    d.SetBorderIcons({});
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
    FProgress->SetCaption(FPercent >= 0 ? QStringLiteral("%1 %").arg(FPercent) : String());
    FCancel = new TButton(&d);
    FCancel->SetParent(&d);
    FCancel->SetBounds(273, 78, 75, 25);
    FCancel->SetCaption(QStringLiteral("Cancel"));
    FCancel->SetCancel(true);
    // Work that called BeginChanges before the dialog appeared gets a greyed Cancel from the
    // start.
    FCancel->SetEnabled(!FChanging);
    FCancel->OnClick = [this](TObject*) {
        if (!FChanging) FCancelled = true;
    };
    // Closing the window asks what Cancel asks; the dialog goes with the work.
    d.OnClose = [this](TObject*, TCloseAction& Action) {
        if (!FChanging) FCancelled = true;
        // caNone keeps the window open; only the destructor hides it.
        Action = TCloseAction::caNone;
    };
    d.Handle()->setWindowModality(Qt::ApplicationModal);
    d.Show();
}
