// Workbooks, documents and databases: A1 addresses and column letters; the
// grid saved to a workbook and read back by openpyxl, and workbooks openpyxl
// writes read into the grid, cell for cell; a sheet written into an existing
// workbook beside its others; sheets by name, missing sheets and broken or
// unwritable files; documents checked in their XML; the database reader's
// mapping through a scripted record source, and mdbtools' refusals.

#include "tests/common/TestSeams.h"
#include "tests/common/GridOnForm.h"
#include "tests/grid/services/LegacyWorkbook.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/services/ZvChildReader.h"
#include "grid/services/ZvGridOffice.h"
#include "grid/services/ZvOfficeFiles.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/services/ZvLongWork.h"
#include "platform/Classes.h"
#include "platform/DateUtils.h"
#include "platform/Forms.h"
#include "platform/Regional.h"
#include "platform/StdCtrls.h"
#include "platform/ScopeGuard.h"
#include "platform/Xml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace LegacyXls;

// ---- A1 addresses and column letters ----

TEST(OfficeAddresses, ColumnLettersAreGeneralBase26BothWays)
{
    const struct {
        int Column;
        const char* Letters;
    } cases[] = {{1, "A"},     {26, "Z"},    {27, "AA"},   {52, "AZ"},   {53, "BA"},
                 {702, "ZZ"},  {703, "AAA"}, {728, "AAZ"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnLetters(c.Column), String(c.Letters)) << c.Column;
        EXPECT_EQ(ColumnNumber(String(c.Letters)), c.Column) << c.Letters;
        EXPECT_EQ(ColumnNumber(String(c.Letters).toLower()), c.Column) << c.Letters;
    }
    EXPECT_EQ(ColumnLetters(0), String());
    for (const char* bad : {"", "A1", "[A", "Ä", "AAAAAAAAAAAAAAAAAAAAAAA"}) EXPECT_EQ(ColumnNumber(String::fromUtf8(bad)), -1) << bad;
}

TEST(OfficeAddresses, UsedRangeAddressesParseAsTheSheetReaderTakesThem)
{
    const struct {
        const char* Address;
        int FirstRow, FirstCol, LastRow, LastCol;
        bool IsRange;
    } cases[] = {
        {"$B$2:$D$5", 2, 2, 5, 4, true},
        {"$A$1", 1, 1, 1, 1, false},
        {"$C$7", 7, 3, 7, 3, false},
        {"$3:$7", 3, 1, 7, 256, true},        // whole rows: the classic sheet width
        {"D9", 1, 1, 1, 1, false},            // one cell without "$": everything is 1
        {"B2:D5", 2, 2, 5, 4, true},          // a range without "$" is still a range of cells
        {"$AA$10:$AAA$12", 10, 27, 12, 703, true},
        {"$A$1x:$B$2", -1, -1, 2, 2, true},   // a part that is no number is marked, not guessed
    };
    for (const auto& c : cases) {
        const TA1Range r = ParseA1Range(String(c.Address));
        EXPECT_EQ(r.FirstRow, c.FirstRow) << c.Address;
        EXPECT_EQ(r.FirstCol, c.FirstCol) << c.Address;
        EXPECT_EQ(r.LastRow, c.LastRow) << c.Address;
        EXPECT_EQ(r.LastCol, c.LastCol) << c.Address;
        EXPECT_EQ(r.IsRange, c.IsRange) << c.Address;
    }
    EXPECT_EQ(A1RangeText(1, 1, 4, 27), String("A1:AA4"));
    EXPECT_EQ(A1RangeText(3, 2, 3, 2), String("B3"));
}

// ---- openpyxl, the independent reader and writer ----

// The Debian package installs into the system's Python, which a user's own Python on the path may hide.
String Python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

bool HaveOpenpyxl()
{
    QProcess p;
    p.start(Python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

#define REQUIRE_OPENPYXL()                                                                                              \
    if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed (scripts/quillmer.sh test installs it)"

String RunPython(const String& Code, const QStringList& Args)
{
    QProcess p;
    p.start(Python(), QStringList{QStringLiteral("-c"), Code} + Args);
    EXPECT_TRUE(p.waitForFinished(60000));
    const String err = String::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return String::fromUtf8(p.readAllStandardOutput());
}

// Every sheet of a workbook as openpyxl reads it, from A1: [[title, [[value, ...], ...]], ...]; dates as ISO texts.
QJsonArray ReadWithOpenpyxl(const String& FileName)
{
    const String code = QStringLiteral(
        "import json, sys, datetime, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "def v(x):\n"
        "    return x.isoformat() if isinstance(x, (datetime.date, datetime.datetime)) else x\n"
        "out = []\n"
        "for ws in wb.worksheets:\n"
        "    rows = [[v(c.value) for c in r] for r in ws.iter_rows(min_row=1, min_col=1)]\n"
        "    out.append([ws.title, rows])\n"
        "print(json.dumps(out))\n");
    return QJsonDocument::fromJson(RunPython(code, {FileName}).toUtf8()).array();
}

QJsonArray SheetRows(const QJsonArray& Book, const String& Title)
{
    for (const auto& s : Book)
        if (s.toArray()[0].toString() == Title) return s.toArray()[1].toArray();
    ADD_FAILURE() << "no sheet " << Title.toStdString();
    return {};
}

struct OfficeGrid : GridOnForm<> {
    TempFolder folder;

    void SetUp() override { ShowGrid(400, 300); }
    void Fill(const std::vector<std::vector<String>>& Rows)
    {
        grid->SetRowCount(int(Rows.size()));
        grid->SetColCount(int(Rows[0].size()));
        for (int r = 0; r < int(Rows.size()); ++r)
            for (int c = 0; c < int(Rows[size_t(r)].size()); ++c) grid->SetCells(c, r, Rows[size_t(r)][size_t(c)]);
    }
    // Both ways into a legacy workbook refuse File with an error naming it and Reason, the grid unchanged.
    void ExpectLegacyRefused(const String& File, const char* Name, const char* Reason)
    {
        Fill({{"keep", "me"}});
        for (int call = 0; call < 2; ++call) {
            try {
                if (call == 0) delete grid->GetXLSSheets(File);
                else grid->LoadFromXLS(File);
                ADD_FAILURE() << "no error for " << Name;
            } catch (const EZvGridError& e) {
                EXPECT_TRUE(e.Message().contains(File)) << Name << ": " << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QLatin1String(Reason))) << Name << ": " << e.Message().toStdString();
            }
        }
        EXPECT_EQ(grid->Cells(0, 0), String("keep")) << Name;
    }
};

// ---- Writing workbooks ----

TEST_F(OfficeGrid, AWorkbookWeWriteReadsBackInOpenpyxlCellForCell)
{
    REQUIRE_OPENPYXL();
    const String num = FloatToStr(12.5);
    Fill({{"", "Name", "Amount", "Code"},
          {"1", QString::fromUtf8("B\xC3\xA9la & <Co>"), num, "007"},
          {"2", "", "-3", " padded "},
          {"3", "\"quoted\"", "1e400", "two\r\nlines"}});
    // The fixed row and column are not saved unless asked: the sheet starts with the first normal cell.
    const struct {
        bool SaveFixed;
        int FirstRow, FirstCol;
    } cases[] = {{false, 1, 1}, {true, 0, 0}};
    for (const auto& c : cases) {
        grid->SetSaveFixedCells(c.SaveFixed);
        const String file = folder.File(QStringLiteral("out%1.xlsx").arg(c.SaveFixed));
        grid->SaveToXLS(file, true);
        const QJsonArray rows = SheetRows(ReadWithOpenpyxl(file), QStringLiteral("Sheet1"));
        ASSERT_EQ(rows.size(), 4 - c.FirstRow) << c.SaveFixed;
        for (int r = c.FirstRow; r < 4; ++r)
            for (int col = c.FirstCol; col < 4; ++col) {
                const QJsonValue v = rows[r - c.FirstRow].toArray()[col - c.FirstCol];
                const String expected = StripCR(grid->Cells(col, r));
                if (expected.isEmpty()) {
                    EXPECT_TRUE(v.isNull()) << r << "," << col;
                } else if (v.isDouble()) {
                    // A number only where the text reads back to the same number.
                    EXPECT_EQ(FloatToStr(v.toDouble()), expected) << r << "," << col;
                } else {
                    EXPECT_EQ(v.toString(), expected) << r << "," << col;
                }
            }
    }
    const QJsonArray rows = SheetRows(ReadWithOpenpyxl(folder.File(QStringLiteral("out1.xlsx"))), QStringLiteral("Sheet1"));
    EXPECT_TRUE(rows[1].toArray()[2].isDouble());   // 12.5 is a number the sheet can add up
    EXPECT_TRUE(rows[1].toArray()[3].isString());   // "007" keeps its zeros
    EXPECT_TRUE(rows[3].toArray()[2].isString());   // beyond a double: kept as typed
}

TEST_F(OfficeGrid, WideGridsEndInTheRightColumnAndAnXlsNameGetsTheXlsxFormat)
{
    REQUIRE_OPENPYXL();
    for (const int cols : {27, 53}) {
        grid->SetSaveFixedCells(true);
        grid->SetColCount(cols);
        grid->SetRowCount(2);
        for (int c = 0; c < cols; ++c) {
            grid->SetCells(c, 0, QStringLiteral("h"));
            grid->SetCells(c, 1, ColumnLetters(c + 1));
        }
        const String file = folder.File(QStringLiteral("wide%1.xls").arg(cols));
        grid->SaveToXLS(file, false);
        const String code = QStringLiteral("import sys, openpyxl\nws = openpyxl.load_workbook(open(sys.argv[1], 'rb')).active\n"
                                           "print(ws.dimensions, ws.max_column, ws.cell(2, ws.max_column).value)\n");
        const String expectLast = ColumnLetters(cols);
        EXPECT_EQ(RunPython(code, {file}).trimmed(),
                  QStringLiteral("A1:%1 %2 %3").arg(expectLast + u'2').arg(cols).arg(expectLast));
    }
}

// ---- Reading workbooks ----

