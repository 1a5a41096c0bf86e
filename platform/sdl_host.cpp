// The real host: the machine's screen in an SDL2 window, its pointer, keys, clock and bell.
#include "platform/sdl_host.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine.h"

// GCC and Clang say in different ways that the address checker is built in.
#if defined(__SANITIZE_ADDRESS__)
#define SLIDE_LEAK_CHECKED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLIDE_LEAK_CHECKED
#endif
#endif

#if defined(SLIDE_LEAK_CHECKED)
// The message-bus library that SDL_Init connects keeps its read buffer for the life of the process.
// Without this word to the leak checker every run of a checked build would end as a failure, and
// the checker's table of what it let pass would end up on standard error.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
extern "C" const char* __asan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartScale = 2;
constexpr int kDefaultRefreshHz = 60;
// How often a busy program gets to see new input: often enough that nobody feels it, seldom
// enough that looking costs the shuffle nothing.
constexpr Clock::duration kEventCheckInterval = std::chrono::milliseconds(1);

constexpr int64_t kNsPerCentisecond = 10'000'000;
constexpr int64_t kNsPerSecond = 1'000'000'000;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

constexpr int kBeepHz = 2000;
constexpr int kBeepToneMs = 60;
// Two bells in a row must be heard as two.
constexpr int kBeepGapMs = 30;
constexpr int16_t kBeepAmplitude = 6000;
// A burst of bells must not keep ringing long after the program has moved on.
constexpr int kMaxQueuedBeeps = 3;
// How long a device stays open after its queue has run dry: the last samples are still on their
// way through the sound system, and bells tend to come in bursts.
constexpr Clock::duration kAudioLinger = std::chrono::milliseconds(250);

// The main loop polls the mouse and the keyboard once each per pass, so what the program did
// between two pumps is only part of a pass. The last four intervals cover a whole pass of every
// loop the program has, and waiting on less would freeze a running clock.
constexpr int kIntervalsPerPass = 4;
static_assert(kIntervalsPerPass * 8 <= 32, "one byte per interval must fit the record");
constexpr uint32_t kChangedFrame = 1;
constexpr uint32_t kReadTime = 2;
constexpr uint32_t kActed = 4;
// Which sources a pass polls: input waiting where the program never looks cannot change its pass
// (an open menu reads no keys, so a key pressed meanwhile waits for the main loop).
constexpr uint32_t kPolledMouse = 8;
constexpr uint32_t kPolledKeys = 16;
constexpr uint32_t kDidMask = kChangedFrame | kReadTime | kActed;

constexpr int kArrowSize = 16;
// The pointer: '#' outline, 'o' fill, '.' clear; the tip is the hot spot.
constexpr std::array<std::string_view, kArrowSize> kArrow = {
    "#...............", "##..............", "#o#.............", "#oo#............",
    "#ooo#...........", "#oooo#..........", "#ooooo#.........", "#oooooo#........",
    "#ooooooo#.......", "#oooooooo#......", "#ooooo#####.....", "#oo#oo#.........",
    "#o#.#oo#........", "##..#oo#........", "#....#oo#.......", ".....####.......",
};

struct Layout {
  int scale = 1;
  int offsetX = 0;
  int offsetY = 0;
};

// The largest whole scale that fits, centred. A window smaller than the screen shows its top left
// corner rather than its middle: that is where the menu bar and the emblem are.
Layout LayoutFor(int width, int height) {
  Layout layout;
  layout.scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  layout.offsetX = std::max(0, (width - kScreenWidth * layout.scale) / 2);
  layout.offsetY = std::max(0, (height - kScreenHeight * layout.scale) / 2);
  return layout;
}

int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Columns x0 to x1 - 1 and rows y0 to y1 - 1 of the emulated screen.
struct ScreenRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = kScreenWidth;
  int y1 = kScreenHeight;

  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The smallest rectangle that holds every pixel in which two frames differ. A move of the game
