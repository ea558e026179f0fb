// Long reads into a grid and their progress dialog, on the platform's clock: once the grid has started to change
// the dialog offers no Cancel and the load runs to its end; while the event loop turns under a read, whatever the
// program or its user does to the grid's window (a close, a timer opening the editor, a posted key, a second load,
// Cancel, Escape, the close box, deleting the grid) leaves the grid exactly as it was or fully loaded.

#include "tests/common/GridOnForm.h"
#include "tests/grid/services/LegacyWorkbook.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/services/ZvChildReader.h"
#include "grid/services/ZvGridOffice.h"
#include "grid/services/ZvLongWork.h"
#include "platform/Clipbrd.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/ScopeGuard.h"
#include "platform/StdCtrls.h"
#include "platform/Timers.h"
#include "grid/support/ZvGridTypes.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace {

struct LongRead : GridOnForm<> {
    TempFolder folder;
    void SetUp() override { ShowGrid(400, 300); }
};

TEST_F(LongRead, ADelimitedTextLoadThatHasChangedTheGridOffersNoCancel)
{
    QByteArray text;
    for (int i = 0; i < 50; ++i) text += QByteArray::number(i) + ",x\r\n";
    folder.Write(QStringLiteral("long.csv"), text);
    bool shown = false, greyed = false;
    grid->OnFileProgress = [&](TObject*, short Percent) {
        TZvLongWork* work = TZvLongWork::Current();
        ASSERT_NE(work, nullptr);
        if (Percent == 50) {
            // Measured, about to change the grid: the load has lasted past the dialog's delay, and its next turn
            // is due. No handler runs while the grid changes; the last hears the grid whole.
            seams.Clock().Advance(TZvLongWork::ShowAfterMs);
        } else if (Percent == 100 && work->Dialog() && !shown) {
            shown = true;
            greyed = !work->CancelButton()->Enabled();
            work->CancelButton()->Click();
            work->Dialog()->Close();
        }
    };
    grid->LoadFromCSV(folder.File(QStringLiteral("long.csv")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(greyed);
    EXPECT_EQ(TZvLongWork::Current(), nullptr);
    EXPECT_EQ(grid->Cells(0, 49), String("49"));
    EXPECT_EQ(grid->Cells(1, 49), String("x"));
}

// Every reader of the grid's outside files opens only a regular file, without waiting, and refuses one past its
// bound whatever it claims: the grid stays as it was, and the refusal names the file.
TEST_F(LongRead, EveryFileReaderOfTheGridReadsOnlyRegularFilesWithinItsBound)
{
    const struct {
        const char* Name;
        qint64 Bound;
        std::function<void(TZvStringGrid&, const String&)> Read;
    } readers[] = {
        {"LoadFromCSV", qint64(512) << 20, [](TZvStringGrid& g, const String& f) { g.LoadFromCSV(f); }},
        {"InsertFromCSV", qint64(512) << 20, [](TZvStringGrid& g, const String& f) { g.InsertFromCSV(f); }},
        {"LoadFromFile", qint64(512) << 20, [](TZvStringGrid& g, const String& f) { g.LoadFromFile(f); }},
        {"LoadFromFixed", qint64(512) << 20,
         [](TZvStringGrid& g, const String& f) {
             TIntList positions;
             positions.Add(1);
             positions.Add(3);
             g.LoadFromFixed(f, &positions, false, -1);
         }},
        {"LoadFromXLS", qint64(256) << 20, [](TZvStringGrid& g, const String& f) { g.LoadFromXLS(f); }},
        {"LoadFromBinFile", -1, [](TZvStringGrid& g, const String& f) { g.LoadFromBinFile(f); }},
    };
    grid->SetColCount(2);
    grid->SetRowCount(2);
    grid->SetCells(1, 1, QStringLiteral("keep"));
    for (const auto& reader : readers) {
        for (const TFileEntry kind : {TFileEntry::Folder, TFileEntry::Fifo, TFileEntry::Link_To_Fifo, TFileEntry::Dev_Zero,
                                      TFileEntry::Socket, TFileEntry::Sparse_Past_Bound}) {
            if (kind == TFileEntry::Sparse_Past_Bound && reader.Bound < 0) continue;
            SCOPED_TRACE(std::string(reader.Name) + ", " + File_Entry_Name(kind));
            TempFolder tmp;
            const String path = tmp.File(QStringLiteral("f"));
            Make_File_Entry(path, kind, "a,b\r\n", reader.Bound);
            try {
                reader.Read(*grid, path);
                ADD_FAILURE() << "read";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
            }
            EXPECT_EQ(grid->ColCount(), 2);
            EXPECT_EQ(grid->RowCount(), 2);
            EXPECT_EQ(grid->Cells(1, 1), String("keep"));
            EXPECT_EQ(TZvLongWork::Current(), nullptr);
        }
    }
}

// ---- What the loop brings while a read turns it ----

// The platform's clock for the table: every look at it moves it on by Step, and timers run where the loop runs
// them. With a small step the first turn of a read comes before its dialog shows, with one past the dialog's delay
// after it.
class TSteppingClock : public TClock {
public:
    std::uint64_t Now = 1000000;
    std::uint64_t Step = 1;
    std::uint64_t TickCount() override { return Now += Step; }
    void Sleep(unsigned ms) override { Now += ms; }
    TTimerId StartTimer(unsigned intervalMs, std::function<void()> onTick) override
    {
        FTimers[++FLast] = {std::max(1u, intervalMs), Now + std::max(1u, intervalMs), std::move(onTick)};
        return FLast;
    }
    void StopTimer(TTimerId id) override { FTimers.erase(id); }
    void FireDueTimers() override
    {
        std::vector<TTimerId> due;
        for (const auto& [id, t] : FTimers)
            if (t.Due <= Now) due.push_back(id);
        for (const TTimerId id : due) {
            const auto it = FTimers.find(id);
            if (it == FTimers.end()) continue;
            it->second.Due = Now + it->second.Interval;
            const std::function<void()> tick = it->second.OnTick;
            tick();
        }
    }

private:
    struct TEntry {
        unsigned Interval;
        std::uint64_t Due;
        std::function<void()> OnTick;
    };
    std::map<TTimerId, TEntry> FTimers;
    TTimerId FLast = 0;
};

enum class TReader { Delimited, Office, Legacy, Database, TextFile };
constexpr TReader Readers[] = {TReader::Delimited, TReader::Office, TReader::Legacy, TReader::Database, TReader::TextFile};
enum class TAct {
    CloseFree, CloseHide, OpenEditor, PostedKey, SecondLoad, CutRows, Cancel, Escape, CloseBox, DeleteGrid, DeleteForm,
    DeleteGridWidget, DeleteFormWidget, WindowCloseBox, Release, Save, ReadOtherGrid, DeletePanel, Sort, PostedClose,
    ModalDialog, InputElsewhere
};

struct TActCase {
    const char* Name;
    TAct Act;
    bool Cancels;      // the read stops, the grid as it was; else it loads in full
    bool NeedsDialog;  // only once the dialog shows
};

const TActCase ActCases[] = {
    {"a close request answered with caFree", TAct::CloseFree, true, false},
    {"a close request answered with caHide", TAct::CloseHide, true, false},
    {"a timer opening the editor", TAct::OpenEditor, false, false},
    {"a posted key", TAct::PostedKey, false, false},
    {"a second load of the grid", TAct::SecondLoad, false, false},
    {"the program cutting the rows", TAct::CutRows, false, false},
    {"Cancel", TAct::Cancel, true, true},
    {"Escape", TAct::Escape, true, true},
    {"the dialog's close box", TAct::CloseBox, true, true},
    {"the program deleting the grid", TAct::DeleteGrid, true, false},
    {"the program deleting the grid's form", TAct::DeleteForm, true, false},
    {"the grid's Qt widget deleted", TAct::DeleteGridWidget, true, false},
    {"the form's Qt widget deleted", TAct::DeleteFormWidget, true, false},
    // Through the window system's own close, which Qt refuses to a window a modal one blocks.
    {"the grid window's close box", TAct::WindowCloseBox, true, false},
    {"a release of the grid's form", TAct::Release, true, false},
    {"a save of the grid", TAct::Save, false, false},
    {"a read into another grid", TAct::ReadOtherGrid, false, false},
    {"the program deleting the grid's panel", TAct::DeletePanel, true, false},
    {"the program sorting the grid", TAct::Sort, false, false},
    // A posted close asks the read to stop, as the form's Close does, and closes the window after it.
    {"a posted close of the grid's form", TAct::PostedClose, true, false},
    {"a modal dialog", TAct::ModalDialog, false, false},
    {"keys and clicks in another window", TAct::InputElsewhere, false, false},
};

// When the program's timer acts: once at the read's first turn, before or after the dialog shows; at every turn;
// or once the grid changes, which no turn lets it do before the grid is whole.
enum class TWhen { FirstTurn, WithDialog, EveryTurn, WhileChanging };

// The acts after which the read ends as one whose grid is gone.
bool GridGoes(TAct Act)
{
    return Act == TAct::DeleteGrid || Act == TAct::DeleteForm || Act == TAct::DeleteGridWidget ||
           Act == TAct::DeleteFormWidget || Act == TAct::DeletePanel;
}

// The acts that change the grid as the program may between reads: a read after them loads into the grid they left.
bool ReshapesGrid(TAct Act) { return Act == TAct::CutRows || Act == TAct::Sort; }

struct LongReadTable : ::testing::Test {
    TTestSeams seams;
    TempFolder folder;
    std::shared_ptr<TSteppingClock> clock = std::make_shared<TSteppingClock>();
    String csv, xlsx, xls, txt;
    QByteArray records;

    void SetUp() override
    {
        QByteArray text;
        for (int i = 0; i < 40; ++i) text += "d" + QByteArray::number(i) + ",e,f\r\n";
        folder.Write(QStringLiteral("long.csv"), text);
        csv = folder.File(QStringLiteral("long.csv"));
        xlsx = folder.File(QStringLiteral("long.xlsx"));
        {
            TZvStringGrid source(nullptr);
            source.SetColCount(3);
            source.SetRowCount(30);
            for (int r = 0; r < 30; ++r)
                for (int c = 0; c < 3; ++c) source.SetCells(c, r, QStringLiteral("x%1.%2").arg(c).arg(r));
            source.SaveToXLS(xlsx, true);
            txt = folder.File(QStringLiteral("long.txt"));
            source.SaveToFile(txt, true);
        }
        folder.Write(QStringLiteral("old.xls"), LegacyXls::LegacyWorkbook());
        xls = folder.File(QStringLiteral("old.xls"));
        TChildAnswerWriter w;
        w.Number(2), w.Text(QStringLiteral("Id")), w.Text(QStringLiteral("Name"));
        for (int i = 0; i < 25; ++i) w.Number(1), w.Text(QString::number(i)), w.Text(QStringLiteral("n%1").arg(i));
        w.Number(0);
        records = w.Bytes();
        Seams().Clock = clock;
    }

    // A grid on its own window, filled with what a read must leave alone.
    struct TWindow {
        TForm* Form = nullptr;
        TPanel* Panel = nullptr;
        TZvStringGrid* Grid = nullptr;
        bool Freed = false;
    };
    std::unique_ptr<TWindow> MakeWindow()
    {
        auto w = std::make_unique<TWindow>();
        w->Form = new TForm(nullptr);
        w->Form->OnDestroy = [p = w.get()](TObject*) { p->Freed = true; };
        w->Form->SetBounds(0, 0, 400, 300);
        w->Panel = new TPanel(w->Form);
        w->Panel->SetParent(w->Form);
        w->Panel->SetBounds(0, 0, 390, 290);
        w->Grid = new TZvStringGrid(w->Form);
        w->Grid->SetParent(w->Panel);
        w->Grid->SetBounds(0, 0, 380, 280);
        w->Grid->SetOptions(w->Grid->Options() + goEditing);
        w->Grid->SetColCount(4);
        w->Grid->SetRowCount(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) w->Grid->SetCells(c, r, QStringLiteral("keep %1.%2").arg(c).arg(r));
        w->Form->Show();
        w->Grid->SetFocus();
        w->Grid->SetCol(1);
        w->Grid->SetRow(2);
        return w;
    }
    static String Shape(TZvStringGrid& Grid)
    {
        QStringList cells;
        for (int r = 0; r < Grid.RowCount(); ++r)
            for (int c = 0; c < Grid.ColCount(); ++c) cells << Grid.Cells(c, r);
        return QStringLiteral("%1x%2 ").arg(Grid.ColCount()).arg(Grid.RowCount()) + cells.join(u'|');
    }
    void Load(TReader Reader, TZvStringGrid& Grid)
    {
        switch (Reader) {
        case TReader::Delimited: Grid.LoadFromCSV(csv); break;
        case TReader::Office: Grid.LoadFromXLS(xlsx); break;
        case TReader::Legacy: Grid.LoadFromXLS(xls); break;
        case TReader::Database: {
            // The records come from a child, as the database reader's do, while the loop turns.
            const QByteArray answer = records;
            Grid.OfficeService().SetRecordSourceOpener([answer](const String&, const String&) {
                return RecordsFromAnswer(RunInChild(TChildLimits{}, [answer] { return answer; }));
            });
            Grid.LoadFromMDBSQL(QStringLiteral("/data/shop.mdb"), QStringLiteral("SELECT * FROM T"));
            break;
        }
        case TReader::TextFile: Grid.LoadFromFile(txt); break;
        }
    }
    // The other kind of read, for a second load inside the first.
    void LoadOther(TReader Reader, TZvStringGrid& Grid)
    {
        if (Reader == TReader::Delimited) Grid.LoadFromXLS(xlsx);
        else Grid.LoadFromCSV(csv);
    }
    // No process of ours is left running or unreaped by a read.
    static bool NoChildLeft()
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const String& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks.filePath(task + QStringLiteral("/children")));
            if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty()) return false;
        }
        return true;
    }
};

