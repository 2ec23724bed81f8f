# Installing like a desktop program, and the Debian package.
#
#   cmake --install build [--prefix DIR]     bin/pelko, desktop entry, icons, AppStream data,
#                                            manual page, English translation
#   cd build && cpack -G DEB                 pelko_<version>_<arch>.deb
#
# The program keeps no files beside itself (records go to the user's data
# folder), so nothing but these is installed (and the
# sound module under lib/pelko).

include(GNUInstallDirs)

set(PELKO_APP_ID org.rindel.pelko)

install(TARGETS pelko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound outputs, loaded by the program when there is an output to try.
install(TARGETS pelko_sound_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/pelko)

install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${PELKO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${PROJECT_SOURCE_DIR}/res/desktop/${PELKO_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${PELKO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${PELKO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 32 48 64 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/pelko-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PELKO_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/res/icons/pelko.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PELKO_APP_ID}.svg)

# The manual page, gzipped as Debian keeps them (plain where there is no gzip).
find_program(PELKO_GZIP gzip)
if(PELKO_GZIP)
  set(_man ${PROJECT_BINARY_DIR}/pelko.1.gz)
  add_custom_command(OUTPUT ${_man}
    COMMAND ${PELKO_GZIP} -9nc ${PROJECT_SOURCE_DIR}/res/man/pelko.1 > ${_man}
    DEPENDS ${PROJECT_SOURCE_DIR}/res/man/pelko.1)
  add_custom_target(pelko_man ALL DEPENDS ${_man})
else()
  set(_man ${PROJECT_SOURCE_DIR}/res/man/pelko.1)
endif()
install(FILES ${_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The English translation; the program looks for it in ../share/pelko/translations.
install(FILES ${PELKO_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/pelko/translations)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/res/desktop/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- Debian package ----------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Rindel)
set(CPACK_PACKAGE_CONTACT "Rindel Pelko team <pelko@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "typing trainer for Japanese keyboards")
set(CPACK_PACKAGE_DESCRIPTION "指走り！２ (Pelko): a drill of exactly 100 characters typed against a
one-second clock, with hits, misses and hits per second. Five drill types:
random letters, the word-processor rhythm of romaji input, half-width kana on
the JIS kana layout, digits, and a romaji drill in which every spelling an
input method takes counts (syllables, common words or your own text). A graded
romaji course leads from the vowels and the home row to short sentences.
Per-user records with a score sheet, graphs and each drill's mistypes; a
history of every keystroke with a statistics window, a weak-key practice and
export to CSV or JSON and import. An on-screen keyboard lights the next key.
The manual is behind F1; the interface is English under an English locale.

日本語キーボードのタイピング練習。100文字の練習を１秒ごとの時計と競い、
正打・ミス・１秒あたりの正打数を記録します。練習は５種類（英字、ワープロ、
かな、数字、ローマ字）。ローマ字のコース、成績表とグラフ、打鍵の履歴と統計、
苦手キー練習、履歴の書き出しと取り込み。")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from the linked libraries (dpkg-shlibdeps). Added by
# hand what is loaded at run time rather than linked: the X11 platform plugin
# (only recommended by the Qt packages), the SQLite driver of the history and the
# Japanese fonts the program asks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n")
# The built-in synthesizer plays the melody with a General MIDI soundfont.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm")

include(CPack)
