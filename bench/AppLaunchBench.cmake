# The built program itself is started: it is built first and found by its path.
add_dependencies(AppLaunchBench Tavrino)
target_compile_definitions(AppLaunchBench PRIVATE TAVRINO_APP_BINARY="$<TARGET_FILE:Tavrino>")
# Condition waits of the test support.
target_link_libraries(AppLaunchBench PRIVATE tavrino_test_main)
