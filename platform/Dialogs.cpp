/*
 * Builds the requests for message boxes and file dialogs and hands them to ShowMessageBox and
 * Seams().FileDialog. For a message box, the caption and button texts come from the program's
 * texts set with SetMsgDlgTexts when those give a non-empty string, and from Qt's translations
 * otherwise. Buttons appear in table order, and the default and cancel buttons are picked by a
 * fixed preference. TOpenDialog::Execute copies its properties into a request and, once the user
 * accepts, refills Files and FileName from the answer.
 */
#include "platform/Dialogs.h"

#include "platform/Forms.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

struct TButtonInfo {
    TMsgDlgBtn Button;
    int Result;
    const char16_t* Caption;
};

// In the order the dialog shows them.
constexpr TButtonInfo ButtonInfos[] = {
    {TMsgDlgBtn::mbYes, mrYes, u"&Yes"},
    {TMsgDlgBtn::mbNo, mrNo, u"&No"},
    {TMsgDlgBtn::mbOK, mrOk, u"OK"},
    {TMsgDlgBtn::mbCancel, mrCancel, u"Cancel"},
    {TMsgDlgBtn::mbAbort, mrAbort, u"&Abort"},
    {TMsgDlgBtn::mbRetry, mrRetry, u"&Retry"},
    {TMsgDlgBtn::mbIgnore, mrIgnore, u"&Ignore"},
    {TMsgDlgBtn::mbAll, mrAll, u"&All"},
    {TMsgDlgBtn::mbNoToAll, mrNoToAll, u"N&o to All"},
    {TMsgDlgBtn::mbYesToAll, mrYesToAll, u"Yes to &All"},
    {TMsgDlgBtn::mbHelp, mrHelp, u"&Help"},
    {TMsgDlgBtn::mbClose, mrClose, u"&Close"},
};

// One shared set of texts, made on first use; SetMsgDlgTexts replaces it, so it affects every box
// built after the call.
TMsgDlgTexts& ProgramTexts()
{
    static TMsgDlgTexts texts;
    return texts;
}

// The system's translation of a box text: Qt's own where its translations
// carry it, the English text otherwise.
String SystemText(const char* context, const char16_t* text)
{
    // translate takes a char* source, so the UTF-16 text is turned into UTF-8 first; the
    // QByteArray is kept in a variable so constData stays valid during the call.
    const QByteArray source = QString::fromUtf16(text).toUtf8();
    return QCoreApplication::translate(context, source.constData());
}

String TypeCaption(TMsgDlgType type)
{
    // mtCustom never asks the program's Title hook and always falls to the application title; an
    // empty string from the hook falls through to the system text.
    if (ProgramTexts().Title && type != TMsgDlgType::mtCustom) {
        const String own = ProgramTexts().Title(type);
        if (!own.isEmpty()) return own;
    }
    switch (type) {
    case TMsgDlgType::mtWarning: return SystemText("QMessageBox", u"Warning");
    case TMsgDlgType::mtError: return SystemText("QMessageBox", u"Error");
    case TMsgDlgType::mtInformation: return SystemText("QMessageBox", u"Information");
    case TMsgDlgType::mtConfirmation: return SystemText("QMessageBox", u"Confirm");
    default: return Application->Title();
    }
}

String ButtonCaption(const TButtonInfo& info)
{
    if (ProgramTexts().Button) {
        const String own = ProgramTexts().Button(info.Button);
        if (!own.isEmpty()) return own;
    }
    // Button captions are looked up under the QPlatformTheme context, where Qt's own dialog
    // buttons keep theirs.
    return SystemText("QPlatformTheme", info.Caption);
}

TMsgBoxIcon TypeIcon(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return TMsgBoxIcon::Warning;
    case TMsgDlgType::mtError: return TMsgBoxIcon::Error;
    case TMsgDlgType::mtInformation: return TMsgBoxIcon::Information;
    case TMsgDlgType::mtConfirmation: return TMsgBoxIcon::Question;
    default: return TMsgBoxIcon::None;
    }
}

} // namespace

void SetMsgDlgTexts(TMsgDlgTexts texts)
{
    ProgramTexts() = std::move(texts);
}

