# Manual pages, section 1, one a program, made by help2man from its --help and --version and
# gzipped as Debian has them; each page refers to the other programs of its family. Making them
# runs the programs, so a cross build has none; a machine without help2man has none either, and
# the build says so and goes on (a package cannot be made then: see packaging.cmake).
# -DHELP2MAN= builds without them.

function(suite_manpages)
    if(CMAKE_CROSSCOMPILING OR WIN32)
        return()
    endif()
    find_program(HELP2MAN help2man)
    find_program(GZIP gzip)
    if(NOT HELP2MAN OR NOT GZIP)
        message(STATUS "help2man or gzip not found: no manual pages")
        set(SUITE_MANPAGES OFF PARENT_SCOPE)
        return()
    endif()
    set(SUITE_MANPAGES ON PARENT_SCOPE)
    get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
    set(folder ${CMAKE_BINARY_DIR}/man/man1)
    set(pages)
    foreach(program IN LISTS programs)
        set(page ${folder}/${program}.1.gz)
        suite_family_of(${program} family)
        list(REMOVE_ITEM family ${program})
        list(JOIN family "," see_also)
        add_custom_command(OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DPAGE=${page}
                -DSEE_ALSO=${see_also} -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP}
                -P ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
            DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
            COMMENT "Manual page of ${program}"
            VERBATIM)
        list(APPEND pages ${page})
    endforeach()
    add_custom_target(manpages ALL DEPENDS ${pages})
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

suite_manpages()
