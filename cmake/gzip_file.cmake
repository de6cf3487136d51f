# Compresses a file as Debian keeps manual pages and changelogs: gzip -9
# with no name or time stamp in its header (-n), so that every build of
# the package holds the same bytes.
#   cmake -DSOURCE=varnex.1 -DOUTPUT=varnex.1.gz -DGZIP=/usr/bin/gzip
#         -P gzip_file.cmake
execute_process(COMMAND "${GZIP}" -9nc "${SOURCE}"
                OUTPUT_FILE "${OUTPUT}.new" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${SOURCE}: ${status}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
