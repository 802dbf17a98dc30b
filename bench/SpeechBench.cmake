target_compile_definitions(SpeechBench PRIVATE TAVRINO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
