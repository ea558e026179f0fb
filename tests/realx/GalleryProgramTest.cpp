// The gallery program as a user starts it (build/bin/gallery, its own
// process, every window it opens, no test seam inside), driven by a real
// pointer and real keys on a real X server. Cells are read as a user reads
// them: the cell's editor opened (F2), its text selected and copied, the
// clipboard read by the test. Where a cell stands in a window is asked of
// the same window built here and never shown: the program draws its windows
// by the same code.

#include "tests/realx/RealX.h"
#include "tests/realx/RealXProcess.h"

#include "examples/gallery/GalleryEditors.h"
#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"
#include "platform/StdCtrls.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const QString kGallery = QStringLiteral(QUILLMER_BUILD_DIR "/bin/gallery");
const QString kSentinel = QStringLiteral("(the test's own clipboard)");

class RealXGalleryProgram : public ::testing::Test {
protected:
    std::unique_ptr<TRealXProgram> gallery;

    void SetUp() override
    {
        QString why;
        gallery = TRealXProgram::Start(kGallery, {}, why);
        if (!gallery) GTEST_SKIP() << why.toStdString();
    }

    // The middle of a cell in its window's client coordinates.
    static QPoint Middle(TZvStringGrid* Grid, int Col, int Row)
    {
        const TRect r = Grid->CellRect(Col, Row);
        return {Grid->Left() + (r.Left + r.Right) / 2, Grid->Top() + (r.Top + r.Bottom) / 2};
    }

    static QPoint BoxAt(TCheckBox* Box) { return {Box->Left() + 10, Box->Top() + Box->Height() / 2}; }

    // What the focused editor holds: all of it selected and copied.
    QString EditorText()
    {
        RealXClipboard::Put(kSentinel);
        if (!gallery->Keys({"ctrl+a", "ctrl+c"})) return QStringLiteral("(keys failed)");
        return RealXClipboard::WaitForOther(kSentinel);
    }

    // What a cell holds: clicked, its editor opened, copied, and closed unchanged.
    QString CellText(const QString& Window, const QPoint& At)
    {
        if (!gallery->Click(Window, At) || !gallery->Keys({"F2"})) return QStringLiteral("(click failed)");
        const QString text = EditorText();
        gallery->Keys({"Escape"});
        return text;
    }
};

// A refused change ended by a click on another cell, in the program a user
// starts: the box "Refuse the next change" ticked with the pointer, a click
// on the cell, the keys typed, a click on another cell of the grid. The
// check refuses; the editor stays on its own cell with the typed text and
// the focus, the clicked cell keeps its text. Enter then stores the typed
// text into the edited cell alone; Escape instead leaves both as they were.
// The editors read here copy their text with Ctrl+C; a number spin and the
// calculator take no control characters, so theirs are read by the table of
// editor kinds offscreen, where the held click lets the grid's timers tick.
TEST_F(RealXGalleryProgram, ARefusedClickKeepsTheEditorOnItsCellAndTheClickedCellUntouched)
{
    // The windows as the program makes them, for their layout and first texts.
    TGalleryEditorsForm editors(nullptr);
    struct Case {
        const char* Name;
        QString Window;
        TZvStringGrid* Grid;
        TCheckBox* Refuse;
        int Col, Row, ClickedRow;
        QStringList Keys;
        QString Typed;
    };
    const QString editorsTitle = editors.Caption();
    const Case cases[] = {
        {"text", editorsTitle, editors.TextGrid, editors.RefuseOnce, 1, 1, 3, {"a", "b", "c"}, QStringLiteral("abc")},
        {"combo", editorsTitle, editors.TextGrid, editors.RefuseOnce, 2, 1, 3, {"x", "y"}, QStringLiteral("xy")},
        {"edit button", editorsTitle, editors.Grid, editors.RefuseOnce, 6, 1, 3, {"x", "y"}, QStringLiteral("xy")},
    };
    for (const Case& c : cases) {
        String before = c.Grid->Cells(c.Col, c.Row);
        const String clickedBefore = c.Grid->Cells(c.Col, c.ClickedRow);
        for (const char* ending : {"Escape", "Return"}) {
            SCOPED_TRACE(std::string(c.Name) + ", then " + ending);
            ASSERT_TRUE(gallery->Activate(c.Window)) << gallery->Log().toStdString();
            // The option first, with the pointer, as a user sets it.
            ASSERT_TRUE(gallery->Click(c.Window, BoxAt(c.Refuse)));
            ASSERT_TRUE(gallery->Click(c.Window, Middle(c.Grid, c.Col, c.Row)));
            ASSERT_TRUE(gallery->Keys(c.Keys));
            ASSERT_TRUE(gallery->Click(c.Window, Middle(c.Grid, c.Col, c.ClickedRow)));
            // The editor kept the focus and the typed value (a calculator shows it in its own number format).
            const QString held = EditorText();
            EXPECT_TRUE(held.contains(c.Typed)) << held.toStdString();
            ASSERT_TRUE(gallery->Keys({ending}));
            const bool enter = std::string(ending) == "Return";
            const String expected = enter ? held : before;
            EXPECT_EQ(CellText(c.Window, Middle(c.Grid, c.Col, c.ClickedRow)), clickedBefore)
                << "the clicked cell changed";
            EXPECT_EQ(CellText(c.Window, Middle(c.Grid, c.Col, c.Row)), expected);
            before = expected;
        }
    }
}

// A modal table form stays above the windows it blocks, whichever way the
// user reaches for one of them: picked from a task list, or its title bar
// clicked.
TEST_F(RealXGalleryProgram, AModalFormStaysAboveTheWindowsItBlocks)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        GTEST_SKIP() << "xprop is not installed (scripts/quillmer.sh test installs x11-utils)";
    const QString forms = QStringLiteral("Quillmer gallery: table forms");
    const QString blocked = QStringLiteral("Quillmer gallery");
    ASSERT_TRUE(gallery->Activate(forms)) << gallery->Log().toStdString();
    // "BACnet client table", the forms window's eleventh button.
    ASSERT_TRUE(gallery->Click(forms, QPoint(160, 24 + 48 * 10 + 16)));
    const QList<unsigned long> modal = gallery->WaitWindows(1, QStringLiteral("^Set BACnet Access$"));
    ASSERT_EQ(modal.size(), 1) << "the form did not open";
    const unsigned long main = gallery->Window(blocked);
    ASSERT_NE(main, 0u);
    const auto modalAbove = [&] {
        const QList<unsigned long> stack = TRealXProgram::Stacking();
        return stack.contains(main) && stack.indexOf(modal.front()) > stack.indexOf(main);
    };
    EXPECT_TRUE(modalAbove());
    ASSERT_TRUE(gallery->Pick(blocked));
    EXPECT_TRUE(modalAbove()) << "picked from a task list";
    // Above the client area: the window manager's title bar.
    ASSERT_TRUE(gallery->Click(main, QPoint(120, -10)));
    EXPECT_TRUE(modalAbove()) << "its title bar clicked";
    EXPECT_EQ(gallery->Windows(QStringLiteral("^Set BACnet Access$")), modal) << "the form stays open";
}

} // namespace
