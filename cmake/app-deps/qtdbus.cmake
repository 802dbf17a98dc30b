# Qt D-Bus: logind's keep-awake inhibitor and its sleep and wake signal.
find_package(Qt6 REQUIRED COMPONENTS DBus)
target_link_libraries(TavrinoApp ${scope} Qt6::DBus)
