// The grid's windows beside its cells: where they are, and the grid's members that hand them out.

#include "grid/services/panels/ZvGridPanels.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

TZvGridPanels& TZvStringGrid::Panels() const { return MadeOnFirstUse(d->FPanels, this); }

TFooterPanel* TZvStringGrid::FooterPanel() const { return Panels().FooterPanel(); }
TSearchPanel* TZvStringGrid::SearchPanel() const { return Panels().SearchPanel(); }
THTMLHintWindow* TZvStringGrid::ScrollHintWindow() const { return Panels().ScrollHintWindow(); }
TDropList* TZvStringGrid::FilterDropList() const { return Panels().FilterDropList(); }
TDropCheckList* TZvStringGrid::FilterDropCheckList() const { return Panels().FilterDropCheckList(); }
THeaderDragButton* TZvStringGrid::HeaderDragButton() const { return Panels().HeaderDragButton(); }
TScrollControl* TZvStringGrid::VertScrollControl() const { return Panels().VertScrollControl(); }
TScrollControl* TZvStringGrid::HorzScrollControl() const { return Panels().HorzScrollControl(); }
