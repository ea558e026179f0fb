/*
 * A modal dialog that composes the GSDML file name: a fixed part and a date part, both shown in
 * bold, with the user's own part typed between them. The constructor builds the controls, wires OK
 * and the show handler, then runs FormCreate, which sets the fixed and date captions and the
 * language texts. On OK the user part is either refused, or joined with the date label's caption
 * into Name_File_XML, and the dialog closes with mrOk.
 */
#include "tables/profinet/UProfinetFileName.h"

#include "core/UComon.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "platform/Dialogs.h"
#include "platform/StdCtrls.h"

TFProfinetFileName* FProfinetFileName = nullptr;

String GSDML_Date_Part(const QDate& date)
{
    // Month and day are padded to two digits, so month 3 is written 03.
    return QStringLiteral("-%1%2%3.xml")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

String GSDML_File_Name(const String& userPart, const String& datePart)
{
    // A blank user part adds no underscore. A non-blank one is used untrimmed.
    if (userPart.trimmed().isEmpty()) return GSDML_Fixed_Part + datePart;
    if (userPart.startsWith(u'_')) return GSDML_Fixed_Part + userPart + datePart;
    return GSDML_Fixed_Part + QLatin1Char('_') + userPart + datePart;
}

bool GSDML_User_Part_Refused(const String& userPart)
{
    return userPart.contains(u'/') || userPart.contains(u'\\') || userPart.contains(QChar(0));
}

TFProfinetFileName::TFProfinetFileName(TComponent* AOwner, const QDate& today) : TForm(AOwner), FToday(today)
{
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
    TDialogFrame::operator=(Build_Dialog_Frame(this, 296, 414));

    auto label = [this](int left, int top) { return New_Dialog_Label(this, this, left, top); };
    Label1 = label(16, 76);
    Label2 = label(16, 100);
    Label4 = label(246, 100);
    Label5 = label(430, 100);
    L_XML_Fix1 = label(16, 124);
    L_XML_Fix1->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    L_XML_Fix2 = label(430, 124);
    L_XML_Fix2->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});

    E_XML_User = new TEdit(this);
    E_XML_User->SetParent(this);
    E_XML_User->SetBounds(246, 120, 176, 21);
    E_XML_User->SetTabStop(true);
    E_XML_User->SetShowHint(true);
    // The one field to fill comes first, before the buttons the frame made.
    E_XML_User->SetTabOrder(0);

    Btn_OK->OnClick = [this](TObject* sender) { Btn_OKClick(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    // Called last, because it and Set_Lang write to the labels and the field created above.
    FormCreate(this);
}

void TFProfinetFileName::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(Software_Code);
    SetClientSize(Client_Width, Client_Height);
    L_XML_Fix1->SetCaption(GSDML_Fixed_Part);
    // No show handler renews it: one run writes one day's name.
    L_XML_Fix2->SetCaption(GSDML_Date_Part(FToday));
    Set_Lang();
}

void TFProfinetFileName::Set_Lang()
{
    SetCaption(Lang_Text(1000));
    L_SW_Desc->SetCaption(Lang_Text(1001));
    Btn_OK->SetCaption(Lang_Text(1002));
    Btn_Cancel->SetCaption(Lang_Text(1003));
    Label1->SetCaption(Lang_Text(1004));
    Label2->SetCaption(Lang_Text(1005));
    Label4->SetCaption(Lang_Text(1006));
    Label5->SetCaption(Lang_Text(1007));
    E_XML_User->SetHint(Lang_Text(1008));
    Btn_OK->SetHint(Lang_Text(1009));
    Btn_Cancel->SetHint(Lang_Text(1010));
}

void TFProfinetFileName::FormShow(TObject*)
{
    // Every showing opens on the name's field, wherever the last one ended.
    Focus_User_Part();
}

void TFProfinetFileName::Focus_User_Part()
{
    // Does nothing while the field cannot take focus.
    if (!E_XML_User->CanFocus()) return;
    SetActiveControl(E_XML_User);
    E_XML_User->SelectAll();
}

void TFProfinetFileName::Btn_OKClick(TObject*)
{
    const String user = E_XML_User->Text();
    // Such a name would be written into another folder, or not at all.
    if (GSDML_User_Part_Refused(user)) {
        Show_Error(Lang_Text(Text_GSDML_Bad_User_Part));
        Focus_User_Part();
        return;
    }
    // The date part comes from the label's caption, so the name carries the date the user saw,
    // fixed when the form was created.
    Name_File_XML = GSDML_File_Name(user, L_XML_Fix2->Caption());
    // Ends the modal showing with OK. When a name is refused, the dialog stays open and
    // Name_File_XML keeps its earlier value.
    SetModalResult(mrOk);
}
