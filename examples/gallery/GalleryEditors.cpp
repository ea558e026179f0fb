/*
 * Builds the cell editors window. A string grid edits each column with one kind, chosen through
 * OnGetEditorType from the local columns table. Below it sit a date-and-time picker with a label
 * and a column grid whose column items set the remaining kinds themselves. Both grids use
 * GiveUnits, which fills the unit editor's list when a grid asks for editor properties. They also
 * share the refuse-once box, which takes over each one's OnCellValidate. Date cells start at today
 * and time cells at 09:15.
 */
#include "examples/gallery/GalleryEditors.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvDateTimePicker.h"
#include "grid/editors/ZvEditBtn.h"
#include "platform/StdCtrls.h"

#include <iterator>

namespace {

// A column of a gallery grid: its header, its editor kind, the text its cells start with and its width.
struct TKindColumn {
    const char* Header;
    TEditorType Kind;
    const char* Text;
    int Width;
};

// The unit editor's units, given once it exists.
void GiveUnits(TZvStringGrid* Grid)
{
    // The editor may not exist yet, so a null is passed over. The count check keeps later calls,
    // which come each time editor properties are asked for, from adding mV and V again.
    if (TGridUnitEditBtn* unit = Grid->UnitEditBtnEditor(); unit && unit->Units()->Count() == 0) {
        unit->Units()->Add(QStringLiteral("mV"));
        unit->Units()->Add(QStringLiteral("V"));
    }
}

} // namespace

// Assigning OnCellValidate replaces whatever handler each grid had before.
TCheckBox* AddRefuseOnceBox(TWinControl* Parent, std::initializer_list<TZvStringGrid*> Grids, int Left, int Top)
{
    auto* box = new TCheckBox(Parent);
    box->SetParent(Parent);
    box->SetBounds(Left, Top, 220, 20);
    box->SetCaption(QStringLiteral("Refuse the next change"));
    for (TZvStringGrid* grid : Grids) {
        grid->OnCellValidate = [box](TObject*, int, int, String&, bool& Valid) {
            // While unticked, the handler leaves Valid as the grid passed it, so the grid's own
            // check stands. Once ticked, it refuses one value and unticks, so the following change
            // passes again.
            if (!box->Checked()) return;
            Valid = false;
            box->SetChecked(false);
        };
    }
    return box;
}

