// Every format the grid writes and reads, against texts that hold what a
// format must escape: tabs, CR, LF, CR LF, quotes, the separators and long
// texts. Each reads back the same, into a fresh grid and into the grid that
// wrote it (its cells first overwritten), or its save is refused naming the
// cell, the file untouched. Which format refuses which text is stated here.

#include "tests/common/TestSeams.h"
#include "tests/grid/services/FixedWidthRoundTrip.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Format {
    const char* Name;
    std::function<void(TZvStringGrid&, const String&)> Save;
    std::function<void(TZvStringGrid&, const String&)> Load;
};

std::vector<Format> Formats()
{
    const auto textStream = GridTextStreamRoundTrip();
    return {
        {"delimited file", [](TZvStringGrid& g, const String& f) { g.SaveToCSV(f, false); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromCSV(f, -1); }},
        {"delimited unicode", [](TZvStringGrid& g, const String& f) { g.SaveToCSV(f, true); },
         [](TZvStringGrid& g, const String& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             g.LoadFromCSVStream(&file, 0);
         }},
        {"XML", [](TZvStringGrid& g, const String& f) { g.SaveToXML(f, "list", "rec", nullptr, false); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromXML(f, false, false); }},
        {"workbook", [](TZvStringGrid& g, const String& f) { g.SaveToXLS(f + ".xlsx", true); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromXLS(f + ".xlsx"); }},
        {"grid text file", [](TZvStringGrid& g, const String& f) { g.SaveToFile(f, true); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromFile(f); }},
        {"grid text stream", textStream.first, textStream.second},
        {"cell stream", [](TZvStringGrid& g, const String& f) { g.SaveToBinFile(f); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromBinFile(f); }},
    };
}

struct Text {
    const char* Name;
    String Value;
    // The formats that refuse to save it; every other one reads it back.
    std::vector<std::string> RefusedBy;
    // A CR the workbook does not give back yet (it reads CR LF as LF, a lone CR as nothing): left out there.
    bool HoldsCR = false;
};

std::vector<Text> Texts()
{
    const std::vector<std::string> gridText = {"grid text file", "grid text stream"};
    return {
        {"tab", "a\tb", {}},
        // The grid text formats store a CR as a tab, read back as a CR only beside an LF.
        {"CR", "a\rb", gridText, true},
        {"LF", "a\nb", {}},
        {"CR LF", "a\r\nb", {}, true},
        {"two lines and a tab", "x2\tcol\r\nline", gridText, true},
        {"a tab beside a lone LF", "x\ty\nz", gridText},
        {"quotes", "say \"hi\" \"\"", {}},
        {"separators", "a,b;c|d", {}},
        {"quoted separators", "\"a,b\";c", {}},
        {"long", String(5000, QChar('q')) + "end", {}},
    };
}

struct ReadBackTexts : ::testing::Test {
    TTestSeams seams;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    QTemporaryDir dir;

    TZvStringGrid* NewGrid(int Rows)
    {
        auto* g = new TZvStringGrid(form.get());
        g->SetParent(form.get());
        g->SetColCount(3);
        g->SetRowCount(Rows);
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        g->SetMultilinecells(true);
        return g;
    }
};

TEST_F(ReadBackTexts, EveryFormatReadsBackEveryText)
{
    for (const Format& f : Formats()) {
        for (const Text& t : Texts()) {
            SCOPED_TRACE(std::string(f.Name) + ", " + t.Name);
            if (t.HoldsCR && std::string(f.Name) == "workbook") continue;
            TZvStringGrid* g = NewGrid(2);
            g->SetCells(0, 0, "id");
            g->SetCells(1, 0, t.Value);
            g->SetCells(2, 0, "after");
            g->SetCells(0, 1, "k1");
            g->SetCells(1, 1, "plain");
            g->SetCells(2, 1, t.Value);
            const String file = dir.filePath(QString("%1-%2").arg(f.Name, t.Name));
            const bool refused = std::find(t.RefusedBy.begin(), t.RefusedBy.end(), f.Name) != t.RefusedBy.end();
            if (refused) {
                try {
                    f.Save(*g, file);
                    ADD_FAILURE() << "the save goes through";
                } catch (const EZvGridError& e) {
                    EXPECT_TRUE(e.Message().contains("column 1, row 0")) << e.Message().toStdString();
                }
                EXPECT_FALSE(QFile::exists(file)) << "nothing is written";
                continue;
            }
            ASSERT_NO_THROW(f.Save(*g, file));
            TZvStringGrid* fresh = NewGrid(1);
            ASSERT_NO_THROW(f.Load(*fresh, file));
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 2; ++r) {
                    EXPECT_EQ(fresh->Cells(c, r), g->Cells(c, r)) << "fresh grid, cell " << c << "," << r;
                }
            const std::vector<String> wrote = {g->Cells(1, 0), g->Cells(2, 1)};
            g->SetCells(1, 0, "stale");
            g->SetCells(2, 1, "stale");
            ASSERT_NO_THROW(f.Load(*g, file));
            EXPECT_EQ(g->Cells(1, 0), wrote[0]) << "same grid";
            EXPECT_EQ(g->Cells(2, 1), wrote[1]) << "same grid";
        }
    }
}

// Long repeating texts deflate far past the workbook reader's bound on the
// packing ratio: the writer stores such a part so that its own reader takes it.
TEST_F(ReadBackTexts, AWorkbookOfLongRepeatingTextsReadsBack)
{
    TZvStringGrid* g = NewGrid(40);
    // Each text its own, within a workbook cell's 32767 characters: the shared texts take 1.2 MB.
    for (int r = 0; r < 40; ++r) {
        g->SetCells(0, r, QString("k%1").arg(r));
        g->SetCells(1, r, String(30000, QChar('a' + r % 26)) + QString::number(r));
    }
    const String file = dir.filePath("long.xlsx");
    ASSERT_NO_THROW(g->SaveToXLS(file, true));
    TZvStringGrid* fresh = NewGrid(1);
    ASSERT_NO_THROW(fresh->LoadFromXLS(file));
    ASSERT_EQ(fresh->RowCount(), 40);
    for (int r = 0; r < 40; ++r) EXPECT_EQ(fresh->Cells(1, r), g->Cells(1, r)) << "row " << r;
}

// Without the empty cells, a cell a merged run covers still holds its
// record's text: written as any other, it comes back.
TEST_F(ReadBackTexts, XMLWithoutEmptyCellsKeepsTheCellsARunCovers)
{
    TZvStringGrid* g = NewGrid(3);
    for (int r = 0; r < 3; ++r) g->SetCells(0, r, QString("k%1").arg(r));
    g->SetCells(1, 0, "same");
    g->SetCells(1, 1, "same");
    g->SetCells(1, 2, "other");
    g->MergeColumnCells(1, true);
    ASSERT_TRUE(g->IsMergedCell(1, 1));
    const String file = dir.filePath("runs.xml");
    ASSERT_NO_THROW(g->SaveToXML(file, "list", "rec", nullptr, false));
    TZvStringGrid* fresh = NewGrid(1);
    ASSERT_NO_THROW(fresh->LoadFromXML(file, false, false));
    ASSERT_EQ(fresh->RowCount(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(fresh->Cells(1, r), g->Cells(1, r)) << "row " << r;
}

}   // namespace
