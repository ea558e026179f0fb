#pragma once
// The gallery's second window: the picking drop-downs, one of each, filled
// with something to pick: a track bar, a memo, detail items, images, the
// colour picker in each of its four looks (list, cube, palette, spectrum),
// a multi-column list of cities and a grid of fruit that sorts and narrows.

#include "platform/Forms.h"

class TImageList;
class TZvTrackBarDropDown;
class TZvMemoDropDown;
class TZvDetailDropDown;
class TZvImagePickerDropDown;
class TZvColorPickerDropDown;
class TZvMultiColumnDropDown;
class TZvGridDropDown;

// The pickers' width and the detail list's row height (a caption over a line of
// notes), which the drop-down cell editors' window gives its detail list too.
constexpr int PickerWidth = 220;
constexpr int DetailRowHeight = 40;

class TGalleryPickersForm : public TForm {
public:
    explicit TGalleryPickersForm(TComponent* AOwner);
    TZvTrackBarDropDown* TrackBar() const { return FTrackBar; }
    TZvMemoDropDown* Memo() const { return FMemo; }
    TZvDetailDropDown* Detail() const { return FDetail; }
    TZvImagePickerDropDown* ImagePicker() const { return FImagePicker; }
    TZvColorPickerDropDown* ColorList() const { return FColorList; }
    TZvColorPickerDropDown* ColorCube() const { return FColorCube; }
    TZvColorPickerDropDown* ColorPalette() const { return FColorPalette; }
    TZvColorPickerDropDown* ColorSpectrum() const { return FColorSpectrum; }
    TZvMultiColumnDropDown* Columns() const { return FColumns; }
    TZvGridDropDown* GridPicker() const { return FGridPicker; }

private:
    TImageList* FImages;
    TZvTrackBarDropDown* FTrackBar;
    TZvMemoDropDown* FMemo;
    TZvDetailDropDown* FDetail;
    TZvImagePickerDropDown* FImagePicker;
    TZvColorPickerDropDown* FColorList;
    TZvColorPickerDropDown* FColorCube;
    TZvColorPickerDropDown* FColorPalette;
    TZvColorPickerDropDown* FColorSpectrum;
    TZvMultiColumnDropDown* FColumns;
    TZvGridDropDown* FGridPicker;
};
