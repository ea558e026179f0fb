// What the pointer grabs and drags in a grid laid out right to left stands
// where the columns run from: the selection's grip at its bottom-left, the
// sizing line of a fixed column at the border the pointer holds, the arrows
// and the snapshot of a column being moved, a dragged selection's snapshot,
// the drop-down lists of the cell editors. Each is checked in both
// directions: left to right nothing changes.

#include "grid/ZvGrid.h"
#include "grid/editors/ZvGridCombo.h"
#include "grid/editors/ZvCellEditor.h"
#include "grid/services/ZvHTMLHintWindow.h"

#include "platform/DateTimePicker.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "tests/grid/PressFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TBiDiMode Directions[] = {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft};

const char* NameOf(TBiDiMode Mode) { return Mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl"; }

struct MirroredPointer : TPressFixture {
    // Where a client pixel stands counted along the columns, and back.
    int Mirror(int X) const { return grid->ClientWidth() - 1 - X; }
};

// Pixels of one colour in a box of a picture.
int CountOf(const QImage& img, const TRect& box, QRgb colour)
{
    int n = 0;
    for (int y = std::max(0, box.Top); y < std::min(img.height(), box.Bottom); ++y)
        for (int x = std::max(0, box.Left); x < std::min(img.width(), box.Right); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

// The selection's frame runs round the selected cells as they stand, its grip
// at the corner where the selection ends along the columns; a drag from the
// grip, where it shows, resizes the selection. Right to left the frame is the
// mirror of the left-to-right one, pixel for pixel.
TEST_F(MirroredPointer, TheSelectionsGripStandsAtItsLastCornerAndADragFromItResizes)
{
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->SetSelectionRectangleColor(clRed);
    grid->OnSelectionResize = [this](TObject*, TGridRect o, TGridRect n) {
        Note(QStringLiteral("resize %1,%2-%3,%4 to %5,%6-%7,%8")
                 .arg(o.Left).arg(o.Top).arg(o.Right).arg(o.Bottom).arg(n.Left).arg(n.Top).arg(n.Right).arg(n.Bottom));
    };
    QImage shown[2];
    for (TBiDiMode mode : Directions) {
        SCOPED_TRACE(NameOf(mode));
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        grid->SetBiDiMode(mode);
        grid->SetSelection({1, 1, 2, 2});
        QApplication::processEvents();
        const QImage img = grid->PaintToImage().convertToFormat(QImage::Format_RGB32);
        shown[rtl] = img;
        // The grip is the corner where the frame's colour lies thickest.
        const TRect box = grid->BoxRect(1, 1, 2, 2);
        const TRect corners[] = {{box.Left, box.Top, box.Left + 6, box.Top + 6},
                                 {box.Right - 6, box.Top, box.Right, box.Top + 6},
                                 {box.Left, box.Bottom - 6, box.Left + 6, box.Bottom},
                                 {box.Right - 6, box.Bottom - 6, box.Right, box.Bottom}};
        const int expected = rtl ? 2 : 3;
        for (int k = 0; k < 4; ++k) {
            const int ink = CountOf(img, corners[k], qRgb(255, 0, 0));
            // A corner of the two-pixel frame holds at most 20 of its 36 pixels.
            if (k == expected) EXPECT_GT(ink, 20) << "the grip at corner " << k;
            else EXPECT_LE(ink, 20) << "no grip at corner " << k;
        }
        const TRect grip = corners[expected];
        const TPoint at{(grip.Left + grip.Right) / 2, (grip.Top + grip.Bottom) / 2};
        Simulate::MouseMove(grid, at);
        EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msResize);
        log.clear();
        Simulate::MouseDown(grid, at);
        EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2})) << "the press keeps the selection";
        Simulate::MouseMove(grid, At(3, 4), Qt::LeftButton);
        Simulate::MouseUp(grid, At(3, 4));
        EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 4}));
        EXPECT_EQ(log, (std::vector<String>{"resize 1,1-2,2 to 1,1-3,4"}));
        // The same corner of the other side is no grip.
        const TRect other = corners[rtl ? 3 : 2];
        grid->SetSelection({1, 1, 2, 2});
        QApplication::processEvents();
        Simulate::MouseMove(grid, {(other.Left + other.Right) / 2, (other.Top + other.Bottom) / 2});
        EXPECT_NE(grid->MouseSelectMode(), TMouseSelectMode::msResize);
    }
    // The frame right to left is the left-to-right one turned round, apart
    // from the dotted focus frame of the current cell; the fixed row and
    // column beside it keep their light from the top left.
    grid->SetBiDiMode(TBiDiMode::bdLeftToRight);
    const TRect box = grid->BoxRect(1, 1, 2, 2);
    const TRect focus = grid->CellRect(1, 1);
    int differ = 0;
    for (int y = box.Top; y < box.Bottom + 3; ++y)
        for (int x = grid->CellRect(0, 1).Right; x < box.Right + 3; ++x) {
            if (x >= focus.Left && x < focus.Right && y >= focus.Top && y < focus.Bottom) continue;
            differ += shown[0].pixel(x, y) != shown[1].pixel(Mirror(x), y);
        }
    EXPECT_EQ(differ, 0);
}

