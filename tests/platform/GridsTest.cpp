// The platform grid: its cell store, geometry, current cell and selection,
// keys, mouse, wheel, scroll messages, the selection-scrolling timer, sizing
// and moving by drag, painting and the inplace editor, driven through
// messages and simulated input as a user would.
#include "platform/Checks.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/LargeBlocksSeam.h"
#include "platform/PlainHeap.h"
#include "platform/Seams.h"
#include "tests/common/TestSeams.h"

#include <QScrollBar>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <map>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// Built with a sanitizer, the cell slabs hand out plain heap blocks, so that the sanitizer sees
// each one; no slab is then held or offered back, and there is none to count.
constexpr bool SlabsCounted = !PlainHeap;
// What a store's emptied slabs may leave held: the whole spares and a short first slab.
constexpr std::size_t SparesHeld = GridCellSlabs::SpareSlabs + 1;

// Emptied slabs past the spares stay a moment for the next table, then go
// back on the pool's own thread: a give-back test keeps them briefly.
class TSlabsKept {
public:
    explicit TSlabsKept(std::chrono::milliseconds keep) { GridCellSlabs::SetKeepEmptiedFor(keep); }
    ~TSlabsKept() { GridCellSlabs::SetKeepEmptiedFor(GridCellSlabs::KeepEmptiedFor); }
    TSlabsKept(const TSlabsKept&) = delete;
    TSlabsKept& operator=(const TSlabsKept&) = delete;
};
constexpr std::chrono::milliseconds Briefly{20};