TEST_F(LongReadTable, WhateverTheLoopBringsTheGridEndsAsItWasOrFullyLoaded)
{
    // What the program's act does to the grid itself, when it reshapes it.
    const auto reshape = [](TAct Act, TZvStringGrid& Grid) {
        if (Act == TAct::CutRows) Grid.SetRowCount(2);
        if (Act == TAct::Sort) Grid.Sort(0, TSortDirection::sdDescending);
    };
    for (const TReader reader : Readers) {
        // What the read loads when nothing comes between, into the grid as it is or as the program reshaped it.
        clock->Step = 1;
        std::map<TAct, String> loaded;
        for (const TAct act : {TAct::Save, TAct::CutRows, TAct::Sort}) {
            const std::unique_ptr<TWindow> w = MakeWindow();
            reshape(act, *w->Grid);
            Load(reader, *w->Grid);
            loaded[act] = Shape(*w->Grid);
            delete w->Form;
        }
        for (const TWhen when : {TWhen::FirstTurn, TWhen::WithDialog, TWhen::EveryTurn, TWhen::WhileChanging}) {
            const bool dialogShown = when != TWhen::FirstTurn;
            for (const TActCase& c : ActCases) {
                if (c.NeedsDialog && !dialogShown) continue;
                SCOPED_TRACE(QStringLiteral("reader %1, %2, timing %3")
                                 .arg(int(reader))
                                 .arg(QString::fromUtf8(c.Name))
                                 .arg(int(when))
                                 .toStdString());
                const std::unique_ptr<TWindow> w = MakeWindow();
                TZvStringGrid* grid = w->Grid;
                w->Form->OnClose = [&c](TObject*, TCloseAction& Action) {
                    Action = c.Act == TAct::CloseHide ? TCloseAction::caHide : TCloseAction::caFree;
                };
                // Another window of the program, which no read holds.
                TForm elsewhere(nullptr);
                TEdit* edit = new TEdit(&elsewhere);
                edit->SetParent(&elsewhere);
                int clicks = 0;
                edit->OnClick = [&](TObject*) { ++clicks; };
                elsewhere.Show();
                const String before = Shape(*grid);
                const int rowBefore = grid->Row();
                // The program's timer acts once at the read's first turn, at every turn, or once the grid changes.
                int acts = 0, keysPosted = 0;
                bool shownWhenActed = false, inAct = false;
                QStringList refusals;
                TTimer timer(nullptr);
                timer.SetInterval(1);
                timer.OnTimer = [&](TObject*) {
                    TZvLongWork* work = TZvLongWork::Current();
                    if (!work || inAct || (acts > 0 && when != TWhen::EveryTurn) || w->Freed) return;
                    if ((when == TWhen::WhileChanging) != work->Changing()) return;
                    if (!grid && c.Act != TAct::ModalDialog && c.Act != TAct::InputElsewhere) return;
                    inAct = true;
                    if (acts++ == 0) shownWhenActed = work->Dialog() != nullptr;
                    switch (c.Act) {
                    case TAct::CloseFree:
                    case TAct::CloseHide: w->Form->Close(); break;
                    case TAct::OpenEditor:
                        Simulate::Key(grid, Qt::Key_F2);
                        grid->ShowInplaceEdit();
                        break;
                    case TAct::PostedKey:
                        PostMessage(grid, WM_KEYDOWN, VK_DOWN, 0);
                        ++keysPosted;
                        break;
                    case TAct::SecondLoad:
                        for (int k = 0; k < 2; ++k) {
                            try {
                                if (k == 0) LoadOther(reader, *grid);
                                else Load(reader, *grid);
                                refusals << QStringLiteral("loaded");
                            } catch (const EZvGridError& e) {
                                refusals << e.Message();
                            }
                        }
                        break;
                    case TAct::CutRows:
                    case TAct::Sort: reshape(c.Act, *grid); break;
                    case TAct::Cancel: work->CancelButton()->Click(); break;
                    case TAct::Escape: Simulate::Key(work->CancelButton(), Qt::Key_Escape); break;
                    case TAct::CloseBox: {
                        QCloseEvent close;
                        QCoreApplication::sendEvent(work->Dialog()->Handle(), &close);
                        break;
                    }
                    case TAct::DeleteGrid:
                        delete grid;
                        grid = nullptr;
                        break;
                    case TAct::DeleteForm:
                        // A form deleted outright hears no OnDestroy (only its release does).
                        delete w->Form;
                        w->Freed = true;
                        grid = nullptr;
                        break;
                    case TAct::DeletePanel:
                        delete w->Panel;
                        grid = nullptr;
                        break;
                    case TAct::WindowCloseBox:
                        // The window system's close of a window that a modal one blocks never reaches it: Qt drops
                        // it (QWindow::close() from code would pass, so the offscreen test drops it as Qt does).
                        if (!QGuiApplication::modalWindow()) w->Form->Handle()->windowHandle()->close();
                        break;
                    case TAct::Release: w->Form->Release(); break;
                    case TAct::Save: grid->SaveToCSV(folder.File(QStringLiteral("saved.csv"))); break;
                    case TAct::ReadOtherGrid: {
                        const std::unique_ptr<TWindow> other = MakeWindow();
                        Load(TReader::Delimited, *other->Grid);
                        refusals << Shape(*other->Grid);
                        delete other->Form;
                        break;
                    }
                    case TAct::DeleteGridWidget:
                    case TAct::DeleteFormWidget:
                        (c.Act == TAct::DeleteGridWidget ? grid->Handle() : w->Form->Handle())->deleteLater();
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                        break;
                    case TAct::PostedClose: PostMessage(w->Form, WM_CLOSE, 0, 0); break;
                    case TAct::ModalDialog: {
                        TForm box(nullptr);
                        box.SetCaption(QStringLiteral("Asked"));
                        seams.AnswerModal(mrOk);
                        refusals << QString::number(box.ShowModal());
                        break;
                    }
                    case TAct::InputElsewhere:
                        Simulate::Key(edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                        Simulate::Click(edit, TPoint{2, 2});
                        break;
                    }
                    inAct = false;
                };
                clock->Now += 100;   // the timer is due from the read's first turn on
                clock->Step = dialogShown ? TZvLongWork::ShowAfterMs + 1 : 1;
                bool failed = false;
                try {
                    Load(reader, *w->Grid);
                } catch (const Exception& e) {
                    failed = true;
                    EXPECT_TRUE(c.Cancels) << e.Message().toStdString();
                    if (GridGoes(c.Act)) {
                        EXPECT_TRUE(e.Message().contains(QStringLiteral("the grid was deleted while it was read")))
                            << e.Message().toStdString();
                    }
                }
                clock->Step = 1;
                EXPECT_EQ(TZvLongWork::Current(), nullptr);
                EXPECT_TRUE(NoChildLeft());
                if (when == TWhen::WhileChanging) {
                    // No turn ran the program while the grid changed: the read loaded whole, the timer's act waits.
                    timer.SetEnabled(false);
                    EXPECT_EQ(acts, 0) << "the program ran while the grid changed";
                    EXPECT_FALSE(failed);
                    EXPECT_EQ(Shape(*w->Grid), loaded[TAct::Save]);
                    delete w->Form;
                    continue;
                }
                timer.SetEnabled(false);
                EXPECT_GE(acts, 1);
                EXPECT_EQ(shownWhenActed, dialogShown);
                EXPECT_EQ(failed, c.Cancels);
                if (c.Act == TAct::ReadOtherGrid) {
                    for (const String& other : refusals)
                        EXPECT_TRUE(other.contains(QStringLiteral("|d39|"))) << "the other grid read the whole file: " << other.toStdString();
                }
                if (c.Act == TAct::SecondLoad) {
                    EXPECT_EQ(refusals.size(), 2 * acts);
                    for (const String& refusal : refusals) EXPECT_EQ(refusal, QStringLiteral("The grid is already loading a file"));
                }
                if (c.Act == TAct::ModalDialog) {
                    for (const String& answer : refusals) EXPECT_EQ(answer, QString::number(mrOk));
                }
                if (c.Act == TAct::InputElsewhere) {
                    EXPECT_EQ(edit->Text(), QStringLiteral("a").repeated(acts)) << "the other window takes its input";
                    EXPECT_EQ(clicks, acts);
                }
                const String expected = c.Cancels ? before : loaded[ReshapesGrid(c.Act) ? c.Act : TAct::Save];
                if (grid) {
                    EXPECT_EQ(Shape(*grid), expected);
                    EXPECT_FALSE(grid->EditorMode());
                    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
                    // A load that leaves fewer rows takes the cursor to the last; nothing else moves it.
                    if (!ReshapesGrid(c.Act)) {
                        EXPECT_EQ(grid->Row(), std::min(rowBefore, grid->RowCount() - 1)) << "no key moved the cursor";
                    }
                }
                // What waited for the read comes now.
                for (int i = 0; i < 3 && !w->Freed; ++i) Application->ProcessMessages();
                EXPECT_EQ(w->Freed, c.Act == TAct::CloseFree || c.Act == TAct::DeleteForm || c.Act == TAct::WindowCloseBox ||
                                        c.Act == TAct::Release || c.Act == TAct::PostedClose);
                if (w->Freed) continue;
                EXPECT_EQ(w->Form->Visible(), c.Act != TAct::CloseHide);
                if (grid) {
                    EXPECT_EQ(Shape(*grid), expected);
                    EXPECT_FALSE(grid->EditorMode());
                    if (c.Act == TAct::PostedKey) {
                        // The keys come after the read, in order, each a row down.
                        EXPECT_EQ(grid->Row(), std::min(std::min(rowBefore, grid->RowCount() - 1) + keysPosted, grid->RowCount() - 1));
                    }
                }
                delete w->Form;
            }
        }
    }
}

// Runs Act whenever the widget paints: the dialog's repaint is all a turn does once the grid changes.
class TOnPaint : public QObject {
public:
    TOnPaint(QObject* Widget, std::function<void()> Act) : FAct(std::move(Act)) { Widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && FAct) FAct();
        return false;
    }

private:
    std::function<void()> FAct;
};

