# The layering check itself, run with cmake -P: on a copy of SOURCE_DIR/src
# in WORK_DIR it passes as the tree is, and fails, naming the file and the
# include, once one include against the chain is planted in it.
#
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch folder> -P layering_check_test.cmake

foreach(required SOURCE_DIR WORK_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "layering_check_test.cmake needs -D${required}=...")
    endif()
endforeach()
set(check "${SOURCE_DIR}/cmake/LayeringCheck.cmake")
set(copy "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${copy}")
file(MAKE_DIRECTORY "${copy}")
file(COPY "${SOURCE_DIR}/src" DESTINATION "${copy}")

function(run_check result output)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${copy}" -P "${check}"
        RESULT_VARIABLE code
        OUTPUT_VARIABLE out
        ERROR_VARIABLE out)
    set(${result} "${code}" PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

run_check(code out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the unchanged copy of src/ fails the check:\n${out}")
endif()

# Each case: the file that gets the include, the line planted, and what the
# failure must name besides the file.
set(cases
    "platform/clock.hpp|#include \"app/controller.hpp\"|\"app/controller.hpp\""
    "model/text.cpp|#include \"state/app_state.hpp\"|\"state/app_state.hpp\""
    "state/app_state.hpp|#include \"view/launching.hpp\"|\"view/launching.hpp\""
    "app/controller.cpp|#include \"app/ui/tarvo_app.hpp\"|\"app/ui/tarvo_app.hpp\""
    "config/configuration_file.cpp|#include <QString>|<QString>"
    "edit/undo.hpp|#include \"extras/more.hpp\"|extras/ is not in the chain")
set(failures "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 planted)
    list(GET parts 2 named)
    set(target "${copy}/src/${file}")
    if(NOT EXISTS "${target}")
        message(FATAL_ERROR "src/${file} is not there: choose another file for this case")
    endif()
    file(READ "${target}" original)
    file(WRITE "${target}" "${original}\n${planted}\n")
    run_check(code out)
    file(WRITE "${target}" "${original}")
    if(code EQUAL 0)
        string(APPEND failures "  ${planted} in src/${file} passed the check\n")
    elseif(NOT out MATCHES "src/${file}: #include [^\n]*" OR
           NOT CMAKE_MATCH_0 MATCHES "${named}")
        string(APPEND failures
               "  ${planted} in src/${file}: the failure does not name the file and ${named}:\n"
               "${out}\n")
    endif()
endforeach()

if(NOT failures STREQUAL "")
    message(FATAL_ERROR "The layering check let these through:\n${failures}")
endif()
list(LENGTH cases count)
message(STATUS "The layering check refuses each of the ${count} planted includes")
