# Shared by the scripts: installing packages, quiet builds with a progress
# line, and elapsed times.

# need_packages PKG...: installs the Debian packages that are missing (as
# root: apt-get update, apt-get install -y). apt-get's output goes to a
# log, shown only when the install fails.
need_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "error: missing packages ${missing[*]}; run as root or install them" >&2
    return 1
  fi
  echo "  installing ${missing[*]} (a few minutes)..."
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/varnex-apt.XXXXXX")
  if apt-get update -q >"$log" 2>&1 &&
     DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" \
       >>"$log" 2>&1; then
    rm -f "$log"
    return 0
  fi
  echo "error: installing ${missing[*]} failed; the end of apt-get's output" \
    "($log):" >&2
  tail -n 25 "$log" | sed 's/^/  /' >&2
  return 1
}

# The number of parallel build jobs.
build_jobs() { nproc 2>/dev/null || echo 2; }

# elapsed SECONDS: "7 s", "2 min 05 s".
elapsed() {
  if [ "$1" -lt 60 ]; then
    printf '%d s' "$1"
  else
    printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
  fi
}

# Reads the output of cmake --build (make's "[ 42%]" or ninja's "[12/80]")
# or of ctest ("12/80 Test #3: ...") and prints the percentage done each
# time it passes another tenth, all on the line already begun.
show_progress() {
  awk '
    BEGIN { next_mark = 10 }
    {
      pct = -1
      if (match($0, /^\[ *[0-9]+%\]/)) {
        pct = substr($0, RSTART + 1, RLENGTH - 3) + 0
      } else if (match($0, /^ *[0-9]+\/[0-9]+ Test/) ||
                 match($0, /^\[[0-9]+\/[0-9]+\]/)) {
        count = split(substr($0, RSTART, RLENGTH), part, /[^0-9]+/)
        n = 0
        for (i = 1; i <= count; i++) if (part[i] != "") number[++n] = part[i]
        if (n >= 2 && number[2] > 0) pct = int(100 * number[1] / number[2])
      }
      if (pct >= next_mark) {
        printf " %d%%", pct
        fflush()
        next_mark = (int(pct / 10) + 1) * 10
      }
    }'
}

# quiet_build LOG CMAKE-BUILD-ARGS...: runs cmake --build with its output
# in LOG and only a progress line on the terminal; on a failure shows the
# compiler's errors and the end of LOG.
quiet_build() {
  local log=$1
  shift
  local start=$SECONDS status=0
  printf '  building...'
  cmake --build "$@" 2>&1 | tee "$log" | show_progress || status=$?
  if [ "$status" -eq 0 ]; then
    echo " ($(elapsed $((SECONDS - start))))"
    return 0
  fi
  echo " FAILED"
  {
    if [ "$(wc -l <"$log")" -le 60 ]; then
      echo "The build failed; its output ($log):"
      sed 's/^/  /' "$log"
    else
      echo "The build failed. Its errors, then the end of $log:"
      grep -E -A4 ': (fatal )?error:|undefined reference|Error [0-9]+' \
        "$log" | head -n 60 | sed 's/^/  /' || true
      echo "  ..."
      tail -n 15 "$log" | sed 's/^/  /'
    fi
  } >&2
  return "$status"
}

# quiet_configure LOG CMAKE-ARGS...: runs cmake with its output in LOG,
# shown only on a failure.
quiet_configure() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  if cmake "$@" >"$log" 2>&1; then
    return 0
  fi
  echo "  configuring FAILED; the end of $log:" >&2
  tail -n 30 "$log" | sed 's/^/  /' >&2
  return 1
}