// Waits, up to ten seconds, until no emptied slab is still to go back.
void AwaitGiveBack()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (GridCellSlabs::PendingSlabCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
std::size_t SlabsSettled()
{
    AwaitGiveBack();
    return GridCellSlabs::SlabCount();
}

std::string Num(long long v)
{
    return std::to_string(v);
}

// A string grid that writes down the steps the platform grid takes.
class TSpyGrid : public TStringGrid {
public:
    explicit TSpyGrid(TComponent* owner) : TStringGrid(owner) {}
    std::vector<std::string> Log;
    int WidthChanges = 0;
    int HeightChanges = 0;
    std::vector<std::string> Scrolls;
    bool AllowEditor = true;
    int SizeChanges = 0;
    // Sizing refused on this column's border, or moved from it to the next one.
    int RefuseSizingCol = -1;
    int ShiftSizingCol = -1;
    bool MovedCallsInherited = true;
    std::vector<std::pair<int, int>> ColumnMoves;
    // How far a cell's drawing reaches past it, and one block drawn as one (none while Left < 0).
    int Reach = 0;
    TGridRect Area{-1, -1, -1, -1};

    using TCustomGrid::ClampInView;
    using TCustomGrid::FocusCell;
    using TCustomGrid::MaxTopLeft;

protected:
    int NeighbourReach() const override { return Reach; }
    bool HasCellAreas() const override { return Area.Left >= 0; }
    TGridRect CellArea(int c, int r) override
    {
        const bool inside = c >= Area.Left && c <= Area.Right && r >= Area.Top && r <= Area.Bottom;
        return inside ? Area : TGridRect{c, r, c, r};
    }
    void WMKeyDown(TWMKey& m) override
    {
        Log.push_back("handler " + Num(m.CharCode));
        TStringGrid::WMKeyDown(m);
        Log.push_back("handler done, row " + Num(Row()));
    }
    void KeyDown(WORD& key, TShiftState shift) override
    {
        Log.push_back("step " + Num(key));
        TStringGrid::KeyDown(key, shift);
    }
    void ColWidthsChanged() override
    {
        ++WidthChanges;
        TStringGrid::ColWidthsChanged();
    }
    void RowHeightsChanged() override
    {
        ++HeightChanges;
        TStringGrid::RowHeightsChanged();
    }
    void ModifyScrollBar(int bar, int code, int pos, bool rtl) override
    {
        Scrolls.push_back(Num(bar) + ":" + Num(code) + ":" + Num(pos));
        TStringGrid::ModifyScrollBar(bar, code, pos, rtl);
    }
    bool CanEditShow() override { return AllowEditor && TStringGrid::CanEditShow(); }
    void SizeChanged(int oldCols, int oldRows) override
    {
        ++SizeChanges;
        TStringGrid::SizeChanged(oldCols, oldRows);
    }
    void CalcSizingState(int x, int y, TGridState& state, int& index, int& pos, int& ofs) override
    {
        TStringGrid::CalcSizingState(x, y, state, index, pos, ofs);
        if (state == gsColSizing && index == RefuseSizingCol) state = gsNormal;
        if (state == gsColSizing && index == ShiftSizingCol) ++index;
    }
    void ColumnMoved(int from, int to) override
    {
        ColumnMoves.push_back({from, to});
        if (MovedCallsInherited) TStringGrid::ColumnMoved(from, to);
    }
};

// A shown form holding a focused grid: 5 x 20 cells of 64 x 24 pixels plus
// 1-pixel lines, in a window that shows 4 columns and 8 rows whole.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form->SetBounds(0, 0, 500, 400);
        grid = new TSpyGrid(form.get());
        grid->SetParent(form.get());
        grid->SetRowCount(20);
        // 4 columns of 65 and a vertical bar of 17; 9 rows of 25 and a horizontal bar.
        grid->SetBounds(0, 0, 4 * 65 + 17 + 10, 9 * 25 + 17 + 5);
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { ClearKeyStates(); }

    TPoint Center(int col, int row) const
    {
        const TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void Fill()
    {
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    }
    // The cells a paint of what is invalid draws, in the order drawn.
    using TCells = std::vector<std::pair<int, int>>;
    TCells drawnCells;
    void SpyOnDrawnCells()
    {
        grid->OnDrawCell = [this](TObject*, int c, int r, const TRect&, TGridDrawState) { drawnCells.push_back({c, r}); };
    }
    TCells PaintInvalid()
    {
        drawnCells.clear();
        grid->Perform(WM_PAINT, 0, 0);
        return drawnCells;
    }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TSpyGrid* grid = nullptr;
};

// ---- Cell store ----------------------------------------------------------------------------

TEST(GridCellStore, KeepsCellsAnywhereAndMovesThemAsRowsAndColumnsChange)
{
    TGridCellStore s;
    TObject marker;
    s.SetText(3, 100000, QStringLiteral("far"));
    s.SetObject(40, 2, &marker);
    EXPECT_EQ(s.Text(3, 100000), QStringLiteral("far"));
    EXPECT_EQ(s.Object(40, 2), &marker);
    EXPECT_EQ(s.Text(2, 100000), QString());
    EXPECT_EQ(s.Text(-1, 0), QString()) << "negative cells read empty";
    s.SetText(-1, -1, QStringLiteral("lost"));   // ignored, nothing breaks
    EXPECT_EQ(s.RowCapacity(), 100001);

    // Rows: delete, insert, move.
    TGridCellStore r;
    for (int i = 0; i < 4; ++i) r.SetText(0, i, QString::number(i));
    r.DeleteRow(1);
    r.InsertRow(0);
    r.MoveRow(1, 3);   // "0" goes below "3"
    std::vector<QString> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(r.Text(0, i));
    EXPECT_EQ(rows, (std::vector<QString>{"", "2", "3", "0"}));

    // Columns move in every row, short rows included.
    TGridCellStore c;
    c.SetText(0, 0, QStringLiteral("a"));
    c.SetText(2, 0, QStringLiteral("c"));
    c.SetText(0, 1, QStringLiteral("x"));
    c.MoveColumn(0, 2);
    EXPECT_EQ(c.Text(2, 0), QStringLiteral("a"));
    EXPECT_EQ(c.Text(1, 0), QStringLiteral("c"));
    EXPECT_EQ(c.Text(2, 1), QStringLiteral("x"));
    c.DeleteColumn(1);
    EXPECT_EQ(c.Text(1, 0), QStringLiteral("a"));
    c.InsertColumn(0);
    EXPECT_EQ(c.Text(2, 0), QStringLiteral("a"));

    EXPECT_THROW(s.SetText(0, TGridCellStore::MaxRows, QStringLiteral("x")), EInvalidGridOperation);
}

// Columns taken out close up up to the grid's width: a short row, a full
// one and one holding cells past the width (which stay where they are).
// The rows keep their room, so the column put back moves cells in place.
TEST(GridCellStore, DeletedColumnsCloseUpToTheWidthAndRowsKeepTheirRoom)
{
    TGridCellStore s;
    TObject marker;
    const std::vector<std::vector<QString>> before{
        {"a0", "a1"}, {"b0", "b1", "b2", "b3", "b4"}, {"c0", "c1", "c2", "c3", "c4", "c5", "c6"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < int(before[std::size_t(r)].size()); ++c) s.SetText(c, r, before[std::size_t(r)][std::size_t(c)]);
    s.SetObject(3, 1, &marker);
    s.DeleteColumns(1, 2, 5);
    const std::vector<std::vector<QString>> after{
        {"a0", "", "", "", "", "", ""}, {"b0", "b3", "b4", "", "", "", ""}, {"c0", "c3", "c4", "", "", "c5", "c6"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c) EXPECT_EQ(s.Text(c, r), after[std::size_t(r)][std::size_t(c)]) << c << ',' << r;
    EXPECT_EQ(s.Object(1, 1), &marker);
    EXPECT_EQ(s.Object(3, 1), nullptr);
    EXPECT_EQ(s.ColCapacity(1), 3);

    s.InsertColumn(1);
    EXPECT_EQ(s.Text(2, 1), QStringLiteral("b3"));
    EXPECT_EQ(s.Object(2, 1), &marker);
    EXPECT_EQ(s.Text(1, 1), QString());

    s.DeleteColumns(4, 2, 5);   // past the width: nothing moves
    EXPECT_EQ(s.Text(6, 2), QStringLiteral("c5"));
}

TEST(GridCellStore, StringGridKeepsCellsPastTheCountsWhenTheyShrink)
{
    TStringGrid g(nullptr);
    g.SetColCount(6);
    g.SetRowCount(6);
    g.SetCells(5, 5, QStringLiteral("corner"));
    g.SetCells(9, 2, QStringLiteral("beyond"));   // a column the grid does not have
    g.SetColCount(3);
    g.SetRowCount(3);
    EXPECT_EQ(g.Cells(5, 5), QStringLiteral("corner"));
    EXPECT_EQ(g.Cells(9, 2), QStringLiteral("beyond"));
    g.SetColCount(6);
    g.SetRowCount(6);
    EXPECT_EQ(g.Cells(5, 5), QStringLiteral("corner"));
    // A row list holds the texts up to ColCount.
    g.SetCells(1, 2, QStringLiteral("b"));
    EXPECT_EQ(g.Rows(2)->Count(), 6);
    EXPECT_EQ(g.Rows(2)->Strings(1), QStringLiteral("b"));
}

// Growing the row count makes room for the rows ahead; the rows written
// before keep their texts whatever the steps, and the room is no row kept.
TEST(GridCellStore, GrowingTheRowCountKeepsWrittenRowsAndKeepsNoEmptyOnes)
{
    TStringGrid g(nullptr);
    g.SetColCount(3);
    const int steps[] = {2, 3, 4, 5, 40, 41, 1000, 999, 5000, 2};   // one at a time, leaps, shrinking back
    int written = 0;
    for (const int rows : steps) {
        g.SetRowCount(rows);
        for (int r = 0; r < g.RowCount(); ++r)
            if (r >= written) g.SetCells(r % 3, r, QString::number(r));
        written = std::max(written, g.RowCount());
        SCOPED_TRACE(rows);
        EXPECT_EQ(g.Store().RowCapacity(), written);
        for (int r = 0; r < written; r += 7) EXPECT_EQ(g.Cells(r % 3, r), QString::number(r));
    }
    TGridCellStore s;
    for (const int absurd : {-5, 0, TGridCellStore::MaxRows + 1}) s.ReserveRows(absurd);
    EXPECT_EQ(s.RowCapacity(), 0);
}

// A large row count is room taken once: filling the rows, or writing the
// last of them first, never moves the row list to a larger block (which
// copies every row so far into fresh pages), however many rows there are.
TEST(GridCellStore, ALargeRowCountIsRoomTakenOnceNotGrownAsTheRowsFill)
{
    if (!SlabsCounted) GTEST_SKIP() << "large blocks come from the heap in this build";
    for (const int rows : {(1 << 20) + 1, 1'500'000}) {
        SCOPED_TRACE(rows);
        TStringGrid g(nullptr);
        g.SetColCount(2);
        g.SetRowCount(rows);
        const std::size_t mapped = LargeBlocks::MappedCount();
        for (const int r : {0, rows / 2, rows - 1}) g.SetCells(1, r, QString::number(r));
        EXPECT_EQ(LargeBlocks::MappedCount(), mapped) << "the row list was moved to a larger block";
        for (const int r : {0, rows / 2, rows - 1}) EXPECT_EQ(g.Cells(1, r), QString::number(r));
        EXPECT_EQ(g.Cells(1, rows - 2), QString());
    }
}

// A row is made as wide as the grid when its first cell comes, whatever
// the order its cells are written in; a grid wider than a slab block makes
// its rows as wide as written, not as wide as its columns.
TEST(GridCellStore, FreshRowsTakeTheGridsWidthOnceAndKeepEveryOrderOfWrites)
{
    struct Case {
        const char* name;
        int cols;
        std::vector<int> order;   // columns in the order they are written
        int room;                 // the row's cells once written
    };
    const Case cases[] = {
        {"left to right", 13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 13},
        {"right to left", 13, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 13},
        {"past the width", 4, {1, 6, 0}, 7},
        {"wider than a block", 5000, {2, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid g(nullptr);
        g.SetColCount(c.cols);
        g.SetRowCount(4);
        g.SetCells(0, 3, QString());   // an empty text makes no row
        EXPECT_EQ(g.Store().RowCapacity(), 0);
        for (const int col : c.order) g.SetCells(col, 2, QStringLiteral("c%1").arg(col));
        for (const int col : c.order) EXPECT_EQ(g.Cells(col, 2), QStringLiteral("c%1").arg(col));
        EXPECT_EQ(g.Store().ColCapacity(2), c.room);
        EXPECT_EQ(g.Cells(c.room, 2), QString());
        EXPECT_EQ(g.Store().ColCapacity(1), 0) << "a row above that was never written";
        // Overwriting gives up the old text: a long new one is shared, a short one copied.
        const QString text = QString(TGridCellText::ShortChars + 1, u'w');
        g.SetCells(c.order.front(), 2, text);
        EXPECT_TRUE(g.Cells(c.order.front(), 2).isSharedWith(text));
        g.SetCells(c.order.front(), 2, QString::number(424242));
        EXPECT_EQ(g.Cells(c.order.front(), 2), QStringLiteral("424242"));
    }
}

// Short texts lie in slab blocks the cells own, longer ones are shared
// strings: every kind reads back whole, whatever the cell went through, and a
// text read out of a cell lives on after the cell changes or is gone.
TEST(GridCellStore, TextsOfEveryKindSurviveEveryCellOperation)
{
    const QString atLimit(TGridCellText::ShortChars, u's');
    const QString pastLimit(TGridCellText::ShortChars + 1, u'l');
    const QString texts[] = {QStringLiteral("a"), QStringLiteral("fifteen chars!!"), atLimit, pastLimit,
                             QStringLiteral("Grüße, 東京 \U0001D11E"), QString(300, QChar(0x00E9)), QString(), QString("")};
    const int n = int(std::size(texts));
    const auto fill = [&](TGridCellStore& s) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) s.SetText(c, r, texts[std::size_t((r + c) % n)]);
    };
    const auto expectRow = [&](const TGridCellStore& s, int row, int was, const char* step) {
        for (int c = 0; c < n; ++c)
            EXPECT_EQ(s.Text(c, row), texts[std::size_t((was + c) % n)]) << step << " row " << row << " col " << c;
    };
    TGridCellStore s;
    fill(s);
    for (int r = 0; r < n; ++r) expectRow(s, r, r, "written");
    // Texts read out outlive the store's changes to their cells.
    std::vector<QString> kept;
    for (int c = 0; c < n; ++c) kept.push_back(s.Text(c, 1));
    const QString taken = s.TakeText(2, 1);
    for (int c = 0; c < n; ++c) s.SetText(c, 1, QStringLiteral("over"));
    s.DeleteRows(0, 2);
    for (int c = 0; c < n; ++c) EXPECT_EQ(kept[std::size_t(c)], texts[std::size_t((1 + c) % n)]) << c;
    EXPECT_EQ(taken, texts[3]);
    // Moved, swapped, reordered, deleted, columns in and out: rows 2 .. n-1 are now 0 .. n-3.
    s.MoveRow(0, 3);       // 3 4 5 2 6 7
    s.ReorderRows(0, {3, 2, 1, 0});   // 2 5 4 3 6 7
    s.InsertColumn(1);
    s.DeleteColumns(1, 1, n + 1);
    s.MoveColumn(0, n - 1);
    s.MoveColumn(n - 1, 0);
    const int order[] = {2, 5, 4, 3, 6, 7};
    for (int i = 0; i < 6; ++i) expectRow(s, i, order[i], "moved");
    // A row copied and a row moved out keep their texts when the store's are dropped.
    TGridCellStore::Row copy = [&] {
        TGridCellStore::Row out = s.TakeRow(1);
        TGridCellStore::Row twin(out);
        s.PutRow(1, std::move(out));
        return twin;
    }();
    s.Clear();
    ASSERT_EQ(copy.size(), std::size_t(n));
    for (int c = 0; c < n; ++c) EXPECT_EQ(copy[std::size_t(c)].Text.Owned(), texts[std::size_t((5 + c) % n)]) << c;
}

// A long text is kept as the caller's own string only when it holds no room
// beyond its characters: room a grown or reused string carries would stay
// with the cell for as long as it lives. Whatever the text came with, the
// cell reads it back whole and holds exactly its characters.
TEST(GridCellStore, ALongCellHoldsNoRoomBeyondItsCharacters)
{
    const qsizetype n = TGridCellText::ShortChars + 40;
    struct Case {
        const char* name;
        qsizetype room;   // reserved beyond the characters
        bool shared;      // the cell keeps the very string
    };
    const Case cases[] = {{"made to size", 0, true}, {"one spare", 1, false}, {"a tenth spare", n / 10, false},
                          {"a quarter spare", n / 4, false}, {"twice the room", n, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        text.reserve(n + c.room);
        for (qsizetype i = 0; i < n; ++i) text += QChar(u'a' + int(i % 26));
        ASSERT_EQ(text.capacity(), n + c.room);
        TGridCellStore s;
        s.SetText(1, 2, text);
        EXPECT_EQ(s.InPlaceText(1, 2).isSharedWith(text), c.shared);
        EXPECT_EQ(s.InPlaceText(1, 2).capacity(), n);
        EXPECT_EQ(s.Text(1, 2), text);
        // Moved in, the same holds; the string handed over is left alone.
        QString moved = text;
        s.SetText(2, 2, std::move(moved));
        EXPECT_EQ(s.InPlaceText(2, 2).capacity(), n);
        EXPECT_EQ(s.Text(2, 2), text);
    }
}

// A text that only points at someone else's characters (a literal, a raw
// buffer) is copied in, not kept pointing there; one cell written over and
// over, through every kind of text, takes no more memory than it holds.
TEST(GridCellStore, ACellWrittenOverAndOverOwnsItsTextAndLeaksNothing)
{
    QChar buffer[TGridCellText::ShortChars + 20];
    for (const int length : {5, int(TGridCellText::ShortChars) + 20}) {
        std::fill(std::begin(buffer), std::end(buffer), QChar(u'b'));
        TGridCellStore s;
        s.SetText(1, 1, QString::fromRawData(buffer, length));
        std::fill(std::begin(buffer), std::end(buffer), QChar(u'X'));
        EXPECT_EQ(s.Text(1, 1), QString(length, u'b')) << length;
    }
    TGridCellStore s;
    s.SetText(0, 0, QStringLiteral("warm"));   // the slabs of the sizes below exist
    const QString kinds[] = {QStringLiteral("short"), QString(TGridCellText::ShortChars * 2, u'L'), QString(),
                             QStringLiteral("Ωmega \U0001F600"), QString(TGridCellText::ShortChars, u'm')};
    for (const QString& k : kinds) s.SetText(3, 3, k);
    const std::size_t slabs = GridCellSlabs::SlabCount();
    for (int i = 0; i < 200'000; ++i) {
        const QString& k = kinds[std::size_t(i % int(std::size(kinds)))];
        s.SetText(3, 3, k);
        if (i % 7 == 0) s.SetText(3, 3, s.InPlaceText(3, 3));   // a cell written with its own text
        ASSERT_EQ(s.Text(3, 3), k) << i;
    }
    EXPECT_EQ(GridCellSlabs::SlabCount(), slabs) << "each overwritten block goes back";
    // A copy of the stored text made a string of its own (utf16() does so) leaves the cell whole.
    QString copy = s.InPlaceText(3, 3);
    const ushort* chars = copy.utf16();
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(chars)), kinds[4]);
    EXPECT_EQ(s.Text(3, 3), kinds[4]);
    s.SetText(3, 3, QStringLiteral("after"));
    EXPECT_EQ(s.Text(3, 3), QStringLiteral("after"));
}

// A cell written with the text of another cell of its row, read in place,
// gets that text when the row grows to take it (the row's cells move to a new
// block meanwhile), in the store and through the grid, short texts and long.
// What the store hands out to be read is a view: a text kept from it is a
// copy of its own, whole after the cell changes.
TEST(GridCellStore, ACellTakesATextOfItsOwnRowWhileTheRowGrows)
{
    static_assert(!std::is_convertible_v<decltype(std::declval<const TGridCellStore&>().TextRef(0, 0)), QString>,
                  "a view is never made a string without a copy");
    for (const int length : {3, int(TGridCellText::ShortChars) + 5})
        for (const int to : {1, 2, 9, 40, 300}) {
            SCOPED_TRACE(::testing::Message() << length << " characters to column " << to);
            const QString text(length, u'q');
            TGridCellStore s;
            s.SetText(0, 0, text);
            s.SetText(to, 0, s.InPlaceText(0, 0));
            EXPECT_EQ(s.Text(to, 0), text);
            EXPECT_EQ(s.Text(0, 0), text);

            TStringGrid g(nullptr);
            g.SetColCount(3);
            g.SetCells(1, 0, text);
            g.SetCells(to + 3, 0, g.Store().InPlaceText(1, 0));
            EXPECT_EQ(g.Cells(to + 3, 0), text);

            const QString kept = s.TextRef(to, 0).toString();
            s.SetText(to, 0, QStringLiteral("changed"));
            s.SetText(to + 1, 0, QStringLiteral("grown"));
            EXPECT_EQ(kept, text);
            EXPECT_EQ(s.TextRef(to, 0), QStringLiteral("changed"));
        }
}

// A text of some hundred characters, as a description or a long address is,
// lies in a slab block as a short one does: a heap string's header and
// rounding would cost more than the cell's whole share of its row. Enough
// such cells to fill more slabs than the few spares kept read back whole and
// give their slabs back when they go.
TEST(GridCellStore, TextsUpToTheLargestSlabBlockLieInSlabs)
{
    if (!SlabsCounted) GTEST_SKIP() << "the slabs are replaced by the heap in this build";
    const TSlabsKept kept(Briefly);
    constexpr qsizetype largest = qsizetype(GridCellSlabs::MaxBlockBytes / sizeof(QChar));
    for (const qsizetype length : {qsizetype(129), qsizetype(200), qsizetype(1000), largest}) {
        SCOPED_TRACE(::testing::Message() << length << " characters");
        // Characters enough for sixteen whole slabs past the spares kept.
        const std::size_t bytes = (GridCellSlabs::SpareSlabs + 16) * GridCellSlabs::SlabBytes;
        const int cells = int(bytes / (std::size_t(length) * sizeof(QChar)));
        auto text = [&](int i) { return QString(length, QChar(u'a' + i % 26)); };
        const std::size_t before = SlabsSettled();
        {
            TGridCellStore s;
            for (int i = 0; i < cells; ++i) s.SetText(i % 4, i / 4, text(i));
            EXPECT_GE(GridCellSlabs::SlabCount(), before + 8) << "the texts came from the heap";
            for (int i = 0; i < cells; i += 97) EXPECT_EQ(s.Text(i % 4, i / 4), text(i)) << i;
        }
        EXPECT_LE(SlabsSettled(), before + SparesHeld) << "the emptied slabs went back";
    }
}

// Cells written over and over, in a seeded random order, with texts of every
// length (empty, short, either side of the largest slab block, with spare
// room, pointing at someone else's characters) read back as a plain model of
// them does; the slabs the texts leave behind are no more than one part
// filled slab per size the cells hold, and go back once the cells are gone.
TEST(GridCellStore, CellsRewrittenWithTextsOfEveryLengthMatchAPlainModel)
{
    constexpr int Cols = 8, Rows = 300;
    const qsizetype largest = TGridCellText::ShortChars;
    const qsizetype lengths[] = {0,   1,    7,    8,    15,          16,      40,          128,
                                 129, 200,  201,  511,  1000,        largest - 1, largest, largest + 1,
                                 3000};
    std::vector<QChar> foreign(std::size_t(std::max<qsizetype>(largest + 100, 3000)), QChar(u'f'));
    std::mt19937 rng(91005);
    const TSlabsKept kept(Briefly);
    const std::size_t before = SlabsSettled();
    {
        std::vector<QString> model(std::size_t(Cols) * Rows);
        TGridCellStore s;
        for (int step = 0; step < 40'000; ++step) {
            const int c = int(rng() % Cols), r = int(rng() % Rows);
            // Half the time a listed length, else any length up to past the largest block.
            const qsizetype n = rng() % 2 ? lengths[rng() % std::size(lengths)] : qsizetype(rng() % (largest + 100));
            QString text;
            switch (rng() % 3) {
            case 0: text = QString(n, QChar(u'A' + step % 50)); break;
            case 1:   // spare room beyond the characters
                text.reserve(n + 64);
                text.fill(QChar(u'a' + step % 26), n);
                break;
            default:   // someone else's characters
                std::fill(foreign.begin(), foreign.begin() + n, QChar(u'0' + step % 10));
                text = QString::fromRawData(foreign.data(), n);
                break;
            }
            model[std::size_t(r) * Cols + std::size_t(c)] = QString(text.constData(), text.size());
            s.SetText(c, r, text);
            if (step % 5000 == 0) {
                for (int i = 0; i < Cols * Rows; ++i)
                    ASSERT_EQ(s.Text(i % Cols, i / Cols), model[std::size_t(i)]) << "step " << step << " cell " << i;
            }
        }
        std::fill(foreign.begin(), foreign.end(), QChar(u'#'));
        std::set<qsizetype> sizes;   // slab block sizes the cells' texts hold now
        for (int i = 0; i < Cols * Rows; ++i) {
            ASSERT_EQ(s.Text(i % Cols, i / Cols), model[std::size_t(i)]) << "cell " << i;
            const qsizetype n = model[std::size_t(i)].size();
            if (n > 0 && n <= largest) sizes.insert((n * 2 + 15) / 16);
        }
        if (SlabsCounted) {
            // The texts held are 300 rows of 8 cells: each size's blocks fit
            // in one slab; the rows' own blocks and the spares take a few more.
            EXPECT_LE(GridCellSlabs::SlabCount(), before + sizes.size() + 16) << sizes.size() << " sizes held";
        }
    }
    if (SlabsCounted) {
        EXPECT_LE(SlabsSettled(), before + SparesHeld) << "the emptied slabs went back";
    }
}

TEST(GridCellStore, RowAndColumnOperationsCarryTheirCells)
{
    TStringGrid g(nullptr);
    g.SetRowCount(5);
    for (int r = 0; r < 5; ++r) g.SetCells(1, r, QString::number(r));
    g.DeleteRow(1);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("2"));
    g.InsertRow(1);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Cells(1, 1), QString());
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("2"));
    std::vector<std::pair<int, int>> moved;
    g.OnRowMoved = [&](TObject*, int from, int to) { moved.push_back({from, to}); };
    g.MoveRow(4, 1);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("4"));
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{4, 1}}));
    g.SetColWidths(2, 99);
    g.MoveColumn(2, 4);
    EXPECT_EQ(g.ColWidths(4), 99) << "the width goes with its column";
    EXPECT_THROW(g.DeleteRow(5), EInvalidGridOperation);
    EXPECT_THROW(g.MoveColumn(0, 5), EInvalidGridOperation);
}

