#pragma once
// The gallery's window of printing: a grid with a markup title, fixed rows
// and columns repeated on every page and fitted to the page's width, beside
// its print preview with page buttons, and a button that prints it to a PDF
// file for a person to compare with the preview.

#include "platform/Forms.h"

class TZvStringGrid;
class TGraphicControl;
class TButton;
class TLabel;

class TGalleryPrintForm : public TForm {
public:
    explicit TGalleryPrintForm(TComponent* AOwner);
    TZvStringGrid* Grid = nullptr;
    TGraphicControl* Preview = nullptr;
    TLabel* PageLabel = nullptr;
    // Where "Print to PDF" writes.
    String PdfFile;

    void ShowPage(int Page);
    void PrintToPdf();

private:
    void UpdateLabel();
};
