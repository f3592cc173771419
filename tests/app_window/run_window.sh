#!/usr/bin/env bash
# Under Xvfb: the window opens, a real click (xdotool; a script tap when it is missing) reaches the stage,
# a frame that is not blank is drawn, and the program exits 0 after its frames.
set -euo pipefail
cafe=$1 check=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
echo '{}' >"$work/settings.json"
export cafe check work
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  unset SDL_VIDEODRIVER
  args=(--frames 150 --screenshot "$work/window.png@120" --storage "$work/storage" --settings "$work/settings.json"
        --log-level debug)
  if command -v xdotool >/dev/null; then
    "$cafe" "${args[@]}" 2>"$work/log.txt" &
    pid=$!
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^cafe$" | head -1)
    # The middle of the window is the middle of the stage. The window is shown while the game still loads,
    # and a click that comes in together with the first focus of the window is taken as the click that
    # focuses it and dropped: as a player would, click again (until the stage has its press or the program ends).
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    while kill -0 "$pid" 2>/dev/null && ! grep -q "input() @ pointerDown" "$work/log.txt"; do
      xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2)) click 1 || true
      sleep 0.5
    done
    wait "$pid"
  else
    printf "30 down 320 560\n31 up 320 560\n" >"$work/tap.txt"
    "$cafe" "${args[@]}" --script "$work/tap.txt" 2>"$work/log.txt"
  fi
'
grep -q "input() @ pointerDown" "$work/log.txt" || { echo "the click never reached the stage" >&2; cat "$work/log.txt" >&2; exit 1; }
grep -q "input() @ click" "$work/log.txt" || { echo "no click" >&2; exit 1; }
"$check" "$work/window.png"
