# Makes one manual page at build time: cmake -DPROGRAM=path -DPAGE=out.1.gz -DHELP2MAN=...
# -DGZIP=... -P manpage.cmake. The page's date is SOURCE_DATE_EPOCH's when that is set, so a
# packager gets the same bytes on every build.

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()
# The line after the usage, a sentence, is what whatis and apropos show: there it starts in
# lower case and has no full stop.
if(NOT help MATCHES "^[^\n]*\n([A-Z])([^\n]*)\\.\n")
    message(FATAL_ERROR "${PROGRAM} --help has no one-line description after its usage")
endif()
string(TOLOWER ${CMAKE_MATCH_1} first)
set(description "${first}${CMAKE_MATCH_2}")

get_filename_component(folder ${PAGE} DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" roff ${PAGE})
file(MAKE_DIRECTORY ${folder})
execute_process(
    COMMAND ${HELP2MAN} --no-info --section=1 --manual=User\ Commands --name=${description}
        --output=${roff} ${PROGRAM}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man could not make the page of ${PROGRAM}")
endif()
# -n leaves the name and time of the file out of the archive.
execute_process(COMMAND ${GZIP} -9nf ${roff} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not pack ${roff}")
endif()
