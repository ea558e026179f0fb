// A grid with a hidden column and a hidden row, saved in every format that reads back and loaded again: what
// comes back is the shown cells in display order, or with SaveHiddenCells every stored cell, under both fixed
// column counts. The grid's own formats also go back into the very grid they came from, column still hidden,
// and put each cell back where it was.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/grid/services/FixedWidthRoundTrip.h"

#include "grid/ZvGrid.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/Clipbrd.h"
#include "platform/Forms.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int HiddenCol = 2;   // a stored column, normal under either fixed column count
constexpr int HiddenRow = 3;

struct Format {
    const char* Name;
    bool KeepsHidden;   // writes every stored column when SaveHiddenCells is on
    bool KeepsWidths;   // carries the column widths
    std::function<void(TZvStringGrid&, const String&)> Save;
    std::function<void(TZvStringGrid&, const String&)> Load;
};

std::vector<Format> Formats()
{
    const auto fixed = FixedWidthRoundTrip();
    const auto textStream = GridTextStreamRoundTrip();
    return {
        {"delimited text", true, false, [](TZvStringGrid& g, const String& f) { g.SaveToCSV(f, false); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromCSV(f, -1); }},
        {"fixed width", true, false, fixed.first, fixed.second},
        {"grid text file", true, true, [](TZvStringGrid& g, const String& f) { g.SaveToFile(f, true); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromFile(f); }},
        {"grid text stream", true, true, textStream.first, textStream.second},
        {"binary cell file", true, true, [](TZvStringGrid& g, const String& f) { g.SaveToBinFile(f); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromBinFile(f); }},
        {"XML", true, false,
         [](TZvStringGrid& g, const String& f) { g.SaveToXML(f, QStringLiteral("list"), QStringLiteral("rec"), nullptr, true); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromXML(f, false, false); }},
        {"workbook", true, false, [](TZvStringGrid& g, const String& f) { g.SaveToXLS(f + ".xlsx", true); },
         [](TZvStringGrid& g, const String& f) { g.LoadFromXLS(f + ".xlsx"); }},
        {"cell-format clipboard", false, false, [](TZvStringGrid& g, const String&) { g.CopyToClipBoard(); },
         [](TZvStringGrid& g, const String&) { g.PasteFromClipboard(); }},
    };
}

struct HiddenColumnSave : GridOnForm<> {
    QTemporaryDir dir;
    // The form and its grids go first: the folder outlives whatever they write there as they go.
    ~HiddenColumnSave() override { form.reset(); }

