# Writes the manual page with the version in its header, and with TEXT set
# also the page as plain text with CR LF line ends, for Windows. TITLE is
# the page's title in its header, VARNEX unless given.
#   cmake -DSOURCE=doc/varnex.1 -DOUTPUT=varnex.1 -DVERSION=2.0.0
#         [-DTITLE=VARNEX-SAMPLE] [-DTEXT=VARNEX.TXT -DGROFF=/usr/bin/groff]
#         -P manual_page.cmake
# The source's header names no version, so the page reads well before it
# is built and the version stands only in CMakeLists.txt.
if(NOT TITLE)
  set(TITLE VARNEX)
endif()
file(READ "${SOURCE}" page)
set(head ".TH ${TITLE} 1 \"\" \"Varnex\" ")
string(LENGTH "${head}" head_length)
string(SUBSTRING "${page}" 0 ${head_length} first)
if(NOT first STREQUAL head)
  message(FATAL_ERROR "${SOURCE} does not begin with: ${head}")
endif()
string(SUBSTRING "${page}" ${head_length} -1 rest)
file(WRITE "${OUTPUT}.new"
     ".TH ${TITLE} 1 \"\" \"Varnex ${VERSION}\" ${rest}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")

if(TEXT)
  if(NOT GROFF)
    message(FATAL_ERROR "groff is needed for ${TEXT} (apt install groff-base)")
  endif()
  # Plain characters: no overstrike for bold or underline, no colours.
  execute_process(COMMAND "${GROFF}" -man -Tascii -P-cbou "${OUTPUT}"
                  OUTPUT_VARIABLE text ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "groff could not format ${OUTPUT}: ${status} ${errors}")
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${TEXT}.new" "${text}")
  file(RENAME "${TEXT}.new" "${TEXT}")
endif()
