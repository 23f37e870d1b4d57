# Shared warning flags for our own targets.
function(ravu_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# ravu_test_program(<target>)
# A test program, linked without debug info unless RAVU_TEST_DEBUG_INFO is on.
function(ravu_test_program target)
  if(NOT RAVU_TEST_DEBUG_INFO)
    target_link_options(${target} PRIVATE -Wl,--strip-debug)
  endif()
endfunction()

# ravu_add_qtest(<name> SOURCES <files...> [LIBS <libs...>] [LABELS <labels...>] [TIMEOUT <s>])
# A Qt Test executable registered with CTest. Tests run under the headless
# session that scripts/test prepares (Xvfb, D-Bus, PulseAudio).
function(ravu_add_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  ravu_warnings(${name})
  ravu_test_program(${name})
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
  ravu_engine_module_beside(${name})
endfunction()

# ravu_engine_module_beside(<target>)
# The SIP engine module, linked into the folder of the target's binary, where
# the program's loader finds it as it does beside the program. One link per
# folder, made by a target of its own.
function(ravu_engine_module_beside target)
  set(module ravu-sipengine-linphone)
  string(MD5 key "${CMAKE_CURRENT_BINARY_DIR}")
  set(link_target ravu_engine_module_${key})
  if(NOT TARGET ${link_target})
    set(link ${CMAKE_CURRENT_BINARY_DIR}/${CMAKE_SHARED_MODULE_PREFIX}${module}${CMAKE_SHARED_MODULE_SUFFIX})
    add_custom_command(OUTPUT ${link}
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${module}> ${link}
      DEPENDS ${module} VERBATIM)
    add_custom_target(${link_target} DEPENDS ${link})
  endif()
  add_dependencies(${target} ${link_target})
endfunction()

# ravu_add_deployment(<target> <STATIC|OBJECT> <deployment.ini> [<files the CAs are made from>...])
# The deployment built into the program: the INI file and the five CA
# certificate resources written from its caFiles, with the two functions
# that deployment.cpp calls to reach them. The repository's local
# deployment reads its CA from the local service's folder at run time
# instead, since that CA exists only once the service has run.
function(ravu_add_deployment target type ini)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(names AddTrustExternalCARoot AddTrustExternalCARoot_2015 COMODOHigh-AssuranceSecureServerCA
      COMODOHigh-AssuranceSecureServerCA_2015 ComodoRSADomainValidationSecureServerCA_2015)
  set(crts "")
  set(qrc "<RCC>\n    <qresource prefix=\"/\">\n        <file alias=\"deployment/deployment.ini\">${ini}</file>\n")
  foreach(name ${names})
    list(APPEND crts ${root}/certificate/certificate/${name}.crt)
    string(APPEND qrc "        <file>certificate/certificate/${name}.crt</file>\n")
  endforeach()
  string(APPEND qrc "    </qresource>\n</RCC>\n")
  file(MAKE_DIRECTORY ${root}/certificate/certificate)
  file(CONFIGURE OUTPUT ${root}/${target}.qrc CONTENT "${qrc}")

  # the CA files as the deployment names them, so that a changed CA is
  # picked up
  set(cas "")
  get_filename_component(dir ${ini} DIRECTORY)
  if(EXISTS ${ini})
    file(STRINGS ${ini} line REGEX "^caFiles[ \t]*=")
  endif()
  if(line)
    string(REGEX REPLACE "^caFiles[ \t]*=([^;]*).*$" "\\1" line "${line}")
    string(REPLACE "," ";" line "${line}")
    foreach(ca ${line})
      string(STRIP "${ca}" ca)
      if(NOT IS_ABSOLUTE "${ca}")
        set(ca ${dir}/${ca})
      endif()
      if(EXISTS ${ca})
        list(APPEND cas ${ca})
      endif()
    endforeach()
  endif()
  add_custom_command(OUTPUT ${crts}
    COMMAND ${CMAKE_COMMAND} -DDEPLOYMENT=${ini} -DOUT_DIR=${root}/certificate/certificate
            -P ${PROJECT_SOURCE_DIR}/src/certificate/make-certificates.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/src/certificate/make-certificates.cmake ${ini} ${cas} ${ARGN}
    COMMENT "Writing the CA certificates of ${target}" VERBATIM)

  get_filename_component(local ${PROJECT_SOURCE_DIR}/deploy/local.ini REALPATH)
  get_filename_component(given ${ini} REALPATH)
  if(given STREQUAL local)
    set(isLocal true)
  else()
    set(isLocal false)
  endif()
  file(CONFIGURE OUTPUT ${root}/${target}.cpp CONTENT
"// Written by the build: the deployment this program is built with.
#include <QtGlobal>

void initBuiltInDeploymentResources()
{
    Q_INIT_RESOURCE(${target});
}

bool builtInDeploymentIsLocal()
{
    return ${isLocal};
}
")
  qt5_add_resources(resources ${root}/${target}.qrc)
  add_library(${target} ${type} ${root}/${target}.cpp ${resources} ${crts})
  target_link_libraries(${target} PUBLIC Qt5::Core)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
