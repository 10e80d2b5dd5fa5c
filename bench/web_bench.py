"""The browser edition's speed and size, in headless Chromium, against the
core built natively and the desktop program on the same machine:

  - a click on a fresh 50 x 50 board at scale 3 with 1 mine (the whole board
    cascades) and with 2499 mines (the first click moves the mine it hits,
    opens the one free cell and flags the rest): the page's time from the
    press to the release returned (the core) and to the canvas updated, and
    beside them what the canvas alone takes to read the same rectangle in
    the same bands from pixels already in its byte order (putImageData only),
    against bench/front_end_moves_bench (the same calls on the native core,
    same seed and clock, its cells drawn together as the desktop window and
    the page draw them; beside it, each cell drawn at once);
  - page ready (navigation to the first board painted) against the desktop
    program's first frame (bench/startup_bench, which needs an X server);
  - the folder's size, every file gzip-compressed.

    web_bench.py REPO_DIR [BUILD_DIR]     (bench/run_web_bench.sh runs it)
"""

import gzip
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

REPO = sys.argv[1]
BUILD = sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "build")
SITE = os.path.join(REPO, "out", "web")
SEED = (12345, 67890)
RUNS = 21
# Moves made before the timed ones, so that the engine has compiled the
# core's hot code with its optimising tier, as the native side's is.
WARM_UP = 10
# Seconds between two page loads.
SETTLE = 0.3


