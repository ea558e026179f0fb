// The column layout's hide map and the grid's hidden columns and moves over
// it, against a plain model: a random run of hides, shows and moves keeps the
// two mappings inverse and equal to the model's, and every real column keeps
// its texts and its width.
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridAxisLayout.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Every change of the column layout in this program checks its rules.
const bool kSelfCheck = (TZvGridAxisLayout::SelfCheck = true);

// The plain model: one entry per real column, in real order.
struct ModelColumn {
    QString Name;
    bool Hidden = false;
    int Width = 0;
};

struct Model {
    std::vector<ModelColumn> Columns;

    int HiddenCount() const
    {
        return int(std::count_if(Columns.begin(), Columns.end(), [](const ModelColumn& c) { return c.Hidden; }));
    }
    int ToDisplay(int Real) const
    {
        if (HiddenCount() == 0) return Real;
        int shown = 0;
        for (int r = 0; r < Real; ++r) shown += Columns[std::size_t(r)].Hidden ? 0 : 1;
        return shown;
    }
    int ToReal(int Display) const
    {
        int shown = 0;
        for (int r = 0; r < int(Columns.size()); ++r) {
            if (Columns[std::size_t(r)].Hidden) continue;
            if (shown++ == Display) return r;
        }
        return Display + HiddenCount();
    }
    void Move(int From, int To)
    {
        const ModelColumn moved = Columns[std::size_t(From)];
        Columns.erase(Columns.begin() + From);
        Columns.insert(Columns.begin() + To, moved);
    }
};

void ExpectMapsAgree(const TZvGridAxisLayout& Layout, const Model& M, int Step)
{
    SCOPED_TRACE(Step);
    ASSERT_EQ(Layout.HiddenCount(), M.HiddenCount());
    ASSERT_NO_THROW(Layout.CheckInvariants());
    const int n = int(M.Columns.size());
    for (int r = 0; r < n; ++r) {
        ASSERT_EQ(Layout.IsHidden(r), M.Columns[std::size_t(r)].Hidden) << "real " << r;
        ASSERT_EQ(Layout.ToDisplay(r), M.ToDisplay(r)) << "real " << r;
        if (!Layout.IsHidden(r)) {
            ASSERT_EQ(Layout.ToReal(Layout.ToDisplay(r)), r) << "real " << r;
        }
    }
    for (int v = 0; v < n + 2; ++v) {
        ASSERT_EQ(Layout.ToReal(v), M.ToReal(v)) << "display " << v;
        if (v < n - M.HiddenCount()) {
            ASSERT_EQ(Layout.ToDisplay(Layout.ToReal(v)), v) << "display " << v;
        }
    }
}

class AxisLayoutRun : public ::testing::TestWithParam<unsigned> {};

