# Makes one manual page at build time: cmake -DPROGRAM=path -DPAGE=out.1.gz [-DSEE_ALSO=a,b]
# -DHELP2MAN=... -DGZIP=... -P manpage.cmake. The page's date is SOURCE_DATE_EPOCH's when that
# is set, so a packager gets the same bytes on every build.

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()
get_filename_component(name ${PROGRAM} NAME)
# The line after the usage, a sentence, is what whatis and apropos show: there it starts in
# lower case and has no full stop. whatis gives the name and section 20 columns, then " - ", and
# cuts the line at 80: a longer one would lose the words that tell two programs apart. The page
# itself sets "NAME - what" in the 72 columns an 80-column terminal leaves it.
if(NOT help MATCHES "^[^\n]*\n([A-Z])([^\n]*)\\.\n")
    message(FATAL_ERROR "${PROGRAM} --help has no one-line description after its usage")
endif()
string(TOLOWER ${CMAKE_MATCH_1} first)
set(description "${first}${CMAKE_MATCH_2}")
string(LENGTH "${name} (1)" index_name)
if(index_name LESS 20)
    set(index_name 20)
endif()
string(LENGTH "${name} - ${description}" name_line)
string(LENGTH "${description}" description_length)
math(EXPR index_line "${index_name} + 3 + ${description_length}")
if(index_line GREATER 80 OR name_line GREATER 72)
    message(FATAL_ERROR "${name}: the description '${description}' is too long: whatis would "
        "show ${index_line} of 80 columns, the page's NAME ${name_line} of 72")
endif()
# help2man would read a run of blanks inside a sentence as the gap between a term and its
# explanation, and break the sentence there.
string(REGEX MATCH "\nExamples:\n.*" examples "${help}")
string(REGEX MATCH "\n  [^\n]*[^ \n]  +[^ \n][^\n]*" spaced "${examples}")
if(spaced)
    message(FATAL_ERROR "${name}: an example's line holds a run of blanks:${spaced}")
endif()

get_filename_component(folder ${PAGE} DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" roff ${PAGE})
file(MAKE_DIRECTORY ${folder})
# The other programs of the family, for the page's last section.
set(include)
if(SEE_ALSO)
    string(REPLACE "," ";" others "${SEE_ALSO}")
    set(references "")
    foreach(other IN LISTS others)
        string(APPEND references ".BR ${other} (1)\n")
    endforeach()
    string(REGEX REPLACE "\n(.)" ",\n\\1" references "${references}")
    file(WRITE ${roff}.h2m "[SEE ALSO]\n${references}")
    set(include --include=${roff}.h2m)
endif()
execute_process(
    COMMAND ${HELP2MAN} --no-info --section=1 --manual=User\ Commands --name=${description}
        ${include} --output=${roff} ${PROGRAM}
    RESULT_VARIABLE status)
file(REMOVE ${roff}.h2m)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man could not make the page of ${PROGRAM}")
endif()
# -n leaves the name and time of the file out of the archive.
execute_process(COMMAND ${GZIP} -9nf ${roff} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not pack ${roff}")
endif()
