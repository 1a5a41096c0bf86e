// The wait on the display connection: a look at the queues, then a sleep on the connection with a
// deadline to the nanosecond.
#include "sdl/display_wait.h"

#include <SDL.h>

#include <algorithm>

namespace host::sdl {

namespace {

// The end-of-poll marker SDL keeps in its queue is no event.
bool SdlQueued() {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) == SDL_TRUE ||
         SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT) == SDL_TRUE;
}

}  // namespace

void DisplayWait::HoldWhileHovering(Clock::time_point until) {
  if (connection_ != nullptr && connection_->SendsEveryMotion()) {
    held_ = until;
  }
}

bool DisplayWait::Wait(std::optional<Clock::time_point> until) {
  if (held_) {
    if (!connection_->Sleep(until ? std::min(*held_, *until) : *held_)) {
      // A signal, which SDL turns into a request to close.
      held_.reset();
      return true;
    }
    if (until && *until < *held_) {
      // Something else is due first: the connection stays held for the rest of the frame.
      return false;
    }
    held_.reset();
  }
  if (SdlQueued()) {
    return true;
  }
  switch (connection_->Settle()) {
    case DisplayConnection::Queue::kQueued:
      return true;
    case DisplayConnection::Queue::kFailed:
      // The next pump finds the lost connection.
      failed_ = true;
      return true;
    case DisplayConnection::Queue::kSettled:
      break;
  }
  switch (connection_->Poll(until)) {
    case DisplayConnection::Woken::kInput:
      return true;
    case DisplayConnection::Woken::kTimedOut:
      return false;
    case DisplayConnection::Woken::kFailed:
      // A connection that cannot be waited on is SDL's to wait on from now on.
      failed_ = true;
      return false;
  }
  return false;
}

}  // namespace host::sdl
