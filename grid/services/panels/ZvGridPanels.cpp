// The grid's windows beside its cells: where they are, and the grid's members that hand them out.

#include "grid/services/panels/ZvGridPanels.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

TZvGridPanels& TZvStringGrid::Panels() const { return MadeOnFirstUse(d->FPanels, this); }
void TServiceEnd::operator()(TZvGridPanels* Service) const { delete Service; }

TFooterPanel* TZvGridProperties::FooterPanel() const { return Grid().Panels().FooterPanel(); }
TSearchPanel* TZvGridProperties::SearchPanel() const { return Grid().Panels().SearchPanel(); }
THTMLHintWindow* TZvGridProperties::ScrollHintWindow() const { return Grid().Panels().ScrollHintWindow(); }
TDropList* TZvGridProperties::FilterDropList() const { return Grid().Panels().FilterDropList(); }
TDropCheckList* TZvGridProperties::FilterDropCheckList() const { return Grid().Panels().FilterDropCheckList(); }
THeaderDragButton* TZvGridProperties::HeaderDragButton() const { return Grid().Panels().HeaderDragButton(); }
TScrollControl* TZvGridProperties::VertScrollControl() const { return Grid().Panels().VertScrollControl(); }
TScrollControl* TZvGridProperties::HorzScrollControl() const { return Grid().Panels().HorzScrollControl(); }
