# Copies a text file for the Windows zip: @PROJECT_VERSION@ replaced by the
# version, every line ended by CR LF.
#   cmake -DSOURCE=in -DOUTPUT=out -DVERSION=2.0.0 -P windows_text.cmake
file(READ "${SOURCE}" text)
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
