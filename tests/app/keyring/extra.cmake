# The installed program itself, and the settings helper that seeds and reads
# its keychain items, both started by the test and found by their paths.
add_dependencies(${TEST_TARGET} Tavrino tavrino_settings_helper)
target_compile_definitions(${TEST_TARGET} PRIVATE TAVRINO_APP_BINARY="$<TARGET_FILE:Tavrino>"
  TAVRINO_SETTINGS_HELPER="$<TARGET_FILE:tavrino_settings_helper>")
target_link_libraries(${TEST_TARGET} PRIVATE Qt6::DBus)
