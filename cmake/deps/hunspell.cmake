# English-word test of the sound-alike corrector: hunspell with the en-US
# dictionary (Debian: libhunspell-dev, hunspell-en-us).
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
target_link_libraries(TavrinoCore PUBLIC PkgConfig::HUNSPELL)
