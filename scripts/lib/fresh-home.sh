# Sourced by scripts/test and scripts/test-sanitized.
# in_fresh_home WHO COMMAND...: runs COMMAND with HOME and XDG_RUNTIME_DIR at
# new, empty folders and the other XDG base folders unset, so that they too lie
# in that home: the home and runtime folder of whoever runs the tests, as the
# tests see them. The tests keep to homes of their own, so both folders are
# still empty when COMMAND ends; what was written there is named (WHO: ...) and
# makes the status 1. Otherwise the status is COMMAND's. The folders are
# removed after.
in_fresh_home() {
  local who="$1" root status=0 written
  shift
  root=$(mktemp -d "${TMPDIR:-/tmp}/tavrino-runner-home.XXXXXX")
  mkdir -m 700 "$root/home" "$root/runtime"
  (
    export HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
    "$@"
  ) || status=$?
  written=$(cd "$root" && find home runtime -mindepth 1 -maxdepth 4 | sort)
  rm -rf "$root"
  if [ -n "$written" ]; then
    echo "$who: the tests wrote into the home (HOME) or runtime folder (XDG_RUNTIME_DIR) of whoever runs them:" >&2
    printf '%s\n' "$written" | sed 's/^/  /' >&2
    [ "$status" -ne 0 ] || status=1
  fi
  return "$status"
}
