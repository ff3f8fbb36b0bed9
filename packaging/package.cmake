# What makes the installed program a desktop program (its menu entry, icon and file type), and
# the Debian package built from the install rules: `cpack --config build/CPackConfig.cmake`.
set(VEVER_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
install(FILES ${VEVER_PACKAGING_DIR}/vever.desktop DESTINATION share/applications)
install(FILES ${VEVER_PACKAGING_DIR}/vever.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${VEVER_PACKAGING_DIR}/vever-mime.xml DESTINATION share/mime/packages RENAME vever.xml)

set(VEVER_PACKAGE_MAINTAINER "Vever developers <vever@example.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vever)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VEVER_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "engineering-geological profile drawings (工程地质剖面图)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VEVER_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis comes from the summary; these are the lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vever draws engineering-geological profile drawings from survey data: a .PM
parameter file with its point files and a folder of per-borehole files. It
draws the rulers, terrain and weathering lines, the borehole columns with
their test items, the legend, the sheet frame and the title, saves DXF (R2000)
for any CAD program and exports PNG, SVG and PDF at true scale.")
# The libraries the programs link are found by dpkg-shlibdeps; the CJK font is looked up at run
# time, so no linked library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/src/entry)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
include(CPack)