// changes a cell or two, a ticking clock two digits: drawing and sending only that much costs a
// small part of a whole frame.
ScreenRect Difference(const uint8_t* a, const uint8_t* b) {
  ScreenRect changed{kScreenWidth, kScreenHeight, 0, 0};
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* rowA = a + y * kScreenWidth;
    const uint8_t* rowB = b + y * kScreenWidth;
    if (std::memcmp(rowA, rowB, kScreenWidth) == 0) {
      continue;
    }
    int left = 0;
    while (rowA[left] == rowB[left]) {
      ++left;
    }
    int right = kScreenWidth;
    while (rowA[right - 1] == rowB[right - 1]) {
      --right;
    }
    changed.x0 = std::min(changed.x0, left);
    changed.x1 = std::max(changed.x1, right);
    changed.y0 = std::min(changed.y0, y);
    changed.y1 = y + 1;
  }
  return changed;
}

uint16_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return static_cast<uint16_t>(Button::kLeft);
    case SDL_BUTTON_RIGHT:
      return static_cast<uint16_t>(Button::kRight);
    case SDL_BUTTON_MIDDLE:
      return static_cast<uint16_t>(Button::kMiddle);
    default:
      return 0;
  }
}

// The keys that bring no text of their own, as the machine's keyboard codes them.
std::string ControlKey(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
      return "\x1B";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_BACKSPACE:
      return "\x08";
    case SDLK_TAB:
      return "\t";
    case SDLK_DELETE:
      return "\x7F";
    case SDLK_UP:
      return "\x1E";
    case SDLK_DOWN:
      return "\x1F";
    case SDLK_LEFT:
      return "\x1D";
    case SDLK_RIGHT:
      return "\x1C";
    default:
      break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    // An extended key: a zero byte, then its scan code.
    return std::string{'\0', static_cast<char>(0x3B + (key.sym - SDLK_F1))};
  }
  // Alt with Ctrl is how some keyboards type their third letter on a key; that comes as text.
  if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0 && key.sym >= SDLK_a &&
      key.sym <= SDLK_z) {
    return std::string(1, static_cast<char>(1 + (key.sym - SDLK_a)));
  }
  return {};
}

// Local time of day in nanoseconds since midnight. A running clock asks several times in each
// hundredth; the calendar is asked once a second, since the local time of a second is the same
// however often it is looked up.
class TimeOfDay {
 public:
  int64_t Ns() {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
      // Only a bad clock id or buffer can fail here; should it happen, the clock stands at
      // midnight.
      return 0;
    }
    if (now.tv_sec != second_) {
      second_ = now.tv_sec;
      tm local{};
      if (localtime_r(&now.tv_sec, &local) != nullptr) {
        secondOfDay_ = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
      } else {
        // A time the calendar cannot hold: the day's seconds in universal time are still a clock.
        secondOfDay_ = now.tv_sec % kSecondsPerDay;
      }
    }
    return secondOfDay_ * kNsPerSecond + now.tv_nsec;
  }

 private:
  time_t second_ = -1;
  int64_t secondOfDay_ = 0;
};

// Whole milliseconds, rounded up so that a wait never ends just short of its moment and spins.
int WaitMs(Clock::duration d) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::clamp<int64_t>(ms, 1, 1'000'000));
}

// The sound and display libraries report a missing device on standard error by themselves. A
// missing sound device is no error for a bell, and a missing display gets one line of our own, so
// their reports go nowhere while a device is looked for.
class QuietStandardError {
 public:
  QuietStandardError() {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) {
      return;
    }
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && dup2(null, STDERR_FILENO) < 0) {
      close(saved_);
      saved_ = -1;
    }
    close(null);
  }
  ~QuietStandardError() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// SDL's own list of drivers without those that draw nowhere: with no display the program must say
// so and end, not play on where nobody can see it. A driver the user names is used as named.
std::string ScreenDrivers() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") {
      continue;
    }
    if (!drivers.empty()) {
      drivers += ',';
    }
    drivers += name;
  }
  return drivers;
}

}  // namespace

struct SdlHost::State {
  ~State();

  void Warn(std::string_view what);
  void ReadRefresh();
  void UpdateLayout();
  void UpdateCursor();
  void StartAudio();
  bool OpenAudioDevice();
  void CloseAudioDevice();
  void RingBell(Clock::time_point now);

  void NoteInterval(Machine& machine, PollKind kind);
  uint32_t LastPass() const;
  bool FramePending(const Machine& machine) const;
  void PresentIfDue(Machine& machine, Clock::time_point now);
  void Present(Machine& machine, Clock::time_point now);
  bool DrawInto(SDL_Surface* target, const uint8_t* source, ScreenRect rect, bool whole,
                SDL_Rect& drawn);

