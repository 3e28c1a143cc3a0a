# A Debian package of the installed layout (scripts/package). The library dependencies come
# from the binaries (dpkg-shlibdeps); ffmpeg and ffprobe are run as programs, so named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clipvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converts movies and pictures for LED display boards")
set(CPACK_PACKAGE_DESCRIPTION
  "Clipvane converts movies, animated GIFs and still pictures into the playback files of LED display boards and writes them to a USB stick for the board. It comes with clipvane-cli, the same jobs from a terminal.")
set(CPACK_PACKAGE_CONTACT "Clipvane developers <clipvane@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-nanum")
include(CPack)
