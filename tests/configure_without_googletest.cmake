# A packager's configuration: -DBUILD_TESTING=OFF on a host without
# GoogleTest must configure the program. GoogleTest is hidden from
# find_package, so a test directory that still asked for it would fail.
#   cmake -DSOURCE=<tree> -DSCRATCH=<dir> -DGENERATOR=<gen> -P this-file
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}" -G "${GENERATOR}"
          -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
          -DCMAKE_BUILD_TYPE=Release
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without GoogleTest failed:\n${output}")
endif()
