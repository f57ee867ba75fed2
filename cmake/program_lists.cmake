# Checks the lists of the programs written by hand against the build's own, programs.txt; CTest
# runs it as ProgramLists.EveryListNamesEveryProgram. (The installed READMEs' lists and counts are
# made from the programs' declarations.) The lists are prose for people, so each is read where it
# names the programs in a fixed form: README.md's table both ways (none missing, none extra), its
# sections and the .deb's description one way, and the count wherever a text gives it as
# "N small".

cmake_minimum_required(VERSION 3.20)

foreach(variable PROGRAM_LIST SOURCE_DIR CPACK_CONFIG)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "program_lists.cmake needs -D${variable}=...")
    endif()
endforeach()

file(STRINGS ${PROGRAM_LIST} programs)
if(NOT programs)
    message(FATAL_ERROR "${PROGRAM_LIST} lists no programs")
endif()

set(faults)
macro(fault text)
    list(APPEND faults "${text}")
endmacro()

# A name as a regular expression, with the bytes that may not touch it on either side: a name
# inside a longer one ("ptrwalk" in "ptrwalk-packed") is not that name.
function(name_pattern name out)
    string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" escaped "${name}")
    set(${out} "(^|[^A-Za-z0-9_-])${escaped}([^A-Za-z0-9_-]|$)" PARENT_SCOPE)
endfunction()

# compare_sets(WHERE FOUND...): the names found in a table against the build's, both ways.
function(compare_sets where)
    set(found ${ARGN})
    set(missing ${programs})
    list(REMOVE_ITEM missing ${found})
    set(unknown ${found})
    list(REMOVE_ITEM unknown ${programs})
    set(more)
    if(missing)
        list(JOIN missing ", " text)
        list(APPEND more "${where} does not list ${text}")
    endif()
    if(unknown)
        list(JOIN unknown ", " text)
        list(APPEND more "${where} lists ${text}, which the build does not make")
    endif()
    set(faults ${faults} ${more} PARENT_SCOPE)
endfunction()

# README.md: the table after "| program | what it does |", one row a program or a few, each
# program in backticks in the first column. Read whole and matched as text: the README's lines
# hold bytes that a list of lines would be split on.
file(READ ${SOURCE_DIR}/README.md readme)
if(NOT readme MATCHES "\n\\| program \\| what it does \\|\n((\\|[^\n]*\n)*)")
    fault("README.md has no table headed | program | what it does |")
endif()
string(REGEX MATCHALL "\n\\| [^|\n]* \\|" first_columns "\n${CMAKE_MATCH_1}")
set(found)
foreach(column IN LISTS first_columns)
    string(REGEX MATCHALL "`[^`]+`" names "${column}")
    foreach(name IN LISTS names)
        string(REPLACE "`" "" name "${name}")
        list(APPEND found ${name})
    endforeach()
endforeach()
compare_sets("README.md's table" ${found})

# README.md: a section for every program under "## The programs", its heading the names of the
# programs it describes ("### shooter, shooter2"). Other headings there ("### Reading numbers")
# are no programs, so only the one way is checked.
string(REGEX MATCH "\n## The programs\n(.*)" programs_part "${readme}")
string(REGEX REPLACE "\n## .*" "" programs_part "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "\n### [^\n]*" headings "\n${programs_part}")
set(described)
foreach(heading IN LISTS headings)
    string(REGEX REPLACE "^\n### " "" heading "${heading}")
    string(REPLACE ", " ";" names "${heading}")
    list(APPEND described ${names})
endforeach()
set(undescribed ${programs})
list(REMOVE_ITEM undescribed ${described})
if(undescribed)
    list(JOIN undescribed ", " text)
    fault("README.md has no section under \"The programs\" for ${text}")
endif()

# The .deb's description, as the build gave it to CPack.
include(${CPACK_CONFIG})
set(description "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
if(NOT description)
    set(description "${CPACK_PACKAGE_DESCRIPTION}")
endif()
if(NOT description)
    fault("${CPACK_CONFIG} gives the package no description")
endif()
foreach(program IN LISTS programs)
    name_pattern(${program} pattern)
    if(NOT description MATCHES "${pattern}")
        fault("the .deb's description (cmake/packaging.cmake) does not name ${program}")
    endif()
endforeach()

# The count, where a text describes the suite as "N small ... programs" with N in words. Other
# numbers in the prose ("the two builds") are not the count.
include(${CMAKE_CURRENT_LIST_DIR}/number_words.cmake)
list(LENGTH programs count)
set(count_word "")
if(count LESS 21)
    list(GET number_words ${count} count_word)
endif()
function(check_count where text)
    string(TOLOWER "${text}" lower)
    # A line may end between the two words.
    string(REGEX MATCHALL "[a-z]+[ \n]+small" phrases "${lower}")
    set(more)
    foreach(phrase IN LISTS phrases)
        string(REGEX REPLACE "[ \n]+" " " phrase "${phrase}")
        string(REGEX REPLACE " .*" "" word "${phrase}")
        if(word IN_LIST number_words AND NOT word STREQUAL count_word)
            list(APPEND more "${where} says \"${phrase}\"")
        endif()
    endforeach()
    set(faults ${faults} ${more} PARENT_SCOPE)
endfunction()
check_count(README.md "${readme}")
check_count("the package summary (cmake/packaging.cmake)" "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
check_count("the .deb's description (cmake/packaging.cmake)" "${description}")

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Against the ${count} programs of ${PROGRAM_LIST}:\n  ${text}\n"
        "HACKING.md lists every place that names the programs.")
endif()
list(LENGTH programs count)
message(STATUS "Every list names the ${count} programs of the build, and no other")
