"""The browser side of the page's tests and benchmark: the page's folder
served on 127.0.0.1 and Debian's Chromium, headless, driven by WebDriver."""

import functools
import http.server
import os
import shutil
import socketserver
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

SKIP = 77  # the tests' return code when the browser cannot start at all


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})
    missing = []

    def log_message(self, *args):
        pass

    def send_error(self, code, *args, **kwargs):
        QuietHandler.missing.append((code, self.path))
        super().send_error(code, *args, **kwargs)


class Server:
    """Serves a folder on 127.0.0.1 at a free port until closed."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium_flags(profile):
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
             "--window-size=1000,900", "--autoplay-policy=user-gesture-required",
             "--disable-dev-shm-usage",  # a container's small /dev/shm would crash it
             "--disable-audio-output"]  # sound is played to a null output, never a device
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium refuses root without it
    return flags


class Browser:
    """One headless Chromium with a fresh profile, removed when closed."""

    def __init__(self, scale_factor=1):
        self.profile = tempfile.mkdtemp(prefix="varnelle-chromium-")
        options = Options()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for f in chromium_flags(self.profile):
            options.add_argument(f)
        options.add_argument("--force-device-scale-factor=%g" % scale_factor)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_script_timeout(60)

    def open(self, url):
        d = self.driver
        d.get(url)
        d.execute_async_script("""
            const done = arguments[arguments.length - 1];
            (function wait() {
              if (document.documentElement.dataset.ready === "1") done(true);
              else setTimeout(wait, 10);
            })();""")

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def console_errors(self):
        return [e for e in self.driver.get_log("browser") if e.get("level") == "SEVERE"]

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


def start_or_skip(scale_factor=1):
    try:
        return Browser(scale_factor)
    except Exception as e:  # noqa: BLE001 - any failure to start means no browser here
        print("SKIP: Chromium did not start: %s" % e)
        sys.exit(SKIP)
