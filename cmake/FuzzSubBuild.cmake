# The fuzz targets need clang and libFuzzer while the main build may use GCC:
# this builds them in a clang sub-build of this same source tree, inside the
# build tree, and runs the configuration reader's, the configuration
# writer's and the icon readers' fuzzers for a few seconds each as tests.
#
# Run as a script (cmake -P) this file is that test: it seeds a fresh corpus
# in the build tree from the files of the given folders that match PATTERN
# (default *.cfg) and runs the fuzzer on it.

if(CMAKE_SCRIPT_MODE_FILE)
    foreach(required FUZZER WORK_DIR SECONDS)
        if(NOT DEFINED ${required})
            message(FATAL_ERROR "FuzzSubBuild.cmake as a script needs -D${required}=...")
        endif()
    endforeach()
    if(NOT EXISTS "${FUZZER}")
        message(FATAL_ERROR "${FUZZER} is missing: build the project first")
    endif()

    # A fresh corpus each run, so every run starts from the same seeds and
    # the folder cannot grow without bound; only this run's findings are kept.
    set(corpus "${WORK_DIR}/corpus")
    set(artifacts "${WORK_DIR}/artifacts")
    file(REMOVE_RECURSE "${corpus}" "${artifacts}")
    file(MAKE_DIRECTORY "${corpus}" "${artifacts}")
    set(seeds 0)
    foreach(kind IN ITEMS seed fixture)
        string(TOUPPER "${kind}_DIR" variable)
        set(dir "${${variable}}")
        if(NOT dir OR NOT IS_DIRECTORY "${dir}")
            continue()
        endif()
        if(NOT DEFINED PATTERN)
            set(PATTERN "*.cfg")
        endif()
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/${PATTERN}")
        foreach(file IN LISTS files)
            # Flattened and prefixed, so fixtures in subfolders and seeds of
            # the same name do not overwrite each other.
            string(REPLACE "/" "_" flat "${file}")
            file(COPY_FILE "${dir}/${file}" "${corpus}/${kind}-${flat}")
            math(EXPR seeds "${seeds} + 1")
        endforeach()
    endforeach()
    message(STATUS "Fuzzing for ${SECONDS} s from ${seeds} seed files")

    execute_process(
        COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -print_final_stats=1
                "-artifact_prefix=${artifacts}/" "${corpus}"
        WORKING_DIRECTORY "${WORK_DIR}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The fuzzer failed (${result}); the input it kept is in ${artifacts}")
    endif()
    return()
endif()

find_program(TARVO_CLANGXX clang++ DOC "clang++ for the fuzz sub-build")
if(NOT TARVO_CLANGXX)
    message(STATUS "Fuzzing: clang++ not found, so no fuzz sub-build and no fuzz test")
    return()
endif()

