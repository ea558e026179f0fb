// Sorts, unsorts, groups and ungroups in seeded random sequences, with rows
// hidden and shown again, beside a plain list of the rows: after every step
// each row stands where the list says, with its texts, its height, its
// coloured cell, its own object, its check box and properties that name the
// cell they belong to. The unsort moves rows in one pass over the whole
// table and grouping lays every row out anew, so a row left behind, doubled
// or carrying another row's height, object or properties shows here.
//
// The model orders rows by the grid's own cell comparisons, so the sorts by
// keys (texts, texts without case, numbers, dates, check boxes, numbers
// beside words) are held to the order those comparisons give, ties to the
// right included, in both directions. The cross-reference the unsort reads
// is modelled as the grid keeps it: made anew when its length differs from
// the row count at a sort, so an unsort after rows were hidden or grouped
// either brings back what the model says or leaves the rows alone.

#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/support/ZvGridCellGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The fields of a record, by their place in the grid before any grouping.
enum TField { fFixed, fKey, fNumber, fWord, fId, fCheck, fDate, fMixed, FieldCount };
// Row 0's captions: the format handler finds a column's style by its caption,
// which stays with the column when grouping takes one out.
const char* const kCaptions[FieldCount] = {"", "key", "num", "word", "id", "check", "date", "mix"};

struct TRec {
    std::array<String, FieldCount> Text;
    int Height = 0;
    TColor Color = clNone;   // on the word cell
    TObject* Object = nullptr;   // on the id cell
    bool Checked = false;
    bool Hidden = false;
};

// Grid rows while grouped that hold no record.
constexpr int FixedRow = -1, HeaderRow = -2, SummaryRow = -3;

struct GridRowOrderModel : BareGridOnForm<> {
    std::vector<TRec> recs;        // by id
    std::vector<int> real;         // ids in real order, hidden ones too
    std::vector<int> xref;         // as the grid keeps it: a place's first place
    int groupField = -1;           // the field grouped by, -1 when not grouped
    bool xrefOfThisGrouping = false;
    bool normalOnly = false, summary = false;
    int defaultHeight = 0;
    std::vector<std::unique_ptr<TObject>> objects;

    void SetUp() override { PlaceGrid(); }

    void NewGrid()
    {
        // A fresh grid each time: one reused would keep the heights and
        // colours of rows the last table had and this one does not set.
        if (grid) delete grid;
        PlaceGrid();
        grid->OnGetFormat = [this](TObject*, int ACol, TSortStyle& Style, String&, String&) {
            const String caption = grid->Cells(ACol, 0);
            if (caption == "num") Style = TSortStyle::ssNumeric;
            else if (caption == "date") Style = TSortStyle::ssShortDateEU;
            else if (caption == "mix") Style = TSortStyle::ssAlphaNumeric;
        };
    }

    void Fill(std::mt19937& random, int n)
    {
        grid->SetColCount(FieldCount);
        grid->SetFixedCols(1);
        grid->SetRowCount(n + 1);
        grid->SetFixedRows(1);
        defaultHeight = grid->DefaultRowHeight();
        for (int c = 0; c < FieldCount; ++c) grid->SetCells(c, 0, QString::fromLatin1(kCaptions[c]));
        static const char* words[] = {"pear", "Pear", "apple", "fig", "FIG", "kiwi", "lime", "plum", "date", "abcdefghij"};
        static const char* numbers[] = {"0", "3", "3", "-1.5", "12", "", "7", "7.0", "100"};
        const unsigned keys = 1 + random() % 6;
        recs.assign(std::size_t(n), TRec());
        real.resize(std::size_t(n));
        std::iota(real.begin(), real.end(), 0);
        objects.clear();
        for (int i = 0; i < n; ++i) {
            TRec& rec = recs[std::size_t(i)];
            rec.Text[fFixed] = QStringLiteral("f%1").arg(i);
            rec.Text[fKey] = QStringLiteral("K%1").arg(random() % keys);
            rec.Text[fNumber] = QString::fromLatin1(numbers[random() % std::size(numbers)]);
            rec.Text[fWord] = QString::fromLatin1(words[random() % std::size(words)]);
            rec.Text[fId] = QStringLiteral("id%1").arg(i);
            rec.Text[fDate] = QStringLiteral("%1.%2.20%3").arg(1 + random() % 28).arg(1 + random() % 12).arg(random() % 3);
            // Words start with letters: beside numbers they sort one way whichever stands first.
            rec.Text[fMixed] = random() % 3 ? QString::number(int(random() % 20) - 5) : QStringLiteral("x%1").arg(random() % 4);
            rec.Height = random() % 4 == 0 ? 14 + int(random() % 9) : defaultHeight;
            rec.Checked = random() % 2;
            const int r = i + 1;
            for (int c = 0; c < FieldCount; ++c)
                if (c != fCheck) grid->SetCells(c, r, rec.Text[std::size_t(c)]);
            grid->AddCheckBox(fCheck, r, rec.Checked, false);
            if (rec.Height != defaultHeight) grid->SetRowHeights(r, rec.Height);
            if (random() % 5 == 0) {
                rec.Color = TColor(0x100000 + i);
                grid->SetColors(fWord, r, rec.Color);
            }
            if (random() % 3 == 0) {
                objects.push_back(std::make_unique<TObject>());
                rec.Object = objects.back().get();
                grid->SetObjectEx(fId, r, rec.Object);
            }
        }
        xref.clear();
        groupField = -1;
    }

