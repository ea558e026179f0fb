/*
 * Builds the look shared by the configurator's dialogs: small factories make panels, labels and
 * push buttons owned by the form, and Build_Dialog_Frame combines them into a title panel and a
 * button panel over a form styled by Set_Window_Look. The returned TDialogFrame holds the pointers
 * that Anchor_Dialog_Buttons_Right and Set_Prompt_Dialog_Texts work on, so those run only after
 * the frame is built. Texts come from consecutive slots of the language table, and Show_Error
 * gives the shared error box.
 */
#include "core/UDialogFrame.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

TPanel* New_Dialog_Panel(TForm* form)
{
    // The form owns the panel and frees it with itself; SetParent is what makes it appear on the
    // form.
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetShowCaption(false);
    panel->SetParentColor(true);
    return panel;
}

TLabel* New_Dialog_Label(TForm* form, TWinControl* parent, int left, int top)
{
    auto* label = new TLabel(form);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetTransparent(true);
    return label;
}

TZvPushButton* New_Dialog_Button(TForm* form, TWinControl* parent, int left, int top, int width, int height)
{
    auto* button = new TZvPushButton(form);
    button->SetParent(parent);
    button->SetBounds(left, top, width, height);
    button->SetStyle(TZvPushButtonStyle::bsEncarta);
    button->SetColor(Window_Color);
    button->SetColorWhenDown(Button_Down_Color);
    button->SetHotTrackColor(clSkyBlue);
    button->SetShowHint(true);
    return button;
}

void Set_Window_Look(TForm* form, TColor color)
{
    form->SetPosition(TPosition::poScreenCenter);
    form->SetColor(color);
    form->Font()->SetName(QStringLiteral("Verdana"));
    // A negative font height is the character height in pixels: 11 px at 96 dpi is about 8 pt.
    form->Font()->SetHeight(-11);
}

namespace {

TPanel* New_Frame_Panel(TForm* form, TAlign align, int height)
{
    TPanel* panel = New_Dialog_Panel(form);
    // The height is set before the alignment because a top or bottom alignment keeps the height
    // and stretches only the width.
    panel->SetHeight(height);
    panel->SetAlign(align);
    return panel;
}

TLabel* New_Title_Label(TForm* form, TPanel* panel, int top)
{
    TLabel* label = New_Dialog_Label(form, panel, 16, top);
    label->Font()->SetColor(clGray);
    return label;
}

} // namespace

TDialogFrame Build_Dialog_Frame(TForm* form, int okLeft, int cancelLeft)
{
    Set_Window_Look(form, Window_Color);
    form->SetShowHint(true);

    TDialogFrame frame;
    frame.Title_Panel = New_Frame_Panel(form, TAlign::alTop, Dialog_Title_Panel_Height);
    // Both title labels stand 16 px from the left: the code at 8 px, the description at 42 px
    // below it.
    frame.L_SW_Code = New_Title_Label(form, frame.Title_Panel, 8);
    frame.L_SW_Code->Font()->SetHeight(-32);
    frame.L_SW_Code->SetCaption(Software_Code);
    frame.L_SW_Desc = New_Title_Label(form, frame.Title_Panel, 42);
    frame.L_SW_Desc->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});

    frame.Button_Panel = New_Frame_Panel(form, TAlign::alBottom, Dialog_Button_Panel_Height);
    frame.Btn_OK = New_Dialog_Button(form, frame.Button_Panel, okLeft, Dialog_Button_Top);
    frame.Btn_Cancel = New_Dialog_Button(form, frame.Button_Panel, cancelLeft, Dialog_Button_Top);
    frame.Btn_Cancel->SetModalResult(mrCancel);
    // Escape is the way out of a desktop dialog.
    frame.Btn_Cancel->SetCancel(true);
    // Tab walks the buttons as the eye reads them, left to right.
    if (cancelLeft < okLeft) frame.Btn_Cancel->SetTabOrder(frame.Btn_OK->TabOrder());
    return frame;
}

void Anchor_Dialog_Buttons_Right(const TDialogFrame& frame)
{
    // Without akLeft the buttons move with the right edge instead of stretching.
    const TAnchors right{TAnchorKind::akTop, TAnchorKind::akRight};
    frame.Btn_OK->SetAnchors(right);
    frame.Btn_Cancel->SetAnchors(right);
}

void Set_Prompt_Dialog_Texts(TForm* form, const TDialogFrame& frame, TLabel* prompt, TControl* input,
                             int first_slot, int first_hint_slot)
{
    // For example, the New Configuration dialog passes 100 and 108, giving the caption 100,
    // description 101, prompt 102, OK 103 and Cancel 104, and the hints 108, 109 and 110.
    form->SetCaption(Lang_Text(first_slot));
    frame.L_SW_Desc->SetCaption(Lang_Text(first_slot + 1));
    prompt->SetCaption(Lang_Text(first_slot + 2));
    frame.Btn_OK->SetCaption(Lang_Text(first_slot + 3));
    frame.Btn_Cancel->SetCaption(Lang_Text(first_slot + 4));
    input->SetHint(Lang_Text(first_hint_slot));
    frame.Btn_OK->SetHint(Lang_Text(first_hint_slot + 1));
    frame.Btn_Cancel->SetHint(Lang_Text(first_hint_slot + 2));
}

void Show_Error(const String& text)
{
    MessageDlg(text, TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
}
