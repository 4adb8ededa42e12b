# The editors of the editor mode ("/E"): the light gizmos, the light editor,
# the palette and the object editor.
#
# blix_editors: what each editor control does to the lights and the scene,
# testable without windows. blix_editor_views: the FLTK windows over it (the
# only files that include FLTK).
add_library(blix_editors STATIC
  ${CMAKE_CURRENT_LIST_DIR}/NumberBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SphereMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_SVETLO.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PalettePicker.cpp)
target_include_directories(blix_editors PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(blix_editors PUBLIC blix_assets blix_shell)

find_package(FLTK REQUIRED)
add_library(blix_editor_views STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Paleta.cpp)
target_include_directories(blix_editor_views PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(blix_editor_views SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(blix_editor_views PUBLIC blix_editors PRIVATE ${FLTK_BASE_LIBRARY} X11)
