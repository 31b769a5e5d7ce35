#include "dosarc/decode/LzWindow.h"

namespace dosarc::decode {

LzWindow::LzWindow(std::size_t size, std::uint8_t fill, std::vector<std::uint8_t>& out,
                   std::size_t capacity)
    : ring_(size, fill), mask_(size - 1), out_(out), capacity_(capacity) {}

bool LzWindow::put(std::uint8_t byte) {
  if (produced_ >= capacity_) {
    return false;
  }
  ring_[produced_ & mask_] = byte;
  out_.push_back(byte);
  ++produced_;
  return true;
}

bool LzWindow::copy(std::size_t distance, std::size_t length) {
  if (length > capacity_ - produced_) {
    return false;
  }
  // Byte by byte on purpose: a match may overlap the bytes it produces.
  for (std::size_t i = 0; i < length; ++i) {
    put(ring_[(produced_ - distance) & mask_]);
  }
  return true;
}

}  // namespace dosarc::decode