// The user's Cancel (the button, Escape, the dialog's close box) late in a read: at its last turn before the grid
// changes the read stops and says it was cancelled, the grid as it was; once the grid is being filled the read
// runs to its end and says nothing, the grid whole. Never a half-filled grid, never a result that says otherwise.
TEST_F(LongReadTable, ALateCancelLeavesTheGridAsItWasOrWholeAndSaysWhich)
{
    enum class TPress { Button, Escape, CloseBox };
    const auto press = [](TZvLongWork& Work, TPress How) {
        switch (How) {
        case TPress::Button: Work.CancelButton()->Click(); break;
        case TPress::Escape: Simulate::Key(Work.CancelButton(), Qt::Key_Escape); break;
        case TPress::CloseBox: {
            QCloseEvent close;
            QCoreApplication::sendEvent(Work.Dialog()->Handle(), &close);
            break;
        }
        }
    };
    // A child's wait turns as often as the child takes on the machine's clock: the read's own turns, which come in
    // the same number every time, are counted and pressed in; the wait's are told apart by its seam.
    bool inChildWait = false;
    const TChildWaiting was = SetChildWaiting(nullptr);
    SetChildWaiting([&inChildWait, was](int Child) {
        inChildWait = true;
        const TScopeExit waited([&] { inChildWait = false; });
        return was(Child);
    });
    const TScopeExit restore([was] { SetChildWaiting(was); });
    const auto readersTurn = [&] {
        TZvLongWork* work = TZvLongWork::Current();
        return work && !work->Changing() && !inChildWait ? work : nullptr;
    };
    for (const TReader reader : Readers) {
        // The read's turns before the grid changes, with the dialog shown from the first; and what it loads.
        clock->Step = TZvLongWork::ShowAfterMs + 1;
        int turns = 0;
        String loaded;
        {
            const std::unique_ptr<TWindow> w = MakeWindow();
            TTimer timer(nullptr);
            timer.SetInterval(1);
            timer.OnTimer = [&](TObject*) {
                if (readersTurn()) ++turns;
            };
            clock->Now += 100;
            Load(reader, *w->Grid);
            loaded = Shape(*w->Grid);
            delete w->Form;
        }
        ASSERT_GE(turns, 1);
        for (const bool whileFilling : {false, true}) {
            for (const TPress how : {TPress::Button, TPress::Escape, TPress::CloseBox}) {
                SCOPED_TRACE(QStringLiteral("reader %1, %2, press %3")
                                 .arg(int(reader))
                                 .arg(whileFilling ? "while the grid is filled" : "at the last turn before")
                                 .arg(int(how))
                                 .toStdString());
                const std::unique_ptr<TWindow> w = MakeWindow();
                const String before = Shape(*w->Grid);
                int turn = 0, pressed = 0;
                std::unique_ptr<TOnPaint> painting;
                TTimer timer(nullptr);
                timer.SetInterval(1);
                timer.OnTimer = [&](TObject*) {
                    TZvLongWork* work = TZvLongWork::Current();
                    if (!work || work->Changing()) return;
                    if (whileFilling && work->Dialog() && !painting) {
                        painting = std::make_unique<TOnPaint>(work->Dialog()->Handle(), [&, work] {
                            if (!work->Changing()) return;
                            ++pressed;
                            press(*work, how);
                        });
                    }
                    if (!whileFilling && readersTurn() && ++turn == turns) {
                        ++pressed;
                        press(*work, how);
                    }
                };
                clock->Now += 100;
                clock->Step = TZvLongWork::ShowAfterMs + 1;
                String error;
                try {
                    Load(reader, *w->Grid);
                } catch (const Exception& e) {
                    error = e.Message();
                }
                painting.reset();
                clock->Step = 1;
                EXPECT_GE(pressed, 1);
                EXPECT_EQ(TZvLongWork::Current(), nullptr);
                EXPECT_TRUE(NoChildLeft());
                if (whileFilling) {
                    EXPECT_EQ(error, String()) << "a read that filled the grid says so";
                    EXPECT_EQ(Shape(*w->Grid), loaded);
                } else {
                    EXPECT_TRUE(error.contains(QStringLiteral("the reading was cancelled"))) << error.toStdString();
                    EXPECT_EQ(Shape(*w->Grid), before);
                }
                delete w->Form;
            }
        }
    }
}

