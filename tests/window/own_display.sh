# Sourced by the window tests, in their work folder.
# own_display SCREEN: a virtual X server of the test's own, of SCREEN
# (WIDTHxHEIGHTxDEPTH), ended with the test; DISPLAY names it. The server
# takes the first free display and names it once it takes connections, so
# that tests started at once never share one. It never resets: a server
# that resets when its last client leaves turns away whoever connects during
# the reset (the window manager or the program, slow to start on a busy
# machine, after a probe such as xprop has come and gone).
own_display() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3> display.txt > xvfb-log.txt 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 300); do [ -s display.txt ] && break; sleep 0.1; done
  [ -s display.txt ] || { echo "Xvfb did not start"; cat xvfb-log.txt; exit 1; }
  export DISPLAY=":$(cat display.txt)"
}
