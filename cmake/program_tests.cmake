# Checks that every program of the build has tests and faults of its own; CTest runs it as
# ProgramLists.EveryProgramHasTestsAndFaults, with -DPROGRAM_FOLDERS=program_folders.txt (a line
# "PROGRAM FOLDER" a program, FOLDER its family's, from the source folder) -DSOURCE_DIR=...
# - tests: a file of FOLDER/tests/ names the program in quotes, as the family's table of its
#   programs does ({"NAME", ...} or c.program = "NAME");
# - faults: a record of testing/mutants/*.txt has its file in FOLDER/, or names the program in
#   its name or in what it breaks.

cmake_minimum_required(VERSION 3.20)

foreach(variable PROGRAM_FOLDERS SOURCE_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "program_tests.cmake needs -D${variable}=...")
    endif()
endforeach()

file(STRINGS ${PROGRAM_FOLDERS} lines)
if(NOT lines)
    message(FATAL_ERROR "${PROGRAM_FOLDERS} lists no programs")
endif()

# Each record's file and its first two lines ("mutant NAME", "breaks WHAT"), a line a record.
file(GLOB records_files ${SOURCE_DIR}/testing/mutants/*.txt)
set(record_files)
set(record_words "")
foreach(path IN LISTS records_files)
    file(READ ${path} text)
    string(REGEX MATCHALL "\nfile [^\n]+" files "\n${text}")
    foreach(file IN LISTS files)
        string(REGEX REPLACE "^\nfile " "" file "${file}")
        list(APPEND record_files ${file})
    endforeach()
    string(REGEX MATCHALL "\n(mutant|breaks) [^\n]+" words "\n${text}")
    foreach(word IN LISTS words)
        string(APPEND record_words "${word}")
    endforeach()
endforeach()

set(faults)
foreach(line IN LISTS lines)
    string(REPLACE " " ";" parts "${line}")
    list(GET parts 0 program)
    list(GET parts 1 folder)
    string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" escaped "${program}")

    file(GLOB tests ${SOURCE_DIR}/${folder}/tests/*.cpp)
    set(tested OFF)
    foreach(test IN LISTS tests)
        file(STRINGS ${test} named REGEX "\"${escaped}\"")
        if(named)
            set(tested ON)
            break()
        endif()
    endforeach()
    if(NOT tested)
        list(APPEND faults
            "${program} has no tests of its own: no file of ${folder}/tests/ names \"${program}\"")
    endif()

    set(recorded OFF)
    foreach(file IN LISTS record_files)
        if(file MATCHES "^${folder}/")
            set(recorded ON)
            break()
        endif()
    endforeach()
    # A name inside a longer one ("ptrwalk" in "ptrwalk-packed") is not that name.
    if(NOT recorded AND record_words MATCHES "[^A-Za-z0-9_-]${escaped}([^A-Za-z0-9_-]|$)")
        set(recorded ON)
    endif()
    if(NOT recorded)
        set(fault "${program} has no faults in testing/mutants/: no record's file is in ")
        list(APPEND faults "${fault}${folder}/, and none names it")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Of the programs of ${PROGRAM_FOLDERS}:\n  ${text}\n"
        "HACKING.md, \"Adding a program\", says what each needs.")
endif()
list(LENGTH lines count)
message(STATUS "Each of the ${count} programs has tests and faults of its own")
