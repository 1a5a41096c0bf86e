// The look for a sound device: SDL's sound is started wherever one may be, and only there.
#include "sdl/sound_devices.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::sdl::MayHaveSoundDevice;
using host::sdl::SoundPlaces;

// A folder of the test's own, with a listening socket or a plain file made where asked.
class Machine {
 public:
  Machine() {
    char folder[] = "/tmp/slide-sound-XXXXXX";
    root_ = mkdtemp(folder);
  }
  ~Machine() {
    for (const int fd : sockets_) {
      close(fd);
    }
    fs::remove_all(root_);
  }
  std::string Path(const std::string& name) const { return (fs::path(root_) / name).string(); }
  void Socket(const std::string& name) {
    fs::create_directories(fs::path(Path(name)).parent_path());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockets_.push_back(fd);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(Path(name).size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, Path(name).c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  void File(const std::string& name) {
    fs::create_directories(fs::path(Path(name)).parent_path());
    std::ofstream(Path(name)) << "";
  }
  // The machine's places, nothing named by the environment.
  SoundPlaces Places() const {
    SoundPlaces places;
    places.runtimeDir = Path("run/user");
    places.devicesDir = Path("dev/snd");
    places.systemServer = Path("run/pulse/native");
    return places;
  }

 private:
  std::string root_;
  std::vector<int> sockets_;
};

TEST(SoundDevices, NoneWhereTheMachineHasNoDeviceNorServer) {
  Machine machine;
  // ALSA's control and capture devices play nothing; a plain file is no server's socket.
  machine.File("dev/snd/controlC0");
  machine.File("dev/snd/pcmC0D0c");
  machine.File("run/user/pulse/native");
  EXPECT_FALSE(MayHaveSoundDevice(machine.Places()));
  // Nor with no runtime folder at all.
  SoundPlaces places = machine.Places();
  places.runtimeDir.clear();
  EXPECT_FALSE(MayHaveSoundDevice(places));
}

TEST(SoundDevices, OneWhereAnyWayToADeviceIsThere) {
  struct Case {
    const char* name;
    const char* socket;  // made listening, if any
    const char* file;    // made plain, if any
    const char* driver;
    const char* server;
  };
  const Case cases[] = {
      {"a playback device", nullptr, "dev/snd/pcmC1D3p", "", ""},
      {"the session's PulseAudio", "run/user/pulse/native", nullptr, "", ""},
      {"the session's PipeWire", "run/user/pipewire-0", nullptr, "", ""},
      {"a server for the whole system", "run/pulse/native", nullptr, "", ""},
      {"a driver asked for by name", nullptr, nullptr, "dummy", ""},
      {"a server named by the environment", nullptr, nullptr, "", "tcp:sound.example"},
  };
  for (const Case& c : cases) {
    Machine machine;
    if (c.socket != nullptr) {
      machine.Socket(c.socket);
    }
    if (c.file != nullptr) {
      machine.File(c.file);
    }
    SoundPlaces places = machine.Places();
    places.driver = c.driver;
    places.server = c.server;
    EXPECT_TRUE(MayHaveSoundDevice(places)) << c.name;
  }
}

}  // namespace
