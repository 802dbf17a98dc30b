# The generated recognisers are made from the scripts in the source tree.
target_compile_definitions(SpeechRuntimeBench PRIVATE TAVRINO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
