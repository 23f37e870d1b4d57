# Writes the five CA certificate resources from the deployment built into the
# program: the files its [tls] caFiles names (relative to the deployment
# file), one per resource in order, any beyond the fifth added to the last.
# A resource with no file behind it is written empty. Nothing is taken from
# anywhere but the deployment.
#   cmake -DDEPLOYMENT=<ini> -DOUT_DIR=<dir> -P make-certificates.cmake
set(names
  AddTrustExternalCARoot
  AddTrustExternalCARoot_2015
  COMODOHigh-AssuranceSecureServerCA
  COMODOHigh-AssuranceSecureServerCA_2015
  ComodoRSADomainValidationSecureServerCA_2015)

file(MAKE_DIRECTORY ${OUT_DIR})
get_filename_component(base ${DEPLOYMENT} DIRECTORY)
set(ca_list "")
file(STRINGS ${DEPLOYMENT} lines)
set(section "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^\\[(.*)\\]$")
    set(section "${CMAKE_MATCH_1}")
  elseif(section STREQUAL "tls" AND line MATCHES "^caFiles[ \t]*=(.*)$")
    string(REGEX REPLACE "[ \t]*;.*$" "" value "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" ca_list "${value}")
  endif()
endforeach()

foreach(slot RANGE 4)
  set(pem${slot} "")
endforeach()
set(index 0)
foreach(ca IN LISTS ca_list)
  string(STRIP "${ca}" ca)
  if(ca STREQUAL "")
    continue()
  endif()
  if(NOT IS_ABSOLUTE "${ca}")
    set(ca "${base}/${ca}")
  endif()
  if(index GREATER 4)
    set(slot 4)
  else()
    set(slot ${index})
  endif()
  math(EXPR index "${index} + 1")
  if(NOT EXISTS "${ca}")
    message(STATUS "CA file ${ca} of the deployment is not there; its resource stays empty")
    continue()
  endif()
  file(READ "${ca}" pem)
  string(APPEND pem${slot} "${pem}")
endforeach()

foreach(slot RANGE 4)
  list(GET names ${slot} name)
  file(WRITE ${OUT_DIR}/${name}.crt "${pem${slot}}")
endforeach()
