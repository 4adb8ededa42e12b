# What `cmake --install build --prefix P` puts where, laid out as distributions
# lay out games:
#   P/lib/games/zeraded/blix/       blix, blix_showcase, dll/Quarvik_C_dll.so
#   P/lib/games/zeraded/plinkadex/  Plinkadex
#   P/share/games/zeraded/blix/     media/
#   P/share/games/zeraded/plinkadex/  sprites/, fonts/, sounds/, music/, maps/
#   P/games/                        blix, blix_showcase, Plinkadex: relative links
#                                   to the programs, which find their library and
#                                   data through /proc/self/exe
#   P/bin/                          xinfo, and links to P/games/ (component
#                                   bin_links, left out of the Debian package)
#   P/share/applications/, P/share/icons/hicolor/, P/share/metainfo/,
#   P/share/man/man1/ and man6/, P/share/doc/zeraded/
# Nothing is written to the install at run time when it cannot be written: the
# games then keep their files in the user's data folder
# ($XDG_DATA_HOME/zeraded/..., by default ~/.local/share/zeraded/...).
set(ZERADED_BLIX_INSTALL_DIR "lib/games/zeraded/blix")
set(ZERADED_BLIX_DATA_DIR "share/games/zeraded/blix")
set(ZERADED_PLINKADEX_INSTALL_DIR "lib/games/zeraded/plinkadex")
set(ZERADED_PLINKADEX_DATA_DIR "share/games/zeraded/plinkadex")
set(ZERADED_DIST_DIR "${PROJECT_SOURCE_DIR}/dist")
set(zeraded_links "${CMAKE_CURRENT_BINARY_DIR}/install-links")
file(MAKE_DIRECTORY "${zeraded_links}/games" "${zeraded_links}/bin")

# P/games/NAME -> the program in FOLDER, and P/bin/NAME -> ../games/NAME.
function(zeraded_install_game_links name folder)
  file(CREATE_LINK "../${folder}/${name}" "${zeraded_links}/games/${name}" SYMBOLIC)
  install(FILES "${zeraded_links}/games/${name}" DESTINATION games)
  file(CREATE_LINK "../games/${name}" "${zeraded_links}/bin/${name}" SYMBOLIC)
  install(FILES "${zeraded_links}/bin/${name}" DESTINATION bin COMPONENT bin_links)
endfunction()

# The icon files FOLDER/16x16.png ... as hicolor icons named NAME.
function(zeraded_install_icons folder name)
  foreach(size 16 32 48 64 128 256)
    install(FILES "${folder}/${size}x${size}.png" DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME "${name}.png")
  endforeach()
endfunction()

if(TARGET blix AND TARGET Quarvik_C_dll)
  install(TARGETS blix RUNTIME DESTINATION ${ZERADED_BLIX_INSTALL_DIR})
  install(TARGETS Quarvik_C_dll LIBRARY DESTINATION ${ZERADED_BLIX_INSTALL_DIR}/dll)
  # Made by the build (blix_media_tree); an install without it fails here
  # rather than giving a game that cannot start.
  install(DIRECTORY "${BLIX_OUTPUT_DIR}/media" DESTINATION ${ZERADED_BLIX_DATA_DIR})
  zeraded_install_game_links(blix ${ZERADED_BLIX_INSTALL_DIR})
  install(FILES "${ZERADED_DIST_DIR}/invalid.zeraded.blix.desktop" DESTINATION share/applications)
  install(FILES "${ZERADED_DIST_DIR}/invalid.zeraded.blix.metainfo.xml" DESTINATION share/metainfo)
  zeraded_install_icons("${BLIX_ICON_DIR}/blix" invalid.zeraded.blix)
  if(TARGET blix_showcase)
    install(TARGETS blix_showcase RUNTIME DESTINATION ${ZERADED_BLIX_INSTALL_DIR})
    zeraded_install_game_links(blix_showcase ${ZERADED_BLIX_INSTALL_DIR})
    install(FILES "${ZERADED_DIST_DIR}/invalid.zeraded.blix_showcase.desktop" DESTINATION share/applications)
    zeraded_install_icons("${BLIX_ICON_DIR}/blix_showcase" invalid.zeraded.blix_showcase)
  endif()
