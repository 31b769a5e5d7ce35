/*
 * Expands a file specification into the matching names through FileSystem::find, and sorts lists
 * of strings in place. FILELIST reads the specification from the list's first element. It replaces
 * the list only when at least one name matches. STRSORT chooses an ascending or reversed
 * comparison and passes it to an iterative quicksort.
 */
#include "dos/FileList.h"

#include <utility>

#include "platform/DosError.h"

namespace quillet::dos {

int FILELIST(FileSystem& fs, std::vector<std::string>& list) {
  // An empty list searches with an empty specification.
  const std::string specification = list.empty() ? std::string() : list.front();
  // 79 characters are accepted; 80 or more raise a bad-file-name error.
  if (specification.size() > kMaxSpecification) {
    throw DosError(dos_error::kBadFileName, specification);
  }
  std::vector<std::string> names = fs.find(specification, attr::kAnyFile);
  // With no match the function returns 0 and the list still holds the specification.
  if (names.empty()) {
    return 0;
  }
  list = std::move(names);
  return static_cast<int>(list.size());
}

namespace {

// Byte order of texts, as unsigned characters; std::string compares that way.
bool less(const std::string& a, const std::string& b) {
  return a < b;
}

template <typename Before>
void quicksort(std::vector<std::string>& list, Before before) {
  // The right-hand ranges still to be sorted wait on this stack instead of being handled by
  // recursion. The loop goes on directly with the left part.
  std::vector<std::pair<long, long>> pending;
  long low = 0;
  long high = static_cast<long>(list.size()) - 1;
  for (;;) {
    long pivot = (low + high) / 2;
    long i = low;
    long j = high;
    do {
      while (before(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(pivot)])) {
        ++i;
      }
      while (before(list[static_cast<std::size_t>(pivot)], list[static_cast<std::size_t>(j)])) {
        --j;
      }
      if (i > j) {
        break;
      }
      if (i < j) {
        // When a swap moves the pivot element, pivot follows it to its new index, so later
        // comparisons still use the same value.
        if (i == pivot) {
          pivot = j;
        } else if (j == pivot) {
          pivot = i;
        }
        list[static_cast<std::size_t>(i)].swap(list[static_cast<std::size_t>(j)]);
      }
      ++i;
      --j;
    } while (i <= j);
    // After partitioning, [i, high] is saved for later and [low, j] is sorted next. A range of one
    // element or none is dropped.
    if (i < high) {
      pending.emplace_back(i, high);
    }
    high = j;
    if (low < high) {
      continue;
    }
    if (pending.empty()) {
      return;
    }
    std::tie(low, high) = pending.back();
    pending.pop_back();
  }
}

}  // namespace

void STRSORT(std::vector<std::string>& list, int direction) {
  if (list.empty()) {
    return;
  }
  if (direction == 0) {
    quicksort(list, less);
  } else {
    // Descending order comes from swapping the comparison's arguments.
    quicksort(list, [](const std::string& a, const std::string& b) { return less(b, a); });
  }
}

}  // namespace quillet::dos
