#pragma once
// A fixed-width round trip as the tests of reading back drive it: the save fills the widths it wrote, and the
// read cuts the file at the positions those widths make (1, 1 + w0, ...), trimming each field.

#include "grid/ZvGrid.h"
#include "grid/support/ZvGridTypes.h"

#include <functional>
#include <memory>
#include <utility>

using TGridFileStep = std::function<void(TZvStringGrid&, const String&)>;

// The save and the read of one round trip, sharing the widths written.
inline std::pair<TGridFileStep, TGridFileStep> FixedWidthRoundTrip()
{
    auto widths = std::make_shared<TIntList>();
    TGridFileStep save = [widths](TZvStringGrid& g, const String& f) {
        widths->Clear();
        g.SaveToFixed(f, widths.get());
    };
    TGridFileStep load = [widths](TZvStringGrid& g, const String& f) {
        TIntList positions;
        int at = 1;
        positions.Add(at);
        for (int i = 0; i < widths->Count(); ++i) positions.Add(at += widths->Items(i));
        g.LoadFromFixed(f, &positions, true, -1);
    };
    return {save, load};
}
