# A Linux release build is hardened as Debian hardens what it ships: the flags dpkg-buildflags
# gives with every hardening feature on (fortified functions, the stack protector, format
# checks, a position-independent program, relocations read-only and bound at start). The build
# type keeps its own optimisation and debugging information. Elsewhere, without dpkg-buildflags,
# the same features are asked for by name.

function(suite_hardening)
    if(WIN32 OR CMAKE_CROSSCOMPILING OR SUITE_SANITIZE OR SUITE_FUZZ
       OR NOT CMAKE_BUILD_TYPE STREQUAL "Release"
       OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            # From the source folder, so that the file names it maps are the sources'.
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
            set(${kind} ${flags})
        endforeach()
    else()
        message(STATUS "dpkg-buildflags not found: hardening flags of its defaults")
        set(CPPFLAGS -D_FORTIFY_SOURCE=2)
        set(CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
        set(LDFLAGS -Wl,-z,relro -Wl,-z,now)
    endif()
    # A position-independent program, whether or not the compiler makes one unasked; -fPIE and
    # not CMake's -fPIC for the libraries, since every library here is linked into a program,
    # and code built to be a shared library is slower by a tenth.
    add_compile_options(${CPPFLAGS} ${CXXFLAGS} -fPIE)
    add_link_options(${LDFLAGS} -pie)
    list(JOIN CPPFLAGS " " shown_cpp)
    list(JOIN CXXFLAGS " " shown_cxx)
    list(JOIN LDFLAGS " " shown_ld)
    message(STATUS "Hardened: ${shown_cpp} ${shown_cxx} -fPIE; linked ${shown_ld} -pie")
endfunction()

suite_hardening()
