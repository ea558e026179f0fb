// Hidden rows and columns under every operation, against a plain model: the
// rows as one list in their real order, each shown or hidden (with the filter
// level that hid it), and the columns as one list in their stored order. The
// same step runs on a real grid and on the model; after every step the grid
// shows the model's rows and columns, its header stays row 0, the two row
// mappings agree, and each hidden row answers under its real index. After
// everything is shown again the rows stand in the model's order.
//
// The model states the rules the grid keeps:
// - a hidden row keeps its real index: its place among all rows, shown and
//   hidden; it comes back at that place;
// - a filter level takes the shown data rows that fail; removing the last
//   level brings back its rows, and below the second level every hidden row;
// - rows inserted go before the shown row at the display row given (past the
//   last shown row: after every row); rows moved or sorted keep the hidden
//   rows where they are and fill the shown places around them;
// - a column moves from the stored place of one display column to that of
//   another, its hidden flag with it.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridRowLayout.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every change of the row layout in this program checks its rules.
const bool kSelfCheck = (TZvGridRowLayout::SelfCheck = true);

enum class Op {
    HideRow,      // A: real row
    HideRange,    // A..B: real rows
    UnHideRow,    // A: real row
    UnHideAll,
    FilterOn,     // Text: condition on the letter column
    FilterOff,
    Stacked,      // Text: one more level with the filter on or off
    RemoveLast,
    NarrowDown,   // Text
    Insert,       // A: display row
    Delete,       // A: display row, B: count
    MoveRow,      // A to B: display rows
    Sort,         // A: 0 ascending, 1 descending
    UnSort,
    HideCol,      // A: real column
    UnHideCol,    // A: real column
    MoveCol,      // A to B: display columns
    SwapCol,      // A and B: stored columns, their hidden flags staying in place
    InsertCol,    // A: stored column, an empty one
    RemoveCol,    // A: stored column, an empty one put in before
};

struct Step {
    Op What;
    int A, B;
    std::string Text;
    Step(Op W, int A_ = 0, int B_ = 0, std::string T = {}) : What(W), A(A_), B(B_), Text(std::move(T)) {}
};

std::string Describe(const Step& S)
{
    static const char* names[] = {"HideRow", "HideRange", "UnHideRow", "UnHideAll", "FilterOn", "FilterOff",
                                  "Stacked", "RemoveLast", "NarrowDown", "Insert", "Delete", "MoveRow",
                                  "Sort", "UnSort", "HideCol", "UnHideCol", "MoveCol",
                                  "SwapCol", "InsertCol", "RemoveCol"};
    std::ostringstream out;
    out << names[int(S.What)] << "(" << S.A << ", " << S.B;
    if (!S.Text.empty() || S.What == Op::NarrowDown) out << ", \"" << S.Text << "\"";
    out << ")";
    return out.str();
}

// The filter conditions the steps use, each with the letters it lets pass.
struct Condition {
    const char* Text;
    const char* Passes;
};
const Condition kConditions[] = {{"a*", "a"},      {"!a*", "bcd"},   {"b*|c*|d*", "bcd"}, {"a*|b*", "ab"},
                                  {"!b*", "acd"},   {"c*|d*", "cd"},  {"!d*", "abc"},      {"b*", "b"}};

const char* Passing(const std::string& Text)
{
    for (const Condition& c : kConditions)
        if (Text == c.Text) return c.Passes;
    ADD_FAILURE() << "no such condition " << Text;
    return "";
}

// Column names, in their first stored order: the row id stays in stored
// column 0, the fixed one; the filter reads the letter, the sort the key.
const char* const kColumns[] = {"id", "letter", "key", "x", "y"};
constexpr int kColCount = 5;

struct ModelRow {
    int Id = -1;   // -1: the header
    std::string Letter, Key;
    bool Hidden = false;
    int Level = -1;

    std::string Text(const std::string& Column) const
    {
        if (Id < 0) return "c" + Column;
        if (Column == "id") return "r" + std::to_string(Id);
        if (Column == "letter") return Letter;
        if (Column == "key") return Key;
        // Rows share their y by letter: a column to group by.
        if (Column == "y") return "y" + Letter.substr(0, 1);
        // Columns put in by a step ("e1", "e2", ...) hold nothing.
        if (Column[0] == 'e') return "";
        return Column + std::to_string(Id);
    }
};

struct ModelCol {
    std::string Name;
    bool Hidden = false;
};

struct Model {
    std::vector<ModelRow> Rows;   // in real order; row 0 the header
    std::vector<ModelCol> Cols;   // in stored order
    int Levels = 0;
    bool Active = false;
    std::string LastNarrow;
    std::vector<int> BeforeSort;   // the shown ids before the last sort

    std::vector<int> ShownReals() const
    {
        std::vector<int> out;
        for (int r = 0; r < int(Rows.size()); ++r)
            if (!Rows[std::size_t(r)].Hidden) out.push_back(r);
        return out;
    }
    int HiddenCount() const
    {
        return int(std::count_if(Rows.begin(), Rows.end(), [](const ModelRow& r) { return r.Hidden; }));
    }
    int StoredCol(const std::string& Name) const
    {
        for (int c = 0; c < int(Cols.size()); ++c)
            if (Cols[std::size_t(c)].Name == Name) return c;
        return -1;
    }
    std::vector<int> ShownCols() const
    {
        std::vector<int> out;
        for (int c = 0; c < int(Cols.size()); ++c)
            if (!Cols[std::size_t(c)].Hidden) out.push_back(c);
        return out;
    }
    void Show(ModelRow& R)
    {
        R.Hidden = false;
        R.Level = -1;
    }
    void Hide(ModelRow& R, int Level)
    {
        R.Hidden = true;
        R.Level = Level;
    }

