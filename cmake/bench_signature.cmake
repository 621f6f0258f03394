# The search benchmark at a small depth as a ctest check. For a depth limit the search does
# not depend on time, so its node total is a signature of the search: every build compares
# it with the total committed for its platform in tests/bench_reference.txt.
set(ENGINE_SIGNATURE_DEPTH 6 CACHE STRING "Search depth of the signature benchmark")

add_test(NAME bench_signature
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/tools/bench
          --depth ${ENGINE_SIGNATURE_DEPTH} --engine "${engine_command}"
          --reference ${CMAKE_SOURCE_DIR}/tests/bench_reference.txt --platform ${engine_platform})
set_tests_properties(bench_signature PROPERTIES
  TIMEOUT 900
  ENVIRONMENT "ENGINE_PLATFORM=${engine_platform};PYTHONDONTWRITEBYTECODE=1")
list(APPEND engine_tests bench_signature)
