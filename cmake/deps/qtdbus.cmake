# Qt D-Bus: PackageKit on the system bus installs the apertium pair packages.
find_package(Qt6 REQUIRED COMPONENTS DBus)
target_link_libraries(TavrinoCore PUBLIC Qt6::DBus)
