# Audio capture: Qt Multimedia for devices and input (its PulseAudio backend
# pulls in Qt Gui libraries, but nothing here opens a window), libsoxr for the
# streaming conversion to 16 kHz.
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
target_link_libraries(TavrinoCore PUBLIC Qt6::Multimedia PkgConfig::SOXR)
# The sound server's default input is read from the server itself.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
target_link_libraries(TavrinoCore PUBLIC PkgConfig::PULSE)
# Voice processing (noise suppression, gain control, high-pass filter) of the
# main input: the WebRTC audio-processing library.
pkg_check_modules(WEBRTC_APM REQUIRED IMPORTED_TARGET webrtc-audio-processing)
target_link_libraries(TavrinoCore PRIVATE PkgConfig::WEBRTC_APM)