TEST_F(OfficeGrid, AWorkbookOpenpyxlWritesIsReadCellForCell)
{
    REQUIRE_OPENPYXL();
    const String file = folder.File(QStringLiteral("theirs.xlsx"));
    RunPython(QStringLiteral("import sys, datetime, openpyxl\n"
                             "wb = openpyxl.Workbook()\n"
                             "a = wb.active\n"
                             "a.title = 'First'\n"
                             "a['A1'] = 'only'\n"
                             "b = wb.create_sheet('Data')\n"
                             "b['B2'] = 'Name'; b['C2'] = 'Born'; b['D2'] = 'Score'\n"
                             "b['B3'] = 'Anna'; b['C3'] = datetime.date(2024, 3, 15); b['D3'] = 12.5\n"
                             "b['B4'] = 'Name'; b['D4'] = '#DIV/0!'\n"
                             "b['B5'] = 'tab\\tand <tag>'; b['C5'] = datetime.datetime(1999, 12, 31, 18, 30); b['D5'] = True\n"
                             "wb.active = 1\n"
                             "wb.save(sys.argv[1])\n"),
              {file});

    auto names = std::unique_ptr<TStringList>(grid->GetXLSSheets(file));
    ASSERT_EQ(names->Count(), 2);
    EXPECT_EQ((*names)[0], String("First"));
    EXPECT_EQ((*names)[1], String("Data"));

    // B2:D5 with a fixed row and column: 3 columns and 4 rows past them.
    grid->SetSaveFixedCells(false);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetCells(2, 3, QStringLiteral("stale")); // an empty cell of the sheet empties it
    grid->SetCells(3, 3, QStringLiteral("kept"));  // an error value leaves it
    grid->LoadFromXLS(file); // the sheet the workbook was saved on
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedRows(), 1);
    const String expected[4][3] = {
        {"Name", "Born", "Score"},
        {"Anna", DateTimeToStr(EncodeDate(2024, 3, 15)), FloatToStr(12.5)},
        {"Name", "", "kept"}, // a shared string used twice, an empty cell, an error value
        {"tab\tand <tag>", DateTimeToStr(EncodeDate(1999, 12, 31) + EncodeTime(18, 30, 0, 0)), "True"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c + 1, r + 1), expected[r][c]) << r << "," << c;

    // By name, and with the fixed cells saved the sheet starts in the grid's corner.
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLSSheet(file, QStringLiteral("First"));
    EXPECT_EQ(grid->Cells(0, 0), String("only"));
}

TEST_F(OfficeGrid, WritingASheetIntoAnOpenpyxlWorkbookKeepsItsOtherSheets)
{
    REQUIRE_OPENPYXL();
    const String file = folder.File(QStringLiteral("book.xlsx"));
    RunPython(QStringLiteral("import sys, openpyxl\n"
                             "wb = openpyxl.Workbook()\n"
                             "k = wb.active; k.title = 'Keep'; k['A1'] = 'kept'; k['B2'] = 42; k['C3'] = '=B2*2'\n"
                             "d = wb.create_sheet('Data'); d['A1'] = 'old'; d['E9'] = 'old too'\n"
                             "wb.save(sys.argv[1])\n"),
              {file});
    grid->SetSaveFixedCells(true);
    Fill({{"a", "b"}, {"1", "2"}});
    grid->SaveToXLSSheet(file, QStringLiteral("Data")); // written over its first cells
    grid->SaveToXLSSheet(file, QStringLiteral("New"));  // added after the others
    const QJsonArray book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.size(), 3);
    EXPECT_EQ(book[0].toArray()[0].toString(), String("Keep"));
    EXPECT_EQ(book[2].toArray()[0].toString(), String("New"));
    const QJsonArray keep = SheetRows(book, QStringLiteral("Keep"));
    EXPECT_EQ(keep[0].toArray()[0].toString(), String("kept"));
    EXPECT_EQ(keep[1].toArray()[1].toDouble(), 42);
    EXPECT_EQ(keep[2].toArray()[2].toString(), String("=B2*2"));
    for (const String& name : {QStringLiteral("Data"), QStringLiteral("New")}) {
        const QJsonArray rows = SheetRows(book, name);
        ASSERT_GE(rows.size(), 2) << name.toStdString();
        EXPECT_EQ(rows[0].toArray()[0].toString(), String("a"));
        EXPECT_EQ(rows[0].toArray()[1].toString(), String("b"));
        EXPECT_EQ(rows[1].toArray()[0].toDouble(), 1);
    }
    EXPECT_EQ(SheetRows(book, QStringLiteral("New")).size(), 2);
    EXPECT_EQ(SheetRows(book, QStringLiteral("Data"))[8].toArray()[4].toString(), String("old too"));
    // And our own reader agrees.
    grid->Clear();
    grid->LoadFromXLSSheet(file, QStringLiteral("New"));
    EXPECT_EQ(grid->Cells(1, 1), String("2"));
}

// Writing the grid into a sheet changes only the range it covers: the sheet's
// other cells, the formats of the cells written over, the workbook's names,
// merged cells, column widths and comments all stay.
TEST_F(OfficeGrid, WritingIntoASheetChangesOnlyTheGridsRange)
{
    REQUIRE_OPENPYXL();
    const String file = folder.File(QStringLiteral("kept.xlsx"));
    RunPython(QStringLiteral("import sys, openpyxl\n"
                             "from openpyxl.styles import Font\n"
                             "from openpyxl.comments import Comment\n"
                             "from openpyxl.workbook.defined_name import DefinedName\n"
                             "wb = openpyxl.Workbook()\n"
                             "d = wb.active; d.title = 'Data'\n"
                             "d['A1'] = 'old'; d['B1'] = 'bold old'; d['B1'].font = Font(bold=True)\n"
                             "d['B2'] = 'emptied'; d['C1'] = 'beside'; d['A3'] = 'below'; d['H20'] = 'far away'\n"
                             "d['J1'] = 'merged'; d.merge_cells('J1:K2'); d.column_dimensions['H'].width = 33\n"
                             "d['H20'].comment = Comment('a note', 'me')\n"
                             "d['D5'] = '=H20'\n"
                             "dn = DefinedName('Far', attr_text='Data!$H$20')\n"
                             "try:\n    wb.defined_names['Far'] = dn\n"
                             "except Exception:\n    wb.defined_names.append(dn)\n"
                             "wb.create_sheet('Other')['A1'] = 'other'\n"
                             "wb.save(sys.argv[1])\n"),
              {file});
    grid->SetSaveFixedCells(true);
    Fill({{"new", "bold new"}, {"7", ""}});
    grid->SaveToXLSSheet(file, QStringLiteral("Data"));

    const String out = RunPython(
        QStringLiteral("import sys, json, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "d = wb['Data']\n"
                       "names = list(wb.defined_names.keys()) if hasattr(wb.defined_names, 'keys') else "
                       "[n.name for n in wb.defined_names.definedName]\n"
                       "print(json.dumps({'A1': d['A1'].value, 'B1': d['B1'].value, 'B1bold': d['B1'].font.b,\n"
                       "  'A2': d['A2'].value, 'B2': d['B2'].value, 'C1': d['C1'].value, 'A3': d['A3'].value,\n"
                       "  'H20': d['H20'].value, 'J1': d['J1'].value, 'D5': d['D5'].value,\n"
                       "  'merged': [str(r) for r in d.merged_cells.ranges], 'width': d.column_dimensions['H'].width,\n"
                       "  'comment': d['H20'].comment.text if d['H20'].comment else None, 'names': names,\n"
                       "  'other': wb['Other']['A1'].value, 'sheets': wb.sheetnames}))\n"),
        {file});
    const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(o["A1"].toString(), String("new"));
    EXPECT_EQ(o["B1"].toString(), String("bold new"));
    EXPECT_TRUE(o["B1bold"].toBool()) << "the written cell keeps its format";
    EXPECT_EQ(o["A2"].toDouble(), 7);
    EXPECT_TRUE(o["B2"].isNull()) << "an empty grid cell empties its sheet cell";
    EXPECT_EQ(o["C1"].toString(), String("beside"));
    EXPECT_EQ(o["A3"].toString(), String("below"));
    EXPECT_EQ(o["H20"].toString(), String("far away"));
    EXPECT_EQ(o["J1"].toString(), String("merged"));
    EXPECT_EQ(o["D5"].toString(), String("=H20"));
    EXPECT_EQ(o["merged"].toArray(), QJsonArray{QStringLiteral("J1:K2")});
    EXPECT_EQ(o["width"].toDouble(), 33);
    EXPECT_EQ(o["comment"].toString().left(6), String("a note"));
    EXPECT_EQ(o["names"].toArray(), QJsonArray{QStringLiteral("Far")});
    EXPECT_EQ(o["other"].toString(), String("other"));
    EXPECT_EQ(o["sheets"].toArray(), (QJsonArray{QStringLiteral("Data"), QStringLiteral("Other")}));

    // Our reader sees the same sheet: the used range now runs to H20.
    grid->Clear();
    grid->LoadFromXLSSheet(file, QStringLiteral("Data"));
    EXPECT_EQ(grid->RowCount(), 20);
    EXPECT_EQ(grid->Cells(0, 0), String("new"));
    EXPECT_EQ(grid->Cells(7, 19), String("far away"));
}

// Two sheets of the same name: the last one is read; a missing name is an error.
TEST_F(OfficeGrid, ASheetIsFoundByNameTheLastDuplicateWinsAndAMissingOneIsAnError)
{
    const QByteArray first = NewWorkbook(QStringLiteral("Twin"), WorksheetXml({{"first"}}, 1));
    TOfficePackage p = TOfficePackage::FromBytes(WorkbookWithSheet(first, QStringLiteral("Other"), {{"second"}}));
    p.SetPart(QStringLiteral("xl/workbook.xml"), p.Part(QStringLiteral("xl/workbook.xml")).replace("\"Other\"", "\"Twin\""));
    const String file = folder.File(QStringLiteral("twins.xlsx"));
    folder.Write(QStringLiteral("twins.xlsx"), p.ToBytes());

    grid->SetSaveFixedCells(true);
    grid->LoadFromXLSSheet(file, QStringLiteral("Twin"));
    EXPECT_EQ(grid->Cells(0, 0), String("second"));

    int changes = 0;
    grid->OnCellsChanged = [&](TObject*, TRect) { ++changes; };
    grid->SetCells(0, 0, QStringLiteral("mine"));
    try {
        grid->LoadFromXLSSheet(file, QStringLiteral("Nope"));
        ADD_FAILURE() << "no error for a missing sheet";
    } catch (const EZvGridError& e) {
        EXPECT_EQ(e.Message(), String("Excel worksheet Nope not found"));
    }
    EXPECT_EQ(grid->Cells(0, 0), String("mine"));
    EXPECT_GE(changes, 1); // the listeners hear of the load even when it fails
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(OfficeGrid, ASheetUsingOneCellFillsOneGridCellAtTheOffsets)
{
    const String file = folder.File(QStringLiteral("one.xlsx"));
    folder.Write(QStringLiteral("one.xlsx"), NewWorkbook(QStringLiteral("S"), WorksheetXml({{}, {}, {"", "", "lonely"}}, 1)));
    grid->SetSaveFixedCells(false);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->LoadFromXLS(file);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(1, 1), String("lonely"));
}

