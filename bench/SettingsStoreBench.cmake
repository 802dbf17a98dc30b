# The large glossary the tests and the other benchmarks use.
target_include_directories(SettingsStoreBench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
