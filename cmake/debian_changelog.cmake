# Writes the Debian changelog of the package from its template, with
# @VERSION@ and @MAINTAINER@ filled in.
#   cmake -DSOURCE=changelog.in -DOUTPUT=changelog -DVERSION=2.0.0
#         -DMAINTAINER="Name <address>" -P debian_changelog.cmake
configure_file("${SOURCE}" "${OUTPUT}.new" @ONLY)
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