    // The shown rows in a new order fill the shown places; the hidden stay.
    void Reslot(const std::vector<ModelRow>& Shown)
    {
        std::size_t next = 0;
        for (ModelRow& r : Rows)
            if (!r.Hidden) r = Shown[next++];
    }
    std::vector<ModelRow> Shown() const
    {
        std::vector<ModelRow> out;
        for (const ModelRow& r : Rows)
            if (!r.Hidden) out.push_back(r);
        return out;
    }

    template <class TPasses>
    void ApplyFilter(TPasses Passes)
    {
        const int level = Levels++;
        for (ModelRow& r : Rows)
            if (!r.Hidden && r.Id >= 0 && !Passes(r)) Hide(r, level);
    }
    void UnHideLevel()
    {
        if (Levels <= 0) return;
        const int level = Levels - 1;
        for (ModelRow& r : Rows)
            if (r.Hidden && (r.Level == level || Levels < 2)) Show(r);
        --Levels;
    }
    void Narrow(const std::string& Text)
    {
        ApplyFilter([&](const ModelRow& r) {
            std::string cell = r.Letter, text = Text;
            for (char& ch : cell) ch = char(std::tolower(ch));
            for (char& ch : text) ch = char(std::tolower(ch));
            return cell.find(text) != std::string::npos;
        });
    }
};

struct HiddenModel : GridOnForm<> {
    Model model;
    int nextId = 0;
    int nextCol = 1;
    bool columnSteps = false;   // swaps, insertions and removals of columns among the random steps
    Op last = Op::UnHideAll;
    std::vector<std::string> log;   // the steps so far, for the failure message

    // Data rows with ids 0..Letters-1, the letter of each as given, a key
    // from a shuffle of the seed.
    void Build(const std::string& Letters, unsigned Seed)
    {
        PlaceGrid();
        grid->SetColCount(kColCount);
        grid->SetRowCount(1);
        for (int c = 0; c < kColCount; ++c) model.Cols.push_back({kColumns[c]});
        model.Rows.push_back(ModelRow{});
        for (int c = 0; c < kColCount; ++c) grid->SetCells(c, 0, QString::fromStdString("c" + std::string(kColumns[c])));
        std::vector<int> keys(200);
        for (int k = 0; k < 200; ++k) keys[std::size_t(k)] = k;
        std::shuffle(keys.begin(), keys.end(), std::mt19937(Seed));
        for (char letter : Letters) {
            ModelRow row;
            row.Id = nextId;
            row.Letter = std::string(1, letter) + std::to_string(nextId);
            row.Key = "k" + std::to_string(1000 + keys[std::size_t(nextId)]);
            ++nextId;
            model.Rows.push_back(row);
        }
        grid->SetRowCount(int(model.Rows.size()));
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        for (int r = 1; r < int(model.Rows.size()); ++r) Write(r, model.Rows[std::size_t(r)]);
    }
    // Every data row has a height of its own, which goes wherever the row goes.
    static int HeightOf(int Id) { return 17 + Id % 5; }
    void Write(int Display, const ModelRow& Row)
    {
        for (int c = 0; c < int(model.Cols.size()); ++c)
            grid->SetCells(c, Display, QString::fromStdString(Row.Text(model.Cols[std::size_t(c)].Name)));
        if (Row.Id >= 0) grid->SetRowHeights(Display, HeightOf(Row.Id));
    }
    void SetCondition(const std::string& Text)
    {
        grid->Filter()->Clear();
        TFilterData* item = grid->Filter()->Add();
        item->SetColumn(model.StoredCol("letter"));
        item->SetCondition(QString::fromStdString(Text));
    }

