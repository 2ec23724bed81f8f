# Installing on Windows: a portable folder that runs from wherever it is put.
#
#   cmake --install build-win --prefix DIR     the folder
#   cd build-win && cpack -G ZIP               pelko-<version>-win64.zip of it
#   cd build-win && cpack -G NSIS              pelko-<version>-win64.exe, the installer
#
# The folder holds pelko.exe, the Qt and MinGW run-time DLLs beside it, the plugins
# the program loads (the Windows platform, the Windows styles, the SQLite driver of
# the history) under plugins/, qt.conf naming those folders, and the Japanese
# translations under translations/. Records and the profile live in the user's
# application data folder, never beside the program.

install(TARGETS pelko RUNTIME DESTINATION .)

foreach(module Core Gui Widgets Sql)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()

# The compiler's own run-time libraries, which the Qt DLLs need as well.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW run-time library ${dll} was not found")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()

foreach(plugin platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin
               sqldrivers:QSQLiteDriverPlugin)
  string(REPLACE ":" ";" pair ${plugin})
  list(GET pair 0 folder)
  list(GET pair 1 target)
  if(NOT TARGET Qt6::${target})
    message(FATAL_ERROR "The Qt plugin ${target} is missing from this Qt")
  endif()
  install(FILES $<TARGET_FILE:Qt6::${target}> DESTINATION plugins/${folder})
endforeach()

# Written outside the folder of the built program, which finds its plugins beside Qt.
file(WRITE ${PROJECT_BINARY_DIR}/deploy/qt.conf "[Paths]\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${PROJECT_BINARY_DIR}/deploy/qt.conf DESTINATION .)

# Qt's own Japanese texts (standard buttons, file dialogs) come from the host's Qt of
# the same version; the program's own translations are those translations/ builds.
find_file(PELKO_QTBASE_JA qtbase_ja.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(PELKO_QTBASE_JA)
  install(FILES ${PELKO_QTBASE_JA} DESTINATION translations)
else()
  message(WARNING "qtbase_ja.qm not found (Debian's qt6-translations-l10n): Qt's dialogs stay in English")
endif()
install(FILES ${PELKO_QM_FILES} DESTINATION translations)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/copyright DESTINATION . RENAME copyright.txt)

# --- Zip and installer ------------------------------------------------------------

set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_PACKAGE_NAME pelko)
set(CPACK_PACKAGE_VENDOR Rindel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Typing trainer for Japanese keyboards")
set(CPACK_PACKAGE_FILE_NAME pelko-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pelko)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pelko)
set(CPACK_STRIP_FILES ON)
# The zip unpacks into one folder named like the file.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# The installer asks for administrator rights and installs for all users into
# Program Files: a Start-menu folder with the program and its uninstaller, and an
# entry under Apps & features. /S installs and uninstalls without questions.
# The installer's own texts are ASCII: CPack's NSIS script is not a Unicode one.
set(CPACK_NSIS_PACKAGE_NAME Pelko)
set(CPACK_NSIS_DISPLAY_NAME Pelko)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_EXECUTABLES pelko Pelko)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME pelko.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/icons/pelko.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/icons/pelko.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/scripts/makensis-amd64.sh)
set(CPACK_NSIS_URL_INFO_ABOUT "https://example.org/pelko")

include(CPack)
