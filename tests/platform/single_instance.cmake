# One Tarvo per user: real starts of a helper program that holds only the guard.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)

add_executable(single_instance_helper ${CMAKE_CURRENT_LIST_DIR}/single_instance_helper.cpp)
target_link_libraries(single_instance_helper PRIVATE tarvo_platform_linux tarvo_warnings)

add_executable(single_instance_tests ${CMAKE_CURRENT_LIST_DIR}/single_instance_test.cpp)
target_link_libraries(single_instance_tests
    PRIVATE tarvo_platform_linux tarvo_quick_hand_over GTest::gtest tarvo_warnings)
target_compile_definitions(single_instance_tests PRIVATE
    TARVO_SINGLE_INSTANCE_HELPER="$<TARGET_FILE:single_instance_helper>")
add_dependencies(single_instance_tests single_instance_helper)
# Tests that need root to act as a second user are skipped without it.
gtest_discover_tests(single_instance_tests DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT 120 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
