// The configurator's dialogs and table forms on a real X server, driven
// through their own modal loops with a real pointer and real keys: the
// focus a window opens with, an option ticked in the Software Options
// dialog before the table it changes is edited, and Escape. Results are read
// from the windows and the program's state.

#include "tests/realx/RealX.h"

#include "core/UAbout.h"
#include "core/UConfigStore.h"
#include "core/UNew_Project.h"
#include "core/UOpenConf.h"
#include "core/UParGen.h"
#include "core/USoftOptions.h"
#include "core/ZvPushButton.h"
#include "grid/ZvGrid.h"
#include "platform/ComCtrls.h"
#include "platform/Files.h"
#include "platform/StdCtrls.h"
#include "tables/common/UTableForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class RealXForms : public ProgramStateFixture {
protected:
    TTestSeams Seams;
    TempFolder Folder;
    // The program's main window, which the dialogs are opened from.
    TForm Desk{nullptr};

    void SetUp() override
    {
        if (!RealXStage()) GTEST_SKIP() << "no real X server: " << RealXMissing().toStdString();
        ProgramStateFixture::SetUp();
        Desk.SetCaption(QStringLiteral("Quillmer"));
        Desk.SetBounds(0, 0, 400, 300);
        ASSERT_TRUE(RealX::ShowActive(&Desk));
        Program_Path = Folder.Path();
        Set_Program_Folders();
        ASSERT_TRUE(ForceDirectories(Folder.File(QStringLiteral("PROJECTS/Plant"))));
        Open_Configuration(QStringLiteral("Plant"));
        Set_Files();
        // A configuration that names its BACnet type, as the communication settings leave it.
        Folder.Write(QStringLiteral("PROJECTS/Plant/ParGen.xml"), "<ParGen><BACnet_Type>0</BACnet_Type></ParGen>");
    }

    static TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

    // Runs Work inside the form's real modal loop once the window manager
    // has made the window active; the loop then ends with what the window
    // decided, or mrAbort when Work left it open.
    TModalResult Drive(TCustomForm& form, const std::function<void()>& work)
    {
        Seams.AnswerModal(
            [&](TCustomForm& f) {
                if (!RealX::Activate(&f)) {
                    ADD_FAILURE() << "the window never became active";
                    return;
                }
                work();
                RealX::Settle();
            },
            mrAbort);
        // The dialog opens from the program's main window, which has the
        // activation back once it closes, so that each opening is news to the
        // window manager.
        EXPECT_TRUE(RealX::Activate(&Desk)) << "the main window never became active";
        TModalLoopGuard guard(form, 30000);
        return form.ShowModal();
    }
};

// Each table form opens with the grid of its table in front focused, also
// after a showing that closed with the focus on a row button; Down then
// moves the row, as the user's first key does.
TEST_F(RealXForms, EachFormOpensWithItsGridFocusedAndDownMovesTheRow)
{
    for (const TTableFormKind& kind : Table_Form_Kinds()) {
        SCOPED_TRACE(kind.Name);
        std::unique_ptr<TTableForm> form(kind.Make(nullptr));
        form->AfterConstruction();
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            TZvStringGrid* grid = nullptr;
            bool focused = false;
            int before = -1, after = -1;
            Drive(*form, [&] {
                grid = dynamic_cast<TZvStringGrid*>(form->ActiveControl());
                if (!grid) return;
                focused = RealX::WaitFor([&] { return RealX::HasFocus(grid); }, 3000);
                before = grid->Row();
                RealX::Keys({QStringLiteral("Down")});
                // A busy machine may take the key past the first settling.
                RealX::WaitFor([&] { return grid->Row() != before; }, 3000);
                after = grid->Row();
                // The user leaves with the focus on a row button.
                TZvPushButton* button = form->Btn_InsRow->Visible() ? form->Btn_InsRow : form->Btn_OK;
                button->SetFocus();
                form->SetModalResult(mrCancel);
            });
            ASSERT_TRUE(grid) << "the window opened with the focus on no grid";
            EXPECT_TRUE(focused);
            EXPECT_EQ(after, before + 1);
        }
    }
}

