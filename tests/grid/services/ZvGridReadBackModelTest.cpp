// Every format that reads back, saved and read into the very grid it came from while that grid hides columns
// (and rows), against a plain model: the cells as one table in their stored columns and real rows, each column
// and row shown or hidden. Before the read every saved cell is overwritten with a stale text, so that a reader
// must put each field back itself; afterwards every cell, shown or hidden, is the model's again, and the grid
// keeps its shape: the same shown and hidden columns and rows, no empty column added.
//
// The model states the rules the formats keep:
// - a file holds the saved rows (the shown ones, from the first saved row) and the saved columns: the shown ones
//   in display order, or with SaveHiddenCells every stored one in store order;
// - reading it back puts field k of a line into the stored column the k-th saved column is, so a hidden column
//   that was not saved keeps its cells, and one that was saved gets its own back;
// - cells outside the saved range (the fixed ones when SaveFixedCells is off, the hidden rows) are not touched.
//
// Each case is drawn from a seed; a failure prints the seed, the settings and the steps that built the grid.

#include "tests/common/TestSeams.h"
#include "tests/grid/services/FixedWidthRoundTrip.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/Forms.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Format {
    const char* Name;
    bool WritesEmpty;   // an empty cell is written and read back; the grid's own text formats leave it out
    std::function<void(TZvStringGrid&, const String&)> Save;
    std::function<void(TZvStringGrid&, const String&)> Load;
};

// Texts every format carries unchanged: no line breaks, no spaces at either end (the fixed-width reader trims),
// nothing that looks like a number (the workbook stores those as numbers) and no entity-like text (the XML
// reader's unescaping is of the list's own kind, not the standard's).
std::vector<Format> Formats()
{
    auto stream = std::make_shared<QByteArray>();
    const auto fixed = FixedWidthRoundTrip();
    const auto toBuffer = [stream](auto write) {
        return [stream, write](TZvStringGrid& g, const String&) {
            QBuffer b(stream.get());
            b.open(QIODevice::WriteOnly | QIODevice::Truncate);
            write(g, b);
        };
    };
    const auto fromBuffer = [stream](auto read) {
        return [stream, read](TZvStringGrid& g, const String&) {
            QBuffer b(stream.get());
            b.open(QIODevice::ReadOnly);
            read(g, b);
        };
    };
    return {
        {"delimited file",  true,[](TZvStringGrid& g, const String& f) { g.SaveToCSV(f, false); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromCSV(f, -1); }},
        {"delimited stream",  true,[](TZvStringGrid& g, const String& f) { g.SaveToCSV(f, true); },
         [](TZvStringGrid& g, const String& f) {
             QFile file(f);
             file.open(QIODevice::ReadOnly);
             g.LoadFromCSVStream(&file, 0);
         }},
        {"fixed width", true, fixed.first, fixed.second},
        {"XML", true,
         [](TZvStringGrid& g, const String& f) {
             g.SaveToXML(f, QStringLiteral("list"), QStringLiteral("rec"), nullptr, true);
         },
         [](TZvStringGrid& g, const String& f) { g.LoadFromXML(f, false, false); }},
        {"workbook",  true,[](TZvStringGrid& g, const String& f) { g.SaveToXLS(f + ".xlsx", true); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromXLS(f + ".xlsx"); }},
        {"named sheet",  true,[](TZvStringGrid& g, const String& f) { g.SaveToXLSSheet(f + ".xlsx", QStringLiteral("Data")); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromXLSSheet(f + ".xlsx", QStringLiteral("Data")); }},
        // The grid's own text formats, which already read back this way, as neighbours.
        {"grid text file",  false,[](TZvStringGrid& g, const String& f) { g.SaveToFile(f, true); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromFile(f); }},
        {"grid text stream",  false,toBuffer([](TZvStringGrid& g, QBuffer& b) { g.SaveToStream(&b); }),
         fromBuffer([](TZvStringGrid& g, QBuffer& b) { g.LoadFromStream(&b); })},
    };
}

// The plain model: texts by real row and stored column, and which of each are hidden.
struct Model {
    std::vector<std::vector<std::string>> Cells;
    std::vector<bool> HiddenCol, HiddenRow;
    int FixedCols = 0;

