# Installing the game as a Linux desktop program: the program in bin/, its compiled content in
# share/sowmire-reda-vezorad/ (the program finds it there from its own folder when the working
# directory has no assets/), the menu entry, the icons in the hicolor theme at every size the
# content draws, and the AppStream metainfo that software centres show.

set(SRV_APP_ID org.sowmirereda.SowmireRedaVezorad)
set(SRV_HOMEPAGE_URL "https://sowmirereda.org/" CACHE STRING
    "The game's home page, named in the AppStream metainfo")
set(SRV_SCREENSHOTS_URL "https://sowmirereda.org/screenshots/" CACHE STRING
    "Where the pictures of docs/screenshots/ are published; the metainfo names them by URL")

install(TARGETS sowmire_reda_vezorad RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/
        DESTINATION ${SRV_INSTALL_DATA_FOLDER}
        # What the content compiler and checker keep for themselves.
        PATTERN ".contentc_manifest.json" EXCLUDE
        PATTERN "required_content.json" EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/${SRV_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

file(GLOB SRV_ICON_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/icons/icon_*.sprite)
foreach(source IN LISTS SRV_ICON_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "^icon_" "" size ${name})
  install(FILES ${PROJECT_BINARY_DIR}/assets/icons/${name}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SRV_APP_ID}.png)
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/dist/linux/${SRV_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${SRV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${SRV_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
