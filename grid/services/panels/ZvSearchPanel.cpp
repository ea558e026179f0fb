// The search bar below the cells: its controls, where they stand, and its face.

#include "grid/services/panels/ZvSearchPanel.h"

#include "grid/ZvCheckBox.h"
#include "grid/ZvGrid.h"
#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvDropDownDraw.h"
#include "grid/support/ZvGridButton.h"

#include "platform/Messages.h"

#include <vector>

// ---- TRetEdit --------------------------------------------------------------------------------------------------
void TRetEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_RETURN) {
        Key = 0;
        if (Shift.Contains(ssCtrl)) {
            if (OnCtrlReturn) OnCtrlReturn(this);
        } else if (OnReturn) {
            OnReturn(this);
        }
        return;
    }
    TEdit::KeyDown(Key, Shift);
}

void TRetEdit::KeyPress(QChar& Key)
{
    // A line break never lands in the one-line text; the handler still hears it.
    if (Key == QChar(10) || Key == QChar(13)) {
        if (OnKeyPress) OnKeyPress(this, Key);
        Key = QChar(0);
        return;
    }
    TEdit::KeyPress(Key);
}

void TRetEdit::WndProc(TMessage& Message)
{
    // Alt with a letter is a button's accelerator or nothing; it never types into the search text.
    if (Message.Msg == WM_SYSCHAR) return;
    TEdit::WndProc(Message);
    // Like a multi-line edit it keeps every key: Enter reaches it, and letters
    // type rather than press the footer buttons whose captions they underline.
    if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTCHARS | DLGC_WANTALLKEYS;
}

// ---- Glyphs ----------------------------------------------------------------------------------------------------
namespace {
// The buttons' pictures are bitmap resources, found by name like every other
// picture of the grid; magenta marks what lies outside the drawing.
std::unique_ptr<TBitmap> Glyph(const char* Name)
{
    RegisterGridBitmaps();
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromResourceName(QString::fromLatin1(Name));
    bitmap->SetTransparentColor(0xFF00FF);
    bitmap->SetTransparent(true);
    return bitmap;
}

// The highlight button takes the panel's font in plain style: its caption stands out by its glyph alone.
class TPlainStyleButton : public TZvGridButton {
public:
    using TZvGridButton::TZvGridButton;

protected:
    void CMParentFontChanged(TMessage& Message) override
    {
        TZvGridButton::CMParentFontChanged(Message);
        if (!Parent()) return;
        Font()->Assign(Parent()->Font());
        Font()->SetStyle({});
    }
};

template <class TButton = TZvGridButton>
TZvGridButton* MakeButton(TSearchPanel* Panel, TNotifyEvent TSearchPanel::*Event)
{
    auto* button = new TButton(Panel);
    button->SetParent(Panel);
    button->SetParentFont(true);
    button->OnClick = [Panel, Event](TObject*) {
        if (Panel->*Event) (Panel->*Event)(Panel);
    };
    return button;
}

void SetGlyphs(TZvGridButton* Button, const char* Name, const char* DisabledName)
{
    Button->SetGlyph(Glyph(Name).get());
    Button->SetGlyphDisabled(Glyph(DisabledName).get());
}

void ApplyHint(TZvGridButton* Button, const String& Hint)
{
    Button->SetHint(Hint);
    Button->SetShowHint(!Hint.isEmpty());
}
}   // namespace

// ---- TSearchPanel ----------------------------------------------------------------------------------------------
TSearchPanel::TSearchPanel(TComponent* AOwner, TZvStringGrid* AGrid)
    : TPanel(AOwner), FGrid(AGrid)
{
    SetBevelOuter(TBevelCut::bvNone);
    SetBorderWidth(0);
    SetShowCaption(false);

    FEdit = new TRetEdit(this);
    FEdit->SetParent(this);
    // A search moves the grid's current cell; the text typed so far must not be selected and typed over.
    FEdit->SetAutoSelect(false);
    FEdit->OnChange = [this](TObject*) { EditChanged(); };
    FEdit->OnReturn = [this](TObject*) {
        if (OnForwardClick) OnForwardClick(this);
    };
    FEdit->OnCtrlReturn = [this](TObject*) {
        if (OnBackwardClick) OnBackwardClick(this);
    };
    FEdit->OnKeyDown = [](TObject*, WORD&, TShiftState) {};   // the grid's own keys stay out of the edit

    FForward = MakeButton(this, &TSearchPanel::OnForwardClick);
    SetGlyphs(FForward, "ASGARDOWN", "ASGARDOWND");
    FForward->SetEnabled(false);
    FBackward = MakeButton(this, &TSearchPanel::OnBackwardClick);
    SetGlyphs(FBackward, "ASGARUP", "ASGARUPD");
    FBackward->SetEnabled(false);
    FExit = MakeButton(this, &TSearchPanel::OnExitClick);
    FExit->SetGlyph(Glyph("ASGCLOSE").get());
    FExit->SetGlyphHot(Glyph("ASGCLOSEH").get());
    FExit->SetGlyphDown(Glyph("ASGCLOSED").get());
    FHighlight = MakeButton<TPlainStyleButton>(this, &TSearchPanel::OnHighlightClick);
    FHighlight->SetStyle(TZvGridButtonStyle::tasCheck);
    SetGlyphs(FHighlight, "ASGHI", "ASGHID");
    FHighlight->SetEnabled(false);

    FMatchCase = new TZvCheckBox(this);
    FMatchCase->SetParent(this);
    FMatchCase->SetTransparent(true);
    LayoutControls();
}

