# Sourced by scripts/test-sanitized (and by the tests of what it collects).
# sanitizer_options LOGS: exports the options every program of a sanitized run
# reads: leak detection under the suppressions beside this file, a stop at the
# first report of undefined behaviour, and each report written to a file of
# its own in the folder LOGS (named after the program and its process id),
# also the report of a program whose output nobody shows and whose exit
# nobody checks. With GCC, undefined-behaviour reports reach that folder only
# where the program carries the sanitizer runtimes itself (scripts/test-sanitized
# links them statically); with the shared runtimes they go to the program's
# standard error whatever the options say.
sanitizer_options() {
  local logs="$1" here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  export ASAN_OPTIONS="detect_leaks=1:log_path=$logs/asan:log_exe_name=1"
  export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/ubsan:log_exe_name=1"
}
