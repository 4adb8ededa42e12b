# What `cmake --install build --prefix P` puts where. Each program keeps the
# layout it has in the build tree, in a folder of its own below P/lib/zeraded/:
#   P/lib/zeraded/blix/       blix, blix_showcase, dll/Quarvik_C_dll.so, media/
#   P/lib/zeraded/plinkadex/  Plinkadex, sprites/, fonts/, sounds/, music/, maps/
# and P/bin/ gets the names players type: blix and blix_showcase are relative
# symbolic links (both find their folder through /proc/self/exe), Plinkadex a
# small launcher.
# Nothing is written to the program folders at run time when they cannot be
# written: the games then keep their files in the user's data folder
# ($XDG_DATA_HOME/zeraded/..., by default ~/.local/share/zeraded/...).
set(ZERADED_BLIX_INSTALL_DIR "lib/zeraded/blix")
set(ZERADED_PLINKADEX_INSTALL_DIR "lib/zeraded/plinkadex")

if(TARGET blix AND TARGET Quarvik_C_dll)
  install(TARGETS blix RUNTIME DESTINATION ${ZERADED_BLIX_INSTALL_DIR})
  install(TARGETS Quarvik_C_dll LIBRARY DESTINATION ${ZERADED_BLIX_INSTALL_DIR}/dll)
  # Made by the build (blix_media_tree); an install without it fails here
  # rather than giving a game that cannot start.
  install(DIRECTORY "${BLIX_OUTPUT_DIR}/media" DESTINATION ${ZERADED_BLIX_INSTALL_DIR})
  set(blix_link "${CMAKE_CURRENT_BINARY_DIR}/install-links/blix")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/install-links")
  file(CREATE_LINK "../${ZERADED_BLIX_INSTALL_DIR}/blix" "${blix_link}" SYMBOLIC)
  install(FILES "${blix_link}" DESTINATION bin)
  if(TARGET blix_showcase)
    install(TARGETS blix_showcase RUNTIME DESTINATION ${ZERADED_BLIX_INSTALL_DIR})
    set(showcase_link "${CMAKE_CURRENT_BINARY_DIR}/install-links/blix_showcase")
    file(CREATE_LINK "../${ZERADED_BLIX_INSTALL_DIR}/blix_showcase" "${showcase_link}" SYMBOLIC)
    install(FILES "${showcase_link}" DESTINATION bin)
  endif()
endif()

if(TARGET Plinkadex)
  install(TARGETS Plinkadex RUNTIME DESTINATION ${ZERADED_PLINKADEX_INSTALL_DIR})
  install(DIRECTORY "${PLINKADEX_OUTPUT_DIR}/sprites" "${PLINKADEX_OUTPUT_DIR}/fonts"
                    "${PLINKADEX_OUTPUT_DIR}/sounds" "${PLINKADEX_OUTPUT_DIR}/music"
                    "${PLINKADEX_OUTPUT_DIR}/maps"
          DESTINATION ${ZERADED_PLINKADEX_INSTALL_DIR})
  install(PROGRAMS "${CMAKE_CURRENT_LIST_DIR}/launchers/Plinkadex" DESTINATION bin)
endif()