    TZvStringGrid* MakeGrid(int FixedCols, bool SaveHidden)
    {
        auto* g = AddGrid();
        g->SetColCount(FixedCols + 1);
        g->SetRowCount(2);
        g->SetFixedCols(FixedCols);
        g->SetFixedRows(1);
        // Only the normal cells are saved: the saved range starts past the fixed column.
        g->SetSaveFixedCells(false);
        g->SetSaveHiddenCells(SaveHidden);
        g->Navigation()->SetAllowFmtClipboard(true);
        g->Navigation()->SetAllowClipboardAlways(true);
        return g;
    }
    // Six stored columns of distinct widths and seven rows, each cell naming its column and row; then the column
    // and the row hidden.
    TZvStringGrid* Source(int FixedCols, bool SaveHidden)
    {
        TZvStringGrid* g = MakeGrid(FixedCols, SaveHidden);
        g->SetColCount(6);
        g->SetRowCount(7);
        for (int c = 0; c < 6; ++c) {
            g->SetColWidths(c, 40 + 3 * c);
            for (int r = 0; r < 7; ++r) g->SetCellEx(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
        }
        g->HideColumn(HiddenCol);
        g->HideRow(HiddenRow);
        return g;
    }
    // The stored columns the save should carry, in order: the normal shown ones, or every normal stored one.
    static std::vector<int> SavedColumns(TZvStringGrid& G, bool Every)
    {
        std::vector<int> cols;
        if (Every) {
            for (int c = G.FixedCols(); c < G.AllColCount(); ++c) cols.push_back(c);
        } else {
            for (int d = G.FixedCols(); d < G.ColCount(); ++d) cols.push_back(G.RealColIndex(d));
        }
        return cols;
    }
    static int StoredWidth(TZvStringGrid& G, int Real) { return G.GetAllColWidths(Real); }
};

TEST_F(HiddenColumnSave, EveryFormatReadsBackTheShownCellsOrEveryStoredOne)
{
    for (const Format& f : Formats())
        for (const bool saveHidden : {false, true})
            for (const int fixedCols : {0, 1}) {
                SCOPED_TRACE(testing::Message() << f.Name << (saveHidden ? ", hidden cells saved" : "")
                                                << ", FixedCols " << fixedCols);
                Clipboard().Clear();
                TZvStringGrid* src = Source(fixedCols, saveHidden);
                ASSERT_EQ(src->ColCount(), 5);
                ASSERT_EQ(src->RowCount(), 6);
                const String file = dir.filePath(QStringLiteral("saved"));
                f.Save(*src, file);
                std::unique_ptr<TZvStringGrid> back(MakeGrid(fixedCols, saveHidden));
                f.Load(*back, file);

                const std::vector<int> cols = SavedColumns(*src, saveHidden && f.KeepsHidden);
                const int n = int(cols.size());
                for (int r = 1; r < src->RowCount(); ++r) {
                    QStringList want, got;
                    for (int k = 0; k < n; ++k) {
                        want << src->GetCellEx(cols[std::size_t(k)], r);
                        got << back->GetCellEx(fixedCols + k, r);
                    }
                    EXPECT_EQ(got.join(u' '), want.join(u' ')) << "row " << r;
                    if (fixedCols + n < back->AllColCount()) {
                        EXPECT_EQ(back->GetCellEx(fixedCols + n, r), String()) << "nothing past the saved columns";
                    }
                }
                if (back->RowCount() > src->RowCount()) {
                    EXPECT_EQ(back->GetCellEx(fixedCols, src->RowCount()), String()) << "the hidden row stays out";
                }
                if (f.KeepsWidths) {
                    QStringList want, got;
                    for (int k = 0; k < n; ++k) {
                        want << QString::number(StoredWidth(*src, cols[std::size_t(k)]));
                        got << QString::number(back->ColWidths(fixedCols + k));
                    }
                    EXPECT_EQ(got.join(u' '), want.join(u' ')) << "each width goes with its column";
                }
                delete src;
            }
}

// Saved and loaded again in the same grid, the column still hidden: with the hidden cells every stored cell is
// back in its place, and the hidden column still hidden; without them the shown cells are back where they show.
TEST_F(HiddenColumnSave, TheGridsOwnFormatsGoBackIntoTheSameGridCellForCell)
{
    std::vector<Format> own;
    for (const Format& f : Formats())
        if (f.KeepsWidths) own.push_back(f);
    ASSERT_EQ(own.size(), 3u);
    for (const Format& f : own)
        for (const bool saveHidden : {false, true})
            for (const int fixedCols : {0, 1}) {
                SCOPED_TRACE(testing::Message() << f.Name << (saveHidden ? ", hidden cells saved" : "")
                                                << ", FixedCols " << fixedCols);
                std::unique_ptr<TZvStringGrid> g(Source(fixedCols, saveHidden));
                std::vector<String> before;
                for (int r = 1; r < g->RowCount(); ++r)
                    for (int c = 0; c < g->AllColCount(); ++c) before.push_back(g->GetCellEx(c, r));
                std::vector<int> widths;
                for (int c = 0; c < g->AllColCount(); ++c) widths.push_back(StoredWidth(*g, c));
                const String file = dir.filePath(QStringLiteral("same"));
                f.Save(*g, file);
                for (int r = 1; r < g->RowCount(); ++r)
                    for (int c = fixedCols; c < g->AllColCount(); ++c)
                        if (saveHidden || !g->IsHiddenColumn(c)) g->SetCellEx(c, r, String());
                f.Load(*g, file);

                EXPECT_EQ(g->ColCount(), 5);
                EXPECT_EQ(g->AllColCount(), 6);
                EXPECT_TRUE(g->IsHiddenColumn(HiddenCol));
                std::size_t i = 0;
                for (int r = 1; r < g->RowCount(); ++r)
                    for (int c = 0; c < g->AllColCount(); ++c, ++i) {
                        // A whole-grid load clears the grid first: an unsaved hidden column is not kept.
                        const bool lost = c == HiddenCol && !saveHidden && String(f.Name) == "binary cell file";
                        if (c < fixedCols || lost) continue;
                        EXPECT_EQ(g->GetCellEx(c, r), before[i]) << c << "," << r;
                    }
                for (int c = fixedCols; c < g->AllColCount(); ++c)
                    if (saveHidden || !g->IsHiddenColumn(c)) {
                        EXPECT_EQ(StoredWidth(*g, c), widths[std::size_t(c)]) << c;
                    }
            }
}

}   // namespace
