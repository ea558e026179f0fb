// The button part of the edits with a button: the focus control it keeps is
// forgotten when freed before it, in whatever order the two go, and its
// button knows when the pointer is over it.

#include "grid/support/ZvEditButtonPart.h"

#include "platform/Forms.h"

#include "tests/common/TestSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The smallest kind of part: a plain hot button.
class TProbePart : public TZvEditButtonPart {
public:
    explicit TProbePart(TComponent* AOwner) : TZvEditButtonPart(AOwner) { HoldButton(new TZvHotSpeedButton(this)); }
    TZvHotSpeedButton* Button() const { return SpeedButton(); }
};

} // namespace

TEST(EditButtonPart, AFocusControlFreedFirstIsForgottenWhoeverGoesFirst)
{
    // The part is handed the edits A and B as focus controls, and with OwnerFocus its
    // owner after them; then the four go in the order given. Under the sanitizers a
    // notification to a freed part or control fails the run too.
    enum class TOne { A, B, Part, Owner };
    enum class TKept { Nothing, B, Owner, Unread };
    struct TCase {
        const char* Name;
        bool OwnerFocus;
        std::vector<TOne> Order;
        TKept AfterFirst; // the part's focus control once the first has gone
    };
    const TCase cases[] = {
        {"the last one handed goes", false, {TOne::B, TOne::A, TOne::Part, TOne::Owner}, TKept::Nothing},
        {"one handed before goes", false, {TOne::A, TOne::B, TOne::Part, TOne::Owner}, TKept::B},
        {"the part goes first", false, {TOne::Part, TOne::B, TOne::A, TOne::Owner}, TKept::Unread},
        {"the owner is the focus control", true, {TOne::A, TOne::B, TOne::Part, TOne::Owner}, TKept::Owner},
        {"the owner goes with its part", true, {TOne::Owner, TOne::A, TOne::B}, TKept::Unread},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* owner = new TForm(nullptr);
        TProbePart* part = new TProbePart(owner);
        TForm* a = new TForm(nullptr);
        TForm* b = new TForm(nullptr);
        part->SetFocusControl(a);
        part->SetFocusControl(b);
        if (c.OwnerFocus) part->SetFocusControl(owner);
        for (size_t i = 0; i < c.Order.size(); ++i) {
            switch (c.Order[i]) {
            case TOne::A: delete a; break;
            case TOne::B: delete b; break;
            case TOne::Part: delete part; break;
            case TOne::Owner: delete owner; break;
            }
            if (i > 0 || c.AfterFirst == TKept::Unread) continue;
            const TWinControl* expected = c.AfterFirst == TKept::B ? b : c.AfterFirst == TKept::Owner ? owner : nullptr;
            EXPECT_EQ(part->FocusControl(), expected);
        }
    }
}

TEST(EditButtonPart, ItsButtonIsHotWhileThePointerIsOverIt)
{
    TTestSeams seams;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 200, 100);
    auto* part = new TProbePart(form.get());
    part->SetParent(form.get());
    part->SetBounds(10, 10, 20, 20);
    part->Button()->SetBounds(0, 0, 20, 20);
    form->Show();
    EXPECT_FALSE(part->Button()->Hot());
    Simulate::Enter(part->Button());
    EXPECT_TRUE(part->Button()->Hot());
    Simulate::Leave(part->Button());
    EXPECT_FALSE(part->Button()->Hot());
}
