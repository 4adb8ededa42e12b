# The editors of the editor mode ("/E"): the light gizmos, the light editor,
# the palette and the object editor.
#
# blix_editors: what each editor control does to the lights and the scene,
# testable without windows. blix_editor_views: the FLTK windows over it (the
# only files that include FLTK).
add_library(blix_editors STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EditorLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorOverlays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LightEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumberBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PalettePicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SphereMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_SVETLO.cpp)
target_include_directories(blix_editors PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(blix_editors PUBLIC blix_lights blix_scene blix_assets blix_shell)

find_package(FLTK REQUIRED)
add_library(blix_editor_views STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EditorHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor_OBJEKTY.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor_SVETLA.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Paleta.cpp)
target_include_directories(blix_editor_views SYSTEM PUBLIC ${FLTK_INCLUDE_DIR})
target_link_libraries(blix_editor_views PUBLIC blix_editors ${FLTK_BASE_LIBRARY} X11)

# The program gets the editors through the shell's hooks, installed by its main.
if(TARGET blix)
  target_link_libraries(blix PRIVATE blix_editor_views)
endif()
