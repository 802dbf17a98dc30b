# Mouse clicks into the tab as the operator makes them.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(GlossaryTabBench PRIVATE TavrinoApp Qt6::Test)
# The recording controller actions of the settings tests.
target_include_directories(GlossaryTabBench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
