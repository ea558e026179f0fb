// Drag and drop: real drag events with prepared data sent to a shown grid,
// the data a drag from the grid carries, and moves between grids.

#include "tests/common/GridOnForm.h"
#include "tests/grid/services/LegacyWorkbook.h"

#include "grid/ZvGridStartUp.h"
#include "grid/services/ZvChildReader.h"
#include "grid/services/ZvGridDragDrop.h"
#include "grid/services/ZvGridOleDragDrop.h"
#include "grid/services/ZvHTMLHintWindow.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/Clipbrd.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QtEndian>

#include <fstream>
#include <functional>
#include <vector>

namespace {

QByteArray ColumnBytes(qint32 col)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(col, b.data());
    return b;
}

// Sends a drag over a window the way the window system does: enter, a move,
// then a drop (or a leave). Returns the action the drop answered (Ignore: refused).
struct DragPlayer {
    QWidget* Widget = nullptr;
    Qt::DropActions Possible = Qt::CopyAction | Qt::MoveAction;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;

    Qt::DropAction Enter(const QMimeData* data, QPoint pt)
    {
        QDragEnterEvent e(pt, Possible, data, Qt::LeftButton, Modifiers);
        QApplication::sendEvent(Widget, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction Move(const QMimeData* data, QPoint pt)
    {
        QDragMoveEvent e(pt, Possible, data, Qt::LeftButton, Modifiers);
        QApplication::sendEvent(Widget, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction Drop(const QMimeData* data, QPoint pt)
    {
        QDropEvent e(QPointF(pt), Possible, data, Qt::NoButton, Modifiers);
        QApplication::sendEvent(Widget, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    void Leave()
    {
        QDragLeaveEvent e;
        QApplication::sendEvent(Widget, &e);
    }
    // Enter, move and drop at one point; the drop's answer, Ignore when a move refused.
    Qt::DropAction Play(const QMimeData* data, QPoint pt)
    {
        Enter(data, pt);
        if (Move(data, pt) == Qt::IgnoreAction) {
            Leave();
            return Qt::IgnoreAction;
        }
        return Drop(data, pt);
    }
};

struct GridDragDrop : GridOnForm<> {
    DragPlayer player;

    void SetUp() override
    {
        ShowGrid(420, 300);
        grid->SetColCount(5);
        grid->SetRowCount(6);
        grid->SetDefaultColWidth(64);
        grid->SetDefaultRowHeight(20);
        grid->SetOptions(grid->Options() + goEditing);
        grid->DragDropSettings()->SetOleDropTarget(true);
        player.Widget = grid->Handle();
    }
    // The middle of a cell, in the grid's pixels.
    QPoint At(int c, int r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    String Cell(int c, int r) const { return grid->Cells(c, r); }
};

// Writes the bytes to a file of that name in the folder; its path.
String WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const String path = dir.filePath(QString::fromLatin1(name));
    std::ofstream(path.toStdString(), std::ios::binary) << bytes.toStdString();
    return path;
}

// Every cell of a grid, row by row, after its size.
String GridShape(const TZvStringGrid& grid)
{
    QStringList cells;
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cells(c, r);
    return QStringLiteral("%1x%2 ").arg(grid.ColCount()).arg(grid.RowCount()) + cells.join(u'|');
}

std::unique_ptr<QMimeData> TextData(const String& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// The unit's end comes when its starts are all matched: only the last end forgets the hint font.
TEST(GridUnit, OnlyTheLastEndForgetsTheHintFont)
{
    const int started = GridUnitUseCount();
    ASSERT_GE(started, 1) << "loading the grid unit starts it";
    const String font = HTMLHintFontName();
    SetHTMLHintFontName("Unicode Hint Face");
    GridOleInitialize();
    ZvGridFinalization();
    EXPECT_EQ(GridUnitUseCount(), started);
    EXPECT_EQ(HTMLHintFontName(), String("Unicode Hint Face"));
    InstallGridWindowHook();   // as a grid's start does; a second one adds nothing
    InstallGridWindowHook();
    ASSERT_TRUE(GridStartUpFacts().HookInstalled);
    const auto hooks = [] { return QCoreApplication::instance()->children().size(); };
    const auto hooked = hooks();
    while (GridUnitUseCount() > 0) ZvGridFinalization();
    EXPECT_EQ(HTMLHintFontName(), String());
    // The last end takes the window hook out as well.
    EXPECT_FALSE(GridStartUpFacts().HookInstalled);
    EXPECT_EQ(hooks(), hooked - 1);
    ZvGridFinalization();   // an end without a start changes nothing
    EXPECT_EQ(GridUnitUseCount(), 0);
    EXPECT_EQ(hooks(), hooked - 1);
    for (int i = 0; i < started; ++i) GridOleInitialize();
    InstallGridWindowHook();
    EXPECT_TRUE(GridStartUpFacts().HookInstalled);
    EXPECT_EQ(hooks(), hooked);
    SetHTMLHintFontName(font);
}

TEST_F(GridDragDrop, TextDropPastesTheBlockAndSelectsIt)
{
    auto data = TextData(QStringLiteral("a\tb\r\nc\td"));
    EXPECT_EQ(player.Play(data.get(), At(2, 2)), Qt::MoveAction);
    EXPECT_EQ(Cell(2, 2), "a");
    EXPECT_EQ(Cell(3, 2), "b");
    EXPECT_EQ(Cell(2, 3), "c");
    EXPECT_EQ(Cell(3, 3), "d");
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 3}));
}

TEST_F(GridDragDrop, EffectFollowsCtrlAndTheAllowedEffects)
{
    struct Case {
        const char* name;
        Qt::DropActions possible;
        Qt::KeyboardModifiers mods;
        Qt::DropAction expected;
    } cases[] = {
        {"move allowed, no Ctrl", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, Qt::MoveAction},
        {"move allowed, Ctrl", Qt::CopyAction | Qt::MoveAction, Qt::ControlModifier, Qt::CopyAction},
        {"copy only", Qt::CopyAction, Qt::NoModifier, Qt::CopyAction},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        player.Possible = k.possible;
        player.Modifiers = k.mods;
        auto data = TextData(QStringLiteral("x"));
        player.Enter(data.get(), At(1, 1));
        EXPECT_EQ(player.Move(data.get(), At(1, 1)), k.expected);
        player.Leave();
    }
}

TEST_F(GridDragDrop, RefusesOverFixedRowsAndForeignOrBrokenData)
{
    auto text = TextData(QStringLiteral("x"));
    player.Enter(text.get(), At(1, 0));
    EXPECT_EQ(player.Move(text.get(), At(1, 0)), Qt::IgnoreAction) << "fixed row";
    player.Leave();
    EXPECT_EQ(Cell(1, 0), "");

    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-unknown"), QByteArray("\x01\x02", 2));
    EXPECT_EQ(player.Play(&foreign, At(1, 1)), Qt::IgnoreAction) << "unknown format";

    // Grid cells whose byte count runs past their bytes, and a stream that is no cell stream.
    for (const QByteArray& bad : {QByteArray("\xff\x00\x00\x00\x00\x00\x00\x00junk", 12), WrapGridCells("garbage")}) {
        QMimeData cells;
        cells.setData(QString::fromLatin1(MIME_GRID_CELLS), bad);
        player.Play(&cells, At(1, 1));
        EXPECT_EQ(Cell(1, 1), "");
    }
    // An empty text changes nothing, nor does a column index of the wrong size.
    auto empty = TextData(String());
    player.Play(empty.get(), At(1, 1));
    QMimeData col;
    col.setData(QString::fromLatin1(MIME_GRID_COLUMN), QByteArray("\x01", 1));
    player.Play(&col, At(1, 0));
    EXPECT_EQ(Cell(1, 1), "");
}

TEST_F(GridDragDrop, DroppedTextHonoursTheEditableRule)
{
    grid->SetOptions(grid->Options() - goEditing);
    auto data = TextData(QStringLiteral("a"));
    player.Play(data.get(), At(1, 1));
    EXPECT_EQ(Cell(1, 1), "") << "read-only grid";
    grid->Navigation()->SetAllowClipboardAlways(true);
    player.Play(data.get(), At(1, 1));
    EXPECT_EQ(Cell(1, 1), "a");
}

TEST_F(GridDragDrop, InsertAndAppendModesMakeRoom)
{
    for (int r = 1; r < 6; ++r) grid->SetCells(1, r, QString::number(r));
    grid->DragDropSettings()->SetOleInsertRows(true);
    auto two = TextData(QStringLiteral("x\r\ny"));
    player.Play(two.get(), At(1, 2));
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(Cell(1, 2), "x");
    EXPECT_EQ(Cell(1, 3), "y");
    EXPECT_EQ(Cell(1, 4), "2") << "the overwritten row moved down";

    grid->DragDropSettings()->SetOleInsertRows(false);
    grid->DragDropSettings()->SetOleEntireRows(true);
    grid->DragDropSettings()->SetOleAppendRows(true);
    const TRect last = grid->CellRect(1, grid->RowCount() - 1);
    const QPoint below(last.Left + 5, last.Bottom + 5);
    auto one = TextData(QStringLiteral("z"));
    EXPECT_EQ(player.Play(one.get(), below), Qt::MoveAction);
    EXPECT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(Cell(grid->FixedCols(), 8), "z");
}

TEST_F(GridDragDrop, MarkersFollowTheDragAndGoAtTheLeave)
{
    auto data = TextData(QStringLiteral("x"));
    player.Enter(data.get(), At(2, 3));
    player.Move(data.get(), At(2, 3));
    TArrowWindow* left = grid->ArrowWindow(TArrowDirection::arrLeft);
    ASSERT_TRUE(left->Visible());
    EXPECT_EQ(left->Left(), grid->CellRect(2, 3).Left - 10);
    EXPECT_EQ(left->Top(), grid->CellRect(2, 3).Top);
    player.Leave();
    EXPECT_FALSE(left->Visible());
}

TEST_F(GridDragDrop, ColumnDropReordersAlsoPastTheLastColumn)
{
    grid->DragDropSettings()->SetOleColumnReorder(true);
    for (int c = 0; c < 5; ++c) grid->SetCells(c, 1, QString(QChar(u'A' + c)));
    int droppedTo = -2;
    grid->OnOleDropCol = [&](TObject*, int, int, int to) { droppedTo = to; };
    QMimeData col;
    col.setData(QString::fromLatin1(MIME_GRID_COLUMN), ColumnBytes(1));
    EXPECT_EQ(player.Play(&col, At(3, 0)), Qt::MoveAction);
    EXPECT_EQ(Cell(3, 1), "B");
    EXPECT_EQ(droppedTo, 3);
    EXPECT_TRUE(grid->ArrowWindow(TArrowDirection::arrDown)->Visible() == false);

    // Past the last column: the column goes last.
    const TRect lastHeader = grid->CellRect(4, 0);
    player.Play(&col, QPoint(lastHeader.Right + 20, (lastHeader.Top + lastHeader.Bottom) / 2));
    EXPECT_EQ(droppedTo, 5);
    EXPECT_EQ(Cell(4, 1), "C");

    // Over a normal cell a column is refused.
    player.Enter(&col, At(2, 2));
    EXPECT_EQ(player.Move(&col, At(2, 2)), Qt::IgnoreAction);
    player.Leave();
}

// A column dragged out of a column list (where it waits hidden) comes back
// into the grid where it is dropped and leaves the list; the drag is then
// over, so a second drop of the same column takes nothing more from the list.
TEST_F(GridDragDrop, AColumnFromAListComesBackWhereItIsDroppedAndLeavesTheList)
{
    for (int c = 0; c < 5; ++c) grid->SetCells(c, 1, QString(QChar(u'A' + c)));
    grid->HideColumn(3);
    TStringList list;
    list.Add(QStringLiteral("D"));
    list.Add(QStringLiteral("other"));
    grid->OleColumnDragStart(3, 0, &list);
    QMimeData col;
    col.setData(QString::fromLatin1(MIME_GRID_COLUMN), ColumnBytes(3));
    const auto shown = [this] {
        QStringList cells;
        for (int c = 0; c < grid->ColCount(); ++c) cells << Cell(c, 1);
        return cells.join(u' ');
    };
    EXPECT_EQ(player.Play(&col, At(1, 0)), Qt::MoveAction);
    EXPECT_EQ(shown(), "A D B C E");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "other");

    player.Play(&col, At(2, 0));
    EXPECT_EQ(list.Count(), 1) << "the list gave its column once";
    EXPECT_EQ(shown(), "A D B C E") << "without column reordering a grid column stays";
}

TEST_F(GridDragDrop, RichTextAndLinkDropsFillTheCell)
{
    grid->DragDropSettings()->SetOleDropRTF(true);
    QMimeData rtf;
    rtf.setData(QString::fromLatin1(MIME_RTF), QByteArray("{\\rtf1 hi}\0", 11));
    player.Play(&rtf, At(1, 1));
    EXPECT_EQ(Cell(1, 1), "{\\rtf1 hi}");
    grid->DragDropSettings()->SetOleDropRTF(false);

    QMimeData url;
    url.setUrls({QUrl(QStringLiteral("http://127.0.0.1/page"))});
    String seen;
    grid->OnOleDropURL = [&](TObject*, int, int, const String& u, bool&) { seen = u; };
    player.Play(&url, At(2, 2));
    EXPECT_EQ(seen, "http://127.0.0.1/page");
    EXPECT_EQ(Cell(2, 2), "http://127.0.0.1/page");
}

// A drop names each offered kind to its own handler: a link that comes with
// its text reaches the text's handler and the link's.
struct RecordingDropTarget : TASGDropTarget {
    std::vector<String> Heard;
    void DropText(TPoint, const String& S) override { Heard.push_back(QStringLiteral("text ") + S); }
    void DropURL(TPoint, const String& S) override { Heard.push_back(QStringLiteral("url ") + S); }
    void DropRTF(TPoint, const String& S) override { Heard.push_back(QStringLiteral("rtf ") + S); }
};

TEST(GridDropTarget, EachOfferedKindReachesItsHandler)
{
    TTestSeams seams;
    const String link = QStringLiteral("http://127.0.0.1/page");
    const struct {
        const char* Name;
        std::function<void(QMimeData&)> Offer;
        std::vector<String> Heard;
    } cases[] = {
        {"a link with its text", [&](QMimeData& d) {
             d.setUrls({QUrl(link)});
             d.setText(link);
         },
         {"text " + link, "url " + link}},
        {"text alone", [](QMimeData& d) { d.setText(QStringLiteral("abc")); }, {"text abc"}},
    };
    for (const auto& c : cases) {
        RecordingDropTarget target;
        QMimeData data;
        c.Offer(data);
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target.DragEnter(&data, 0, TPoint{5, 5}, effect);
        target.Drop(&data, 0, TPoint{5, 5}, effect);
        EXPECT_EQ(target.Heard, c.Heard) << c.Name;
    }
}

TEST_F(GridDragDrop, OneCsvFileLoadsByItsExtension)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const char* text) {
        const String path = dir.filePath(QString::fromLatin1(name));
        std::ofstream(path.toStdString()) << text;
        return path;
    };
    const String csv = write("data.CSV", "p,q\nr,s\n");
    const String bak = write("x.csv.bak", "no,no\n");
    struct Case {
        const char* name;
        std::vector<String> files;
        bool loads;
    } cases[] = {
        {"one csv, any case", {csv}, true},
        {"a csv backup is no csv", {bak}, false},
        {"two files", {csv, bak}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        grid->Clear();
        QMimeData files;
        QList<QUrl> urls;
        for (const String& f : k.files) urls << QUrl::fromLocalFile(f);
        files.setUrls(urls);
        EXPECT_NE(player.Play(&files, At(1, 1)), Qt::IgnoreAction) << "files are taken anywhere";
        EXPECT_EQ(Cell(grid->FixedCols(), grid->FixedRows()) == "p" || Cell(0, 0) == "p", k.loads);
        EXPECT_NE(Cell(0, 0), "no");
    }
}

// A drop the grid cannot take, a file its reader refuses, cells that do not read or a text wider than a grid can
// be, leaves the grid as it was and answers no effect, so that a source that moves its data keeps it; the
// refusal stays inside the drop's handler and names its reason.
TEST_F(GridDragDrop, ARefusedDropLeavesTheGridAndAnswersNoEffect)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) { return WriteFile(dir, name, bytes); };
    // A byte-order mark and nothing after it: a file, but no text.
    const String empty = write("empty.csv", QByteArray("\xEF\xBB\xBF"));
    const String wide = write("wide.csv", QByteArray(70000, ',') + "\r\n");
    QByteArray stream;
    {
        TZvStringGrid source(nullptr);
        source.SetColCount(3);
        source.SetRowCount(3);
        source.SetCells(1, 1, QStringLiteral("w"));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        source.SaveRectToBinStream(TRect{1, 1, 2, 2}, &buffer);
        stream = buffer.data();
    }
    // Files are dropped on the fixed row, where the names they carry as text change no cell.
    const struct {
        const char* Name;
        std::function<void(QMimeData&)> Offer;
        int Row;
        const char* Why;
    } cases[] = {
        {"an empty csv file", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(empty)}); }, 0, "File is empty"},
        {"a csv file wider than a grid", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(wide)}); }, 0,
         "columns, and a grid holds at most 65536"},
        {"grid cells cut short",
         [&](QMimeData& d) { d.setData(QString::fromLatin1(MIME_GRID_CELLS), WrapGridCells(stream.left(stream.size() - 3))); },
         2, "Cannot load the dropped grid cells: "},
        {"a text line wider than a grid", [](QMimeData& d) { d.setText(QStringLiteral("a") + String(70000, u'\t')); },
         2, "Cannot load the dropped text: it would need 70002 columns"},
    };
    grid->SetCells(1, 1, QStringLiteral("kept"));
    grid->SetCells(2, 3, QStringLiteral("also kept"));
    const auto shape = [this] { return GridShape(*grid); };
    const String before = shape();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QMimeData data;
        c.Offer(data);
        EXPECT_EQ(player.Play(&data, At(1, c.Row)), Qt::IgnoreAction);
        EXPECT_EQ(shape(), before);
        // The grid's own drop target says why.
        TGridDropTarget target(grid);
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        const QPoint at = grid->Handle()->mapToGlobal(At(1, c.Row));
        target.DragEnter(&data, 0, TPoint{at.x(), at.y()}, effect);
        target.Drop(&data, 0, TPoint{at.x(), at.y()}, effect);
        EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
        EXPECT_TRUE(target.LastRefusal().contains(QString::fromUtf8(c.Why))) << target.LastRefusal().toStdString();
        EXPECT_EQ(shape(), before);
    }
}

