# libqrencode: QR codes for the audience addresses (share/QrCode).
find_package(PkgConfig REQUIRED)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
target_link_libraries(TavrinoApp ${scope} PkgConfig::QRENCODE)