    void Apply(const Step& S)
    {
        log.push_back(Describe(S));
        Model& m = model;
        switch (S.What) {
        case Op::HideRow:
            grid->HideRow(S.A);
            if (!m.Rows[std::size_t(S.A)].Hidden) m.Hide(m.Rows[std::size_t(S.A)], 0);
            break;
        case Op::HideRange:
            grid->HideRows(S.A, S.B);
            for (int r = S.A; r <= S.B; ++r)
                if (!m.Rows[std::size_t(r)].Hidden) m.Hide(m.Rows[std::size_t(r)], 0);
            break;
        case Op::UnHideRow:
            grid->UnHideRow(S.A);
            if (m.Rows[std::size_t(S.A)].Hidden) m.Show(m.Rows[std::size_t(S.A)]);
            break;
        case Op::UnHideAll:
            grid->UnHideRowsAll();
            for (ModelRow& r : m.Rows) m.Show(r);
            break;
        case Op::FilterOn: {
            SetCondition(S.Text);
            grid->SetFilterActive(true);
            const std::string passes = Passing(S.Text);
            if (!m.Active) m.ApplyFilter([&](const ModelRow& r) { return passes.find(r.Letter[0]) != std::string::npos; });
            m.Active = true;
            break;
        }
        case Op::FilterOff:
            grid->SetFilterActive(false);
            if (m.Active)
                while (m.Levels > 0) m.UnHideLevel();
            m.Active = false;
            break;
        case Op::Stacked: {
            SetCondition(S.Text);
            grid->ApplyFilter();
            const std::string passes = Passing(S.Text);
            m.ApplyFilter([&](const ModelRow& r) { return passes.find(r.Letter[0]) != std::string::npos; });
            break;
        }
        case Op::RemoveLast:
            grid->RemoveLastFilter();
            m.UnHideLevel();
            break;
        case Op::NarrowDown: {
            grid->NarrowDown(QString::fromStdString(S.Text), m.StoredCol("letter"));
            const std::string& t = S.Text;
            const std::string& was = m.LastNarrow;
            if (t.size() == was.size() + 1 && t.compare(0, was.size(), was) == 0) {
                m.Narrow(t);
            } else if (!t.empty() && was.size() == t.size() + 1 && was.compare(0, t.size(), t) == 0) {
                m.UnHideLevel();
            } else {
                while (m.Levels > 0) m.UnHideLevel();
                if (!t.empty()) m.Narrow(t);
            }
            m.LastNarrow = t;
            if (t.empty())
                for (ModelRow& r : m.Rows) m.Show(r);
            break;
        }
        case Op::Insert: {
            const std::vector<int> shown = m.ShownReals();
            const int at = S.A < int(shown.size()) ? shown[std::size_t(S.A)] : int(m.Rows.size());
            ModelRow row;
            row.Id = nextId;
            row.Letter = std::string(1, "abcd"[nextId % 4]) + std::to_string(nextId);
            row.Key = "k" + std::to_string(1500 + nextId * 37 % 499);
            ++nextId;
            m.Rows.insert(m.Rows.begin() + at, row);
            grid->InsertRows(S.A, 1);
            Write(S.A, row);
            break;
        }
        case Op::Delete: {
            const std::vector<int> shown = m.ShownReals();
            for (int k = S.B - 1; k >= 0; --k) m.Rows.erase(m.Rows.begin() + shown[std::size_t(S.A + k)]);
            grid->RemoveRows(S.A, S.B);
            break;
        }
        case Op::MoveRow: {
            std::vector<ModelRow> shown = m.Shown();
            const ModelRow moved = shown[std::size_t(S.A)];
            shown.erase(shown.begin() + S.A);
            shown.insert(shown.begin() + S.B, moved);
            m.Reslot(shown);
            grid->MoveRow(S.A, S.B);
            break;
        }
        case Op::Sort: {
            std::vector<ModelRow> shown = m.Shown();
            m.BeforeSort.clear();
            for (const ModelRow& r : shown) m.BeforeSort.push_back(r.Id);
            std::sort(shown.begin() + 1, shown.end(), [&](const ModelRow& a, const ModelRow& b) {
                return S.A == 0 ? a.Key < b.Key : a.Key > b.Key;
            });
            m.Reslot(shown);
            // The unsort undoes this sort alone.
            grid->InitSortXRef();
            grid->Sort(grid->DisplColIndex(m.StoredCol("key")),
                       S.A == 0 ? TSortDirection::sdAscending : TSortDirection::sdDescending);
            break;
        }
        case Op::UnSort: {
            std::vector<ModelRow> shown = m.Shown(), back;
            for (int id : m.BeforeSort)
                back.push_back(*std::find_if(shown.begin(), shown.end(), [&](const ModelRow& r) { return r.Id == id; }));
            m.Reslot(back);
            grid->QUnSort();
            break;
        }
        case Op::HideCol:
            m.Cols[std::size_t(S.A)].Hidden = true;
            grid->HideColumn(S.A);
            break;
        case Op::UnHideCol:
            m.Cols[std::size_t(S.A)].Hidden = false;
            grid->UnHideColumn(S.A);
            break;
        case Op::MoveCol: {
            const std::vector<int> shown = m.ShownCols();
            const int from = shown[std::size_t(S.A)], to = shown[std::size_t(S.B)];
            const ModelCol moved = m.Cols[std::size_t(from)];
            m.Cols.erase(m.Cols.begin() + from);
            m.Cols.insert(m.Cols.begin() + to, moved);
            grid->MoveColumn(S.A, S.B);
            break;
        }
        case Op::SwapCol:
            std::swap(m.Cols[std::size_t(S.A)].Name, m.Cols[std::size_t(S.B)].Name);
            grid->SwapColumns(S.A, S.B);
            break;
        case Op::InsertCol: {
            const std::string name = "e" + std::to_string(nextCol++);
            m.Cols.insert(m.Cols.begin() + S.A, ModelCol{name});
            grid->InsertCols(S.A, 1);
            grid->SetCells(S.A, 0, QString::fromStdString("c" + name));
            break;
        }
        case Op::RemoveCol:
            m.Cols.erase(m.Cols.begin() + S.A);
            grid->RemoveCols(S.A, 1);
            break;
        }
        last = S.What;
    }

    std::string Trail() const
    {
        std::string out;
        for (const std::string& s : log) out += s + "; ";
        return out;
    }

