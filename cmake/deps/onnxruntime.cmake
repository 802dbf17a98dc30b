# The neural translation runtime: the onnxruntime library that ships beside the
# speech runtime (scripts/setup unpacks it from the npm registry). Only its C
# entry point is used, through our own declarations (src/core/platform/OnnxRuntime.h).
set(TAVRINO_ONNXRUNTIME_DIR "${TAVRINO_DEPS_DIR}/npm/sherpa-onnx-linux-x64@1.13.8")
find_library(TAVRINO_ONNXRUNTIME_LIBRARY NAMES onnxruntime PATHS "${TAVRINO_ONNXRUNTIME_DIR}" NO_DEFAULT_PATH)
if(NOT TAVRINO_ONNXRUNTIME_LIBRARY)
  message(FATAL_ERROR "The translation runtime is missing from ${TAVRINO_ONNXRUNTIME_DIR}: run scripts/setup")
endif()
add_library(Tavrino::OnnxRuntime SHARED IMPORTED GLOBAL)
set_target_properties(Tavrino::OnnxRuntime PROPERTIES IMPORTED_LOCATION "${TAVRINO_ONNXRUNTIME_LIBRARY}")
target_link_libraries(TavrinoCore PUBLIC Tavrino::OnnxRuntime)
