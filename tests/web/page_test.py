"""The browser edition in Debian's Chromium: the page from out/web/ served on
127.0.0.1, played with real pointer and key events.

    page_test.py SITE_DIR NATIVE_PICTURE READ_SETTINGS [TEST_NAME...]
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SITE, NATIVE_PICTURE, READ_SETTINGS = sys.argv[1:4]
SEED = (12345, 67890)

# MenuItem's order (rules/platform.h), by name, read from the page's menus.
ITEMS = {}


def setUpModule():
    global BROWSER, SERVER
    BROWSER = browser.start_or_skip()
    SERVER = browser.Server(SITE)
    BROWSER.open(SERVER.url)
    ITEMS.update(BROWSER.run("return Module.varnelle.items"))


def tearDownModule():
    BROWSER.close()
    SERVER.close()


class Page:
    """The page of one edition with a fresh storage, its clock held."""

    def __init__(self, query="", clear=True):
        self.b = BROWSER
        if clear:
            self.b.open(SERVER.url)
            self.b.run("Module.varnelle.forget()")
        self.b.open(SERVER.url + query)
        self.b.run("Module.varnelle.clockHeld = true")

    def run(self, script, *args):
        return self.b.run(script, *args)

    def call(self, name, types, args):
        return self.run("return Module.varnelle.call(arguments[0], 'number', arguments[1], arguments[2])",
                        name, types, args)

    def fix(self):
        self.call("vn_test_fix", ["number"] * 5, [SEED[0], SEED[1], 12, 34, 56])

    def item(self, name):
        self.run("Module.varnelle.runItem(arguments[0])", ITEMS[name])

    def canvas_origin(self):
        r = self.run("const r = board.getBoundingClientRect(); return [r.left, r.top]")
        return r[0], r[1]

    def mouse(self, kind, x, y, button):
        ox, oy = self.canvas_origin()
        name = ["left", "right", "middle"][button]
        self.b.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": ox + x, "y": oy + y, "button": name,
            "buttons": [1, 2, 4][button] if kind == "mousePressed" else 0, "clickCount": 1})

    def press(self, x, y, button=0):
        self.mouse("mousePressed", x, y, button)
        p = self.run("return Module.varnelle.lastPress")
        return p["x"], p["y"]

    def release(self, x, y, button=0):
        self.mouse("mouseReleased", x, y, button)

    def keys(self, *keys):
        chain = ActionChains(self.b.driver)
        for k in keys:
            chain.send_keys(k)
        chain.perform()

    def cell(self, column, row):
        """The cell's number and the point its keys press at."""
        return self.run("""
            const p = Module._malloc(16);
            const cell = Module.ccall('vn_test_cell', 'number', ['number', 'number', 'number'],
                                      [arguments[0], arguments[1], p]);
            const x = HEAPF64[p >> 3], y = HEAPF64[(p >> 3) + 1];
            Module._free(p);
            return [cell, x, y];""", column, row)

    def canvas(self):
        return self.run("""
            const d = board.getContext('2d').getImageData(0, 0, board.width, board.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return [board.width, board.height, btoa(s)];""")

    def canvas_digest(self):
        import hashlib
        return hashlib.sha256(repr(self.canvas()).encode()).hexdigest()

    def dialog(self):
        """The open dialog's id and text, or None, once the page's queued
        events (a dialog's close, the next one's opening) have run."""
        self.b.driver.execute_async_script("setTimeout(arguments[arguments.length - 1], 50)")
        return self.run("""
            const d = document.querySelector('dialog[open]');
            return d ? [d.id, d.querySelector('.text, #name-prompt, .form') ?
                       d.querySelector('.text, #name-prompt, .form').textContent : ''] : null;""")

    def checked(self, name):
        return self.run("return document.getElementById(arguments[0]).getAttribute('aria-checked')",
                        name) == "true"

    def dump(self):
        """The board as the "/r" box shows it: CellValue by cell, then the box closed."""
        d = self.dialog()
        assert d and d[0] == "message", d
        self.run("document.getElementById('message-ok').click()")
        rows = [r for r in d[1].split("\n") if r]
        return [int(v) for r in rows for v in r.split(",") if v.strip() != ""]


def native_picture(edition, steps):
    with tempfile.NamedTemporaryFile(suffix=".ppm") as f:
        subprocess.run([NATIVE_PICTURE, edition, str(SEED[0]), str(SEED[1]), f.name] + steps,
                       check=True)
        data = f.read()
    header, rest = data.split(b"\n", 1)
    size, rest = rest.split(b"\n", 1)
    _, pixels = rest.split(b"\n", 1)
    w, h = (int(v) for v in size.split())
    return w, h, pixels