    // The grid against the model after a step.
    void ExpectAgrees()
    {
        SCOPED_TRACE(Trail());
        const std::vector<ModelRow> shown = model.Shown();
        const int idCol = model.StoredCol("id"), letterCol = model.StoredCol("letter");
        ASSERT_EQ(grid->RowCount(), int(shown.size()));
        ASSERT_EQ(grid->FixedRows(), 1) << "the header stays the fixed row";
        std::vector<std::string> want, got;
        for (int d = 0; d < int(shown.size()); ++d) {
            want.push_back(shown[std::size_t(d)].Text("id") + "/" + shown[std::size_t(d)].Text("letter"));
            got.push_back(grid->Cells(idCol, d).toStdString() + "/" + grid->Cells(letterCol, d).toStdString());
        }
        ASSERT_EQ(got, want) << "the shown rows, header first";
        for (int d = 1; d < int(shown.size()); ++d)
            ASSERT_EQ(grid->RowHeights(d), HeightOf(shown[std::size_t(d)].Id)) << "the height of display row " << d;
        ASSERT_EQ(grid->NumHiddenRows(), model.HiddenCount());
        for (int d = 0; d < grid->RowCount(); ++d)
            ASSERT_EQ(grid->DisplRowIndex(grid->RealRowIndex(d)), d) << "display row " << d;
        // Each row, shown or hidden, answers under its real index.
        for (int r = 0; r < int(model.Rows.size()); ++r) {
            const ModelRow& row = model.Rows[std::size_t(r)];
            ASSERT_EQ(grid->IsHiddenRow(r), row.Hidden) << "real row " << r;
            ASSERT_EQ(grid->GetCellsEx(idCol, r).toStdString(), row.Text("id")) << "real row " << r;
            if (!row.Hidden) {
                ASSERT_EQ(grid->RealRowIndex(grid->DisplRowIndex(r)), r) << "real row " << r;
            }
        }
        // The columns shown, by their header texts.
        const std::vector<int> cols = model.ShownCols();
        std::vector<std::string> wantCols, gotCols;
        for (int c : cols) wantCols.push_back("c" + model.Cols[std::size_t(c)].Name);
        for (int d = 0; d < grid->ColCount(); ++d)
            gotCols.push_back(grid->Cells(grid->RealColIndex(d), 0).toStdString());
        ASSERT_EQ(gotCols, wantCols) << "the shown columns";
        // Every stored cell of a shown row is the one its row and column hold.
        for (int d = 0; d < grid->RowCount(); ++d)
            for (int c = 0; c < int(model.Cols.size()); ++c)
                ASSERT_EQ(grid->Cells(c, d).toStdString(), shown[std::size_t(d)].Text(model.Cols[std::size_t(c)].Name))
                    << "stored column " << c << ", display row " << d;
    }

    // Everything shown again: the rows stand in the model's order.
    void ExpectAllBackInOrder()
    {
        grid->SetFilterActive(false);
        grid->RemoveAllFilters();
        grid->UnHideRowsAll();
        grid->UnHideColumnsAll();
        if (model.Active)
            while (model.Levels > 0) model.UnHideLevel();
        model.Active = false;
        while (model.Levels > 0) model.UnHideLevel();
        for (ModelRow& r : model.Rows) model.Show(r);
        for (ModelCol& c : model.Cols) c.Hidden = false;
        log.push_back("everything shown");
        ExpectAgrees();
    }

    void Run(const std::vector<Step>& Steps)
    {
        for (const Step& s : Steps) {
            Apply(s);
            ExpectAgrees();
            if (HasFatalFailure()) return;
        }
        ExpectAllBackInOrder();
    }

    // ---- A random step that fits the model as it stands ----
    Step RandomStep(std::mt19937& Rng)
    {
        auto pick = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); };
        const Model& m = model;
        const int all = int(m.Rows.size());
        const int shown = int(m.ShownReals().size());
        const std::vector<int> cols = m.ShownCols();
        const int conditions = int(std::size(kConditions));
        for (;;) {
            switch (pick(0, columnSteps ? 22 : 19)) {
            case 0:
            case 1:
                if (all > 1) return {Op::HideRow, pick(1, all - 1)};
                break;
            case 2:
                if (all > 1) {
                    const int a = pick(1, all - 1);
                    return {Op::HideRange, a, std::min(all - 1, a + pick(0, 3))};
                }
                break;
            case 3:
            case 4: {
                // A hidden row as a rule, now and then a shown one.
                std::vector<int> hidden;
                for (int r = 1; r < all; ++r)
                    if (m.Rows[std::size_t(r)].Hidden) hidden.push_back(r);
                if (!hidden.empty() && pick(0, 4) > 0) return {Op::UnHideRow, hidden[std::size_t(pick(0, int(hidden.size()) - 1))]};
                if (all > 1) return {Op::UnHideRow, pick(1, all - 1)};
                break;
            }
            case 5:
                return {Op::UnHideAll};
            case 6:
                return m.Active ? Step{Op::FilterOff} : Step{Op::FilterOn, 0, 0, kConditions[pick(0, conditions - 1)].Text};
            case 7:
            case 8:
                return {Op::Stacked, 0, 0, kConditions[pick(0, conditions - 1)].Text};
            case 9:
                return {Op::RemoveLast};
            case 10: {
                std::string t = m.LastNarrow;
                const int how = pick(0, 3);
                if (how <= 1) t += "ab1"[pick(0, 2)];
                else if (how == 2 && !t.empty()) t.pop_back();
                else t = pick(0, 1) ? "" : std::string(1, "abcd"[pick(0, 3)]);
                return {Op::NarrowDown, 0, 0, t};
            }
            case 11:
            case 12:
                if (nextId < 190) return {Op::Insert, pick(1, shown)};
                break;
            case 13:
                if (shown > 2) {
                    const int a = pick(1, shown - 1);
                    return {Op::Delete, a, pick(1, std::min(2, shown - a))};
                }
                break;
            case 14:
                if (shown > 2) return {Op::MoveRow, pick(1, shown - 1), pick(1, shown - 1)};
                break;
            case 15:
                if (!m.Cols[std::size_t(m.StoredCol("key"))].Hidden) return {Op::Sort, pick(0, 1)};
                break;
            case 16:
                if (last == Op::Sort) return {Op::UnSort};
                break;
            case 17:
                if (cols.size() > 2) return {Op::HideCol, cols[std::size_t(pick(1, int(cols.size()) - 1))]};
                break;
            case 18: {
                std::vector<int> hidden;
                for (int c = 0; c < int(m.Cols.size()); ++c)
                    if (m.Cols[std::size_t(c)].Hidden) hidden.push_back(c);
                if (!hidden.empty()) return {Op::UnHideCol, hidden[std::size_t(pick(0, int(hidden.size()) - 1))]};
                break;
            }
            case 20:
                if (m.Cols.size() > 2) {
                    const int n = int(m.Cols.size());
                    return {Op::SwapCol, pick(1, n - 1), pick(1, n - 1)};
                }
                break;
            case 21:
                if (m.Cols.size() < 9) return {Op::InsertCol, pick(1, int(m.Cols.size()))};
                break;
            case 22: {
                std::vector<int> put;
                for (int c = 1; c < int(m.Cols.size()); ++c)
                    if (m.Cols[std::size_t(c)].Name[0] == 'e') put.push_back(c);
                // A column stays shown besides the fixed one.
                if (!put.empty() && cols.size() > 2) return {Op::RemoveCol, put[std::size_t(pick(0, int(put.size()) - 1))]};
                break;
            }
            default:
                if (cols.size() > 2) {
                    const int n = int(cols.size());
                    return {Op::MoveCol, pick(1, n - 1), pick(1, n - 1)};
                }
            }
        }
    }
};

