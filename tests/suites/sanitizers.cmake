# In a build with the sanitizers (scripts/test-sanitized) only:
# - the leak suppressions hide nothing of ours. A helper program loses blocks
#   of its own on Qt's D-Bus thread, with the bus library's and Qt D-Bus's
#   frames on their stacks, and the test runs it under the suppression file;
# - every report of a program reaches the run's collection step, also one of
#   undefined behaviour from a program whose output nobody shows: a helper
#   program does one faulty thing under the run's options.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[a-z,]*address")
  find_package(Qt6 REQUIRED COMPONENTS DBus)
  set(dbus_leaks_sources ${CMAKE_CURRENT_SOURCE_DIR}/support/programs/DBusThreadLeaks.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/PrivateBus.cpp)
  add_executable(tavrino_dbus_thread_leaks ${dbus_leaks_sources})
  tavrino_autogen_tracks_sources(tavrino_dbus_thread_leaks ${dbus_leaks_sources})
  target_include_directories(tavrino_dbus_thread_leaks PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(tavrino_dbus_thread_leaks PRIVATE Qt6::DBus ${CMAKE_DL_LIBS})

  add_executable(tavrino_sanitizer_faults ${CMAKE_CURRENT_SOURCE_DIR}/support/programs/SanitizerFaults.cpp)

  add_executable(test_sanitizers ${CMAKE_CURRENT_SOURCE_DIR}/suites/LeakSuppressionsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/suites/SanitizerReportsTest.cpp)
  target_link_libraries(test_sanitizers PRIVATE tavrino_test_main)
  add_dependencies(test_sanitizers tavrino_dbus_thread_leaks tavrino_sanitizer_faults)
  target_compile_definitions(test_sanitizers PRIVATE
    TAVRINO_DBUS_THREAD_LEAKS="$<TARGET_FILE:tavrino_dbus_thread_leaks>"
    TAVRINO_SANITIZER_FAULTS="$<TARGET_FILE:tavrino_sanitizer_faults>")
  tavrino_test_timeout(sanitizers_discovery_timeout 60)
  tavrino_test_timeout(sanitizers_test_timeout 300)
  gtest_discover_tests(test_sanitizers DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${sanitizers_discovery_timeout}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "${TAVRINO_TEST_SCALE_ENV}"
    TIMEOUT ${sanitizers_test_timeout})
endif()