// ---- Broken and unwritable workbooks ----

QByteArray BookWithSheetXml(const QByteArray& SheetXml)
{
    TOfficePackage p = TOfficePackage::FromBytes(NewWorkbook(QStringLiteral("S"), WorksheetXml({{"x"}}, 1)));
    p.SetPart(QStringLiteral("xl/worksheets/sheet1.xml"), SheetXml);
    return p.ToBytes();
}

// A shared formula is stored in its first cell only; writing over that cell
// must not leave the others naming a formula that is gone.
TEST_F(OfficeGrid, WritingOverASharedFormulasFirstCellKeepsTheOthersResults)
{
    const QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                             "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1*2</f><v>2</v></c>"
                             "<c r=\"B1\"><v>1</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/><v>4</v></c><c r=\"B2\"><v>2</v></c></row>"
                             "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/><v>6</v></c><c r=\"B3\"><v>3</v></c></row>"
                             "<row r=\"4\"><c r=\"A4\"><f t=\"shared\" ref=\"A4:A5\" si=\"1\">B4</f><v>0</v></c></row>"
                             "<row r=\"5\"><c r=\"A5\"><f t=\"shared\" si=\"1\"/><v>0</v></c></row>"
                             "</sheetData></worksheet>";
    folder.Write(QStringLiteral("shared.xlsx"), BookWithSheetXml(sheet));
    const String file = folder.File(QStringLiteral("shared.xlsx"));
    grid->SetSaveFixedCells(true);
    Fill({{"written"}});
    grid->SaveToXLSSheet(file, QStringLiteral("S"));
    const QByteArray out = TOfficePackage::FromBytes(folder.Read(QStringLiteral("shared.xlsx")))
                               .Part(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(out.contains("si=\"0\"")) << out.toStdString();
    EXPECT_TRUE(out.contains("si=\"1\">B4</f>")) << "another shared formula stays: " << out.toStdString();
    grid->LoadFromXLSSheet(file, QStringLiteral("S"));
    EXPECT_EQ(grid->Cells(0, 0), String("written"));
    EXPECT_EQ(grid->Cells(0, 1), String("4"));
    EXPECT_EQ(grid->Cells(0, 2), String("6"));
}

TEST_F(OfficeGrid, BrokenWorkbooksRaiseAClearErrorAndTheGridKeepsItsCells)
{
    const QByteArray head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Message; // the start of the message
    } cases[] = {
        {"garbage.xlsx", QByteArray("this is no workbook at all"), "Cannot open workbook \""},
        {"empty.xlsx", QByteArray(), "Cannot open workbook \""},
        {"zip-no-book.xlsx", [] { TOfficePackage p; p.SetPart("a.txt", "hello"); return p.ToBytes(); }(), "Cannot open workbook \""},
        {"bad-xml.xlsx", BookWithSheetXml(head + "<row><c r=\"A1\"><v>1</v></row>"), "Incorrect XLS file"},
        {"bad-shared.xlsx", BookWithSheetXml(head + "<row><c r=\"A1\" t=\"s\"><v>99</v></c></row></sheetData></worksheet>"),
         "Incorrect XLS file"},
        {"bad-ref.xlsx", BookWithSheetXml(head + "<row><c r=\"A0\"><v>1</v></c></row></sheetData></worksheet>"),
         "Incorrect XLS file"},
        {"huge-ref.xlsx", BookWithSheetXml(head + "<row><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>"),
         "Incorrect XLS file"},
        // Two far cells: a used range of sixteen billion cells.
        {"far-apart.xlsx",
         BookWithSheetXml(head + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                 "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row></sheetData></worksheet>"),
         "Cannot open workbook \""},
    };
    for (const auto& c : cases) {
        const String file = folder.File(String(c.Name));
        folder.Write(String(c.Name), c.Bytes);
        Fill({{"keep", "me"}});
        try {
            grid->LoadFromXLS(file);
            ADD_FAILURE() << "no error for " << c.Name;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(String(c.Message))) << c.Name << ": " << e.Message().toStdString();
            if (String(c.Message).startsWith(QStringLiteral("Cannot"))) {
                EXPECT_TRUE(e.Message().contains(file)) << c.Name;
            }
        }
        EXPECT_EQ(grid->Cells(0, 0), String("keep")) << c.Name;
        EXPECT_EQ(Screen->Cursor(), crDefault) << c.Name;
    }
    // A file that is not there at all names itself too.
    const String missing = folder.File(QStringLiteral("missing.xlsx"));
    try {
        grid->GetXLSSheets(missing);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const EZvGridError& e) {
        EXPECT_TRUE(e.Message().contains(missing));
    }
}

TEST_F(OfficeGrid, EveryFailedSaveRaisesWithTheFileNameAndLeavesTheFileAsItWas)
{
    Fill({{"a", "b"}});
    const auto expectFailure = [&](const std::function<void()>& Save, const String& File, const char* What) {
        try {
            Save();
            ADD_FAILURE() << "no error: " << What;
        } catch (const EZvGridError& e) {
            EXPECT_TRUE(e.Message().contains(File)) << What << ": " << e.Message().toStdString();
        }
        EXPECT_EQ(Screen->Cursor(), crDefault) << What;
    };
    const String noDir = folder.File(QStringLiteral("no/such/dir/out.xlsx"));
    expectFailure([&] { grid->SaveToXLS(noDir, true); }, noDir, "SaveToXLS into a missing folder");
    expectFailure([&] { grid->SaveToXLSSheet(noDir, QStringLiteral("S")); }, noDir, "SaveToXLSSheet into a missing folder");
    expectFailure([&] { grid->SaveToDOC(noDir, true); }, noDir, "SaveToDOC into a missing folder");
    EXPECT_FALSE(QFileInfo::exists(noDir));

    const QByteArray garbage = "not a workbook, but somebody's file";
    folder.Write(QStringLiteral("precious.xlsx"), garbage);
    const String precious = folder.File(QStringLiteral("precious.xlsx"));
    expectFailure([&] { grid->SaveToXLSSheet(precious, QStringLiteral("S")); }, precious, "a file that is no workbook");
    EXPECT_EQ(folder.Read(QStringLiteral("precious.xlsx")), garbage);

    folder.Write(QStringLiteral("legacy.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + garbage);
    const String legacy = folder.File(QStringLiteral("legacy.xls"));
    expectFailure([&] { grid->SaveToXLSSheet(legacy, QStringLiteral("S")); }, legacy, "a legacy workbook");

    const String good = folder.File(QStringLiteral("good.xlsx"));
    for (const char* name : {"", "a/b", "[x]", "this name is far too long for a sheet"})
        expectFailure([&] { grid->SaveToXLSSheet(good, String(name)); }, good, name);
    EXPECT_FALSE(QFileInfo::exists(good));
    expectFailure([&] { grid->AppendToDoc(precious, QStringLiteral("m")); }, precious, "appending to no document");
    folder.Write(QStringLiteral("old.doc"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + garbage);
    const String oldDoc = folder.File(QStringLiteral("old.doc"));
    expectFailure([&] { grid->AppendToDoc(oldDoc, QStringLiteral("m")); }, oldDoc, "appending to a legacy document");
    try {
        grid->AppendToDoc(oldDoc, QStringLiteral("m"));
    } catch (const EZvGridError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("legacy .doc"))) << e.Message().toStdString();
    }
    EXPECT_EQ(folder.Read(QStringLiteral("old.doc")), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + garbage);
    EXPECT_EQ(folder.Read(QStringLiteral("precious.xlsx")), garbage);
}

// ---- Legacy .xls through FreeXL ----

TEST_F(OfficeGrid, ALegacyWorkbookIsReadThroughFreeXL)
{
    folder.Write(QStringLiteral("old.xls"), LegacyWorkbook());
    const String file = folder.File(QStringLiteral("old.xls"));
    auto names = std::unique_ptr<TStringList>(grid->GetXLSSheets(file));
    ASSERT_EQ(names->Count(), 2);
    EXPECT_EQ((*names)[0], String("Zahlen"));
    EXPECT_EQ((*names)[1], QString::fromUtf8("\xC3\x9C" "bersicht"));

    grid->SetSaveFixedCells(true);
    grid->LoadFromXLS(file);
    ASSERT_EQ(grid->ColCount(), 2);
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 0), String("Name"));
    EXPECT_EQ(grid->Cells(1, 0), FloatToStr(12.5));
    EXPECT_EQ(grid->Cells(0, 1), String("42"));
    EXPECT_EQ(grid->Cells(1, 1), QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA"));

    grid->LoadFromXLSSheet(file, QString::fromUtf8("\xC3\x9C" "bersicht"));
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->Cells(0, 0), String("solo"));

    // The compound file's signature with nothing sound behind it.
    QByteArray broken = LegacyWorkbook();
    broken.truncate(700);
    folder.Write(QStringLiteral("broken.xls"), broken);
    const String brokenFile = folder.File(QStringLiteral("broken.xls"));
    try {
        grid->LoadFromXLS(brokenFile);
        ADD_FAILURE() << "no error for a broken legacy workbook";
    } catch (const EZvGridError& e) {
        EXPECT_TRUE(e.Message().contains(brokenFile)) << e.Message().toStdString();
    }
    EXPECT_EQ(grid->Cells(0, 0), String("solo"));
}

// Each finding of fuzzing the legacy reader, made here from the sound workbook
// above: the compound file is refused before the library sees it, with a
// reason, the file's name, and the grid as it was.
void PutLe16(QByteArray& B, int At, int V) { B.replace(At, 2, Le16(V)); }
void PutLe32(QByteArray& B, int At, quint32 V) { B.replace(At, 4, Le32(V)); }

// A record put in after the globals' first, taken from the stream's padding at its end so that the
// stream keeps its size.
void InsertRecord(QByteArray& B, int Type, const QByteArray& Body)
{
    const QByteArray record = Le16(Type) + Le16(int(Body.size())) + Body;
    B.insert(1536 + 20, record);
    B.chop(record.size());
}

