# The QR codes the output tab shows are read back with the same reader as the
# share tests.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/share/QrReader.cpp)
# Windows are asked to close as the window manager asks, over the X connection.
find_library(TAVRINO_XCB_LIBRARY xcb REQUIRED)
target_link_libraries(${TEST_TARGET} PRIVATE ${TAVRINO_XCB_LIBRARY})

# Screenshots of the tabs in light and dark, and of the glossary tab, under
# Xvfb (real X windows and fonts); the plain offscreen run leaves them out.
tavrino_xvfb_test(settingsui.Xvfb 1920x1080x24 300
  "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/settings"
  $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=Xvfb*)
tavrino_xvfb_test(settingsui.GlossaryXvfb 1920x1080x24 300
  "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/settings"
  $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=GlossaryXvfb*)
