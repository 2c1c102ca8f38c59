# The format check, run as a test with cmake -P: every .cpp and .hpp under
# src/, tests/, bench/ and fuzz/ of SOURCE_DIR must be as clang-format makes
# it with SOURCE_DIR's .clang-format. Any deviation fails the test, and the
# files that deviate are listed.
#
#   cmake -DCLANG_FORMAT=/usr/bin/clang-format -DSOURCE_DIR=<tree> -P FormatCheck.cmake

foreach(required CLANG_FORMAT SOURCE_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "FormatCheck.cmake needs -D${required}=...")
    endif()
endforeach()
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "clang-format (or clang-format-14) was not found when the build was "
                        "configured: install it (tools/install-deps) and configure again")
endif()
set(style "${SOURCE_DIR}/.clang-format")
if(NOT EXISTS "${style}")
    message(FATAL_ERROR "${style} is missing")
endif()

# Found when the test runs, so a new file is checked without configuring again.
set(files "")
foreach(folder IN ITEMS src tests bench fuzz)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
         "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.hpp")
    list(APPEND files ${found})
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no .cpp or .hpp files under ${SOURCE_DIR}/{src,tests,bench,fuzz}")
endif()
list(SORT files)

execute_process(
    COMMAND "${CLANG_FORMAT}" --version
    OUTPUT_VARIABLE version
    OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(
    COMMAND "${CLANG_FORMAT}" "--style=file:${style}" --dry-run --Werror ${files}
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(result EQUAL 0)
    message(STATUS "${count} files formatted as .clang-format says (${version})")
    return()
endif()

# Each deviation is one "file:line:column: error: ..." line, followed by the
# source line and a caret; the locations alone say where to look.
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning): [^\n]*clang-format-violations[^\n]*"
       violations "${output}")
list(LENGTH violations deviations)
if(deviations EQUAL 0)
    # clang-format failed without finding a deviation: show why.
    message(FATAL_ERROR "${CLANG_FORMAT} failed (${result}):\n${output}")
endif()
set(deviating "")
set(locations "")
foreach(violation IN LISTS violations)
    string(REGEX MATCH "^([^\n]+):([0-9]+):([0-9]+):" location "${violation}")
    string(APPEND locations "  ${CMAKE_MATCH_1}:${CMAKE_MATCH_2}:${CMAKE_MATCH_3}\n")
    list(APPEND deviating "${CMAKE_MATCH_1}")
endforeach()
list(REMOVE_DUPLICATES deviating)
list(LENGTH deviating deviatingCount)
list(JOIN deviating "\n  " fileList)
message(FATAL_ERROR
        "Not as .clang-format has them (${version}): ${deviatingCount} file(s), "
        "${deviations} deviation(s).\n"
        "Files (clang-format -i fixes them):\n  ${fileList}\n"
        "Deviations:\n${locations}")
