# The installed program itself is started by the test: it is built first and
# found by its path.
add_dependencies(${TEST_TARGET} Tavrino)
target_compile_definitions(${TEST_TARGET} PRIVATE TAVRINO_APP_BINARY="$<TARGET_FILE:Tavrino>")
target_link_libraries(${TEST_TARGET} PRIVATE Qt6::DBus)
# The session-logout test runs an X session manager of its own (libSM, libICE).
target_link_libraries(${TEST_TARGET} PRIVATE SM ICE)
