/*
 * Builds the About dialog in code: two 81-pixel pictures painted at run time share one place at
 * the top left, with the brand picture hidden, beside fixed-position labels for the software
 * description, code, version and document code, a link label and an OK button. The label texts
 * come from global values. The constructor sets them once, and FormShow sets them again on every
 * show, which also restores the picture and link visibility and the client size. Clicking either
 * picture or the link opens the maker's home page.
 */
#include "core/UAbout.h"

#include "core/UComon.h"
#include "core/UDialogFrame.h"
#include "core/ZvPushButton.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"

#include <QLinearGradient>
#include <QPainter>

TFAbout* FAbout = nullptr;

namespace {

constexpr TColor About_Text = 0x333333;
constexpr int Picture_Side = 81;

// The address as a user would type it: the dialog's fixed width leaves the
// link, which stands at a fixed place near the right edge, no room for more.
String Short_Web_Address()
{
    const String www = QStringLiteral("www.");
    return Maker_Web_Host.startsWith(www, Qt::CaseInsensitive) ? Maker_Web_Host.mid(www.length()) : Maker_Web_Host;
}

} // namespace

String Maker_Home_Page_Url()
{
    // The page is the host's home page, with the built-in software code as the value of the frompg
    // query parameter.
    return QStringLiteral("http://") + Maker_Web_Host + QStringLiteral("/HOME/default.asp?frompg=") +
           Built_In_Software_Code;
}

QImage Draw_Product_Picture()
{
    // A DIN-rail gateway seen from the front: housing, label field, two
    // connectors and the status lights.
    QImage image(Picture_Side, Picture_Side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, Picture_Side);
    body.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
    body.setColorAt(1, QColor(0xC8, 0xCC, 0xD0));
    p.setPen(QPen(QColor(0x70, 0x74, 0x78), 1));
    p.setBrush(body);
    // Coordinates ending in .5 put the 1-pixel outlines on pixel centres, so they stay sharp under
    // antialiasing.
    p.drawRoundedRect(QRectF(14.5, 4.5, 52, 72), 5, 5);
    p.setBrush(QColor(0x2E, 0x5C, 0x8A));
    p.drawRect(QRectF(20.5, 12.5, 40, 20));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(20, 12, 41, 20), Qt::AlignCenter, QStringLiteral("DALI"));
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(QColor(0x3A, 0x3A, 0x3A));
    p.drawRect(QRectF(22.5, 56.5, 14, 12));
    p.drawRect(QRectF(44.5, 56.5, 14, 12));
    const QColor lights[] = {QColor(0x30, 0xC0, 0x40), QColor(0xF0, 0xB0, 0x20), QColor(0xE0, 0x40, 0x30)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(lights[i]);
        // Three 6-pixel lights 12 pixels apart, with left edges at 25.5, 37.5 and 49.5.
        p.drawEllipse(QRectF(25.5 + i * 12, 41.5, 6, 6));
    }
    return image;
}

QImage Draw_Brand_Picture()
{
    QImage image(Picture_Side, Picture_Side, QImage::Format_ARGB32);
    // Unlike the product picture, this one is opaque: the fill covers the whole square behind the
    // letter.
    image.fill(QColor(0x2E, 0x5C, 0x8A));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Q"));
    return image;
}

TFAbout::TFAbout(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("About..."));
    SetBorderStyle(TFormBorderStyle::bsSingle);
    // Only the system menu icon is offered, so the window has no minimise or maximise button.
    SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
    Set_Window_Look(this, Window_Color);
    Font()->SetColor(About_Text);
    SetClientSize(425, 148);

    // Both pictures get the same bounds, so only the visible one is seen; each is stretched to 81
    // by 81 and, like the link, opens the home page on click.
    auto picture = [this](const QImage& image, bool visible) {
        auto* i = new TImage(this);
        i->SetParent(this);
        i->SetBounds(32, 24, Picture_Side, Picture_Side);
        i->SetStretch(true);
        i->Picture()->SetImage(image);
        i->SetCursor(crHandPoint);
        i->SetVisible(visible);
        i->OnClick = [this](TObject* s) { Label4Click(s); };
        return i;
    };
    Image2 = picture(Draw_Product_Picture(), true);
    I_Obrant = picture(Draw_Brand_Picture(), false);

    auto label = [this](int left, int top, const String& text) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetLeft(left);
        l->SetTop(top);
        l->SetTransparent(true);
        l->SetCaption(text);
        return l;
    };
    // Captions stand at x 128 and their values at x 240, with rows from y 24 down to y 93.
    Label1 = label(128, 24, QStringLiteral("Software Quillmer "));
    Label1->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    Label2 = label(128, 39, Built_In_Software_Description);
    Label6 = label(128, 62, QStringLiteral("Software Code : "));
    Label9 = label(240, 62, Built_In_Software_Code);
    Label3 = label(128, 77, QStringLiteral("Version :"));
    Label10 = label(240, 77, Software_Version);
    Label8 = label(128, 93, QStringLiteral("Document Code :"));
    Label12 = label(240, 93, Manual_Code);
    Label4 = label(316, 131, Short_Web_Address());
    // Blue, underlined and with a hand cursor so it reads as a link; its click runs the same
    // handler as the pictures.
    Label4->Font()->SetColor(clBlue);
    Label4->Font()->SetStyle(TFontStyles{TFontStyle::fsUnderline});
    Label4->SetCursor(crHandPoint);
    Label4->OnClick = [this](TObject* s) { Label4Click(s); };

    ZvPushButton1 = new TZvPushButton(this);
    ZvPushButton1->SetParent(this);
    ZvPushButton1->SetBounds(32, 115, 81, 22);
    ZvPushButton1->SetColor(Window_Color);
    ZvPushButton1->SetColorWhenDown(clYellow);
    ZvPushButton1->SetCaption(QStringLiteral("OK"));
    // Clicking OK sets the dialog's modal result to mrOk.
    ZvPushButton1->SetModalResult(mrOk);
    // Its only button: Escape closes the window with it.
    ZvPushButton1->SetCancel(true);

    OnShow = [this](TObject* s) { FormShow(s); };
}

// Does nothing: no text of this dialog is switched by language.
void TFAbout::Set_Lang() {}

void TFAbout::FormShow(TObject*)
{
    // Each show puts the dialog back in its standard look and rereads the global texts, so values
    // changed after construction appear on the next show.
    I_Obrant->Hide();
    Image2->Show();
    Label4->Show();
    Label2->SetCaption(Built_In_Software_Description);
    Label9->SetCaption(Built_In_Software_Code);
    Label10->SetCaption(Software_Version);
    Label12->SetCaption(Manual_Code);
    SetClientSize(425, 148);
}

void TFAbout::Label4Click(TObject*) { OpenUrl(Maker_Home_Page_Url()); }