  void HandleEvent(Machine& machine, const SDL_Event& event);
  void HandleWindowEvent(Machine& machine, const SDL_WindowEvent& event);
  void QueuePointer(Machine& machine, int windowX, int windowY);
  void SetCapture(bool on);
  void DrainEvents(Machine& machine);
  void FindDisplayConnection();
  void WaitForEvents(Machine& machine, std::optional<Clock::time_point> until);
  void WaitOnDisplay(Machine& machine, std::optional<Clock::time_point> until);

  SDL_Window* window = nullptr;
  Layout layout;
  bool minimised = false;
  bool warned = false;

  // Presenting: the frame the window shows, and the next one. Until a frame has been drawn whole
  // into the surface that the window has now, the window's pixels are not known.
  std::vector<uint8_t> shown = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  std::vector<uint8_t> composed = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  bool drawWhole = true;
  const SDL_Surface* shownSurface = nullptr;
  int shownWidth = 0;
  int shownHeight = 0;
  std::array<uint32_t, kPaletteSize> mapped{};
  uint32_t bar = 0;
  uint32_t mappedFormat = SDL_PIXELFORMAT_UNKNOWN;
  // Only for a window whose pixels are not 32 bits wide: drawn in 32 bits, then converted.
  SDL_Surface* canvas = nullptr;
  bool presentedOnce = false;
  bool repaint = false;
  uint64_t presentedVersion = 0;
  Clock::time_point lastPresent;
  Clock::duration refresh = std::chrono::nanoseconds(kNsPerSecond / kDefaultRefreshHz);

  // Pointer and keys.
  SDL_Cursor* cursor = nullptr;
  int cursorScale = 0;
  uint16_t buttons = 0;
  // Buttons released for the program when the focus went while they were held. SDL itself may
  // still think they are down, and then it swallows their next press and reports only the
  // release: such a release stands for a whole click.
  uint16_t releasedOnFocusLoss = 0;
  bool captured = false;
  int pointerX = kScreenWidth / 2;
  int pointerY = kScreenHeight / 2;
  Clock::time_point lastEventCheck;
  // The X display connection, when that is what SDL reads its events from; -1 otherwise.
  int displayFd = -1;
  // Nothing has gone to the display or come from it since SDL last took in all the server had
  // sent and found nothing: a wait may go straight to sleep on the connection.
  bool settled = false;

  // Idle: one byte of kChangedFrame ... kPolledKeys per interval, the newest lowest. Until a whole
  // pass has been seen the program counts as busy.
  uint32_t recent = kActed;
  uint64_t seenVersion = 0;
  int32_t lastReadCentiseconds = -1;
  TimeOfDay timeOfDay;

  // The bell: its sound system is started after the first frame, since start-up is timed to that
  // frame. An open device keeps SDL's audio thread going, silent or not, paused or not, so the
  // device is open only while a beep plays; beeps asked for meanwhile wait for the next pump, which
  // presents first.
  enum class Audio { kNotYet, kOpen, kClosed, kSilent };
  Audio audio = Audio::kNotYet;
  SDL_AudioDeviceID device = 0;
  int sampleRate = 0;
  std::vector<int16_t> beep;
  int owedBeeps = 0;
  Clock::time_point closeAt;
};

SdlHost::State::~State() {
  if (cursor != nullptr) {
    SDL_FreeCursor(cursor);
  }
  if (device != 0) {
    SDL_CloseAudioDevice(device);
  }
  if (canvas != nullptr) {
    SDL_FreeSurface(canvas);
  }
  if (window != nullptr) {
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
}

// The pointer's looks and the odd lost frame do not stop the game; one line tells the player why
// something looks wrong, and the rest of the run stays quiet.
void SdlHost::State::Warn(std::string_view what) {
  if (!warned) {
    warned = true;
    std::cerr << "slide: " << what << " (" << SDL_GetError() << ")\n";
  }
}

void SdlHost::State::ReadRefresh() {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_DisplayMode mode{};
  int hz = kDefaultRefreshHz;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  refresh = std::chrono::nanoseconds(kNsPerSecond / hz);
}

void SdlHost::State::UpdateLayout() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  layout = LayoutFor(width, height);
  UpdateCursor();
}