TEST_P(AxisLayoutRun, RandomHidesShowsAndMovesKeepTheMapsInverse)
{
    constexpr int n = 24;
    TZvGridAxisLayout layout;
    Model model;
    for (int r = 0; r < n; ++r) model.Columns.push_back({QString::number(r), false, 0});
    std::mt19937 rng(GetParam());
    std::uniform_int_distribution<int> pick(0, n - 1), op(0, 2), width(5, 300);
    for (int step = 0; step < 400; ++step) {
        const int a = pick(rng), b = pick(rng);
        switch (op(rng)) {
        case 0: {
            ModelColumn& m = model.Columns[std::size_t(a)];
            const int w = width(rng);
            if (!m.Hidden) m = {m.Name, true, w};
            layout.Hide(a, w);
            break;
        }
        case 1:
            model.Columns[std::size_t(a)].Hidden = false;
            layout.Show(a);
            break;
        default:
            model.Move(a, b);
            layout.MoveReal(a, b);
        }
        ExpectMapsAgree(layout, model, step);
        for (int r = 0; r < n; ++r) {
            const ModelColumn& m = model.Columns[std::size_t(r)];
            if (m.Hidden) {
                ASSERT_EQ(layout.KeptWidth(r), m.Width) << "real " << r;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AxisLayoutRun, ::testing::Values(1u, 7u, 63u, 2026u));

TEST(AxisLayout, EdgesOfTheHideMap)
{
    TZvGridAxisLayout layout;
    // Past the hideable columns nothing hides and indexes map to themselves.
    layout.Hide(TZvGridAxisLayout::Hideable, 50);
    layout.Hide(-1, 50);
    EXPECT_EQ(layout.HiddenCount(), 0);
    EXPECT_FALSE(layout.IsHidden(TZvGridAxisLayout::Hideable));
    layout.Hide(3, 70);
    layout.Hide(3, 90);   // a second hide keeps the first width
    EXPECT_EQ(layout.HiddenCount(), 1);
    EXPECT_EQ(layout.KeptWidth(3), 70);
    EXPECT_EQ(layout.ToReal(TZvGridAxisLayout::Hideable), TZvGridAxisLayout::Hideable);
    EXPECT_EQ(layout.ToDisplay(TZvGridAxisLayout::Hideable + 5), TZvGridAxisLayout::Hideable + 5);
    EXPECT_EQ(layout.ToDisplay(-2), -2);
    // A width too large for the table is kept at its largest.
    layout.Hide(4, 100000);
    EXPECT_EQ(layout.KeptWidth(4), 0x7FFF);
    EXPECT_EQ(layout.KeptWidth(TZvGridAxisLayout::Hideable + 1), 0);
    // Flags set anew from a list keep the count true to them.
    layout.SetShown({true, false, true, true});
    EXPECT_EQ(layout.HiddenCount(), 2);   // real 1 and, past the list, real 4
    EXPECT_TRUE(layout.IsHidden(1));
    EXPECT_FALSE(layout.IsHidden(3));
    EXPECT_TRUE(layout.IsHidden(4));
    EXPECT_NO_THROW(layout.CheckInvariants());
}

TEST(AxisLayout, TheOrderAndTheNotedMove)
{
    TZvGridAxisLayout layout;
    EXPECT_TRUE(layout.Order().Empty());
    layout.RecordOrder(4);
    ASSERT_EQ(layout.Order().Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layout.Order().Items(i), i);
    EXPECT_FALSE(layout.MoveNoted());
    layout.NoteMove(2, 5);
    EXPECT_TRUE(layout.MoveNoted());
    EXPECT_EQ(layout.MovedFrom(), 2);
    EXPECT_EQ(layout.MovedTo(), 5);
    layout.ForgetMove();
    EXPECT_FALSE(layout.MoveNoted());
}

// The grid over its layout: random hides, shows and moves by the grid's own
// members leave every real column with its texts, its width and its flag,
// and the grid's shown columns where the model puts them.
TEST_P(AxisLayoutRun, TheGridFollowsTheModelThroughHidesShowsAndMoves)
{
    constexpr int n = 12;
    TGridOnForm<> on;
    auto* grid = on.PlaceGrid();
    grid->SetColCount(n);
    grid->SetRowCount(3);
    Model model;
    for (int c = 0; c < n; ++c) {
        const QString name = QStringLiteral("c%1").arg(c);
        grid->SetCells(c, 0, name);
        grid->SetCells(c, 2, name + QStringLiteral("/2"));
        grid->SetColWidths(c, 20 + 3 * c);
        model.Columns.push_back({name, false, 20 + 3 * c});
    }
    std::mt19937 rng(GetParam());
    std::uniform_int_distribution<int> pick(1, n - 1), op(0, 2);
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        const int a = pick(rng);
        switch (op(rng)) {
        case 0:
            if (grid->ColCount() > 2) {
                model.Columns[std::size_t(a)].Hidden = true;
                grid->HideColumn(a);
            }
            break;
        case 1:
            model.Columns[std::size_t(a)].Hidden = false;
            grid->UnHideColumn(a);
            break;
        default: {
            const int shown = grid->ColCount();
            if (shown < 3) break;
            std::uniform_int_distribution<int> at(1, shown - 1);
            const int from = at(rng), to = at(rng);
            if (from == to) break;
            model.Move(model.ToReal(from), model.ToReal(to));
            grid->MoveColumn(from, to);
        }
        }
        ExpectMapsAgree(grid->ColumnLayout(), model, step);
        ASSERT_EQ(grid->ColCount(), n - model.HiddenCount());
        for (int r = 0; r < n; ++r) {
            const ModelColumn& m = model.Columns[std::size_t(r)];
            ASSERT_EQ(grid->Cells(r, 0), m.Name) << "real " << r;
            ASSERT_EQ(grid->Cells(r, 2), m.Name + QStringLiteral("/2")) << "real " << r;
            ASSERT_EQ(grid->GetAllColWidths(r), m.Width) << "real " << r;
            ASSERT_EQ(grid->IsHiddenColumn(r), m.Hidden) << "real " << r;
        }
    }
}

}   // namespace
