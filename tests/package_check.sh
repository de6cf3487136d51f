#!/usr/bin/env bash
# Checks the Debian package of varnex: its control fields (a description
# that names every drop file) and files (the program, stripped; the
# sample-system generator, which answers --help; the manual pages,
# compressed, with the package's version in their headers; the licence in
# Debian's copyright file; the changelog; the README and its example door
# script, as the tests run them; the override that tells lintian why the
# program is linked statically), and runs of the programs unpacked from it
# (dpkg -x into a scratch root) on a sample system, whose drop files must
# match those of the build's program. The drop files the description must
# name are the rows of the table of formats, as VARNEX-FORMATS lists them,
# so that a new format missing from it is noticed. Given a .deb, it also
# runs lintian on it, when lintian is there (scripts/package installs it):
# no error and no warning.
#
# Usage: tests/package_check.sh PACKAGE.deb|BUILD-DIR VARNEX-SAMPLE VARNEX \
#          VARNEX-FORMATS
#   PACKAGE.deb    the package to check, or
#   BUILD-DIR      a configured and built tree: the package is first made
#                  from it by cpack, in the scratch directory, and
#                  cmake --install of the tree must install the same files
#   VARNEX-SAMPLE  the sample-system generator of that build
#   VARNEX         the build's own program, for the expected files
#   VARNEX-FORMATS the build's varnex_formats, which prints the table of
#                  formats
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 PACKAGE.deb|BUILD-DIR VARNEX-SAMPLE VARNEX VARNEX-FORMATS" >&2
  exit 2
fi
source=$1
sample=$(realpath "$2")
reference=$(realpath "$3")
formats=$(realpath "$4")

repo=$(cd "$(dirname "$0")/.." && pwd)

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
# Every row of the table of formats, the node's own DORINFOx.DEF as the
# texts write it.
table=$("$formats") || fail "varnex_formats failed"
drop_files=$(printf '%s\n' "$table" | awk '{ sub(/\?/, "x", $1); print $1 }')
[ -n "$drop_files" ] || fail "varnex_formats listed no drop file"
unnamed=()
for name in $drop_files; do
  [[ "$description" == *"$name"* ]] || unnamed+=("$name")
done
[ ${#unnamed[@]} -eq 0 ] ||
  fail "Description does not name ${unnamed[*]}: '$description'"

# The files, and nothing else: no test program or library slips in.
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected_files=$(printf '%s\n' ./usr/bin/varnex ./usr/bin/varnex-sample \
  ./usr/share/doc/varnex/README.md ./usr/share/doc/varnex/changelog.gz \
  ./usr/share/doc/varnex/copyright ./usr/share/doc/varnex/examples/trivia.sh \
  ./usr/share/lintian/overrides/varnex ./usr/share/man/man1/varnex-sample.1.gz \
  ./usr/share/man/man1/varnex.1.gz)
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

# The program is stripped: no symbol table.
if command -v readelf >/dev/null; then
  for program in varnex varnex-sample; do
    ! readelf -S "$root/usr/bin/$program" | grep -q '\.symtab' ||
      fail "usr/bin/$program is not stripped"
  done
fi

# The manual pages, compressed, carry the package's version in their
# headers.
man1=$root/usr/share/man/man1
for page in varnex varnex-sample; do
  title=$(echo "$page" | tr a-z A-Z)
  # sed reads to the end: a head that stops early would end zcat with
  # SIGPIPE, which pipefail takes for a failure.
  header=$(zcat "$man1/$page.1.gz" | sed -n 1p)
  [ "$header" = ".TH $title 1 \"\" \"Varnex $(field Version)\" \"User Commands\"" ] ||
    fail "$page.1's header is '$header', not of version $(field Version)"
done

# The sample-system generator answers --help.
help=$("$root/usr/bin/varnex-sample" --help) ||
  fail "varnex-sample --help failed"
[[ "$help" == "usage: varnex-sample "* ]] ||
  fail "varnex-sample --help says: $help"

# The changelog, in Debian's format, of this version.
doc=$root/usr/share/doc/varnex
changelog_head=$(zcat "$doc/changelog.gz" | sed -n 1p)
[ "$changelog_head" = "varnex ($(field Version)) unstable; urgency=medium" ] ||
  fail "the changelog begins '$changelog_head'"

# The README and its example door script, as the tests run them.
cmp -s "$doc/README.md" "$repo/README.md" ||
  fail "usr/share/doc/varnex/README.md is not the README"
example=$(awk -v marker="<!-- example: trivia.sh -->" '
    $0 == marker { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$repo/README.md")
[ -n "$example" ] && [ "$(cat "$doc/examples/trivia.sh")" = "$example" ] ||
  fail "examples/trivia.sh is not the README's example"

# The lintian override of the static link says why.
override=$root/usr/share/lintian/overrides/varnex
grep -qx 'varnex: statically-linked-binary \[usr/bin/varnex\]' "$override" &&
  grep -q '^# .*statically' "$override" ||
  fail "the lintian override is:"$'\n'"$(cat "$override")"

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
  for page in varnex varnex-sample; do
    warnings=$(zcat "$man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "the manual page $page.1: $warnings"
  done
fi

# Runs on a sample system, once with the program from the package and once
# with the build's own: the same statuses and the same file bytes.
run_system() {  # run_system DIR PROGRAM SAMPLE
  mkdir -p "$1/max" "$1/door"
  (
    cd "$1"
    "$3" . 'max\' >/dev/null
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
run_system "$scratch/installed" "$installed" "$root/usr/bin/varnex-sample" ||
  fail "the packaged program failed on the sample system"
run_system "$scratch/reference" "$reference" "$sample" ||
  fail "the build's program failed on the sample system"
for file in exit-info-before-door door/EXITINFO.BBS door/DORINFO1.DEF \
  max/LASTUSER.BBS; do
  cmp -s "$scratch/installed/$file" "$scratch/reference/$file" ||
    fail "$file differs between the packaged and the built program"
done
[ "$(stat -c %s "$scratch/installed/door/EXITINFO.BBS")" -eq 1493 ] ||
  fail "EXITINFO.BBS is not 1493 bytes"

# A package given as it is shipped passes lintian with no error and no
# warning.
if [ ! -d "$source" ] && command -v lintian >/dev/null; then
  lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) ||
    fail "lintian:"$'\n'"$lintian_out"
fi

echo "package_check: $(basename "$deb") is good"
