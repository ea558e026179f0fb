#include "examples/gallery/GalleryEditors.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvDateTimePicker.h"
#include "grid/editors/ZvEditBtn.h"

#include <iterator>

TGalleryEditorsForm::TGalleryEditorsForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Cell editors"));
    SetBounds(60, 60, 1000, 300);
    struct {
        const char* Header;
        TEditorType Kind;
        const char* Text;
        int Width;
    } const columns[] = {
        {"", TEditorType::edNormal, "", 24},
        {"Spin", TEditorType::edSpinEdit, "42", 70},
        {"Float", TEditorType::edFloatSpinEdit, "3.25", 70},
        {"Date", TEditorType::edDateEdit, "", 110},
        {"Time", TEditorType::edTimeEdit, "", 90},
        {"Date and time", TEditorType::edDateTimeEdit, "", 200},
        {"Edit button", TEditorType::edEditBtn, "Quenta", 100},
        {"Button", TEditorType::edButton, "Run", 70},
        {"Time spin", TEditorType::edTimeSpinEdit, "09:15", 80},
        {"Date spin", TEditorType::edDateSpinEdit, "", 100},
        {"Up-down date", TEditorType::edDateEditUpDown, "", 110},
        {"Unit", TEditorType::edUnitEditBtn, "12mV", 80},
        {"Numeric", TEditorType::edNumericEditBtn, "17", 70},
        {"Float", TEditorType::edFloatEditBtn, "2.5", 70},
        {"Mask", TEditorType::edMaskEditBtn, "AB-12", 80},
    };
    constexpr int count = int(std::size(columns));
    Grid = new TZvStringGrid(this);
    Grid->SetParent(this);
    Grid->SetBounds(8, 8, 984, 180);
    Grid->SetColCount(count);
    Grid->SetRowCount(5);
    Grid->SetDefaultRowHeight(24);
    Grid->SetOptions(Grid->Options() + goEditing + goTabs);
    Grid->MouseActions()->SetFixedRowsEdit(TGridFixedCellEdit::fceDblClick);
    // A header click takes the whole column; its border still sizes it.
    Grid->SetOptions(Grid->Options() + goRangeSelect + goColSizing);
    Grid->MouseActions()->SetColSelect(true);
    const String today = DateToStr(Date());
    for (int c = 0; c < count; ++c) {
        Grid->SetColWidths(c, columns[c].Width);
        Grid->SetCells(c, 0, QString::fromLatin1(columns[c].Header));
        for (int r = 1; r < 5; ++r) {
            String text = QString::fromLatin1(columns[c].Text);
            if (columns[c].Kind == TEditorType::edDateEdit || columns[c].Kind == TEditorType::edDateSpinEdit ||
                columns[c].Kind == TEditorType::edDateEditUpDown)
                text = today;
            if (columns[c].Kind == TEditorType::edTimeEdit) text = TimeToStr(EncodeTime(9, 15, 0, 0));
            if (columns[c].Kind == TEditorType::edDateTimeEdit) text = today + QStringLiteral(" 09:15");
            Grid->SetCells(c, r, text);
        }
    }
    Grid->OnGetEditorType = [columns](TObject*, int c, int, TEditorType& e) {
        if (c > 0 && c < count) e = columns[c].Kind;
    };
    // The date editor opens with its calendar down; the mask column takes two letters and two digits.
    Grid->MouseActions()->SetDirectDateDrop(true);
    Grid->OnGetEditMask = [](TObject*, int c, int, String& mask) {
        if (c == count - 1) mask = QStringLiteral(">LL-00;1;_");
    };
    Grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) {
        if (TGridUnitEditBtn* unit = Grid->UnitEditBtnEditor(); unit && unit->Units()->Count() == 0) {
            unit->Units()->Add(QStringLiteral("mV"));
            unit->Units()->Add(QStringLiteral("V"));
        }
    };

    Picker = new TZvDateTimePicker(this);
    Picker->SetParent(this);
    Picker->SetBounds(140, 220, 240, 22);
    Picker->SetLabelPosition(TPickerLabelPosition::lpLeftCenter);
    Picker->SetLabelCaption(QStringLiteral("Due:"));
    Picker->SetAutoTab(true);
    Picker->SetDateTime(Date() + EncodeTime(12, 30, 0, 0));
}