// ---- Dimensions and geometry --------------------------------------------------------------

TEST(GridDimensions, FixedCellsStayFewerThanTheCells)
{
    TStringGrid g(nullptr);
    EXPECT_EQ(g.DefaultColWidth(), 64);
    EXPECT_EQ(g.DefaultRowHeight(), 24);
    EXPECT_EQ(g.GridLineWidth(), 1);
    EXPECT_EQ(g.Options(), DefaultGridOptions);
    try {
        g.SetFixedCols(g.ColCount());
        FAIL() << "no error";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Fixed column count must be less than column count"));
    }
    EXPECT_THROW(g.SetFixedRows(-1), EInvalidGridOperation);
    g.SetColCount(1);   // takes the fixed column with it
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.Col(), 0);
    g.SetRowCount(0);   // at least one row
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.FixedRows(), 0);
}

// Each column operation has a row twin; both are driven alike here and read
// back through a view that swaps the axes, so a twin that mixes them up shows.
TEST(GridDimensions, ColumnAndRowFormsMirrorEachOther)
{
    for (const bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        TStringGrid g(nullptr);
        g.SetColCount(5);
        g.SetRowCount(5);
        const int defaultSize = columns ? 64 : 24;
        // Cell k of line `line` (a column or a row).
        auto text = [&](int line, int k) { return columns ? g.Cells(line, k) : g.Cells(k, line); };
        auto setText = [&](int line, int k, const char* t) {
            columns ? g.SetCells(line, k, QString::fromLatin1(t)) : g.SetCells(k, line, QString::fromLatin1(t));
        };
        auto size = [&](int i) { return columns ? g.ColWidths(i) : g.RowHeights(i); };
        auto setSize = [&](int i, int v) { columns ? g.SetColWidths(i, v) : g.SetRowHeights(i, v); };
        auto setDefault = [&](int v) { columns ? g.SetDefaultColWidth(v) : g.SetDefaultRowHeight(v); };
        auto line = [&](int i) { return columns ? g.Cols(i) : g.Rows(i); };
        auto setLine = [&](int i, const TStringList& l) { columns ? g.SetCols(i, l) : g.SetRows(i, l); };
        auto move = [&](int from, int to) { columns ? g.MoveColumn(from, to) : g.MoveRow(from, to); };
        auto fixed = [&] { return columns ? g.FixedCols() : g.FixedRows(); };
        auto setFixed = [&](int v) { columns ? g.SetFixedCols(v) : g.SetFixedRows(v); };
        auto current = [&] { return columns ? g.Col() : g.Row(); };
        auto first = [&] { return columns ? g.LeftCol() : g.TopRow(); };

        // Sizes: never below 0; outside the grid a read gives the default and a write throws.
        setSize(2, -5);
        EXPECT_EQ(size(2), 0);
        EXPECT_EQ(size(3), defaultSize);
        EXPECT_EQ(size(7), defaultSize);
        EXPECT_THROW(setSize(5, 10), EInvalidGridOperation);
        setDefault(30);
        EXPECT_EQ(size(2), 30) << "a new default reaches every line";
        EXPECT_EQ(size(9), 30);
        setDefault(-3);
        EXPECT_EQ(size(0), 0);
        setDefault(30);

        // A list fills one line; its cells past the list's end are emptied, the next line is untouched.
        setText(1, 4, "old");
        setText(2, 0, "keep");
        TStringList l;
        l.Add(QStringLiteral("a"));
        l.Add(QStringLiteral("b"));
        setLine(1, l);
        EXPECT_EQ(text(1, 0), QStringLiteral("a"));
        EXPECT_EQ(text(1, 1), QStringLiteral("b"));
        EXPECT_EQ(text(1, 4), QString());
        EXPECT_EQ(text(2, 0), QStringLiteral("keep"));
        const auto back = line(1);
        ASSERT_EQ(back->Count(), 5);
        EXPECT_EQ(back->Strings(1), QStringLiteral("b"));

        // A move carries the cells, the size and the current cell along its axis only.
        setSize(1, 77);
        g.SetCol(1);
        g.SetRow(1);
        move(1, 3);
        EXPECT_EQ(text(3, 0), QStringLiteral("a"));
        EXPECT_EQ(size(3), 77);
        EXPECT_EQ(current(), 3);
        EXPECT_EQ(columns ? g.Row() : g.Col(), 1) << "the other axis stays";
        EXPECT_THROW(move(0, 5), EInvalidGridOperation);
        EXPECT_THROW(move(-1, 2), EInvalidGridOperation);

        // The fixed count names its own axis when refused, and scrolls the first line to after it.
        try {
            setFixed(5);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_EQ(e.Message(), columns ? QStringLiteral("Fixed column count must be less than column count")
                                           : QStringLiteral("Fixed row count must be less than row count"));
        }
        setFixed(2);
        EXPECT_EQ(fixed(), 2);
        EXPECT_EQ(first(), 2);
        EXPECT_EQ(columns ? g.FixedRows() : g.FixedCols(), 1) << "the other axis stays";
    }
}

TEST_F(GridTest, CellRectAndMouseCoordAgree)
{
    EXPECT_EQ(grid->VisibleColCount(), 3) << "columns 1..3 whole beside the fixed one";
    EXPECT_EQ(grid->VisibleRowCount(), 8);
    EXPECT_EQ(grid->CellRect(0, 0), Rect(0, 0, 64, 24));
    EXPECT_EQ(grid->CellRect(2, 1), Rect(130, 25, 194, 49));
    // The partly visible last column is cut at the client edge.
    EXPECT_EQ(grid->CellRect(4, 1).Right, grid->ClientWidth());
    struct Case {
        int x, y, col, row;
    } cases[] = {
        {0, 0, 0, 0}, {63, 23, 0, 0}, {64, 24, 0, 0},   // the line belongs to the cell before it
        {65, 25, 1, 1}, {200, 60, 3, 2}, {-1, 5, -1, -1}, {5, 2000, -1, -1},
    };
    for (const Case& c : cases) {
        const TGridCoord got = grid->MouseCoord(c.x, c.y);
        EXPECT_EQ(got, (TGridCoord{c.col, c.row})) << c.x << "," << c.y;
    }
    grid->SetTopRow(5);
    EXPECT_TRUE(grid->CellRect(1, 2).IsEmpty()) << "scrolled out of view";
    EXPECT_EQ(grid->CellRect(1, 5), Rect(65, 25, 129, 49));
    EXPECT_EQ(grid->MouseCoord(70, 30), (TGridCoord{1, 5}));
    EXPECT_EQ(grid->MouseCoord(70, 5), (TGridCoord{1, 0})) << "fixed rows stay";
}

