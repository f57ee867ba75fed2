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
#     [LINK library...])                what the library uses
# Then one suite_program call a program of the family, below.
function(suite_family family)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARY;PLATFORM;LINK")
    set(library ${family}_lib)
    suite_library(${library} ${arg_LIBRARY})
    target_platform_sources(${library} ${arg_PLATFORM})
    target_include_directories(${library} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${library} PUBLIC conventions ${arg_LINK})
    set_property(GLOBAL APPEND PROPERTY SUITE_FAMILY_LIBRARIES ${library})
    set(SUITE_FAMILY_HERE ${family} PARENT_SCOPE)
endfunction()

# suite_program(NAME MAIN              a thin executable: main.cpp, or main_VARIANT.cpp of several
#     SUMMARY line                     the first line of its help and its manual page's NAME
#     [README line...]                 its entry in the installed README's list of the programs;
#                                      none: it shares the entry before, its name on the next line
#     WINDOWS line...                  its entry in the Windows README's list
#     [PACKAGE line...])               its entry in the .deb's description; none: the entry of
#                                      another program of the family names it
# The one declaration of a program, after its family's suite_family: every list of the programs
# and of what they do is made from these. The program gets its name as PROGRAM_NAME, for its
# messages, and its summary as PROGRAM_SUMMARY from program_summary.h.
function(suite_program program main)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "SUMMARY" "README;WINDOWS;PACKAGE")
    if(NOT SUITE_FAMILY_HERE)
        message(FATAL_ERROR "${program} comes before any suite_family in its folder")
    endif()
    if(NOT main MATCHES "^main(_[a-z0-9]+)?\\.cpp$")
        message(FATAL_ERROR "${program}'s main is ${main}: name it main.cpp or main_VARIANT.cpp")
    endif()
    # The summary becomes a C string as it is: no quote or backslash.
    string(FIND "${arg_SUMMARY}" "\\" backslash)
    if(NOT arg_SUMMARY MATCHES "^[A-Z][^\n\"]*[^.]$" OR backslash GREATER -1 OR NOT arg_WINDOWS)
        message(FATAL_ERROR "${program} needs a SUMMARY, one sentence without its full stop, and "
            "a WINDOWS entry")
    endif()
    get_property(others GLOBAL PROPERTY SUITE_PROGRAMS)
    foreach(other IN LISTS others)
        get_property(other_summary GLOBAL PROPERTY SUITE_SUMMARY_${other})
        if(other_summary STREQUAL arg_SUMMARY)
            message(FATAL_ERROR "${program}'s summary is ${other}'s too: whatis would not tell "
                "them apart")
        endif()
    endforeach()
    set(library ${SUITE_FAMILY_HERE}_lib)
    suite_executable(${program} ${main})
    target_link_libraries(${program} PRIVATE ${library})
    target_compile_definitions(${program} PRIVATE PROGRAM_NAME="${program}")
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${program}_generated)
    file(CONFIGURE OUTPUT ${generated}/program_summary.h @ONLY
        CONTENT "#define PROGRAM_SUMMARY \"@arg_SUMMARY@\"\n")
    target_include_directories(${program} PRIVATE ${generated})
    install(TARGETS ${program} RUNTIME DESTINATION ${SUITE_INSTALL_BINDIR})

    set_property(TARGET ${library} APPEND PROPERTY SUITE_PROGRAMS ${program})
    set_property(TARGET ${program} PROPERTY SUITE_FAMILY_LIBRARY ${library})
    set_property(TARGET ${program} PROPERTY SUITE_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${program})
    set_property(GLOBAL PROPERTY SUITE_SUMMARY_${program} "${arg_SUMMARY}")
    # The entries keep their lines whole, semicolons and all: each is one text with line ends.
    foreach(list README WINDOWS PACKAGE)
        set(text "")
        foreach(line IN LISTS arg_${list})
            string(APPEND text "${line}\n")
        endforeach()
        set_property(GLOBAL PROPERTY SUITE_${list}_${program} "${text}")
    endforeach()
endfunction()