// A file dropped on a cell is a file drop alone: the address its offer carries as text never lands in the cell.
// A file that loads replaces the cells as its reader says; one whose read is cancelled, one the reader or the
// program refuses, and an empty one leave every cell as it was, and the refusal says why.
TEST_F(GridDragDrop, ADroppedFileOnlyLoadsTheFile)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) { return WriteFile(dir, name, bytes); };
    const String good = write("good.csv", "a,b\r\nc,d\r\n");
    const String legacy = write("old.xls", LegacyXls::LegacyWorkbook());
    const String wide = write("wide.csv", QByteArray(70000, ',') + "\r\n");
    const String empty = write("empty.csv", QByteArray());
    enum class TEnd { Loads, Cancelled, Refused, RefusedByTheProgram, Empty };
    const struct {
        const char* Name;
        String File;
        TEnd End;
        const char* Why;
    } cases[] = {
        {"a file that loads", good, TEnd::Loads, ""},
        {"a read cancelled", legacy, TEnd::Cancelled, "the reading was cancelled"},
        {"a file the reader refuses", wide, TEnd::Refused, "columns, and a grid holds at most 65536"},
        {"a file the program refuses", good, TEnd::RefusedByTheProgram, ""},
        {"an empty file", empty, TEnd::Empty, "File is empty"},
    };
    const auto shape = [this] { return GridShape(*grid); };
    String loaded;
    {
        TZvStringGrid reference(nullptr);
        reference.SetColCount(5);
        reference.SetRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c) reference.SetCells(c, r, QStringLiteral("k%1%2").arg(c).arg(r));
        reference.LoadFromCSV(good);
        loaded = GridShape(reference);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetColCount(5);
        grid->SetRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 5; ++col) grid->SetCells(col, r, QStringLiteral("k%1%2").arg(col).arg(r));
        const String before = shape();
        grid->OnOleDropFile = [&c](TObject*, int, int, const String&, bool& Allow) {
            Allow = c.End != TEnd::RefusedByTheProgram;
        };
        // The user's Cancel, as the read's waiting sees it.
        TChildWaiting was;
        if (c.End == TEnd::Cancelled) was = SetChildWaiting([](int) { return false; });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(c.File)});
        ASSERT_TRUE(data.hasText()) << "a file offer carries its address as text";
        TGridDropTarget target(grid);
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        const QPoint at = grid->Handle()->mapToGlobal(At(2, 3));
        target.DragEnter(&data, 0, TPoint{at.x(), at.y()}, effect);
        target.Drop(&data, 0, TPoint{at.x(), at.y()}, effect);
        if (c.End == TEnd::Cancelled) SetChildWaiting(was);
        grid->OnOleDropFile = nullptr;
        EXPECT_EQ(shape(), c.End == TEnd::Loads ? loaded : before);
        EXPECT_TRUE(target.LastRefusal().contains(QString::fromUtf8(c.Why))) << target.LastRefusal().toStdString();
        EXPECT_EQ(target.LastRefusal().isEmpty(), c.End == TEnd::Loads || c.End == TEnd::RefusedByTheProgram);
        EXPECT_FALSE(grid->Cells(2, 3).startsWith(QLatin1String("file:")));
    }
}