void SdlHost::State::UpdateCursor() {
  if (layout.scale == cursorScale) {
    return;
  }
  const int size = kArrowSize * layout.scale;
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (image == nullptr) {
    Warn("cannot make the pointer");
    return;
  }
  const uint32_t clear = SDL_MapRGBA(image->format, 0, 0, 0, 0);
  const uint32_t outline = SDL_MapRGBA(image->format, 0, 0, 0, 255);
  const uint32_t fill = SDL_MapRGBA(image->format, 255, 255, 255, 255);
  auto* pixels = static_cast<uint8_t*>(image->pixels);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + y * image->pitch);
    for (int x = 0; x < size; ++x) {
      const char c = kArrow[y / layout.scale][x / layout.scale];
      row[x] = c == '#' ? outline : c == 'o' ? fill : clear;
    }
  }
  SDL_Cursor* made = SDL_CreateColorCursor(image, 0, 0);
  SDL_FreeSurface(image);
  if (made == nullptr) {
    Warn("cannot make the pointer");
    return;
  }
  SDL_SetCursor(made);
  if (cursor != nullptr) {
    SDL_FreeCursor(cursor);
  }
  cursor = made;
  cursorScale = layout.scale;
}

// No sound device is no error: the bell stays silent for the rest of the run. Whether there is
// one is found out by opening it once, here, where nobody waits for it.
void SdlHost::State::StartAudio() {
  audio = Audio::kSilent;
  {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      return;
    }
  }
  if (!OpenAudioDevice()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  CloseAudioDevice();
}

bool SdlHost::State::OpenAudioDevice() {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec got{};
  {
    const QuietStandardError quiet;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  }
  if (device == 0) {
    return false;
  }
  if (got.freq != sampleRate) {
    sampleRate = got.freq;
    const int tone = sampleRate * kBeepToneMs / 1000;
    beep.assign(static_cast<size_t>(tone + sampleRate * kBeepGapMs / 1000), 0);
    for (int i = 0; i < tone; ++i) {
      // Which half of its period the sample falls in, counted in whole samples to stay exact.
      const bool high = (static_cast<int64_t>(i) * 2 * kBeepHz / sampleRate) % 2 == 0;
      beep[i] = high ? kBeepAmplitude : static_cast<int16_t>(-kBeepAmplitude);
    }
  }
  SDL_PauseAudioDevice(device, 0);
  audio = Audio::kOpen;
  // Opening may bring SDL events of its own.
  settled = false;
  return true;
}

void SdlHost::State::CloseAudioDevice() {
  SDL_CloseAudioDevice(device);
  device = 0;
  audio = Audio::kClosed;
}

