target_compile_definitions(MarianBench PRIVATE TAVRINO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
