// The keyboard buffer: keys in arrival order, as many as the real one holds.
#include "machine/key_buffer.h"

namespace machine {

void KeyBuffer::Push(std::string key) {
  if (keys_.size() < kCapacity && !key.empty()) {
    keys_.push_back(std::move(key));
  }
}

std::string KeyBuffer::Take() {
  if (keys_.empty()) {
    return {};
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace machine