// Plays the beeps asked for, and closes the device once they have played.
void SdlHost::State::RingBell(Clock::time_point now) {
  if (owedBeeps > 0 && audio == Audio::kClosed && !OpenAudioDevice()) {
    // The device has gone away since; the bell falls silent, as it would have been without one.
    audio = Audio::kSilent;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (audio != Audio::kOpen) {
    if (audio != Audio::kNotYet) {
      owedBeeps = 0;
    }
    return;
  }
  if (owedBeeps == 0 && now < closeAt) {
    return;
  }
  if (owedBeeps == 0 && SDL_GetQueuedAudioSize(device) == 0) {
    CloseAudioDevice();
    return;
  }
  const auto bytes = static_cast<uint32_t>(beep.size() * sizeof(int16_t));
  for (; owedBeeps > 0; --owedBeeps) {
    if (SDL_GetQueuedAudioSize(device) > kMaxQueuedBeeps * bytes) {
      owedBeeps = 0;
      break;
    }
    if (SDL_QueueAudio(device, beep.data(), bytes) != 0) {
      // A device that refuses sound now will not take it later either.
      SDL_CloseAudioDevice(device);
      device = 0;
      audio = Audio::kSilent;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      owedBeeps = 0;
      return;
    }
  }
  // Played or not, the queue is empty again by then; the device is looked at again at that time.
  const int64_t samples = SDL_GetQueuedAudioSize(device) / sizeof(int16_t);
  closeAt = now + std::chrono::nanoseconds(samples * kNsPerSecond / sampleRate) + kAudioLinger;
}

void SdlHost::State::NoteInterval(Machine& machine, PollKind kind) {
  uint32_t did = kind == PollKind::kMouse ? kPolledMouse : kPolledKeys;
  const uint64_t version = machine.FrameVersion();
  if (version != seenVersion) {
    did |= kChangedFrame;
    seenVersion = version;
  }
  const Activity& a = machine.activity;
  if (a.readTime) {
    did |= kReadTime;
  }
  if (a.beeped || a.drewRandom || a.paused || a.gotInput) {
    did |= kActed;
  }
  recent = (recent << 8) | did;
  machine.activity = {};
}

uint32_t SdlHost::State::LastPass() const {
  uint32_t pass = 0;
  for (int i = 0; i < kIntervalsPerPass; ++i) {
    pass |= recent >> (8 * i);
  }
  return pass & 0xFF;
}

bool SdlHost::State::FramePending(const Machine& machine) const {
  return !minimised && (!presentedOnce || repaint || machine.FrameVersion() != presentedVersion);
}

void SdlHost::State::PresentIfDue(Machine& machine, Clock::time_point now) {
  if (FramePending(machine) && (!presentedOnce || now - lastPresent >= refresh)) {
    Present(machine, now);
  }
}

// Draws `rect` of the frame into the target, scaled and centred as the window's layout has it, and
// with `whole` the bars around it too; `drawn` is set to the part of the target that changed.
bool SdlHost::State::DrawInto(SDL_Surface* target, const uint8_t* source, ScreenRect rect,
                              bool whole, SDL_Rect& drawn) {
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
    return false;
  }
  const Layout at = LayoutFor(target->w, target->h);
  const int width = target->w;
  const int height = target->h;
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  auto rowAt = [&](int y) { return reinterpret_cast<uint32_t*>(pixels + y * target->pitch); };
  // Only a window smaller than the screen clips, and then from the right and the bottom.
  const int screenRight = std::min(at.offsetX + kScreenWidth * at.scale, width);
  const int screenBottom = std::min(at.offsetY + kScreenHeight * at.scale, height);
  if (whole) {
    rect = ScreenRect{};
    for (int y = 0; y < height; ++y) {
      uint32_t* row = rowAt(y);
      if (y < at.offsetY || y >= screenBottom) {
        std::fill_n(row, width, bar);
      } else {
        std::fill_n(row, std::min(at.offsetX, width), bar);
        std::fill(row + screenRight, row + width, bar);
      }
    }
  }
  const int left = std::min(at.offsetX + rect.x0 * at.scale, screenRight);
  const int right = std::min(at.offsetX + rect.x1 * at.scale, screenRight);
  const int top = std::min(at.offsetY + rect.y0 * at.scale, screenBottom);
  const int bottom = std::min(at.offsetY + rect.y1 * at.scale, screenBottom);
  for (int sy = rect.y0, y = top; y < bottom; ++sy) {
    uint32_t* row = rowAt(y);
    const uint8_t* in = source + sy * kScreenWidth;
    for (int sx = rect.x0, x = left; x < right; ++sx) {
      const int end = std::min(x + at.scale, right);
      std::fill(row + x, row + end, mapped[in[sx]]);
      x = end;
    }
    const int rowEnd = std::min(y + at.scale, bottom);
    for (int copy = y + 1; copy < rowEnd; ++copy) {
      std::memcpy(rowAt(copy) + left, row + left, static_cast<size_t>(right - left) * 4);
    }
    y = rowEnd;
  }
  if (SDL_MUSTLOCK(target)) {
    SDL_UnlockSurface(target);
  }
  drawn = whole ? SDL_Rect{0, 0, width, height} : SDL_Rect{left, top, right - left, bottom - top};
  return true;
}

