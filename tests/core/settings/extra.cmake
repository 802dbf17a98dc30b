# A second process for the settings tests (round trips, the real keychain).
add_executable(tavrino_settings_helper ${PROJECT_SOURCE_DIR}/tests/support/programs/SettingsHelper.cpp)
target_link_libraries(tavrino_settings_helper PRIVATE TavrinoCore)
add_dependencies(${TEST_TARGET} tavrino_settings_helper)
target_compile_definitions(${TEST_TARGET} PRIVATE
  TAVRINO_SETTINGS_HELPER="$<TARGET_FILE:tavrino_settings_helper>")

# A file system without hard links (as vfat and many network shares), passed
# through FUSE to a folder; the settings tests mount it in a private mount
# namespace. Left out where libfuse3 is not installed (scripts/setup --tests
# installs it); those tests then skip.
pkg_check_modules(TAVRINO_FUSE3 IMPORTED_TARGET fuse3)
if(TAVRINO_FUSE3_FOUND)
  add_executable(tavrino_no_hard_links_fs ${PROJECT_SOURCE_DIR}/tests/support/programs/NoHardLinksFs.cpp)
  target_link_libraries(tavrino_no_hard_links_fs PRIVATE PkgConfig::TAVRINO_FUSE3)
  add_dependencies(${TEST_TARGET} tavrino_no_hard_links_fs)
  target_compile_definitions(${TEST_TARGET} PRIVATE
    TAVRINO_NO_HARD_LINKS_FS="$<TARGET_FILE:tavrino_no_hard_links_fs>")
else()
  message(STATUS "libfuse3 not found: the settings tests on a file system without hard links skip "
                 "(scripts/setup --tests installs libfuse3-dev)")
endif()
