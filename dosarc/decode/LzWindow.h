#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dosarc::decode {

// Output side of an LZ77 decoder. Appends to a caller's buffer, refuses to grow it past a
// capacity, and keeps the most recent bytes in a ring so that matches may reach back before the
// first output byte: each format presets that history in its own way.
class LzWindow {
 public:
  // `size` must be a power of two; the history starts filled with `fill`.
  LzWindow(std::size_t size, std::uint8_t fill, std::vector<std::uint8_t>& out,
           std::size_t capacity);

  // The ring as it stands; written to before decoding to preset the history.
  std::span<std::uint8_t> history() { return ring_; }

  std::size_t produced() const { return produced_; }

  // Both return false, writing nothing more, when the capacity would be exceeded.
  bool put(std::uint8_t byte);
  bool copy(std::size_t distance, std::size_t length);

 private:
  std::vector<std::uint8_t> ring_;
  std::size_t mask_;
  std::vector<std::uint8_t>& out_;
  std::size_t capacity_;
  std::size_t produced_ = 0;
};

}  // namespace dosarc::decode
