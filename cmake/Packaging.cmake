# What `cmake --install` puts in place and what `make package` (CPack, DEB)
# wraps into a Debian package: the programs, a desktop entry and an icon, the
# MIME type of work files, man pages and the documentation.

include(GNUInstallDirs)

install(TARGETS px3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# px3 loads it from ../LIBDIR/px3 beside its own folder.
install(TARGETS px3-serialport LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/px3)

# Man pages are compressed, as Debian ships them.
set(PX3_MAN_PAGES docs/px3.1)
if(PX3_GUI)
    list(APPEND PX3_MAN_PAGES docs/px3-editor.1)
endif()
find_program(GZIP_EXECUTABLE gzip)
foreach(page IN LISTS PX3_MAN_PAGES)
    get_filename_component(name ${page} NAME)
    if(GZIP_EXECUTABLE)
        set(out ${CMAKE_BINARY_DIR}/man/${name}.gz)
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${CMAKE_SOURCE_DIR}/${page} > ${out}
            DEPENDS ${CMAKE_SOURCE_DIR}/${page}
            VERBATIM)
        list(APPEND PX3_MAN_OUTPUTS ${out})
    else()
        list(APPEND PX3_MAN_OUTPUTS ${CMAKE_SOURCE_DIR}/${page})
    endif()
endforeach()
add_custom_target(px3-man ALL DEPENDS ${PX3_MAN_OUTPUTS})
install(FILES ${PX3_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md docs/cli.md docs/simulate.md docs/device.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(PX3_GUI)
    # px3 runs px3-print from its own folder.
    install(TARGETS px3-editor px3-print RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES data/px3-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/px3-editor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES data/px3-editor-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME px3-editor.xml)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME px3-editor)
set(CPACK_PACKAGE_VENDOR "px3-editor developers")
set(CPACK_PACKAGE_CONTACT "px3-editor developers <px3-editor@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programming tool for the PX3 programmable relays")
set(CPACK_PACKAGE_DESCRIPTION
    "Draw a PX3 controller's logic as a ladder diagram, fill in its parameter tables, screens and menus, "
    "check, simulate and print the work and download it over a serial port. Includes the px3 command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The libraries are found by dpkg-shlibdeps; the Qt platform plugins are
# loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(PX3_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
endif()
include(CPack)