# Whether this clang links libFuzzer with the sanitizers, asked once per
# compiler: the answer is cached with the compiler it is for.
if(NOT "${TARVO_FUZZ_PROBED_WITH}" STREQUAL "${TARVO_CLANGXX}")
    set(probe_dir "${CMAKE_BINARY_DIR}/fuzz-probe")
    file(MAKE_DIRECTORY "${probe_dir}")
    file(WRITE "${probe_dir}/probe.cpp"
         "#include <cstddef>\n#include <cstdint>\n"
         "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) "
         "{ return 0; }\n")
    execute_process(
        COMMAND "${TARVO_CLANGXX}" -fsanitize=fuzzer,address,undefined probe.cpp -o probe
        WORKING_DIRECTORY "${probe_dir}"
        RESULT_VARIABLE probe_result
        OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
        set(probe_works ON)
    else()
        set(probe_works OFF)
    endif()
    set(TARVO_FUZZ_LIBFUZZER_WORKS ${probe_works} CACHE INTERNAL "clang links libFuzzer")
    set(TARVO_FUZZ_PROBED_WITH "${TARVO_CLANGXX}" CACHE INTERNAL "clang that was probed")
    file(REMOVE_RECURSE "${probe_dir}")
endif()
if(NOT TARVO_FUZZ_LIBFUZZER_WORKS)
    message(STATUS "Fuzzing: ${TARVO_CLANGXX} cannot link libFuzzer with ASan and UBSan "
                   "(clang's runtime libraries missing?), so no fuzz test")
    return()
endif()

include(ExternalProject)

set(fuzz_binary_dir "${CMAKE_BINARY_DIR}/fuzz-clang")
set(fuzzer "${fuzz_binary_dir}/fuzz/config_reader_fuzz")
set(icon_fuzzer "${fuzz_binary_dir}/fuzz/icon_reader_fuzz")
set(writer_fuzzer "${fuzz_binary_dir}/fuzz/config_writer_fuzz")

# Only the fuzzer is built, with its output in log files shown on failure, so
# the main build stays quiet. BUILD_ALWAYS hands every build to the sub-build's
# own dependency check, which sees changed sources.
ExternalProject_Add(tarvo_fuzz_build
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${fuzz_binary_dir}"
    PREFIX "${CMAKE_BINARY_DIR}/fuzz-clang-steps"
    CMAKE_CACHE_ARGS
        "-DCMAKE_CXX_COMPILER:FILEPATH=${TARVO_CLANGXX}"
        "-DCMAKE_BUILD_TYPE:STRING=RelWithDebInfo"
        "-DTARVO_BUILD_FUZZ:BOOL=ON"
        "-DTARVO_BUILD_TESTS:BOOL=OFF"
        "-DTARVO_BUILD_BENCH:BOOL=OFF"
        "-DTARVO_BUILD_APP:BOOL=OFF"
        "-DTARVO_WERROR:BOOL=${TARVO_WERROR}"
    BUILD_COMMAND "${CMAKE_COMMAND}" --build "${fuzz_binary_dir}" --target config_reader_fuzz
                  icon_reader_fuzz config_writer_fuzz
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${fuzzer}" "${icon_fuzzer}" "${writer_fuzzer}"
    INSTALL_COMMAND ""
    LOG_CONFIGURE ON
    LOG_BUILD ON
    LOG_OUTPUT_ON_FAILURE ON)

add_test(NAME config_reader_fuzz_smoke
    COMMAND "${CMAKE_COMMAND}"
            "-DFUZZER=${fuzzer}"
            "-DWORK_DIR=${CMAKE_BINARY_DIR}/fuzz-smoke"
            "-DSEED_DIR=${PROJECT_SOURCE_DIR}/fuzz/corpus"
            "-DFIXTURE_DIR=${PROJECT_SOURCE_DIR}/tests/support/fixtures"
            -DSECONDS=5
            -P "${CMAKE_CURRENT_LIST_FILE}")
set_tests_properties(config_reader_fuzz_smoke PROPERTIES
    LABELS fuzz
    TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")

# The icon readers, from the icon fixtures.
add_test(NAME icon_reader_fuzz_smoke
    COMMAND "${CMAKE_COMMAND}"
            "-DFUZZER=${icon_fuzzer}"
            "-DWORK_DIR=${CMAKE_BINARY_DIR}/fuzz-smoke-icons"
            "-DFIXTURE_DIR=${PROJECT_SOURCE_DIR}/tests/support/fixtures/icons"
            "-DPATTERN=*"
            -DSECONDS=3
            -P "${CMAKE_CURRENT_LIST_FILE}")
set_tests_properties(icon_reader_fuzz_smoke PROPERTIES
    LABELS fuzz
    TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")

# The writer, from what the model's setters are given, read back.
add_test(NAME config_writer_fuzz_smoke
    COMMAND "${CMAKE_COMMAND}"
            "-DFUZZER=${writer_fuzzer}"
            "-DWORK_DIR=${CMAKE_BINARY_DIR}/fuzz-smoke-writer"
            "-DSEED_DIR=${PROJECT_SOURCE_DIR}/fuzz/writer_corpus"
            "-DPATTERN=*"
            -DSECONDS=3
            -P "${CMAKE_CURRENT_LIST_FILE}")
set_tests_properties(config_writer_fuzz_smoke PROPERTIES
    LABELS fuzz
    TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
