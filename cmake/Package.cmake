# The Debian package for players, made from the install rules:
#
#   cmake --build BUILD --target package     (or: cd BUILD && cpack -G DEB)
#
# writes BUILD/tarvish_<version>_<arch>.deb (scripts/package.sh makes it
# from a Release build). Its dependencies are the packages of the shared
# libraries the game links, found by dpkg-shlibdeps (dpkg-dev) and the file
# utility; the manual and the changelog are compressed by the build
# (CMakeLists.txt).

# The version --version prints is the one place it is written.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/cli/CommandLine.h version_line
     REGEX "kTarvishVersion = \"[^\"]+\"" LIMIT_COUNT 1)
string(REGEX REPLACE ".*kTarvishVersion = \"([^\"]+)\".*" "\\1" TARVISH_VERSION "${version_line}")
if(NOT TARVISH_VERSION)
  message(FATAL_ERROR "no kTarvishVersion in src/cli/CommandLine.h")
endif()

# Placeholders until the studio has an address and a site of its own: the
# same ones stand in data/copyright, data/changelog and the AppStream file.
set(TARVISH_MAINTAINER "Tarvish developers <developers@tarvish.github.io>")
set(TARVISH_HOMEPAGE "https://tarvish.github.io/")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvish)
set(CPACK_PACKAGE_VERSION ${TARVISH_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarvish developers")
set(CPACK_PACKAGE_CONTACT ${TARVISH_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The game moved to /usr/games, where Debian keeps games, and stripped,
# once the files are laid out for the package: PackageFiles.cmake.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFiles.cmake)
set(CPACK_TARVISH_STRIP ${CMAKE_STRIP})
# Folders the package makes are 0755 whatever the umask of whoever built it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARVISH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TARVISH_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person 3-D maze game built from a picture")
set(CPACK_PACKAGE_DESCRIPTION [[
Tarvish reads every level from a colour image, one pixel a cell: black
pixels become walls, white and blue pixels floors, a red pixel the start
and yellow pixels goals. Walk the maze under a sky, with the camera
behind you, at your head or flying free, and find a way out.

Any PNG or JPEG image is a maze, reloaded while it is played as it is
drawn; random mazes come in any size; best times are kept, and every run
won is saved to race as a ghost or to watch as a replay. A checker tells
what is wrong with a maze image and mends it.]])

include(CPack)