TEST_F(OfficeGrid, AnUnsoundLegacyWorkbookIsRefusedBeforeTheLibraryReadsIt)
{
    const struct {
        const char* Name;
        std::function<void(QByteArray&)> Damage;
        const char* Reason;
    } cases[] = {
        // The library copies the claimed name length into a 64-byte buffer and reads on past it.
        {"long-name.xls", [](QByteArray& b) { PutLe16(b, 1024 + 128 + 0x40, 0x1000); }, "longer than 64 bytes"},
        // A DIFAT sector that names itself as the next: the library allocates until memory runs out.
        {"difat-loop.xls",
         [](QByteArray& b) {
             const quint32 self = quint32(b.size() / 512 - 1);
             QByteArray sector(512, '\xFF');
             PutLe32(sector, 508, self);
             b += sector;
             PutLe32(b, 0x44, self);
             PutLe32(b, 0x48, 1);
         },
         "chain does not end"},
        {"difat-count.xls", [](QByteArray& b) { PutLe32(b, 0x48, 0x00FFFFFF); }, "larger than the file"},
        {"fat-count.xls", [](QByteArray& b) { PutLe32(b, 0x2C, 0x7FFFFFFF); }, "larger than the file"},
        {"sector-size.xls", [](QByteArray& b) { PutLe16(b, 0x1E, 10); }, "sector size"},
        {"directory-start.xls", [](QByteArray& b) { PutLe32(b, 0x30, 0x10000); }, "directory lies outside"},
        {"fat-sector.xls", [](QByteArray& b) { PutLe32(b, 0x4C, 0x5000); }, "sector table lies outside"},
        {"directory-loop.xls", [](QByteArray& b) { PutLe32(b, 512 + 4, 1); }, "directory chain is broken"},
        {"header-only.xls", [](QByteArray& b) { b.truncate(300); }, "header"},
        // Records whose string counts the library copies unchecked, read past the record's end.
        {"label-count.xls",
         [](QByteArray& b) { InsertRecord(b, 0x0204, Le16(0) + Le16(0) + Le16(0) + Le16(0xFFFF) + QByteArray(1, '\0')); },
         "text cell claims more characters"},
        {"format-count.xls",
         [](QByteArray& b) { InsertRecord(b, 0x041E, Le16(164) + Le16(0x4000) + QByteArray(1, '\1') + "ab"); },
         "number format claims more characters"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = LegacyWorkbook();
        c.Damage(bytes);
        folder.Write(String(c.Name), bytes);
        const String file = folder.File(String(c.Name));
        ExpectLegacyRefused(file, c.Name, c.Reason);
        EXPECT_EQ(Screen->Cursor(), crDefault) << c.Name;
    }
}

QByteArray Record(int Type, const QByteArray& Body) { return Le16(Type) + Le16(int(Body.size())) + Body; }

// A text cell that claims 65535 characters and holds none: the library copies them from past its buffer.
QByteArray HostileLabel() { return Record(0x0204, Le16(0) + Le16(0) + Le16(0) + Le16(0xFFFF) + QByteArray(1, '\0')); }

// Puts Stream into new sectors at the file's end, chained in its allocation table; gives the first.
quint32 AppendStream(QByteArray& File, QByteArray Stream)
{
    Stream.append(QByteArray((512 - Stream.size() % 512) % 512, '\0'));
    const quint32 first = quint32(File.size() / 512 - 1);
    const int n = int(Stream.size() / 512);
    for (int i = 0; i < n; ++i) PutLe32(File, 512 + 4 * int(first) + 4 * i, i + 1 < n ? first + quint32(i) + 1 : 0xFFFFFFFEu);
    File += Stream;
    return first;
}

// The directory's workbook entry in the sound workbook, and where its fields lie.
constexpr int BookEntry = 1024 + 128;
constexpr int NameLength = 0x40, EntryType = 0x42, EntryStart = 0x74, EntrySize = 0x78;

// Each way the check once read another entry, another stream or other records than the library
// reads: the file is refused, naming why, before the library sees it.
TEST_F(OfficeGrid, ALegacyWorkbookIsCheckedAsTheLibraryWillReadIt)
{
    const auto withHostileGlobals = [] {
        TLegacyParts parts;
        parts.Globals = HostileLabel();
        return LegacyWorkbook(parts);
    };
    const struct {
        const char* Name;
        std::function<QByteArray()> Make;
        const char* Reason;
    } cases[] = {
        // The library takes an entry of any type by its name.
        {"storage-entry.xls",
         [&] {
             QByteArray b = withHostileGlobals();
             b[BookEntry + EntryType] = 1;
             return b;
         },
         "text cell claims more characters"},
        // It reads the name up to its first nul, so a length that counts the nul twice names it as well.
        {"long-terminator.xls",
         [&] {
             QByteArray b = withHostileGlobals();
             PutLe16(b, BookEntry + NameLength, 20);
             return b;
         },
         "text cell claims more characters"},
        // It takes the first of two "Workbook" entries; the check once took the last.
        {"two-workbooks.xls",
         [&] {
             QByteArray b = LegacyWorkbook();
             const QByteArray sound = b.mid(BookEntry, 128);
             const quint32 hostile = AppendStream(b, withHostileGlobals().mid(1536));
             b.replace(BookEntry + 128, 128, sound); // the second entry: the sound stream
             PutLe32(b, BookEntry + EntryStart, hostile);
             return b;
         },
         "text cell claims more characters"},
        // It keeps the first BOF's version: a BIFF5 sheet in a BIFF8 workbook would be counted otherwise.
        {"versions.xls",
         [] {
             TLegacyParts parts;
             parts.SecondSheetVersion = 0x0500;
             return LegacyWorkbook(parts);
         },
         "different versions"},
        // It sizes the sheet by each DIMENSION record and, past its cap, walks the old cells with the new size.
        {"dimensions-past-the-sheet.xls",
         [] {
             TLegacyParts parts;
             parts.FirstSheet = Record(0x0200, Dimensions(0, 1048575, 0, 255));
             return LegacyWorkbook(parts);
         },
         "more than 65536 rows or 256 columns"},
        {"dimensions-disagree.xls",
         [] {
             TLegacyParts parts;
             parts.FirstSheet = Record(0x0200, Dimensions(1, 9, 1, 2));
             return LegacyWorkbook(parts);
         },
         "dimensions records disagree"},
        // It reads every DIFAT slot that is not free, whatever the header counts: 127 of them, each the
        // same table sector, make it read far more than the file holds.
        {"difat-slots.xls",
         [] {
             QByteArray b = LegacyWorkbook();
             const quint32 sector = quint32(b.size() / 512 - 1);
             QByteArray difat;
             for (int i = 0; i < 127; ++i) difat += Le32(0);
             b += difat + Le32(0xFFFFFFFE);
             PutLe32(b, 0x44, sector);
             PutLe32(b, 0x48, 1);
             return b;
         },
         "list more sectors than the file holds"},
        // A chain longer than its stream moves the library's window over the sectors out of step.
        {"long-chain.xls",
         [] {
             QByteArray b = LegacyWorkbook();
             PutLe32(b, BookEntry + EntrySize, quint32(b.size() - 1536 - 512));
             return b;
         },
         "chain is broken"},
    };
    for (const auto& c : cases) {
        folder.Write(String(c.Name), c.Make());
        const String file = folder.File(String(c.Name));
        ExpectLegacyRefused(file, c.Name, c.Reason);
    }
}

// The library can end its open with no workbook and no error code (here for a sheet without a name):
// that is a workbook it cannot read, not one without sheets.
TEST_F(OfficeGrid, AWorkbookTheLibraryCannotOpenIsAnErrorNotAnEmptyList)
{
    TLegacyParts parts;
    parts.NamelessFirstSheet = true;
    folder.Write(QStringLiteral("nameless.xls"), LegacyWorkbook(parts));
    ExpectLegacyRefused(folder.File(QStringLiteral("nameless.xls")), "nameless.xls", "FreeXL cannot read it");
}

// A workbook the library opens without finding a sheet in it is one it cannot read, not one without sheets.
TEST_F(OfficeGrid, AWorkbookWithoutSheetsIsAnError)
{
    TLegacyParts parts;
    parts.NoSheetList = true;
    folder.Write(QStringLiteral("sheetless.xls"), LegacyWorkbook(parts));
    ExpectLegacyRefused(folder.File(QStringLiteral("sheetless.xls")), "sheetless.xls", "finds no sheet");
}

// The shared strings as the library reads them: a string may start in the SST record and end in the one
// CONTINUE after it, each part 8-bit or UTF-16 by its own flags byte.
QByteArray Sst(int Count, const QByteArray& Strings) { return Record(0x00FC, Le32(quint32(Count)) + Le32(quint32(Count)) + Strings); }
QByteArray Continue(const QByteArray& Body) { return Record(0x003C, Body); }
QByteArray Utf16(const String& Text)
{
    QByteArray out;
    for (const QChar c : Text) out += Le16(c.unicode());
    return out;
}

TEST_F(OfficeGrid, ASharedStringSplitAcrossRecordsIsReadWhole)
{
    const String lodz = QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA");
    TLegacyParts parts;
    // "Name" whole, then "Łódź" with two characters in the SST and two in the CONTINUE, then "solo" after them.
    parts.SharedStrings = Sst(3, Le16(4) + BiffChars(QStringLiteral("Name")) + Le16(4) + QByteArray(1, '\1') + Utf16(lodz.left(2))) +
                          Continue(QByteArray(1, '\1') + Utf16(lodz.mid(2)) + Le16(4) + BiffChars(QStringLiteral("solo")));
    folder.Write(QStringLiteral("split.xls"), LegacyWorkbook(parts));
    const String file = folder.File(QStringLiteral("split.xls"));
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLS(file);
    EXPECT_EQ(grid->Cells(0, 0), String("Name"));
    EXPECT_EQ(grid->Cells(1, 1), lodz);
    grid->LoadFromXLSSheet(file, QString::fromUtf8("\xC3\x9C" "bersicht"));
    EXPECT_EQ(grid->Cells(0, 0), String("solo"));
}

// Shared-string tables the library would read past its record buffer (or refuse as if out of memory):
// refused before it sees them, naming why, the grid as it was.
TEST_F(OfficeGrid, ASharedStringItsRecordsDoNotHoldIsRefused)
{
    const QByteArray wide(1, '\1');
    const struct {
        const char* Name;
        QByteArray Strings;
        const char* Reason;
    } cases[] = {
        // 60000 UTF-16 characters, 2 of them in the SST and none but a flags byte in the CONTINUE: the library
        // copies the other 119996 bytes from past its 8224-byte record.
        {"sst-utf16-continue.xls", Sst(1, Le16(60000) + wide + Utf16(QStringLiteral("ab"))) + Continue(wide),
         "claims more characters than its records hold"},
        // The rest needs a third record, which the library does not read.
        {"sst-third-record.xls",
         Sst(1, Le16(3000) + wide + Utf16(QStringLiteral("ab"))) + Continue(wide + QByteArray(4000, 'x')) + Continue(wide + QByteArray(2000, 'x')),
         "claims more characters than its records hold"},
        // A CONTINUE with nothing in it, not even the flags byte.
        {"sst-empty-continue.xls", Sst(1, Le16(10) + QByteArray(1, '\0') + "abc") + Continue({}), "claims more characters"},
        // Rich-text runs said to reach 256 MB past the string: the next string starts far past the record.
        {"sst-skip.xls", Sst(2, Le16(2) + QByteArray(1, '\x04') + Le32(0x10000000) + "ab") + Continue(Le16(2) + QByteArray(1, '\0') + "cd"),
         "begins past the end of its record"},
        // A string header cut by the record's end.
        {"sst-cut-header.xls", Sst(2, Le16(2) + QByteArray(1, '\0') + "ab" + Le16(2)), "begins past the end of its record"},
        {"sst-count.xls", Sst(2000000, Le16(2) + QByteArray(1, '\0') + "ab"), "more than 1048576 strings"},
        {"sst-short.xls", Record(0x00FC, Le32(1)), "shorter than its header"},
    };
    for (const auto& c : cases) {
        TLegacyParts parts;
        parts.SharedStrings = c.Strings;
        folder.Write(String(c.Name), LegacyWorkbook(parts));
        ExpectLegacyRefused(folder.File(String(c.Name)), c.Name, c.Reason);
    }
}

// A number that is none (NaN, an infinity) in a date cell, a plain cell and a compact RK cell: the library
// makes "1900-01-01" or a text of it; the grid keeps its own text there, as for an error value.
TEST_F(OfficeGrid, ANumberThatIsNoneIsNeitherADateNorAText)
{
    const auto number = [](int Row, int Col, int Xf, quint64 Bits) {
        QByteArray value(8, '\0');
        for (int i = 0; i < 8; ++i) value[i] = char((Bits >> (8 * i)) & 0xFF);
        return Record(0x0203, Le16(Row) + Le16(Col) + Le16(Xf) + value);
    };
    const quint64 nan = 0x7FF8000000000000ull, infinity = 0x7FF0000000000000ull;
    TLegacyParts parts;
    parts.Globals = Record(0x00E0, Le16(0) + Le16(14) + QByteArray(16, '\0')) + // XF 0: a date
                    Record(0x00E0, Le16(0) + Le16(0) + QByteArray(16, '\0'));   // XF 1: general
    parts.FirstSheetLastRow = 4;
    parts.FirstSheet = number(3, 1, 0, nan) + number(3, 2, 1, infinity) + number(4, 1, 0, 0x3FF0000000000000ull) +
                       Record(0x027E, Le16(4) + Le16(2) + Le16(1) + Le32(0x7FF80000u)); // an RK float NaN
    folder.Write(QStringLiteral("nan.xls"), LegacyWorkbook(parts));
    const String file = folder.File(QStringLiteral("nan.xls"));
    grid->SetSaveFixedCells(true);
    Fill({{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}});
    grid->LoadFromXLS(file);
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(0, 0), String("Name"));
    EXPECT_EQ(grid->Cells(0, 2), String("e")); // the NaN date
    EXPECT_EQ(grid->Cells(1, 2), String("f")); // the infinity
    EXPECT_EQ(grid->Cells(1, 3), String("h")); // the RK NaN
    TDateTime one = 0;
    ASSERT_TRUE(TryEncodeDate(1900, 1, 1, one));
    EXPECT_EQ(grid->Cells(0, 3), DateTimeToStr(one)); // a sound date beside them: day 1
}

