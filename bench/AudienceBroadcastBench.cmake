target_compile_definitions(${name} PRIVATE TAVRINO_BENCH_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
