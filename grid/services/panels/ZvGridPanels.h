#pragma once
// Where the grid's own windows beside its cells are: the footer and search
// panels along its bottom edge, the scroll hint, the header filter lists, the
// header drag picture and the slim scroll bars. The grid asks for each at the
// point of its life cycle that needs it (most with the grid, the slim bars
// with its window); the steps that make them (ZvGridPanels.cpp, the filter
// lists' in ZvGridFilter.cpp) make each a component of the grid, which frees
// them. This service knows where they are.

#include "grid/services/ZvGridService.h"

class TFooterPanel;
class TSearchPanel;
class THTMLHintWindow;
class TDropList;
class TDropCheckList;
class THeaderDragButton;
class TScrollControl;

class TZvGridPanels : public TZvGridService {
public:
    using TZvGridService::TZvGridService;

    TFooterPanel* FooterPanel() const { return FFooterPanel; }
    void SetFooterPanel(TFooterPanel* Value) { FFooterPanel = Value; }
    TSearchPanel* SearchPanel() const { return FSearchPanel; }
    void SetSearchPanel(TSearchPanel* Value) { FSearchPanel = Value; }
    THTMLHintWindow* ScrollHintWindow() const { return FScrollHintWindow; }
    void SetScrollHintWindow(THTMLHintWindow* Value) { FScrollHintWindow = Value; }
    TDropList* FilterDropList() const { return FFilterDropList; }
    void SetFilterDropList(TDropList* Value) { FFilterDropList = Value; }
    TDropCheckList* FilterDropCheckList() const { return FFilterDropCheckList; }
    void SetFilterDropCheckList(TDropCheckList* Value) { FFilterDropCheckList = Value; }
    THeaderDragButton* HeaderDragButton() const { return FHeaderDragButton; }
    void SetHeaderDragButton(THeaderDragButton* Value) { FHeaderDragButton = Value; }
    TScrollControl* VertScrollControl() const { return FVScrlCtrl; }
    void SetVertScrollControl(TScrollControl* Value) { FVScrlCtrl = Value; }
    TScrollControl* HorzScrollControl() const { return FHScrlCtrl; }
    void SetHorzScrollControl(TScrollControl* Value) { FHScrlCtrl = Value; }

private:
    TFooterPanel* FFooterPanel = nullptr;
    TSearchPanel* FSearchPanel = nullptr;
    THTMLHintWindow* FScrollHintWindow = nullptr;
    TDropList* FFilterDropList = nullptr;
    TDropCheckList* FFilterDropCheckList = nullptr;
    THeaderDragButton* FHeaderDragButton = nullptr;
    TScrollControl* FVScrlCtrl = nullptr;
    TScrollControl* FHScrlCtrl = nullptr;
};
