#pragma once
// The items the drop-down editor tests pick from.

#include "dropdowns/editors/ZvGridDropDowns.h"
#include "grid/ZvGrid.h"
#include "platform/ImgList.h"

#include <gtest/gtest.h>

// The detail list gets Alpha, Beta, Gamma; the multi-column list Oslo,
// Rome, Lima; the grid drop-down Apple, Pear, Plum.
inline void FillDropDownLists(TZvStringGrid* Grid)
{
    auto* fruit = dynamic_cast<TGridZvGridDropDown*>(Grid->CellEditor(TEditorType::edZvGridDropDown));
    ASSERT_NE(fruit, nullptr);
    fruit->Columns()->Add()->Header = QStringLiteral("Fruit");
    for (const char* name : {"Apple", "Pear", "Plum"}) fruit->Items()->Add()->Text()->Add(QString::fromLatin1(name));
    fruit->EndUpdate();
    auto* detail = dynamic_cast<TGridDetailPickerDropDown*>(Grid->CellEditor(TEditorType::edDetailDropDown));
    ASSERT_NE(detail, nullptr);
    for (const char* caption : {"Alpha", "Beta", "Gamma"}) detail->Items()->Add()->SetCaption(QString::fromLatin1(caption));
    auto* list = dynamic_cast<TGridGridDropDown*>(Grid->CellEditor(TEditorType::edGridDropDown));
    ASSERT_NE(list, nullptr);
    list->Columns()->Add()->Header = QStringLiteral("City");
    for (const char* city : {"Oslo", "Rome", "Lima"}) {
        TStringList texts;
        texts.Add(QString::fromLatin1(city));
        list->Items()->Add()->SetText(texts);
    }
}

// Four pictures for the image picker: red, green, blue, yellow.
inline void FillPictures(TImageList& Images)
{
    for (TColor tone : {clRed, clGreen, clBlue, clYellow}) {
        TBitmap bitmap(16, 16);
        bitmap.Canvas()->Brush()->SetColor(tone);
        bitmap.Canvas()->FillRect(Rect(0, 0, 16, 16));
        Images.Add(&bitmap, nullptr);
    }
}