// ---- The sequences the fault was found with --------------------------------------------------------------------
// Nine data rows under a header; data row i (real row i + 1) holds id i and
// the letter "abcd"[i % 4].
const char* const kNine = "abcdabcda";

TEST_F(HiddenModel, ARowHiddenUnderAFilterComesBackInPlace)
{
    Build(kNine, 1);
    Run({{Op::HideRow, 5}, {Op::FilterOn, 0, 0, "!a*"}, {Op::FilterOff}});
}

TEST_F(HiddenModel, ARowHiddenUnderANarrowingComesBackInPlace)
{
    Build(kNine, 1);
    Run({{Op::HideRow, 2}, {Op::NarrowDown, 0, 0, "b"}, {Op::NarrowDown, 0, 0, ""}});
}

TEST_F(HiddenModel, ARowInsertedUnderStackedFiltersKeepsTheHiddenRowsInPlace)
{
    Build(kNine, 1);
    Run({{Op::FilterOn, 0, 0, "b*|c*|d*"}, {Op::Stacked, 0, 0, "a*|b*"}, {Op::Insert, 2}, {Op::FilterOff}});
}

TEST_F(HiddenModel, ARowShownUnderStackedFiltersStaysBelowTheHeader)
{
    Build(kNine, 1);
    Run({{Op::FilterOn, 0, 0, "a*|b*"}, {Op::Stacked, 0, 0, "!b*"}, {Op::UnHideRow, 2}});
}

// ---- The search through hidden rows walks the same real rows -----------------------------------------------------
TEST_F(HiddenModel, ASearchThroughHiddenRowsMeetsEveryRowOnce)
{
    Build(kNine, 1);
    const std::vector<Step> steps[] = {
        {{Op::FilterOn, 0, 0, "b*|c*|d*"}, {Op::Stacked, 0, 0, "a*|b*"}},
        {{Op::HideRow, 3}, {Op::Stacked, 0, 0, "!d*"}, {Op::Stacked, 0, 0, "!a*"}, {Op::Insert, 2}},
    };
    for (const auto& run : steps) {
        for (const Step& s : run) Apply(s);
        ExpectAgrees();
        SCOPED_TRACE(Trail());
        const int xCol = model.StoredCol("x");
        std::vector<std::string> met, want;
        for (TPoint at = grid->FindFirst("x", {TFindParameter::fnIncludeHiddenRows, TFindParameter::fnMatchStart}); at.X >= 0; at = grid->FindNext())
            met.push_back(grid->GetCellsEx(xCol, at.Y).toStdString());
        for (const ModelRow& row : model.Rows)
            if (row.Id >= 0) want.push_back(row.Text("x"));
        EXPECT_EQ(met, want) << "each data row once, in real order";
        ExpectAllBackInOrder();
    }
}

// ---- Seeded random sequences ------------------------------------------------------------------------------------
class HiddenModelRun : public HiddenModel, public ::testing::WithParamInterface<unsigned> {};

TEST_P(HiddenModelRun, EveryStepShowsTheModelsRowsAndColumns)
{
    std::mt19937 rng(GetParam());
    std::string letters;
    for (int i = 0; i < 14; ++i) letters += "abcd"[std::uniform_int_distribution<int>(0, 3)(rng)];
    Build(letters, GetParam());
    for (int i = 0; i < 60; ++i) {
        Apply(RandomStep(rng));
        ExpectAgrees();
        if (HasFatalFailure()) return;
    }
    ExpectAllBackInOrder();
}

std::vector<unsigned> Seeds()
{
    std::vector<unsigned> seeds;
    for (unsigned s = 1; s <= 200; ++s) seeds.push_back(s);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, HiddenModelRun, ::testing::ValuesIn(Seeds()));

