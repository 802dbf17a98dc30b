# A second process for the settings tests (round trips, the real keychain).
add_executable(tavrino_settings_helper ${PROJECT_SOURCE_DIR}/tests/support/programs/SettingsHelper.cpp)
target_link_libraries(tavrino_settings_helper PRIVATE TavrinoCore)
add_dependencies(${TEST_TARGET} tavrino_settings_helper)
target_compile_definitions(${TEST_TARGET} PRIVATE
  TAVRINO_SETTINGS_HELPER="$<TARGET_FILE:tavrino_settings_helper>")
