# The QR code the panel shows is read back with the same reader as the share
# tests.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/share/QrReader.cpp)

# Screenshots of the control panel and the status-area menu under a real X server.
tavrino_xvfb_test(panel.Xvfb 1280x1024x24 180
  "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/panel"
  $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=Xvfb*)