// A grid laid out right to left runs its columns from the client's right
// edge: what it reports, what it paints, where a press lands and where the
// arrow keys and a border drag go all mirror, and only the columns do.
TEST_F(GridTest, ARightToLeftGridMirrorsItsColumnsInEverythingItDoes)
{
    Fill();
    std::map<std::pair<int, int>, TRect> painted;
    grid->OnDrawCell = [&](TObject*, int c, int r, const TRect& rect, TGridDrawState) { painted[{c, r}] = rect; };
    for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        grid->SetBiDiMode(mode);
        grid->SetColWidths(2, 64);
        const int w = grid->ClientWidth();
        // Left-to-right spans [a, b) stand at [w - b, w - a).
        auto at = [&](int a, int top, int b, int bottom) { return rtl ? Rect(w - b, top, w - a, bottom) : Rect(a, top, b, bottom); };
        EXPECT_EQ(grid->CellRect(0, 0), at(0, 0, 64, 24));
        EXPECT_EQ(grid->CellRect(2, 1), at(130, 25, 194, 49));
        EXPECT_EQ(grid->BoxRect(1, 1, 2, 2), at(65, 25, 195, 75));
        // The partly visible last column is cut at the client's far edge.
        EXPECT_EQ(rtl ? grid->CellRect(4, 1).Left : grid->CellRect(4, 1).Right, rtl ? 0 : w);
        struct Case {
            int along, y, col, row;
        } cases[] = {{0, 0, 0, 0}, {63, 23, 0, 0}, {64, 24, 0, 0}, {65, 25, 1, 1}, {200, 60, 3, 2}};
        for (const Case& c : cases) {
            const int x = rtl ? w - 1 - c.along : c.along;
            EXPECT_EQ(grid->MouseCoord(x, c.y), (TGridCoord{c.col, c.row})) << c.along << "," << c.y;
        }

        // Each cell is painted where CellRect says, and its text lands there.
        painted.clear();
        const QImage img = grid->PaintToImage();
        for (auto [c, r] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 2}})
            EXPECT_EQ((painted[{c, r}]), grid->CellRect(c, r)) << c << "," << r;
        auto ink = [&](const TRect& cell) {
            int n = 0;
            for (int y = cell.Top; y < cell.Bottom; ++y)
                for (int x = std::max(cell.Left, 0); x < cell.Right; ++x) n += qGray(img.pixel(x, y)) < 128;
            return n;
        };
        const TRect cell = grid->CellRect(1, 1);
        EXPECT_GT(ink(cell), 10) << "the text of cell 1,1 is drawn in its cell";

        // A press lands on the cell drawn under it.
        const TPoint center{(grid->CellRect(3, 2).Left + grid->CellRect(3, 2).Right) / 2, 60};
        Simulate::MouseDown(grid, center);
        Simulate::MouseUp(grid, center);
        EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{3, 2}));

        // Left and Right go the way they point.
        grid->FocusCell(2, 3, true);
        Simulate::Key(grid, Qt::Key_Left);
        EXPECT_EQ(grid->Col(), rtl ? 3 : 1);
        Simulate::Key(grid, Qt::Key_Right);
        Simulate::Key(grid, Qt::Key_Right);
        EXPECT_EQ(grid->Col(), rtl ? 1 : 3);

        // A column border dragged away from its column widens it.
        grid->SetOptions(grid->Options() + TGridOptions{goColSizing});
        const TRect header = grid->CellRect(2, 0);
        const int border = rtl ? header.Left - 1 : header.Right;
        const int away = rtl ? -20 : 20;
        Simulate::MouseDown(grid, {border, 10});
        EXPECT_EQ(grid->GridState(), gsColSizing);
        Simulate::MouseMove(grid, {border + away, 10}, Qt::LeftButton);
        Simulate::MouseUp(grid, {border + away, 10});
        EXPECT_EQ(grid->ColWidths(2), 64 + 20);
        grid->SetOptions(grid->Options() - TGridOptions{goColSizing});
    }
}

// ---- Current cell and selection by mouse ---------------------------------------------------

TEST_F(GridTest, ClickMovesTheCellAndShiftClickSpansFromTheAnchor)
{
    int clicks = 0;
    grid->OnClick = [&](TObject*) { ++clicks; };
    Simulate::Click(grid, Center(2, 3));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));
    EXPECT_EQ(clicks, 1);

    Simulate::MouseDown(grid, Center(3, 6), Qt::LeftButton, Qt::ShiftModifier);
    Simulate::MouseUp(grid, Center(3, 6), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 3, 6}));
    EXPECT_EQ(grid->Col(), 2) << "the current cell stays where the selection began";
    EXPECT_EQ(grid->Anchor(), (TGridCoord{3, 6}));

    // Shift-click above and left: the rectangle turns round the current cell.
    Simulate::MouseDown(grid, Center(1, 1), Qt::LeftButton, Qt::ShiftModifier);
    Simulate::MouseUp(grid, Center(1, 1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 3}));

    // A plain click collapses it again; a drag spans it.
    Simulate::MouseDown(grid, Center(1, 2));
    Simulate::MouseMove(grid, Center(3, 4), Qt::LeftButton);
    Simulate::MouseUp(grid, Center(3, 4));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 4}));

    // While cells are edited a shift-click only moves the current cell.
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    Simulate::MouseDown(grid, Center(3, 6), Qt::LeftButton, Qt::ShiftModifier);
    Simulate::MouseUp(grid, Center(3, 6), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 6, 3, 6}));
}

TEST_F(GridTest, SelectCellMayRefuseAMove)
{
    grid->OnSelectCell = [](TObject*, int col, int, bool& can) { can = col != 3; };
    Simulate::Click(grid, Center(3, 2));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    Simulate::Click(grid, Center(2, 2));
    EXPECT_EQ(grid->Col(), 2);
}

// ---- Keys ------------------------------------------------------------------------------------

TEST_F(GridTest, NavigationKeysMoveTheCurrentCell)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        TGridCoord from, to;
    } cases[] = {
        {"down", Qt::Key_Down, Qt::NoModifier, {2, 3}, {2, 4}},
        {"up stops at the fixed row", Qt::Key_Up, Qt::NoModifier, {2, 1}, {2, 1}},
        {"left stops at the fixed column", Qt::Key_Left, Qt::NoModifier, {1, 3}, {1, 3}},
        {"right", Qt::Key_Right, Qt::NoModifier, {2, 3}, {3, 3}},
        {"home", Qt::Key_Home, Qt::NoModifier, {3, 3}, {1, 3}},
        {"end", Qt::Key_End, Qt::NoModifier, {2, 3}, {4, 3}},
        {"ctrl home", Qt::Key_Home, Qt::ControlModifier, {3, 9}, {1, 1}},
        {"ctrl end", Qt::Key_End, Qt::ControlModifier, {2, 3}, {4, 19}},
        {"page down by the visible rows", Qt::Key_PageDown, Qt::NoModifier, {2, 3}, {2, 11}},
        {"page down stops at the last row", Qt::Key_PageDown, Qt::NoModifier, {2, 15}, {2, 19}},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, {2, 12}, {2, 4}},
    };
    for (const Case& c : cases) {
        grid->FocusCell(c.from.X, c.from.Y, true);
        Simulate::Key(grid, c.key, c.mods);
        EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), c.to) << c.name;
        // The current cell is always in view afterwards.
        EXPECT_FALSE(grid->CellRect(grid->Col(), grid->Row()).IsEmpty()) << c.name;
    }
    // Page Down scrolls the view with the cell.
    grid->FocusCell(1, 1, true);
    Simulate::Key(grid, Qt::Key_PageDown);
    EXPECT_EQ(grid->TopRow(), 1 + grid->VisibleRowCount());
}

TEST_F(GridTest, ShiftArrowsExtendTheSelectionOnlyWithRangeSelect)
{
    grid->FocusCell(2, 2, true);
    Simulate::Key(grid, Qt::Key_Down, Qt::ShiftModifier);
    Simulate::Key(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 3}));
    EXPECT_EQ(grid->Row(), 2);
    grid->SetOptions(grid->Options() - TGridOptions{goRangeSelect});
    Simulate::Key(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));
}

TEST_F(GridTest, TabWalksAndWrapsOnlyWithGoTabs)
{
    grid->FocusCell(4, 2, true);
    Simulate::Key(grid, Qt::Key_Tab);
    EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{4, 2})) << "without goTabs the form has Tab";

    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    struct Case {
        TGridCoord from;
        bool back;
        TGridCoord to;
    } cases[] = {
        {{2, 2}, false, {3, 2}},
        {{4, 2}, false, {1, 3}},     // end of a row: the next row's first cell
        {{4, 19}, false, {1, 1}},    // the last cell: back to the first
        {{1, 3}, true, {4, 2}},      // Shift+Tab at a row's start: the row above's end
        {{1, 1}, true, {4, 19}},
    };
    for (const Case& c : cases) {
        grid->FocusCell(c.from.X, c.from.Y, true);
        Simulate::Key(grid, c.back ? Qt::Key_Backtab : Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), c.to) << c.from.X << "," << c.from.Y << " back " << c.back;
    }
}

TEST_F(GridTest, KeyDownPassesHandlerInheritedStepAndEventInOrder)
{
    std::vector<std::string>& log = grid->Log;
    grid->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("event " + Num(key) + ", row " + Num(grid->Row()));
    };
    grid->FocusCell(1, 2, true);
    Simulate::KeyDown(grid, Qt::Key_Down);
    Simulate::KeyUp(grid, Qt::Key_Down);
    EXPECT_EQ(log, (std::vector<std::string>{"handler 40", "step 40", "event 40, row 2", "handler done, row 3"}));

    // An event that takes the key stops the grid's own move.
    log.clear();
    grid->OnKeyDown = [](TObject*, WORD& key, TShiftState) { key = 0; };
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
}

// ---- Wheel and scroll messages ---------------------------------------------------------------

TEST_F(GridTest, WheelMovesTheRowOneStepPerNotch)
{
    grid->FocusCell(1, 5, true);
    Simulate::Wheel(grid, Center(1, 5), -2 * WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), 7);
    Simulate::Wheel(grid, Center(1, 5), WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), 6);
    // A wheel-down handler that takes the step stops it; OnMouseWheel comes before both.
    std::vector<std::string> order;
    grid->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { order.push_back("wheel"); };
    grid->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        order.push_back("down");
        handled = true;
    };
    Simulate::Wheel(grid, Center(1, 5), -WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(order, (std::vector<std::string>{"wheel", "down"}));
    // Scrolling at the end stays at the last row.
    grid->OnMouseWheelDown = nullptr;
    grid->FocusCell(1, 19, true);
    Simulate::Wheel(grid, Center(1, 19), -WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), 19);
}

TEST_F(GridTest, TheShownBarsThumbIsAsLongAsThePartOfTheGridInView)
{
    auto verticalBar = [this]() -> QScrollBar* {
        for (QScrollBar* bar : grid->Handle()->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Vertical && bar->isVisible()) return bar;
        return nullptr;
    };
    QScrollBar* bar = verticalBar();
    ASSERT_NE(bar, nullptr);
    // The bar's positions are the window system's 0 .. 127 with the page taken off the end.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 127);
    const int fewRowsPage = bar->pageStep();
    EXPECT_GT(fewRowsPage, 30) << "9 of 19 scrolling rows in view: about half the bar";
    grid->SetRowCount(2000);
    bar = verticalBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 127);
    EXPECT_LE(bar->pageStep(), 2) << "a hundredfold longer grid has a thumb of a sliver";
    // Dragging the thumb to the end of the bar still reaches the last rows.
    grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, bar->maximum()), 0);
    EXPECT_EQ(grid->TopRow(), grid->MaxTopLeft().Y);
}

