"""The folder as `scripts/web.sh serve` serves it: both editions load every
file they ask for, and the browser reports no error.

    serve_test.py REPO_DIR
"""

import os
import re
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    repo = sys.argv[1]
    b = browser.start_or_skip()
    env = dict(os.environ, PORT=str(free_port()))
    server = subprocess.Popen([os.path.join(repo, "scripts/web.sh"), "serve"], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    failures = []
    try:
        line = ""
        while "http://" not in line:
            line = server.stdout.readline()
            if not line and server.poll() is not None:
                print("FAIL: scripts/web.sh serve ended: " + server.stderr.read())
                return 1
        url = re.search(r"http://127\.0\.0\.1:\d+/", line).group(0)
        print("served at " + url)
        port = int(url.rsplit(":", 1)[1].strip("/"))
        for _ in range(100):  # the address is printed just before the server listens
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.1)
        for query in ["", "?edition=b"]:
            b.open(url + query)
            # A gesture lets the sound start; the page's files are all asked for.
            r = b.run("const r = board.getBoundingClientRect(); return [r.left + 2, r.top + 2]")
            for kind in ["mousePressed", "mouseReleased"]:
                b.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                    "type": kind, "x": r[0], "y": r[1], "button": "left", "clickCount": 1})
            time.sleep(0.5)
            names = b.run("return performance.getEntriesByType('resource').map(e => e.name)")
            print("%s loaded: %s" % (query or "edition A", " ".join(sorted(n.rsplit('/', 1)[-1] for n in names))))
            for e in b.console_errors():
                failures.append("console error: %s" % e["message"])
    finally:
        b.close()
        server.terminate()
        _, log = server.communicate(timeout=10)
    requests = re.findall(r'"GET (\S+) HTTP/[\d.]+" (\d+)', log)
    print("%d requests" % len(requests))
    for path, code in requests:
        if int(code) >= 400:
            failures.append("%s answered %s" % (path, code))
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures or not requests else 0


if __name__ == "__main__":
    sys.exit(main())