// A normal column is sized by its border at the end along the columns: the
// sizing event, the hint and the release all take the width from the edge
// the column starts at: a drag 10 pixels on from the line after an 80-pixel
// column makes it 90.
TEST_F(MirroredPointer, ANormalColumnsSizingWidthIsMeasuredFromWhereItStarts)
{
    grid->SetOptions(grid->Options() + goColSizing);
    grid->SetHintShowSizing(true);
    std::vector<int> widths;
    grid->OnColumnSizing = [&](TObject*, int c, int w) { widths.push_back(c == 2 ? w : -c); };
    for (TBiDiMode mode : Directions) {
        SCOPED_TRACE(NameOf(mode));
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        grid->SetBiDiMode(mode);
        grid->SetColWidths(2, 80);
        QApplication::processEvents();
        widths.clear();
        // The line after column 2 along the columns, and 10 pixels further.
        const int line = rtl ? grid->CellRect(2, 0).Left - 1 : grid->CellRect(2, 0).Right;
        const int y = 5;
        const TPoint press{line, y}, to{rtl ? line - 10 : line + 10, y};
        Simulate::MouseMove(grid, press);
        Simulate::MouseDown(grid, press);
        Simulate::MouseMove(grid, to, Qt::LeftButton);
        ASSERT_FALSE(widths.empty());
        EXPECT_EQ(widths.back(), 90);
        ASSERT_TRUE(grid->ScrollHintWindow());
        EXPECT_EQ(grid->ScrollHintWindow()->Caption(), QStringLiteral("cw=<b>90</b>"));
        Simulate::MouseUp(grid, to);
        EXPECT_EQ(grid->ColWidths(2), 90);
    }
}

// A fixed column's border is found where it shows: at the fixed column's
// left edge where the columns run from the right. The sizing line follows
// the pointer, the sizing event and the release take the width along the
// columns.
TEST_F(MirroredPointer, AFixedColumnIsSizedByTheBorderWhereItShows)
{
    grid->MouseActions()->SetSizeFixedCol(true);
    grid->SetHintShowSizing(true);
    std::vector<int> sizing;
    grid->OnColumnSizing = [&](TObject*, int, int w) { sizing.push_back(w); };
    for (TBiDiMode mode : Directions) {
        SCOPED_TRACE(NameOf(mode));
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        grid->SetBiDiMode(mode);
        grid->SetColWidths(0, 80);
        QApplication::processEvents();
        sizing.clear();
        // The pixel of the line after the fixed column, and 25 pixels further along the columns.
        const int line = rtl ? Mirror(80) : 80;
        const int y = At(1, 3).Y;
        const TPoint press{line, y}, to{rtl ? line - 25 : line + 25, y};
        // The other side of the fixed column is no border.
        Simulate::MouseMove(grid, {rtl ? line + 79 : line - 79, y});
        Simulate::MouseDown(grid, {rtl ? line + 79 : line - 79, y});
        Simulate::MouseMove(grid, to, Qt::LeftButton);
        Simulate::MouseUp(grid, to);
        EXPECT_EQ(grid->ColWidths(0), 80) << "nothing sized from the far edge";
        grid->SetSelection({1, 1, 1, 1});
        Simulate::MouseMove(grid, press);
        Simulate::MouseDown(grid, press);
        Simulate::MouseMove(grid, to, Qt::LeftButton);
        ASSERT_FALSE(sizing.empty());
        EXPECT_EQ(sizing.back(), 105);
        ASSERT_TRUE(grid->ScrollHintWindow());
        EXPECT_EQ(grid->ScrollHintWindow()->Caption(), QStringLiteral("cw=<b>105</b>"));
        // The dotted line stands at the pointer: it turns the white of the body cells dark.
        const QImage img = grid->PaintToImage();
        int dark = 0;
        for (int r = 2; r < 5; ++r)
            for (int yy = grid->CellRect(2, r).Top + 1; yy < grid->CellRect(2, r).Bottom - 1; ++yy)
                dark += qGray(img.pixel(to.X, yy)) < 64;
        EXPECT_GT(dark, 10);
        Simulate::MouseUp(grid, to);
        EXPECT_EQ(grid->ColWidths(0), 105);
        const TRect fixed = grid->CellRect(0, 1);
        EXPECT_EQ(rtl ? fixed.Right : fixed.Left, rtl ? grid->ClientWidth() : 0) << "the fixed column keeps its edge";
    }
}