// A load reads the names and the chosen sheet's cells in one run of the child, and the program's timers
// run while it waits.
TEST_F(OfficeGrid, ALegacyLoadRunsOneChildAndKeepsTheProgramAlive)
{
    folder.Write(QStringLiteral("old.xls"), LegacyWorkbook());
    const String file = folder.File(QStringLiteral("old.xls"));
    std::set<int> children;
    const TChildWaiting was = SetChildWaiting([&](int Child) {
        children.insert(Child);
        return true;
    });
    const TScopeExit restore([&] { SetChildWaiting(was); });
    grid->LoadFromXLSSheet(file, QString::fromUtf8("\xC3\x9C" "bersicht"));
    EXPECT_EQ(grid->Cells(0, 0), String("solo"));
    EXPECT_EQ(children.size(), 1u);
    children.clear();
    grid->LoadFromXLS(file);
    EXPECT_EQ(children.size(), 1u);
    children.clear();
    try {
        grid->LoadFromXLSSheet(file, QStringLiteral("none"));
        ADD_FAILURE() << "no error for a missing sheet";
    } catch (const EZvGridError& e) {
        EXPECT_EQ(e.Message(), String("Excel worksheet none not found"));
    }
    EXPECT_EQ(children.size(), 1u);
}

// ---- Stand-in children of the legacy reader ----

// While alive, the legacy reader's child runs Work in place of FreeXL.
class TStandInChild {
public:
    explicit TStandInChild(TLegacyChildWork Work) : FWas(SetLegacyChildWork(std::move(Work))) {}
    ~TStandInChild() { SetLegacyChildWork(FWas); }

private:
    TLegacyChildWork FWas;
};

// What a child that went wrong may answer, and what an honest one answers past the program's bounds: every
// way into the workbook refuses it with an error naming the file, short whatever the child sent, and the
// grid keeps its cells.
TEST_F(OfficeGrid, EveryAnswerOfALegacyChildThatCannotBeUsedNamesTheFile)
{
    folder.Write(QStringLiteral("old.xls"), LegacyWorkbook());
    const String file = folder.File(QStringLiteral("old.xls"));
    const auto cells = [](std::size_t Count) {
        TChildAnswerWriter w;
        w.Number(1), w.Text(QStringLiteral("S")), w.Number(0);
        for (std::size_t i = 0; i < Count; ++i) w.Number(std::uint32_t(i / 256 + 1)), w.Number(std::uint32_t(i % 256 + 1)), w.Text(String());
        w.Number(0);
        return w.Bytes();
    };
    const struct {
        const char* Name;
        TLegacyChildWork Work;
        const char* Reason;
    } cases[] = {
        {"damaged names", [](const String&, bool) { return QByteArray("\x05\0\0\0", 4); }, "the reader's answer is damaged"},
        {"no sheet",
         [](const String&, bool Cells) {
             TChildAnswerWriter w;
             w.Number(0);
             if (Cells) w.Number(0xFFFFFFFF);
             return w.Bytes();
         },
         "finds no sheet"},
        {"a reason of 10 MB", [](const String&, bool) -> QByteArray { throw Exception(String(10'000'000, u'r')); }, "rrr..."},
        {"no reason", [](const String&, bool) -> QByteArray { throw Exception(String()); }, "the reader gave no reason"},
        {"more cells than a grid loads",
         [&](const String&, bool Cells) { return Cells ? cells(MaxAnswerCells + 1) : cells(0).left(4 + 5); },
         "more than 2000000 cells"},
    };
    for (const auto& c : cases) {
        const TStandInChild child(c.Work);
        Fill({{"keep", "me"}});
        for (int call = 0; call < 2; ++call) {
            try {
                if (call == 0) delete grid->GetXLSSheets(file);
                else grid->LoadFromXLS(file);
                if (call == 0 && std::strcmp(c.Name, "more cells than a grid loads") == 0) continue; // names alone are sound
                ADD_FAILURE() << "no error for " << c.Name << " " << call;
            } catch (const EZvGridError& e) {
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open workbook \"%1\": ").arg(file)))
                    << c.Name << ": " << e.Message().left(200).toStdString();
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason))) << c.Name << ": " << e.Message().left(200).toStdString();
                EXPECT_LE(e.Message().size(), qsizetype(TChildLimits::ErrorBytes) + 200) << c.Name;
            }
        }
        EXPECT_EQ(grid->RowCount(), 1) << c.Name;
        EXPECT_EQ(grid->Cells(0, 0), String("keep")) << c.Name;
    }
}

// ---- The progress dialog of a long read ----

// A load that runs past the dialog's delay (on the test clock) shows the dialog naming the file; its Cancel
// ends the child, and the grid is as it was. The test's own waiting runs before the reader's turn.
TEST_F(OfficeGrid, CancellingALongLegacyLoadEndsTheChildAndLeavesTheGrid)
{
    folder.Write(QStringLiteral("old.xls"), LegacyWorkbook());
    const String file = folder.File(QStringLiteral("old.xls"));
    Fill({{"keep", "me"}, {"a", "b"}});
    int turns = 0;
    String shown;
    TChildWaiting was;
    was = SetChildWaiting([&](int Child) {
        ++turns;
        TZvLongWork* work = TZvLongWork::Current();
        if (!work) return was(Child);
        if (turns == 1) seams.Clock().Advance(TZvLongWork::ShowAfterMs);
        if (turns == 2 && work->Dialog()) {
            shown = work->Dialog()->Caption();
            for (int i = 0; i < work->Dialog()->ComponentCount(); ++i)
                if (auto* label = dynamic_cast<TLabel*>(work->Dialog()->Components(i))) shown += u'|' + label->Caption();
            EXPECT_TRUE(work->CancelButton()->Enabled());
            work->CancelButton()->Click();
        }
        return was(Child);
    });
    const TScopeExit restore([&] { SetChildWaiting(was); });
    for (int call = 0; call < 2; ++call) {
        turns = 0;
        try {
            if (call == 0) grid->LoadFromXLS(file);
            else delete grid->GetXLSSheets(file);
            ADD_FAILURE() << "the load went on after Cancel";
        } catch (const EZvGridError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot open workbook \"%1\": the reading was cancelled").arg(file));
        }
        EXPECT_GE(turns, 2);
        EXPECT_EQ(TZvLongWork::Current(), nullptr);
    }
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Reading|Reading \"%1\"").arg(file))) << shown.toStdString();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 0), String("keep"));
    EXPECT_EQ(grid->Cells(1, 1), String("b"));
}

// ---- Bounds of the zip package ----

// A zip archive built byte by byte, so that an entry can declare whatever size it likes.
struct TRawZipEntry {
    QByteArray Name;
    int Method; // 0 stored, 8 deflated
    QByteArray Stored;
    quint32 DeclaredSize;
};

