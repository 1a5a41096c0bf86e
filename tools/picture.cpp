// picture: writes a PNG of the program's window in one of a few scenes, for the documentation.
//
// Usage: picture start|file-menu|shuffle-menu out.png
// The program runs on the memory host with a scripted pointer; the picture is taken at the poll
// where the scene stands, at the window's starting scale of 2.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/entry.h"
#include "host/memory_host.h"
#include "host/picture.h"
#include "tools/png.h"

namespace {

struct Scene {
  std::vector<machine::PointerEvent> mouse;
  int poll;  // the picture shows the screen as this poll finds it
};

std::optional<Scene> Find(const std::string& name) {
  constexpr uint16_t kLeft = 1;
  const machine::PointerEvent emblem{22, 8, kLeft};
  if (name == "start") {
    return Scene{{{325, 210, 0}}, 1};
  }
  if (name == "file-menu") {
    // Held on the emblem, then dragged onto the first item.
    return Scene{{emblem, {40, 40, kLeft}, {40, 40, kLeft}}, 3};
  }
  if (name == "shuffle-menu") {
    // A shuffle from the left title-bar box, then the emblem, dragged onto "低  速".
    std::vector<machine::PointerEvent> mouse{{262, 120, kLeft}};
    mouse.insert(mouse.end(), 40, {300, 300, 0});
    mouse.insert(mouse.end(), {emblem, {40, 88, kLeft}, {40, 88, kLeft}});
    return Scene{mouse, 44};
  }
  return std::nullopt;
}

host::Picture Scaled(const host::Picture& p, int scale) {
  host::Picture out{p.width * scale, p.height * scale, {}};
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const size_t from = (static_cast<size_t>(y / scale) * p.width + x / scale) * 4;
      const size_t to = (static_cast<size_t>(y) * out.width + x) * 4;
      for (int c = 0; c < 4; ++c) {
        out.rgba[to + c] = p.rgba[from + c];
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Scene> scene = argc == 3 ? Find(argv[1]) : std::nullopt;
  if (!scene) {
    std::cerr << "usage: picture start|file-menu|shuffle-menu out.png\n";
    return 2;
  }
  host::MemoryHost host;
  host.mouse = scene->mouse;
  host.clock = 4321000;
  // Past the scene the right button ends the run.
  host.mouse.resize(scene->poll + 1, scene->mouse.back());
  host.mouse.push_back({0, 0, 2});
  machine::Machine machine(host);
  std::optional<host::Picture> picture;
  host.onPoll = [&](host::MemoryHost& h) {
    if (h.polls == scene->poll) {
      picture = host::CaptureScreen(machine.graphics, machine.text);
    }
  };
  RunEntry(machine, std::cerr);
  if (!picture) {
    std::cerr << "picture: the program ended before the scene\n";
    return 1;
  }
  if (!tools::WritePng(Scaled(*picture, 2), argv[2])) {
    std::cerr << "picture: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