class CanvasEqualsNativePicture(unittest.TestCase):
    """A seeded game's canvas, pixel for pixel, against the core built natively."""

    def play(self, edition, scale):
        page = Page("?edition=b" if edition == "b" else "")
        page.fix()
        steps = []

        def menu(name):
            page.item(name)
            steps.append("m%d" % ITEMS[name])

        menu(["Menu_Times_Mono", "Menu_Times_Di"][scale - 1])
        menu("Menu_Game_New")
        s = scale
        # A flag, an opening click, a press held on a closed cell (the face
        # changes), its release, and keys that move the cursor and open.
        for (x, y, button) in [(40 * s, 80 * s, 1), (60 * s, 100 * s, 0), (25 * s, 70 * s, 0)]:
            px, py = page.press(x + 0.5, y + 0.5, button)
            steps.append("p%d:%r,%r" % (button, px, py))
            page.release(x + 0.5, y + 0.5, button)
            steps.append("r")
        page.keys(Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.SPACE)
        steps += ["k1", "k3", "k3", "k4"]
        w, h, b64 = page.canvas()
        import base64
        got = base64.b64decode(b64)
        nw, nh, want = native_picture(edition, steps)
        self.assertEqual((w, h), (nw, nh))
        if got != want:
            diff = sum(1 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3])
            self.fail("%d of %d pixels differ (edition %s, scale %d)" % (diff, w * h, edition, scale))

    def test_edition_a_scale_1(self):
        self.play("a", 1)

    def test_edition_a_scale_2(self):
        self.play("a", 2)

    def test_edition_b_scale_1(self):
        self.play("b", 1)

    def test_edition_b_scale_2(self):
        self.play("b", 2)


class WholeDevicePixels(unittest.TestCase):
    """At every device pixel ratio a pixel of the picture covers a whole
    number of device pixels: the nearest whole number, at least one."""

    def test_canvas_size_in_device_pixels(self):
        for ratio, whole in [(2, 2), (3, 3), (1.5, 2)]:
            b = browser.start_or_skip(ratio)
            try:
                for query in ["", "?edition=b"]:
                    b.open(SERVER.url + query)
                    got = b.run("""
                        const r = board.getBoundingClientRect();
                        return [r.width * devicePixelRatio, r.height * devicePixelRatio,
                                board.width, board.height, getComputedStyle(board).imageRendering];""")
                    self.assertAlmostEqual(got[0], got[2] * whole, delta=0.01, msg=(ratio, got))
                    self.assertAlmostEqual(got[1], got[3] * whole, delta=0.01, msg=(ratio, got))
                    self.assertEqual(got[4], "pixelated")
            finally:
                b.close()