QByteArray RawZip(const std::vector<TRawZipEntry>& Entries)
{
    QByteArray out, central;
    for (const TRawZipEntry& e : Entries) {
        const quint32 offset = quint32(out.size());
        const QByteArray common = Le16(20) + Le16(0) + Le16(e.Method) + Le16(0) + Le16(0x21) + Le32(0) +
                                  Le32(quint32(e.Stored.size())) + Le32(e.DeclaredSize) + Le16(int(e.Name.size())) + Le16(0);
        out += Le32(0x04034B50) + common + e.Name + e.Stored;
        central += Le32(0x02014B50) + Le16(20) + common + Le16(0) + Le16(0) + Le16(0) + Le32(0) + Le32(offset) + e.Name;
    }
    const quint32 at = quint32(out.size());
    return out + central + Le32(0x06054B50) + Le16(0) + Le16(0) + Le16(int(Entries.size())) + Le16(int(Entries.size())) +
           Le32(quint32(central.size())) + Le32(at) + Le16(0);
}

// Raw deflate, as zip stores it: zlib's stream without its two-byte head and four-byte sum.
QByteArray Deflated(const QByteArray& Bytes) { return qCompress(Bytes).mid(4 + 2).chopped(4); }

TEST_F(OfficeGrid, APackageThatWouldInflatePastItsBoundsIsRefusedBeforeInflating)
{
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Reason;
    } cases[] = {
        // Four parts declaring 500 MB each in a file of about 2 MB.
        {"four-bombs.xlsx",
         RawZip({{"a.xml", 8, QByteArray(512 * 1024, 'a'), 500u << 20},
                 {"b.xml", 8, QByteArray(512 * 1024, 'b'), 500u << 20},
                 {"c.xml", 8, QByteArray(512 * 1024, 'c'), 500u << 20},
                 {"d.xml", 8, QByteArray(512 * 1024, 'd'), 500u << 20}}),
         "would inflate more than 200 times"},
        // A real part of zeros, which deflate packs a thousand to one.
        {"zeros.xlsx", RawZip({{"zeros.bin", 8, Deflated(QByteArray(4 << 20, '\0')), 4u << 20}}),
         "would inflate more than 200 times"},
        // Parts kept uncompressed count against the same bounds by what they declare.
        {"stored-bombs.xlsx",
         RawZip({{"a.xml", 0, QByteArray(512 * 1024, 'a'), 500u << 20}, {"b.xml", 0, QByteArray(512 * 1024, 'b'), 500u << 20}}),
         "would inflate more than 200 times"},
        {"stored-too-much.xlsx",
         RawZip({{"a.xml", 0, QByteArray(2 << 20, 'a'), 150u << 20}, {"b.xml", 0, QByteArray(2 << 20, 'b'), 150u << 20}}),
         "past 256 MB"},
        // Below the ratio, but together past the package's bound.
        {"too-much.xlsx", RawZip({{"a.xml", 8, QByteArray(2 << 20, 'a'), 300u << 20}}), "past 256 MB"},
        // The main relationships say 40 bytes and inflate to far more.
        {"liar.xlsx",
         RawZip({{"_rels/.rels", 8, Deflated(QByteArray(20000, ' ') + "<Relationships/>"), 40}}),
         "inflates past the size its entry declares"},
        {"many-parts.xlsx",
         [] {
             std::vector<TRawZipEntry> entries;
             for (int i = 0; i <= 10000; ++i) entries.push_back({QByteArray::number(i), 0, QByteArray(), 0});
             return RawZip(entries);
         }(),
         "more than 10000 parts"},
    };
    for (const auto& c : cases) {
        folder.Write(String(c.Name), c.Bytes);
        const String file = folder.File(String(c.Name));
        Fill({{"keep", "me"}});
        for (int call = 0; call < 3; ++call) {
            try {
                if (call == 0) delete grid->GetXLSSheets(file);
                else if (call == 1) grid->LoadFromXLS(file);
                else grid->SaveToXLSSheet(file, QStringLiteral("S"));
                ADD_FAILURE() << "no error for " << c.Name << " in call " << call;
            } catch (const EZvGridError& e) {
                EXPECT_TRUE(e.Message().contains(file)) << c.Name << ": " << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason))) << c.Name << ": " << e.Message().toStdString();
            }
        }
        EXPECT_EQ(grid->Cells(0, 0), String("keep")) << c.Name;
        EXPECT_EQ(folder.Read(String(c.Name)), c.Bytes) << c.Name;
    }
}

// The writer is bound by its reader: a package the reader would refuse is refused when it is put together.
TEST_F(OfficeGrid, APackageItsReaderWouldRefuseIsNotWritten)
{
    TOfficePackage p = TOfficePackage::FromBytes(NewWorkbook(QStringLiteral("S"), WorksheetXml({{"x"}}, 1)));
    for (int i = 0; i <= TOfficePackage::MaxParts; ++i) p.SetPart(QStringLiteral("xl/extra/%1.bin").arg(i), QByteArray("x"));
    try {
        p.ToBytes();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("would not read back"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QLatin1String("more than 10000 parts"))) << e.Message().toStdString();
    }
}

// ---- Values the spreadsheet stores its own way ----

TEST_F(OfficeGrid, ATimeOfDayReadsWithoutADate)
{
    REQUIRE_OPENPYXL();
    const String file = folder.File(QStringLiteral("times.xlsx"));
    RunPython(QStringLiteral("import sys, datetime, openpyxl\n"
                             "wb = openpyxl.Workbook(); a = wb.active\n"
                             "a['A1'] = datetime.time(12, 30); a['A2'] = datetime.time(0, 0, 1)\n"
                             "a['A3'] = datetime.datetime(1900, 1, 1, 6, 0); a['A4'] = datetime.datetime(2024, 3, 5, 8, 15)\n"
                             "wb.save(sys.argv[1])\n"),
              {file});
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLS(file);
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(0, 0), TimeToStr(EncodeTime(12, 30, 0, 0)));
    EXPECT_EQ(grid->Cells(0, 1), TimeToStr(EncodeTime(0, 0, 1, 0)));
    EXPECT_EQ(grid->Cells(0, 2), DateTimeToStr(EncodeDate(1900, 1, 1) + EncodeTime(6, 0, 0, 0)));
    EXPECT_EQ(grid->Cells(0, 3), DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(8, 15, 0, 0)));
    EXPECT_FALSE(grid->Cells(0, 0).contains(QLatin1String("1899")));
}

TEST_F(OfficeGrid, FormulasWithoutAResultAndEscapedCharactersReadAsTheyStand)
{
    const QByteArray head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const struct {
        const char* Cell;
        const char* Expected;
    } cases[] = {
        {"<c r=\"A1\"><f>SUM(B1:C1)</f></c>", "=SUM(B1:C1)"},           // as generators write them
        {"<c r=\"A2\"><f>B1*2</f><v></v></c>", "=B1*2"},                // as openpyxl writes them
        {"<c r=\"A3\"><f>B1*2</f><v>4</v></c>", "4"},                   // a calculated result wins
        {"<c r=\"A4\" t=\"inlineStr\"><is><t>a_x0001_b_x005F_x0041_</t></is></c>", "a\x01" "b_x0041_"},
        {"<c r=\"A5\" t=\"str\"><f>CHAR(9)</f><v>_x0009_x</v></c>", "\tx"},
        {"<c r=\"A6\" t=\"inlineStr\"><is><t>_x00zz_ and _x1</t></is></c>", "_x00zz_ and _x1"}, // no escapes
    };
    QByteArray cells;
    for (const auto& c : cases) cells += QByteArray("<row>") + c.Cell + "</row>";
    const String file = folder.File(QStringLiteral("formulas.xlsx"));
    folder.Write(QStringLiteral("formulas.xlsx"), BookWithSheetXml(head + cells + "</sheetData></worksheet>"));
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLS(file);
    for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(grid->Cells(0, i), String::fromUtf8(cases[i].Expected)) << i;
}

TEST_F(OfficeGrid, ControlCharactersSurviveASaveAndALoad)
{
    const String texts[] = {QStringLiteral("bell\x07 and unit\x1F"), QStringLiteral("a literal _x0041_ stays"),
                            QStringLiteral("nul \u0000 and esc \x1B"), QStringLiteral("tab\tand\nline")};
    grid->SetSaveFixedCells(true);
    Fill({{texts[0], texts[1]}, {texts[2], texts[3]}});
    const String file = folder.File(QStringLiteral("controls.xlsx"));
    grid->SaveToXLS(file, true);
    const QByteArray sheet = TOfficePackage::FromBytes(folder.Read(QStringLiteral("controls.xlsx")))
                                 .Part(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("bell_x0007_ and unit_x001F_")) << sheet.toStdString();
    grid->Clear();
    grid->LoadFromXLS(file);
    EXPECT_EQ(grid->Cells(0, 0), texts[0]);
    EXPECT_EQ(grid->Cells(1, 0), texts[1]);
    EXPECT_EQ(grid->Cells(0, 1), texts[2]);
    EXPECT_EQ(grid->Cells(1, 1), texts[3]);
}

// ---- Documents ----

struct DocTable {
    std::vector<std::vector<std::pair<String, String>>> Rows; // text, alignment ("" for left)
};

TXMLNode Child(const TXMLNode& N, const char* Name) { return N.ChildNode(String(Name)); }

String ParagraphText(const TXMLNode& P)
{
    String line;
    for (const TXMLNode& r : P.ChildNodes())
        for (const TXMLNode& t : r.ChildNodes()) {
            if (t.NodeName() == u"w:t") line += t.Text();
            if (t.NodeName() == u"w:tab") line += u'\t';
        }
    return line;
}

// A cell's paragraphs, one line each.
String CellText(const TXMLNode& Tc)
{
    QStringList lines;
    for (const TXMLNode& p : Tc.ChildNodes())
        if (p.NodeName() == u"w:p") lines << ParagraphText(p);
    return lines.join(u'\n');
}

DocTable ReadTable(const TXMLNode& Tbl)
{
    DocTable t;
    for (const TXMLNode& tr : Tbl.ChildNodes()) {
        if (tr.NodeName() != u"w:tr") continue;
        t.Rows.emplace_back();
        for (const TXMLNode& tc : tr.ChildNodes()) {
            if (tc.NodeName() != u"w:tc") continue;
            const String jc = Child(Child(Child(tc, "w:p"), "w:pPr"), "w:jc").Attribute(QStringLiteral("w:val"));
            t.Rows.back().emplace_back(CellText(tc), jc);
        }
    }
    return t;
}