    int Cols() const { return int(HiddenCol.size()); }
    int Rows() const { return int(HiddenRow.size()); }
    std::vector<int> Shown(const std::vector<bool>& Hidden) const
    {
        std::vector<int> shown;
        for (int i = 0; i < int(Hidden.size()); ++i)
            if (!Hidden[std::size_t(i)]) shown.push_back(i);
        return shown;
    }
    // The stored columns a file holds, in its order, from the first saved display column on.
    std::vector<int> SavedCols(int FirstSaved, bool SaveHidden) const
    {
        std::vector<int> cols;
        if (SaveHidden) {
            for (int c = FirstSaved; c < Cols(); ++c) cols.push_back(c);
        } else {
            const std::vector<int> shown = Shown(HiddenCol);
            for (int d = FirstSaved; d < int(shown.size()); ++d) cols.push_back(shown[std::size_t(d)]);
        }
        return cols;
    }
    // The real rows a file holds, from the first saved grid row on.
    std::vector<int> SavedRows(int FirstSaved) const
    {
        const std::vector<int> shown = Shown(HiddenRow);
        return std::vector<int>(shown.begin() + FirstSaved, shown.end());
    }
};

struct Settings {
    bool SaveHidden;
    int FixedCols;
    bool SaveFixed;
};

struct ReadBackModel : ::testing::Test {
    TTestSeams seams;
    QTemporaryDir dir;
    TForm form{nullptr};
    int files = 0;

    // Four columns, a header row and two more, no fixed column.
    std::unique_ptr<TZvStringGrid> Small()
    {
        auto g = std::make_unique<TZvStringGrid>(&form);
        g->SetParent(&form);
        g->SetColCount(4);
        g->SetRowCount(3);
        g->SetFixedRows(1);
        g->SetFixedCols(0);
        return g;
    }

