#pragma once
// The regional settings the editor tests type and read their dates, times
// and numbers under, whatever the machine's own are.

#include "platform/Regional.h"

#include <QCoreApplication>

// Day first, four-digit years, 24-hour clock: the texts of the tests read one way.
struct DayFirstRegion {
    DayFirstRegion()
    {
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = u'.';
        fs.DateSeparator = u'/';
        fs.TimeSeparator = u':';
        fs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        fs.ShortTimeFormat = QStringLiteral("hh:nn");
        fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
        SetFormatSettings(fs);
    }
    ~DayFirstRegion() { ResetFormatSettingsFromSystem(); }
    DayFirstRegion(const DayFirstRegion&) = delete;
    DayFirstRegion& operator=(const DayFirstRegion&) = delete;
};

// Lets posted messages (an edit's end, a typed character) arrive.
inline void Flush()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