TEST_F(GridDragDrop, OneWorkbookFileLoadsItsCells)
{
    QTemporaryDir dir;
    const String book = dir.filePath(QStringLiteral("book.xlsx"));
    {
        TZvStringGrid source(nullptr);
        source.SetColCount(3);
        source.SetRowCount(3);
        source.SetCells(1, 1, QStringLiteral("w"));
        source.SetCells(2, 2, QStringLiteral("z"));
        source.SaveToXLS(book, true);
    }
    grid->Clear();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(book)});
    EXPECT_NE(player.Play(&files, At(1, 1)), Qt::IgnoreAction);
    // The sheet's used range starts at its first filled cell; fixed cells are loaded too.
    EXPECT_EQ(Cell(0, 0), "w");
    EXPECT_EQ(Cell(1, 1), "z");
}

TEST_F(GridDragDrop, AutoScrollsNearTheEdgesOnTheTestClock)
{
    grid->SetRowCount(60);
    grid->SetColCount(30);
    grid->SetDefaultRowHeight(25);   // the last row shows in part: the target just below the visible rows
    auto data = TextData(QStringLiteral("x"));
    player.Enter(data.get(), At(1, 1));
    const int top = grid->TopRow();
    const TRect below = grid->CellRect(1, grid->TopRow() + grid->VisibleRowCount() - 1);
    player.Move(data.get(), QPoint(below.Left + 3, below.Bottom + 1));
    EXPECT_EQ(grid->TopRow(), top + 1);

    // Sideways only every second tick of the grid's timer.
    const int left = grid->LeftCol();
    auto rightEdge = [&] {
        const TRect r = grid->CellRect(grid->LeftCol() + grid->VisibleColCount() - 1, 2);
        return QPoint(r.Right + 3, (r.Top + r.Bottom) / 2);
    };
    player.Move(data.get(), rightEdge());
    const int afterFirst = grid->LeftCol();
    player.Move(data.get(), rightEdge());
    EXPECT_EQ(grid->LeftCol(), afterFirst) << "no second step within one tick";
    seams.Clock().Advance(500);
    player.Move(data.get(), rightEdge());
    seams.Clock().Advance(500);
    player.Move(data.get(), rightEdge());
    EXPECT_GT(grid->LeftCol(), left);
    player.Leave();
}

