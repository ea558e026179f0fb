#pragma once
// Layout persistence: where and whether column sizes are kept, the column
// widths and order in an INI file or the registry stand-in, the column state
// as one line of text, the print settings in an INI section and the look as
// Key=Value lines. Which column shows where is the grid's column layout
// (grid/ZvGridAxisLayout.h); this service only writes and reads it, through
// the grid's own members.

#include "grid/ZvGridSettings.h"
#include "grid/support/ZvGridTypes.h"
#include "grid/services/ZvGridService.h"

#include <memory>

class TZvGridLayout : public TZvGridService {
public:
    explicit TZvGridLayout(TZvStringGrid* AGrid);
    ~TZvGridLayout();

    TColumnSize* ColumnSize() const { return FColumnSize.get(); }
    // Key and Section both set, and the grid not being designed.
    bool ColumnStoreUsable() const;
    void SaveColSizes();
    void LoadColSizes();
    void SaveColPositions();
    void LoadColPositions();
    String ColumnStatesToString();
    void StringToColumnStates(const String& Value);
    void SavePrintSettings(const String& Key, const String& Section);
    void LoadPrintSettings(const String& Key, const String& Section);
    void SaveVisualProps(const String& FileName);
    void LoadVisualProps(const String& FileName);

private:
    std::unique_ptr<TColumnSize> FColumnSize;
};
