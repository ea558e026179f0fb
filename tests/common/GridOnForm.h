#pragma once
// A grid on a form of its own, the form its owner and parent: the start of
// the tests that drive a grid, shown or not. The grid's kind is a parameter
// (a string grid, a column grid, a test's own descendant).
//
//   GridOnForm<TKind>      a test with the seams in place, then the form
//   BareGridOnForm<TKind>  a test with the form alone, time and boxes real
//   TGridOnForm<TKind>     the form and its grids, for a test body or helper
//
// The seams come before the form and go after it, so a grid's timers and
// boxes meet the same handlers from its first step to its last. A fixture
// whose own members must outlive the grids (a folder a grid stores its
// layout in as it goes) frees the form in its destructor.

#include "tests/common/TestSeams.h"

#include "grid/ZvGrid.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <memory>

template <class TGrid = TZvStringGrid>
struct TGridOnForm {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TGrid* grid = nullptr;   // the grid PlaceGrid put there last

    // Another grid on the form, at its own size or at the bounds given; `grid` stays as it is.
    template <class TKind = TGrid>
    TKind* AddGrid()
    {
        auto* g = new TKind(form.get());
        g->SetParent(form.get());
        return g;
    }
    template <class TKind = TGrid>
    TKind* AddGrid(int Left, int Top, int Width, int Height)
    {
        TKind* g = AddGrid<TKind>();
        g->SetBounds(Left, Top, Width, Height);
        return g;
    }

    // The fixture's grid, at its own size or at the form's top left in the size given.
    template <class TKind = TGrid>
    TKind* PlaceGrid()
    {
        TKind* g = AddGrid<TKind>();
        grid = g;
        return g;
    }
    template <class TKind = TGrid>
    TKind* PlaceGrid(int Width, int Height)
    {
        TKind* g = AddGrid<TKind>(0, 0, Width, Height);
        grid = g;
        return g;
    }
    // The form at the screen's top left in its size first, then the grid in its own.
    template <class TKind = TGrid>
    TKind* PlaceGrid(TSize FormSize, TSize GridSize)
    {
        form->SetBounds(0, 0, FormSize.cx, FormSize.cy);
        return PlaceGrid<TKind>(GridSize.cx, GridSize.cy);
    }

    // The grid fills the form but for a margin of 20 pixels; the form is shown.
    void ShowGrid(int FormWidth, int FormHeight)
    {
        PlaceGrid({FormWidth, FormHeight}, {FormWidth - 20, FormHeight - 20});
        form->Show();
    }
};

// The seams in place before whatever comes after them.
struct TSeamsFirst {
    TTestSeams seams;
};

template <class TGrid = TZvStringGrid>
struct TSeamedGridOnForm : TSeamsFirst, TGridOnForm<TGrid> {};

template <class TGrid = TZvStringGrid>
struct GridOnForm : ::testing::Test, TSeamedGridOnForm<TGrid> {};

template <class TGrid = TZvStringGrid>
struct BareGridOnForm : ::testing::Test, TGridOnForm<TGrid> {};
