// The look for a sound device before SDL's sound is started.
#include "sdl/sound_devices.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace host::sdl {

namespace {

// Decides from names and files alone, without connecting to a server or opening a device, so a yes
// means only that trying is worthwhile. The places are read from the environment first, an unset
// variable counting the same as an empty one; then they are tested in order, names before sockets
// before the device folder, and the first hit ends the look.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsSocket(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// ALSA names a playback device pcmC<card>D<device>p.
bool HasPlaybackDevice(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return false;
  }
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const size_t length = std::strlen(entry->d_name);
    // The last letter tells the direction: pcmC0D0p plays, while pcmC0D0c does not count.
    if (std::strncmp(entry->d_name, "pcmC", 4) == 0 && length > 4 &&
        entry->d_name[length - 1] == 'p') {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

SoundPlaces SoundPlacesFromEnvironment() {
  SoundPlaces places;
  places.driver = Environment("SDL_AUDIODRIVER");
  places.server = Environment("PULSE_SERVER");
  // PIPEWIRE_REMOTE is read only when PULSE_SERVER gives nothing.
  if (places.server.empty()) {
    places.server = Environment("PIPEWIRE_REMOTE");
  }
  places.runtimeDir = Environment("XDG_RUNTIME_DIR");
  return places;
}

bool MayHaveSoundDevice(const SoundPlaces& places) {
  if (!places.driver.empty() || !places.server.empty()) {
    return true;
  }
  if (!places.runtimeDir.empty() && (IsSocket(places.runtimeDir + "/pulse/native") ||
                                     IsSocket(places.runtimeDir + "/pipewire-0"))) {
    return true;
  }
  return IsSocket(places.systemServer) || HasPlaybackDevice(places.devicesDir);
}

}  // namespace host::sdl
