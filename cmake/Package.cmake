# The Debian package: `cpack -G DEB` in the build folder after a full build.
# It installs below /usr with the layout of Install.cmake (/usr/games/blix,
# /usr/lib/games/zeraded/..., /usr/share/games/zeraded/...) without the
# /usr/bin links to /usr/games (component bin_links), stripped; the libraries
# the programs link become its dependencies through dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeraded)
set(CPACK_PACKAGE_VENDOR "ZERADED")
set(CPACK_PACKAGE_CONTACT "ZERADED games <games@zeraded.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "blix, a two-player 3D arena bomb game, and Plinkadex, a brick-breaker")
set(CPACK_PACKAGE_DESCRIPTION [[
blix: two players on one keyboard lay bombs in a walled arena, in a score
match or a duel, with light and object editors for the arenas.
Plinkadex: a one-player brick-breaker with 40 maps, bonuses, music and sound.
xinfo shows what the games' readers see in a model, picture, scene or light
file.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_STRIP_FILES ON)
# SDL opens libGL.so.1 itself at run time for its OpenGL windows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
# Mesa's software renderer where no other OpenGL driver is there; a
# Courier-metric face for blix's text.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-liberation")
include(CPack)
