target_compile_definitions(${name} PRIVATE TAVRINO_BENCH_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
# The test support's free port: free on every address the server binds.
target_link_libraries(${name} PRIVATE tavrino_test_main)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
