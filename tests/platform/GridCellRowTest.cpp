// The row type the cell store keeps, driven by random steps side by side
// with a std::vector of the same cells: every step must leave the two alike,
// and the objects a row holds are each destroyed exactly once.
#include "platform/GridCellRow.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Counts the live cells, so a leak or a double destruction shows.
struct Counted {
    static inline int Live = 0;
    QString Text;
    Counted() { ++Live; }
    explicit Counted(QString t) : Text(std::move(t)) { ++Live; }
    Counted(const Counted& o) : Text(o.Text) { ++Live; }
    Counted(Counted&& o) noexcept : Text(std::move(o.Text)) { ++Live; }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() { --Live; }
};

using Row = TGridCellRow<Counted>;

void ExpectAlike(const Row& row, const std::vector<QString>& model, int step)
{
    ASSERT_EQ(row.size(), model.size()) << "step " << step;
    EXPECT_GE(row.capacity(), row.size());
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(row[i].Text, model[i]) << "step " << step << " cell " << i;
}

} // namespace

TEST(GridCellRow, RandomStepsMatchAVectorAndDestroyEveryCellOnce)
{
    std::mt19937 random(20261212);
    {
        Row row;
        std::vector<QString> model;
        for (int step = 0; step < 4000; ++step) {
            const auto n = model.size();
            const QString text = QString::number(step);
            switch (random() % 9) {
            case 0: row.emplace_back(text); model.push_back(text); break;
            case 1: {
                const std::size_t size = random() % 300;   // past a slab block now and then
                row.resize(size);
                model.resize(size);
                break;
            }
            case 2: {
                const std::size_t at = n ? random() % (n + 1) : 0;
                row.insert(row.begin() + at, Counted(text));
                model.insert(model.begin() + long(at), text);
                break;
            }
            case 3:
                if (n) {
                    const std::size_t at = random() % n;
                    row.erase(row.begin() + at);
                    model.erase(model.begin() + long(at));
                }
                break;
            case 4:
                if (n) {
                    const std::size_t a = random() % n, b = a + random() % (n - a + 1);
                    row.erase(row.begin() + a, row.begin() + b);
                    model.erase(model.begin() + long(a), model.begin() + long(b));
                }
                break;
            case 5: row.reserve(random() % 200); break;
            case 6: {
                // Moved away and back, and copied: each keeps its own cells.
                Row moved(std::move(row));
                EXPECT_TRUE(row.empty());
                Row copy(moved);
                row = std::move(copy);
                break;
            }
            case 7:
                if (n) {
                    // A cell of the row itself appended: it must not read a moved block.
                    const std::size_t k = random() % n;
                    row.push_back(row[k]);
                    model.push_back(model[k]);
                }
                break;
            case 8:
                if (random() % 8 == 0) {
                    row.clear();
                    model.clear();
                }
                break;
            }
            ExpectAlike(row, model, step);
            ASSERT_EQ(Counted::Live, int(row.size())) << "step " << step;
        }
    }
    EXPECT_EQ(Counted::Live, 0);
}

TEST(GridCellRow, AnEmptyRowOwnsNothingAndAppendingAnOwnCellKeepsItsText)
{
    Row a, b;
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(a.begin(), a.end());
    a.clear();          // nothing to clear
    a.resize(0);
    a = Row(b);         // a copy of an empty row is empty
    EXPECT_EQ(b.size(), 0u);
    a.emplace_back(QStringLiteral("first"));
    // The row is full: appending its own cell grows the block under it.
    EXPECT_EQ(a.size(), a.capacity());
    a.push_back(a[0]);
    a.insert(a.begin(), a[1]);
    ASSERT_EQ(a.size(), 3u);
    for (const Counted& c : a) EXPECT_EQ(c.Text, QStringLiteral("first"));
    EXPECT_TRUE(b.empty()) << "rows share no cells";
}
