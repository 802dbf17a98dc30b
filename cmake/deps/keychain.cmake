# QtKeychain (Secret Service on Linux): where the settings keep their secrets.
find_package(Qt6Keychain REQUIRED)
target_link_libraries(TavrinoCore PUBLIC qt6keychain)