// ---- The drag source ----------------------------------------------------------------------------------------------

TEST(GridDragSource, DataObjectListsItsFormatsInOrder)
{
    SetDragDropFlag(true);
    QBuffer cells;
    cells.setData("stream");
    TSourceDataObject text(QStringLiteral("t"), &cells, -1, String());
    std::unique_ptr<QMimeData> data = text.MimeData();
    EXPECT_EQ(data->formats(), (QStringList{QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8"),
                                           QStringLiteral("text/rtf"), QString::fromLatin1(MIME_GRID_CELLS)}));
    EXPECT_EQ(data->data(QStringLiteral("text/rtf")), QByteArray()) << "an empty rich text is still offered";
    EXPECT_EQ(data->data(QString::fromLatin1(MIME_GRID_CELLS)), WrapGridCells("stream"));

    TSourceDataObject column(String(), nullptr, 3, String());
    std::unique_ptr<TSourceEnumFormatEtc> list;
    ASSERT_EQ(column.EnumFormatEtc(DATADIR_GET, list), S_OK);
    TFormatEtc entries[5];
    int fetched = 0;
    EXPECT_EQ(list->Next(5, entries, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 4) << "text formats are listed even for a column";
    EXPECT_EQ(entries[3].cfFormat, CF_GRIDCOLUMN);
    EXPECT_EQ(column.QueryGetData(entries[0]), DV_E_FORMATETC) << "but answered only with text";
    EXPECT_EQ(column.MimeData()->formats(), QStringList{QString::fromLatin1(MIME_GRID_COLUMN)});
    EXPECT_EQ(column.EnumFormatEtc(DATADIR_SET, list), E_NOTIMPL);
    SetDragDropFlag(false);
    EXPECT_EQ(text.MimeData()->formats().contains(QStringLiteral("text/rtf")), false);
}

TEST(GridDragSource, EscapeCancelsAndAReleaseDrops)
{
    struct Source : TASGDropSource {
        int stopped = 0, queried = 0;
        void DragStopped() override { ++stopped; }
        void QueryDrag() override { ++queried; }
    } s;
    EXPECT_EQ(s.QueryContinueDrag(false, MK_LBUTTON), S_OK);
    EXPECT_EQ(s.QueryContinueDrag(true, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(s.QueryContinueDrag(false, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(s.stopped, 2);
    EXPECT_EQ(s.queried, 3);
    EXPECT_EQ(s.GiveFeedback(DROPEFFECT_NONE), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_TRUE(s.TargetRefused());
}

// A drag started by pressing a selection and moving, dropped on a second grid.
struct TwoGrids : GridDragDrop {
    TZvStringGrid* other = nullptr;
    void SetUp() override
    {
        GridDragDrop::SetUp();
        other = AddGrid(0, 200, 380, 80);
        other->SetColCount(5);
        other->SetRowCount(4);
        other->SetOptions(other->Options() + goEditing);
        other->DragDropSettings()->SetOleDropTarget(true);
        grid->SetBounds(0, 0, 380, 190);
        grid->DragDropSettings()->SetOleDropSource(true);
        // A drag starts only from a grid that is not editing; the clipboard's rule still lets it move.
        grid->SetOptions(grid->Options() - goEditing);
        grid->Navigation()->SetAllowClipboardAlways(true);
    }
    // The drags the grid starts are dropped on a window at a point; the drop's answer is the drag's effect.
    DragPlayer dropper;
    void DragsDropOn(QWidget* Window, QPoint Pt)
    {
        dropper.Widget = Window;
        seams.PlayDrag = [this, Pt](const TDragRequest& r, std::uint32_t& effect) {
            const Qt::DropAction a = dropper.Play(r.Data, Pt);
            effect = DWORD(a);
            return a == Qt::IgnoreAction ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
        };
    }
    void PressAndDrag(TZvStringGrid* g, QPoint from)
    {
        g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(from.x(), from.y()));
        g->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(from.x() + 10, from.y() + 10));
    }
};

TEST_F(TwoGrids, MoveToAnotherGridCarriesTheCellsAndClearsTheSource)
{
    grid->SetCells(1, 1, QStringLiteral("one"));
    grid->SetCells(2, 1, QStringLiteral("two"));
    grid->SetSelection(TGridRect{1, 1, 2, 1});
    DragPlayer target{other->Handle()};
    seams.PlayDrag = [&](const TDragRequest& r, std::uint32_t& effect) {
        const TRect rc = other->CellRect(1, 2);
        const Qt::DropAction a = target.Play(r.Data, QPoint(rc.Left + 5, rc.Top + 5));
        r.Source->GiveFeedback(DWORD(a));
        r.Source->QueryContinueDrag(false, 0);
        effect = DWORD(a);
        return a == Qt::IgnoreAction ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
    };
    int stopEffect = -1;
    grid->OnOleDragStop = [&](TObject*, int e) { stopEffect = e; };
    PressAndDrag(grid, At(1, 1));
    ASSERT_EQ(seams.Drags.size(), 1u);
    EXPECT_EQ(seams.Drags[0].Formats.front().first, "text/plain");
    EXPECT_EQ(other->Cells(1, 2), "one");
    EXPECT_EQ(other->Cells(2, 2), "two");
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(stopEffect, int(DROPEFFECT_MOVE));
}

TEST_F(TwoGrids, OverlappingMoveInOneGridClearsOnlyOutsideTheDrop)
{
    grid->DragDropSettings()->SetOleDropTarget(true);
    grid->SetCells(1, 1, QStringLiteral("a"));
    grid->SetCells(1, 2, QStringLiteral("b"));
    grid->SetSelection(TGridRect{1, 1, 1, 2});
    DragsDropOn(grid->Handle(), At(1, 2));
    PressAndDrag(grid, At(1, 1));
    EXPECT_EQ(Cell(1, 1), "") << "source cell outside the dropped block";
    EXPECT_EQ(Cell(1, 2), "a");
    EXPECT_EQ(Cell(1, 3), "b");
}

TEST_F(TwoGrids, AMoveTakesWholeRowsAlongOnlyWhenRowsAreSelectedElseEmptiesTheCells)
{
    struct Case {
        bool rowSelect;
        int rowsAfter;
        const char* rowOneAfter;
    };
    for (const Case k : {Case{true, 5, "next"}, Case{false, 6, ""}}) {
        SCOPED_TRACE(k.rowSelect ? "row select" : "cell select");
        grid->SetRowCount(6);
        for (int c = 0; c < 5; ++c) {
            grid->SetCells(c, 1, QStringLiteral("moved"));
            grid->SetCells(c, 2, QStringLiteral("next"));
        }
        grid->DragDropSettings()->SetOleRemoveRows(true);
        grid->SetOptions(k.rowSelect ? grid->Options() + goRowSelect : grid->Options() - goRowSelect);
        grid->SetSelection(TGridRect{1, 1, 4, 1});
        const TRect rc = other->CellRect(1, 2);
        DragsDropOn(other->Handle(), QPoint(rc.Left + 5, rc.Top + 5));
        PressAndDrag(grid, At(2, 1));
        grid->Perform(WM_LBUTTONUP, 0, MakeLParam(At(2, 1).x(), At(2, 1).y()));
        EXPECT_EQ(other->Cells(1, 2), "moved");
        EXPECT_EQ(grid->RowCount(), k.rowsAfter);
        EXPECT_EQ(Cell(2, 1), k.rowOneAfter);
        EXPECT_EQ(Cell(0, 1), k.rowSelect ? "next" : "moved") << "the fixed column goes only with its row";
    }
}

// Rows a move drops above the dragged rows push them down: the move then
// takes away the dragged rows from where they went, not the rows pushed into
// their place, whether the rows are selected as a block or marked one by one.
TEST_F(TwoGrids, RowsMovedUpwardsLeaveFromWhereTheyWentNotFromTheRowsPushedDown)
{
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked rows" : "selected rows");
        grid->SetRowCount(6);
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 5; ++c) grid->SetCells(c, r, QStringLiteral("r%1").arg(r));
        grid->SetOptions(grid->Options() + goRowSelect);
        grid->DragDropSettings()->SetOleInsertRows(true);
        grid->DragDropSettings()->SetOleRemoveRows(true);
        grid->MouseActions()->SetDisjunctRowSelect(marked);
        grid->ClearRowSelect();
        grid->SetSelection(TGridRect{1, 3, 4, 3});
        if (marked) grid->SetRowSelect(3, true);
        DragsDropOn(grid->Handle(), At(2, 1));
        PressAndDrag(grid, At(2, 3));
        grid->Perform(WM_LBUTTONUP, 0, MakeLParam(At(2, 3).x(), At(2, 3).y()));
        QStringList rows;
        for (int r = 1; r < grid->RowCount(); ++r) rows << Cell(1, r);
        EXPECT_EQ(rows.join(u' '), "r3 r1 r2 r4 r5");
        if (marked) {
            QStringList marks;
            for (int r = 1; r < grid->RowCount(); ++r)
                if (grid->GetRowSelect(r)) marks << Cell(1, r);
            EXPECT_EQ(marks.join(u' '), "r3") << "only the moved row is marked, in its new place";
        }
    }
}

TEST_F(TwoGrids, CancelledDragChangesNothing)
{
    grid->SetCells(1, 1, QStringLiteral("stay"));
    grid->SetSelection(TGridRect{1, 1, 1, 1});
    PressAndDrag(grid, At(1, 1));   // no script: the drag is cancelled
    ASSERT_EQ(seams.Drags.size(), 1u);
    EXPECT_EQ(Cell(1, 1), "stay");
}

TEST_F(TwoGrids, TheDragStartsPastThreePixelsAsksWithTheRealColumnAndReportsNoCancelledStop)
{
    grid->HideColumn(1);
    // Displayed column 1 now shows real column 2.
    grid->SetCells(2, 1, QStringLiteral("two"));
    grid->SetSelection(TGridRect{1, 1, 1, 1});
    std::vector<String> log;
    grid->OnOleDrag = [&](TObject*, int r, int c, const String& data, bool&) {
        log.push_back(QStringLiteral("drag %1,%2 %3").arg(c).arg(r).arg(data));
    };
    grid->OnOleDragStart = [&](TObject*, int r, int c) { log.push_back(QStringLiteral("start %1,%2").arg(c).arg(r)); };
    grid->OnOleDragStop = [&](TObject*, int) { log.push_back(QStringLiteral("stop")); };
    const QPoint from = At(1, 1);
    grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(from.x(), from.y()));
    grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(from.x() + 3, from.y() - 3));
    EXPECT_TRUE(seams.Drags.empty()) << "three pixels are not yet a drag";
    grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(from.x() + 4, from.y()));
    grid->Perform(WM_LBUTTONUP, 0, MakeLParam(from.x() + 4, from.y()));
    ASSERT_EQ(seams.Drags.size(), 1u);
    // No script: the drag is cancelled, so no stop is reported.
    EXPECT_EQ(log, (std::vector<String>{"drag 2,1 two", "start 2,1"}));
}

