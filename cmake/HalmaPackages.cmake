# What the build's parts need from the Debian packages of scripts/packages.txt.
#
# scripts/setup.sh installs every listed package, so on a machine set up by it a part that finds
# its package missing is a fault, not a choice: with HALMA_REQUIRE_ALL (./run.sh and CI turn it
# on) the configure stops and names the package; without it the part is left out with a warning,
# so that a developer without the package still builds and tests the rest. A part is left out on
# purpose with its own option (HALMA_JNI, HALMA_SDL, HALMA_MQTT, HALMA_BENCH), never by a package
# that happens to be missing.
#
# The tests' side of the same rule: a test that finds a package missing when it runs skips
# itself through tests/support/MissingPackage.h (C++) or tests/support/skip.sh (scripts), which
# fail it instead when the environment has HALMA_REQUIRE_ALL=1.

# A first configure takes it from the environment, as the tests do (a build the tests make for
# themselves, such as the fuzz run's, then holds the same rule).
set(halma_require_all_default OFF)
if(DEFINED ENV{HALMA_REQUIRE_ALL} AND NOT "$ENV{HALMA_REQUIRE_ALL}" MATCHES "^(|0)$")
  set(halma_require_all_default ON)
endif()
option(HALMA_REQUIRE_ALL
  "Stop the configure where a package of scripts/packages.txt is missing, instead of leaving its part out"
  ${halma_require_all_default})

set(halma_package_list ${CMAKE_CURRENT_LIST_DIR}/../scripts/packages.txt)
file(STRINGS ${halma_package_list} halma_package_lines)
set(HALMA_LISTED_PACKAGES)
foreach(line IN LISTS halma_package_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    list(APPEND HALMA_LISTED_PACKAGES ${line})
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${halma_package_list})

# halma_package_missing(PACKAGE WHAT [OPTION])
# Says that WHAT cannot be built because PACKAGE is missing, and stops the configure under
# HALMA_REQUIRE_ALL. OPTION is the option that leaves WHAT out on purpose. The caller leaves the
# part out when this returns.
function(halma_package_missing package what)
  if(NOT package IN_LIST HALMA_LISTED_PACKAGES)
    message(FATAL_ERROR "${what} needs the package ${package}, which scripts/packages.txt does "
                        "not list: add it there")
  endif()
  set(choice "")
  if(ARGC GREATER 2)
    set(choice ", or configure with -D${ARGV2}=OFF to build without it")
  endif()
  if(HALMA_REQUIRE_ALL)
    message(FATAL_ERROR "${what} needs the package ${package}, which is not installed: install it "
                        "(scripts/setup.sh installs every package of scripts/packages.txt)${choice}")
  endif()
  message(WARNING "${what} left out: the package ${package} is not installed "
                  "(scripts/setup.sh installs it)${choice}")
endfunction()

# halma_find_program(VARIABLE PROGRAM PACKAGE WHAT [PATHS ...])
# find_program for a program of a listed package; where it is missing, halma_package_missing
# says so (and stops the configure under HALMA_REQUIRE_ALL). VARIABLE then ends in -NOTFOUND.
function(halma_find_program variable program package what)
  find_program(${variable} ${program} ${ARGN})
  if(NOT ${variable})
    halma_package_missing(${package} "${what}")
  endif()
endfunction()
