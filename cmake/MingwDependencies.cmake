# What the Windows build takes from the host instead of find_package, which
# finds only the host's Linux libraries: GoogleTest built from Debian's source
# package (googletest) with the cross compiler, and the JSON library, which
# is headers only, from a copy of its headers (the host's /usr/include itself
# would bring the host's C library headers into the Windows build).
if(TARVO_BUILD_TESTS)
    set(TARVO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
    if(NOT EXISTS ${TARVO_GOOGLETEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "No GoogleTest sources in ${TARVO_GOOGLETEST_SOURCE}: "
                            "tools/install-deps --windows installs them (googletest)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${TARVO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Its own sources are not held to the project's warnings.
    foreach(target gtest gtest_main)
        set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    endforeach()
endif()

find_path(TARVO_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARVO_JSON_INCLUDE)
    message(FATAL_ERROR "No nlohmann/json.hpp: tools/install-deps installs it (nlohmann-json3-dev)")
endif()
file(COPY ${TARVO_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${CMAKE_BINARY_DIR}/host-headers)

# The Wine prefix the tests run in, made now rather than by the first test
# program that runs (the build runs them to list their tests), which would
# wait the half minute it may take.
if(TARVO_BUILD_TESTS)
    message(STATUS "Preparing the Wine prefix ${CMAKE_BINARY_DIR}/wine")
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --prepare
                    RESULT_VARIABLE TARVO_WINE_PREPARED)
    if(NOT TARVO_WINE_PREPARED EQUAL 0)
        message(FATAL_ERROR "No Wine prefix could be made: tools/install-deps --windows "
                            "installs Wine")
    endif()
endif()
