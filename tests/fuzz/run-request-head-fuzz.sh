#!/usr/bin/env bash
# Builds the request-head fuzzer with clang (libFuzzer + AddressSanitizer +
# UndefinedBehaviorSanitizer) and runs it for a bounded time.
#   tests/fuzz/run-request-head-fuzz.sh [seconds, default 120]
# Needs clang and libclang-rt-14-dev (not part of the regular set-up).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SECONDS_TO_RUN="${1:-120}"
OUT="${FUZZ_DIR:-$ROOT/build/fuzz}"
mkdir -p "$OUT/corpus"
CXX="${CXX_FUZZ:-clang++}"

# A few seeds: plain requests, a split-looking head, tunnel headers.
printf '\x05GET /state.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' > "$OUT/corpus/seed1"
printf '\x01GET /events?vid=abcdef&page=watch&k=K%%201 HTTP/1.1\r\nCF-Ray: 1\r\nX-Mervane-Guard: g\r\n\r\n' > "$OUT/corpus/seed2"
printf '\x3fPOST /%%zz?k HTTP/1.1\r\n\r\n' > "$OUT/corpus/seed3"

# A head past the size bound.
{ printf '\x07GET /state.json HTTP/1.1\r\nX: '; head -c 17000 /dev/zero | tr '\0' a; printf '\r\n\r\n'; } > "$OUT/corpus/seed4"

if [ ! -x "$OUT/request-head-fuzz" ] || [ "$ROOT/tests/fuzz/RequestHeadFuzz.cpp" -nt "$OUT/request-head-fuzz" ] \
   || [ "$ROOT/src/core/audience/RequestHead.cpp" -nt "$OUT/request-head-fuzz" ]; then
  # shellcheck disable=SC2046
  "$CXX" -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_KEYWORDS -I"$ROOT/src/core" \
    $(pkg-config --cflags Qt6Core icu-uc icu-i18n) \
    "$ROOT/tests/fuzz/RequestHeadFuzz.cpp" "$ROOT/src/core/audience/RequestHead.cpp" "$ROOT/src/core/base/Text.cpp" \
    "$ROOT/src/core/base/Graphemes.cpp" \
    $(pkg-config --libs Qt6Core icu-uc icu-i18n) -o "$OUT/request-head-fuzz"
fi
exec "$OUT/request-head-fuzz" -max_total_time="$SECONDS_TO_RUN" -max_len=40000 -len_control=20 -timeout=5 \
  -rss_limit_mb=2048 -print_final_stats=1 "$OUT/corpus"
