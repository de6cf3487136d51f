# Writes the Debian package's copyright file (the machine-readable format)
# from LICENSE, so that the licence's words stand in one file.
#   cmake -DSOURCE=LICENSE -DOUTPUT=copyright -P debian_copyright.cmake
file(READ "${SOURCE}" licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" holder_line "${licence}")
set(holder "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" terms_at)
if(holder STREQUAL "" OR terms_at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} is not the MIT licence this script knows")
endif()
string(SUBSTRING "${licence}" ${terms_at} -1 terms)
string(STRIP "${terms}" terms)
# Continuation lines begin with a blank; an empty line is written " .".
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE "${OUTPUT}.new"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: varnex\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  " ${terms}\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
