#!/usr/bin/env bash
# Checks the Debian package of varnex: its control fields and files (the
# program, the manual page with the package's version in its header, the
# licence in Debian's copyright file), and
# runs of the program unpacked from it (dpkg -x into a scratch root) on a
# sample system, whose drop files must match those of the build's program.
#
# Usage: tests/package_check.sh PACKAGE.deb|BUILD-DIR VARNEX-SAMPLE VARNEX
#   PACKAGE.deb    the package to check, or
#   BUILD-DIR      a configured and built tree: the package is first made
#                  from it by cpack, in the scratch directory, and
#                  cmake --install of the tree must install the same files
#   VARNEX-SAMPLE  the sample-system generator of that build
#   VARNEX         the build's own program, for the expected files
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 PACKAGE.deb|BUILD-DIR VARNEX-SAMPLE VARNEX" >&2
  exit 2
fi
source=$1
sample=$(realpath "$2")
reference=$(realpath "$3")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnex-package-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package_check: $*" >&2
  exit 1
}

if [ -d "$source" ]; then
  cpack --config "$source/CPackConfig.cmake" -G DEB -B "$scratch/cpack" \
    >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    fail "cpack could not make the package"
  }
  debs=("$scratch"/cpack/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
    fail "cpack made no single .deb: ${debs[*]}"
  deb=${debs[0]}
else
  deb=$source
fi
[ -f "$deb" ] || fail "no package at $deb"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = varnex ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" == *?\<*@*\> ]] ||
  fail "Maintainer is '$(field Maintainer)', not 'Name <address>'"
[ -n "$(field Version)" ] || fail "no Version"
description=$(field Description)
[[ "$description" == *$'\n'* ]] ||
  fail "Description has no long text: '$description'"

# The files, and nothing else: no test program or library slips in.
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected_files=$'./usr/bin/varnex\n./usr/share/doc/varnex/copyright\n./usr/share/man/man1/varnex.1'
[ "$files" = "$expected_files" ] ||
  fail "the package holds:"$'\n'"$files"$'\n'"instead of:"$'\n'"$expected_files"

if [ -d "$source" ]; then
  # A packager's install: the same files under GNUInstallDirs' places.
  cmake --install "$source" --prefix "$scratch/prefix" >"$scratch/install.log" \
    2>&1 || {
    cat "$scratch/install.log" >&2
    fail "cmake --install failed"
  }
  installed_files=$(cd "$scratch/prefix" && find . -type f | sort)
  expected_installed=${expected_files//.\/usr\//./}
  [ "$installed_files" = "$expected_installed" ] ||
    fail "cmake --install installed:"$'\n'"$installed_files"$'\n'"instead of:"$'\n'"$expected_installed"
fi

root=$scratch/root
dpkg -x "$deb" "$root"
installed=$root/usr/bin/varnex
[ -x "$installed" ] || fail "usr/bin/varnex is not executable"

# A dynamically linked program must depend on the C library's package.
if command -v readelf >/dev/null &&
  readelf -d "$installed" | grep -q '(NEEDED)'; then
  [[ "$(field Depends)" == *libc6* ]] ||
    fail "a dynamic program, but Depends is '$(field Depends)'"
fi

# The manual page's header carries the package's version.
header=$(head -n 1 "$root/usr/share/man/man1/varnex.1")
[ "$header" = ".TH VARNEX 1 \"\" \"Varnex $(field Version)\" \"User Commands\"" ] ||
  fail "the manual page's header is '$header', not of version $(field Version)"

# The licence, in Debian's machine-readable copyright format.
copyright=$root/usr/share/doc/varnex/copyright
grep -qx 'Copyright: 2026 The Varnex developers' "$copyright" &&
  grep -qx 'License: Expat' "$copyright" &&
  grep -qx ' Permission is hereby granted, free of charge, to any person obtaining a copy' \
    "$copyright" &&
  grep -qx ' SOFTWARE.' "$copyright" ||
  fail "the copyright file does not hold the MIT licence:"$'\n'"$(cat "$copyright")"

# The manual page formats without a warning.
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$root/usr/share/man/man1/varnex.1" 2>&1)
  [ -z "$warnings" ] || fail "the manual page: $warnings"
fi

# Runs on a sample system, once with the program from the package and once
# with the build's own: the same statuses and the same file bytes.
run_system() {  # run_system DIR PROGRAM
  mkdir -p "$1/max" "$1/door"
  (
    cd "$1"
    "$sample" . 'max\' >/dev/null
    "$2" -q -i -ddoor || exit $?
    cp door/EXITINFO.BBS exit-info-before-door
    cp max/LASTUSER.BBS last-user-before-door
    # A door sets level 80 (CLERK): byte 373 of EXITINFO.BBS, low byte first.
    printf '\120' | dd of=door/EXITINFO.BBS bs=1 seek=373 conv=notrunc \
      status=none
    # -k: the drop files stay, to be compared below.
    "$2" -q -o -k -ddoor || exit $?
    if cmp -s last-user-before-door max/LASTUSER.BBS; then
      echo "the last-user record did not take the door's change" >&2
      exit 1
    fi
    status=0
    "$2" -q -i -pNONE.PRM >/dev/null 2>&1 || status=$?
    [ $status -eq 255 ] || {
      echo "a missing MAX.PRM gave status $status, not 255" >&2
      exit 1
    }
  )
}
run_system "$scratch/installed" "$installed" ||
  fail "the packaged program failed on the sample system"
run_system "$scratch/reference" "$reference" ||
  fail "the build's program failed on the sample system"
for file in exit-info-before-door door/EXITINFO.BBS door/DORINFO1.DEF \
  max/LASTUSER.BBS; do
  cmp -s "$scratch/installed/$file" "$scratch/reference/$file" ||
    fail "$file differs between the packaged and the built program"
done
[ "$(stat -c %s "$scratch/installed/door/EXITINFO.BBS")" -eq 1493 ] ||
  fail "EXITINFO.BBS is not 1493 bytes"

echo "package_check: $(basename "$deb") is good"
