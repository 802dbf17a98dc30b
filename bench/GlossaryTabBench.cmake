target_link_libraries(GlossaryTabBench PRIVATE TavrinoApp)
# The recording controller actions of the settings tests.
target_include_directories(GlossaryTabBench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