TEST_F(TwoGrids, ARefusedOrColumnsOnlyDragLeavesThePressSelecting)
{
    struct Case {
        const char* name;
        bool refuse, columnsOnly;
    };
    for (const Case& c : {Case{"refused", true, false}, Case{"columns only", false, true}}) {
        SCOPED_TRACE(c.name);
        seams.Drags.clear();
        grid->DragDropSettings()->SetOleColumnsOnly(c.columnsOnly);
        grid->OnOleDrag = [&](TObject*, int, int, const String&, bool& allow) { allow = !c.refuse; };
        grid->SetSelection(TGridRect{1, 1, 1, 1});
        const QPoint from = At(1, 1);
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(from.x(), from.y()));
        grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(from.x() + 10, from.y()));
        EXPECT_TRUE(seams.Drags.empty());
        EXPECT_EQ(grid->GridState(), gsSelecting);
        grid->Perform(WM_LBUTTONUP, 0, MakeLParam(from.x() + 10, from.y()));
        EXPECT_EQ(grid->GridState(), gsNormal);
    }
}

// Cells carried beside a hidden column, by the cell-format clipboard and by a drag that copies or moves, with a
// hidden column in the source, the target, both or neither: what lands is what the source selection shows, on the
// target's shown columns from the drop point on; the hidden columns keep their cells; a move empties only the
// shown cells it carried.
TEST_F(TwoGrids, CellsBesideAHiddenColumnLandOnShownColumnsAndAMoveClearsOnlyWhatItCarried)
{
    enum class Way { Clipboard, DragCopy, DragMove };
    constexpr int Hidden = 2;   // the stored column hidden, in either grid
    const auto shown = [](bool hidden) {
        std::vector<int> reals;
        for (int c = 0; c < 6; ++c)
            if (!hidden || c != Hidden) reals.push_back(c);
        return reals;
    };
    for (const Way way : {Way::Clipboard, Way::DragCopy, Way::DragMove})
        for (const bool hiddenInSource : {false, true})
            for (const bool hiddenInTarget : {false, true}) {
                SCOPED_TRACE(testing::Message() << (way == Way::Clipboard  ? "clipboard"
                                                    : way == Way::DragCopy ? "drag copy"
                                                                           : "drag move")
                                                << (hiddenInSource ? ", hidden in the source" : "")
                                                << (hiddenInTarget ? ", hidden in the target" : ""));
                seams.Drags.clear();
                Clipboard().Clear();
                for (TZvStringGrid* g : {grid, other}) {
                    g->UnHideColumnsAll();
                    g->SetColCount(6);
                    g->SetRowCount(g == grid ? 6 : 5);
                    g->Navigation()->SetAllowFmtClipboard(true);
                    // Every cell in view, so that no drag scrolls the target under the drop point.
                    for (int c = 0; c < 6; ++c) g->SetColWidths(c, 50);
                    g->SetTopRow(g->FixedRows());
                    g->SetLeftCol(g->FixedCols());
                    for (int c = 0; c < 6; ++c)
                        for (int r = 0; r < g->RowCount(); ++r)
                            g->SetCellEx(c, r, QStringLiteral("%1%2:%3").arg(QChar(g == grid ? u's' : u't')).arg(c).arg(r));
                }
                if (hiddenInSource) grid->HideColumn(Hidden);
                if (hiddenInTarget) other->HideColumn(Hidden);
                const std::vector<int> from = shown(hiddenInSource), to = shown(hiddenInTarget);
                // Shown columns 1 to 3 of rows 1 and 2, to shown column 1 of row 2.
                grid->SetSelection(TGridRect{1, 1, 3, 2});
                if (way == Way::Clipboard) {
                    grid->CopySelectionToClipboard();
                    other->SetSelection(TGridRect{1, 2, 1, 2});
                    other->PasteSelectionFromClipboard();
                } else {
                    dropper.Modifiers = way == Way::DragCopy ? Qt::ControlModifier : Qt::NoModifier;
                    const TRect rc = other->CellRect(1, 2);
                    DragsDropOn(other->Handle(), QPoint(rc.Left + 5, rc.Top + 5));
                    PressAndDrag(grid, At(1, 1));
                    grid->Perform(WM_LBUTTONUP, 0, MakeLParam(At(1, 1).x(), At(1, 1).y()));
                    ASSERT_EQ(seams.Drags.size(), 1u);
                }
                for (int r = 0; r < other->RowCount(); ++r)
                    for (int c = 0; c < 6; ++c) {
                        String want = QStringLiteral("t%1:%2").arg(c).arg(r);
                        for (int k = 0; k < 3; ++k)
                            if (r >= 2 && r <= 3 && c == to[std::size_t(1 + k)])
                                want = QStringLiteral("s%1:%2").arg(from[std::size_t(1 + k)]).arg(r - 1);
                        EXPECT_EQ(other->GetCellEx(c, r), want) << "target " << c << "," << r;
                    }
                for (int r = 0; r < grid->RowCount(); ++r)
                    for (int c = 0; c < 6; ++c) {
                        bool carried = false;
                        for (int k = 0; k < 3; ++k) carried |= r >= 1 && r <= 2 && c == from[std::size_t(1 + k)];
                        const String want =
                            way == Way::DragMove && carried ? String() : QStringLiteral("s%1:%2").arg(c).arg(r);
                        EXPECT_EQ(grid->GetCellEx(c, r), want) << "source " << c << "," << r;
                    }
            }
}

