#pragma once
// A shown, focused grid of 5 columns by 6 rows, 80 pixels each, on a white
// ground: the start of the tests that press, drag and release on it as a
// user's pointer does, in either direction the columns run.

#include "grid/ZvGrid.h"

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QImage>
#include <QLocale>

#include <vector>

// Right-to-left reading is what a right-to-left locale asks of a right-to-left grid.
struct RightToLeftLocale {
    QLocale before;
    RightToLeftLocale() { QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt)); }
    ~RightToLeftLocale() { QLocale::setDefault(before); }
};

struct TPressFixture : GridOnForm<> {
    std::vector<String> log;

    void SetUp() override
    {
        ClearKeyStates();
        PlaceGrid({460, 260}, {440, 240});
        grid->SetColCount(5);
        grid->SetRowCount(6);
        for (int c = 0; c < 5; ++c) grid->SetColWidths(c, 80);
        grid->SetColor(clWhite);
        form->Show();
        grid->SetFocus();
        QApplication::processEvents();
    }
    void TearDown() override { ClearKeyStates(); }

    void Note(const String& s) { log.push_back(s); }
    TPoint At(int col, int row) const
    {
        const TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void Click(const TPoint& p)
    {
        Simulate::MouseDown(grid, p);
        Simulate::MouseUp(grid, p);
    }

    // Dark pixels of text in the columns x0..x1 of a cell's rows.
    static int Ink(const QImage& img, const TRect& cell, int x0, int x1)
    {
        int n = 0;
        for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
            for (int x = x0; x < x1; ++x) n += qGray(img.pixel(x, y)) < 110;
        return n;
    }
};