// ---- Grouping, undo, the search in the selection and the filter's selection among the steps ---------------------
// The same model and steps, with these among them:
// - grouping by the y column and ungrouping: while grouped every shown
//   record stands once, in the model's order, under the header of its y;
//   hidden rows stay hidden; ungrouped, the grid is the model's again;
// - a paste into two shown rows, a few steps, then undo: every record as the
//   model has it (the pasted ones back, one removed meanwhile gone, no text
//   in another record); redo puts the paste back into the same records;
// - a replace limited to selected rows: it changes the rows from the
//   selection's first to its last, counting hidden ones only when asked to
//   search them, and nothing else;
// - after the filter goes the selection is on normal cells, and after an
//   insertion the current cell is on a normal row.
struct HiddenModelMore : HiddenModel {
    TZvGridUndoRedo* undo = nullptr;

    void BuildMore(const std::string& Letters, unsigned Seed)
    {
        Build(Letters, Seed);
        grid->SetOptions(grid->Options() + goEditing);
        undo = new TZvGridUndoRedo(form.get());
        grid->SetUndoRedo(undo);
        grid->SortSettings()->SetAutoSortForGrouping(false);
    }
    bool Shows(const std::string& Column) const { return !model.Cols[std::size_t(model.StoredCol(Column))].Hidden; }
    int RealOfId(int Id)
    {
        for (int r = 0; r < grid->TotalRowCount(); ++r)
            if (grid->GetCellsEx(model.StoredCol("id"), r) == QString("r%1").arg(Id)) return r;
        return -1;
    }

    void GroupRoundTrip(bool Summary)
    {
        log.push_back(std::string("Group and UnGroup") + (Summary ? " with summaries" : ""));
        SCOPED_TRACE(Trail());
        const int idCol = model.StoredCol("id");
        grid->Grouping()->SetSummary(Summary);
        grid->Group(grid->DisplColIndex(model.StoredCol("y")));
        const std::vector<ModelRow> shown = model.Shown();
        std::size_t next = 1;
        std::string group;
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grid->IsNode(r)) {
                group = grid->Cells(grid->RealColIndex(1), r).toStdString();
                continue;
            }
            if (grid->IsSummary(r)) continue;
            ASSERT_LT(next, shown.size()) << "display row " << r;
            ASSERT_EQ(grid->Cells(idCol, r).toStdString(), shown[next].Text("id")) << "display row " << r;
            ASSERT_EQ(group, shown[next].Text("y")) << "display row " << r;
            ++next;
        }
        ASSERT_EQ(next, shown.size()) << "every shown record once";
        ASSERT_EQ(grid->NumHiddenRows(), model.HiddenCount());
        grid->UnGroup();
        ExpectAgrees();
    }

    void PasteUndo(std::mt19937& Rng)
    {
        auto pick = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); };
        const int at = pick(1, grid->RowCount() - 2);
        const int a = model.Shown()[std::size_t(at)].Id, b = model.Shown()[std::size_t(at + 1)].Id;
        log.push_back("Paste(" + std::to_string(at) + ")");
        int cols = 0, rows = 0;
        grid->PasteTextAt(grid->DisplColIndex(model.StoredCol("x")), at, "PA\r\nPB\r\n", cols, rows);
        // Steps that move, hide, insert or remove rows, and with the column
        // steps on, columns moved, swapped, put in and taken out: the items
        // follow their records and their columns through all of them.
        for (int n = pick(1, 3); n > 0;) {
            const Step s = RandomStep(Rng);
            if (s.What == Op::MoveCol && !columnSteps) continue;
            Apply(s);
            --n;
        }
        log.push_back("Undo");
        SCOPED_TRACE(Trail());
        ASSERT_NO_THROW(undo->Undo());
        // A record hidden when undo runs takes its text back as a shown one does.
        const int xCol = model.StoredCol("x");
        for (int r = 1; r < int(model.Rows.size()); ++r)
            ASSERT_EQ(grid->GetCellsEx(xCol, r).toStdString(), model.Rows[std::size_t(r)].Text("x")) << "real row " << r;
        ExpectAgrees();
        if (HasFatalFailure()) return;
        log.push_back("Redo");
        ASSERT_NO_THROW(undo->Redo());
        for (const auto& [id, text] : {std::pair{a, "PA"}, std::pair{b, "PB"}}) {
            const int r = RealOfId(id);
            if (r >= 0) {
                ASSERT_EQ(grid->GetCellsEx(xCol, r).toStdString(), text) << "record r" << id;
            }
        }
        log.push_back("Undo");
        ASSERT_NO_THROW(undo->Undo());
        ExpectAgrees();
    }

    void ReplaceInSelection(std::mt19937& Rng, bool ThroughHidden)
    {
        auto pick = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); };
        const int top = pick(1, grid->RowCount() - 1), bottom = pick(top, grid->RowCount() - 1);
        log.push_back("ReplaceInSelection(" + std::to_string(top) + ", " + std::to_string(bottom) +
                      (ThroughHidden ? ", hidden rows too)" : ")"));
        SCOPED_TRACE(Trail());
        const int xCol = model.StoredCol("x");
        const int shownX = grid->DisplColIndex(xCol);
        grid->SetSelection(TGridRect{shownX, top, shownX, bottom});
        TFindParameters params{TFindParameter::fnSelectedCells};
        if (ThroughHidden) params.Include(TFindParameter::fnIncludeHiddenRows);
        const std::vector<int> reals = model.ShownReals();
        std::vector<bool> chosen(model.Rows.size(), false);
        for (int r = reals[std::size_t(top)]; r <= reals[std::size_t(bottom)]; ++r)
            chosen[std::size_t(r)] = ThroughHidden || !model.Rows[std::size_t(r)].Hidden;
        const int want = int(std::count(chosen.begin(), chosen.end(), true));
        ASSERT_EQ(grid->Replace("x", "#", params), want);
        for (int r = 1; r < int(model.Rows.size()); ++r) {
            std::string text = model.Rows[std::size_t(r)].Text("x");
            if (chosen[std::size_t(r)]) text[0] = '#';
            ASSERT_EQ(grid->GetCellsEx(xCol, r).toStdString(), text) << "real row " << r;
        }
        ASSERT_EQ(grid->Replace("#", "x", params), want);
        ExpectAgrees();
    }

    void ExpectNormalSelection()
    {
        SCOPED_TRACE(Trail());
        if (grid->RowCount() <= grid->FixedRows()) return;
        if (last == Op::FilterOff || last == Op::RemoveLast) {
            const TGridRect s = grid->Selection();
            EXPECT_GE(s.Top, grid->FixedRows()) << "the selection after the filter went";
            EXPECT_GE(s.Left, grid->FixedCols()) << "the selection after the filter went";
        }
        if (last == Op::Insert) {
            EXPECT_GE(grid->Row(), grid->FixedRows()) << "the current row after an insertion";
        }
    }
};