TEST_F(GridTest, ScrollMessagesReachModifyScrollBarAndMapTheThumbRange)
{
    int minPos = -1, maxPos = -1;
    ASSERT_TRUE(IsScrollBarVisible(grid, SB_VERT));
    EXPECT_TRUE(GetScrollRange(grid, SB_VERT, minPos, maxPos));
    EXPECT_TRUE(IsScrollBarVisible(grid, SB_HORZ)) << "the fifth column does not fit";

    const int lastTop = grid->MaxTopLeft().Y;
    EXPECT_EQ(lastTop, 20 - grid->VisibleRowCount());
    // Positions run 0 .. 127 whatever the page; the page is the share of the
    // scrolling rows in view, so the thumb is as long as the part shown.
    TScrollInfo info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(grid, SB_VERT, info));
    const int visible = grid->VisibleRowCount();
    const int page = (128 * visible + (visible + lastTop - 1) / 2) / (visible + lastTop - 1);
    EXPECT_EQ(int(info.nPage), page);
    EXPECT_EQ(minPos, 0);
    EXPECT_EQ(maxPos - page + 1, 127);
    struct Case {
        int code, pos, top;
    } cases[] = {
        {SB_LINEDOWN, 0, 2}, {SB_PAGEDOWN, 0, 10}, {SB_LINEUP, 0, 9}, {SB_BOTTOM, 0, lastTop},
        {SB_TOP, 0, 1}, {SB_THUMBPOSITION, 127, lastTop}, {SB_THUMBPOSITION, 0, 1},
        {SB_THUMBPOSITION, 64, 1 + (64 * (lastTop - 1) + 63) / 127}, {SB_PAGEDOWN, 0, lastTop},
    };
    grid->SetTopRow(1);
    for (const Case& c : cases) {
        grid->Scrolls.clear();
        grid->Perform(WM_VSCROLL, MakeWParam(c.code, c.pos), 0);
        EXPECT_EQ(grid->Scrolls, (std::vector<std::string>{"1:" + Num(c.code) + ":" + Num(c.pos)}));
        EXPECT_EQ(grid->TopRow(), c.top) << "code " << c.code << " pos " << c.pos;
    }
    EXPECT_EQ(GetScrollPos(grid, SB_VERT), 127 * (grid->TopRow() - 1) / (lastTop - 1));
    // A dragged thumb scrolls only with goThumbTracking.
    grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(grid->TopRow(), lastTop);
    grid->SetOptions(grid->Options() + TGridOptions{goThumbTracking});
    grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(grid->TopRow(), 1);
    // Horizontally likewise.
    grid->Perform(WM_HSCROLL, MakeWParam(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(grid->LeftCol(), 2);
    // No bars where none are wanted.
    grid->SetScrollBars(ssNone);
    EXPECT_FALSE(IsScrollBarVisible(grid, SB_VERT));
    EXPECT_FALSE(IsScrollBarVisible(grid, SB_HORZ));
}

TEST_F(GridTest, SelectionTimerScrollsWhileTheMouseIsHeldBelowTheGrid)
{
    Simulate::MouseDown(grid, Center(1, 2));
    ASSERT_EQ(grid->GridState(), gsSelecting);
    const int top = grid->TopRow();
    // The pointer below the grid; each tick scrolls one row and drags the selection along.
    SetCursorPosition(grid->ClientToScreen({50, grid->Height() + 30}));
    grid->Perform(WM_TIMER, 1, 0);
    grid->Perform(WM_TIMER, 1, 0);
    EXPECT_EQ(grid->TopRow(), top + 2);
    const TGridRect sel = grid->Selection();
    EXPECT_EQ(sel.Top, 2);
    EXPECT_EQ(sel.Bottom, top + 2 + grid->VisibleRowCount() - 1);
    Simulate::MouseUp(grid, Center(1, 2));
    EXPECT_EQ(grid->GridState(), gsNormal);
    // No more scrolling once released.
    grid->Perform(WM_TIMER, 1, 0);
    EXPECT_EQ(grid->TopRow(), top + 2);
}

// Held past one edge, the range's end moves to the edge cell nearest to the
// pointer: along that edge it keeps the pointer's column (or row), whichever
// side the columns start from.
TEST_F(GridTest, ARangeDraggedPastAnEdgeKeepsThePointersColumnOrRow)
{
    grid->SetColCount(12);
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect});
    for (bool below : {true, false})
        for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
            SCOPED_TRACE(below ? "below the bottom" : "past the end side");
            SCOPED_TRACE(mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl");
            grid->SetBiDiMode(mode);
            grid->SetTopRow(1);
            grid->SetLeftCol(1);
            const bool rtl = grid->UseRightToLeftAlignment();
            Simulate::MouseDown(grid, Center(1, 2));
            const TPoint over = Center(2, 3);
            const TPoint past = below ? TPoint{over.X, grid->ClientHeight() + 10}
                                      : TPoint{rtl ? -10 : grid->ClientWidth() + 10, over.Y};
            Simulate::MouseMove(grid, past, Qt::LeftButton);
            SetCursorPosition(grid->ClientToScreen(past));
            grid->Perform(WM_TIMER, 1, 0);
            const int lastRow = grid->TopRow() + grid->VisibleRowCount() - 1;
            const int lastCol = grid->LeftCol() + grid->VisibleColCount() - 1;
            EXPECT_EQ(grid->Selection(), below ? (TGridRect{1, 2, 2, lastRow}) : (TGridRect{1, 2, lastCol, 3}));
            Simulate::MouseUp(grid, past);
        }
}

// ---- Sizing and moving by drag --------------------------------------------------------------

TEST_F(GridTest, ColumnBorderDragEndsInColWidthsChanged)
{
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goRowSizing});
    const int border = grid->CellRect(2, 0).Right;   // right border of column 2 in the header
    grid->WidthChanges = 0;
    Simulate::MouseDown(grid, {border + 1, 10});
    EXPECT_EQ(grid->GridState(), gsColSizing);
    Simulate::MouseMove(grid, {border + 20, 10}, Qt::LeftButton);
    Simulate::MouseMove(grid, {border + 31, 12}, Qt::LeftButton);
    EXPECT_EQ(grid->WidthChanges, 0) << "the width is set once, on release";
    Simulate::MouseUp(grid, {border + 31, 12});
    EXPECT_EQ(grid->WidthChanges, 1);
    EXPECT_EQ(grid->ColWidths(2), 64 + 30);
    EXPECT_EQ(grid->GridState(), gsNormal);
    EXPECT_EQ(grid->Col(), 1) << "sizing selects nothing";

    // Rows from the fixed column likewise.
    const int bottom = grid->CellRect(0, 3).Bottom;
    Simulate::MouseDown(grid, {10, bottom});
    Simulate::MouseUp(grid, {10, bottom + 6});
    EXPECT_EQ(grid->HeightChanges, 1);
    EXPECT_EQ(grid->RowHeights(3), 30);

    // Without goColSizing the same press is a click on the header.
    grid->SetOptions(grid->Options() - TGridOptions{goColSizing});
    Simulate::MouseDown(grid, {grid->CellRect(2, 0).Right, 10});
    EXPECT_EQ(grid->GridState(), gsNormal);
    Simulate::MouseUp(grid, {grid->CellRect(2, 0).Right, 10});
}

TEST_F(GridTest, HeaderDragMovesTheColumnWithItsCells)
{
    Fill();
    grid->SetOptions(grid->Options() + TGridOptions{goColMoving});
    grid->SetColWidths(1, 70);
    grid->FocusCell(1, 2, true);
    std::vector<std::pair<int, int>> moved;
    grid->OnColumnMoved = [&](TObject*, int from, int to) { moved.push_back({from, to}); };
    Simulate::MouseDown(grid, Center(1, 0));
    EXPECT_EQ(grid->GridState(), gsColMoving);
    Simulate::MouseMove(grid, Center(2, 0), Qt::LeftButton);
    Simulate::MouseMove(grid, Center(3, 0), Qt::LeftButton);
    Simulate::MouseUp(grid, Center(3, 0));
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(grid->Cells(3, 5), QStringLiteral("1:5"));
    EXPECT_EQ(grid->Cells(1, 5), QStringLiteral("2:5"));
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("3:0"));
    EXPECT_EQ(grid->ColWidths(3), 70);
    EXPECT_EQ(grid->Col(), 3) << "the current cell goes with its column";

    // Released where it started: nothing moves.
    moved.clear();
    Simulate::MouseDown(grid, Center(2, 0));
    Simulate::MouseUp(grid, Center(2, 0));
    EXPECT_TRUE(moved.empty());
}

TEST_F(GridTest, FixedColumnDragMovesTheRowWithItsCells)
{
    Fill();
    grid->SetOptions(grid->Options() + TGridOptions{goRowMoving});
    grid->SetRowHeights(1, 30);
    grid->FocusCell(2, 1, true);
    std::vector<std::pair<int, int>> moved;
    grid->OnRowMoved = [&](TObject*, int from, int to) { moved.push_back({from, to}); };
    Simulate::MouseDown(grid, Center(0, 1));
    EXPECT_EQ(grid->GridState(), gsRowMoving);
    Simulate::MouseMove(grid, Center(0, 2), Qt::LeftButton);
    Simulate::MouseMove(grid, Center(0, 3), Qt::LeftButton);
    Simulate::MouseUp(grid, Center(0, 3));
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(grid->Cells(4, 3), QStringLiteral("4:1"));
    EXPECT_EQ(grid->Cells(4, 1), QStringLiteral("4:2"));
    EXPECT_EQ(grid->RowHeights(3), 30);
    EXPECT_EQ(grid->Row(), 3) << "the current cell goes with its row";
    EXPECT_EQ(grid->Col(), 2);
}

// ---- Painting -------------------------------------------------------------------------------

TEST_F(GridTest, PaintAsksEachVisibleCellOnceWithItsState)
{
    grid->FocusCell(1, 2, true);
    grid->SetSelection(TGridRect{1, 2, 2, 3});
    std::map<std::pair<int, int>, int> seen;
    std::map<std::pair<int, int>, TGridDrawState> states;
    std::map<std::pair<int, int>, TRect> rects;
    grid->OnDrawCell = [&](TObject*, int c, int r, const TRect& rect, TGridDrawState s) {
        ++seen[{c, r}];
        states[{c, r}] = s;
        rects[{c, r}] = rect;
    };
    auto stateAt = [&](int c, int r) { return states[std::make_pair(c, r)]; };
    grid->SetTopRow(2);
    grid->PaintToImage();
    // Columns 0..4 (the last one partly) and rows 0, then 2..10 (the last partly).
    std::map<std::pair<int, int>, int> expected;
    for (int c = 0; c < 5; ++c) {
        expected[{c, 0}] = 1;
        for (int r = 2; r <= 10; ++r) expected[{c, r}] = 1;
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(stateAt(0, 0), TGridDrawState{gdFixed});
    EXPECT_EQ(stateAt(0, 5), TGridDrawState{gdFixed});
    EXPECT_EQ(stateAt(1, 2), TGridDrawState{gdFocused}) << "the focused cell is not drawn selected";
    EXPECT_EQ(stateAt(2, 3), TGridDrawState{gdSelected});
    EXPECT_EQ(stateAt(3, 3), TGridDrawState{});
    EXPECT_EQ(rects[std::make_pair(2, 3)], Rect(130, 50, 194, 74)) << "whole cell, scrolled by the top row";

    // Focus drawn selected with the option, and no focus without the keyboard focus.
    grid->SetOptions(grid->Options() + TGridOptions{goDrawFocusSelected});
    grid->PaintToImage();
    EXPECT_EQ(stateAt(1, 2), (TGridDrawState{gdFocused, gdSelected}));
    TEdit other(form.get());
    other.SetParent(form.get());
    other.SetBounds(300, 300, 50, 20);
    other.SetFocus();
    grid->PaintToImage();
    EXPECT_EQ(stateAt(1, 2), TGridDrawState{gdSelected});
}

TEST_F(GridTest, StringGridDrawsItsTextsOnlyWithDefaultDrawing)
{
    grid->SetCells(1, 1, QStringLiteral("WWWW"));
    grid->FocusCell(2, 2, true);
    const TRect cell = grid->CellRect(1, 1);
    auto darkPixels = [&](const QImage& img) {
        int n = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(darkPixels(grid->PaintToImage()), 10);
    grid->SetDefaultDrawing(false);
    EXPECT_EQ(darkPixels(grid->PaintToImage()), 0) << "no text, no fill: the owner draws";
}

// ---- Inplace editor ---------------------------------------------------------------------------

TEST_F(GridTest, TypingOpensTheEditorAndEnterStoresTheText)
{
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetCells(2, 3, QStringLiteral("old"));
    std::vector<std::string> sets;
    grid->OnSetEditText = [&](TObject*, int c, int r, const String& v) {
        sets.push_back(Num(c) + "," + Num(r) + "=" + v.toStdString());
    };
    grid->FocusCell(2, 3, true);
    EXPECT_EQ(grid->InplaceEditor(), nullptr) << "made on first use";
    Simulate::Type(grid, QStringLiteral("n"));
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    TInplaceEdit* editor = grid->InplaceEditor();
    EXPECT_TRUE(editor->Visible());
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(editor->Text(), QStringLiteral("n"));
    EXPECT_EQ(editor->BoundsRect(), grid->CellRect(2, 3));
    Simulate::Type(editor, QStringLiteral("ew"));
    Simulate::Key(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("new"));
    EXPECT_EQ(sets, (std::vector<std::string>{"2,3=new"}));

    // F2 opens it with the cell's text; Escape gives the text back; Down leaves the cell.
    Simulate::Key(grid, Qt::Key_F2);
    EXPECT_EQ(editor->Text(), QStringLiteral("new"));
    Simulate::Type(editor, QStringLiteral("xyz"));
    Simulate::Key(editor, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(editor->Text(), QStringLiteral("new"));
    Simulate::Key(editor, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("new"));
    EXPECT_FALSE(editor->Visible());

    // A descendant that says no keeps the editor shut.
    grid->AllowEditor = false;
    Simulate::Type(grid, QStringLiteral("q"));
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(grid->Cells(2, 4), QString());
}

TEST_F(GridTest, EditTextEventsCanChangeWhatTheEditorShows)
{
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetCells(1, 1, QStringLiteral("raw"));
    grid->OnGetEditText = [](TObject*, int, int, String& v) { v = v.toUpper(); };
    grid->OnGetEditMask = [](TObject*, int, int, String& v) { v = QStringLiteral("999"); };
    grid->SetEditorMode(true);
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_EQ(grid->InplaceEditor()->Text(), QStringLiteral("RAW"));
    EXPECT_EQ(grid->InplaceEditor()->EditMask(), QStringLiteral("999"));
    // Unchanged text is not written back.
    grid->SetEditorMode(false);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("raw"));
}

// ---- Selection apart from the current cell ---------------------------------------------------

TEST_F(GridTest, SettingTheSelectionLeavesTheCurrentCellAndItsAnchor)
{
    grid->FocusCell(3, 4, true);
    // A whole row highlighted, as a table form does on a click: the column stays.
    grid->SetSelection(TGridRect{grid->FixedCols(), 4, grid->ColCount() - 1, 4});
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Anchor(), (TGridCoord{3, 4}));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 4, 4, 4}));
    // Given corners in any order.
    grid->SetSelection(TGridRect{4, 6, 2, 5});
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 5, 4, 6}));
    EXPECT_EQ(grid->Col(), 3);

    // Any move of the current cell makes it the block between cell and anchor again.
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 5, 3, 5}));
    // An arrow that cannot move still drops a wider selection.
    grid->FocusCell(4, 5, true);
    grid->SetSelection(TGridRect{1, 5, 4, 5});
    Simulate::Key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Selection(), (TGridRect{4, 5, 4, 5}));

    // Parked outside the grid it highlights nothing and survives count changes.
    grid->SetSelection(TGridRect{grid->ColCount(), grid->RowCount(), grid->ColCount(), grid->RowCount()});
    std::map<std::pair<int, int>, TGridDrawState> states;
    grid->OnDrawCell = [&](TObject*, int c, int r, const TRect&, TGridDrawState st) { states[{c, r}] = st; };
    grid->PaintToImage();
    for (const auto& [cell, st] : states) EXPECT_FALSE(st.Contains(gdSelected)) << cell.first << ":" << cell.second;
    grid->DeleteRows(2, 3);
    EXPECT_EQ(grid->Selection(), (TGridRect{5, 17, 5, 17}));
    grid->SetRowCount(30);
    EXPECT_EQ(grid->Selection(), (TGridRect{5, 30, 5, 30}));

    // A selection cut off by fewer rows shrinks; one wholly beyond falls back to the current cell.
    grid->FocusCell(2, 3, true);
    grid->SetSelection(TGridRect{1, 8, 2, 12});
    grid->SetRowCount(10);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 8, 2, 9}));
    grid->SetSelection(TGridRect{1, 8, 2, 9});
    grid->SetRowCount(6);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));
}

