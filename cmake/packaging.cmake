# Packages of the installed programs and the README: a .deb of a Linux build, a .zip of a Windows
# build. After building, run cpack on the build folder, e.g.
#   cpack --config build/release/CPackConfig.cmake -B build/packages

if(WIN32)
    # Unzipping gives one folder named after the package: the README on top, the programs in bin.
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    include(GNUInstallDirs)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(CPACK_GENERATOR DEB)
endif()

set(CPACK_PACKAGE_NAME consolesuite)
set(CPACK_PACKAGE_VENDOR consolesuite)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fourteen small console programs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The packages hold what install() names, the programs and the README; tests and libraries stay
# out. Debugging symbols stay out too: a user runs the programs, nobody debugs them from here.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "consolesuite developers <consolesuite@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The programs link nothing but the C and C++ run-times; a fixed list keeps dpkg-dev optional.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")

include(CPack)