class WholeGames(unittest.TestCase):
    def test_pointer_plays_to_a_loss(self):
        page = Page("?r")
        values = page.dump()
        width = 8
        # A safe cell first (a first click on a mine would move the mine away),
        # then a mine.
        safe = next(i for i, v in enumerate(values) if v < 13)
        mine = next(i for i, v in enumerate(values) if v >= 13)
        for target in (safe, mine):
            cell, x, y = page.cell(target % width, target // width)
            self.assertEqual(cell, target)
            page.press(x, y)
            page.release(x, y)
        # The board's description and the live region say how the game ended.
        self.assertTrue(page.run("return board.getAttribute('aria-description')").endswith(" 負け"))
        self.assertTrue(page.run("return document.getElementById('speech').textContent").endswith(" 負け"))

    def test_keys_play_to_a_win_and_the_best_time_is_asked_and_shown(self):
        page = Page("?r")
        values = page.dump()
        width = 8
        page.run("board.focus()")
        page.keys(Keys.ARROW_LEFT)  # shows the cursor at the first cell
        self.assertEqual(page.run("return document.getElementById('speech').textContent"),
                         "1行 1列 下向き 閉じたマス")
        at = (0, 0)
        for i, v in enumerate(values):
            if v >= 13:
                continue
            column, row = i % width, i // width
            moves = []
            moves += [Keys.ARROW_RIGHT] * max(0, column - at[0]) + [Keys.ARROW_LEFT] * max(0, at[0] - column)
            moves += [Keys.ARROW_DOWN] * max(0, row - at[1]) + [Keys.ARROW_UP] * max(0, at[1] - row)
            page.keys(*moves, Keys.SPACE)
            at = (column, row)
            if page.dialog():
                break
        d = page.dialog()
        self.assertIsNotNone(d, "no name window after the last safe cell")
        self.assertEqual(d[0], "name")
        self.assertEqual(page.run("return document.activeElement.id"), "name-box")
        page.keys("Tester", Keys.ENTER)
        d = page.dialog()
        self.assertEqual(d[0], "message")
        self.assertIn("Tester", d[1])
        self.assertIn("columns", page.run("return document.getElementById('message-text').className"))
        page.run("document.getElementById('message-ok').click()")
        self.assertIsNone(page.dialog())
        # The record goes into the settings with the page's next save.
        page.run("Module.varnelle.save()")
        self.assertIn("Tester", page.run("return localStorage.getItem(Module.varnelle.storeKey)"))


# Records what the page does with Web Audio, installed before its scripts run.
AUDIO_RECORDER = """
window.audioLog = {contexts: 0, started: [], stopped: 0};
const RealContext = window.AudioContext;
window.AudioContext = class extends RealContext {
  constructor(...args) { super(...args); window.audioLog.contexts++; }
  createBufferSource() {
    const source = super.createBufferSource();
    const start = source.start.bind(source), stop = source.stop.bind(source);
    source.start = (...a) => { window.audioLog.started.push(source.buffer.length); return start(...a); };
    source.stop = (...a) => { window.audioLog.stopped++; return stop(...a); };
    return source;
  }
};"""


class Sound(unittest.TestCase):
    def test_silent_until_a_gesture_then_each_cue_cuts_the_one_playing(self):
        driver = BROWSER.driver
        added = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": AUDIO_RECORDER})
        try:
            page = Page()
            page.item("Menu_Game_Sound")  # sound on; not a gesture of the player
            page.call("vn_press", ["number"] * 6, [0, 0, 0, 0, 60.5, 100.5])
            page.call("vn_release", [], [])
            log = page.run("return window.audioLog")
            self.assertEqual((log["contexts"], log["started"]), (0, []))
            self.assertEqual(page.b.console_errors(), [])
            # The player's clicks on a fresh board: a flag's cue, then an
            # opening's, which cuts it.
            page.fix()
            page.item("Menu_Game_New")
            for (x, y, button) in [(40.5, 80.5, 1), (60.5, 100.5, 0)]:
                page.press(x, y, button)
                page.release(x, y, button)
                driver.execute_async_script("""
                    const done = arguments[arguments.length - 1], count = arguments[0];
                    (function wait() {
                      if (window.audioLog.started.length >= count) done(); else setTimeout(wait, 10);
                    })();""", 1 if button == 1 else 2)
            log = page.run("return window.audioLog")
            self.assertEqual(log["contexts"], 1)
            self.assertEqual(len(log["started"]), 2)
            self.assertNotEqual(log["started"][0], log["started"][1])  # two different wave files
            self.assertEqual(log["stopped"], 1)
        finally:
            driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                   {"identifier": added["identifier"]})


class HiddenPage(unittest.TestCase):
    def test_hiding_the_page_saves_and_stops_the_clock_until_shown(self):
        page = Page()
        page.press(60.5, 100.5)
        page.release(60.5, 100.5)

        def seconds():
            words = page.run("return board.getAttribute('aria-description')")
            return int(words.split()[1].rstrip("秒"))

        def show(hidden):
            page.run("""
                Object.defineProperty(document, 'hidden', {value: arguments[0], configurable: true});
                Object.defineProperty(document, 'visibilityState',
                                      {value: arguments[0] ? 'hidden' : 'visible', configurable: true});
                document.dispatchEvent(new Event('visibilitychange'));""", hidden)

        def tick():
            page.call("vn_tick", [], [])

        self.assertIsNone(page.run("return localStorage.getItem(Module.varnelle.storeKey)"))
        tick()
        start = seconds()
        show(True)
        self.assertIn("[", page.run("return localStorage.getItem(Module.varnelle.storeKey)"))
        for _ in range(3):
            tick()
        self.assertEqual(seconds(), start)
        show(False)
        tick()
        self.assertEqual(seconds(), start + 1)