TEST_F(GridTest, TheSelectionFollowsItsRowsThroughInsertDeleteAndMove)
{
    grid->FocusCell(2, 5, true);
    grid->SetSelection(TGridRect{1, 5, 4, 6});
    grid->InsertRows(2, 3);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 8, 4, 9}));
    EXPECT_EQ(grid->Row(), 8);
    grid->DeleteRows(1, 2);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 6, 4, 7}));
    grid->MoveRow(6, 10);
    EXPECT_EQ(grid->Row(), 10);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 6, 4, 10})) << "edges map one by one";
    grid->MoveColumn(4, 1);
    EXPECT_EQ(grid->Col(), 3);
}

// ---- Steps a descendant refines ----------------------------------------------------------------

TEST_F(GridTest, TheSizingDecisionIsAStepADescendantCanRefuseOrMove)
{
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing});
    const int border2 = grid->CellRect(2, 0).Right;
    const int border1 = grid->CellRect(1, 0).Right;

    grid->RefuseSizingCol = 2;
    Simulate::MouseDown(grid, {border2, 10});
    EXPECT_EQ(grid->GridState(), gsNormal) << "refused: no sizing starts";
    Simulate::MouseUp(grid, {border2 + 20, 10});
    EXPECT_EQ(grid->ColWidths(2), 64);

    // Moved: the press on column 1's border sizes column 2.
    grid->RefuseSizingCol = -1;
    grid->ShiftSizingCol = 1;
    Simulate::MouseDown(grid, {border1, 10});
    EXPECT_EQ(grid->GridState(), gsColSizing);
    Simulate::MouseUp(grid, {border1 + 10, 10});
    EXPECT_EQ(grid->ColWidths(1), 64);
    EXPECT_NE(grid->ColWidths(2), 64);
}

TEST_F(GridTest, MovesCarryDataAndWidthsEvenWhenTheMovedStepSkipsInherited)
{
    Fill();
    grid->SetColWidths(1, 71);
    int events = 0;
    grid->OnColumnMoved = [&](TObject*, int, int) { ++events; };
    grid->MovedCallsInherited = false;
    grid->MoveColumn(1, 3);
    EXPECT_EQ(grid->ColumnMoves, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(events, 0) << "the skipped inherited step is what notifies";
    EXPECT_EQ(grid->Cells(3, 4), QStringLiteral("1:4"));
    EXPECT_EQ(grid->ColWidths(3), 71);
    EXPECT_EQ(grid->Cells(1, 4), QStringLiteral("2:4"));

    grid->MovedCallsInherited = true;
    grid->MoveColumn(3, 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(grid->Cells(1, 4), QStringLiteral("1:4"));
    EXPECT_EQ(grid->ColWidths(1), 71);
}

TEST_F(GridTest, DragOverMessageAndScaling)
{
    TObject source;
    TDragOverInfo info{&source, {30, 40}, true};
    grid->Perform(CM_DRAG, WPARAM(dsDragMove), LPARAM(&info));
    EXPECT_FALSE(info.Accept) << "no handler refuses";

    std::vector<std::string> seen;
    grid->OnDragOver = [&](TObject*, TObject* src, int x, int y, TDragState st, bool& accept) {
        seen.push_back(Num(x) + "," + Num(y) + (st == dsDragEnter ? " enter" : " move") + (src == &source ? " src" : ""));
        accept = x < 100;
    };
    grid->Perform(CM_DRAG, WPARAM(dsDragEnter), LPARAM(&info));
    EXPECT_TRUE(info.Accept);
    info.Pos = {150, 40};
    grid->Perform(CM_DRAG, WPARAM(dsDragMove), LPARAM(&info));
    EXPECT_FALSE(info.Accept);
    EXPECT_EQ(seen, (std::vector<std::string>{"30,40 enter src", "150,40 move src"}));

    grid->SetColWidths(2, 50);
    grid->ScaleBy(3, 2);
    EXPECT_EQ(grid->ColWidths(2), 75);
    EXPECT_EQ(grid->ColWidths(1), 96);
    EXPECT_EQ(grid->RowHeights(1), 36);
    EXPECT_EQ(grid->DefaultRowHeight(), 36);
    grid->SetRowCount(25);
    EXPECT_EQ(grid->RowHeights(24), 36) << "new rows take the scaled default";
}

TEST(GridCellStore, RowListsForAGivenWidthCarryCellsBeyondColCount)
{
    TStringGrid g(nullptr);
    g.SetColCount(3);
    TObject marker;
    g.SetCells(4, 2, QStringLiteral("hidden"));
    g.SetObjects(4, 2, &marker);
    g.SetCells(1, 2, QStringLiteral("shown"));
    EXPECT_EQ(g.Rows(2)->Count(), 3);
    auto wide = g.Rows(2, 5);
    ASSERT_EQ(wide->Count(), 5);
    EXPECT_EQ(wide->Strings(4), QStringLiteral("hidden"));
    EXPECT_EQ(wide->Objects(4), &marker);
    g.SetRows(3, *wide, 5);
    EXPECT_EQ(g.Cells(4, 3), QStringLiteral("hidden"));
    EXPECT_EQ(g.Objects(4, 3), &marker);
    EXPECT_EQ(g.Cells(1, 3), QStringLiteral("shown"));
    // A short list empties the rest of the given width.
    TStringList one;
    one.Add(QStringLiteral("x"));
    g.SetRows(3, one, 5);
    EXPECT_EQ(g.Cells(0, 3), QStringLiteral("x"));
    EXPECT_EQ(g.Cells(4, 3), QString());
    EXPECT_EQ(g.Objects(4, 3), nullptr);
    EXPECT_EQ(g.Rows(2, -1)->Count(), 0);
}

// ---- Many rows at once ----------------------------------------------------------------------------

// The current row, the anchor and both edges of the selection each follow
// their own row through a reorder, the selection turned round if need be.
TEST_F(GridTest, ReorderCarriesTheCurrentRowAnchorAndSelectionWithTheirRows)
{
    grid->SetRowCount(10);
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect});
    grid->FocusCell(2, 3, true);
    grid->FocusCell(2, 6, false);
    ASSERT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 6}));
    grid->ReorderRows(2, {8, 7, 6, 5, 4, 3, 2});
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Anchor(), (TGridCoord{2, 7}));
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 4, 2, 7}));
    // Rows outside the block keep their places.
    grid->FocusCell(1, 9, true);
    grid->ReorderRows(2, {3, 2});
    EXPECT_EQ(grid->Row(), 9);
    EXPECT_EQ(grid->Anchor(), (TGridCoord{1, 9}));
}