TSearchPanel::~TSearchPanel() = default;

void TSearchPanel::SetColorTo(TColor Value)
{
    if (StoreChanged(FColorTo, Value)) Invalidate();
}

void TSearchPanel::SetFindNextCaption(const String& Value)
{
    FFindNextCaption = Value;
    FForward->SetCaption(Value);
}

void TSearchPanel::SetFindPrevCaption(const String& Value)
{
    FFindPrevCaption = Value;
    FBackward->SetCaption(Value);
}

void TSearchPanel::SetMatchCaseCaption(const String& Value)
{
    FMatchCaseCaption = Value;
    FMatchCase->SetCaption(Value);
}

void TSearchPanel::SetHighlightCaption(const String& Value)
{
    FHighlightCaption = Value;
    FHighlight->SetCaption(Value);
}

void TSearchPanel::SetHints(const String& FindNext, const String& FindPrev, const String& Close,
                            const String& Highlight)
{
    ApplyHint(FForward, FindNext);
    ApplyHint(FBackward, FindPrev);
    ApplyHint(FExit, Close);
    ApplyHint(FHighlight, Highlight);
}

void TSearchPanel::ShowControls(bool FindNext, bool FindPrev, bool HighLight, bool MatchCase, bool Close)
{
    FForward->SetVisible(FindNext);
    FBackward->SetVisible(FindPrev);
    FHighlight->SetVisible(HighLight);
    FMatchCase->SetVisible(MatchCase);
    FExit->SetVisible(Close);
    LayoutControls();
}

void TSearchPanel::SetFlatButtons(bool Value)
{
    for (TZvGridButton* button : {FForward, FBackward, FExit, FHighlight}) button->SetFlat(Value);
}

void TSearchPanel::LayoutControls()
{
    const bool mirrored = UseRightToLeftReading();
    const auto place = [&](TControl* Control, int L, int T, int W, int H) {
        Control->SetBounds(mirrored ? Width() - W - L : L, T, W, H);
    };
    place(FEdit, 25, 6, 110, FEdit->Height());
    // A hidden control takes no height, so nothing of it can catch a click.
    const auto high = [](const TControl* Control, int H) { return Control->Visible() ? H : 0; };
    place(FForward, 140, 5, 90, high(FForward, 23));
    place(FBackward, 235, 5, 90, high(FBackward, 23));
    place(FExit, 5, 7, 14, 14);
    place(FHighlight, 330, 5, 90, high(FHighlight, 23));
    place(FMatchCase, FHighlight->Visible() ? 425 : 330, 8, std::max(FMatchCase->Width(), 100), high(FMatchCase, 18));
}

bool TSearchPanel::PressAccelerator(QChar Key)
{
    for (TZvGridButton* button : {FForward, FBackward, FHighlight}) {
        if (!button->Visible() || !button->Enabled() || !IsAccel(Key, button->Caption())) continue;
        // The highlight button is read back by its handler: it must toggle as under the mouse.
        if (button->Style() == TZvGridButtonStyle::tasCheck) button->SetDown(!button->Down());
        button->Click();
        return true;
    }
    return false;
}

void TSearchPanel::CreateWnd()
{
    TPanel::CreateWnd();
    LayoutControls();
    if (FGrid && FGrid->OnCreatedSearchFooter) FGrid->OnCreatedSearchFooter(FGrid);
}

void TSearchPanel::Resize()
{
    TPanel::Resize();
    if (UseRightToLeftReading()) LayoutControls();
}

void TSearchPanel::EditChanged()
{
    const bool any = !FEdit->Text().isEmpty();
    FForward->SetEnabled(any);
    FBackward->SetEnabled(any);
    FHighlight->SetEnabled(any);
    if (OnEditChange) OnEditChange(this);
}

void TSearchPanel::Paint()
{
    TPanel::Paint();
    TCanvas& c = *Canvas();
    const TRect client = ClientRect();
    if (FColorTo == clNone) {
        c.Brush()->SetColor(Color());
        c.Pen()->SetColor(Color());
        c.FillRect(client);
    } else {
        DrawDropDownGradient(c, Color(), FColorTo, false, client, 32);
    }
    c.Pen()->SetColor(FGrid ? FGrid->GridLineColor() : clGray);
    c.MoveTo(client.Left, client.Top);
    c.LineTo(client.Right, client.Top);
}