// The body's children by name, and the document's XML.
std::vector<TXMLNode> BodyOf(TXMLDocument& Doc, const QByteArray& Package)
{
    Doc.LoadFromBytes(TOfficePackage::FromBytes(Package).Part(QStringLiteral("word/document.xml")));
    return Child(Doc.DocumentElement(), "w:body").ChildNodes();
}

TEST_F(OfficeGrid, ADocumentHoldsTheGridAsATableWithTextsAndAlignment)
{
    Fill({{"", "Left", "Right", "Centre"}, {"1", "a & b", "12", "mid"}, {"2", "tab\there", "", "x\r\ny"}});
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetAlignments(2, 1, TAlignment::taRightJustify);
    grid->SetAlignments(3, 1, TAlignment::taCenter);
    grid->SetText(QStringLiteral("My grid"));
    const String file = folder.File(QStringLiteral("out.docx"));
    grid->SaveToDOC(file, true);

    TXMLDocument doc;
    const auto body = BodyOf(doc, folder.Read(QStringLiteral("out.docx")));
    ASSERT_GE(body.size(), 4u);
    EXPECT_EQ(body[0].NodeName(), String("w:tbl")); // at the document's start
    EXPECT_EQ(ParagraphText(body[1]), String("My grid"));
    EXPECT_EQ(body.back().NodeName(), String("w:sectPr"));
    const DocTable t = ReadTable(body[0]);
    ASSERT_EQ(t.Rows.size(), 3u); // all rows and columns, the fixed ones too
    for (const auto& row : t.Rows) ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(t.Rows[0][1].first, String("Left"));
    EXPECT_EQ(t.Rows[1][1].first, String("a & b"));
    EXPECT_EQ(t.Rows[2][1].first, String("tab\there"));
    EXPECT_EQ(t.Rows[2][3].first, String("x\ny")); // a line break becomes a second paragraph
    EXPECT_EQ(t.Rows[1][2], std::make_pair(String("12"), String("right")));
    EXPECT_EQ(t.Rows[1][3], std::make_pair(String("mid"), String("center")));
    EXPECT_EQ(t.Rows[1][1].second, String());
}

// A document with a bookmark in the middle of a paragraph, and text around it.
QByteArray DocumentWithBookmark()
{
    TOfficePackage p = TOfficePackage::FromBytes(NewDocument(String(), {}));
    p.SetPart(QStringLiteral("word/document.xml"),
              "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
              "<w:body><w:p><w:r><w:t>Intro</w:t></w:r></w:p>"
              "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>Before</w:t></w:r>"
              "<w:bookmarkStart w:id=\"0\" w:name=\"Here\"/><w:r><w:t>After</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
              "<w:p><w:r><w:t>End</w:t></w:r></w:p><w:sectPr/></w:body></w:document>");
    return p.ToBytes();
}

TEST_F(OfficeGrid, AppendToDocPlacesTheTableAtTheBookmarkOrAtTheEnd)
{
    Fill({{"h1", "h2"}, {"v1", "v2"}});
    grid->SetText(QStringLiteral("Typed"));
    const struct {
        const char* Bookmark;
        std::vector<const char*> Expected; // the body: "T" for the table, else a paragraph's text
    } cases[] = {
        {"Here", {"Typed", "Intro", "Before", "T", "After", "End", "sect"}},
        {"Nowhere", {"Typed", "Intro", "BeforeAfter", "End", "", "T", "", "sect"}},
        {"", {"Typed", "Intro", "BeforeAfter", "End", "", "T", "", "sect"}},
    };
    for (const auto& c : cases) {
        folder.Write(QStringLiteral("doc.docx"), DocumentWithBookmark());
        grid->AppendToDoc(folder.File(QStringLiteral("doc.docx")), String(c.Bookmark));
        TXMLDocument doc;
        const auto body = BodyOf(doc, folder.Read(QStringLiteral("doc.docx")));
        std::vector<String> got;
        for (const TXMLNode& n : body)
            got.push_back(n.NodeName() == u"w:tbl" ? String("T") : n.NodeName() == u"w:sectPr" ? String("sect") : ParagraphText(n));
        std::vector<String> expected(c.Expected.begin(), c.Expected.end());
        EXPECT_EQ(got, expected) << c.Bookmark;
        for (const TXMLNode& n : body)
            if (n.NodeName() == u"w:tbl") {
                const DocTable t = ReadTable(n);
                ASSERT_EQ(t.Rows.size(), 2u);
                EXPECT_EQ(t.Rows[1][1].first, String("v2"));
            }
    }
    // Spelling marks are hidden in the settings, after the view settings that precede the flag.
    {
        TOfficePackage p = TOfficePackage::FromBytes(DocumentWithBookmark());
        p.SetPart(QStringLiteral("word/settings.xml"),
                  "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                  "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"708\"/></w:settings>");
        folder.Write(QStringLiteral("doc.docx"), p.ToBytes());
        grid->AppendToDoc(folder.File(QStringLiteral("doc.docx")), QStringLiteral("Here"));
        TXMLDocument settings;
        settings.LoadFromBytes(TOfficePackage::FromBytes(folder.Read(QStringLiteral("doc.docx"))).Part(QStringLiteral("word/settings.xml")));
        std::vector<String> order;
        for (const TXMLNode& n : settings.DocumentElement().ChildNodes()) order.push_back(n.NodeName());
        EXPECT_EQ(order, (std::vector<String>{"w:zoom", "w:hideSpellingErrors", "w:defaultTabStop"}));
    }
    // The split keeps the paragraph's look on both halves and the bookmark with the text after it.
    TXMLDocument doc;
    folder.Write(QStringLiteral("doc.docx"), DocumentWithBookmark());
    grid->AppendToDoc(folder.File(QStringLiteral("doc.docx")), QStringLiteral("Here"));
    const auto body = BodyOf(doc, folder.Read(QStringLiteral("doc.docx")));
    EXPECT_EQ(Child(Child(body[4], "w:pPr"), "w:jc").Attribute(QStringLiteral("w:val")), String("center"));
    EXPECT_FALSE(Child(body[4], "w:bookmarkStart").IsNull());
    EXPECT_TRUE(Child(body[2], "w:bookmarkStart").IsNull());
}

// ---- Databases ----

// Records given in the test; Values: null pointers stand for empty fields.
class TScriptedRecords : public TZvRecordSource {
public:
    std::vector<String> Names;
    std::vector<std::vector<const char*>> Records;
    int Count = -1;
    size_t At = 0;
    int FieldCount() const override { return int(Names.size()); }
    String FieldName(int Index) const override { return Names[size_t(Index)]; }
    int RecordCount() const override { return Count; }
    bool Eof() const override { return At >= Records.size(); }
    bool HasValue(int Index) const override { return Records[At][size_t(Index)] != nullptr; }
    String Value(int Index) const override { return String::fromUtf8(Records[At][size_t(Index)]); }
    void MoveNext() override { ++At; }
};

TEST_F(OfficeGrid, ADatabaseQueryFillsTheGridBelowItsFieldNames)
{
    const struct {
        const char* Name;
        int FixedRows, FixedCols, StartRows;
        std::vector<std::vector<const char*>> Records;
        int Count;
        int ExpectRows;
    } cases[] = {
        {"grows row by row", 1, 1, 2, {{"1", "Anna"}, {"2", nullptr}, {"3", "Cleo"}}, -1, 4},
        {"known count", 1, 1, 9, {{"1", "Anna"}, {"2", "Ben"}}, 2, 3},
        {"no fixed rows", 0, 0, 1, {{"1", "Anna"}}, -1, 1},
        {"no records", 1, 1, 5, {}, -1, 5},
    };
    for (const auto& c : cases) {
        grid->SetColCount(5);
        grid->SetRowCount(c.StartRows);
        grid->SetFixedRows(c.FixedRows);
        grid->SetFixedCols(c.FixedCols);
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, r, QStringLiteral("old"));
        String gotFile, gotSQL;
        grid->OfficeService().SetRecordSourceOpener([&](const String& File, const String& SQL) {
            gotFile = File;
            gotSQL = SQL;
            auto s = std::make_unique<TScriptedRecords>();
            s->Names = {QStringLiteral("Id"), QStringLiteral("Name")};
            s->Records = c.Records;
            s->Count = c.Count;
            return s;
        });
        grid->LoadFromMDBTable(QStringLiteral("/data/shop.mdb"), QStringLiteral("Order Details"));
        EXPECT_EQ(gotFile, String("/data/shop.mdb")) << c.Name;
        EXPECT_EQ(gotSQL, String("SELECT * FROM [Order Details]")) << c.Name;
        EXPECT_EQ(grid->ColCount(), 2 + c.FixedCols) << c.Name;
        EXPECT_EQ(grid->RowCount(), c.ExpectRows) << c.Name;
        if (c.FixedRows > 0) {
            EXPECT_EQ(grid->Cells(c.FixedCols, c.FixedRows - 1), String("Id")) << c.Name;
            EXPECT_EQ(grid->Cells(c.FixedCols + 1, c.FixedRows - 1), String("Name")) << c.Name;
        }
        for (size_t i = 0; i < c.Records.size(); ++i)
            for (int f = 0; f < 2; ++f) {
                const char* v = c.Records[i][size_t(f)];
                EXPECT_EQ(grid->Cells(c.FixedCols + f, c.FixedRows + int(i)), String::fromUtf8(v ? v : ""))
                    << c.Name << " record " << i;
            }
        if (c.Records.empty()) {
            EXPECT_EQ(grid->Cells(1, 1), String("old")) << c.Name; // nothing below the header changes
        }
    }
}

TEST(OfficeDatabase, TableNamesAreQuotedAsIdentifiers)
{
    EXPECT_EQ(SelectAllFrom(QStringLiteral("Kunden")), String("SELECT * FROM [Kunden]"));
    EXPECT_EQ(SelectAllFrom(QStringLiteral("x; DROP TABLE y")), String("SELECT * FROM [x; DROP TABLE y]"));
    EXPECT_EQ(SelectAllFrom(QStringLiteral("a]b")), String("SELECT * FROM \"a]b\""));
    EXPECT_THROW(SelectAllFrom(QStringLiteral("a]\"b")), EZvGridError);
}