TGalleryEditorsForm::TGalleryEditorsForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Cell editors"));
    SetBounds(60, 60, 1000, 500);
    // Column 0 is the fixed column with edNormal. The widths are applied one by one in the loop.
    const TKindColumn columns[] = {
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
    // Header cells open for editing on a double click.
    Grid->MouseActions()->SetFixedRowsEdit(TGridFixedCellEdit::fceDblClick);
    // A header click takes the whole column; its border still sizes it.
    Grid->SetOptions(Grid->Options() + goRangeSelect + goColSizing);
    Grid->MouseActions()->SetColSelect(true);
    // Taken once, so every date cell of the loop holds the same day.
    const String today = DateToStr(Date());
    for (int c = 0; c < count; ++c) {
        Grid->SetColWidths(c, columns[c].Width);
        Grid->SetCells(c, 0, QString::fromLatin1(columns[c].Header));
        for (int r = 1; r < 5; ++r) {
            String text = QString::fromLatin1(columns[c].Text);
            // The three date kinds ignore the table's empty text and start with today.
            if (columns[c].Kind == TEditorType::edDateEdit || columns[c].Kind == TEditorType::edDateSpinEdit ||
                columns[c].Kind == TEditorType::edDateEditUpDown)
                text = today;
            // The time column gets 09:15 through TimeToStr, and the date-and-time column gets
            // today's date followed by " 09:15".
            if (columns[c].Kind == TEditorType::edTimeEdit) text = TimeToStr(EncodeTime(9, 15, 0, 0));
            if (columns[c].Kind == TEditorType::edDateTimeEdit) text = today + QStringLiteral(" 09:15");
            Grid->SetCells(c, r, text);
        }
    }
    // Same as the drop-down window: the table is copied into the handler, and column 0 keeps its
    // kind.
    Grid->OnGetEditorType = [columns](TObject*, int c, int, TEditorType& e) {
        if (c > 0 && c < count) e = columns[c].Kind;
    };
    // The date editor opens with its calendar down; the mask column takes two letters and two digits.
    Grid->MouseActions()->SetDirectDateDrop(true);
    Grid->OnGetEditMask = [](TObject*, int c, int, String& mask) {
        // count - 1 is the last column, Mask. Every other column keeps the mask it was given.
        if (c == count - 1) mask = QStringLiteral(">LL-00;1;_");
    };
    // The handler ignores the cell and the editor and only makes sure the unit editor has its
    // units.
    Grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) { GiveUnits(Grid); };

    Picker = new TZvDateTimePicker(this);
    Picker->SetParent(this);
    Picker->SetBounds(140, 220, 240, 22);
    // The caption "Due:" sits to the left of the picker, centred on its height.
    Picker->SetLabelPosition(TPickerLabelPosition::lpLeftCenter);
    Picker->SetLabelCaption(QStringLiteral("Due:"));
    Picker->SetAutoTab(true);
    // Date() is today at midnight, so adding 12:30 gives today at half past noon.
    Picker->SetDateTime(Date() + EncodeTime(12, 30, 0, 0));

    // The rest of the kinds, set by the column items as a table form sets them.
    const TKindColumn kinds[] = {
        {"", TEditorType::edNormal, "", 24},
        {"Text", TEditorType::edNormal, "Quenta", 70},
        {"Combo", TEditorType::edComboEdit, "Oslo", 80},
        {"List", TEditorType::edComboList, "Rome", 80},
        {"Check", TEditorType::edCheckBox, "Done", 70},
        {"Data check", TEditorType::edDataCheckBox, "N", 80},
        {"Number", TEditorType::edNumeric, "-42", 70},
        {"Positive", TEditorType::edPositiveNumeric, "7", 70},
        {"Real", TEditorType::edFloat, "-3.5", 70},
        {"Pos. real", TEditorType::edPositiveFloat, "1.25", 70},
        {"Capital", TEditorType::edCapital, "WORD", 70},
        {"Mixed", TEditorType::edMixedCase, "Two Words", 90},
        {"Lower", TEditorType::edLowerCase, "lower", 70},
        {"Upper", TEditorType::edUpperCase, "UPPER", 70},
        {"Password", TEditorType::edPassword, "secret", 80},
        {"Bases", TEditorType::edValidChars, "ACGT", 70},
        {"No editor", TEditorType::edNone, "fixed", 80},
        {"Whole unit", TEditorType::edNumericUnitEditBtn, "12mV", 90},
        {"Real unit", TEditorType::edFloatUnitEditBtn, "2.5V", 90},
    };
    // Here no OnGetEditorType is set, because each column item carries its own kind.
    TextGrid = new TZvColumnGrid(this);
    TextGrid->SetParent(this);
    TextGrid->SetBounds(8, 256, 984, 180);
    TextGrid->SetColCount(int(std::size(kinds)));
    TextGrid->SetRowCount(5);
    TextGrid->SetDefaultRowHeight(24);
    TextGrid->SetOptions(TextGrid->Options() + goEditing + goTabs);
    // The Bases column (edValidChars) uses these letters, and its starting text ACGT keeps to
    // them. The password character serves the one column marked as password below.
    TextGrid->SetValidChars(QStringLiteral("ACGT"));
    TextGrid->SetPasswordChar(u'*');
    TStringList cities;
    for (const char* city : {"Oslo", "Rome", "Lima"}) cities.Add(QString::fromLatin1(city));
    for (int c = 0; c < int(std::size(kinds)); ++c) {
        TGridColumnItem* item = TextGrid->Columns()->Items(c);
        item->SetHeader(QString::fromLatin1(kinds[c].Header));
        item->SetEditor(kinds[c].Kind);
        // Every column gets the same city list, but only the combo kinds use it.
        item->SetComboItems(&cities);
        // Y and N are the check texts; the Data check column starts at N.
        item->SetCheckTrue(QStringLiteral("Y"));
        item->SetCheckFalse(QStringLiteral("N"));
        item->SetPassword(kinds[c].Kind == TEditorType::edPassword);
        TextGrid->SetColWidths(c, kinds[c].Width);
        for (int r = 1; r < 5; ++r) TextGrid->SetCells(c, r, QString::fromLatin1(kinds[c].Text));
    }
    TextGrid->OnGetEditorProp = [this](TObject*, int, int, TObject*) { GiveUnits(TextGrid); };
    // At x 420 on the picker's row, to the right of the picker, which ends at 380.
    RefuseOnce = AddRefuseOnceBox(this, {Grid, TextGrid}, 420, 222);
}
