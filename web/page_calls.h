#pragma once
// What the page's script offers the program (library.js): plain C calls,
// strings in UTF-8.

#include <cstdint>

extern "C" {
void vn_set_caption(const char* text);
int vn_menu_height();
void vn_set_frame(int clientWidth, int clientHeight, int border);
int vn_page_hidden();
int vn_screen_width();
int vn_screen_height();
void vn_set_timer_interval(int milliseconds);
void vn_set_timer_enabled(int enabled);
void vn_set_checked(int item, int checked);
void vn_message_box(const char* text, int inColumns);
void vn_now(int* hourMinuteSecond);
void vn_present(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y, int w,
                int h);
void vn_play_wave(const char* file);
void vn_show_about(const char* title, const char* text, int withIcon);
void vn_cursor(int shown, int x, int y, int w, int h, int apexUp, int scale);
void vn_speech(const char* cell, const char* status, int cursorShown, int gameState);
}

extern "C" {
// Opens the name window with the name the table holds; the page answers
// with vn_name_answer.
void vn_name_dialog(const char* name);
}