TEST_F(GridTest, BulkRowOperationsMoveCellsHeightsAndTheCurrentRowInOneChange)
{
    grid->SetRowCount(12);
    for (int r = 0; r < 12; ++r) grid->SetCells(1, r, QString::number(r));
    grid->SetRowHeights(7, 40);
    grid->FocusCell(2, 7, true);
    auto column = [&] {
        std::vector<QString> v;
        for (int r = 0; r < grid->RowCount(); ++r) v.push_back(grid->Cells(1, r));
        return v;
    };

    grid->SizeChanges = 0;
    grid->DeleteRows(2, 4);
    EXPECT_EQ(grid->SizeChanges, 1);
    EXPECT_EQ(column(), (std::vector<QString>{"0", "1", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(grid->RowHeights(3), 40);
    EXPECT_EQ(grid->Row(), 3);

    grid->InsertRows(1, 3);
    EXPECT_EQ(grid->SizeChanges, 2);
    EXPECT_EQ(column(), (std::vector<QString>{"0", "", "", "", "1", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(grid->RowHeights(6), 40);

    // Reversing rows 4 .. 10: row 4 + i takes old row 10 - i.
    std::vector<int> order;
    for (int r = 10; r >= 4; --r) order.push_back(r);
    grid->ReorderRows(4, order);
    EXPECT_EQ(column(), (std::vector<QString>{"0", "", "", "", "11", "10", "9", "8", "7", "6", "1"}));
    EXPECT_EQ(grid->Row(), 8) << "the current cell stays on its row";
    EXPECT_EQ(grid->RowHeights(8), 40);
    EXPECT_EQ(grid->SizeChanges, 2) << "reordering keeps the counts";

    // Deleting past the end stops at the end; deleting everything keeps one row.
    grid->DeleteRows(9, 100);
    EXPECT_EQ(grid->RowCount(), 9);
    grid->DeleteRows(0, grid->RowCount());
    EXPECT_EQ(grid->RowCount(), 1);

    // Bad arguments raise and change nothing.
    grid->SetRowCount(5);
    EXPECT_THROW(grid->ReorderRows(1, {1, 1, 2}), EInvalidGridOperation);
    EXPECT_THROW(grid->ReorderRows(3, {3, 4, 5}), EInvalidGridOperation);
    EXPECT_THROW(grid->DeleteRows(5, 1), EInvalidGridOperation);
    EXPECT_THROW(grid->InsertRows(6, 1), EInvalidGridOperation);
    EXPECT_EQ(grid->RowCount(), 5);
}

// Scattered rows deleted in one pass: the rows between close up in order
// with their heights; the current row follows its row, or goes to the last
// row left when its own was deleted.
TEST_F(GridTest, DeletingAListOfRowsClosesUpTheRestInOrder)
{
    struct Case {
        std::vector<int> rows;
        int current;
        std::vector<QString> left;
        int currentAfter;
    };
    const std::vector<Case> cases = {
        {{2, 3, 7}, 8, {"0", "1", "4", "5", "6", "8", "9"}, 5},
        {{0, 9}, 4, {"1", "2", "3", "4", "5", "6", "7", "8"}, 3},
        {{1, 3, 5, 7, 9}, 5, {"0", "2", "4", "6", "8"}, 4},
        {{4}, 1, {"0", "1", "2", "3", "5", "6", "7", "8", "9"}, 1},
    };
    for (const Case& c : cases) {
        grid->SetRowCount(10);
        for (int r = 0; r < 10; ++r) {
            grid->SetCells(1, r, QString::number(r));
            grid->SetRowHeights(r, 20 + r);
        }
        grid->FocusCell(2, c.current, true);
        grid->DeleteRowList(c.rows);
        std::vector<QString> left;
        for (int r = 0; r < grid->RowCount(); ++r) {
            left.push_back(grid->Cells(1, r));
            EXPECT_EQ(grid->RowHeights(r), 20 + grid->Cells(1, r).toInt()) << r;
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(grid->Row(), c.currentAfter);
        // What was below the grid's rows is gone, not shifted into view.
        EXPECT_EQ(grid->Cells(1, grid->RowCount()), QString());
    }
    // Every row named keeps one; bad lists raise and change nothing.
    grid->SetRowCount(3);
    grid->DeleteRowList({0, 1, 2});
    EXPECT_EQ(grid->RowCount(), 1);
    grid->SetRowCount(5);
    EXPECT_THROW(grid->DeleteRowList({3, 1}), EInvalidGridOperation);
    EXPECT_THROW(grid->DeleteRowList({1, 1}), EInvalidGridOperation);
    EXPECT_THROW(grid->DeleteRowList({5}), EInvalidGridOperation);
    EXPECT_EQ(grid->RowCount(), 5);
}

// The store's row list must come ascending and name each row once; the
// checks the test programs run catch a caller that breaks that, and a
// well-formed list passes them.
TEST(GridCellStore, ARowListOutOfOrderBreaksTheCheckedInvariant)
{
    ASSERT_TRUE(InvariantChecksOn());
    std::vector<std::string> broken;
    InvariantBrokenHandler() = [&](const char* check, const char*, int) { broken.emplace_back(check); };
    struct TCase {
        std::vector<int> Rows;
        bool Breaks;
    };
    const TCase cases[] = {{{1, 3, 4}, false}, {{0}, false}, {{3, 1}, true}, {{2, 2}, true}, {{0, 4, 2}, true}};
    for (const TCase& c : cases) {
        broken.clear();
        TGridCellStore store;
        for (int r = 0; r < 6; ++r) store.SetText(0, r, QString::number(r));
        store.DeleteRowList(c.Rows);
        EXPECT_EQ(broken.size(), c.Breaks ? 1u : 0u) << c.Rows.size();
    }
    InvariantBrokenHandler() = nullptr;
}

TEST(GridCellStore, BulkRowOperationsOnTheStore)
{
    TGridCellStore s;
    for (int i = 0; i < 6; ++i) s.SetText(0, i, QString::number(i));
    s.DeleteRows(1, 2);
    s.InsertRows(2, 2);
    s.ReorderRows(0, {3, 2, 1, 0});
    std::vector<QString> rows;
    for (int i = 0; i < s.RowCapacity(); ++i) rows.push_back(s.Text(0, i));
    EXPECT_EQ(rows, (std::vector<QString>{"", "", "3", "0", "4", "5"}));
    // Rows that hold nothing cost nothing: operations past the kept rows are no-ops.
    s.DeleteRows(50, 10);
    s.InsertRows(50, 10);
    s.ReorderRows(40, {41, 40});
    EXPECT_EQ(s.RowCapacity(), 6);
    // A block that reaches past the kept rows grows them.
    s.ReorderRows(4, {7, 6, 5, 4});
    EXPECT_EQ(s.Text(0, 6), QStringLiteral("5"));
    EXPECT_EQ(s.Text(0, 7), QStringLiteral("4"));
    EXPECT_EQ(s.Text(0, 4), QString());
}

// One long cycle, fixed points, short cycles and a shuffled block: each row
// lands where the order asks. Rows put back among the rest (the block's tail
// merged into its head, as hidden rows come back): interleaved, in front,
// after a run left in place, and a near miss that is no merge.
TEST(GridCellStore, ReorderPutsEveryRowWhereTheOrderSays)
{
    std::vector<int> shuffled(50);
    for (int i = 0; i < 50; ++i) shuffled[std::size_t(i)] = 2 + (i * 17) % 50;
    std::vector<int> interleaved;   // rows 2 .. 26 with rows 27 .. 51 put back between them
    for (int i = 0; i < 25; ++i) {
        interleaved.push_back(2 + i);
        interleaved.push_back(27 + i);
    }
    const std::vector<std::vector<int>> orders = {
        {3, 4, 5, 2}, {2, 3, 4, 5}, {4, 2, 5, 3}, {3, 2, 5, 4}, shuffled, interleaved,
        {6, 7, 2, 3, 4, 5}, {2, 3, 7, 4, 5, 6}, {2, 6, 3, 4, 7, 5}, {2, 6, 4, 3, 7, 5}, {2, 7, 3, 4, 5, 6},
    };
    for (const auto& order : orders) {
        TGridCellStore s;
        for (int r = 0; r < 60; ++r) s.SetText(1, r, QString::number(r));
        s.ReorderRows(2, order);
        for (int i = 0; i < int(order.size()); ++i)
            EXPECT_EQ(s.Text(1, 2 + i), QString::number(order[std::size_t(i)])) << i;
        EXPECT_EQ(s.Text(1, 1), QStringLiteral("1"));
        EXPECT_EQ(s.Text(1, 2 + int(order.size())), QString::number(2 + int(order.size())));
    }
}

// An order that names a row twice or one outside the block is a caller's
// mistake: rows move about, but none is lost or doubled.
TEST(GridCellStore, ReorderByABadOrderLosesNoRow)
{
    const std::vector<std::vector<int>> orders = {{3, 3, 4}, {2, 9, 3}, {4, 4, 4}, {-1, 2, 3}};
    for (const auto& order : orders) {
        TGridCellStore s;
        for (int r = 0; r < 6; ++r) s.SetText(0, r, QString::number(r));
        s.ReorderRows(2, order);
        std::vector<QString> texts;
        for (int r = 0; r < 6; ++r) texts.push_back(s.Text(0, r));
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<QString>{"0", "1", "2", "3", "4", "5"})) << order[0] << order[1];
    }
}

// Reorders one after another, on a store that grew and shrank between them,
// leave every row where its own order put it.
TEST(GridCellStore, ReordersOneAfterAnotherOnAGrowingAndShrinkingStore)
{
    TGridCellStore s;
    std::vector<QString> model;   // what each row should hold
    const auto reverse = [&](int first, int count) {
        std::vector<int> o;
        for (int i = first + count - 1; i >= first; --i) o.push_back(i);
        s.ReorderRows(first, o);
        std::reverse(model.begin() + first, model.begin() + first + count);
    };
    const auto check = [&] {
        ASSERT_EQ(s.RowCapacity(), int(model.size()));
        for (int r = 0; r < int(model.size()); ++r) EXPECT_EQ(s.Text(0, r), model[std::size_t(r)]) << r;
    };
    for (const int rows : {40, 8, 100, 3}) {
        s.Clear();
        model.clear();
        for (int r = 0; r < rows; ++r) {
            s.SetText(0, r, QString::number(r));
            model.push_back(QString::number(r));
        }
        reverse(1, rows - 1);
        check();
        s.DeleteRows(rows / 2, rows);
        model.resize(std::size_t(rows / 2));
        reverse(0, rows / 2);
        check();
    }
}

// Rows of every width share slabs by size: cells keep their texts through
// row and column moves, rows taken out and put back, and rows wider than a
// slab's blocks; the slabs of a dropped large table go back to the system.
TEST(GridCellStore, RowsOfManyWidthsKeepTheirCellsAndGiveTheirMemoryBack)
{
    const std::size_t before = SlabsSettled();
    {
        TGridCellStore s;
        auto text = [](int c, int r) { return QStringLiteral("%1:%2").arg(c).arg(r); };
        // Widths from 1 to 200 cells: small blocks, large ones, and heap ones.
        for (int r = 0; r < 400; ++r)
            for (int c = 0; c <= (r * 7) % 200; ++c) s.SetText(c, r, text(c, r));
        TGridCellStore::Row taken = s.TakeRow(10);
        s.DeleteRows(0, 5);              // row 10 is now 5, row 11 is 6
        s.PutRow(500, std::move(taken));
        s.InsertColumn(0);               // column c is now c + 1
        s.MoveRow(6, 0);
        for (int c = 0; c <= (11 * 7) % 200; ++c) EXPECT_EQ(s.Text(c + 1, 0), text(c, 11)) << c;
        for (int c = 0; c <= (10 * 7) % 200; ++c) EXPECT_EQ(s.Text(c + 1, 500), text(c, 10)) << c;
        EXPECT_EQ(s.Text(0, 500), QString());
        EXPECT_EQ(s.Text(1, 6), QString());     // its place was left empty
        EXPECT_EQ(s.Text(200, 57 - 5), text(199, 57)) << "the widest row";
    }
    if (!SlabsCounted) GTEST_SKIP() << "the slabs' give-back needs the slabs, which this build replaces by the heap";
    // Rows enough to span many more slabs than the spares kept.
    constexpr int LargeRows = 160'000;
    auto largeTable = [](TObject* marker) {
        TGridCellStore s;
        for (int r = 0; r < LargeRows; ++r) s.SetObject(12, r, marker);
        EXPECT_GT(GridCellSlabs::SlabCount(), SparesHeld + 2);
        for (int r = 0; r < LargeRows; r += 997) {
            EXPECT_EQ(s.Object(12, r), marker);
            EXPECT_EQ(s.Object(11, r), nullptr) << "a reused slab leaked an old cell into row " << r;
        }
    };
    // A large table spans many slabs; once it is gone and they have stayed
    // unused a moment, at most a few spares stay held, the rest given back
    // to the system.
    const TSlabsKept kept(Briefly);
    TObject first, second;
    largeTable(&first);
    EXPECT_LE(SlabsSettled(), before + SparesHeld);
    const std::size_t mapped = GridCellSlabs::SlabCount() + GridCellSlabs::LazySlabCount();
    EXPECT_GT(GridCellSlabs::LazySlabCount(), 0u);
    // Built again, it takes the slabs given back before mapping new ones.
    largeTable(&second);
    EXPECT_LE(SlabsSettled(), before + SparesHeld);
    EXPECT_EQ(GridCellSlabs::SlabCount() + GridCellSlabs::LazySlabCount(), mapped);
}

// A table built as soon as a large one is dropped, as a reload does, writes
// into the emptied slabs: none goes back and none is mapped between the two.
// Left unused, they go back without the program doing anything more.
TEST(GridCellStore, ATableBuiltRightAfterALargeOneGoesTakesItsEmptiedSlabs)
{
    if (!SlabsCounted) GTEST_SKIP() << "the slabs' give-back needs the slabs, which this build replaces by the heap";
    constexpr int Rows = 320'000;
    auto build = [](TGridCellStore& s, TObject* marker) {
        for (int r = 0; r < Rows; ++r) s.SetObject(12, r, marker);
    };
    const std::size_t before = SlabsSettled();
    TObject first, second;
    std::size_t held = 0, lazy = 0;
    {
        const TSlabsKept kept(std::chrono::minutes(1));
        {
            TGridCellStore s;
            build(s, &first);
            held = GridCellSlabs::SlabCount();
            lazy = GridCellSlabs::LazySlabCount();
            ASSERT_GT(held, before + 8) << "the table is not large enough to show the give-back";
        }
        EXPECT_GT(GridCellSlabs::PendingSlabCount(), 8u) << "the emptied slabs stay for a moment";
        EXPECT_EQ(GridCellSlabs::LazySlabCount(), lazy);
        TGridCellStore s;
        build(s, &second);
        EXPECT_LE(GridCellSlabs::SlabCount() + GridCellSlabs::LazySlabCount(), held + lazy)
            << "the second table took the first one's slabs, mapping none";
        EXPECT_EQ(GridCellSlabs::LazySlabCount(), lazy) << "and none went back between the two";
        for (int r = 0; r < Rows; r += 991) {
            ASSERT_EQ(s.Object(12, r), &second) << r;
            ASSERT_EQ(s.Object(11, r), nullptr) << "a reused slab leaked an old cell into row " << r;
        }
    }
    // Kept for the usual time again, and then briefly: both wake the giver.
    const TSlabsKept kept(Briefly);
    EXPECT_LE(SlabsSettled(), before + SparesHeld);
    EXPECT_GT(GridCellSlabs::LazySlabCount(), lazy);
}

// A table built from a large one's emptied slabs more slowly than they are
// kept, as a large file's load is, takes every one of them: the slabs it has
// not reached yet stay while it goes on taking, and none is given back to be
// cleared afresh for it.
TEST(GridCellStore, ATableBuiltSlowerThanSlabsAreKeptStillTakesThemAll)
{
    if (!SlabsCounted) GTEST_SKIP() << "the slabs' give-back needs the slabs, which this build replaces by the heap";
    constexpr int Rows = 320'000;
    constexpr int Steps = 12;
    const std::size_t before = SlabsSettled();
    TObject first, second;
    std::size_t held = 0, lazy = 0;
    {
        // Each step takes a slab or more and pauses well within the time
        // kept (with room for a loaded machine's slower step); all of them
        // together take longer.
        const TSlabsKept kept(std::chrono::milliseconds(1500));
        {
            TGridCellStore s;
            for (int r = 0; r < Rows; ++r) s.SetObject(12, r, &first);
            held = GridCellSlabs::SlabCount();
            lazy = GridCellSlabs::LazySlabCount();
            ASSERT_GT(held, before + 2 * Steps) << "the table is not large enough to show the give-back";
        }
        TGridCellStore s;
        for (int step = 0; step < Steps; ++step) {
            for (int r = step * Rows / Steps; r < (step + 1) * Rows / Steps; ++r) s.SetObject(12, r, &second);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            // Half built, past the time kept since the first table went.
            if (step == Steps / 2) {
                EXPECT_GT(GridCellSlabs::PendingSlabCount(), 0u) << "the slabs not taken yet went back";
                EXPECT_EQ(GridCellSlabs::LazySlabCount(), lazy) << "slabs went back while the table still took them";
            }
        }
        EXPECT_LE(GridCellSlabs::SlabCount() + GridCellSlabs::LazySlabCount(), held + lazy)
            << "the second table mapped slabs of its own";
        for (int r = 0; r < Rows; r += 991) ASSERT_EQ(s.Object(12, r), &second) << r;
    }
    const TSlabsKept kept(Briefly);
    EXPECT_LE(SlabsSettled(), before + SparesHeld);
}

// Tables of seeded random sizes, each past the spares, built while the one
// before is still held and then dropped, some dropping half their rows
// first, while the giver hands emptied slabs back at once on its own thread,
// beside one table that lives throughout: the giver never takes a slab a
// table holds, so every cell reads as written.
TEST(GridCellStore, TablesBuiltAndDroppedWhileSlabsGoBackKeepTheirCells)
{
    const TSlabsKept kept(std::chrono::milliseconds(0));
    std::mt19937 rng(91021);
    struct Table {
        std::unique_ptr<TGridCellStore> Store;
        int Rows = 0, Cols = 0, Round = 0, Shift = 0;   // row r holds what was written to row r + Shift
    };
    auto text = [](int c, int r, int round) {
        return QString::number(r * 8 + c).leftJustified(24 + (r * 7 + c) % 72, QChar(u'a' + round % 26));
    };
    auto check = [&](const Table& t, const char* when) {
        for (int r = int(rng() % 61); r < t.Rows - t.Shift; r += 61)
            for (int c = 0; c < t.Cols; ++c)
                ASSERT_EQ(t.Store->Text(c, r), text(c, r + t.Shift, t.Round)) << when << " round " << t.Round << ' ' << r;
    };
    Table lasting{std::make_unique<TGridCellStore>(), 20'000, 2, -1, 0};
    for (int r = 0; r < lasting.Rows; ++r)
        for (int c = 0; c < lasting.Cols; ++c) lasting.Store->SetText(c, r, text(c, r, -1));
    Table previous;
    for (int round = 0; round < 12; ++round) {
        Table t{std::make_unique<TGridCellStore>(), 20'000 + int(rng() % 60'000), 2 + int(rng() % 4), round, 0};
        for (int r = 0; r < t.Rows; ++r)
            for (int c = 0; c < t.Cols; ++c) t.Store->SetText(c, r, text(c, r, round));
        if (previous.Store) {
            check(previous, "held");
            previous.Store.reset();
        }
        check(t, "built");
        if (rng() % 2) {   // emptying slabs under the rows that stay
            t.Shift = t.Rows / 2;
            t.Store->DeleteRows(0, t.Shift);
            check(t, "half deleted");
        }
        check(lasting, "lasting");
        previous = std::move(t);
    }
}

// The process's resident bytes (the second figure of statm, in pages).
static long long ResidentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    char line[128] = {};   // seven numbers: far inside
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    long long size = 0, resident = 0;
    if (!read || std::sscanf(line, "%lld %lld", &size, &resident) != 2) return -1;
    return resident * sysconf(_SC_PAGESIZE);
}

// Once a large table goes, its memory goes back to the system: slabs past
// the few spares and the heap's freed texts alike, even with something
// allocated after the table holding the heap's top. A table built again
// afterwards reads as written.
TEST(GridCellStore, ALargeTableFreedHandsItsMemoryBackAndOneBuiltAfterReadsRight)
{
    if (!SlabsCounted) GTEST_SKIP() << "a sanitizer's heap keeps freed memory in quarantine";
    struct Case {
        int Chars, Rows;   // about 120 MB of cells each
    };
    constexpr int Cols = 10;
    constexpr long long MB = 1 << 20;
    // What may stay: the spare slabs kept for the next table, and some slack.
    constexpr long long Held = static_cast<long long>(GridCellSlabs::SpareSlabs * GridCellSlabs::SlabBytes) + 16 * MB;
    const TSlabsKept kept(Briefly);
    for (const Case k : {Case{8, 250'000}, Case{40, 100'000}, Case{200, 25'000}}) {
        SCOPED_TRACE(k.Chars);
        auto text = [&](int c, int r, char fill) {
            QString t(k.Chars, QChar::fromLatin1(fill));
            const QString n = QString::number(r * Cols + c);
            t.replace(0, std::min<qsizetype>(n.size(), k.Chars), n.left(k.Chars));
            return t;
        };
        auto fill = [&](TGridCellStore& s, char with) {
            s.SetRowRoom(Cols);
            s.ReserveRows(k.Rows);
            for (int r = 0; r < k.Rows; ++r)
                for (int c = 0; c < Cols; ++c) s.SetText(c, r, text(c, r, with));
        };
        AwaitGiveBack();
        const long long before = ResidentBytes();
        ASSERT_GT(before, 0);
        QString after;   // made after the table, still held when it goes
        {
            auto s = std::make_unique<TGridCellStore>();
            fill(*s, 'a');
            ASSERT_GT(ResidentBytes() - before, Held + 24 * MB) << "the table is not large enough to show the give-back";
            after = text(1, 2, 'z');
        }
        AwaitGiveBack();
        EXPECT_LE(ResidentBytes() - before, Held);
        {
            TGridCellStore s;
            fill(s, 'b');
            for (int r = 0; r < k.Rows; r += 997)
                for (int c = 0; c < Cols; ++c) ASSERT_EQ(s.Text(c, r), text(c, r, 'b')) << c << ' ' << r;
            EXPECT_EQ(s.Text(Cols, 3), QString()) << "a reused slab leaked an old cell";
            EXPECT_EQ(s.Text(0, k.Rows), QString());
        }
        EXPECT_EQ(after, text(1, 2, 'z'));
        AwaitGiveBack();
        EXPECT_LE(ResidentBytes() - before, Held);
    }
}

// ---- Repainting only what is invalid -------------------------------------------------------

TEST_F(GridTest, ARepaintDrawsOnlyTheCellsThatMeetTheInvalidArea)
{
    Fill();
    grid->PaintToImage();
    SpyOnDrawnCells();
    const auto paint = [this] { return PaintInvalid(); };
    paint();   // whatever was pending from the set-up

    grid->InvalidateCell(2, 3);
    EXPECT_EQ(paint(), (std::vector<std::pair<int, int>>{{2, 3}}));
    grid->SetCells(3, 5, QStringLiteral("new"));
    EXPECT_EQ(paint(), (std::vector<std::pair<int, int>>{{3, 5}}));
    // Two cells far apart: two cells, not the block between them.
    grid->InvalidateCell(1, 1);
    grid->InvalidateCell(3, 7);
    EXPECT_EQ(paint(), (std::vector<std::pair<int, int>>{{1, 1}, {3, 7}}));
    // A fixed cell, and a cell out of view costs nothing.
    grid->InvalidateCell(0, 2);
    grid->InvalidateCell(2, 19);
    EXPECT_EQ(paint(), (std::vector<std::pair<int, int>>{{0, 2}}));
    // A row covers its visible cells.
    grid->InvalidateRow(4);
    EXPECT_EQ(paint().size(), 5u);
    // Painted whole, every visible cell is drawn.
    drawnCells.clear();
    grid->PaintToImage();
    EXPECT_EQ(drawnCells.size(), 5u * 10u);
}

// A descendant whose cells draw past their lines, or draw a block of cells
// as one, has a part repainted as a whole paint draws it: the cells whose
// drawing reaches the part are drawn too, in the order of a whole paint, and
// a block from its first cell, however little of it the part takes.
TEST_F(GridTest, ARepaintDrawsWhatReachesTheInvalidAreaAndABlockFromItsFirstCell)
{
    Fill();
    SpyOnDrawnCells();
    const auto paint = [this] { return PaintInvalid(); };
    for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
        SCOPED_TRACE(mode == TBiDiMode::bdLeftToRight ? "left to right" : "right to left");
        grid->SetBiDiMode(mode);
        grid->Reach = 0;
        grid->Area = {-1, -1, -1, -1};
        grid->PaintToImage();
        paint();
        grid->Reach = 2;
        grid->InvalidateCell(2, 3);
        EXPECT_EQ(paint(), (TCells{{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}}));
        grid->Reach = 0;
        grid->Area = {1, 5, 2, 6};
        grid->InvalidateCell(2, 6);
        EXPECT_EQ(paint(), (TCells{{1, 5}, {2, 5}, {1, 6}, {2, 6}})) << "a cell of the block repaints all of it";
        // A part of the block's last cell asked for by pixels: the block still starts at its first.
        const TRect last = grid->CellRect(2, 6);
        grid->InvalidateRect(TRect{last.Left + 2, last.Top + 2, last.Left + 6, last.Top + 6});
        EXPECT_EQ(paint(), (TCells{{1, 5}, {2, 5}, {1, 6}, {2, 6}}));
        grid->InvalidateCell(3, 6);
        EXPECT_EQ(paint(), (TCells{{3, 6}})) << "the cell beside the block stands alone";
    }
}

// Writing a cell off screen asks for no repaint; every change that brings
// the row into view must make a later write to it repaint it again.
TEST_F(GridTest, AWriteRepaintsARowBroughtIntoViewByAnyChange)
{
    const std::vector<std::pair<const char*, std::function<void(TSpyGrid&)>>> cases = {
        {"scrolled down", [](TSpyGrid& g) { g.SetTopRow(8); }},
        {"window made taller", [](TSpyGrid& g) { g.SetBounds(0, 0, g.Width(), 20 * 25 + 40); }},
        {"rows above made shorter", [](TSpyGrid& g) { for (int r = 1; r < 12; ++r) g.SetRowHeights(r, 5); }},
        {"default height lowered", [](TSpyGrid& g) { g.SetDefaultRowHeight(8); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        form = std::make_unique<TForm>(nullptr);
        SetUp();
        Fill();
        const int row = 12;
        SpyOnDrawnCells();
        const auto painted = [this] { return PaintInvalid(); };
        painted();
        grid->SetCells(2, row, QStringLiteral("unseen"));
        EXPECT_EQ(painted(), (std::vector<std::pair<int, int>>{}));
        change(*grid);
        painted();
        ASSERT_FALSE(grid->CellRect(2, row).IsEmpty());
        grid->SetCells(2, row, QStringLiteral("seen"));
        EXPECT_EQ(painted(), (std::vector<std::pair<int, int>>{{2, row}}));
    }
}

} // namespace