    // A grid of random texts with random columns and rows hidden, and the model of it; the steps that made it
    // go into Trail.
    std::unique_ptr<TZvStringGrid> Build(unsigned Seed, const Settings& S, Model& M, std::ostringstream& Trail)
    {
        std::mt19937 rng(Seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const auto text = [&] {
            static const char letters[] = "abcxyzQRS";
            static const char rest[] = "abcxyzQRS019 ,\"&<>'";
            if (pick(0, 4) == 0) return std::string();
            std::string t(1, letters[pick(0, int(sizeof letters) - 2)]);
            for (int n = pick(0, 5); n > 0; --n) t += rest[pick(0, int(sizeof rest) - 2)];
            while (t.back() == ' ') t.pop_back();
            return t;
        };

        const int cols = S.FixedCols + pick(2, 6);
        const int rows = 1 + pick(2, 7);
        auto g = std::make_unique<TZvStringGrid>(&form);
        g->SetParent(&form);
        g->SetColCount(cols);
        g->SetRowCount(rows);
        g->SetFixedRows(1);
        g->SetFixedCols(S.FixedCols);
        g->SetSaveFixedCells(S.SaveFixed);
        g->SetSaveHiddenCells(S.SaveHidden);
        g->SetDelimiter(u',');
        M.FixedCols = S.FixedCols;
        M.HiddenCol.assign(std::size_t(cols), false);
        M.HiddenRow.assign(std::size_t(rows), false);
        M.Cells.assign(std::size_t(rows), std::vector<std::string>(std::size_t(cols)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                M.Cells[std::size_t(r)][std::size_t(c)] = text();
                g->SetCellEx(c, r, QString::fromStdString(M.Cells[std::size_t(r)][std::size_t(c)]));
            }

        // Normal columns and data rows are hidden and shown again; at least one of each stays shown.
        for (int n = pick(1, 5); n > 0; --n) {
            const int what = pick(0, 3);
            if (what <= 1) {
                const int c = pick(S.FixedCols, cols - 1);
                if (M.HiddenCol[std::size_t(c)] || int(M.Shown(M.HiddenCol).size()) <= S.FixedCols + 1) continue;
                Trail << " HideColumn(" << c << ")";
                g->HideColumn(c);
                M.HiddenCol[std::size_t(c)] = true;
            } else if (what == 2) {
                const int r = pick(1, rows - 1);
                if (M.HiddenRow[std::size_t(r)] || int(M.Shown(M.HiddenRow).size()) <= 2) continue;
                Trail << " HideRow(" << r << ")";
                g->HideRow(r);
                M.HiddenRow[std::size_t(r)] = true;
            } else {
                const int c = pick(S.FixedCols, cols - 1);
                if (!M.HiddenCol[std::size_t(c)]) continue;
                Trail << " UnHideColumn(" << c << ")";
                g->UnHideColumn(c);
                M.HiddenCol[std::size_t(c)] = false;
            }
        }
        // A workbook's used range ends at its last non-empty cells: the saved rectangle's edges hold text.
        const int firstCol = S.SaveFixed ? 0 : S.FixedCols;
        const int firstRow = S.SaveFixed ? 0 : 1;
        const std::vector<int> sc = M.SavedCols(firstCol, S.SaveHidden), sr = M.SavedRows(firstRow);
        for (int r : sr)
            for (int c : sc)
                if ((r == sr.front() || r == sr.back() || c == sc.front() || c == sc.back()) &&
                    M.Cells[std::size_t(r)][std::size_t(c)].empty()) {
                    M.Cells[std::size_t(r)][std::size_t(c)] = "e" + std::to_string(r) + "x" + std::to_string(c);
                    g->SetCellsEx(c, r, QString::fromStdString(M.Cells[std::size_t(r)][std::size_t(c)]));
                }
        return g;
    }

    // One round trip of one format: save, make every saved cell stale, read back, compare with the model.
    // False when the grid and the model part.
    bool RoundTrip(const Format& F, unsigned Seed, const Settings& S)
    {
        Model m;
        std::ostringstream trail;
        std::unique_ptr<TZvStringGrid> g = Build(Seed, S, m, trail);
        SCOPED_TRACE(testing::Message() << F.Name << ", seed " << Seed << ", SaveHiddenCells "
                                        << (S.SaveHidden ? "on" : "off") << ", FixedCols " << S.FixedCols
                                        << ", SaveFixedCells " << (S.SaveFixed ? "on" : "off") << "; steps:"
                                        << trail.str());
        const int shownCols = g->ColCount(), shownRows = g->RowCount();
        const int hiddenCols = g->NumHiddenColumns(), hiddenRows = g->NumHiddenRows();
        // Each round trip writes a file of its own: a named sheet is added to a workbook that is there already.
        const String file = dir.filePath(QStringLiteral("saved%1").arg(++files));
        F.Save(*g, file);

        // What a reader must write is made stale: every saved cell, or the ones the file holds.
        const int firstCol = S.SaveFixed ? 0 : S.FixedCols;
        const int firstRow = S.SaveFixed ? 0 : 1;
        for (int r : m.SavedRows(firstRow))
            for (int c : m.SavedCols(firstCol, S.SaveHidden))
                if (F.WritesEmpty || !m.Cells[std::size_t(r)][std::size_t(c)].empty())
                    g->SetCellsEx(c, r, QStringLiteral("~stale"));
        F.Load(*g, file);

        bool ok = true;
        const auto expect = [&ok](bool Holds) {
            ok = ok && Holds;
            return Holds;
        };
        EXPECT_TRUE(expect(g->ColCount() == shownCols)) << "shown columns " << g->ColCount() << ", were " << shownCols;
        EXPECT_TRUE(expect(g->NumHiddenColumns() == hiddenCols)) << "hidden columns " << g->NumHiddenColumns();
        EXPECT_TRUE(expect(g->RowCount() == shownRows)) << "shown rows " << g->RowCount() << ", were " << shownRows;
        EXPECT_TRUE(expect(g->NumHiddenRows() == hiddenRows)) << "hidden rows " << g->NumHiddenRows();
        for (int c = 0; c < m.Cols(); ++c)
            EXPECT_TRUE(expect(g->IsHiddenColumn(c) == m.HiddenCol[std::size_t(c)])) << "column " << c << " hidden";
        for (int r = 0; r < m.Rows(); ++r) {
            std::string want, got;
            for (int c = 0; c < m.Cols(); ++c) {
                want += "|" + m.Cells[std::size_t(r)][std::size_t(c)];
                got += "|" + g->GetCellsEx(c, r).toStdString();
            }
            expect(got == want);
            EXPECT_EQ(got, want) << "real row " << r << (m.HiddenRow[std::size_t(r)] ? " (hidden)" : "");
        }
        return ok;
    }
};

const Settings kSettings[] = {
    {false, 0, true}, {false, 1, true}, {true, 0, true}, {true, 1, true},
    {false, 0, false}, {false, 1, false}, {true, 0, false}, {true, 1, false},
};

TEST_F(ReadBackModel, EveryFormatPutsEachFieldBackIntoTheColumnItCameFrom)
{
    // Each format and setting stops at its first broken seed: the first says enough, the rest would repeat it.
    for (const Format& f : Formats())
        for (const Settings& s : kSettings)
            for (unsigned seed = 7901; seed < 7909; ++seed) {
                if (!RoundTrip(f, seed, s)) break;
            }
}

// The cases the review named, each beside its neighbour without a hidden column.
TEST_F(ReadBackModel, AHiddenColumnBeforeTheLastKeepsItsCellsAndTheLastGetsItsOwn)
{
    for (const Format& f : Formats())
        for (const bool saveHidden : {false, true})
            for (const bool hide : {false, true}) {
                SCOPED_TRACE(testing::Message() << f.Name << ", SaveHiddenCells " << saveHidden << ", hidden " << hide);
                std::unique_ptr<TZvStringGrid> small = Small();
                TZvStringGrid& g = *small;
                g.SetSaveHiddenCells(saveHidden);
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 4; ++c) g.SetCellEx(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r));
                if (hide) g.HideColumn(1);
                const String file = dir.filePath(QStringLiteral("named%1").arg(++files));
                f.Save(g, file);
                g.SetCellEx(3, 2, QStringLiteral("stale"));
                f.Load(g, file);
                EXPECT_EQ(g.ColCount(), hide ? 3 : 4);
                EXPECT_EQ(g.GetCellEx(1, 2), QStringLiteral("b2")) << "the hidden column keeps its cell";
                EXPECT_EQ(g.GetCellEx(2, 2), QStringLiteral("c2"));
                EXPECT_EQ(g.GetCellEx(3, 2), QStringLiteral("d2")) << "the last column gets its own text back";
            }
}