TMessageBoxRequest MessageDlgRequest(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    TMessageBoxRequest r;
    r.Text = Msg;
    r.Caption = TypeCaption(DlgType);
    r.Icon = TypeIcon(DlgType);
    for (const TButtonInfo& b : ButtonInfos) {
        if (!Buttons.Contains(b.Button)) continue;
        r.Buttons.push_back(b.Result);
        r.ButtonCaptions.push_back(ButtonCaption(b));
    }
    // With no requested button the box still gets one: ButtonInfos[2] is the OK entry.
    if (r.Buttons.empty()) {
        r.Buttons.push_back(mrOk);
        r.ButtonCaptions.push_back(ButtonCaption(ButtonInfos[2]));
    }
    auto has = [&](int result) { return std::find(r.Buttons.begin(), r.Buttons.end(), result) != r.Buttons.end(); };
    // Default prefers OK, then Yes, then the first shown; cancel prefers Cancel, No, OK, then the
    // default. Yes, No and Cancel give default Yes and cancel Cancel; Abort, Retry and Ignore give
    // Abort for both.
    r.DefaultButton = has(mrOk) ? mrOk : has(mrYes) ? mrYes : r.Buttons.front();
    r.CancelButton = has(mrCancel) ? mrCancel : has(mrNo) ? mrNo : has(mrOk) ? mrOk : r.DefaultButton;
    return r;
}

// The unnamed last argument is not used.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    return ShowMessageBox(MessageDlgRequest(Msg, DlgType, Buttons));
}

void ShowMessage(const String& Msg)
{
    ShowMessageBox(MessageDlgRequest(Msg, TMsgDlgType::mtCustom, TMsgDlgButtons{TMsgDlgBtn::mbOK}));
}

String NormalizeDefaultExt(const String& defaultExt)
{
    // Leading stars and dots are stripped, so "*.txt" and ".txt" both become "txt"; input made
    // only of them gives an empty extension, which turns appending off.
    String ext = defaultExt.trimmed();
    while (ext.startsWith(u'*') || ext.startsWith(u'.')) ext.remove(0, 1);
    return ext;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute()
{
    TFileDialogRequest r;
    r.Kind = Kind();
    r.Title = FTitle;
    r.InitialDir = FInitialDir;
    r.FileName = FFileName;
    r.Filter = FFilter;
    r.FilterIndex = FFilterIndex;
    r.DefaultExt = NormalizeDefaultExt(FDefaultExt);
    r.AllowMultiSelect = FOptions.Contains(TOpenOption::ofAllowMultiSelect);
    r.OverwritePrompt = FOptions.Contains(TOpenOption::ofOverwritePrompt);
    r.FileMustExist = FOptions.Contains(TOpenOption::ofFileMustExist);
    // The dialog stands over the window of the nearest owner that has one.
    for (TComponent* owner = Owner(); owner && !r.Parent; owner = owner->Owner())
        if (auto* control = dynamic_cast<TWinControl*>(owner); control && control->HandleAllocated())
            r.Parent = control->Handle()->window();
    const TFileDialogAnswer a = Seams().FileDialog(r);
    // A cancel, or an answer with no names, leaves Files, FileName and FilterIndex as they were.
    if (!a.Accepted || a.FileNames.empty()) return false;
    FFiles->Clear();
    for (String name : a.FileNames) {
        // A name typed without extension gets the default one.
        const int slash = int(name.lastIndexOf(u'/'));
        // The dot search starts after the last slash, so a dot in a folder name doesn't count:
        // "/a.b/report" becomes "/a.b/report.txt", while "/x/r.csv" stays. With no slash, slash is
        // -1 and the search starts at 0.
        if (!r.DefaultExt.isEmpty() && name.indexOf(u'.', slash + 1) < 0) name += u'.' + r.DefaultExt;
        FFiles->Add(name);
    }
    FFileName = FFiles->Strings(0);
    // An answer index of 0 or less keeps the earlier FilterIndex.
    if (a.FilterIndex > 0) FFilterIndex = a.FilterIndex;
    return true;
}
