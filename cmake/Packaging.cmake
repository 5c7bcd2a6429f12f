# The Debian package, made by CPack (scripts/package.sh). One package holds every install
# component of the project: the DEB generator's default, monolithic, is kept on purpose.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clipvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Clipvane authors")
set(CPACK_PACKAGE_CONTACT "The Clipvane authors <clipvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut a stretch out of an MP3 file without re-encoding it")
# In lines of Debian's width (lintian asks for at most 80 characters).
set(CPACK_PACKAGE_DESCRIPTION
    "Clipvane opens an MP3 file, shows its MPEG facts and ID3v1 tag, lets you set\na start and an end mark and listen from a mark, and saves the whole frames\nbetween the marks, byte for byte, with an optional ID3v1 tag.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # clipvane_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link with, found by dpkg-shlibdeps; besides them what is loaded
# at run time: the GStreamer elements of the player (decodebin, the MPEG audio parser and
# decoder, audioconvert, audioresample, autoaudiosink with the PulseAudio sink) and the fonts
# of the skin (the Tahoma stand-ins, DejaVu Sans as the fallback).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libtag1v5, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-wine, fonts-dejavu-core")

# Debian's documentation of the package: its copyright file and, for a package of our own
# making (a native package), its changelog as changelog.gz, dated with the release.
execute_process(COMMAND date -u -R -d ${CLIPVANE_RELEASE_DATE} OUTPUT_VARIABLE CLIPVANE_CHANGELOG_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(clipvane_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/clipvane)

include(CPack)
