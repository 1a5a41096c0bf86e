// The page's half of the web host, written in JavaScript (web/page.js): the canvas, the pointer's
// looks, the bell, and the waits in which the browser has its turn.
#pragma once

#include <cstdint>

extern "C" {

// Called once, before anything else here: finds the canvas and starts listening to the page. The
// page reports its size and its input through the slide_web_ functions at the end of this file
// (defined in web/web_host.cpp), the size at once.
void slide_page_open(int screenWidth, int screenHeight);

// Puts columns x to x + width - 1 and rows y to y + height - 1 of `rgba`, the whole screen at one
// device pixel a screen pixel, on the canvas.
void slide_page_draw(const uint8_t* rgba, int x, int y, int width, int height);

// Lays columns areaX to areaX + areaWidth - 1 and rows areaY to areaY + areaHeight - 1 of the
// screen on the page, in the device pixels of the size the page last reported: their top left
// corner at (offsetX, offsetY), `width` x `height` in all. When `fitted`, that is not the area's
// size times `scale`, and the area is first drawn at `scale` pixel for pixel and then smoothed
// to it.
void slide_page_place(int scale, int offsetX, int offsetY, int width, int height, int areaX,
                      int areaY, int areaWidth, int areaHeight, int fitted);

// The pointer's image, `size` device pixels square, and whether it shows over the page.
void slide_page_pointer_image(const uint8_t* rgba, int size);
void slide_page_show_pointer(int shown);

// Fetches the double-byte glyphs that the first frame did without now, unless already asked for.
void slide_page_want_glyphs();

// The seconds since local midnight at `moment`, in seconds since 1970 in universal time, or -1
// when the calendar cannot place it.
int slide_page_second_of_day(double moment);

// `count` beeps more, each after those already sounding, a square wave of `hz` for `toneMs` and
// then `gapMs` of silence; the sound may rest `restMs` from now. The host has decided how many;
// silent until the page has been clicked or typed on.
void slide_page_beep(int count, int hz, int toneMs, int gapMs, double restMs);

// These three return only after the browser has had its turn: the program's stack is put aside
// meanwhile and taken up again after.
// Until input has come, or `ms` milliseconds have passed when it is not negative.
void slide_page_wait(double ms);
// Until the browser has run the tasks that wait for it, input among them.
void slide_page_yield();
// Shows the offer to play again over the canvas, until the user takes it with a click.
void slide_page_offer_replay();

// What the page calls, from its listeners. The page's sizes and positions are in device pixels
// from its top left corner; buttons are numbered as the page numbers them. The functions that
// return a number return 1 when the host took something the program may be waiting for.
// `view` is 0 for the whole screen, 1 for the board window, 2 for the board window where a tile
// of the whole screen would be narrower than `fingerPixels`; `fit` 0 fills the page, 1 keeps
// whole scales.
void slide_web_resized(int width, int height, int view, int fit, int fingerPixels);
int slide_web_pointer(int x, int y, int buttons);
// `code` is the key's place (KeyboardEvent.code), each modifier 1 when held or locked. Returns 1
// when the key types something, taken or not.
int slide_web_key(const char* code, int shift, int ctrl, int alt, int numLock, int capsLock);
int slide_web_focus_lost();
// Whether the page can be seen: a page in a tab behind another, or in a minimised window, is not.
int slide_web_shown(int shown);
// Where the page puts the whole double-byte glyph table of `bytes` bytes, or null when a table is
// not that long; then, once it is there, hands it to the program.
uint8_t* slide_web_glyph_table(int bytes);
int slide_web_glyphs_in();
}