namespace {

// The picture a snapshot form of the grid's cells carries.
QImage SnapshotPicture(TForm* Form)
{
    for (int i = 0; Form && i < Form->ComponentCount(); ++i)
        if (auto* image = dynamic_cast<TImage*>(Form->Components(i)))
            return image->Picture()->Image().convertToFormat(QImage::Format_RGB32);
    return {};
}

// Where a snapshot's picture stands in the grid's own picture, on the row
// one pixel below the top of the snapshot's first cell; -1 when nowhere.
int SnapshotLeft(const QImage& Grid, const QImage& Shot, int Top)
{
    for (int x = 0; x + Shot.width() <= Grid.width(); ++x)
        if (Grid.copy(x, Top, Shot.width(), Shot.height()) == Shot) return x;
    return -1;
}

// Every cell a colour of its own, so that a piece of the grid's picture is found in one place only.
void ColourEachCell(TZvStringGrid* Grid)
{
    Grid->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush* ABrush, TFont*) {
        ABrush->SetColor(TColor(0x203040 + ACol * 0x2A0000 + ARow * 0x000C1A));
    };
}

} // namespace

// A column being moved: its snapshot holds the column's cells as they show,
// cut one pixel inside the cells' start edge and with the line at their end;
// the arrows mark the target's start edge when it lies before the moved
// column and its end edge after it.
TEST_F(MirroredPointer, AMovedColumnsArrowsAndSnapshotKeepToTheColumnsDirection)
{
    grid->SetOptions(grid->Options() + goColMoving);
    grid->DragDropSettings()->SetShowCells(true);
    ColourEachCell(grid);
    for (TBiDiMode mode : Directions) {
        SCOPED_TRACE(NameOf(mode));
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        grid->SetBiDiMode(mode);
        QApplication::processEvents();
        Simulate::MouseMove(grid, At(2, 0));
        Simulate::MouseDown(grid, At(2, 0));
        const QImage whole = grid->PaintToImage().convertToFormat(QImage::Format_RGB32);
        Simulate::MouseMove(grid, At(3, 0), Qt::LeftButton);
        Simulate::MouseMove(grid, At(4, 0), Qt::LeftButton);
        // The arrows mark the target the move before found.
        Simulate::MouseMove(grid, {At(4, 0).X + 1, At(4, 0).Y}, Qt::LeftButton);
        ASSERT_EQ(grid->GridState(), gsColMoving);

        const QImage shot = SnapshotPicture(grid->MoveSnapshot());
        ASSERT_FALSE(shot.isNull());
        // Its body cells: the header may show the press.
        const TRect moved = grid->CellRect(2, 0);
        const int body = grid->CellRect(2, 1).Top - moved.Top;
        const int left = SnapshotLeft(whole, shot.copy(0, body, shot.width(), shot.height() - body - 2),
                                      moved.Top + 1 + body);
        ASSERT_GE(left, 0) << "the snapshot is a piece of what the grid shows";
        if (rtl) EXPECT_EQ(left + shot.width(), moved.Right - 1);
        else EXPECT_EQ(left, moved.Left + 1);

        TArrowWindow* up = grid->ArrowWindow(TArrowDirection::arrUp);
        TArrowWindow* down = grid->ArrowWindow(TArrowDirection::arrDown);
        ASSERT_TRUE(up && up->Visible());
        const TRect after = grid->CellRect(4, 0);
        EXPECT_EQ(up->Left() + 5, rtl ? after.Left : after.Right) << "the end edge of a later column";
        EXPECT_EQ(down->Left(), up->Left());
        Simulate::MouseMove(grid, At(1, 0), Qt::LeftButton);
        Simulate::MouseMove(grid, {At(1, 0).X + 1, At(1, 0).Y}, Qt::LeftButton);
        const TRect before = grid->CellRect(1, 0);
        EXPECT_EQ(up->Left() + 5, rtl ? before.Right : before.Left) << "the start edge of an earlier column";
        Simulate::MouseUp(grid, At(2, 0));
        EXPECT_EQ(grid->MoveSnapshot(), nullptr);
    }
}