// No program handler runs while a read changes its grid: OnLoadCell and OnFileProgress, which may turn the loop as
// the text-file reader's progress idiom does, come before the change or after it. A program timer deleting the
// grid at a turn they take finds it untouched; without one, the handler's texts are what the grid holds.
TEST_F(LongReadTable, NoProgramHandlerRunsWhileTheGridChanges)
{
    for (const TReader reader : Readers) {
        clock->Step = 1;
        String expected;
        {
            const std::unique_ptr<TWindow> w = MakeWindow();
            w->Grid->OnLoadCell = [](TObject*, int, int, String& Value) { Value += u'!'; };
            Load(reader, *w->Grid);
            expected = Shape(*w->Grid);
            delete w->Form;
        }
        EXPECT_TRUE(expected.contains(u'!'));
        for (const bool deleteAtATurn : {false, true}) {
            SCOPED_TRACE(QStringLiteral("reader %1, %2").arg(int(reader)).arg(deleteAtATurn ? "the grid deleted" : "left alone").toStdString());
            const std::unique_ptr<TWindow> w = MakeWindow();
            TZvStringGrid* grid = w->Grid;
            bool midChange = false;
            std::vector<short> progress;
            bool inHandler = false;
            const auto turn = [&] {
                if (const TZvLongWork* work = TZvLongWork::Current(); work && work->Changing()) midChange = true;
                inHandler = true;
                QCoreApplication::processEvents();
                clock->Now += 1;   // the handler's turn takes time: the program's timer is due in it
                clock->FireDueTimers();
                inHandler = false;
            };
            grid->OnLoadCell = [&](TObject*, int, int, String& Value) {
                Value += u'!';
                turn();
            };
            grid->OnFileProgress = [&](TObject*, short Percent) {
                progress.push_back(Percent);
                turn();
            };
            TTimer timer(nullptr);
            timer.SetInterval(1);
            timer.OnTimer = [&](TObject*) {
                if (!TZvLongWork::Current() || !inHandler || !deleteAtATurn || !grid) return;
                delete grid;
                grid = nullptr;
            };
            clock->Now += 100;
            String error;
            try {
                Load(reader, *w->Grid);
            } catch (const Exception& e) {
                error = e.Message();
            }
            timer.SetEnabled(false);
            EXPECT_FALSE(midChange) << "a program handler ran while the grid changed";
            EXPECT_EQ(TZvLongWork::Current(), nullptr);
            EXPECT_TRUE(NoChildLeft());
            if (deleteAtATurn) {
                EXPECT_EQ(grid, nullptr);
                EXPECT_TRUE(error.contains(QStringLiteral("the grid was deleted while it was read"))) << error.toStdString();
            } else {
                EXPECT_EQ(error, String());
                ASSERT_NE(grid, nullptr);
                EXPECT_EQ(Shape(*grid), expected);
                ASSERT_FALSE(progress.empty());
                EXPECT_EQ(progress.back(), 100);
                EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
            }
            delete w->Form;
        }
    }
}

