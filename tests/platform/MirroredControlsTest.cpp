// Controls drawn by the window system's widgets under each BiDiMode: where
// their parts stand (a combo's arrow, an edit's text, a check box's box) and
// which way their text reads, as their pictures show.

#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/StdCtrls.h"
#include "tests/common/InkSides.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace InkSides;

// The control kinds the first test builds; the left-justified check box differs from the plain one
// only by its alignment, which the test expects to put the box on the side opposite the plain
// one's.
enum class TKind { Edit, ListCombo, EditCombo, CheckBox, LeftJustifiedCheckBox, Radio };

// Gives the kind's name for SCOPED_TRACE messages only; "?" covers a value outside the enum.
const char* KindName(TKind k)
{
    switch (k) {
    case TKind::Edit: return "edit";
    case TKind::ListCombo: return "list combo";
    case TKind::EditCombo: return "edit combo";
    case TKind::CheckBox: return "check box";
    case TKind::LeftJustifiedCheckBox: return "left-justified check box";
    case TKind::Radio: return "radio button";
    }
    return "?";
}

// Gives the mode's name for trace messages; "?" covers a value outside the enum.
const char* ModeName(TBiDiMode m)
{
    switch (m) {
    case TBiDiMode::bdLeftToRight: return "left to right";
    case TBiDiMode::bdRightToLeft: return "right to left";
    case TBiDiMode::bdRightToLeftNoAlign: return "right to left, no align";
    case TBiDiMode::bdRightToLeftReadingOnly: return "right to left, reading only";
    }
    return "?";
}

// Each test gets its own form, owned through unique_ptr and destroyed when the test ends; controls
// are made with it as owner and parent.
struct MirroredControls : ::testing::Test {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);

    // Builds one control of the given kind at 10,10, 120 by 24, on the form; the caller deletes
    // it. Edits and the editable combo get the text "W!", whose letter and trailing punctuation
    // come out in opposite orders under left-to-right and right-to-left reading; the list combo
    // and the boxes get no text, so only their arrow or box is judged.
    TWinControl* Make(TKind kind)
    {
        TWinControl* c = nullptr;
        switch (kind) {
        case TKind::Edit: {
            auto* e = new TEdit(form.get());
            e->SetText(QStringLiteral("W!"));
            c = e;
            break;
        }
        case TKind::ListCombo: {
            auto* b = new TComboBox(form.get());
            b->SetStyle(TComboBoxStyle::csDropDownList);
            c = b;
            break;
        }
        case TKind::EditCombo: {
            auto* b = new TComboBox(form.get());
            b->SetStyle(TComboBoxStyle::csDropDown);
            b->SetText(QStringLiteral("W!"));
            c = b;
            break;
        }
        case TKind::CheckBox:
        case TKind::LeftJustifiedCheckBox: {
            auto* b = new TCheckBox(form.get());
            if (kind == TKind::LeftJustifiedCheckBox) b->SetAlignment(TAlignment::taLeftJustify);
            c = b;
            break;
        }
        case TKind::Radio: c = new TRadioButton(form.get()); break;
        }
        // Every case of the switch sets c, so this call has a control for each TKind value.
        c->SetParent(form.get());
        c->SetBounds(10, 10, 120, 24);
        return c;
    }
};

