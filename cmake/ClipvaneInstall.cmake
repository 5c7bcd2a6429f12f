# The installed layout: each program of the project lies in one folder with the pictures and
# language files it finds beside its real executable (CLIPVANE_APP_INSTALL_DIR, by default
# <prefix>/lib/clipvane), and a relative link in <prefix>/bin puts it on the PATH.

include(GNUInstallDirs)

set(CLIPVANE_APP_INSTALL_DIR lib/clipvane CACHE STRING "Folder (under the prefix) of the programs and their files")

# Installs the executable Target into CLIPVANE_APP_INSTALL_DIR and links it from the bin folder
# under the same name.
function(clipvane_install_program Target)
  get_target_property(Name ${Target} OUTPUT_NAME)
  if(NOT Name)
    set(Name ${Target})
  endif()
  install(TARGETS ${Target} RUNTIME DESTINATION ${CLIPVANE_APP_INSTALL_DIR})

  # The link is made in the build tree and installed as a link, relative, so that the
  # package can be unpacked under any root.
  file(RELATIVE_PATH LinkTarget /${CMAKE_INSTALL_BINDIR} /${CLIPVANE_APP_INSTALL_DIR}/${Name})
  set(Link ${CMAKE_BINARY_DIR}/install-links/${Name})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
  file(CREATE_LINK ${LinkTarget} ${Link} SYMBOLIC)
  install(FILES ${Link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
