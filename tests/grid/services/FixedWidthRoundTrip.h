#pragma once
// Round trips that keep state between the save and the read, as the tests of
// reading back drive them. Fixed width: the save fills the widths it wrote,
// and the read cuts the file at the positions those widths make (1, 1 + w0,
// ...), trimming each field. The grid text stream: one shared buffer.

#include "grid/ZvGrid.h"
#include "grid/support/ZvGridTypes.h"

#include <QBuffer>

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

// The grid text stream's save and read through one buffer the two share.
inline std::pair<TGridFileStep, TGridFileStep> GridTextStreamRoundTrip()
{
    auto stream = std::make_shared<QByteArray>();
    TGridFileStep save = [stream](TZvStringGrid& g, const String&) {
        QBuffer b(stream.get());
        b.open(QIODevice::WriteOnly | QIODevice::Truncate);
        g.SaveToStream(&b);
    };
    TGridFileStep load = [stream](TZvStringGrid& g, const String&) {
        QBuffer b(stream.get());
        b.open(QIODevice::ReadOnly);
        g.LoadFromStream(&b);
    };
    return {save, load};
}
