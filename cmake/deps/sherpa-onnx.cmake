# The speech runtime: sherpa-onnx C API 1.13.8 and its onnxruntime, unpacked by
# scripts/setup from the npm registry. Linked directly; the build tree's rpath
# points at the unpacked folder, and the C API library finds onnxruntime beside
# itself ($ORIGIN).
set(TAVRINO_SHERPA_DIR "${TAVRINO_DEPS_DIR}/npm/sherpa-onnx-linux-x64@1.13.8")
find_library(TAVRINO_SHERPA_LIBRARY NAMES sherpa-onnx-c-api PATHS "${TAVRINO_SHERPA_DIR}" NO_DEFAULT_PATH)
if(NOT TAVRINO_SHERPA_LIBRARY)
  message(FATAL_ERROR "The speech runtime is missing from ${TAVRINO_SHERPA_DIR}: run scripts/setup")
endif()
# Global: the model checker in src/tools links it too.
add_library(Tavrino::SherpaOnnx SHARED IMPORTED GLOBAL)
set_target_properties(Tavrino::SherpaOnnx PROPERTIES IMPORTED_LOCATION "${TAVRINO_SHERPA_LIBRARY}")
target_link_libraries(TavrinoCore PUBLIC Tavrino::SherpaOnnx)
# Where tests and benchmarks find the detector model.
target_compile_definitions(TavrinoCore PUBLIC TAVRINO_DEFAULT_DEPS_DIR="${TAVRINO_DEPS_DIR}")