# The programs of the family `program` belongs to, in their order of declaration.
function(suite_family_of program out)
    get_property(library TARGET ${program} PROPERTY SUITE_FAMILY_LIBRARY)
    get_property(programs TARGET ${library} PROPERTY SUITE_PROGRAMS)
    set(${out} ${programs} PARENT_SCOPE)
endfunction()

# suite_program_list(LIST NAME_WIDTH INDENT SUFFIX out): the entries that the programs declared
# for LIST, one after another, each line INDENT blanks in and its text in a column NAME_WIDTH
# wide: the program's name, with SUFFIX, heads the entry's first line. A program with no entry
# of its own heads the next line of the entry before it (README); where that is not wanted, its
# name stands in that entry's text (PACKAGE).
function(suite_program_list list width indent suffix out)
    string(REPEAT " " ${indent} margin)
    string(REPEAT " " ${width} blank)
    get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
    set(result "")
    set(rest "") # the lines of the entry being written, after the one written last
    set(indented "${margin}${blank}\\1")
    foreach(program IN LISTS programs)
        get_property(text GLOBAL PROPERTY SUITE_${list}_${program})
        if(text STREQUAL "")
            if(list STREQUAL PACKAGE)
                continue()
            endif()
            if(rest STREQUAL "")
                message(FATAL_ERROR "${program} has no ${list} entry, and the entry before has no "
                    "line left to name it on")
            endif()
            set(text "${rest}")
        else()
            string(REGEX REPLACE "([^\n]*\n)" "${indented}" rest "${rest}")
            string(APPEND result "${rest}")
        endif()
        string(FIND "${text}" "\n" end)
        string(SUBSTRING "${text}" 0 ${end} first)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${text}" ${end} -1 following)
        set(name "${program}${suffix}  ")
        string(LENGTH "${name}" length)
        if(length GREATER width)
            message(FATAL_ERROR "${program}${suffix} is too long for the ${list} list's column")
        endif()
        string(SUBSTRING "${name}${blank}" 0 ${width} name)
        string(APPEND result "${margin}${name}${first}\n")
        set(rest "${following}")
    endforeach()
    string(REGEX REPLACE "([^\n]*\n)" "${indented}" rest "${rest}")
    string(APPEND result "${rest}")
    # The texts are read in terminals of 80 columns. (CMake's expressions count no repeats.)
    string(REPEAT "[^\n]" 80 too_wide)
    if(result MATCHES "(^|\n)(${too_wide}[^\n]*)")
        message(FATAL_ERROR "a line of the ${list} list is wider than 79 columns:\n"
            "${CMAKE_MATCH_2}")
    endif()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The number of the programs as a word, as the texts give it ("fourteen small console programs").
function(suite_count_word out)
    get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
    list(LENGTH programs count)
    include(${PROJECT_SOURCE_DIR}/cmake/number_words.cmake)
    if(count GREATER_EQUAL 21)
        message(FATAL_ERROR "${count} programs: add its word to cmake/number_words.cmake")
    endif()
    list(GET number_words ${count} word)
    set(${out} ${word} PARENT_SCOPE)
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
#     [NATIVE_ONLY]          the E2E cases cannot run under Wine: label e2e instead
#     [PROGRAMS source])     FAMILY_program_tests, label e2e-wine: the cases every program must
#                            pass (testing/program_cases.h), for the rows `source` defines
function(suite_tests family)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NATIVE_ONLY" "LIBRARY;PROGRAMS"
        "UNIT;E2E;TERMINAL;LINK")
    if(NOT arg_LIBRARY)
        set(arg_LIBRARY ${family}_lib)
    endif()
    set(others ${arg_UNIT} ${arg_E2E} ${arg_PROGRAMS})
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
    if(arg_PROGRAMS)
        # The cases are compiled with each family's rows and its list of programs, which the
        # table is checked against.
        set(target ${family}_program_tests)
        suite_e2e_tests(${target} e2e-wine ${arg_LIBRARY} suite_version ${arg_PROGRAMS}
            ${PROJECT_SOURCE_DIR}/testing/program_cases.cpp)
        get_property(programs TARGET ${arg_LIBRARY} PROPERTY SUITE_PROGRAMS)
        list(JOIN programs " " names)
        target_compile_definitions(${target} PRIVATE SUITE_FAMILY_PROGRAMS="${names}")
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
