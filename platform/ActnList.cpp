/*
 * Links actions to the controls that show them and to the action lists that hold them, and keeps
 * the pointers on both sides in step. An action lists its controls in FClients and asks to be told
 * when one is destroyed, so the control drops out through Notification. A setter that really
 * changes a value calls Change, which calls ActionChange on each linked control. AddAction and
 * RemoveAction set both the list and the action, and either destructor unlinks through
 * RemoveAction.
 */
#include "platform/ActnList.h"

#include "platform/Controls.h"
#include "platform/ImgList.h"

#include <algorithm>

// ---- TBasicAction ------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction()
{
    // The linked controls forget the action through their free notification.
    FClients.clear();
}

// Returns true only after OnExecute has run, so a caller can tell that no handler took the action.
bool TBasicAction::Execute()
{
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

void TBasicAction::RegisterClient(TControl* client)
{
    // Null and already linked controls are ignored, so each control is listed once and Change
    // calls it once.
    if (!client || std::find(FClients.begin(), FClients.end(), client) != FClients.end()) return;
    FClients.push_back(client);
    FreeNotification(client);
}

void TBasicAction::UnRegisterClient(TControl* client)
{
    auto it = std::find(FClients.begin(), FClients.end(), client);
    if (it == FClients.end()) return;
    FClients.erase(it);
    RemoveFreeNotification(client);
}

void TBasicAction::Change()
{
    // A handler may unlink a control while we walk the list.
    const auto clients = FClients;
    // Each control is looked up again in the live list, so one unlinked by an earlier control's
    // ActionChange is skipped.
    for (TControl* c : clients)
        if (std::find(FClients.begin(), FClients.end(), c) != FClients.end()) c->ActionChange(this, false);
}

void TBasicAction::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    // A control being destroyed is dropped here, so Change never calls a freed client.
    FClients.erase(std::remove(FClients.begin(), FClients.end(), component), FClients.end());
}

// ---- TCustomAction -----------------------------------------------------------------

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TCustomAction::~TCustomAction()
{
    // Leaving the list first keeps it from holding a pointer to this destroyed action.
    if (FActionList) FActionList->RemoveAction(this);
}

void TCustomAction::SetCaption(const String& value)
{
    // Setting the same value does nothing, so linked controls get ActionChange only on a real
    // change; each setter below works the same way.
    if (value == FCaption) return;
    FCaption = value;
    Change();
}

void TCustomAction::SetEnabled(bool value)
{
    if (value == FEnabled) return;
    FEnabled = value;
    Change();
}

void TCustomAction::SetGroupIndex(int value)
{
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    Change();
}

void TCustomAction::SetChecked(bool value)
{
    if (value == FChecked) return;
    FChecked = value;
    Change();
}

void TCustomAction::SetVisible(bool value)
{
    if (value == FVisible) return;
    FVisible = value;
    Change();
}

void TCustomAction::SetHint(const String& value)
{
    if (value == FHint) return;
    FHint = value;
    Change();
}

void TCustomAction::SetImageIndex(int value)
{
    if (value == FImageIndex) return;
    FImageIndex = value;
    Change();
}

void TCustomAction::SetActionList(TCustomActionList* value)
{
    if (value == FActionList) return;
    // RemoveAction clears FActionList and AddAction sets it, so passing null leaves the action in
    // no list; Change runs either way, so the controls see the new list's images.
    if (FActionList) FActionList->RemoveAction(this);
    if (value) value->AddAction(this);
    Change();
}

bool TCustomAction::Execute()
{
    // A disabled action never reaches OnExecute and reports false.
    return FEnabled && TBasicAction::Execute();
}

// ---- TCustomActionList -------------------------------------------------------------

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}

// Each RemoveAction clears that action's FActionList, so the action's own destructor does not call
// back into this list.
TCustomActionList::~TCustomActionList()
{
    while (!FActions.empty()) RemoveAction(FActions.back());
}

void TCustomActionList::AddAction(TCustomAction* action)
{
    FActions.push_back(action);
    action->FActionList = this;
    FreeNotification(action);
}

void TCustomActionList::RemoveAction(TCustomAction* action)
{
    auto it = std::find(FActions.begin(), FActions.end(), action);
    if (it == FActions.end()) return;
    FActions.erase(it);
    action->FActionList = nullptr;
    RemoveFreeNotification(action);
}

void TCustomActionList::SetImages(TCustomImageList* value)
{
    if (value == FImages) return;
    // Free notification moves from the old image list to the new one, and the actions' controls
    // are told through ImagesChanged, even when the images become null.
    if (FImages) RemoveFreeNotification(FImages);
    FImages = value;
    if (FImages) FreeNotification(FImages);
    ImagesChanged();
}

void TCustomActionList::ImagesChanged()
{
    for (TCustomAction* a : FActions) a->Change();
}

void TCustomActionList::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == FImages) FImages = nullptr;
    auto it = std::find(FActions.begin(), FActions.end(), component);
    if (it != FActions.end()) {
        (*it)->FActionList = nullptr;
        FActions.erase(it);
    }
}
