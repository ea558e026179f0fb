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
#include "examples/gallery/GalleryGrip.h"
#include "examples/gallery/GalleryCellGraphics.h"
#include "examples/gallery/GalleryFooter.h"
#include "examples/gallery/GalleryPlace.h"
#include "examples/gallery/GalleryPrint.h"
#include "platform/Themes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The QApplication is created before the theme is applied, Initialize is called, or any form
    // is made.
    QApplication qtApp(argc, argv);
    UseThemeForApplication();
    Application->Initialize();
    // Each form pointer starts out null and is set by CreateForm; the later calls then hand that
    // pointer to Gallery_Show. This first form is not passed to Gallery_Show.
    TGalleryForm* form = nullptr;
    Application->CreateForm(form);
    TGalleryPickersForm* pickers = nullptr;
    Application->CreateForm(pickers);
    // Every other window is created, then at once fitted onto the screen and shown.
    Gallery_Show(pickers);
    TGalleryTableForms* forms = nullptr;
    Application->CreateForm(forms);
    Gallery_Show(forms);
    TGalleryEditorsForm* editors = nullptr;
    Application->CreateForm(editors);
    Gallery_Show(editors);
    TGalleryRichTextForm* richText = nullptr;
    Application->CreateForm(richText);
    Gallery_Show(richText);
    TGalleryDropDownEditorsForm* dropDownEditors = nullptr;
    Application->CreateForm(dropDownEditors);
    Gallery_Show(dropDownEditors);
    TGalleryDragDropForm* dragDrop = nullptr;
    Application->CreateForm(dragDrop);
    Gallery_Show(dragDrop);
    TGallerySearchForm* search = nullptr;
    Application->CreateForm(search);
    Gallery_Show(search);
    TGallerySortForm* sort = nullptr;
    Application->CreateForm(sort);
    Gallery_Show(sort);
    TGalleryMarkupForm* markup = nullptr;
    Application->CreateForm(markup);
    Gallery_Show(markup);
    TGalleryGripForm* grip = nullptr;
    Application->CreateForm(grip);
    Gallery_Show(grip);
    TGalleryCellGraphicsForm* cellGraphics = nullptr;
    Application->CreateForm(cellGraphics);
    Gallery_Show(cellGraphics);
    TGalleryFooterForm* footer = nullptr;
    Application->CreateForm(footer);
    Gallery_Show(footer);
    TGalleryPrintForm* print = nullptr;
    Application->CreateForm(print);
    Gallery_Show(print);
    // The event loop runs here. The forms are destroyed only after it returns.
    Application->Run();
    Application->DestroyForms();
    return 0;
}
