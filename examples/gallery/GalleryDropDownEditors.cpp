/*
 * Builds a grid with one column per drop-down editor kind, taken from the local columns table,
 * which gives each column's header, its editor kind and the text of rows 1 to 4. The grid asks
 * OnGetEditorType for a column's kind, and the handler answers from the same table. Afterwards the
 * image and colour columns get pictures and colours, and the detail, multi-column and grid editors
 * get items to pick. A refuse-once box goes under the grid.
 */
#include "examples/gallery/GalleryDropDownEditors.h"

#include "dropdowns/editors/ZvGridDropDowns.h"
#include "examples/gallery/GalleryEditors.h"
#include "examples/gallery/GalleryPickers.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "platform/ImgList.h"

TGalleryDropDownEditorsForm::TGalleryDropDownEditorsForm(TComponent* AOwner) : TForm(AOwner)
{
    // Runs before this form's grid exists and before CellEditor below asks for the drop-down
    // kinds.
    RegisterDropDownCellEditors();
    SetCaption(QStringLiteral("Drop-down cell editors"));
    SetBounds(80, 420, 1000, 250);
    struct {
        const char* Header;
        TEditorType Kind;
        const char* Text;
    } const columns[] = {
        {"", TEditorType::edNormal, ""},
        {"Track bar", TEditorType::edTrackbarDropDown, "4"},
        {"Memo", TEditorType::edMemoDropDown, "Quenta"},
        {"Calculator", TEditorType::edCalculatorDropDown, "12"},
        {"Time", TEditorType::edTimePickerDropDown, "09:15:00"},
        {"Detail", TEditorType::edDetailDropDown, "Alpha"},
        {"Multi-column", TEditorType::edGridDropDown, "Oslo"},
        {"Grid", TEditorType::edZvGridDropDown, "Pear"},
        {"Colour", TEditorType::edColorPickerDropDown, ""},
        {"Image", TEditorType::edImagePickerDropDown, ""},
    };
    // Being constexpr, it can be read inside the lambda below without a capture.
    constexpr int count = int(std::size(columns));
    Grid = new TZvStringGrid(this);
    Grid->SetParent(this);
    Grid->SetBounds(8, 8, 984, 200);
    Grid->SetColCount(count);
    Grid->SetRowCount(5);
    Grid->SetDefaultRowHeight(24);
    Grid->SetDefaultColWidth(104);
    Grid->SetColWidths(0, 24);
    Grid->SetOptions(Grid->Options() + goEditing + goTabs);
    for (int c = 0; c < count; ++c) {
        Grid->SetCells(c, 0, QString::fromLatin1(columns[c].Header));
        for (int r = 1; r < 5; ++r) Grid->SetCells(c, r, QString::fromLatin1(columns[c].Text));
    }
    // The table is captured by value, as a copy of the local array, because the handler runs long
    // after the constructor returns. Column 0, the fixed one, and any column past the table keep
    // whatever kind the grid passed in.
    Grid->OnGetEditorType = [columns](TObject*, int c, int, TEditorType& e) {
        if (c > 0 && c < count) e = columns[c].Kind;
    };

    // Pictures for the image column, and a colour in each colour cell.
    auto* images = new TImageList(this);
    // Six squares, indices 0 to 5. Rows 1 to 4 show indices 0 to 3.
    for (TColor c : {clRed, clGreen, clBlue, clYellow, clFuchsia, clTeal}) {
        TBitmap bitmap(16, 16);
        bitmap.Canvas()->Brush()->SetColor(c);
        bitmap.Canvas()->FillRect(Rect(0, 0, 16, 16));
        images->Add(&bitmap, nullptr);
    }
    Grid->SetGridImages(images);
    const TColor tones[] = {clYellow, clAqua, clLime, clSilver};
    for (int r = 1; r < 5; ++r) {
        // count - 1 is the Image column and count - 2 the Colour column. Row r shows picture r -
        // 1, so row 1 is red and row 4 yellow, and it gets tone r - 1.
        Grid->AddImageIdx(count - 1, r, r - 1, TCellHAlign::haCenter, TCellVAlign::vaCenter);
        Grid->SetColors(count - 2, r, tones[r - 1]);
    }

    // Something to pick in the list editors.
    if (auto* detail = dynamic_cast<TGridDetailPickerDropDown*>(Grid->CellEditor(TEditorType::edDetailDropDown))) {
        // Rows that hold a caption and a line of notes, in a list as wide as the
        // pickers window's: the narrow column alone would squeeze both.
        detail->SetItemHeight(DetailRowHeight);
        detail->SetDropDownWidth(PickerWidth);
        for (const char* caption : {"Alpha", "Beta", "Gamma"}) {
            TDetailItem* item = detail->Items()->Add();
            item->SetCaption(QString::fromLatin1(caption));
            item->SetNotes(QStringLiteral("<i>a Greek letter</i>"));
        }
    }
    // Generic over the list's type, so the multi-column and grid drop-downs share it. It adds two
    // headed columns, then one item per pair whose texts are the name and the note.
    auto fill = [](auto* list, std::initializer_list<std::pair<const char*, const char*>> rows) {
        list->Columns()->Add()->Header = QStringLiteral("Name");
        list->Columns()->Add()->Header = QStringLiteral("Note");
        for (const auto& [name, note] : rows) {
            TStringList texts;
            texts.Add(QString::fromLatin1(name));
            texts.Add(QString::fromLatin1(note));
            list->Items()->Add()->SetText(texts);
        }
    };
    if (auto* list = dynamic_cast<TGridGridDropDown*>(Grid->CellEditor(TEditorType::edGridDropDown)))
        fill(list, {{"Oslo", "Norway"}, {"Rome", "Italy"}, {"Lima", "Peru"}});
    if (auto* grid = dynamic_cast<TGridZvGridDropDown*>(Grid->CellEditor(TEditorType::edZvGridDropDown)))
        fill(grid, {{"Apple", "red"}, {"Pear", "green"}, {"Plum", "blue"}});
    // Placed at y 216, under the grid, which ends at 208.
    RefuseOnce = AddRefuseOnceBox(this, {Grid}, 8, 216);
}
