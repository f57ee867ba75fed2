# Packages of the installed programs and their documents, made by cpack as the README's Packages
# section says: a .deb of a Linux build, a .zip of a Windows build. Their texts are in packaging/;
# LICENSE is the one source of the licence.

set(suite_texts ${PROJECT_SOURCE_DIR}/packaging)
# The count and the lists of the programs in these texts come from the programs' declarations
# (suite_program): a new program changes none of them by hand.
suite_count_word(count_word)
string(SUBSTRING ${count_word} 0 1 initial)
string(TOUPPER ${initial} initial)
string(SUBSTRING ${count_word} 1 -1 rest)
set(count_word_capital ${initial}${rest})
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the ${PROJECT_NAME} authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "${count_word} small console programs: tables, figures, a game")
# Debugging symbols stay out: a user runs the programs, nobody debugs them from a package.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${suite_texts}/changelog
    ${suite_texts}/README ${suite_texts}/README-windows.txt)

if(WIN32)
    # Unzipping gives one folder named after the package: the programs, and beside them what a
    # Windows user opens first, with the line ends Notepad and cmd.exe expect.
    # The line ends of a substituted text are its own.
    suite_program_list(WINDOWS 21 0 ".exe" windows_programs)
    string(REPLACE "\n" "\r\n" windows_programs "${windows_programs}")
    configure_file(${suite_texts}/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
        DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    include(CPack)
    return()
endif()

include(GNUInstallDirs)
set(CPACK_GENERATOR DEB)

# Debian's copyright file, in its machine-readable form, from LICENSE: the copyright line gives
# the holders, the text after it the terms (MIT's are those Debian calls Expat).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no copyright line followed by the terms")
endif()
set(holders ${CMAKE_MATCH_1})
set(terms ${CMAKE_MATCH_2})
# In a field, a text goes on in lines that start with a blank; an empty line is a lone full stop.
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms " ${terms}")
file(CONFIGURE OUTPUT copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @PROJECT_NAME@

Files: *
Copyright: @holders@
License: Expat
@terms@
")

# The changelog of a native package; its latest entry must be this release.
file(STRINGS ${suite_texts}/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins with '${latest}', not an entry for "
        "${PROJECT_NAME} ${PROJECT_VERSION}: add one for the release")
endif()
# -n keeps the file's name and time out of the archive, so that every build packs the same bytes.
find_program(GZIP gzip REQUIRED)
file(COPY ${suite_texts}/changelog DESTINATION ${CMAKE_CURRENT_BINARY_DIR})
execute_process(COMMAND ${GZIP} -9nf ${CMAKE_CURRENT_BINARY_DIR}/changelog
    COMMAND_ERROR_IS_FATAL ANY)
# The README of someone who uses the installed programs (the developers' README.md speaks of
# the sources); compressed, as Debian has every document over 4 KiB.
suite_program_list(README 17 0 "" readme_programs)
configure_file(${suite_texts}/README README @ONLY)
set(readme ${CMAKE_CURRENT_BINARY_DIR}/README)
file(SIZE ${readme} readme_size)
if(readme_size GREATER 4096)
    execute_process(COMMAND ${GZIP} -9nf ${readme} COMMAND_ERROR_IS_FATAL ANY)
    set(readme ${readme}.gz)
else()
    file(REMOVE ${readme}.gz)
endif()

install(FILES ${readme} ${CMAKE_CURRENT_BINARY_DIR}/copyright
    ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Installed under the package's own names, the programs carry no note of the compilers that
# built them (the .comment section) once stripped.
get_property(suite_programs GLOBAL PROPERTY SUITE_PROGRAMS)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program ${suite_programs})
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

# A package always has its manual pages: cpack stops, naming what is missing, before it makes
# one without them. What it staged gets the modes of a package whatever the umask was.
configure_file(${suite_texts}/before-packing.cmake.in before-packing.cmake @ONLY)
configure_file(${suite_texts}/staged.cmake.in staged.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/before-packing.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/staged.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(SUITE_MAINTAINER "${PROJECT_NAME} authors <${PROJECT_NAME}-authors@example.org>"
    CACHE STRING "The Maintainer field of the .deb: who answers for the package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SUITE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
suite_program_list(PACKAGE 17 2 "" package_programs)
set(CPACK_PACKAGE_DESCRIPTION
"Small, independent console programs that write plain text; the ones that read
take whitespace-separated values from standard input (the game, single key
presses), and the others read nothing:
${package_programs}Chinese texts are GBK bytes, or UTF-8 on a UTF-8 terminal. Each program
answers --help and --version, and has a manual page.")
# The versions of the C and C++ run-times the programs need are read from the programs
# themselves; without dpkg-shlibdeps (Debian's dpkg-dev) only their names could be given, and a
# package that installs where the run-times are too old would fail to start.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS "dpkg-shlibdeps not found: a .deb would name its dependencies without versions")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()

include(CPack)