// A selection dragged out of the grid carries a snapshot of its cells, cut
// as a moved column's is, beside the pointer: its left edge 4 pixels right
// of it, or, in a grid laid out right to left, its right edge the width of
// the fixed column past it.
TEST_F(MirroredPointer, ADraggedSelectionsSnapshotStandsBesideThePointerOnItsSide)
{
    grid->SetOptions(grid->Options() - goEditing);
    grid->Navigation()->SetAllowClipboardAlways(true);
    grid->DragDropSettings()->SetOleDropSource(true);
    grid->DragDropSettings()->SetShowCells(true);
    grid->SetColWidths(0, 50);
    ColourEachCell(grid);
    const TPoint pointer{300, 200};
    struct Seen {
        TRect bounds;
        QImage picture, grid;
    } seen;
    seams.PlayDrag = [&](const TDragRequest& r, std::uint32_t& effect) {
        SetCursorPosition(pointer);
        r.Source->QueryContinueDrag(false, MK_LBUTTON);
        for (int i = 0; i < grid->ComponentCount(); ++i)
            if (auto* shot = dynamic_cast<TForm*>(grid->Components(i)); shot && shot->Visible())
                seen = {Bounds(shot->Left(), shot->Top(), shot->Width(), shot->Height()), SnapshotPicture(shot),
                        grid->PaintToImage().convertToFormat(QImage::Format_RGB32)};
        effect = DROPEFFECT_NONE;
        return std::int32_t(DRAGDROP_S_CANCEL);
    };
    for (TBiDiMode mode : Directions) {
        SCOPED_TRACE(NameOf(mode));
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        grid->SetBiDiMode(mode);
        grid->SetSelection({1, 1, 2, 2});
        QApplication::processEvents();
        seen = {};
        const TPoint from = At(1, 1);
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(from.X, from.Y));
        grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(from.X, from.Y + 10));
        grid->Perform(WM_LBUTTONUP, 0, MakeLParam(from.X, from.Y + 10));
        ASSERT_FALSE(seen.picture.isNull()) << "the snapshot shows while the drag runs";
        if (rtl) EXPECT_EQ(seen.bounds.Right, pointer.X + 50);
        else EXPECT_EQ(seen.bounds.Left, pointer.X + 4);
        EXPECT_EQ(seen.bounds.Top, pointer.Y + 4);
        // The selected cells, cut one pixel inside their start edge; the second row, away from the focus frame.
        const TRect first = grid->CellRect(1, 1), second = grid->CellRect(1, 2);
        const int down = second.Top - first.Top;
        const int left = SnapshotLeft(seen.grid, seen.picture.copy(0, down, seen.picture.width(), second.Height() - 2),
                                      first.Top + 1 + down);
        ASSERT_GE(left, 0) << "the snapshot is a piece of what the grid shows";
        if (rtl) EXPECT_EQ(left + seen.picture.width(), first.Right - 1);
        else EXPECT_EQ(left, first.Left + 1);
    }
}