// No .mdb file can be made here (mdbtools reads them only), so the library is
// driven only as far as it refuses what is no database; the database is closed
// on those paths as on every other (the sanitizer build would show the leak).
TEST_F(OfficeGrid, TheDatabaseReaderRefusesWhatIsNoDatabaseNamingTheFile)
{
    folder.Write(QStringLiteral("fake.mdb"), QByteArray(4096, 'x'));
    // The database's signature with pages of nothing but high bytes behind it: every pointer and count
    // mdbtools reads is as large as it can be.
    folder.Write(QStringLiteral("hostile.mdb"),
                 (QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2048 - 20, '\xFF')).repeated(4));
    for (const String& file : {folder.File(QStringLiteral("fake.mdb")), folder.File(QStringLiteral("hostile.mdb")),
                               folder.File(QStringLiteral("missing.mdb"))}) {
        try {
            grid->LoadFromMDBTable(file, QStringLiteral("T"));
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const EZvGridError& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
    }
}

// ---- The parent's reading of a child's answer ----

// Answers a child that went wrong might give, read by the parent in place of the child's: every cap the
// child keeps is checked again, and nothing past one is built.
QByteArray Answer(const std::function<void(TChildAnswerWriter&)>& Write)
{
    TChildAnswerWriter w;
    Write(w);
    return w.Bytes();
}

TEST(ChildAnswers, ALegacyAnswerIsReadWithinTheChildsCaps)
{
    const QByteArray sound = Answer([](TChildAnswerWriter& w) {
        w.Number(2);
        w.Text(QStringLiteral("One"));
        w.Text(QStringLiteral("Two"));
        w.Number(1); // the second sheet
        w.Number(2), w.Number(3), w.Text(QStringLiteral("C2"));
        w.Number(65536), w.Number(256), w.Text(QStringLiteral("last"));
        w.Number(0);
    });
    const TLegacyAnswer read = ReadLegacyAnswer(sound, true);
    ASSERT_EQ(read.Names.size(), 2u);
    EXPECT_EQ(read.Sheet, 1);
    EXPECT_EQ(read.Data.Cells.size(), 2u);
    EXPECT_EQ(read.Data.UsedRangeAddress(), String("$C$2:$IV$65536"));
    EXPECT_EQ(ReadLegacyAnswer(sound.left(4 + 7 + 7), false).Names.size(), 2u);

    const auto names = [](std::uint32_t Count, qsizetype Bytes) {
        return [=](TChildAnswerWriter& w) {
            w.Number(Count);
            for (std::uint32_t i = 0; i < std::min<std::uint32_t>(Count, 3); ++i) w.Text(String(Bytes, u'n'));
        };
    };
    const auto cells = [](std::vector<std::pair<std::uint32_t, std::uint32_t>> At, qsizetype Bytes = 1) {
        return [=](TChildAnswerWriter& w) {
            w.Number(1);
            w.Text(QStringLiteral("S"));
            w.Number(0);
            for (const auto& [row, col] : At) w.Number(row), w.Number(col), w.Text(String(Bytes, u'x'));
            w.Number(0);
        };
    };
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool WithCells;
    } damaged[] = {
        {"67 million names", Answer(names(67'000'000, 0)), false},
        {"one name too many", Answer(names(65536, 0)), false},
        {"a name past 255 characters", Answer(names(1, 766)), false},
        {"a sheet past the names", Answer([](TChildAnswerWriter& w) { w.Number(0), w.Number(0); }), true},
        {"a row past the sheet", Answer(cells({{65537, 1}})), true},
        {"a column past the sheet", Answer(cells({{1, 257}})), true},
        {"column 0", Answer(cells({{1, 0}})), true},
        {"a cell twice", Answer(cells({{1, 1}, {1, 1}})), true},
        {"cells out of order", Answer(cells({{2, 1}, {1, 5}})), true},
        {"a text past 65535 characters", Answer(cells({{1, 1}}, 65535 * 3 + 1)), true},
        {"no end of the cells", Answer(cells({{1, 1}})).chopped(4), true},
        {"bytes after the end", Answer(cells({{1, 1}})) + "x", true},
        {"a text running past the end", sound.left(4 + 4 + 2), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto& c : damaged) {
        try {
            ReadLegacyAnswer(c.Bytes, c.WithCells);
            ADD_FAILURE() << "no error for " << c.Name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), String("the reader's answer is damaged")) << c.Name;
        }
    }
}

TEST(ChildAnswers, ADatabaseAnswerIsCheckedWholeWithinTheGridsLimits)
{
    const QByteArray sound = Answer([](TChildAnswerWriter& w) {
        w.Number(2), w.Text(QStringLiteral("Id")), w.Text(QStringLiteral("Name"));
        w.Number(1), w.Text(QStringLiteral("1")), w.Text(QStringLiteral("Anna"));
        w.Number(1), w.Text(QStringLiteral("2")), w.Text(String());
        w.Number(0);
    });
    const auto records = RecordsFromAnswer(sound);
    ASSERT_EQ(records->FieldCount(), 2);
    EXPECT_EQ(records->FieldName(1), String("Name"));
    EXPECT_EQ(records->Value(1), String("Anna"));
    records->MoveNext();
    EXPECT_FALSE(records->HasValue(1));
    records->MoveNext();
    EXPECT_TRUE(records->Eof());

    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Reason;
    } refused[] = {
        {"more fields than a grid's columns", Answer([](TChildAnswerWriter& w) { w.Number(65537); }), "65537 fields"},
        {"more records than a grid's rows", QByteArray(4, '\0') + Answer([](TChildAnswerWriter& w) { w.Number(1); }).repeated((1 << 24) + 1),
         "more than 16777216 records"},
        {"more values than a grid loads",
         Answer([](TChildAnswerWriter& w) { w.Number(1), w.Text(String()); }) +
             Answer([](TChildAnswerWriter& w) { w.Number(1), w.Text(String()); }).repeated(qsizetype(MaxAnswerCells) + 1),
         "more than 2000000 values"},
        {"a record mark that is neither", Answer([](TChildAnswerWriter& w) { w.Number(0), w.Number(7); }), "damaged"},
        {"a record cut short", sound.left(sound.size() - 8), "damaged"},
        {"no end of the records", sound.chopped(4), "damaged"},
        {"a value past the end", Answer([](TChildAnswerWriter& w) { w.Number(1), w.Text(String()), w.Number(1), w.Number(9); }),
         "damaged"},
    };
    for (const auto& c : refused) {
        try {
            RecordsFromAnswer(c.Bytes);
            ADD_FAILURE() << "no error for " << c.Name;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason))) << c.Name << ": " << e.Message().toStdString();
        }
    }
}

// A result the child read whole is counted before the grid changes: with the fixed row above them, 16777216
// records are one row more than a grid holds, and the grid keeps its columns and cells.
TEST_F(OfficeGrid, ADatabaseResultPastTheGridsRowsWithItsFixedRowIsRefusedUnchanged)
{
    Fill({{"keep", "me", "too"}, {"a", "b", "c"}});
    grid->SetFixedRows(1);
    QByteArray answer(4, '\0'); // no fields
    answer += Answer([](TChildAnswerWriter& w) { w.Number(1); }).repeated(TGridCellStore::MaxRows);
    answer += QByteArray(4, '\0');
    grid->OfficeService().SetRecordSourceOpener([&](const String&, const String&) { return RecordsFromAnswer(answer); });
    try {
        grid->LoadFromMDBSQL(QStringLiteral("/data/long.mdb"), QStringLiteral("SELECT * FROM L"));
        ADD_FAILURE() << "the long result was loaded";
    } catch (const EZvGridError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("/data/long.mdb"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QLatin1String("16777217 rows"))) << e.Message().toStdString();
    }
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(2, 0), String("too"));
}

// A record source wider than the grid can be, whoever gives it, is refused before the grid changes.
TEST_F(OfficeGrid, ADatabaseResultPastTheGridsColumnsIsRefusedUnchanged)
{
    Fill({{"keep", "me"}});
    grid->OfficeService().SetRecordSourceOpener([](const String&, const String&) {
        auto s = std::make_unique<TScriptedRecords>();
        s->Names.assign(size_t(TGridCellStore::MaxCols) + 1, QStringLiteral("F"));
        return s;
    });
    try {
        grid->LoadFromMDBSQL(QStringLiteral("/data/wide.mdb"), QStringLiteral("SELECT * FROM W"));
        ADD_FAILURE() << "the wide result was loaded";
    } catch (const EZvGridError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("/data/wide.mdb"))) << e.Message().toStdString();
    }
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->Cells(0, 0), String("keep"));
}

// A database read the user cancels while its records come in changes nothing; one whose grid has started
// to change offers no Cancel and runs to its end.
TEST_F(OfficeGrid, ADatabaseReadCancelledBeforeTheGridChangesLeavesIt)
{
    Fill({{"keep", "me"}});
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    const QByteArray answer = Answer([](TChildAnswerWriter& w) {
        w.Number(1), w.Text(QStringLiteral("Id"));
        for (int i = 0; i < 3; ++i) w.Number(1), w.Text(QString::number(i));
        w.Number(0);
    });
    bool cancelGreyed = false;
    const auto opener = [&](bool Cancel) {
        return [&, Cancel](const String&, const String&) {
            // The user waits past the dialog's delay and presses Cancel, or not, while the records are read.
            seams.Clock().Advance(TZvLongWork::ShowAfterMs);
            TZvLongWork* work = TZvLongWork::Current();
            EXPECT_NE(work, nullptr);
            if (work) {
                work->Turn();
                if (Cancel && work->Dialog()) work->CancelButton()->Click();
            }
            return RecordsFromAnswer(answer);
        };
    };
    grid->OfficeService().SetRecordSourceOpener(opener(true));
    try {
        grid->LoadFromMDBSQL(QStringLiteral("/data/shop.mdb"), QStringLiteral("SELECT * FROM T"));
        ADD_FAILURE() << "the cancelled read was loaded";
    } catch (const EZvGridError& e) {
        EXPECT_EQ(e.Message(), String("Cannot open database \"/data/shop.mdb\": the reading was cancelled"));
    }
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Cells(0, 0), String("keep"));

    grid->OfficeService().SetRecordSourceOpener(opener(false));
    // No program handler runs while the grid changes: the first after it hears the grid whole, the dialog still up.
    grid->OnCellsChanged = [&](TObject*, TRect) {
        TZvLongWork* work = TZvLongWork::Current();
        if (work && work->Dialog()) {
            cancelGreyed = !work->CancelButton()->Enabled();
            work->CancelButton()->Click(); // too late: the grid has changed
        }
    };
    grid->LoadFromMDBSQL(QStringLiteral("/data/shop.mdb"), QStringLiteral("SELECT * FROM T"));
    grid->OnCellsChanged = nullptr;
    EXPECT_TRUE(cancelGreyed);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 2), String("2"));
}

} // namespace