void SdlHost::State::Present(Machine& machine, Clock::time_point now) {
  // Whatever happens below, the next try waits its refresh: a failing window must not eat the CPU.
  lastPresent = now;
  // Presenting waits for the server's answer, and events that come meanwhile are kept for SDL.
  settled = false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    Warn("cannot draw in the window");
    return;
  }
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (canvas == nullptr || canvas->w != surface->w || canvas->h != surface->h) {
      if (canvas != nullptr) {
        SDL_FreeSurface(canvas);
      }
      canvas =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (canvas == nullptr) {
        Warn("cannot draw in the window");
        return;
      }
      drawWhole = true;
    }
    target = canvas;
  }
  if (target->format->format != mappedFormat) {
    for (int i = 0; i < kPaletteSize; ++i) {
      const uint32_t rgb = kPaletteRgb[i];
      mapped[i] = SDL_MapRGB(target->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    bar = SDL_MapRGB(target->format, 0, 0, 0);
    mappedFormat = target->format->format;
    drawWhole = true;
  }
  // A window shown again, or resized, may have lost what it showed.
  const bool whole = drawWhole || repaint || surface != shownSurface || surface->w != shownWidth ||
                     surface->h != shownHeight;
  ComposeFrame(machine.graphics, machine.text, composed.data());
  const ScreenRect changed = whole ? ScreenRect{} : Difference(shown.data(), composed.data());
  if (!changed.Empty()) {
    // Should the window take only part of this frame, nothing it shows is known any more.
    drawWhole = true;
    SDL_Rect drawn{};
    if (!DrawInto(target, composed.data(), changed, whole, drawn)) {
      Warn("cannot draw in the window");
      return;
    }
    SDL_Rect into = drawn;
    const bool visible = drawn.w > 0 && drawn.h > 0;
    if (visible && ((target != surface && SDL_BlitSurface(target, &drawn, surface, &into) != 0) ||
                    SDL_UpdateWindowSurfaceRects(window, &drawn, 1) != 0)) {
      Warn("cannot draw in the window");
      return;
    }
    drawWhole = false;
    shown.swap(composed);
    shownSurface = surface;
    shownWidth = surface->w;
    shownHeight = surface->h;
  }
  presentedVersion = machine.FrameVersion();
  repaint = false;
  if (!presentedOnce) {
    presentedOnce = true;
    StartAudio();
  }
}

void SdlHost::State::QueuePointer(Machine& machine, int windowX, int windowY) {
  // Outside the window during a drag this lies off the screen; the driver clamps it.
  pointerX = FloorDiv(windowX - layout.offsetX, layout.scale);
  pointerY = FloorDiv(windowY - layout.offsetY, layout.scale);
  machine.mouse.Enqueue({pointerX, pointerY, buttons});
}

// SDL captures a drag by itself; asking as well keeps the drag when that is switched off. A refused
// capture is no loss, so only a granted one is given back.
void SdlHost::State::SetCapture(bool on) {
  if (on && !captured) {
    captured = SDL_CaptureMouse(SDL_TRUE) == 0;
  } else if (!on && captured) {
    captured = SDL_CaptureMouse(SDL_FALSE) != 0;
  }
}

void SdlHost::State::HandleWindowEvent(Machine& machine, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateLayout();
      repaint = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised = false;
      repaint = true;
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      ReadRefresh();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The release may never come to us; the program must not think a button is stuck.
      if (buttons != 0) {
        releasedOnFocusLoss |= buttons;
        buttons = 0;
        machine.mouse.Enqueue({pointerX, pointerY, 0});
        SetCapture(false);
      }
      break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
      // A button still held on the way back belongs to the drag that went out: its release ends
      // that drag and is no click.
      const uint32_t held = SDL_GetGlobalMouseState(nullptr, nullptr);
      if (held & SDL_BUTTON_LMASK) {
        releasedOnFocusLoss &= static_cast<uint16_t>(~static_cast<uint16_t>(Button::kLeft));
      }
      if (held & SDL_BUTTON_RMASK) {
        releasedOnFocusLoss &= static_cast<uint16_t>(~static_cast<uint16_t>(Button::kRight));
      }
      if (held & SDL_BUTTON_MMASK) {
        releasedOnFocusLoss &= static_cast<uint16_t>(~static_cast<uint16_t>(Button::kMiddle));
      }
      break;
    }
    default:
      break;
  }
}