def native(program, pattern, repetitions):
    """Milliseconds by benchmark name: a list of the repetitions' times."""
    out = subprocess.run([os.path.join(BUILD, "bench", program), "--benchmark_filter=" + pattern,
                          "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % repetitions],
                         check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        name = b["run_name"].split("/iterations:")[0].split("/manual_time")[0]
        scale = {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
        result.setdefault(name, []).append(b["real_time"] * scale)
    return result


def page_moves(b, server, edition):
    b.open(server.url + ("?edition=b" if edition == 1 else ""))
    b.run("Module.varnelle.clockHeld = true")
    items = b.run("return Module.varnelle.items")
    b.run("Module.varnelle.runItem(arguments[0])", items["Menu_Times_Tri"])
    times = {}
    for name, mines in [("BM_WholeBoardCascade", 1), ("BM_FirstClick2499", 2499)]:
        b.run("Module.varnelle.call('vn_board_answer', null, ['number','number','number','number'],"
              " [1, arguments[0], 50, 50])", mines)
        t = b.run("""
            const v = Module.varnelle, runs = arguments[0], seed = arguments[1], out = [];
            const rgba = new Uint8ClampedArray(v.bandPixels * 4).fill(255);
            const x = board.width / 2 + 0.5, y = board.height * 0.6 + 0.5;
            for (let i = -arguments[2]; i < runs; ++i) {
              v.call('vn_test_fix', null, ['number','number','number','number','number'],
                     [seed[0], seed[1], 12, 34, 56]);
              v.runItem(v.items.Menu_Game_New);
              const t0 = performance.now();
              Module.ccall('vn_press', null, ['number','number','number','number','number','number'],
                           [0, 0, 0, 0, x, y]);
              Module.ccall('vn_release', null, [], []);
              const t1 = performance.now();
              v.flush();
              const t2 = performance.now();
              // The same bands again, from pixels in the canvas's byte order.
              const d = v.flushed(), w = d.x2 - d.x1, context = board.getContext('2d');
              const rows = Math.max(1, Math.floor(v.bandPixels / w));
              const t3 = performance.now();
              for (let y = d.y1; y < d.y2; y += rows) {
                const h = Math.min(rows, d.y2 - y);
                context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, 0, w * h * 4),
                                                   w, h), d.x1, y);
              }
              const t4 = performance.now();
              if (i >= 0) out.push([t1 - t0, t2 - t0, t4 - t3]);
              if (v.call('vn_test_state', 'number', [], []) !== 2) return null;
            }
            return out;""", RUNS, list(SEED), WARM_UP)
        if t is None:
            raise SystemExit("the page's click did not win (%s)" % name)
        times["%s/%d" % (name, edition)] = tuple(statistics.median(c[k] for c in t)
                                                  for k in range(3))
    return times


def page_ready(b, server, edition):
    # The beginner board, as the desktop's first frame is measured on: the
    # moves before left a 50 x 50 board in the page's stored settings.
    b.open(server.url)
    b.run("Module.varnelle.forget()")
    shown = []
    for _ in range(RUNS):
        # Each load starts in a quiet browser, as a player's does: the page
        # before it has fetched its wave files and gone idle.
        time.sleep(SETTLE)
        b.open(server.url + ("?edition=b" if edition == 1 else ""))
        shown.append(b.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            (function wait() {
              if (Module.varnelle.shownAt) done(Module.varnelle.shownAt); else setTimeout(wait, 5);
            })();"""))
    return statistics.median(shown)


def folder_size():
    total = raw = 0
    for name in sorted(os.listdir(SITE)):
        with open(os.path.join(SITE, name), "rb") as f:
            data = f.read()
        raw += len(data)
        total += len(gzip.compress(data, 9))
    return raw, total


def main():
    before = native("front_end_moves_bench", ".", 7)
    b = browser.start_or_skip()
    server = browser.Server(SITE)
    try:
        web = {}
        for edition in (0, 1):
            web.update(page_moves(b, server, edition))
        after = native("front_end_moves_bench", ".", 7)
        ready = [page_ready(b, server, e) for e in (0, 1)]
    finally:
        b.close()
        server.close()
    # The native moves before and after the page's, so that both sides see
    # the same machine: the median of all repetitions.
    moves = {k: statistics.median(v + after[k]) for k, v in before.items()}
    print("| move on 50 x 50 at scale 3 | edition | native core | page: core | ratio "
          "| page: core and canvas | ratio (target <= 2) | canvas alone (putImageData) | ratio "
          "| native core, each cell at once | page: core and canvas / it |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for name, title in [("BM_WholeBoardCascade", "whole-board cascade (1 mine)"),
                        ("BM_FirstClick2499", "first click on 2499 mines")]:
        for e in (0, 1):
            core, shown, put = web["%s/%d" % (name, e)]
            native_ms = moves["%s/edition:%d/together:1" % (name, e)]
            at_once = moves["%s/edition:%d/together:0" % (name, e)]
            print("| %s | %s | %.2f ms | %.2f ms | %.2f | %.2f ms | %.2f | %.2f ms | %.2f | %.2f ms | %.2f |"
                  % (title, "AB"[e], native_ms, core, core / native_ms, shown, shown / native_ms,
                     put, put / native_ms, at_once, shown / at_once))
    desktop = {}
    if os.environ.get("DISPLAY"):
        try:
            desktop = {k: statistics.median(v) for k, v in
                       native("startup_bench", "Startup/./beginner", 1).items()}
        except subprocess.CalledProcessError as e:
            print("startup_bench failed: %s" % e)
    print()
    print("| start-up, beginner board | edition | page ready | desktop first frame | ratio (target <= 1.2) |")
    print("|---|---|---|---|---|")
    for e in (0, 1):
        d = desktop.get("Startup/%s/beginner" % "AB"[e])
        print("| navigation to the first board painted | %s | %.1f ms | %s | %s |" %
              ("AB"[e], ready[e], "%.1f ms" % d if d else "(no X server)",
               "%.2f" % (ready[e] / d) if d else "-"))
    raw, packed = folder_size()
    print()
    print("out/web/: %d files, %.1f KB, %.1f KB gzip-compressed (target <= 400 KB)" %
          (len(os.listdir(SITE)), raw / 1000, packed / 1000))


if __name__ == "__main__":
    main()
