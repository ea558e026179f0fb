// A table form's cell editors driven by a real pointer and real keys on a
// real X server, as a user edits a configuration.

#include "tests/realx/RealX.h"
#include "tests/realx/RealXProcess.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "grid/ZvColumnGrid.h"
#include "grid/editors/ZvCellEditor.h"
#include "tables/snmptrap/USNMP_Trap_Access.h"
#include "tables/snmptrap/USNMP_Trap_AccessFiles.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kGallery = QStringLiteral(QUILLMER_BUILD_DIR "/bin/gallery");
const QString kFormsWindow = QStringLiteral("Quillmer gallery: table forms");
const QPoint kSNMPTrapButton{160, 40};   // the table forms window's first button

class RealXTableForm : public ::testing::Test {
protected:
    TTestSeams seams;
    TempFolder folder;

    void SetUp() override
    {
        if (!RealXStage()) GTEST_SKIP() << "no real X server: " << RealXMissing().toStdString();
        Reset_Program_State();
        Load_Default_Texts();
        Software_Code = Built_In_Software_Code;
        File_SNMP_Trap = folder.File(QStringLiteral("SNMP_Trap.xml"));
    }
    void TearDown() override { Reset_Program_State(); }
};

// The trap form's Community Name is an editable combo holding "quenta". Two
// clicks right of the text, the second one on the editor the first opened
// (apart in time and place, no double click), put the caret after the text:
// "xy" typed then goes after it.
TEST_F(RealXTableForm, TypingIntoTheCommunityNameComboGoesAfterItsText)
{
    auto form = std::make_unique<TFSNMP_Trap_Access>(nullptr);
    form->AfterConstruction();
    form->FormShow(nullptr);
    TZvColumnGrid* grid = form->ACG_SNMP_Read;
    constexpr int row = 1;
    ASSERT_EQ(grid->Cells(TR_Community, row), QStringLiteral("quenta"));
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    const TRect cell = grid->CellRect(grid->DisplColIndex(TR_Community), row);
    const TPoint at{cell.Left + 70, (cell.Top + cell.Bottom) / 2};   // right of the text, short of the button
    // The first click far enough from the second not to make a double click of the two.
    ASSERT_TRUE(RealX::Click(grid, {at.X - 12, at.Y}));
    ASSERT_TRUE(RealX::WaitFor([&] { return grid->Row() == row && grid->RealColIndex(grid->Col()) == TR_Community; }));
    ASSERT_TRUE(RealX::Click(grid, at));
    TWinControl* editor = nullptr;
    ASSERT_TRUE(RealX::WaitFor([&] {
        TZvCellEditor* open = grid->EditActive() ? grid->CellEditor(grid->CurrentEditor()) : nullptr;
        editor = open ? open->EditorControl() : nullptr;
        return editor && RealX::HasFocus(editor);
    })) << "no combo opened";
    ASSERT_TRUE(RealX::Keys({"x", "y", "Return"}));
    EXPECT_TRUE(RealX::WaitFor([&] { return grid->Cells(TR_Community, row) == QStringLiteral("quentaxy"); }))
        << grid->Cells(TR_Community, row).toStdString();
    form->Hide();
}

// The same in the gallery program as a user starts it, the form opened by its
// button.
TEST_F(RealXTableForm, TypingIntoTheProgramsCommunityNameComboGoesAfterItsText)
{
    // The form as the program lays it out, for where the cell stands.
    auto layout = std::make_unique<TFSNMP_Trap_Access>(nullptr);
    layout->AfterConstruction();
    layout->FormShow(nullptr);
    TZvColumnGrid* grid = layout->ACG_SNMP_Read;
    constexpr int row = 1;
    ASSERT_EQ(grid->Cells(TR_Community, row), QStringLiteral("quenta"));
    const String title = layout->Caption();
    layout->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layout->Handle()->window()));
    const TRect cell = grid->CellRect(grid->DisplColIndex(TR_Community), row);
    const auto inForm = [&](int x) {
        return grid->Handle()->mapTo(layout->Handle()->window(), QPoint(x, (cell.Top + cell.Bottom) / 2));
    };
    // Right of the text, short of the button; the first click far enough from the second.
    const QPoint first = inForm(cell.Left + 58), second = inForm(cell.Left + 70);
    const QPoint enterRowTwo = inForm(cell.Left + 20) + QPoint(0, cell.Bottom - cell.Top);
    layout->Hide();

    QString why;
    std::unique_ptr<TRealXProgram> gallery = TRealXProgram::Start(kGallery, {}, why);
    if (!gallery) GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(gallery->Activate(kFormsWindow)) << gallery->Log().toStdString();
    ASSERT_TRUE(gallery->Click(kFormsWindow, kSNMPTrapButton));
    ASSERT_TRUE(gallery->Activate(title)) << "the form did not open";
    ASSERT_TRUE(gallery->Click(title, first));
    ASSERT_TRUE(gallery->Click(title, second));
    ASSERT_TRUE(gallery->Keys({"x", "y", "Return"}));
    // The cell read back: clicked again, the editor's text selected and copied.
    const QString sentinel = QStringLiteral("(the test's own clipboard)");
    RealXClipboard::Put(sentinel);
    ASSERT_TRUE(gallery->Click(title, enterRowTwo));
    ASSERT_TRUE(gallery->Click(title, first));
    ASSERT_TRUE(gallery->Click(title, second));
    ASSERT_TRUE(gallery->Keys({"ctrl+a", "ctrl+c"}));
    EXPECT_EQ(RealXClipboard::WaitForOther(sentinel), QStringLiteral("quentaxy"));
    gallery->Keys({"Escape"});
}

} // namespace
