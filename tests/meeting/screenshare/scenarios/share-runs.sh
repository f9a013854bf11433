# What the launched share scripts share, for scripts that source it after
# tests/peers/meeting-run.sh.
#   shot NAME             a screenshot of DISPLAY into WORK/shots/NAME.png
#   colour_at X Y         the colour at (X, Y) of DISPLAY's screen now, "#rrggbb"
#   colour_wait X Y COLOUR [SECONDS]   0 once the screen shows COLOUR at (X, Y) (within
#       SECONDS, 60); 1 when not, with the last colour seen on standard error
shot() { import -window root "$work/shots/$1.png"; }
colour_at() {
  import -window root png:- 2>/dev/null | convert - -crop "1x1+$1+$2" txt:- 2>/dev/null |
    sed -nE 's/^0,0:.*(#[0-9A-Fa-f]{6}).*/\1/p' | head -n 1
}
colour_wait() { # x y colour seconds
  local c end=$((SECONDS + ${4:-60}))
  while [ $SECONDS -lt $end ]; do
    c=$(colour_at "$1" "$2")
    [ "${c,,}" = "${3,,}" ] && return 0
    sleep 0.2
  done
  echo "last colour at $1,$2: ${c:-none}" >&2
  return 1
}
