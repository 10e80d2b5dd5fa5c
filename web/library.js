// The program's calls into the page (web/page_calls.h). Each passes its
// arguments on to the page object of page.js; strings arrive in UTF-8.
mergeInto(LibraryManager.library, {
  vn_set_caption: function (text) { Module.page.setCaption(UTF8ToString(text)); },
  vn_menu_height: function () { return Module.page.menuHeight(); },
  vn_set_frame: function (w, h, border) { Module.page.setFrame(w, h, border); },
  vn_page_hidden: function () { return document.hidden ? 1 : 0; },
  vn_screen_width: function () { return screen.width | 0; },
  vn_screen_height: function () { return screen.height | 0; },
  vn_set_timer_interval: function (ms) { Module.page.setTimerInterval(ms); },
  vn_set_timer_enabled: function (on) { Module.page.setTimerEnabled(on !== 0); },
  vn_set_checked: function (item, on) { Module.page.setChecked(item, on !== 0); },
  vn_message_box: function (text, columns) {
    Module.page.messageBox(UTF8ToString(text), columns !== 0);
  },
  vn_now: function (out) {
    var d = new Date();
    HEAP32[out >> 2] = d.getHours();
    HEAP32[(out >> 2) + 1] = d.getMinutes();
    HEAP32[(out >> 2) + 2] = d.getSeconds();
  },
  vn_present: function (pixels, sw, sh, x, y, w, h) {
    Module.page.present(pixels, sw, sh, x, y, w, h);
  },
  vn_play_wave: function (file) { Module.page.playWave(UTF8ToString(file)); },
  vn_show_about: function (title, text, icon) {
    Module.page.showAbout(UTF8ToString(title), UTF8ToString(text), icon !== 0);
  },
  vn_cursor: function (shown, x, y, w, h, apexUp, scale) {
    Module.page.setCursor(shown !== 0, x, y, w, h, apexUp !== 0, scale);
  },
  vn_speech: function (cell, status, shown, state) {
    Module.page.setSpeech(UTF8ToString(cell), UTF8ToString(status), shown !== 0, state);
  },
  vn_name_dialog: function (name) { Module.page.nameDialog(UTF8ToString(name)); },
});