// The jump option ticked with the pointer in the Software Options dialog
// (its tab clicked, the box clicked, OK clicked); then in the SNMP manager's
// table one Enter after typing stores the text and moves to the next cell.
TEST_F(RealXForms, TheEnterOptionTickedByPointerMovesAfterOneEnter)
{
    ASSERT_FALSE(Enable_Jump_Field_Tables);
    auto options = std::make_unique<TFSoftOptions>(nullptr);
    options->AfterConstruction();
    TModalResult chosen = Drive(*options, [&] {
        TPageControl* pages = options->PC_Options;
        const int index = options->TS_Soft_Settings->PageIndex();
        ASSERT_TRUE(RealX::Click(pages, Middle(pages->TabRect(index))));
        ASSERT_TRUE(RealX::WaitFor([&] { return options->CB_Soft_Set_Jump_Table->Showing(); }));
        ASSERT_TRUE(RealX::Click(options->CB_Soft_Set_Jump_Table, {8, options->CB_Soft_Set_Jump_Table->Height() / 2}));
        ASSERT_TRUE(RealX::WaitFor([&] { return options->CB_Soft_Set_Jump_Table->Checked(); }));
        ASSERT_TRUE(RealX::Click(options->Btn_OK, {10, 10}));
    });
    ASSERT_EQ(chosen, mrOk);
    ASSERT_TRUE(Enable_Jump_Field_Tables);

    for (const TTableFormKind& kind : Table_Form_Kinds()) {
        if (std::string(kind.Name) != "TFSNMPManagerAccess" && std::string(kind.Name) != "TFDALI_Access") continue;
        SCOPED_TRACE(kind.Name);
        std::unique_ptr<TTableForm> form(kind.Make(nullptr));
        form->AfterConstruction();
        TZvStringGrid* grid = nullptr;
        int col = 0, to_col = -1, to_row = -1;
        String stored;
        Drive(*form, [&] {
            TTableGrid& t = form->Table(0);
            grid = t.Grid;
            for (int c = 1; c < int(t.Layout->Columns.size()) && !col; ++c)
                if (t.Layout->Columns[std::size_t(c)].Editor == TEditorType::edNormal && !grid->IsHiddenColumn(c))
                    col = c;
            if (!col) return;
            if (auto* sheet = dynamic_cast<TTabSheet*>(grid->Parent()); sheet && sheet->PageControl()) {
                TPageControl* pages = sheet->PageControl();
                RealX::Click(pages, Middle(pages->TabRect(sheet->PageIndex())));
                RealX::WaitFor([&] { return grid->Showing(); });
            }
            const int shown = grid->DisplColIndex(col);
            RealX::Click(grid, Middle(grid->CellRect(shown, 1)));
            RealX::WaitFor([&] { return grid->Col() == shown && grid->Row() == 1; });
            RealX::Keys({QStringLiteral("7"), QStringLiteral("Return")});
            RealX::Settle();
            stored = grid->GetCellEx(col, 1);
            to_col = grid->Col();
            to_row = grid->Row();
            form->SetModalResult(mrCancel);
        });
        ASSERT_TRUE(grid);
        ASSERT_GT(col, 0) << "no plain text column";
        const int shown = grid->DisplColIndex(col);
        const bool last = shown == grid->ColCount() - 1;
        EXPECT_EQ(stored, QStringLiteral("7"));
        EXPECT_EQ(to_col, last ? 1 : shown + 1);
        EXPECT_EQ(to_row, last ? 2 : 1);
    }
}

// Escape closes each dialog as its Cancel button does, from the control the
// dialog opens with, unless that control is a button (About, Software
// Options open on one), which keeps Escape to itself.
TEST_F(RealXForms, EscapeClosesEachDialog)
{
    struct TDialog {
        const char* Name;
        std::function<TForm*()> Make;
    };
    std::vector<std::unique_ptr<TForm>> made;
    const auto keep = [&](TForm* form) {
        made.emplace_back(form);
        form->AfterConstruction();
        return form;
    };
    std::vector<TDialog> dialogs = {
        {"Create New Configuration", [&] { return keep(new TFNew_Project(nullptr)); }},
        {"Open Configuration", [&] { return keep(new TFOpenConf(nullptr)); }},
        {"Set Communication", [&] { return keep(new TFParGen(nullptr)); }},
        {"About", [&] { return keep(new TFAbout(nullptr)); }},
        {"Software Options", [&] { return keep(new TFSoftOptions(nullptr)); }},
    };
    for (const TTableFormKind& kind : Table_Form_Kinds())
        dialogs.push_back({kind.Name, [&, kind] { return keep(kind.Make(nullptr)); }});
    for (const TDialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.Name);
        TForm* form = dialog.Make();
        bool onButton = false;
        const TModalResult result = Drive(*form, [&] {
            TWinControl* active = form->ActiveControl();
            onButton = active && active->ClassName().toUpper().contains(QStringLiteral("BUTTON"));
            RealX::Keys({QStringLiteral("Escape")});
        });
        // A focused button keeps Escape from the cancel button, as it keeps Enter from the default one.
        if (onButton) {
            EXPECT_EQ(result, mrAbort) << "a focused button let Escape through";
        } else {
            EXPECT_TRUE(result == mrCancel || result == mrOk) << "still open after Escape: " << result;
            EXPECT_NE(result, mrAbort);
        }
    }
}

} // namespace