// A grid's shape and every cell's text, row by row.
String CellsShape(TZvStringGrid& g)
{
    String all = QStringLiteral("%1x%2|").arg(g.ColCount()).arg(g.RowCount());
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) all += g.Cells(c, r) + u'|';
    return all;
}

// What the program does in a paste's handler: nothing, delete the grid, sort it, cut its rows, or post the grid's
// form a close and turn the loop.
enum class TPasteAct { None, Delete, Sort, CutRows, PostedClose };
constexpr TPasteAct PasteActs[] = {TPasteAct::None, TPasteAct::Delete, TPasteAct::Sort, TPasteAct::CutRows,
                                   TPasteAct::PostedClose};

void Reshape(TPasteAct Act, TZvStringGrid& g)
{
    if (Act == TPasteAct::Sort) g.Sort(0, TSortDirection::sdDescending);
    if (Act == TPasteAct::CutRows) g.SetRowCount(3);
}

// The cells a plain paste (Paste on a grid from Make) followed by Act leaves: what an after-paste handler that does
// Act must come to.
template <class TMake, class TPaste>
String ShapeAfterPlainPaste(TPasteAct Act, TMake&& Make, TPaste&& Paste)
{
    TZvStringGrid* ref = Make();
    Paste(ref);
    Reshape(Act, *ref);
    String shape = CellsShape(*ref);
    delete ref;
    return shape;
}

