#pragma once
// The switches every exporter and importer of the grid reads: which cells a
// save takes, how their texts go out, and the delimited-text rules. One record,
// held by the text formats service; the grid's properties of the same names
// front it, and the other exporters (HTML, XML, workbooks, documents, the
// clipboard) read it through them.

#include "platform/SysUtils.h"

struct TZvExportSettings {
    // The save range: with SaveFixedCells every fixed row and column, else the
    // fixed rows only with SaveFixedRows and the fixed columns only with SaveFixedCols.
    bool SaveFixedCells = true;
    bool SaveFixedRows = false;
    bool SaveFixedCols = false;
    // Hidden columns are saved too, each in its real place.
    bool SaveHiddenCells = false;
    // The texts as shown (formatted, calculated) rather than as stored.
    bool SaveVirtCells = true;
    // Markup and rich text kept in the saved texts; else their plain text.
    bool SaveWithHTML = true;
    bool SaveWithRTF = false;
    // Delimited text: the delimiter (none: "," on saving, detected on loading),
    // the quoting rules, the "~" and "^" line-break and empty-cell forms, and
    // whether the file's first line is loaded.
    QChar Delimiter;
    bool QuoteEmptyCells = true;
    bool AlwaysQuotes = false;
    bool JavaCSV = false;
    bool LoadFirstRow = true;
    // 8-bit text files are in the OEM page rather than Windows-1252.
    bool OemConvert = false;
};
