# Text-language estimate of the glossary import: cld2 (Debian: libcld2-dev),
# which ships no pkg-config file.
find_path(CLD2_INCLUDE_DIR cld2/public/compact_lang_det.h REQUIRED)
find_library(CLD2_LIBRARY NAMES cld2 REQUIRED)
target_include_directories(TavrinoCore PRIVATE ${CLD2_INCLUDE_DIR})
target_link_libraries(TavrinoCore PUBLIC ${CLD2_LIBRARY})