    std::vector<int> ShownIds() const
    {
        std::vector<int> out;
        for (const int id : real)
            if (!recs[std::size_t(id)].Hidden) out.push_back(id);
        return out;
    }

    // The shown rows in a new order take the shown places; hidden rows keep theirs.
    void Reslot(const std::vector<int>& Shown)
    {
        std::size_t next = 0;
        for (int& id : real)
            if (!recs[std::size_t(id)].Hidden) id = Shown[next++];
    }

    // The grid's rows as the model has them: a record's id, or what else stands there.
    std::vector<int> Display() const
    {
        std::vector<int> out{FixedRow};
        const std::vector<int> shown = ShownIds();
        if (groupField < 0) {
            out.insert(out.end(), shown.begin(), shown.end());
            return out;
        }
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const String& value = recs[std::size_t(shown[k])].Text[std::size_t(groupField)];
            if (k == 0 || value != recs[std::size_t(shown[k - 1])].Text[std::size_t(groupField)]) {
                if (k > 0 && summary) out.push_back(SummaryRow);
                out.push_back(HeaderRow);
            }
            out.push_back(shown[k]);
        }
        if (summary && !shown.empty()) out.push_back(SummaryRow);
        return out;
    }

    // The fields as the grid's columns show them.
    std::vector<int> Columns() const
    {
        std::vector<int> out;
        for (int f = 0; f < FieldCount; ++f)
            if (f != groupField) out.push_back(f);
        return out;
    }
    int ColumnOf(int Field) const
    {
        const std::vector<int> cols = Columns();
        return int(std::find(cols.begin(), cols.end(), Field) - cols.begin());
    }

    // The grid rows now in display places First.. take the records of Order's rows.
    void Place(int First, const std::vector<int>& Order)
    {
        const std::vector<int> before = Display();
        std::vector<int> after = before;
        for (std::size_t i = 0; i < Order.size(); ++i) after[std::size_t(First) + i] = before[std::size_t(Order[i])];
        Settle(before, after);
        if (int(xref.size()) >= First + int(Order.size())) {
            const std::vector<int> old = xref;
            for (std::size_t i = 0; i < Order.size(); ++i) xref[std::size_t(First) + i] = old[std::size_t(Order[i])];
        }
    }

    // The records of the display in their new places; with column 0 kept,
    // each place keeps the column-0 text it had.
    void Settle(const std::vector<int>& Before, const std::vector<int>& After)
    {
        std::vector<String> fixedAt(Before.size());
        for (std::size_t p = 0; p < Before.size(); ++p)
            if (Before[p] >= 0) fixedAt[p] = recs[std::size_t(Before[p])].Text[fFixed];
        std::vector<int> shown;
        for (const int id : After)
            if (id >= 0) shown.push_back(id);
        Reslot(shown);
        if (normalOnly)
            for (std::size_t p = 0; p < After.size(); ++p)
                if (After[p] >= 0) recs[std::size_t(After[p])].Text[fFixed] = fixedAt[p];
    }

    void EnsureXRef()
    {
        if (int(xref.size()) == grid->RowCount()) return;
        xref.resize(std::size_t(grid->RowCount()));
        std::iota(xref.begin(), xref.end(), 0);
        xrefOfThisGrouping = groupField >= 0;
    }

    // Rows First..Last in the order a stable sort by the grid's cell comparisons gives.
    template <class TCompare>
    std::vector<int> ModelOrder(int First, int Last, TCompare Compare)
    {
        std::vector<int> order(std::size_t(Last - First + 1));
        std::iota(order.begin(), order.end(), First);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(a, b) < 0; });
        return order;
    }
    int CompareFull(int Col, int A, int B)
    {
        const TSortSettings& set = *grid->SortSettings();
        const int sign = set.Direction() == TSortDirection::sdDescending ? -1 : 1;
        for (int c = Col;; ++c) {
            const int res = grid->CompareCells(c, A, B, set.Direction());
            if (res != 0 || !set.Full() || c + 1 >= grid->AllColCount()) return sign * res;
        }
    }
    int CompareIndexed(int A, int B)
    {
        const TSortIndexList& idx = *grid->SortIndexes();
        for (int i = 0; i < idx.Count(); ++i) {
            const bool desc = !idx.SortDirections(i);
            const int res = grid->CompareCells(idx.SortColumns(i), A, B,
                                               desc ? TSortDirection::sdDescending : TSortDirection::sdAscending);
            if (res != 0 || !grid->SortSettings()->Full()) return desc ? -res : res;
        }
        return 0;
    }

    void ModelSort(int Col)
    {
        EnsureXRef();
        const int last = grid->RowCount() - 1;
        if (last > 1) Place(1, ModelOrder(1, last, [&](int a, int b) { return CompareFull(Col, a, b); }));
    }
    void ModelSortIndexed()
    {
        EnsureXRef();
        const int last = grid->RowCount() - 1;
        if (last > 1) Place(1, ModelOrder(1, last, [&](int a, int b) { return CompareIndexed(a, b); }));
    }
    // Each group of two rows or more, on its own.
    void ModelSortGroups(int Col)
    {
        EnsureXRef();
        const std::vector<int> display = Display();
        for (int r = 1; r < int(display.size()); ++r) {
            if (display[std::size_t(r)] != HeaderRow) continue;
            int end = r + 1;
            while (end < int(display.size()) && display[std::size_t(end)] >= 0) ++end;
            if (end - r - 1 >= 2)
                Place(r + 1, ModelOrder(r + 1, end - 1, [&](int a, int b) {
                          return Col < 0 ? CompareIndexed(a, b) : CompareFull(Col, a, b);
                      }));
        }
    }
    void ModelUnSort()
    {
        const std::vector<int> before = Display();
        if (xref.size() != before.size()) return;
        std::vector<int> after(before.size());
        for (std::size_t i = 0; i < before.size(); ++i) after[std::size_t(xref[i])] = before[i];
        Settle(before, after);
        std::iota(xref.begin(), xref.end(), 0);
    }

    void ExpectRow(int r, const TRec& rec)
    {
        const std::vector<int> cols = Columns();
        for (int c = 0; c < int(cols.size()); ++c) {
            const int f = cols[std::size_t(c)];
            if (f == fFixed && rec.Text[fFixed].isEmpty()) continue;
            if (f == fCheck) {
                const TCellGraphic* g = grid->GetCellGraphic(c, r);
                ASSERT_TRUE(g && g->CellType() == TCellType::ctCheckBox) << "column " << c;
                ASSERT_EQ(g->CellBoolean(), rec.Checked);
            } else {
                ASSERT_EQ(grid->Cells(c, r), rec.Text[std::size_t(f)]) << "column " << c;
            }
        }
        ASSERT_EQ(grid->RowHeights(r), rec.Height);
        if (groupField != fWord) {
            ASSERT_EQ(grid->GetColors(ColumnOf(fWord), r), rec.Color);
        }
        ASSERT_EQ(grid->GetObjectEx(ColumnOf(fId), r), rec.Object);
        for (int c = 0; c < grid->AllColCount(); ++c) {
            const auto* props = dynamic_cast<const TCellProperties*>(grid->GetGridObject(c, r));
            if (!props) continue;
            ASSERT_EQ(props->OwnerCol(), c);
            ASSERT_EQ(props->OwnerRow(), r);
        }
    }

    void ExpectModel(const char* step)
    {
        SCOPED_TRACE(step);
        const std::vector<int> display = Display();
        ASSERT_EQ(grid->RowCount(), int(display.size()));
        ASSERT_EQ(grid->AllColCount(), int(Columns().size()));
        int headers = 0;
        for (int r = 1; r < int(display.size()); ++r) {
            const int id = display[std::size_t(r)];
            SCOPED_TRACE(testing::Message() << "row " << r << " id " << id);
            ASSERT_EQ(grid->IsNode(r), id == HeaderRow);
            ASSERT_EQ(grid->IsSummary(r), id == SummaryRow);
            if (id == HeaderRow) {
                int rows = 0;
                while (r + 1 + rows < int(display.size()) && display[std::size_t(r + 1 + rows)] >= 0) ++rows;
                ASSERT_EQ(grid->GetNodeSpan(r), rows + 1);
                ASSERT_EQ(grid->Cells(1, r), recs[std::size_t(display[std::size_t(r + 1)])].Text[std::size_t(groupField)]);
                ++headers;
                continue;
            }
            if (id == SummaryRow) continue;
            ExpectRow(r, recs[std::size_t(id)]);
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(grid->NumNodes(), headers);
    }
};

}  // namespace

