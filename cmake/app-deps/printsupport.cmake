# Qt Print Support: printing QR posters (share/Poster).
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
target_link_libraries(TavrinoApp ${scope} Qt6::PrintSupport)
