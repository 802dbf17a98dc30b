# Browser tests of the audience pages: Node scripts in tests/web/ drive
# Debian's chromium through puppeteer-core (installed by scripts/setup --tests) against
# the real audience server, run by a small program on a free loopback port. The
# browser keeps its files in a home of the test's own (tavrino_own_home).
find_program(TAVRINO_NODE node)
find_program(TAVRINO_CHROMIUM NAMES chromium chromium-browser)

add_executable(tavrino_page_test_server ${CMAKE_CURRENT_SOURCE_DIR}/web/PageTestServer.cpp)
target_link_libraries(tavrino_page_test_server PRIVATE TavrinoCore)

tavrino_test_timeout(page_timeout 600)
file(GLOB TAVRINO_PAGE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.test.js)
foreach(script ${TAVRINO_PAGE_TESTS})
  get_filename_component(name ${script} NAME)
  string(REPLACE ".test.js" "" name ${name})
  add_test(NAME pages.${name} COMMAND tavrino_own_home ${TAVRINO_NODE} ${script})
  set_tests_properties(pages.${name} PROPERTIES
    TIMEOUT ${page_timeout}
    ENVIRONMENT "TAVRINO_PAGE_SERVER=$<TARGET_FILE:tavrino_page_test_server>;TAVRINO_WEB_MODULES=${TAVRINO_DEPS_DIR}/web-tests/node_modules;TAVRINO_CHROMIUM=${TAVRINO_CHROMIUM};TAVRINO_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/audience;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/pages;TAVRINO_PAGES=${PROJECT_SOURCE_DIR}/resources/web")
endforeach()