// Each kind under each mode, the mode given before the window exists and
// after it shows: a mirrored control puts its parts on the other side, any
// right-to-left mode turns the reading, and the two do not go together in
// the modes named for keeping the alignment.
TEST_F(MirroredControls, EachKindStandsAndReadsAsItsBiDiModeSays)
{
    const TBiDiMode modes[] = {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft, TBiDiMode::bdRightToLeftNoAlign,
                               TBiDiMode::bdRightToLeftReadingOnly};
    const TKind kinds[] = {TKind::Edit,     TKind::ListCombo,
                           TKind::EditCombo, TKind::CheckBox,
                           TKind::LeftJustifiedCheckBox, TKind::Radio};
    // The form is shown before any control exists, so each control made later belongs to a visible
    // window.
    form->SetBounds(0, 0, 200, 60);
    form->Show();
    // Six kinds, four modes and two timings give 48 controls, each built fresh and deleted at the
    // end of its pass so no earlier mode carries over.
    for (TKind kind : kinds)
        for (TBiDiMode mode : modes)
            for (bool afterShowing : {false, true}) {
                SCOPED_TRACE(std::string(KindName(kind)) + ", " + ModeName(mode) +
                             (afterShowing ? ", set while shown" : ", set before the window"));
                TWinControl* c = Make(kind);
                // Turning the direction is no typing.
                int keys = 0, changes = 0;
                // The counters are captured by reference and checked after the picture; the key
                // handler is set on every kind, the change handlers only where the control type
                // has one.
                c->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++keys; };
                if (auto* e = dynamic_cast<TEdit*>(c)) e->OnChange = [&](TObject*) { ++changes; };
                if (auto* b = dynamic_cast<TComboBox*>(c)) b->OnChange = [&](TObject*) { ++changes; };
                // Handle() forces the window into being and ProcessMessages lets it show, so the
                // mode below reaches a live window; without this branch the mode is given before
                // any window exists.
                if (afterShowing) {
                    c->Handle();
                    Application->ProcessMessages();
                    // A turn there and back first: a mode set twice lands where it is set once.
                    c->SetBiDiMode(TBiDiMode::bdRightToLeft);
                    c->SetBiDiMode(TBiDiMode::bdLeftToRight);
                }
                // In the before-window case this is the first mode the control ever gets, and the
                // Handle() call next creates its window.
                c->SetBiDiMode(mode);
                QWidget* w = c->Handle();
                Application->ProcessMessages();
                // Only bdRightToLeft mirrors the parts; every mode but bdLeftToRight reads right
                // to left, so NoAlign and ReadingOnly expect turned reading with unmirrored parts.
                const bool mirrored = mode == TBiDiMode::bdRightToLeft;
                const bool rtlReading = mode != TBiDiMode::bdLeftToRight;
                const QImage picture = w->grab().toImage();
                switch (kind) {
                case TKind::Edit:
                    EXPECT_EQ(InkSide(picture, 3), mirrored ? "right" : "left");
                    EXPECT_EQ(ReadingOf(picture, 3), rtlReading ? "right to left" : "left to right");
                    break;
                case TKind::ListCombo:
                    // A list combo has no text, so its only ink beside the frame is the arrow.
                    EXPECT_EQ(InkSide(picture, 3), mirrored ? "left" : "right") << "the arrow";
                    break;
                case TKind::EditCombo: {
                    // The editable combo's line edit is painted over with the background colour in
                    // a copy of the picture, leaving only the arrow's ink there; the text is then
                    // judged from the line edit's own picture.
                    QLineEdit* line = static_cast<QComboBox*>(w)->lineEdit();
                    ASSERT_NE(line, nullptr);
                    QImage box = picture;
                    QPainter(&box).fillRect(line->geometry(), QColor::fromRgb(Background(box)));
                    EXPECT_EQ(InkSide(box, 3), mirrored ? "left" : "right") << "the arrow";
                    const QImage text = line->grab().toImage();
                    // The text is expected on the side opposite the arrow in both layouts.
                    EXPECT_EQ(InkSide(text, 0), mirrored ? "right" : "left") << "the text";
                    EXPECT_EQ(ReadingOf(text, 0), rtlReading ? "right to left" : "left to right");
                    break;
                }
                case TKind::CheckBox:
                case TKind::Radio:
                    // A plain check box or radio button draws its box at the left, and at the
                    // right when mirrored.
                    EXPECT_EQ(InkSide(picture, 0), mirrored ? "right" : "left") << "the box";
                    break;
                case TKind::LeftJustifiedCheckBox:
                    EXPECT_EQ(InkSide(picture, 0), mirrored ? "left" : "right") << "the box";
                    break;
                }
                // Changing the mode, before or after the window exists, must fire no key or change
                // event and must not mark the edit as modified.
                EXPECT_EQ(keys, 0);
                EXPECT_EQ(changes, 0);
                if (auto* e = dynamic_cast<TEdit*>(c)) {
                    EXPECT_FALSE(e->Modified());
                }
                // Deleting the control here keeps the form holding at most one test control at a
                // time.
                delete c;
            }
}