void SdlHost::State::HandleEvent(Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw CloseRequested{};
    case SDL_WINDOWEVENT:
      HandleWindowEvent(machine, event.window);
      break;
    case SDL_MOUSEMOTION:
      QueuePointer(machine, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint16_t bit = ButtonBit(event.button.button);
      if (bit == 0) {
        break;
      }
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttons |= bit;
      } else if ((buttons & bit) == 0) {
        if ((releasedOnFocusLoss & bit) == 0) {
          break;
        }
        buttons |= bit;
        QueuePointer(machine, event.button.x, event.button.y);
        buttons &= static_cast<uint16_t>(~bit);
      } else {
        buttons &= static_cast<uint16_t>(~bit);
      }
      releasedOnFocusLoss &= static_cast<uint16_t>(~bit);
      QueuePointer(machine, event.button.x, event.button.y);
      SetCapture(buttons != 0);
      break;
    }
    case SDL_KEYDOWN: {
      std::string key = ControlKey(event.key.keysym);
      if (!key.empty()) {
        machine.keys.Push(std::move(key));
      }
      break;
    }
    case SDL_TEXTINPUT: {
      // One key per character: an ASCII byte as the machine has it, anything else as its bytes.
      const std::string_view text = event.text.text;
      for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        if (static_cast<uint8_t>(text[i]) >= 0x80) {
          while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) {
            ++end;
          }
        }
        machine.keys.Push(std::string(text.substr(i, end - i)));
        i = end;
      }
      break;
    }
    default:
      break;
  }
}

void SdlHost::State::DrainEvents(Machine& machine) {
  lastEventCheck = Clock::now();
  // What the events bring about may speak to the display, and nothing pumps after the last one.
  settled = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(machine, event);
  }
}

// On X11 the host waits on the display connection itself; anywhere else SDL waits.
void SdlHost::State::FindDisplayConnection() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    displayFd = ConnectionNumber(info.info.x11.display);
  }
#endif
}

void SdlHost::State::WaitForEvents(Machine& machine, std::optional<Clock::time_point> until) {
  if (displayFd >= 0) {
    WaitOnDisplay(machine, until);
    return;
  }
  SDL_Event event;
  int got = 0;
  if (until) {
    got = SDL_WaitEventTimeout(&event, WaitMs(*until - Clock::now()));
  } else {
    got = SDL_WaitEvent(&event);
    if (got == 0) {
      // The wait itself failed; a short sleep keeps a broken event queue from spinning the CPU.
      SDL_Delay(1);
    }
  }
  lastEventCheck = Clock::now();
  if (got != 0) {
    HandleEvent(machine, event);
    DrainEvents(machine);
  }
}

// SDL's own wait looks at the display connection again and again before it sleeps, a dozen system
// calls each time, and a running clock waits a hundred times a second. One pump does all that must
// come before sleeping: it sends the server what SDL has buffered and takes in all the server has
// sent. The host then sleeps on the connection until the server sends more, or the time is up; and
// when the time was up and nothing has been said to SDL since, the next wait needs no pump at all.
void SdlHost::State::WaitOnDisplay(Machine& machine, std::optional<Clock::time_point> until) {
  if (!settled) {
    SDL_PumpEvents();
    // The end-of-poll marker SDL keeps in its queue is no event.
    const bool queued = SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) == SDL_TRUE ||
                        SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT) == SDL_TRUE;
    if (queued) {
      DrainEvents(machine);
      return;
    }
    settled = true;
  }
  const Clock::time_point now = Clock::now();
  timespec timeout{};
  if (until) {
    const int64_t ns = std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(*until - now).count());
    timeout.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
    timeout.tv_nsec = static_cast<long>(ns % kNsPerSecond);
  }
  pollfd connection{displayFd, POLLIN, 0};
  const int ready = ppoll(&connection, 1, until ? &timeout : nullptr, nullptr);
  lastEventCheck = Clock::now();
  if (ready < 0 && errno != EINTR) {
    // A connection that cannot be waited on is SDL's to wait on from now on.
    displayFd = -1;
    return;
  }
  if (ready != 0) {
    // Input, or a signal, which SDL turns into a request to close.
    DrainEvents(machine);
  }
}

SdlHost::SdlHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlHost::~SdlHost() = default;