endif()

if(TARGET Plinkadex)
  install(TARGETS Plinkadex RUNTIME DESTINATION ${ZERADED_PLINKADEX_INSTALL_DIR})
  install(DIRECTORY "${PLINKADEX_OUTPUT_DIR}/sprites" "${PLINKADEX_OUTPUT_DIR}/fonts"
                    "${PLINKADEX_OUTPUT_DIR}/sounds" "${PLINKADEX_OUTPUT_DIR}/music"
                    "${PLINKADEX_OUTPUT_DIR}/maps"
          DESTINATION ${ZERADED_PLINKADEX_DATA_DIR})
  zeraded_install_game_links(Plinkadex ${ZERADED_PLINKADEX_INSTALL_DIR})
  install(FILES "${ZERADED_DIST_DIR}/invalid.zeraded.plinkadex.desktop" DESTINATION share/applications)
  install(FILES "${ZERADED_DIST_DIR}/invalid.zeraded.plinkadex.metainfo.xml" DESTINATION share/metainfo)
  zeraded_install_icons("${PLINKADEX_ICON_DIR}" invalid.zeraded.plinkadex)
endif()

if(TARGET xinfo)
  install(TARGETS xinfo RUNTIME DESTINATION bin)
endif()

# Manual pages and the package's changelog, compressed as Debian wants them.
set(zeraded_compressed)
foreach(page blix.6 blix_showcase.6 Plinkadex.6 xinfo.1 changelog)
  set(source "${ZERADED_DIST_DIR}/${page}")
  set(compressed "${CMAKE_CURRENT_BINARY_DIR}/dist/${page}.gz")
  add_custom_command(OUTPUT "${compressed}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/dist"
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh "${source}" "${compressed}"
    DEPENDS "${source}"
    VERBATIM)
  list(APPEND zeraded_compressed "${compressed}")
endforeach()
add_custom_target(zeraded_dist_files ALL DEPENDS ${zeraded_compressed})
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/dist/blix.6.gz" "${CMAKE_CURRENT_BINARY_DIR}/dist/blix_showcase.6.gz"
              "${CMAKE_CURRENT_BINARY_DIR}/dist/Plinkadex.6.gz"
        DESTINATION share/man/man6)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/dist/xinfo.1.gz" DESTINATION share/man/man1)
install(FILES "${ZERADED_DIST_DIR}/copyright" "${CMAKE_CURRENT_BINARY_DIR}/dist/changelog.gz"
        DESTINATION share/doc/zeraded)

# The screenshots the AppStream data names, made from frames of real play that
# the test run saves (blix's GamePlay tests and Plinkadex's window test):
# `cmake --build build --target store_screenshots` after those tests writes
# build/screenshots/, to be published at the addresses in dist/*.metainfo.xml.
find_program(ZERADED_CONVERT convert)
if(ZERADED_CONVERT)
  set(blix_frames "${PROJECT_BINARY_DIR}/tests/blix_media/play-frames")
  set(plinkadex_frames "${PROJECT_BINARY_DIR}/tests/plinkadex/play-frames")
  set(shots "${PROJECT_BINARY_DIR}/screenshots")
  add_custom_target(store_screenshots
    COMMAND ${CMAKE_COMMAND} -E make_directory "${shots}"
    COMMAND "${ZERADED_CONVERT}" "${blix_frames}/arena1-play.bmp" "${shots}/blix-arena1.png"
    COMMAND "${ZERADED_CONVERT}" "${blix_frames}/arena2-blast.bmp" "${shots}/blix-arena2.png"
    COMMAND "${ZERADED_CONVERT}" "${plinkadex_frames}/play.ppm" -gravity center -crop 640x480+0+0 +repage
            "${shots}/plinkadex-play.png"
    COMMENT "Making the store screenshots in ${shots} from the frames of real play the tests saved"
    VERBATIM)
endif()
