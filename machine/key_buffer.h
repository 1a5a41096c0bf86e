// The keyboard buffer the program reads its keys from.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace machine {

// The machine's key buffer: as many keys as the real one holds; later keys are lost.
class KeyBuffer {
 public:
  static constexpr size_t kCapacity = 16;

  void Push(std::string key);
  // The oldest key, taken from the buffer; empty when none is waiting.
  std::string Take();
  size_t Size() const { return keys_.size(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace machine
