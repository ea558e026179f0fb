#pragma once
// HTML and XML export and import: the HTML settings and the XML encoding.

#include "grid/ZvGridSettings.h"
#include "grid/services/ZvGridService.h"

#include <memory>

class TUnstorableCells;

class TZvGridHTMLXML : public TZvGridService {
public:
    explicit TZvGridHTMLXML(TZvStringGrid* AGrid);

    THTMLSettings* HTMLSettings() const { return FHTMLSettings.get(); }
    const String& XMLEncoding() const { return FXMLEncoding; }
    void SetXMLEncoding(const String& Value) { FXMLEncoding = Value; }

    // What each takes is the grid's member of the same name.
    String SaveToHTMLString(const String& Dir);
    void SaveToHTML(const String& FileName, bool Show, bool Unicode);
    void AppendToHTML(const String& FileName, bool Show, bool Unicode);
    void SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr, TStringList* FieldDescr,
                   bool ExportEmptyCells);
    void LoadFromXML(const String& FileName, bool LevelToRow, bool LoadFieldDescr);

private:
    // With Unstorable, each cell's written text is noted in it.
    String HTMLString(const String& Dir, TUnstorableCells* Unstorable);
    void WriteHTMLFile(const String& FileName, bool Show, bool Unicode, bool Append);

    std::unique_ptr<THTMLSettings> FHTMLSettings;
    String FXMLEncoding = QStringLiteral("ISO-8859-1");
};
