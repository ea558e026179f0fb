#pragma once
// The grid's own editor kinds as the edit tests drive them: each kind's cell
// text, the keys (or the call) that change its value, what a commit stores
// and the endings that are not the kind's own keys.

#include "tests/grid/editors/StoreWritesHarness.h"

#include "grid/editors/ZvEditLink.h"

#include <vector>

namespace storewrites {

// A link over a line edit: its keys go through the link's key rule, its exit
// through the link's exit.
class TWriteLink : public TEditLink {
public:
    using TEditLink::TEditLink;

    TWinControl* GetEditControl() override { return FEdit; }
    void CreateEditor(TWinControl* AParent) override
    {
        if (!FEdit) {
            FEdit = new TEdit(this);
            FEdit->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); };
            FEdit->OnExit = [this](TObject* Sender) { EditExit(Sender); };
        }
        FEdit->SetParent(AParent);
    }
    void DestroyEditor() override
    {
        if (FEdit) FEdit->SetVisible(false);
    }
    String GetEditorValue() override { return FEdit ? FEdit->Text() : String(); }
    void SetEditorValue(const String& S) override { FEdit->SetText(S); }

private:
    TEdit* FEdit = nullptr;
};

// Every kind the grid itself offers (the edCustom row needs a TWriteLink set
// as the grid's link). Each row leaves out, with its reason, the endings that
// are the kind's own keys.
inline std::vector<KindCase> GridEditorKinds()
{
    using E = TEditorType;
    const std::vector<Ending> all = kAllEndings;
    // Up and Down step the value, Left and Right move in it.
    const std::vector<Ending> noArrow = AllBut({Ending::Arrow});
    return {
        {"text", E::edNormal, "abc", u'q', {}, "q", all},
        {"combo edit", E::edComboEdit, "ONE", u'k', {}, "k", all},
        // Up and Down pick the list's entries.
        {"combo list", E::edComboList, "ONE", QChar(), {{Qt::Key_Down, ""}}, "TWO", noArrow},
        {"spin", E::edSpinEdit, "41", QChar(), {{Qt::Key_Up, ""}}, "42", noArrow},
        {"float spin", E::edFloatSpinEdit, "1.5", QChar(), {{Qt::Key_Up, ""}}, nullptr, noArrow},
        {"time spin", E::edTimeSpinEdit, "09:15:00", QChar(), {{Qt::Key_Up, ""}}, nullptr, noArrow},
        {"date spin", E::edDateSpinEdit, "10/03/2026", QChar(), {{Qt::Key_Up, ""}}, nullptr, noArrow},
        {"date", E::edDateEdit, "10/03/2026", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026", noArrow},
        {"up-down date", E::edDateEditUpDown, "10/03/2026", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026", noArrow},
        {"time", E::edTimeEdit, "09:15:00", QChar(), {{Qt::Key_Up, ""}}, "10:15:00", noArrow},
        {"date and time", E::edDateTimeEdit, "10/03/2026 09:15", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026 09:15",
         noArrow},
        {"edit button", E::edEditBtn, "abc", u'q', {}, "q", all},
        {"unit edit button", E::edUnitEditBtn, "5", u'7', {}, nullptr, all},
        {"numeric edit button", E::edNumericEditBtn, "5", u'7', {}, "7", all},
        {"float edit button", E::edFloatEditBtn, "5", u'7', {}, "7", all},
        {"mask edit button", E::edMaskEditBtn, "abc", u'q', {}, nullptr, all},
        // Enter and the arrows of its word-wrapped lines are the rich text's own keys.
        {"rich text", E::edRichEdit, "abc", QChar(), {{Qt::Key_End, ""}, {Qt::Key_X, "x"}}, nullptr,
         AllBut({Ending::Enter, Ending::Arrow})},
        // Tab moves on only with TabToNextAtEnd; without it the link ends where it is.
        {"link", E::edCustom, "abc", u'q', {}, "q", all, Qt::Key_Down, true, false},
        // Tab ends a check box's or a button's edit where it is.
        {"check box", E::edCheckBox, "on", QChar(), {{Qt::Key_Space, " "}}, nullptr, all, Qt::Key_Down, false, false},
        // Enter is the button's own key: it presses the button and the edit stays open.
        {"button", E::edButton, "go", QChar(), {}, nullptr, AllBut({Ending::Enter}), Qt::Key_Down, false, false},
    };
}

} // namespace storewrites
