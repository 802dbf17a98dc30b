# The tests also write numbers under a locale with a decimal comma (German).
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  sudo_if_needed localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>"$work/localedef.log" \
    || fail "could not make the locale de_DE.UTF-8 (package locales): $(reason "$work/localedef.log")"
fi
