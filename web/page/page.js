// The page around the program: the canvas that shows the core's pixels,
// the menus built from the core's menu tree, the keyboard and the pointer,
// the dialogs, the clock, the sound and the settings kept in the browser.
(function () {
  "use strict";

  var STORE_KEY = "varnelle/Ostrel.INI";
  var KEPT_KEYS = ["F2", "F4", "F5"];
  var params = new URLSearchParams(location.search);
  var edition = params.get("edition") === "b" ? 1 : 0;
  // "?r" and "?pomu" act as the desktop program's switches.
  var commandLine = params.has("r") ? "/r" : params.has("pomu") ? "/pomu" : "";

  var $ = function (id) { return document.getElementById(id); };
  var board = $("board");
  var boardContext = null;
  var cursorCanvas = $("cursor");
  var texts = null;
  var menus = [];          // {button, popup, def}
  var itemsByNumber = {};  // item number -> menu entry element
  var shortcuts = {};      // "F2" -> item number
  var frame = { width: 1, height: 1, border: 1 };
  var surface = { width: 0, height: 0, pixels: 0 };
  var dirty = null;
  var skipSave = false;
  var ready = false;

  function call(name, ret, types, args) {
    var r = Module.ccall(name, ret, types, args);
    flush();
    return r;
  }

  // --- the picture -------------------------------------------------------

  // Each pixel of the core is a whole number of device pixels.
  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1;
    var whole = Math.max(1, Math.round(ratio));
    [board, cursorCanvas].forEach(function (c) {
      c.style.width = (c.width * whole / ratio) + "px";
      c.style.height = (c.height * whole / ratio) + "px";
    });
    var client = $("client");
    client.style.borderWidth = (frame.border * whole / ratio) + "px";
    client.style.width = (frame.width * whole / ratio) + "px";
    client.style.height = (frame.height * whole / ratio) + "px";
    $("menubar").style.width = ((frame.width + 2 * frame.border) * whole / ratio) + "px";
  }

  function present(pixels, sw, sh, x, y, w, h) {
    if (sw !== surface.width || sh !== surface.height) {
      board.width = cursorCanvas.width = sw;
      board.height = cursorCanvas.height = sh;
      boardContext = board.getContext("2d", { alpha: false });
      surface.width = sw; surface.height = sh;
      fitCanvas();
      drawCursor();
      x = 0; y = 0; w = sw; h = sh;
    }
    surface.pixels = pixels;
    var x1 = Math.max(0, x), y1 = Math.max(0, y);
    var x2 = Math.min(sw, x + w), y2 = Math.min(sh, y + h);
    if (x2 <= x1 || y2 <= y1) return;
    if (!dirty) dirty = { x1: x1, y1: y1, x2: x2, y2: y2 };
    else {
      dirty.x1 = Math.min(dirty.x1, x1); dirty.y1 = Math.min(dirty.y1, y1);
      dirty.x2 = Math.max(dirty.x2, x2); dirty.y2 = Math.max(dirty.y2, y2);
    }
  }

  // What the program presented during one call reaches the canvas at its
  // end: the browser shows nothing before the call returns. The program
  // converts the changed pixels to the canvas's byte order in bands of
  // about a megabyte, and the canvas reads each band in place while it is
  // still in the processor's cache.
  var BAND_PIXELS = 1 << 18;
  var flushed = null;  // the last rectangle flush put, for the benchmark
  function flush() {
    if (!dirty || !boardContext) return;
    var d = dirty, w = d.x2 - d.x1;
    dirty = null;
    flushed = d;
    var rows = Math.max(1, Math.floor(BAND_PIXELS / w));
    for (var y = d.y1; y < d.y2; y += rows) {
      var h = Math.min(rows, d.y2 - y);
      var rgba = Module._vn_canvas_rows(surface.pixels, surface.width, d.x1, y, w, h);
      boardContext.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h),
                                d.x1, y);
    }
  }

  // The keyboard cursor: two bands of one scaled pixel each around the
  // triangle, black inside and orange outside, over the edges of its
  // neighbours, drawn on a canvas of its own above the picture, never into
  // the picture: the triangle keeps every pixel.
  var cursor = { shown: false };
  function setCursor(shown, x, y, w, h, apexUp, scale) {
    var c = { shown: shown, x: x, y: y, w: w, h: h, apexUp: apexUp, scale: Math.max(1, scale) };
    if (JSON.stringify(c) === JSON.stringify(cursor)) return;
    cursor = c;
    drawCursor();
  }

  function drawCursor() {
    var ctx = cursorCanvas.getContext("2d");
    ctx.clearRect(0, 0, cursorCanvas.width, cursorCanvas.height);
    if (!cursor.shown) return;
    var s = cursor.scale, size = 24 * s, pad = 2 * s;
    // The triangle and its two grown copies on a grid around the cell box.
    var triangle = new Uint8Array(size * size);
    for (var k = 0; k < 10; ++k) {
      var left = cursor.apexUp ? 9 - k : k, right = cursor.apexUp ? 10 + k : 19 - k;
      for (var j = k * s; j < (k + 1) * s; ++j) {
        for (var i = left * s; i < (right + 1) * s; ++i) triangle[(j + pad) * size + i + pad] = 1;
      }
    }
    function grown(by) {
      var out = new Uint8Array(size * size);
      for (var p = 0; p < triangle.length; ++p) {
        if (!triangle[p]) continue;
        var px = p % size, py = (p / size) | 0;
        for (var dy = -by; dy <= by; ++dy) {
          for (var dx = -by; dx <= by; ++dx) {
            var qx = px + dx * s, qy = py + dy * s;
            if (qx >= 0 && qy >= 0 && qx < size && qy < size) out[qy * size + qx] = 1;
          }
        }
      }
      return out;
    }
    var inner = grown(1), outer = grown(2);
    for (var q = 0; q < triangle.length; ++q) {
      if (triangle[q] || !outer[q]) continue;
      ctx.fillStyle = inner[q] ? "#000000" : "#ff8000";
      ctx.fillRect(cursor.x + (q % size) - pad, cursor.y + ((q / size) | 0) - pad, 1, 1);
    }
  }

  // --- words for screen readers ------------------------------------------

  // The board's description is the caption's words; the live region says
  // the cursor's cell when it moves or its look changes, and the game's end.
  var spoken = { cell: "", status: "", shown: false, state: 0 };
  function setSpeech(cell, status, shown, state) {
    board.setAttribute("aria-description", status);
    var moved = shown && (cell !== spoken.cell || !spoken.shown);
    var ended = state !== 0 && spoken.state === 0;
    spoken = { cell: cell, status: status, shown: shown, state: state };
    if (ended) $("speech").textContent = moved ? cell + " " + status : status;
    else if (moved) $("speech").textContent = cell;
  }

  // --- the window --------------------------------------------------------

  // The page's own caption changes at once; the tab's title, which asks
  // the browser's window to change, once the event is over (a move's work
  // ends with its picture on the canvas, not with the browser's tab).
  var titleDue = false;
  function setCaption(text) {
    var caption = $("caption");
    if (caption.textContent !== text) caption.textContent = text;
    if (titleDue) return;
    titleDue = true;
    queueMicrotask(function () {
      titleDue = false;
      if (document.title !== caption.textContent) document.title = caption.textContent;
    });
  }

  function setFrame(w, h, border) {
    frame = { width: w, height: h, border: border };
    fitCanvas();
  }

  function menuHeight() { return $("menubar").offsetHeight | 0; }

  // --- menus -------------------------------------------------------------

  function accessKey(caption) {
    var m = /&(.)/.exec(caption);
    return m ? m[1].toLowerCase() : "";
  }

  function captionNode(caption) {
    var span = document.createElement("span");
    var at = caption.indexOf("&");
    if (at < 0) { span.textContent = caption; return span; }
    span.appendChild(document.createTextNode(caption.slice(0, at)));
    var u = document.createElement("u");
    u.textContent = caption.charAt(at + 1);
    span.appendChild(u);
    span.appendChild(document.createTextNode(caption.slice(at + 2)));
    return span;
  }

  function buildMenus(tree) {
    var bar = $("menubar");
    tree.forEach(function (def, index) {
      var holder = document.createElement("div");
      var button = document.createElement("button");
      button.className = "top";
      button.id = def.name;
      button.setAttribute("role", "menuitem");
      button.setAttribute("aria-haspopup", "menu");
      button.setAttribute("aria-expanded", "false");
      button.setAttribute("aria-keyshortcuts", "Alt+" + accessKey(def.caption).toUpperCase());
      button.appendChild(captionNode(def.caption));
      var popup = document.createElement("div");
      popup.className = "menu";
      popup.setAttribute("role", "menu");
      popup.setAttribute("aria-label", def.caption.replace(/\(&.\)|&/g, ""));
      popup.hidden = true;
      def.entries.forEach(function (e) {
        if (e.item < 0) {
          var hr = document.createElement("hr");
          hr.id = e.name;
          hr.setAttribute("role", "separator");
          popup.appendChild(hr);
          return;
        }
        var el = document.createElement("div");
        el.id = e.name;
        el.tabIndex = -1;
        el.setAttribute("role", e.checkable ? "menuitemcheckbox" : "menuitem");
        if (e.checkable) el.setAttribute("aria-checked", "false");
        el.appendChild(captionNode(e.caption));
        if (e.shortcut) {
          var sc = document.createElement("span");
          sc.className = "shortcut";
          sc.textContent = e.shortcut;
          el.appendChild(sc);
          el.setAttribute("aria-keyshortcuts", e.shortcut);
          shortcuts[e.shortcut] = e.item;
        }
        el.dataset.item = e.item;
        el.dataset.key = accessKey(e.caption);
        el.addEventListener("click", function () { closeMenus(); runItem(e.item); });
        popup.appendChild(el);
        itemsByNumber[e.item] = el;
      });
      button.addEventListener("mousedown", function (ev) {
        ev.preventDefault();
        if (openMenu === index) closeMenus(); else showMenu(index, false);
      });
      button.addEventListener("mouseenter", function () {
        if (openMenu >= 0 && openMenu !== index) showMenu(index, false);
      });
      button.addEventListener("keydown", function (ev) {
        if (ev.key === "Enter" || ev.key === " " || ev.key === "ArrowDown") {
          ev.preventDefault();
          showMenu(index, true);
        }
      });
      holder.appendChild(button);
      holder.appendChild(popup);
      bar.appendChild(holder);
      menus.push({ button: button, popup: popup, def: def });
    });
  }

  var openMenu = -1;
  function entries(popup) {
    return Array.prototype.filter.call(popup.children, function (c) { return c.tagName === "DIV"; });
  }

  function showMenu(index, focusFirst) {
    closeMenus(true);
    var m = menus[index];
    openMenu = index;
    m.popup.hidden = false;
    m.button.setAttribute("aria-expanded", "true");
    if (focusFirst) entries(m.popup)[0].focus();
    else m.button.focus();
  }

  function closeMenus(keepFocus) {
    if (openMenu >= 0) {
      var m = menus[openMenu];
      m.popup.hidden = true;
      m.button.setAttribute("aria-expanded", "false");
    }
    openMenu = -1;
    if (!keepFocus) board.focus();
  }

  // Keys inside an open menu: Up and Down go round its items, Left and
  // Right to the neighbouring menu across the rows, an item's access key or
  // Enter runs it, Escape closes.
  function menuKey(ev) {
    var list = entries(menus[openMenu].popup);
    var at = list.indexOf(document.activeElement);
    var n = menus.length;
    switch (ev.key) {
      case "ArrowDown": list[(at + 1) % list.length].focus(); break;
      case "ArrowUp": list[(at - 1 + list.length) % list.length].focus(); break;
      case "ArrowRight": showMenu((openMenu + 1) % n, true); break;
      case "ArrowLeft": showMenu((openMenu - 1 + n) % n, true); break;
      case "Escape": closeMenus(); break;
      case "Enter": case " ":
        if (at >= 0) { var item = +list[at].dataset.item; closeMenus(); runItem(item); }
        break;
      case "Alt": closeMenus(); break;
      default: {
        var key = ev.key.toLowerCase();
        var hit = list.filter(function (el) { return el.dataset.key === key; })[0];
        if (!hit) return false;
        closeMenus();
        runItem(+hit.dataset.item);
      }
    }
    return true;
  }

  function setChecked(item, on) {
    var el = itemsByNumber[item];
    if (el && el.hasAttribute("aria-checked")) el.setAttribute("aria-checked", on ? "true" : "false");
  }

  var ITEM = {};
  function runItem(item) {
    if (item === ITEM.Menu_Game_Change) { boardSizeDialog(); return; }
    if (call("vn_menu", "number", ["number"], [item]) === 0) {
      // Exit: the program saves and ends; a page can only close its tab.
      saveSettings();
      skipSave = true;
      window.close();
    }
  }

  // --- dialogs -----------------------------------------------------------

  var dialogQueue = [];
  function modalOpen() { return !!document.querySelector("dialog[open]"); }

  // One modal dialog at a time; the others wait their turn, as the
  // desktop's boxes come one after another.
  function queueDialog(open) {
    dialogQueue.push(open);
    if (dialogQueue.length === 1) open();
  }
  function dialogDone() {
    dialogQueue.shift();
    if (dialogQueue.length) dialogQueue[0]();
    else board.focus();
  }

  function lines(text) { return text.replace(/\r/g, "\n"); }

  function messageBox(text, columns) {
    queueDialog(function () {
      var d = $("message");
      $("message-text").textContent = lines(text);
      $("message-text").className = columns ? "text columns" : "text";
      d.showModal();
      $("message-ok").focus();
    });
  }
  $("message-ok").addEventListener("click", function () { $("message").close(); });
  $("message").addEventListener("close", dialogDone);

  function showAbout(title, text, icon) {
    queueDialog(function () {
      $("about-title").textContent = title;
      $("about-text").textContent = lines(text);
      $("about-icon").hidden = !icon;
      $("about").showModal();
      $("about-ok").focus();
    });
  }
  $("about-ok").addEventListener("click", function () { $("about").close(); });
  $("about").addEventListener("close", dialogDone);

  // A scroll bar as the desktop's behaves: its value stays within its range
  // (moving the range moves the value) and every change of the value runs
  // its handler at once, also inside another handler.
  function Bar(input) {
    this.input = input; this.min = 0; this.max = 32767; this.value = 0; this.onChange = null;
  }
  Bar.prototype.setRange = function (min, max) {
    this.min = min; this.max = Math.max(min, max);
    this.input.min = this.min; this.input.max = this.max;
    this.setValue(this.value);
  };
  Bar.prototype.setMaximum = function (max) { this.setRange(Math.min(this.min, max), max); };
  Bar.prototype.setMinimum = function (min) { this.setRange(min, Math.max(this.max, min)); };
  Bar.prototype.setValue = function (v) {
    v = Math.min(this.max, Math.max(this.min, v));
    this.input.value = v;
    if (v === this.value) return;
    this.value = v;
    if (this.onChange) this.onChange();
  };

  function numberText(v) { return v >= 0 ? " " + v : String(v); }

  var sizeDialog = null;
  function boardSizeDialog() {
    queueDialog(function () {
      var start = Module._malloc(16);
      call("vn_board_choice", null, ["number"], [start]);
      var v = [0, 1, 2, 3].map(function (i) { return HEAP32[(start >> 2) + i]; });
      Module._free(start);
      var s = sizeDialog = {
        mines: v[0], width: v[1], height: v[2],
        minesBar: new Bar($("bar-mines")), widthBar: new Bar($("bar-width")),
        heightBar: new Bar($("bar-height")), ok: false,
      };
      var cells = function () { return s.width * s.height; };
      var labels = function () {
        $("label-mines").textContent = texts.mines + "\n " + numberText(s.mines);
        $("label-width").textContent = texts.width + "\n " + numberText(s.width);
        $("label-height").textContent = texts.height + "\n " + numberText(s.height);
      };
      // A size that leaves no cell free lowers the mines bar, whose own
      // handler then lowers its maximum by one more and stores that.
      var sizeChange = function (bar, key) {
        return function () {
          s[key] = bar.value;
          if (s.minesBar.value >= cells()) {
            s.minesBar.setValue(cells());
            s.mines = s.minesBar.value - 1;
          }
          s.minesBar.setMaximum(cells());
          labels();
        };
      };
      [s.minesBar, s.widthBar, s.heightBar].forEach(function (b) { b.setRange(0, 32767); });
      s.minesBar.onChange = function () {
        s.minesBar.setMaximum(cells() - 1);
        s.mines = s.minesBar.value;
        labels();
      };
      s.widthBar.onChange = sizeChange(s.widthBar, "width");
      s.heightBar.onChange = sizeChange(s.heightBar, "height");
      labels();
      s.minesBar.setValue(s.mines);
      s.widthBar.setValue(s.width);
      s.heightBar.setValue(s.height);
      s.minesBar.setMaximum(cells());
      s.widthBar.setMaximum(texts.maxSide);
      s.heightBar.setMaximum(texts.maxSide);
      s.minesBar.setMinimum(1);
      s.widthBar.setMinimum(v[3]);
      s.heightBar.setMinimum(texts.minSide);
      $("boardsize").showModal();
      $("boardsize-ok").focus();
    });
  }
  [["bar-mines", "minesBar"], ["bar-width", "widthBar"], ["bar-height", "heightBar"]].forEach(function (p) {
    var input = $(p[0]);
    input.addEventListener("input", function () { sizeDialog[p[1]].setValue(+input.value); });
    input.addEventListener("keydown", function (ev) {
      var bar = sizeDialog[p[1]];
      var step = { ArrowUp: -1, ArrowLeft: -1, ArrowDown: 1, ArrowRight: 1, PageUp: -10, PageDown: 10 }[ev.key];
      if (step) { ev.preventDefault(); bar.setValue(bar.value + step); }
      else if (ev.key === "Home") { ev.preventDefault(); bar.setValue(bar.min); }
      else if (ev.key === "End") { ev.preventDefault(); bar.setValue(bar.max); }
      else if (ev.key === "Enter") { ev.preventDefault(); closeBoardSize(true); }
    });
  });
  function closeBoardSize(ok) { sizeDialog.ok = ok; $("boardsize").close(); }
  $("boardsize-ok").addEventListener("click", function () { closeBoardSize(true); });
  $("boardsize-cancel").addEventListener("click", function () { closeBoardSize(false); });
  $("boardsize-close").addEventListener("click", function () { closeBoardSize(false); });
  $("boardsize").addEventListener("close", function () {
    var s = sizeDialog;
    call("vn_board_answer", null, ["number", "number", "number", "number"],
         [s.ok ? 1 : 0, s.mines, s.width, s.height]);
    dialogDone();
  });

  var nameStored = false;
  function nameDialog(name) {
    queueDialog(function () {
      nameStored = false;
      var box = $("name-box");
      box.value = name;
      $("name").showModal();
      box.select();
      box.focus();
    });
  }
  function storeName() { nameStored = true; $("name").close(); }
  $("name-ok").addEventListener("click", storeName);
  $("name-box").addEventListener("keydown", function (ev) {
    if (ev.key === "Enter") { ev.preventDefault(); storeName(); }
  });
  $("name-close").addEventListener("click", function () { $("name").close(); });
  $("name").addEventListener("keydown", function (ev) {
    if (ev.altKey && ev.key.toLowerCase() === accessKey(texts.nameOk)) { ev.preventDefault(); storeName(); }
  });
  $("name").addEventListener("close", function () {
    // The name is answered after the dialog has gone, so that the best-time
    // table it leads to queues behind it.
    var stored = nameStored, text = $("name-box").value;
    dialogDone();
    call("vn_name_answer", null, ["number", "string"], [stored ? 1 : 0, text]);
  });

  // --- clock -------------------------------------------------------------

  var timer = { interval: 1000, enabled: false, id: 0 };
  function restartTimer() {
    if (timer.id) clearInterval(timer.id);
    timer.id = timer.enabled ? setInterval(tick, timer.interval) : 0;
  }
  // Tests hold the clock, so that a picture does not depend on how long
  // the browser took.
  function tick() { if (!Module.varnelle.clockHeld) call("vn_tick", null, [], []); }
  function setTimerInterval(ms) { timer.interval = ms; if (timer.enabled) restartTimer(); }
  function setTimerEnabled(on) { if (on !== timer.enabled) { timer.enabled = on; restartTimer(); } }

  // --- sound -------------------------------------------------------------

  // Silent until the page has had a gesture, as browsers require; then the
  // wave files play through Web Audio, a new cue cutting the one playing.
  var audio = { context: null, raw: null, decoded: {}, playing: null, pending: null };
  // The files are fetched once the first board is shown, so that they do
  // not hold up the page's start.
  function fetchWaves() {
    audio.raw = {};
    ["start.wav", "open.wav", "bomb.wav", "flag.wav"].forEach(function (f) {
      audio.raw[f] = fetch(f).then(function (r) { return r.ok ? r.arrayBuffer() : null; })
        .catch(function () { return null; });
    });
  }
  function unlockAudio() {
    if (!audio.raw) fetchWaves();
    if (audio.context || typeof AudioContext === "undefined") return;
    try { audio.context = new AudioContext(); } catch (e) { return; }
    Object.keys(audio.raw).forEach(function (f) {
      audio.raw[f].then(function (data) {
        if (!data) return null;
        return audio.context.decodeAudioData(data);
      }).then(function (buffer) {
        if (!buffer) return;
        audio.decoded[f] = buffer;
        if (audio.pending === f) { audio.pending = null; startWave(f); }
      }).catch(function () {});
    });
  }
  function startWave(file) {
    if (audio.playing) { try { audio.playing.stop(); } catch (e) {} }
    var source = audio.context.createBufferSource();
    source.buffer = audio.decoded[file];
    source.connect(audio.context.destination);
    source.start();
    audio.playing = source;
  }
  function playWave(file) {
    if (!audio.context) return;
    if (audio.decoded[file]) { audio.pending = null; startWave(file); }
    else {
      if (audio.playing) { try { audio.playing.stop(); } catch (e) {} audio.playing = null; }
      audio.pending = file;
    }
  }

  // --- settings ----------------------------------------------------------

  // The settings file's bytes as they stand, one character per byte, so
  // the stored text is exactly the file's.
  function bytesToText(bytes) {
    var s = "";
    for (var i = 0; i < bytes.length; i += 8192) {
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return s;
  }
  function textToBytes(text) {
    var b = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) b[i] = text.charCodeAt(i) & 0xFF;
    return b;
  }

  function settingsPath() { return Module.ccall("vn_settings_path", "string", [], []); }

  function readStored() {
    try { return localStorage.getItem(STORE_KEY); } catch (e) { return null; }
  }

  // The program writes its settings file as on the desktop; the file then
  // goes whole into the browser's storage. A storage that refuses it keeps
  // what it held, and the player gets the desktop's write-failure message.
  function saveSettings() {
    if (!ready || skipSave) return;
    call("vn_save", null, [], []);
    var text;
    try { text = bytesToText(FS.readFile(settingsPath())); } catch (e) { return; }
    try {
      localStorage.setItem(STORE_KEY, text);
    } catch (e) {
      messageBox(texts.writeFailed, false);
    }
  }

  function exportSettings(ev) {
    call("vn_save", null, [], []);
    var bytes;
    try { bytes = FS.readFile(settingsPath()); } catch (e) { ev.preventDefault(); return; }
    var link = $("export");
    if (link.href.indexOf("blob:") === 0) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  }

  // An imported file becomes the stored settings, and the page starts
  // again with it as the program would at its next start.
  function importSettings(file) {
    file.arrayBuffer().then(function (data) {
      try {
        localStorage.setItem(STORE_KEY, bytesToText(new Uint8Array(data)));
      } catch (e) {
        messageBox(texts.writeFailed, false);
        return;
      }
      skipSave = true;
      location.reload();
    });
  }

  // --- input -------------------------------------------------------------

  function boardPoint(ev) {
    var r = board.getBoundingClientRect();
    return { x: (ev.clientX - r.left) * board.width / r.width, y: (ev.clientY - r.top) * board.height / r.height };
  }

  var pressed = false;
  board.addEventListener("pointerdown", function (ev) {
    if (modalOpen()) return;
    closeMenus(true);
    board.focus();
    // The release comes here even when the pointer leaves the board.
    try { board.setPointerCapture(ev.pointerId); } catch (e) { /* no such pointer */ }
    var p = boardPoint(ev);
    var button = ev.button === 2 ? 1 : ev.button === 1 ? 2 : 0;
    pressed = true;
    Module.varnelle.lastPress = p;
    call("vn_press", null, ["number", "number", "number", "number", "number", "number"],
         [button, ev.shiftKey ? 1 : 0, ev.ctrlKey ? 1 : 0, ev.altKey ? 1 : 0, p.x, p.y]);
    ev.preventDefault();
  });
  board.addEventListener("pointerup", function (ev) {
    if (!pressed) return;
    pressed = false;
    call("vn_release", null, [], []);
    ev.preventDefault();
  });
  board.addEventListener("contextmenu", function (ev) { ev.preventDefault(); });
  $("client").addEventListener("pointerup", function (ev) {
    if (ev.target !== board && ev.button === 0 && !modalOpen()) call("vn_window_click", null, [], []);
  });
  document.addEventListener("pointerdown", function (ev) {
    unlockAudio();
    if (openMenu >= 0 && !menus[openMenu].popup.contains(ev.target) && !$("menubar").contains(ev.target)) closeMenus(true);
  }, true);

  // The keys of keyboard play; none is a shortcut or an access key.
  // Arrows repeat while held; the other keys act once per press.
  function keyCommand(ev) {
    var none = !ev.shiftKey && !ev.ctrlKey && !ev.altKey && !ev.metaKey;
    var moves = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3 };
    if (ev.key in moves) return none ? moves[ev.key] : -1;
    if (ev.repeat) return -1;
    if (ev.key === " " || ev.key === "Enter") {
      if (none) return 4;
      if (ev.ctrlKey && !ev.shiftKey && !ev.altKey && !ev.metaKey) return 6;
      return -1;
    }
    if (ev.key === "f" || ev.key === "F") return !ev.ctrlKey && !ev.altKey && !ev.metaKey ? 5 : -1;
    return -1;
  }

  document.addEventListener("keydown", function (ev) {
    unlockAudio();
    if (modalOpen()) return;
    // F2, F4 and F5 are the menus' shortcuts while the page has focus, and
    // the browser never gets them (F5 would reload the page in edition B too).
    if (KEPT_KEYS.indexOf(ev.key) >= 0) {
      ev.preventDefault();
      if (ev.key in shortcuts && !ev.altKey && !ev.ctrlKey && !ev.shiftKey) {
        closeMenus(true);
        runItem(shortcuts[ev.key]);
      }
      return;
    }
    if (openMenu >= 0) {
      if (menuKey(ev)) ev.preventDefault();
      return;
    }
    if (ev.altKey && !ev.ctrlKey && ev.key.length === 1) {
      var key = ev.key.toLowerCase();
      for (var i = 0; i < menus.length; ++i) {
        if (accessKey(menus[i].def.caption) === key) {
          ev.preventDefault();
          showMenu(i, true);
          return;
        }
      }
    }
    if (document.activeElement !== board && document.activeElement !== document.body) return;
    var command = keyCommand(ev);
    if (command < 0) return;
    ev.preventDefault();
    call("vn_key", null, ["number"], [command]);
  });
  document.addEventListener("keyup", function (ev) {
    if (KEPT_KEYS.indexOf(ev.key) >= 0) ev.preventDefault();
  });

  // --- the page's life ---------------------------------------------------

  var hiddenSince = false;
  document.addEventListener("visibilitychange", function () {
    if (!ready) return;
    if (document.visibilityState === "hidden") {
      hiddenSince = true;
      saveSettings();
    } else if (hiddenSince) {
      hiddenSince = false;
      call("vn_exposed", null, [], []);
    }
  });
  window.addEventListener("pagehide", saveSettings);
  window.addEventListener("resize", fitCanvas);
  // A move to a screen of another pixel ratio refits the canvas.
  (function watchRatio() {
    var query = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    query.addEventListener("change", function () { fitCanvas(); watchRatio(); }, { once: true });
  })();
  $("export").addEventListener("click", exportSettings);
  $("import").addEventListener("change", function () {
    if (this.files && this.files[0]) importSettings(this.files[0]);
  });

  Module.page = {
    setCaption: setCaption, menuHeight: menuHeight, setFrame: setFrame,
    setTimerInterval: setTimerInterval, setTimerEnabled: setTimerEnabled,
    setChecked: setChecked, messageBox: messageBox,
    present: present, playWave: playWave, showAbout: showAbout, setCursor: setCursor,
    setSpeech: setSpeech, nameDialog: nameDialog,
  };

  // For the tests and the benchmark: the calls the page itself makes.
  Module.varnelle = {
    call: call, flush: flush, runItem: runItem, items: ITEM, save: saveSettings, storeKey: STORE_KEY,
    bandPixels: BAND_PIXELS, flushed: function () { return flushed; },
    // The stored settings removed, and this page leaves without saving.
    forget: function () {
      skipSave = true;
      try { localStorage.removeItem(STORE_KEY); } catch (e) { /* nothing stored */ }
    },
  };

  Module.onRuntimeInitialized = function () {
    FS.mkdir("/varnelle");
    var stored = readStored();
    if (stored !== null) FS.writeFile("/varnelle/" + "Ostrel.INI", textToBytes(stored));
    var seed = new Uint32Array(2);
    crypto.getRandomValues(seed);
    Module.ccall("vn_start", null, ["number", "string", "number", "number"],
                 [edition, commandLine, seed[0], seed[1]]);
    flush();
    ready = true;
    document.documentElement.dataset.ready = "1";
    // The first board is on screen with the next frame the browser paints.
    requestAnimationFrame(function () {
      Module.varnelle.shownAt = performance.now();
      setTimeout(function () { if (!audio.raw) fetchWaves(); }, 0);
    });
    board.focus();
  };

  // The menus must exist before the first game sets their check marks: the
  // tree is read from the program before it starts.
  var started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    var tree = JSON.parse(Module.ccall("vn_menu_tree_of", "string", ["number"], [edition]));
    texts = JSON.parse(Module.ccall("vn_texts", "string", [], []));
    tree.forEach(function (def) {
      def.entries.forEach(function (e) { if (e.item >= 0) ITEM[e.name] = e.item; });
    });
    buildMenus(tree);
    $("boardsize-title").textContent = texts.boardCaption;
    $("boardsize-ok").textContent = texts.ok;
    $("boardsize-cancel").textContent = texts.cancel;
    $("name-title").textContent = texts.nameCaption;
    $("name-prompt").textContent = texts.namePrompt;
    $("name-ok").textContent = "";
    $("name-ok").appendChild(captionNode(texts.nameOk));
    started();
  };
})();