// A cell editor's own drop-down hangs below its cell from the edge the
// columns start at: the left one, or the right one in a grid laid out right
// to left, where it would otherwise leave the screen from the left one.
TEST_F(MirroredPointer, ACellEditorsListHangsFromTheCellsStartEdge)
{
    seams.SetMonitors({{{0, 0, 1200, 900}, {0, 0, 1200, 880}, true}});
    grid->MouseActions()->SetDirectComboDrop(true);
    grid->MouseActions()->SetDirectDateDrop(true);
    grid->SetOptions(grid->Options() + goEditing);
    TEditorType kind = TEditorType::edNormal;
    grid->OnGetEditorType = [&](TObject*, int, int, TEditorType& e) {
        e = kind;
        if (kind != TEditorType::edComboList && kind != TEditorType::edComboEdit) return;
        grid->ClearComboString();
        for (const char* entry : {"one", "an entry much wider than its cell", "three"})
            grid->AddComboString(QString::fromLatin1(entry));
    };
    grid->SetCells(1, 2, DateToStr(EncodeDate(2026, 3, 10)));
    grid->SetCells(3, 2, DateToStr(EncodeDate(2026, 3, 10)));
    // The list of an open editor, on the screen; empty while none is down.
    const auto dropped = [&]() -> QRect {
        if (kind == TEditorType::edDateEdit) {
            auto* picker = dynamic_cast<TDateTimePicker*>(grid->CellEditor(kind)->EditorControl());
            return picker && picker->Calendar() ? picker->Calendar()->geometry() : QRect();
        }
        TGridCombo* combo = grid->ComboEditor();
        auto* box = combo ? qobject_cast<QComboBox*>(combo->Handle()) : nullptr;
        return box && box->view()->isVisible() ? box->view()->window()->geometry() : QRect();
    };
    struct Case {
        const char* name;
        TEditorType kind;
    } kinds[] = {{"list", TEditorType::edComboList}, {"combo", TEditorType::edComboEdit}, {"date", TEditorType::edDateEdit}};
    for (const Case& k : kinds) {
        kind = k.kind;
        for (int formLeft : {400, 0}) {
            form->SetLeft(formLeft);
            for (TBiDiMode mode : Directions) {
                SCOPED_TRACE(QStringLiteral("%1, form at %2, %3").arg(k.name).arg(formLeft).arg(NameOf(mode)).toStdString());
                const bool rtl = mode == TBiDiMode::bdRightToLeft;
                grid->SetBiDiMode(mode);
                // The column nearest the screen's left edge in either direction.
                const int col = rtl ? 3 : 1;
                grid->SetCol(col);
                grid->SetRow(2);
                grid->SetFocus();
                QApplication::processEvents();
                Simulate::Key(grid, Qt::Key_F2);
                QApplication::processEvents();
                const QRect list = dropped();
                ASSERT_TRUE(list.isValid()) << "the list is down";
                const TRect cell = grid->CellRect(col, 2);
                const TPoint cellLeft = grid->ClientToScreen(TPoint{cell.Left, cell.Top});
                const TPoint cellRight = grid->ClientToScreen(TPoint{cell.Right, cell.Top});
                ASSERT_GT(list.width(), cell.Width() + 40) << "wider than its cell";
                EXPECT_GE(list.top(), cellLeft.Y + cell.Height() - 2) << "below the cell";
                if (!rtl) EXPECT_NEAR(list.left(), cellLeft.X, 2) << "from the cell's left edge";
                else if (cellRight.X - list.width() >= 0)
                    EXPECT_NEAR(list.left() + list.width(), cellRight.X, 2) << "from the cell's right edge";
                else
                    EXPECT_NEAR(list.left(), cellLeft.X, 2) << "from the left edge, where the right one leaves the screen";
                Simulate::Key(grid->CellEditor(kind) ? grid->CellEditor(kind)->EditorControl() : grid, Qt::Key_Escape);
                if (dropped().isValid()) Simulate::Key(grid->CellEditor(kind)->EditorControl(), Qt::Key_Escape);
                grid->HideInplaceEdit();
                QApplication::processEvents();
            }
        }
    }
}
