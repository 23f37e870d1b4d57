# Shared warning flags for our own targets.
function(ravu_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# ravu_add_qtest(<name> SOURCES <files...> [LIBS <libs...>] [LABELS <labels...>] [TIMEOUT <s>])
# A Qt Test executable registered with CTest. Tests run under the headless
# session that scripts/test prepares (Xvfb, D-Bus, PulseAudio).
function(ravu_add_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  ravu_warnings(${name})
  # A fresh home per run: tests running side by side never share the settings
  # file or the data folders that test mode puts under the home.
  add_test(NAME ${name}
           COMMAND sh -c "h=\$(mktemp -d) || exit 1; HOME=\"\$h\" \"\$@\"; rc=\$?; rm -rf \"\$h\"; exit \$rc"
                   sh $<TARGET_FILE:${name}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RAVU_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};RAVU_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
