// The grid's windows beside its cells: where they are, the grid's members that hand them out, and
// the steps by which the grid makes them and reaches them as the platform controls they are.

#include "grid/services/panels/ZvGridPanels.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvHTMLHintWindow.h"
#include "grid/services/panels/ZvFooterPanel.h"
#include "grid/services/panels/ZvHeaderDragButton.h"
#include "grid/services/panels/ZvScrollControl.h"
#include "grid/services/panels/ZvSearchPanel.h"

// The service is reached through MadeOnFirstUse on d->FPanels, which lets this const member hand
// out a mutable service.
TZvGridPanels& TZvStringGrid::Panels() const { return MadeOnFirstUse(d->FPanels, this); }
// Deleting the service removes only its record of where the windows are: it holds plain pointers
// and has no destructor of its own.
void TServiceEnd::operator()(TZvGridPanels* Service) const { delete Service; }

// Each of these forwards to the service's stored pointer, which is null until the step that makes
// that window has run.
TFooterPanel* TZvGridProperties::FooterPanel() const { return Grid().Panels().FooterPanel(); }
TSearchPanel* TZvGridProperties::SearchPanel() const { return Grid().Panels().SearchPanel(); }
THTMLHintWindow* TZvGridProperties::ScrollHintWindow() const { return Grid().Panels().ScrollHintWindow(); }
TDropList* TZvGridProperties::FilterDropList() const { return Grid().Panels().FilterDropList(); }
TDropCheckList* TZvGridProperties::FilterDropCheckList() const { return Grid().Panels().FilterDropCheckList(); }
THeaderDragButton* TZvGridProperties::HeaderDragButton() const { return Grid().Panels().HeaderDragButton(); }
TScrollControl* TZvGridProperties::VertScrollControl() const { return Grid().Panels().VertScrollControl(); }
TScrollControl* TZvGridProperties::HorzScrollControl() const { return Grid().Panels().HorzScrollControl(); }

// ---- What the grid's own files reach ------------------------------------------------------------------------------
TCustomControl* TZvStringGrid::TPrivate::FooterControl() const { return q->FooterPanel(); }
TCustomControl* TZvStringGrid::TPrivate::SearchControl() const { return q->SearchPanel(); }
THintWindow* TZvStringGrid::TPrivate::ScrollHintControl() const { return q->ScrollHintWindow(); }
TCustomControl* TZvStringGrid::TPrivate::HeaderDragControl() const { return q->HeaderDragButton(); }

// Direction 0 gives the vertical bar; any other value gives the horizontal one.
TCustomControl* TZvStringGrid::TPrivate::ScrollControl(int Direction) const
{
    return Direction == 0 ? q->VertScrollControl() : q->HorzScrollControl();
}

bool TZvStringGrid::TPrivate::PressSearchAccelerator(QChar Key)
{
    // This is false while the search panel has not been made; otherwise the panel decides whether
    // Key belongs to one of its buttons.
    return q->SearchPanel() && q->SearchPanel()->PressAccelerator(Key);
}

// ---- Making and ending them ---------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::MakeBottomPanels()
{
    TZvGridPanels& panels = q->Panels();
    // Both bottom panels take the grid as owner and as the grid they serve. A height of 0 keeps
    // each one from taking room below the cells until it is given a height.
    auto* footer = new TFooterPanel(q, q);
    panels.SetFooterPanel(footer);
    footer->SetAlign(TAlign::alBottom);
    footer->SetHeight(0);
    auto* search = new TSearchPanel(q, q);
    panels.SetSearchPanel(search);
    search->SetAlign(TAlign::alBottom);
    search->SetHeight(0);
    // The lambdas capture this private part and reach the grid's handlers through q at the moment
    // the search panel fires.
    search->OnEditChange = [this](TObject* s) { q->SearchEditChanged(s); };
    search->OnBackwardClick = [this](TObject* s) { q->SearchBackwardClick(s); };
    search->OnForwardClick = [this](TObject* s) { q->SearchForwardClick(s); };
    search->OnExitClick = [this](TObject* s) { q->SearchExitClick(s); };
    search->OnHighlightClick = [this](TObject* s) { q->SearchHighlightClick(s); };
}

void TZvStringGrid::TPrivate::MakeScrollHintWindow()
{
    auto* hint = new THTMLHintWindow(q);
    q->Panels().SetScrollHintWindow(hint);
    // The scroll hint exists from here on but stays hidden until it is shown.
    hint->SetVisible(false);
}

void TZvStringGrid::TPrivate::MakeHeaderDragButton()
{
    auto* button = new THeaderDragButton(q);
    q->Panels().SetHeaderDragButton(button);
    button->SetVisible(false);
}

namespace {
// The grid is set as parent because TScrollControl finds its grid through Parent() and does
// nothing without one. For example, Direction 0 gives a 6-pixel strip on the right edge, wider
// than the default 4-pixel thumb.
TScrollControl* NewScrollControl(TZvStringGrid* Grid, int Direction)
{
    auto* control = new TScrollControl(Grid);
    control->SetDirection(Direction);
    control->SetParent(Grid);
    control->SetDoubleBuffered(true);
    if (Direction == 0) {
        control->SetWidth(6);
        control->SetAlign(TAlign::alRight);
    } else {
        control->SetHeight(6);
        control->SetAlign(TAlign::alBottom);
    }
    control->SetVisible(true);
    return control;
}
}   // namespace

void TZvStringGrid::TPrivate::MakeScrollControls()
{
    TZvGridPanels& panels = q->Panels();
    // Only a missing bar is made, so calling this again keeps the bars that already exist.
    if (!panels.VertScrollControl()) panels.SetVertScrollControl(NewScrollControl(q, 0));
    if (!panels.HorzScrollControl()) panels.SetHorzScrollControl(NewScrollControl(q, 1));
}

void TZvStringGrid::TPrivate::FreeScrollControls()
{
    TZvGridPanels& panels = q->Panels();
    // Each bar is deleted and then its pointer is cleared. A later MakeScrollControls then makes
    // new bars, and a second free deletes only null.
    delete panels.VertScrollControl();
    panels.SetVertScrollControl(nullptr);
    delete panels.HorzScrollControl();
    panels.SetHorzScrollControl(nullptr);
}
