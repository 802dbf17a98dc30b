# The download figures need the loopback fake peer of the tests.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FakeHttpServer.cpp
                               ${PROJECT_SOURCE_DIR}/tests/support/FakeHttpServer.h)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