// Rows read in under a last-row footer, with the fields placed through the saved columns: the footer's texts stay
// on the last row in every column, the hidden one too, and the row read in over the footer's place keeps none of
// them. Beside it, the same read with nothing hidden.
TEST_F(ReadBackModel, RowsInsertedUnderAFooterRowMoveItsTextsInEveryColumn)
{
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "column 1 hidden" : "nothing hidden");
        std::unique_ptr<TZvStringGrid> small = Small();
        TZvStringGrid& g = *small;
        for (int c = 0; c < 4; ++c) {
            g.SetCellEx(c, 0, QStringLiteral("h%1").arg(c));
            g.SetCellEx(c, 1, QStringLiteral("d%1").arg(c));
            g.SetCellEx(c, 2, QStringLiteral("f%1").arg(c));
        }
        g.FloatingFooter()->SetVisible(true);
        g.FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
        if (hide) g.HideColumn(1);
        const String file = dir.filePath(QStringLiteral("rows%1.csv").arg(++files));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(hide ? "n0,n2,n3\r\n" : "n0,n1,n2,n3\r\n");
        }
        g.InsertFromCSV(file, 0);
        ASSERT_EQ(g.RowCount(), 4);
        QStringList inserted, footer;
        for (int c = 0; c < 4; ++c) {
            inserted << g.GetCellEx(c, 2);
            footer << g.GetCellEx(c, 3);
        }
        EXPECT_EQ(inserted.join(u' '), hide ? QStringLiteral("n0  n2 n3") : QStringLiteral("n0 n1 n2 n3"));
        EXPECT_EQ(footer.join(u' '), QStringLiteral("f0 f1 f2 f3"));
    }
}

}   // namespace
