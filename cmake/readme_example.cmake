# Writes an example of the README, the fenced block after the line
# "<!-- example: NAME -->", as a file of its own for the packages: the very
# text that the tests run. With CRLF set, every line ends in CR LF (a
# batch file for cmd.exe).
#   cmake -DSOURCE=README.md -DNAME=trivia.sh -DOUTPUT=trivia.sh [-DCRLF=ON]
#         -P readme_example.cmake
file(READ "${SOURCE}" readme)
set(marker "<!-- example: ${NAME} -->\n")
string(FIND "${readme}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} has no example ${NAME}")
endif()
string(LENGTH "${marker}" marker_length)
math(EXPR after "${at} + ${marker_length}")
string(SUBSTRING "${readme}" ${after} -1 rest)
# The opening fence, then the block up to the closing one.
string(FIND "${rest}" "\n" fence_end)
math(EXPR block_at "${fence_end} + 1")
string(SUBSTRING "${rest}" ${block_at} -1 rest)
string(FIND "${rest}" "\n```\n" close)
if(fence_end EQUAL -1 OR close EQUAL -1)
  message(FATAL_ERROR "the example ${NAME} of ${SOURCE} has no fences")
endif()
math(EXPR block_length "${close} + 1")
string(SUBSTRING "${rest}" 0 ${block_length} example)
if(CRLF)
  string(REPLACE "\n" "\r\n" example "${example}")
endif()
file(WRITE "${OUTPUT}.new" "${example}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