TEST_F(GridRowOrderModel, RandomSortsUnsortsAndGroupsKeepEveryRowWhole)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        std::mt19937 random(seed);
        const int sizes[] = {7, 60, 700, 3000};
        const int n = sizes[seed % 4];
        NewGrid();
        TSortSettings& set = *grid->SortSettings();
        normalOnly = seed % 3 == 0;
        set.SetNormalCellsOnly(normalOnly);
        const bool autoSort = random() % 2 == 0;
        set.SetAutoSortForGrouping(autoSort);
        summary = random() % 2 == 0;
        grid->Grouping()->SetSummary(summary);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " rows " << n << " normal cells only " << normalOnly
                                        << " auto sort " << autoSort << " summary " << summary);
        Fill(random, n);
        for (int step = 0; step < 16; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            set.SetFull(random() % 3 != 0);
            set.SetIgnoreCase(random() % 2 == 0);
            set.SetIgnoreBlanks(random() % 2 == 0);
            set.SetBlankPos(random() % 2 ? TSortBlankPosition::blFirst : TSortBlankPosition::blLast);
            set.SetDirection(random() % 2 ? TSortDirection::sdAscending : TSortDirection::sdDescending);
            const int cols = grid->AllColCount();
            // One to three columns, each in its own direction.
            const auto pickIndexes = [&] {
                TSortIndexList& idx = *grid->SortIndexes();
                idx.Clear();
                const int count = 1 + int(random() % 3);
                for (int k = 0; k < count; ++k) {
                    const int c = 1 + int(random() % unsigned(cols - 1));
                    if (idx.FindIndex(c) < 0) idx.AddIndex(c, random() % 2 == 0);
                }
            };
            const unsigned pick = random() % 8;
            if (groupField < 0) {
                switch (pick) {
                case 0:
                case 1: {
                    const int col = 1 + int(random() % unsigned(cols - 1));
                    ModelSort(col);
                    set.SetColumn(col);
                    grid->QSort();
                    ExpectModel("sort");
                    break;
                }
                case 2:
                    pickIndexes();
                    ModelSortIndexed();
                    grid->QSortIndexed();
                    ExpectModel("indexed sort");
                    break;
                case 3:
                    ModelUnSort();
                    grid->QUnSort();
                    ExpectModel("unsort");
                    break;
                case 4:
                case 5: {
                    // By the key, a number or a word: ties all through.
                    const int field = 1 + int(random() % 3);
                    if (autoSort) ModelSort(field);
                    groupField = field;
                    xrefOfThisGrouping = false;
                    // The grouped column leaves with its cells' properties; ungrouping brings back its texts alone.
                    if (field == fWord)
                        for (TRec& rec : recs) rec.Color = clNone;
                    grid->Group(field);
                    ExpectModel("group");
                    break;
                }
                case 6: {
                    const std::vector<int> shown = ShownIds();
                    if (shown.size() < 3) break;
                    const int k = int(random() % shown.size());
                    recs[std::size_t(shown[std::size_t(k)])].Hidden = true;
                    grid->HideRow(grid->RealRowIndex(k + 1));
                    ExpectModel("hide");
                    break;
                }
                default:
                    for (TRec& rec : recs) rec.Hidden = false;
                    grid->UnHideRowsAll();
                    ExpectModel("show all");
                    break;
                }
            } else {
                switch (pick) {
                case 0:
                case 1:
                case 2: {
                    const int col = 1 + int(random() % unsigned(cols - 1));
                    ModelSortGroups(col);
                    set.SetColumn(col);
                    grid->QSortGroup();
                    ExpectModel("group sort");
                    break;
                }
                case 3:
                case 4:
                    pickIndexes();
                    ModelSortGroups(-1);
                    grid->QSortGroupIndexed();
                    ExpectModel("indexed group sort");
                    break;
                case 5:
                    // An order from before this grouping would move header rows.
                    if (!xrefOfThisGrouping) break;
                    ModelUnSort();
                    grid->QUnSort();
                    ExpectModel("unsort while grouped");
                    break;
                default:
                    groupField = -1;
                    grid->UnGroup();
                    ExpectModel("ungroup");
                    break;
                }
            }
            if (HasFatalFailure()) return;
        }
        if (groupField >= 0) {
            groupField = -1;
            grid->UnGroup();
        }
        for (TRec& rec : recs) rec.Hidden = false;
        grid->UnHideRowsAll();
        ExpectModel("all shown at the end");
        if (HasFatalFailure()) return;
    }
}
