// The grid's edit-button editor and the drop-down edit hold one kind of button
// part: each kind's button paints in its part's colours, by the pointer's state.

#include "dropdowns/base/ZvCustomDropDown.h"
#include "grid/editors/ZvEditBtn.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "tests/common/TestSeams.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

TEST(EditButtonParts, EachKindPaintsItsButtonInThePartsColoursByPointerState)
{
    TTestSeams seams;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 200);
    auto* edit = new TAsgEditBtn(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 160, 24);
    auto* drop = new TZvCustomDropDown(form.get());
    drop->SetParent(form.get());
    drop->SetBounds(10, 60, 160, 21);
    form->Show();
    QApplication::processEvents();

    struct TKind {
        const char* Name;
        TZvEditButtonPart* Part;
        TZvHotSpeedButton* Button;
    };
    const TKind kinds[] = {
        {"edit button", edit->ButtonPart(), edit->ButtonPart()->Button()},
        {"drop-down", drop->Button(), drop->Button()->Button()},
    };
    const TColor rest = 0x203040, hot = 0x506070;
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.Name);
        k.Part->SetButtonColor(rest);
        k.Part->SetButtonColorHot(hot);
        // Right of the middle and near the top: clear of the glyph, the caption and a left border line.
        const auto face = [&] {
            const QImage shot = k.Button->PaintToImage();
            return QColor(shot.pixel(shot.width() - 3, 2));
        };
        EXPECT_EQ(face(), ToQColor(rest));
        Simulate::Enter(k.Button);
        EXPECT_EQ(face(), ToQColor(hot));
        Simulate::Leave(k.Button);
        EXPECT_EQ(face(), ToQColor(rest));
    }
}
