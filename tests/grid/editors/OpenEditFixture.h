#pragma once
// The open-edit table's fixture, shared by the files that run its rows: a
// test suite takes one fixture class, whichever file its tests are in.

#include "tests/grid/editors/GridEditorKinds.h"
#include "tests/grid/editors/OpenEditHarness.h"

namespace openedit {

struct GridOpenEdit : OpenEdit {
    void Furnish() override { grid->SetEditLink(new TWriteLink(form.get())); }
};

} // namespace openedit