std::unique_ptr<SdlHost> SdlHost::Open(std::string& error) {
  // The window surface drawn by the CPU paints the first frame soonest and costs least memory. A
  // user's own setting of this hint in the environment wins, which is why the result goes unread.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, ScreenDrivers().c_str());
  }
  int started = 0;
  {
    // The display libraries that find no display say so on standard error; the player is told
    // once, below, in a line of our own.
    const QuietStandardError quiet;
    started = SDL_Init(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    error = std::string("cannot open a window: no display (") + SDL_GetError() + ")";
    SDL_Quit();
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->window = SDL_CreateWindow("SLIDE", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   kScreenWidth * kStartScale, kScreenHeight * kStartScale,
                                   SDL_WINDOW_RESIZABLE);
  if (state->window == nullptr) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (SDL_GetWindowSurface(state->window) == nullptr) {
    error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
    return nullptr;
  }
  state->ReadRefresh();
  state->UpdateLayout();
  state->FindDisplayConnection();
  // The driver starts with its pointer hidden.
  if (SDL_ShowCursor(SDL_DISABLE) < 0) {
    state->Warn("cannot hide the pointer");
  }
  SDL_StartTextInput();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(state)));
}

void SdlHost::Pump(Machine& machine, PollKind kind) {
  State& s = *state_;
  s.NoteInterval(machine, kind);
  const Clock::time_point now = Clock::now();
  s.PresentIfDue(machine, now);
  s.RingBell(now);

  const uint32_t pass = s.LastPass();
  const auto inputWaiting = [&] {
    return ((pass & kPolledMouse) != 0 && machine.mouse.HasPending()) ||
           ((pass & kPolledKeys) != 0 && machine.keys.Size() != 0);
  };
  const uint32_t did = pass & kDidMask;
  std::optional<Clock::time_point> until;
  bool mayWait = !inputWaiting() && (did == 0 || did == kReadTime);
  if (mayWait && did == kReadTime) {
    // The pass reads the clock and nothing else: it can change only when the clock shows a new
    // hundredth.
    const int64_t ns = s.timeOfDay.Ns();
    mayWait = ns / kNsPerCentisecond == s.lastReadCentiseconds;
    until = now + std::chrono::nanoseconds((s.lastReadCentiseconds + 1) * kNsPerCentisecond - ns);
  }
  if (!mayWait) {
    if (now - s.lastEventCheck >= kEventCheckInterval) {
      s.DrainEvents(machine);
    }
    return;
  }
  if (s.FramePending(machine)) {
    const Clock::time_point due = s.lastPresent + s.refresh;
    until = until ? std::min(*until, due) : due;
  }
  if (s.audio == State::Audio::kOpen) {
    until = until ? std::min(*until, s.closeAt) : s.closeAt;
  }
  s.WaitForEvents(machine, until);
}

int32_t SdlHost::CentisecondsSinceMidnight() {
  state_->lastReadCentiseconds = static_cast<int32_t>(state_->timeOfDay.Ns() / kNsPerCentisecond);
  return state_->lastReadCentiseconds;
}

void SdlHost::Beep() {
  State& s = *state_;
  if (s.audio != State::Audio::kSilent) {
    s.owedBeeps = std::min(s.owedBeeps + 1, kMaxQueuedBeeps + 1);
  }
}

void SdlHost::Pause(Machine& machine, std::chrono::microseconds duration) {
  State& s = *state_;
  const Clock::time_point deadline = Clock::now() + duration;
  for (;;) {
    const Clock::time_point now = Clock::now();
    // The move just made must be on the screen while the program waits, not after.
    s.PresentIfDue(machine, now);
    s.RingBell(now);
    if (now >= deadline) {
      return;
    }
    Clock::time_point until = deadline;
    if (s.FramePending(machine)) {
      until = std::min(until, s.lastPresent + s.refresh);
    }
    if (s.audio == State::Audio::kOpen) {
      until = std::min(until, s.closeAt);
    }
    s.WaitForEvents(machine, until);
  }
}

void SdlHost::PointerVisibilityChanged(bool visible) {
  state_->settled = false;
  if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0) {
    state_->Warn(visible ? "cannot show the pointer" : "cannot hide the pointer");
  }
}

void SdlHost::PointerPlaced(int x, int y) {
  State& s = *state_;
  s.settled = false;
  // The middle of the screen pixel, so that the motion this causes maps back to the same pixel.
  SDL_WarpMouseInWindow(s.window, s.layout.offsetX + x * s.layout.scale + s.layout.scale / 2,
                        s.layout.offsetY + y * s.layout.scale + s.layout.scale / 2);
}

}  // namespace platform