// Does Act to Grid (nullptr once deleted) on Form; answers whether a posted close ran at once, inside the paste.
bool DoPasteAct(TPasteAct Act, TZvStringGrid*& Grid, TForm& Form)
{
    switch (Act) {
    case TPasteAct::None: break;
    case TPasteAct::Delete:
        delete Grid;
        Grid = nullptr;
        break;
    case TPasteAct::Sort:
    case TPasteAct::CutRows: Reshape(Act, *Grid); break;
    case TPasteAct::PostedClose:
        PostMessage(&Form, WM_CLOSE, 0, 0);
        QCoreApplication::processEvents();
        return !Form.Visible();
    }
    return false;
}

// The form's close, posted from a paste's handler, came after the paste: the form hides once the loop turns.
void ExpectCloseAfter(TForm& Form)
{
    EXPECT_TRUE(Form.Visible());
    Application->ProcessMessages();
    EXPECT_FALSE(Form.Visible()) << "the close came after the paste";
}

// The grid's own streams and the XML list read without turning the loop, but the program's OnLoadCell and
// OnFileProgress may still cut the grid or delete it: they come before the grid changes, so the grid ends whole, or
// the read ends naming why, never with a cell of the file dropped or a grid used after it went.
TEST_F(LongRead, TheGridsStreamsAndXmlRunNoProgramHandlerWhileTheGridChanges)
{
    TZvStringGrid source(form.get());
    source.SetColCount(4);
    source.SetRowCount(6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) source.SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    QBuffer text, cells;
    text.open(QIODevice::ReadWrite);
    cells.open(QIODevice::ReadWrite);
    source.SaveToStream(&text);
    source.SaveToBinStream(&cells);
    const String xml = folder.File(QStringLiteral("list.xml"));
    source.SaveToXML(xml, QStringLiteral("list"), QStringLiteral("rec"), nullptr);

    enum class THandler { LoadCell, FileProgress };
    const struct {
        const char* Name;
        THandler Handler;
        std::function<void(TZvStringGrid&)> Read;
    } readers[] = {
        {"LoadFromStream", THandler::LoadCell, [&](TZvStringGrid& g) { text.seek(0); g.LoadFromStream(&text); }},
        {"LoadFromXML", THandler::LoadCell, [&](TZvStringGrid& g) { g.LoadFromXML(xml); }},
        {"LoadFromBinStream", THandler::FileProgress, [&](TZvStringGrid& g) { cells.seek(0); g.LoadFromBinStream(&cells); }},
    };
    for (const auto& reader : readers) {
        // What the read leaves when its handler only marks the texts.
        String whole;
        {
            TZvStringGrid& g = *AddGrid<TZvStringGrid>();
            g.OnLoadCell = [](TObject*, int, int, String& Value) { Value += u'!'; };
            reader.Read(g);
            whole = CellsShape(g);
            delete &g;
        }
        EXPECT_TRUE(whole.contains(QStringLiteral("3.5"))) << whole.toStdString();
        for (const bool deleteIt : {false, true}) {
            SCOPED_TRACE(std::string(reader.Name) + (deleteIt ? ", the grid deleted" : ", the grid cut"));
            TZvStringGrid* g = AddGrid<TZvStringGrid>();
            g->OnLoadCell = [](TObject*, int, int, String& Value) { Value += u'!'; };
            bool acted = false;
            const auto act = [&] {
                if (std::exchange(acted, true)) return;
                if (deleteIt) {
                    delete g;
                    g = nullptr;
                } else {
                    g->SetRowCount(1);
                }
            };
            if (reader.Handler == THandler::LoadCell) {
                g->OnLoadCell = [&](TObject*, int, int, String& Value) {
                    Value += u'!';
                    act();
                };
            } else {
                g->OnFileProgress = [&](TObject*, short) { act(); };
            }
            try {
                reader.Read(*g);
                EXPECT_FALSE(deleteIt) << "the read went on without its grid";
            } catch (const Exception& e) {
                EXPECT_TRUE(deleteIt) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QStringLiteral("the grid was deleted while it was read")))
                    << e.Message().toStdString();
            }
            EXPECT_TRUE(acted);
            EXPECT_EQ(TZvLongWork::Current(), nullptr);
            if (!g) continue;
            EXPECT_EQ(CellsShape(*g), whole);
            delete g;
        }
    }
}

