#pragma once
// The New Configuration dialog: asks for a name, creates the configuration's
// folders and makes it the open configuration.

#include "core/UDialogFrame.h"
#include "platform/Forms.h"

class TLabel;
class TEdit;

class TFNew_Project : public TForm, public TDialogFrame {
public:
    explicit TFNew_Project(TComponent* AOwner);
    void Set_Lang();

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void E_New_ProjKeyPress(TObject* Sender, QChar& Key);
    void Btn_OKClick(TObject* Sender);

    TLabel* Label1 = nullptr;
    TEdit* E_New_Proj = nullptr;

    static constexpr int Client_Width = 331;
    static constexpr int Client_Height = 162;
};

extern TFNew_Project* FNew_Project;