// A move of cells within one grid beside a hidden column: the cells land on the shown columns from the drop point,
// and of the cells carried only those the drop did not cover are emptied.
TEST_F(TwoGrids, AMoveWithinOneGridBesideAHiddenColumnEmptiesOnlyTheUncoveredCells)
{
    grid->DragDropSettings()->SetOleDropTarget(true);
    grid->Navigation()->SetAllowFmtClipboard(true);
    grid->SetColCount(6);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < grid->RowCount(); ++r) grid->SetCellEx(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    grid->HideColumn(2);
    // Shown columns 1 and 2 (stored 1 and 3) of row 1, moved one row down.
    grid->SetSelection(TGridRect{1, 1, 2, 1});
    DragsDropOn(grid->Handle(), At(1, 2));
    PressAndDrag(grid, At(1, 1));
    grid->Perform(WM_LBUTTONUP, 0, MakeLParam(At(1, 1).x(), At(1, 1).y()));
    EXPECT_EQ(grid->GetCellEx(1, 2), String("1:1"));
    EXPECT_EQ(grid->GetCellEx(3, 2), String("3:1"));
    EXPECT_EQ(grid->GetCellEx(2, 2), String("2:2")) << "the hidden column is not filled";
    EXPECT_EQ(grid->GetCellEx(1, 1), String());
    EXPECT_EQ(grid->GetCellEx(3, 1), String());
    EXPECT_EQ(grid->GetCellEx(2, 1), String("2:1")) << "nor emptied";
    EXPECT_EQ(grid->GetCellEx(4, 1), String("4:1"));
}

} // namespace
