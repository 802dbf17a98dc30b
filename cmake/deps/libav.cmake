# AAC encoding into MPEG-4 files.
pkg_check_modules(TAVRINO_LIBAV REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil)
target_link_libraries(TavrinoCore PUBLIC PkgConfig::TAVRINO_LIBAV)
