# Tokeniser of the on-device neural translation models: SentencePiece
# (Debian: libsentencepiece-dev, pkg-config name "sentencepiece").
find_package(PkgConfig REQUIRED)
pkg_check_modules(SENTENCEPIECE REQUIRED IMPORTED_TARGET sentencepiece)
target_link_libraries(TavrinoCore PUBLIC PkgConfig::SENTENCEPIECE)
