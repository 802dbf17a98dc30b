# Browser-test driver for the audience pages: puppeteer-core and its
# dependencies, exactly as pinned (with integrity) by tests/web/package-lock.json,
# installed outside the source tree. No browser is downloaded: the tests drive
# Debian's chromium. Quick when the installed lock matches the committed one.
page_tests_dir="$TAVRINO_DEPS_DIR/web-tests"
page_tests_lock="$ROOT/tests/web/package-lock.json"
if ! cmp -s "$page_tests_lock" "$page_tests_dir/.installed-lock" 2>/dev/null \
   || [ ! -d "$page_tests_dir/node_modules/puppeteer-core" ]; then
  echo "setup: installing the page-test driver into $page_tests_dir"
  mkdir -p "$page_tests_dir"
  cp "$ROOT/tests/web/package.json" "$page_tests_lock" "$page_tests_dir/"
  (cd "$page_tests_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund \
     --loglevel=error "${npm_network[@]}" >/dev/null 2>"$work/npm.log") \
    || fail "could not install the page-test driver (puppeteer-core, as pinned by tests/web/package-lock.json)" \
            "from $registry: $(reason "$work/npm.log")"
  cp "$page_tests_lock" "$page_tests_dir/.installed-lock"
fi
unset page_tests_dir page_tests_lock