// A paste or a drop, of grid cells or of text, asks the program whether each cell may take its value (OnCanEditCell,
// OnIsFixedCell, a text's before-paste handler) and tells it the progress: all before the grid changes, never while a
// part of the block has landed; a text's after-paste handler hears its cells once all have landed. The program may
// delete the grid, sort it, cut its rows or post its form a close and turn the loop in any of them: no memory is used
// after it went, the block lands whole where the program left room for it, never mixed with the rows a sort moved,
// and the close comes after the paste.
TEST_F(LongRead, APasteOrDropRunsNoProgramHandlerWhileTheGridChanges)
{
    QByteArray stream;
    {
        TZvStringGrid source(form.get());
        source.SetColCount(4);
        source.SetRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) source.SetCells(c, r, QStringLiteral("p%1.%2").arg(c).arg(r));
        // Cells with a look of their own: the properties they bring are made in the change.
        for (int r = 1; r <= 3; ++r) source.GetCellProperties(1, r)->SetReadOnly(false);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        source.SaveRectToBinStream(TRect{1, 1, 2, 3}, &buffer);
        stream = buffer.data();
    }
    const String text = QStringLiteral("p1.1\tp2.1\r\np1.2\tp2.2\r\np1.3\tp2.3");
    // The block lands on columns 1-2, rows 1-3.
    const auto pasted = [](int c, int r) { return QStringLiteral("p%1.%2").arg(c).arg(r); };
    enum class TPath { CellsPaste, CellsDrop, TextPaste, TextDrop };
    enum class THandler { CanEdit, IsFixed, CellColor, FileProgress, BeforePaste, AfterPaste };
    using TAct = TPasteAct;
    const struct {
        const char* Name;
        THandler Handler;
        bool Cells, Text;   // the paths that ask it
    } handlers[] = {{"OnCanEditCell", THandler::CanEdit, true, true},
                    {"OnIsFixedCell", THandler::IsFixed, true, true},
                    {"OnGetCellColor", THandler::CellColor, true, false},
                    {"OnFileProgress", THandler::FileProgress, true, false},
                    {"OnClipboardBeforePasteCell", THandler::BeforePaste, false, true},
                    {"OnClipboardAfterPasteCell", THandler::AfterPaste, false, true}};
    const auto makeGrid = [&] {
        TZvStringGrid* g = AddGrid<TZvStringGrid>(0, 0, 380, 280);
        g->SetColCount(4);
        g->SetRowCount(6);
        g->SetOptions(g->Options() + goEditing);
        g->Navigation()->SetAllowFmtClipboard(true);
        g->DragDropSettings()->SetOleDropTarget(true);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) g->SetCells(c, r, QStringLiteral("k%1.%2").arg(c).arg(r));
        return g;
    };
    const auto run = [&](TPath path, TZvStringGrid* g) {
        String error;
        const bool cells = path == TPath::CellsPaste || path == TPath::CellsDrop;
        if (path == TPath::CellsPaste || path == TPath::TextPaste) {
            Clipboard().Clear();
            if (cells) Clipboard().SetData(String::fromLatin1(MIME_GRID_CELLS), WrapGridCells(stream));
            else Clipboard().SetAsText(text);
            int cols = 0, rows = 0;
            try {
                g->PasteAt(1, 1, cols, rows);
            } catch (const Exception& e) {
                error = e.Message();
            }
            return error;
        }
        QMimeData data;
        if (cells) data.setData(QString::fromLatin1(MIME_GRID_CELLS), WrapGridCells(stream));
        else data.setText(text);
        const TRect rc = g->CellRect(1, 1);
        const QPoint at((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
        QWidget* widget = g->Handle();
        const Qt::DropActions copy = Qt::CopyAction;
        QDragEnterEvent enter(at, copy, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &enter);
        QDragMoveEvent move(at, copy, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
        QDropEvent drop(QPointF(at), copy, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &drop);
        return error;
    };
    form->Show();
    for (const TPath path : {TPath::CellsPaste, TPath::CellsDrop, TPath::TextPaste, TPath::TextDrop}) {
        const bool cellsPath = path == TPath::CellsPaste || path == TPath::CellsDrop;
        const bool pastePath = path == TPath::CellsPaste || path == TPath::TextPaste;
        for (const auto& handler : handlers) {
            if (!(cellsPath ? handler.Cells : handler.Text)) continue;
            for (const TAct act : PasteActs) {
                SCOPED_TRACE(QStringLiteral("path %1, %2, act %3").arg(int(path)).arg(handler.Name).arg(int(act)).toStdString());
                // An after-paste handler acts on the grid the paste left whole: as the program acting after it.
                const String after = handler.Handler == THandler::AfterPaste
                                         ? ShapeAfterPlainPaste(act, makeGrid, [&](TZvStringGrid* g) { run(path, g); })
                                         : String();
                TZvStringGrid* g = makeGrid();
                bool loading = false, midChange = false, closedMidPaste = false;
                int calls = 0;
                // The handler looks at the block until the program acts: some of its cells landed and some not is a
                // grid half changed.
                const auto heard = [&] {
                    if (!loading || !g) return;
                    int landed = 0;
                    for (int r = 1; r <= 3 && r < g->RowCount(); ++r)
                        for (int c = 1; c <= 2; ++c) landed += g->Cells(c, r).startsWith(u'p') ? 1 : 0;
                    if (calls < 2 && landed > 0 && landed < 6) midChange = true;
                    if (++calls == 2) closedMidPaste = DoPasteAct(act, g, *form);
                };
                switch (handler.Handler) {
                case THandler::CanEdit: g->OnCanEditCell = [&](TObject*, int, int, bool&) { heard(); }; break;
                case THandler::IsFixed: g->OnIsFixedCell = [&](TObject*, int, int, bool&) { heard(); }; break;
                case THandler::CellColor:
                    g->OnGetCellColor = [&](TObject*, int, int, TGridDrawState, TBrush*, TFont*) { heard(); };
                    break;
                case THandler::FileProgress: g->OnFileProgress = [&](TObject*, short) { heard(); }; break;
                case THandler::BeforePaste:
                    g->OnClipboardBeforePasteCell = [&](TObject*, int, int, String&, bool&) { heard(); };
                    break;
                case THandler::AfterPaste:
                    g->OnClipboardAfterPasteCell = [&](TObject*, int, int, const String&) { heard(); };
                    break;
                }
                form->OnClose = [](TObject*, TCloseAction& Action) { Action = TCloseAction::caHide; };
                form->Show();
                loading = true;
                const String error = run(path, g);
                loading = false;
                EXPECT_FALSE(midChange) << "a program handler ran while the block landed";
                EXPECT_FALSE(closedMidPaste) << "a posted close ran inside the paste";
                // Whether a cell may take its value is asked, and the progress told; the look a cell brings is its
                // own, so the look handlers need not be.
                if (handler.Handler != THandler::CellColor) {
                    EXPECT_GE(calls, 2);
                }
                const TAct acted = calls >= 2 ? act : TAct::None;
                if (acted == TAct::PostedClose) ExpectCloseAfter(*form);
                form->OnClose = nullptr;
                if (acted == TAct::Delete) {
                    EXPECT_EQ(g, nullptr);
                    if (pastePath) {
                        EXPECT_TRUE(error.contains(QStringLiteral("the grid was deleted while it was read")))
                            << error.toStdString();
                    }
                    continue;
                }
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(error, String());
                if (handler.Handler == THandler::AfterPaste) {
                    EXPECT_EQ(CellsShape(*g), after);
                    delete g;
                    continue;
                }
                // Rows the program cut before the paste made room are made again for the block.
                const bool cutBeforeRoom = path == TPath::CellsPaste && handler.Handler == THandler::FileProgress;
                EXPECT_EQ(g->RowCount(), acted == TAct::CutRows ? (cutBeforeRoom ? 4 : 3) : 6);
                // The block where it was put, each value once; the rest the grid's own, as the program left it.
                for (int r = 0; r < g->RowCount(); ++r) {
                    for (int c = 0; c < g->ColCount(); ++c) {
                        const bool target = c >= 1 && c <= 2 && r >= 1 && r <= 3;
                        if (target) EXPECT_EQ(g->Cells(c, r), pasted(c, r)) << c << "," << r;
                        else EXPECT_FALSE(g->Cells(c, r).startsWith(u'p')) << c << "," << r << " " << g->Cells(c, r).toStdString();
                    }
                }
                delete g;
            }
        }
    }
}

// A paste into a selection fills the rest of it (one value, a series, the block repeated) as a paste does: every
// before-paste handler on a grid not yet filled, every after-paste handler on one filled whole. The program may
// delete the grid, sort it, cut its rows or post its form a close and turn the loop in any of them: no memory is
// used after it went, the fill lands whole where it was put, and the close comes after it.
TEST_F(LongRead, ASelectionFillRunsNoProgramHandlerWhileTheGridChanges)
{
    const struct {
        const char* Name;
        const char* Clip;
        const char* Fill[4];   // what rows 3-6 of column 1 take
    } fills[] = {{"one value", "7", {"7", "7", "7", "7"}},
                 {"a series", "1\r\n2", {"3", "4", "5", "6"}},
                 {"a block repeated", "a\r\nb", {"a", "b", "a", "b"}}};
    using TAct = TPasteAct;
    const auto makeGrid = [&] {
        TZvStringGrid* g = AddGrid<TZvStringGrid>(0, 0, 380, 280);
        g->SetColCount(4);
        g->SetRowCount(8);
        g->SetOptions(g->Options() + goEditing);
        g->Navigation()->SetAllowSmartClipboard(true);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 4; ++c) g->SetCells(c, r, QStringLiteral("k%1.%2").arg(c).arg(r));
        return g;
    };
    const auto run = [&](const char* Clip, TZvStringGrid* g) {
        Clipboard().Clear();
        Clipboard().SetAsText(String::fromUtf8(Clip));
        g->SetSelection(TGridRect{1, 1, 1, 6});
        try {
            g->PasteSelectionFromClipboard();
        } catch (const Exception& e) {
            return e.Message();
        }
        return String();
    };
    form->Show();
    for (const auto& fill : fills) {
        for (const bool afterPaste : {false, true}) {
            for (const TAct act : PasteActs) {
                SCOPED_TRACE(QStringLiteral("%1, %2, act %3")
                                 .arg(fill.Name, afterPaste ? "after-paste" : "before-paste")
                                 .arg(int(act))
                                 .toStdString());
                // An after-paste handler acts on the grid the fill left whole: as the program acting after it.
                const String after =
                    afterPaste ? ShapeAfterPlainPaste(act, makeGrid, [&](TZvStringGrid* g) { run(fill.Clip, g); })
                               : String();
                TZvStringGrid* g = makeGrid();
                bool filling = false, midChange = false, closedMidFill = false;
                int calls = 0;
                // The handler looks at rows 3-6 until the program acts: some filled and some not is a grid half changed.
                const auto heard = [&] {
                    if (!filling || !g) return;
                    int landed = 0;
                    for (int i = 0; i < 4 && 3 + i < g->RowCount(); ++i)
                        landed += g->Cells(1, 3 + i) == String::fromUtf8(fill.Fill[i]) ? 1 : 0;
                    if (calls < 2 && landed > 0 && landed < 4) midChange = true;
                    if (++calls == 2) closedMidFill = DoPasteAct(act, g, *form);
                };
                // The paste itself asks the first cells: the fill's own handlers are the ones heard.
                const auto fillStarted = [&](int Row) { return Row >= 3 || (Row == 2 && fill.Clip[1] == 0); };
                if (afterPaste) {
                    g->OnClipboardAfterPasteCell = [&](TObject*, int, int Row, const String&) {
                        if (fillStarted(Row)) heard();
                    };
                } else {
                    g->OnClipboardBeforePasteCell = [&](TObject*, int, int Row, String&, bool&) {
                        if (fillStarted(Row)) heard();
                    };
                }
                form->OnClose = [](TObject*, TCloseAction& Action) { Action = TCloseAction::caHide; };
                form->Show();
                filling = true;
                const String error = run(fill.Clip, g);
                filling = false;
                EXPECT_FALSE(midChange) << "a program handler ran while the fill landed";
                EXPECT_FALSE(closedMidFill) << "a posted close ran inside the fill";
                EXPECT_GE(calls, 2);
                if (act == TAct::PostedClose) ExpectCloseAfter(*form);
                form->OnClose = nullptr;
                if (act == TAct::Delete) {
                    EXPECT_EQ(g, nullptr);
                    EXPECT_TRUE(error.contains(QStringLiteral("the grid was deleted while it was read"))) << error.toStdString();
                    continue;
                }
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(error, String());
                if (afterPaste) {
                    EXPECT_EQ(CellsShape(*g), after);
                } else {
                    // The fill where it was put, whatever the program moved meanwhile.
                    EXPECT_EQ(g->RowCount(), act == TAct::CutRows ? 3 : 8);
                    for (int i = 0; i < 4 && 3 + i < g->RowCount(); ++i)
                        EXPECT_EQ(g->Cells(1, 3 + i), String::fromUtf8(fill.Fill[i])) << "row " << 3 + i;
                }
                delete g;
            }
        }
    }
}

} // namespace