class MenusByKeyboard(unittest.TestCase):
    def test_access_keys_open_menus_run_items_and_move_check_marks(self):
        page = Page()
        width = page.run("return board.width")
        self.assertTrue(page.checked("Menu_Times_Mono"))
        page.run("board.focus()")
        ActionChains(page.b.driver).key_down(Keys.ALT).send_keys("t").key_up(Keys.ALT).perform()
        self.assertEqual(page.run("return document.activeElement.id"), "Menu_Times_Mono")
        page.keys("d")
        self.assertTrue(page.checked("Menu_Times_Di"))
        self.assertFalse(page.checked("Menu_Times_Mono"))
        self.assertEqual(page.run("return board.width"), 2 * width)
        # Left and Right go to the neighbouring menu, also round the end.
        ActionChains(page.b.driver).key_down(Keys.ALT).send_keys("g").key_up(Keys.ALT).perform()
        page.keys(Keys.ARROW_LEFT)
        self.assertEqual(page.run("return document.activeElement.id"), "Menu_Help_AutoPilot")
        page.keys(Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ENTER)
        self.assertTrue(page.checked("Menu_Game_Imme"))
        self.assertEqual(page.run("return document.querySelectorAll('.menu:not([hidden])').length"), 0)

    def test_board_size_dialog_keeps_the_desktop_rules(self):
        page = Page()
        page.item("Menu_Game_Change")
        self.assertEqual(page.dialog()[0], "boardsize")
        page.run("document.getElementById('bar-width').focus()")
        page.keys(Keys.END)
        page.run("document.getElementById('bar-mines').focus()")
        page.keys(Keys.END)
        labels = page.run("return ['mines','width','height'].map(k => "
                          "document.getElementById('label-' + k).textContent)")
        self.assertEqual(labels[1], "横幅\n  50")
        self.assertEqual(labels[0], "爆弾\n  399")  # one cell stays free
        page.keys(Keys.ENTER)
        self.assertIsNone(page.dialog())
        self.assertTrue(page.checked("Menu_Game_Change"))

    def test_shortcuts_are_the_pages_own(self):
        for query in ["", "?edition=b"]:
            page = Page(query)
            page.run("board.focus(); window.stillHere = true")
            closed = page.canvas_digest()
            page.press(60.5, 100.5)
            page.release(60.5, 100.5)
            self.assertNotEqual(page.canvas_digest(), closed)
            page.keys(Keys.F2)  # a new game: all closed again
            self.assertEqual(page.canvas_digest(), closed)
            page.keys(Keys.F5)  # edition A's manual repaint; the browser never reloads
            self.assertTrue(page.run("return window.stillHere === true"))


class Settings(unittest.TestCase):
    def test_settings_survive_a_reload(self):
        page = Page()
        page.item("Menu_Game_Expert")
        page.item("Menu_Times_Di")
        width = page.run("return board.width")
        Page(clear=False)
        self.assertTrue(Page.__new__(Page) is not None)
        self.assertTrue(BROWSER.run("return document.getElementById('Menu_Game_Expert')"
                                    ".getAttribute('aria-checked')") == "true")
        self.assertEqual(BROWSER.run("return board.width"), width)

    def test_exported_file_reads_back_on_the_desktop_settings_layer(self):
        page = Page()
        page.item("Menu_Game_Imme")
        data = page.b.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const link = document.getElementById('export');
            link.addEventListener('click', e => e.preventDefault(), {once: true});
            link.click();
            fetch(link.href).then(r => r.arrayBuffer()).then(b => done(Array.from(new Uint8Array(b))));""")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Ostrel.INI")
            with open(path, "wb") as f:
                f.write(bytes(data))
            out = subprocess.run([READ_SETTINGS, path], check=True, capture_output=True, text=True)
        width, height, mines, difficulty = out.stdout.split()
        self.assertEqual((width, height, difficulty), ("16", "16", "2"))
        self.assertEqual(int(mines), page.run("return Module.varnelle.call('vn_test_mines', 'number', [], [])"))

    def test_an_imported_file_becomes_the_settings(self):
        page = Page()
        page.item("Menu_Game_Expert")
        page.run("Module.varnelle.save()")
        stored = page.run("return localStorage.getItem(Module.varnelle.storeKey)")
        page = Page()  # storage cleared: the beginner board
        self.assertTrue(page.checked("Menu_Game_Begin"))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Ostrel.INI")
            with open(path, "wb") as f:
                f.write(bytes(ord(c) for c in stored))
            page.b.driver.find_element("id", "import").send_keys(path)
            # The page starts again with the file: wait for the new page.
            deadline = time.time() + 20
            while True:
                try:
                    if page.run("return document.documentElement.dataset.ready === '1' && "
                                "document.getElementById('Menu_Game_Expert')"
                                ".getAttribute('aria-checked') === 'true'"):
                        break
                except WebDriverException:
                    pass  # the old page is going
                self.assertLess(time.time(), deadline, "the page did not start with the file")
                time.sleep(0.05)
        self.assertEqual(page.run("return localStorage.getItem(Module.varnelle.storeKey)"), stored)

    def test_storage_that_refuses_a_write_gives_the_message_and_keeps_the_old_file(self):
        page = Page()
        page.run("Module.varnelle.save()")
        before = page.run("return localStorage.getItem(Module.varnelle.storeKey)")
        self.assertIn("[", before)
        page.item("Menu_Game_Expert")
        page.run("""Storage.prototype.setItem = function () {
                      throw new DOMException('full', 'QuotaExceededError'); };""")
        page.run("Module.varnelle.save()")
        d = page.dialog()
        self.assertEqual(d[0], "message")
        self.assertEqual(d[1], "Error While writing profile string.")
        page.run("document.getElementById('message-ok').click()")
        self.assertIsNone(page.dialog(), "one message per failed save")
        self.assertEqual(page.run("return localStorage.getItem(Module.varnelle.storeKey)"), before)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
