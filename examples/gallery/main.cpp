// The gallery: DISPLAY=:N build/bin/gallery
#include "examples/gallery/Gallery.h"
#include "examples/gallery/GalleryForms.h"
#include "examples/gallery/GalleryPickers.h"
#include "examples/gallery/GalleryEditors.h"
#include "examples/gallery/GalleryRichText.h"
#include "examples/gallery/GalleryDropDownEditors.h"
#include "examples/gallery/GalleryDragDrop.h"
#include "examples/gallery/GallerySearch.h"
#include "examples/gallery/GallerySort.h"
#include "examples/gallery/GalleryMarkup.h"
#include "examples/gallery/GalleryCellGraphics.h"
#include "examples/gallery/GalleryFooter.h"
#include "examples/gallery/GalleryPrint.h"
#include "platform/Themes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    UseThemeForApplication();
    Application->Initialize();
    TGalleryForm* form = nullptr;
    Application->CreateForm(form);
    TGalleryPickersForm* pickers = nullptr;
    Application->CreateForm(pickers);
    pickers->Show();
    TGalleryTableForms* forms = nullptr;
    Application->CreateForm(forms);
    forms->Show();
    TGalleryEditorsForm* editors = nullptr;
    Application->CreateForm(editors);
    editors->Show();
    TGalleryRichTextForm* richText = nullptr;
    Application->CreateForm(richText);
    richText->Show();
    TGalleryDropDownEditorsForm* dropDownEditors = nullptr;
    Application->CreateForm(dropDownEditors);
    dropDownEditors->Show();
    TGalleryDragDropForm* dragDrop = nullptr;
    Application->CreateForm(dragDrop);
    dragDrop->Show();
    TGallerySearchForm* search = nullptr;
    Application->CreateForm(search);
    search->Show();
    TGallerySortForm* sort = nullptr;
    Application->CreateForm(sort);
    sort->Show();
    TGalleryMarkupForm* markup = nullptr;
    Application->CreateForm(markup);
    markup->Show();
    TGalleryCellGraphicsForm* cellGraphics = nullptr;
    Application->CreateForm(cellGraphics);
    cellGraphics->Show();
    TGalleryFooterForm* footer = nullptr;
    Application->CreateForm(footer);
    footer->Show();
    TGalleryPrintForm* print = nullptr;
    Application->CreateForm(print);
    print->Show();
    Application->Run();
    Application->DestroyForms();
    return 0;
}
