# The search benchmark at a small depth as a ctest check. For a depth limit the search does
# not depend on time, so its node total is a signature of the build: programs that must
# search alike (host and ARM; the two Windows programs) give the same total.
#
# Each build records its total as ENGINE_SIGNATURE_DIR/<label>.total. A build configured
# with ENGINE_SIGNATURE_PARTNER=<label of another build> also compares its total with that
# build's record, which must be there already (run the partner's ctest first). Labels:
# host, arm, win32, win64 (ENGINE_SIGNATURE_LABEL to choose another).
set(ENGINE_SIGNATURE_DIR ${CMAKE_BINARY_DIR}/signature CACHE PATH
    "Folder where the builds record their benchmark node totals")
set(ENGINE_SIGNATURE_PARTNER "" CACHE STRING
    "Label of the build whose benchmark node total this build must equal")
set(ENGINE_SIGNATURE_DEPTH 6 CACHE STRING "Search depth of the signature benchmark")

if(WIN32)
  string(REPLACE "engine_" "" signature_label_default ${engine_name})
elseif(CMAKE_CROSSCOMPILING)
  set(signature_label_default ${CMAKE_SYSTEM_PROCESSOR})
else()
  set(signature_label_default host)
endif()
set(ENGINE_SIGNATURE_LABEL ${signature_label_default} CACHE STRING
    "Name under which this build records its benchmark node total")

set(signature_arguments --depth ${ENGINE_SIGNATURE_DEPTH} --engine "${engine_command}"
    --record ${ENGINE_SIGNATURE_DIR}/${ENGINE_SIGNATURE_LABEL}.total)
if(ENGINE_SIGNATURE_PARTNER)
  list(APPEND signature_arguments --expect ${ENGINE_SIGNATURE_DIR}/${ENGINE_SIGNATURE_PARTNER}.total)
endif()
add_test(NAME bench_signature
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/tools/bench ${signature_arguments})
set_tests_properties(bench_signature PROPERTIES
  TIMEOUT 900
  ENVIRONMENT "ENGINE_PLATFORM=${engine_platform};PYTHONDONTWRITEBYTECODE=1")
list(APPEND engine_tests bench_signature)
