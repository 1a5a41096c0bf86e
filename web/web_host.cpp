// The page's host: the pump and pause that tie the page's parts together, and what the page calls.
#include "web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "hosts/bell_tone.h"
#include "hosts/moments.h"
#include "machine/machine.h"
#include "web/input.h"
#include "web/page.h"
#include "web/video.h"

namespace host::web {

namespace {

using web::Clock;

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

}  // namespace

WebHost::WebHost() : lastTurn_(Clock::now()) {
  static bool opened = false;
  if (!opened) {
    opened = true;
    slide_page_open();
  }
  ThePage().video.Begin();
}

WebHost::~WebHost() {
  ThePage().input.Attach(nullptr);
}

void WebHost::RingOwed(Clock::time_point now) {
  const BellRun run = bell_.Take(now);
  if (run.beeps > 0) {
    slide_page_beep(run.beeps, kBellHz, kBellToneMs, kBellGapMs,
                    std::chrono::duration<double, std::milli>(run.restAt - now).count());
  }
}

void WebHost::Tend(machine::Machine& machine, Clock::time_point now) {
  host::web::ThePage().video.PresentIfDue(machine, now);
  // After the present, so that a beep is heard with the frame that goes with it.
  RingOwed(now);
}

void WebHost::WaitForInput(machine::Machine& machine, std::optional<Clock::time_point> until) {
  host::web::ThePage().input.Attach(&machine);
  double ms = -1;
  if (until) {
    // Whole milliseconds, rounded up, so that a wait never ends just short of its moment and spins.
    ms = static_cast<double>(std::max<int64_t>(
        1, std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()).count()));
  }
  slide_page_wait(ms);
  lastTurn_ = Clock::now();
}

void WebHost::Pump(machine::Machine& machine, machine::PollKind kind) {
  host::web::Page& page = host::web::ThePage();
  page.input.Attach(&machine);
  idle_.Note(kind, machine.TakeActivity());
  // Until something reaches the program that can change its next pass, waking for anything else
  // (a frame to present) goes back to waiting.
  for (;;) {
    const Clock::time_point now = Clock::now();
    Tend(machine, now);
    int64_t nowNs = 0;
    const IdleDecision decision = idle_.Decide({.mouse = machine.mouse.HasPending(),
                                                .keys = machine.keys.Size() != 0,
                                                .shown = page.shown},
                                               [&] {
                                                 nowNs = timeOfDay_.Ns();
                                                 return nowNs;
                                               });
    if (decision.action == IdleAction::kRun) {
      if (now - lastTurn_ >= kTurnInterval) {
        slide_page_yield();
        lastTurn_ = Clock::now();
      }
      return;
    }
    std::optional<Clock::time_point> until;
    if (decision.action == IdleAction::kWaitUntil) {
      until = now + std::chrono::nanoseconds(decision.untilNsOfDay - nowNs);
    }
    WaitForInput(machine, Earliest(until, page.video.NextMoment(machine)));
  }
}

int32_t WebHost::CentisecondsSinceMidnight() {
  return timeOfDay_.Centiseconds();
}

void WebHost::Beep() {
  bell_.Ask();
}

void WebHost::Pause(machine::Machine& machine, std::chrono::microseconds duration) {
  const Clock::time_point deadline = Clock::now() + duration;
  for (;;) {
    const Clock::time_point now = Clock::now();
    // The move just made must be on the screen while the program waits, not after.
    Tend(machine, now);
    if (now >= deadline) {
      return;
    }
    WaitForInput(machine, Earliest(std::make_optional(deadline),
                                   host::web::ThePage().video.NextMoment(machine)));
  }
}

void WebHost::PointerVisibilityChanged(bool visible) {
  host::web::ThePage().video.ShowPointer(visible);
}

// A page cannot move the user's pointer. The driver keeps the position it was given until the
// pointer's next real motion.
void WebHost::PointerPlaced(int x, int y) {
  static_cast<void>(x);
  static_cast<void>(y);
}

void WebHost::OfferReplay(machine::Machine& machine) {
  host::web::Page& page = host::web::ThePage();
  page.input.Attach(nullptr);
  const Clock::time_point now = Clock::now();
  page.video.PresentNow(machine, now);
  RingOwed(now);
  slide_page_offer_replay();
}

}  // namespace host::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void slide_web_resized(int width, int height) {
  host::web::ThePage().video.Resized(width, height);
}

EMSCRIPTEN_KEEPALIVE int slide_web_pointer(int x, int y, int buttons) {
  host::web::Page& page = host::web::ThePage();
  return page.input.Pointer(page.video.PageLayout(), x, y, buttons) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int slide_web_key(const char* code, int modifiers) {
  return host::web::ThePage().input.Key(code, modifiers) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int slide_web_shown(int shown) {
  host::web::ThePage().shown = shown != 0;
  return 1;
}

EMSCRIPTEN_KEEPALIVE int slide_web_focus_lost() {
  return host::web::ThePage().input.FocusLost() ? 1 : 0;
}
}
