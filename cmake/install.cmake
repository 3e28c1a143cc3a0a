# The installed layout: the programs in bin/, their shared files in share/clipvane/ (the program
# looks for Lang/ there, relative to bin/), and the desktop entry, icons, metainfo and board file
# types where the desktop looks for them. bin/ and share/ are fixed names because the program
# finds one from the other.
set(clipvane_app_id org.clipvane.Clipvane)

install(TARGETS clipvane clipvane-cli nalspan qzip RUNTIME DESTINATION bin)
install(FILES ${CLIPVANE_BIN_DIR}/Lang/ClipvaneEng.qm ${CLIPVANE_BIN_DIR}/Lang/ClipvaneKor.qm
  DESTINATION share/clipvane/Lang)

install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${clipvane_app_id}.desktop
  DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${clipvane_app_id}.metainfo.xml
  DESTINATION share/metainfo)
# The board file types for the desktop's MIME database; an installed package's database is
# rebuilt by shared-mime-info's trigger on share/mime/packages/.
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${clipvane_app_id}.mime.xml
  DESTINATION share/mime/packages RENAME ${clipvane_app_id}.xml)
install(FILES ${PROJECT_SOURCE_DIR}/res/icons/clipvane.svg
  DESTINATION share/icons/hicolor/scalable/apps RENAME ${clipvane_app_id}.svg)
set(CLIPVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size IN LISTS CLIPVANE_ICON_SIZES)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/png/clipvane-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${clipvane_app_id}.png)
endforeach()
