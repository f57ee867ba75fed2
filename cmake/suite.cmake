# How a family of programs is declared, built, installed and tested. Each family's CMakeLists.txt
# is then a list: its library, its programs, its tests.

include(GNUInstallDirs)

# On Linux the programs go where GNU tools go; in the Windows package they stand at its top,
# beside the texts a Windows user opens first.
if(WIN32)
    set(SUITE_INSTALL_BINDIR .)
else()
    set(SUITE_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
endif()

# Folders made by an install are asked for open to everyone but writable by the owner alone
# (under umask 002 they would be group-writable). The umask still takes away what it takes away:
# a package sets its own modes once its files are staged (packaging/staged.cmake.in).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Platform code sits behind one header per concern, with CONCERN_posix.cpp and
# CONCERN_windows.cpp beside it; the build, not the preprocessor, picks the one for the platform
# built for.
function(target_platform_sources target)
    foreach(concern IN LISTS ARGN)
        if(WIN32)
            target_sources(${target} PRIVATE ${concern}_windows.cpp)
        else()
            target_sources(${target} PRIVATE ${concern}_posix.cpp)
        endif()
    endforeach()
endfunction()

# suite_library(NAME [MODULE] source...) and suite_executable(NAME source...): a static library
# (or a module, loaded at run time) and a program, each with the warnings of suite_warnings from
# the moment it is declared. Every target that compiles is declared by one of them, or by
# suite_family or suite_tests, which use them.
function(suite_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "MODULE" "" "")
    set(type STATIC)
    if(arg_MODULE)
        set(type MODULE)
    endif()
    add_library(${name} ${type} ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE suite_warnings)
endfunction()

function(suite_executable name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE suite_warnings)
endfunction()

# Refuses, once the top-level folder is read, any target that compiles without suite_warnings:
# one declared with add_library or add_executable of its own.
function(suite_check_warnings dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_property(type TARGET ${target} PROPERTY TYPE)
        get_property(links TARGET ${target} PROPERTY LINK_LIBRARIES)
        if(NOT type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$" AND NOT suite_warnings IN_LIST links)
            message(SEND_ERROR "${target} has no suite_warnings: declare it with suite_library or "
                "suite_executable (cmake/suite.cmake)")
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        suite_check_warnings(${subdir})
    endforeach()
endfunction()
cmake_language(DEFER CALL suite_check_warnings ${PROJECT_SOURCE_DIR})

# suite_family(FAMILY
#     LIBRARY source...                 everything but the programs' mains, as FAMILY_lib
#     [PLATFORM concern...]             platform files of the library, see above
#     [LINK library...]                 what the library uses
#     PROGRAMS program=main.cpp...)     a thin executable a program; main_VARIANT.cpp among several
# Each program gets its name as PROGRAM_NAME, for its messages, and its family as SUITE_FAMILY.
function(suite_family family)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARY;PLATFORM;LINK;PROGRAMS")
    set(library ${family}_lib)
    suite_library(${library} ${arg_LIBRARY})
    target_platform_sources(${library} ${arg_PLATFORM})
    target_include_directories(${library} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${library} PUBLIC conventions ${arg_LINK})

    set(programs)
    foreach(entry IN LISTS arg_PROGRAMS)
        string(REPLACE "=" ";" parts ${entry})
        list(GET parts 0 program)
        list(GET parts 1 main)
        if(NOT main MATCHES "^main(_[a-z0-9]+)?\\.cpp$")
            message(FATAL_ERROR "${program}'s main is ${main}: name it main.cpp or main_VARIANT.cpp")
        endif()
        suite_executable(${program} ${main})
        target_link_libraries(${program} PRIVATE ${library})
        target_compile_definitions(${program} PRIVATE PROGRAM_NAME="${program}")
        install(TARGETS ${program} RUNTIME DESTINATION ${SUITE_INSTALL_BINDIR})
        list(APPEND programs ${program})
    endforeach()
    set_property(TARGET ${library} PROPERTY SUITE_PROGRAMS ${programs})
    set_property(TARGET ${programs} PROPERTY SUITE_FAMILY ${programs})
    set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${programs})
    list(JOIN programs " " family_line)
    set_property(GLOBAL APPEND PROPERTY SUITE_FAMILIES "${family_line}")
endfunction()

# A deadline for every test CTest runs, generous for a slow two-core machine and the sanitizer
# build: a test that hangs fails here instead of holding the suite.
set(SUITE_TEST_TIMEOUT 60)

# suite_tests(FAMILY
#     [LIBRARY library]      the library under test, FAMILY_lib if not given
#     [UNIT source...]       FAMILY_tests, label unit: the library's functions, no process started
#     [E2E source...]        FAMILY_e2e_tests, label e2e-wine: the programs, through the harness
#     [TERMINAL source...]   FAMILY_terminal_e2e_tests, label e2e-terminal: the cases that drive a
#                            pseudo-terminal or an interactive shell, native only; its test files
#                            are named *_terminal_e2e_test.cpp
#     [LINK library...]      what all of them use besides the library or the harness
#     [NATIVE_ONLY])         the E2E cases cannot run under Wine: label e2e instead
function(suite_tests family)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NATIVE_ONLY" "LIBRARY" "UNIT;E2E;TERMINAL;LINK")
    if(NOT arg_LIBRARY)
        set(arg_LIBRARY ${family}_lib)
    endif()
    set(others ${arg_UNIT} ${arg_E2E})
    suite_check_terminal_sources("${others}" "${arg_TERMINAL}")
    if(arg_UNIT)
        suite_executable(${family}_tests ${arg_UNIT})
        target_link_libraries(${family}_tests PRIVATE ${arg_LIBRARY} ${arg_LINK} GTest::gtest_main)
        # NO_PRETTY_VALUES names a case by its index: its values hold bytes a test name should not.
        gtest_discover_tests(${family}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
            PROPERTIES LABELS unit TIMEOUT ${SUITE_TEST_TIMEOUT})
    endif()
    if(arg_E2E)
        set(label e2e-wine) # one label, not e2e and wine: discovered tests take no list
        if(arg_NATIVE_ONLY)
            set(label e2e)
        endif()
        suite_e2e_tests(${family}_e2e_tests ${label} ${arg_LIBRARY} "${arg_LINK}" ${arg_E2E})
    endif()
    if(arg_TERMINAL)
        suite_e2e_tests(${family}_terminal_e2e_tests e2e-terminal ${arg_LIBRARY} "${arg_LINK}"
            ${arg_TERMINAL})
    endif()
endfunction()

# An executable of end-to-end cases: the harness, and the programs of `library` built first.
function(suite_e2e_tests target label library link)
    suite_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE harness ${link} GTest::gtest_main)
    get_property(programs TARGET ${library} PROPERTY SUITE_PROGRAMS)
    if(programs)
        add_dependencies(${target} ${programs})
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${label} TIMEOUT ${SUITE_TEST_TIMEOUT})
endfunction()

# The load check runs the cases labelled e2e-terminal, so a terminal case anywhere else would
# escape it: a test file outside TERMINAL that starts a terminal is refused, and so is a TERMINAL
# test file not named for it. The files outside are read again whenever they change.
function(suite_check_terminal_sources others terminal)
    foreach(source IN LISTS terminal)
        if(source MATCHES "_test\\.cpp$" AND NOT source MATCHES "_terminal_e2e_test\\.cpp$")
            file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
            message(SEND_ERROR "${shown} is listed under TERMINAL: name it "
                "NAME_terminal_e2e_test.cpp")
        endif()
    endforeach()
    foreach(source IN LISTS others)
        get_filename_component(path ${source} ABSOLUTE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
        file(READ ${path} text)
        if(text MATCHES "pty_start|terminal_child|tmux")
            file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${path})
            message(SEND_ERROR "${shown} starts a terminal: move its terminal cases into a "
                "*_terminal_e2e_test.cpp listed under TERMINAL of suite_tests (cmake/suite.cmake)")
        endif()
    endforeach()
endfunction()
