# Includes point only down the floors. A file may include its own floor and the floors listed
# before it; the linker catches a call that runs up, this catches an include that needs nothing
# from the floor above but its declarations. Run as the test include_floors:
#   cmake -DROOT=<source folder> -P cmake/CheckFloors.cmake
# A folder below a floor belongs to it (grid/editors/ to grid/) unless it is a floor itself.
cmake_minimum_required(VERSION 3.20)
set(floors platform grid/support grid dropdowns core tables app)

function(floor_of path out)
  set(found -1)
  set(longest 0)
  set(index 0)
  foreach(floor IN LISTS floors)
    string(LENGTH "${floor}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${floor}/" AND length GREATER longest)
      set(found ${index})
      set(longest ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(faults)
foreach(floor IN LISTS floors)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${floor}/*.h ${ROOT}/${floor}/*.cpp)
  foreach(file IN LISTS files)
    floor_of(${file} own)
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      floor_of(${included} theirs)
      if(theirs GREATER own)
        list(APPEND faults "${file} includes ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()
# The grid knows its cell editors only through their interface and registry: no file of the grid
# itself (grid/*, not its subfolders) includes a concrete editor's header.
set(editor_interface grid/editors/ZvCellEditor.h grid/editors/ZvCellEditorRegistry.h)
file(GLOB grid_files RELATIVE ${ROOT} ${ROOT}/grid/*.h ${ROOT}/grid/*.cpp)
foreach(file IN LISTS grid_files)
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"grid/editors/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT included IN_LIST editor_interface)
      list(APPEND faults "${file} includes the concrete editor header ${included}")
    endif()
  endforeach()
endforeach()
# Nor a service's or a panel's header: the grid reaches a service through its own members that forward
# to it, defined in the service's file (the service's slot in the private part is made and ended there
# too). The includes listed are the ones still to move; the list only shrinks: an include not on it
# fails, and so does an entry no file has any more (strike it).
set(service_includes_to_move
  "grid/ZvGrid.cpp grid/services/ZvGridFilter.h"
  "grid/ZvGrid.cpp grid/services/ZvHTMLHintWindow.h"
  "grid/ZvGrid.cpp grid/services/panels/ZvFilterDropLists.h"
  "grid/ZvGrid.cpp grid/services/panels/ZvFooterPanel.h"
  "grid/ZvGrid.cpp grid/services/panels/ZvGridPanels.h"
  "grid/ZvGrid.cpp grid/services/panels/ZvHeaderDragButton.h"
  "grid/ZvGrid.cpp grid/services/panels/ZvSearchPanel.h"
  "grid/ZvGridAccess.cpp grid/services/panels/ZvFooterPanel.h"
  "grid/ZvGridCellHint.cpp grid/services/ZvHTMLHintWindow.h"
  "grid/ZvGridFollowUp.cpp grid/services/panels/ZvNoActiveForm.h"
  "grid/ZvGridFollowUp.cpp grid/services/panels/ZvScrollControl.h"
  "grid/ZvGridFooter.cpp grid/services/panels/ZvFooterPanel.h"
  "grid/ZvGridFooter.cpp grid/services/panels/ZvGridPanels.h"
  "grid/ZvGridFooter.cpp grid/services/panels/ZvScrollControl.h"
  "grid/ZvGridGroups.cpp grid/services/panels/ZvSearchPanel.h"
  "grid/ZvGridHidden.cpp grid/services/panels/ZvSearchPanel.h"
  "grid/ZvGridIndexAccess.cpp grid/services/ZvHTMLHintWindow.h"
  "grid/ZvGridKeys.cpp grid/services/panels/ZvSearchPanel.h"
  "grid/ZvGridMessages.cpp grid/services/ZvGridDragDrop.h"
  "grid/ZvGridMessages.cpp grid/services/ZvHTMLHintWindow.h"
  "grid/ZvGridMessages.cpp grid/services/panels/ZvFooterPanel.h"
  "grid/ZvGridMessages.cpp grid/services/panels/ZvHeaderDragButton.h"
  "grid/ZvGridMessages.cpp grid/services/panels/ZvSearchPanel.h"
  "grid/ZvGridPointer.cpp grid/services/ZvHTMLHintWindow.h"
  "grid/ZvGridPointer.cpp grid/services/panels/ZvHeaderDragButton.h"
  "grid/ZvGridRelease.cpp grid/services/panels/ZvFooterPanel.h"
  "grid/ZvGridRelease.cpp grid/services/panels/ZvHeaderDragButton.h"
  "grid/ZvGridSelection.cpp grid/services/panels/ZvSearchPanel.h"
  "grid/ZvGridStartUp.cpp grid/services/ZvGridOleDragDrop.h"
  "grid/ZvGridSurface.cpp grid/services/panels/ZvFooterPanel.h"
  "grid/ZvGridValidation.cpp grid/services/panels/ZvFooterPanel.h"
  "grid/ZvGridValidation.cpp grid/services/panels/ZvSearchPanel.h"
)
set(service_includes)
foreach(file IN LISTS grid_files)
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"grid/services/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    list(APPEND service_includes "${file} ${included}")
    if(NOT "${file} ${included}" IN_LIST service_includes_to_move)
      list(APPEND faults "${file} includes the service header ${included}")
    endif()
  endforeach()
endforeach()
foreach(entry IN LISTS service_includes_to_move)
  if(NOT entry IN_LIST service_includes)
    list(APPEND faults "${entry}: moved, strike it from service_includes_to_move")
  endif()
endforeach()
list(REMOVE_DUPLICATES faults)
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run up a floor or past an interface:\n  ${text}")
endif()