class HiddenModelMoreRun : public HiddenModelMore, public ::testing::WithParamInterface<unsigned> {};

TEST_P(HiddenModelMoreRun, GroupingUndoAndTheSelectionKeepTheModelsRows)
{
    std::mt19937 rng(GetParam());
    std::string letters;
    for (int i = 0; i < 14; ++i) letters += "abcd"[std::uniform_int_distribution<int>(0, 3)(rng)];
    BuildMore(letters, GetParam());
    for (int i = 0; i < 60; ++i) {
        const int what = std::uniform_int_distribution<int>(0, 11)(rng);
        const bool twoRows = grid->RowCount() > 2;
        // Grouping by y needs a shown column besides it for the group values.
        if (what == 0 && Shows("y") && model.ShownCols().size() > 2) GroupRoundTrip(std::uniform_int_distribution<int>(0, 1)(rng) == 1);
        else if (what == 1 && twoRows && Shows("x")) PasteUndo(rng);
        else if (what == 2 && twoRows && Shows("x")) ReplaceInSelection(rng, std::uniform_int_distribution<int>(0, 1)(rng) == 1);
        else {
            Apply(RandomStep(rng));
            ExpectAgrees();
            ExpectNormalSelection();
        }
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << GetParam();
            return;
        }
    }
    ExpectAllBackInOrder();
}

std::vector<unsigned> MoreSeeds()
{
    std::vector<unsigned> seeds;
    for (unsigned s = 5001; s <= 5150; ++s) seeds.push_back(s);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, HiddenModelMoreRun, ::testing::ValuesIn(MoreSeeds()));

// ---- Columns moved, swapped, put in and taken out; nodes, sub-groups and merged runs among the steps -------------
// The model and steps again, the column steps among them, and with these:
// - a paste, steps, undo and redo as above, columns changing in between;
// - grouping by y, then the first node or all of them contracted, or
//   contracted and expanded again: no record the model hides shows, none
//   shows twice; ungrouped, the grid is the model's again;
// - grouping as above with the letter sub-grouped under y, and a paste into
//   y before grouping undone after ungrouping;
// - the y column lists its runs of equal texts as merged cells, laid anew
//   as rows hide, show, move, come in and go: each row reads its own y
//   through the merge.
struct HiddenModelColumns : HiddenModelMore {
    void BuildColumns(const std::string& Letters, unsigned Seed)
    {
        BuildMore(Letters, Seed);
        columnSteps = true;
        grid->SortSettings()->SetAutoColumnMerge(true);
        Relist();
    }
    // The merged column's list names a stored column: it is named again
    // after the steps that move columns or lay rows out anew.
    void Relist()
    {
        Unlist();
        grid->MergedColumns()->Add(model.StoredCol("y"));
    }
    // Emptying the list tells no one: the runs it laid are split here.
    void Unlist()
    {
        for (int i = 0; i < grid->MergedColumns()->Count(); ++i) grid->SplitColumnCells(grid->MergedColumns()->Items(i));
        grid->MergedColumns()->Clear();
    }
    static bool MovesColumns(Op What)
    {
        switch (What) {
        case Op::HideCol:
        case Op::UnHideCol:
        case Op::MoveCol:
        case Op::SwapCol:
        case Op::InsertCol:
        case Op::RemoveCol:
            return true;
        default:
            return false;
        }
    }
    void ExpectOwnY()
    {
        SCOPED_TRACE(Trail());
        const int yCol = model.StoredCol("y");
        const std::vector<ModelRow> shown = model.Shown();
        for (int d = 1; d < grid->RowCount(); ++d)
            ASSERT_EQ(grid->GetCellEx(yCol, d).toStdString(), shown[std::size_t(d)].Text("y")) << "display row " << d;
        for (int r = 1; r < int(model.Rows.size()); ++r)
            ASSERT_EQ(grid->GetCellsEx(yCol, r).toStdString(), model.Rows[std::size_t(r)].Text("y")) << "real row " << r;
    }

