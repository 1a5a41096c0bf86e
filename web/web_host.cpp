// The page's host: the pump and pause that tie the page's parts together, and what the page calls.
#include "web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "host/bell_tone.h"
#include "machine/font.h"
#include "machine/machine.h"
#include "web/input.h"
#include "web/page.h"
#include "web/video.h"

namespace host::web {

namespace {

using host::Clock;

// A busy program gives the browser its turn this often: once a display frame, so that the page
// keeps drawing and input keeps coming while the program runs flat out.
constexpr Clock::duration kTurnInterval = std::chrono::nanoseconds(1'000'000'000 / 60);

// What lasts from one run of the program to the next: the canvas, its layout and the input's way
// in. The page calls in here from its listeners while the program's stack is put aside.
struct Page {
  web::Video video;
  web::Input input;
  bool shown = true;
};

Page& ThePage() {
  static Page page;
  return page;
}

// Where the page puts the double-byte glyphs that come after the first frame: the whole table.
using DoubleGlyphTable = uint8_t[machine::kLeadCount * machine::kTrailCount * 32];
DoubleGlyphTable& DoubleGlyphs() {
  static DoubleGlyphTable table;
  return table;
}

// The page's own calendar: the C library's sets up its time zone tables at its first question,
// a millisecond before the first frame.
std::optional<int64_t> PageSecondOfDay(time_t moment) {
  const int second = slide_page_second_of_day(static_cast<double>(moment));
  if (second < 0) {
    return std::nullopt;
  }
  return second;
}

}  // namespace

WebHost::WebHost() : timeOfDay_(PageSecondOfDay) {
  static bool opened = false;
  if (!opened) {
    opened = true;
    slide_page_open(machine::kScreenWidth, machine::kScreenHeight);
  }
  ThePage().video.Begin();
}

WebHost::~WebHost() {
  ThePage().input.Attach(nullptr);
}

void WebHost::RingOwed(Clock::time_point now) {
  const BellRun run = bell_.Take(now);
  if (run.beeps > 0) {
    slide_page_beep(run.beeps, kBellHz, run.toneMs, run.gapMs,
                    std::chrono::duration<double, std::milli>(run.restAt - now).count());
  }
}

void WebHost::DoWhatIsDue(machine::Machine& machine, Clock::time_point now) {
  ThePage().video.PresentIfDue(machine, now);
  // After the present, so that a beep is heard with the frame that goes with it.
  RingOwed(now);
}

bool WebHost::Shown() const {
  return ThePage().shown;
}

std::optional<Clock::time_point> WebHost::NextMoment(const machine::Machine& machine) const {
  return ThePage().video.NextMoment(machine);
}

void WebHost::Wait(machine::Machine& machine, std::optional<Clock::time_point> until) {
  ThePage().input.Attach(&machine);
  slide_page_wait(until ? static_cast<double>(WaitMs(*until - Clock::now())) : -1.0);
}

void WebHost::TakeInput(machine::Machine& machine) {
  static_cast<void>(machine);
  slide_page_yield();
}

Clock::duration WebHost::InputCheckInterval() const {
  return kTurnInterval;
}

void WebHost::Pump(machine::Machine& machine, machine::PollKind kind) {
  ThePage().input.Attach(&machine);
  loop_.Pump(*this, machine, kind);
}

int32_t WebHost::CentisecondsSinceMidnight() {
  return timeOfDay_.Centiseconds();
}

void WebHost::Beep() {
  bell_.Ask();
}

void WebHost::Pause(machine::Machine& machine, std::chrono::microseconds duration) {
  loop_.Pause(*this, machine, duration);
}

void WebHost::PointerVisibilityChanged(bool visible) {
  ThePage().video.ShowPointer(visible);
}

// A page cannot move the user's pointer. The driver keeps the position it was given until the
// pointer's next real motion.
void WebHost::PointerPlaced(int x, int y) {
  static_cast<void>(x);
  static_cast<void>(y);
}

void WebHost::OfferReplay(machine::Machine& machine) {
  Page& page = ThePage();
  page.input.Attach(nullptr);
  const Clock::time_point now = Clock::now();
  page.video.PresentNow(machine, now);
  RingOwed(now);
  slide_page_offer_replay();
}

}  // namespace host::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void slide_web_resized(int width, int height, int view, int fit,
                                            int fingerPixels) {
  const host::PageFit pageFit = fit == 1 ? host::PageFit::kCrisp : host::PageFit::kFill;
  const bool board =
      view == 1 || (view == 2 && host::TilesTooSmall(width, height, pageFit, fingerPixels));
  host::web::ThePage().video.Resized(
      width, height, board ? host::PageView::kBoard : host::PageView::kScreen, pageFit);
}

EMSCRIPTEN_KEEPALIVE int slide_web_pointer(int x, int y, int buttons) {
  host::web::Page& page = host::web::ThePage();
  return page.input.Pointer(page.video.PageLayout(), x, y, buttons) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int slide_web_key(const char* code, int shift, int ctrl, int alt, int numLock,
                                       int capsLock) {
  return host::web::ThePage().input.Key(code, {.shift = shift != 0,
                                               .ctrl = ctrl != 0,
                                               .alt = alt != 0,
                                               .numLock = numLock != 0,
                                               .capsLock = capsLock != 0})
             ? 1
             : 0;
}

EMSCRIPTEN_KEEPALIVE int slide_web_shown(int shown) {
  host::web::ThePage().shown = shown != 0;
  return 1;
}

EMSCRIPTEN_KEEPALIVE int slide_web_focus_lost() {
  return host::web::ThePage().input.FocusLost() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE uint8_t* slide_web_glyph_table(int bytes) {
  return bytes == sizeof(host::web::DoubleGlyphs()) ? host::web::DoubleGlyphs() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int slide_web_glyphs_in() {
  machine::TakeDoubleByteGlyphs(host::web::DoubleGlyphs());
  return 1;
}
}
