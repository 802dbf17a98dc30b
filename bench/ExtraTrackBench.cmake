# The pack figures use the tiny generated pack models of the tests, and the
# routing needs the speech-pack store.
target_compile_definitions(${name} PRIVATE
  TAVRINO_PACK_GENERATOR="${PROJECT_SOURCE_DIR}/tests/fixtures/audio/make_pack_models.py")
