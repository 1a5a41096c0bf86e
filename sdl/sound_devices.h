// Whether this machine may have a sound device for SDL to open: where it surely has none, SDL's
// sound is never started, since starting it brings in the PulseAudio and ALSA clients, their
// configuration and threads (1.6 MiB of a session's memory here), only to find nothing.
#pragma once

#include <string>

namespace host::sdl {

// Where the devices and sound servers of a Linux machine are found.
struct SoundPlaces {
  // SDL's audio driver as the user asked for it (SDL_AUDIODRIVER), if at all: a driver chosen
  // by name is tried whatever the machine has, as SDL's dummy and disk drivers need nothing.
  std::string driver;
  // A sound server named by the environment (PULSE_SERVER, PIPEWIRE_REMOTE).
  std::string server;
  // The user's runtime folder (XDG_RUNTIME_DIR), where a session's sound servers put their sockets.
  std::string runtimeDir;
  // The kernel's sound devices, and the socket of a sound server for the whole system.
  std::string devicesDir = "/dev/snd";
  std::string systemServer = "/run/pulse/native";
};

// This process's: from its environment.
SoundPlaces SoundPlacesFromEnvironment();

// False only where no driver was asked for by name, no sound server is named or listening, and the
// kernel has no device to play on.
bool MayHaveSoundDevice(const SoundPlaces& places);

}  // namespace host::sdl