    // With Pasted, two shown records' y texts are pasted over first and the
    // paste is undone after ungrouping: the grouped column's items follow
    // their records out of the grid and back.
    void GroupWithNodes(int Nodes, bool Sub, bool Pasted, std::mt19937& Rng)
    {
        static const char* const how[] = {"", ", the first contracted", ", the first contracted and expanded",
                                          ", all contracted", ", all contracted and expanded"};
        Unlist();
        if (Pasted) {
            const int at = std::uniform_int_distribution<int>(1, grid->RowCount() - 2)(Rng);
            log.push_back("Paste y(" + std::to_string(at) + ")");
            int cols = 0, rows = 0;
            grid->PasteTextAt(grid->DisplColIndex(model.StoredCol("y")), at, "PA\r\nPB\r\n", cols, rows);
        }
        log.push_back(std::string("Group") + how[Nodes] + (Sub ? ", sub-grouped by the letter" : "") + ", UnGroup");
        SCOPED_TRACE(Trail());
        grid->Grouping()->SetSummary(false);
        grid->Group(grid->DisplColIndex(model.StoredCol("y")));
        const int letterShown = grid->DisplColIndex(grid->ColumnByHeader("cletter"));
        Sub = Sub && !grid->IsHiddenColumn(grid->ColumnByHeader("cletter")) && letterShown + 1 < grid->ColCount();
        if (Sub) grid->SubGroup(letterShown);
        const int first = grid->RealRowIndex(grid->FixedRows());
        switch (Nodes) {
        case 1: grid->ContractNode(first); break;
        case 2:
            grid->ContractNode(first);
            grid->ExpandNode(first);
            break;
        case 3: grid->ContractAll(); break;
        case 4:
            grid->ContractAll();
            grid->ExpandAll();
            break;
        default: break;
        }
        std::vector<int> hiddenIds, seen;
        for (const ModelRow& r : model.Rows)
            if (r.Hidden) hiddenIds.push_back(r.Id);
        for (int d = grid->FixedRows(); d < grid->RowCount(); ++d) {
            if (grid->IsNode(d) || grid->IsSummary(d)) continue;
            const int id = grid->Cells(0, d).mid(1).toInt();
            ASSERT_EQ(std::count(hiddenIds.begin(), hiddenIds.end(), id), 0) << "record r" << id << " shown at row " << d;
            ASSERT_EQ(std::count(seen.begin(), seen.end(), id), 0) << "record r" << id << " twice";
            seen.push_back(id);
        }
        if (Sub) grid->SubUnGroup(letterShown);
        grid->UnGroup();
        if (Pasted) {
            log.push_back("Undo");
            ASSERT_NO_THROW(undo->Undo());
        }
        Relist();
        ExpectAgrees();
    }
};

// Sub-grouping beside rows a filter or the user hid, with each way of
// contracting and expanding; and a paste into the grouped column before
// grouping, undone after: the items of its cells come back with the records.
TEST_F(HiddenModelColumns, SubGroupingAndUndoBesideHiddenRows)
{
    const std::vector<Step> hiding[] = {
        {{Op::HideRow, 2}},
        {{Op::FilterOn, 0, 0, "!b*"}},
        {{Op::HideRange, 1, 3}, {Op::Stacked, 0, 0, "!d*"}},
        {{Op::HideRow, 9}},
        // Every data row hidden: nothing to group, nothing thrown.
        {{Op::FilterOn, 0, 0, "b*"}, {Op::Stacked, 0, 0, "a*"}},
    };
    std::mt19937 rng(89);
    for (const auto& steps : hiding)
        for (int nodes = 0; nodes <= 4; ++nodes)
            for (const bool sub : {false, true})
                for (const bool pasted : {false, true}) {
                    model = Model{};
                    log.clear();
                    nextId = 0;
                    nextCol = 1;
                    BuildColumns(kNine, 1);
                    for (const Step& s : steps) Apply(s);
                    GroupWithNodes(nodes, sub, pasted && grid->RowCount() > 2, rng);
                    if (HasFailure()) return;
                }
}

class HiddenModelColumnsRun : public HiddenModelColumns, public ::testing::WithParamInterface<unsigned> {};

TEST_P(HiddenModelColumnsRun, UndoNodesAndMergedRunsFollowTheRecordsAndColumns)
{
    std::mt19937 rng(GetParam());
    std::string letters;
    for (int i = 0; i < 14; ++i) letters += "abcd"[std::uniform_int_distribution<int>(0, 3)(rng)];
    BuildColumns(letters, GetParam());
    auto pick = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(rng); };
    for (int i = 0; i < 60; ++i) {
        const int what = pick(0, 9);
        const bool twoRows = grid->RowCount() > 2;
        if (what == 0 && Shows("y") && model.ShownCols().size() > 2) {
            const int nodes = pick(0, 4);
            const bool sub = pick(0, 1) == 1;
            GroupWithNodes(nodes, sub, twoRows && pick(0, 1) == 1, rng);
        } else if ((what == 1 || what == 2) && twoRows && Shows("x")) {
            // A text written into a merged cell goes to its run's first row: the paste runs without runs.
            Unlist();
            PasteUndo(rng);
            Relist();
        } else {
            // The runs are laid anew by every step that hides, shows or
            // moves rows; only the steps that move columns rename the list.
            const Step s = RandomStep(rng);
            const bool columns = MovesColumns(s.What);
            if (columns) Unlist();
            Apply(s);
            if (columns) Relist();
            ExpectAgrees();
            if (!HasFatalFailure()) ExpectOwnY();
        }
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << GetParam();
            return;
        }
    }
    Unlist();
    ExpectAllBackInOrder();
}

std::vector<unsigned> ColumnSeeds()
{
    std::vector<unsigned> seeds;
    for (unsigned s = 8101; s <= 8250; ++s) seeds.push_back(s);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, HiddenModelColumnsRun, ::testing::ValuesIn(ColumnSeeds()));

}   // namespace
