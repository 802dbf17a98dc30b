# Screenshots of the status-area menu under a real X server.
tavrino_xvfb_test(system.Xvfb 1280x800x24 120
  "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/system"
  $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=Xvfb*)