// An edit's alignment given after its mode: a mirrored edit mirrors it, one
// that only reads right to left keeps the side the alignment names.
TEST_F(MirroredControls, AnEditsAlignmentFollowsTheMirrorOnly)
{
    form->SetBounds(0, 0, 200, 60);
    form->Show();
    // Each case pairs a mode and an alignment with the side the text is expected on: bdRightToLeft
    // swaps the side the alignment names, ReadingOnly and NoAlign keep it.
    struct Case {
        TBiDiMode mode;
        TAlignment alignment;
        const char* side;
    } cases[] = {
        {TBiDiMode::bdLeftToRight, TAlignment::taLeftJustify, "left"},
        {TBiDiMode::bdLeftToRight, TAlignment::taRightJustify, "right"},
        {TBiDiMode::bdRightToLeft, TAlignment::taLeftJustify, "right"},
        {TBiDiMode::bdRightToLeft, TAlignment::taRightJustify, "left"},
        {TBiDiMode::bdRightToLeftReadingOnly, TAlignment::taLeftJustify, "left"},
        {TBiDiMode::bdRightToLeftReadingOnly, TAlignment::taRightJustify, "right"},
        {TBiDiMode::bdRightToLeftNoAlign, TAlignment::taRightJustify, "right"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(ModeName(k.mode)) +
                     (k.alignment == TAlignment::taLeftJustify ? ", left justified" : ", right justified"));
        auto* e = new TEdit(form.get());
        e->SetParent(form.get());
        e->SetBounds(10, 10, 120, 24);
        e->SetText(QStringLiteral("W!"));
        // The window exists before the mode and then the alignment are set, so both changes reach
        // a live window, in that order.
        QWidget* w = e->Handle();
        e->SetBiDiMode(k.mode);
        e->SetAlignment(k.alignment);
        Application->ProcessMessages();
        EXPECT_EQ(InkSide(w->grab().toImage(), 3), k.side);
        delete e;
    }
}

// The text editor over a cell reads and aligns as its grid, whichever way
// the grid's mode was set last (the editor is made once and kept).
TEST_F(MirroredControls, AGridsTextEditorReadsAndAlignsAsItsGrid)
{
    // A default column width of 120 gives cell 1,1 room for "W!" to stand visibly at one side;
    // goEditing lets the in-place editor open.
    auto* grid = new TStringGrid(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 300, 200);
    grid->SetDefaultColWidth(120);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetCells(1, 1, QStringLiteral("W!"));
    form->SetBounds(0, 0, 320, 220);
    form->Show();
    // bdRightToLeft comes first and again last, so the kept editor is checked turning to each
    // other mode and then back.
    const TBiDiMode modes[] = {TBiDiMode::bdRightToLeft, TBiDiMode::bdLeftToRight,
                               TBiDiMode::bdRightToLeftReadingOnly, TBiDiMode::bdRightToLeft};
    for (TBiDiMode mode : modes) {
        SCOPED_TRACE(ModeName(mode));
        // The editor is closed before the grid's mode changes and reopened on cell 1,1 after, so
        // each pass sees it opened under the new mode.
        grid->SetEditorMode(false);
        grid->SetBiDiMode(mode);
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetEditorMode(true);
        TInplaceEdit* editor = grid->InplaceEditor();
        ASSERT_NE(editor, nullptr);
        // The opened text stands selected: a plain picture of it reads better.
        editor->Deselect();
        Application->ProcessMessages();
        // The editor takes the grid's mode as its own.
        EXPECT_EQ(editor->BiDiMode(), mode);
        const QImage picture = editor->Handle()->grab().toImage();
        // Only full right to left puts the text at the right; ReadingOnly keeps it at the left but
        // still reads right to left.
        EXPECT_EQ(InkSide(picture, 3), mode == TBiDiMode::bdRightToLeft ? "right" : "left");
        EXPECT_EQ(ReadingOf(picture, 3), mode == TBiDiMode::bdLeftToRight ? "left to right" : "right to left");
        // Opening, deselecting and reopening the editor must leave the cell's text as set.
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("W!"));
    }
}

} // namespace
