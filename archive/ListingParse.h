#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/ArcType.h"

namespace quillet {

// The lines of an archiver listing, readable more than once.
class ListingLines {
 public:
  virtual ~ListingLines() = default;
  // Starts over at the first line.
  virtual void rewind() = 0;
  // The next line, or nothing at the end.
  virtual std::optional<std::string> next() = 0;
};

// What a listing tells of its archive. Dates are "mm-dd-yy"; without a dated file line they are
// "--", as an empty date key reads.
struct ListingFacts {
  bool countFound = false;  // false: the listing has no count line, and the count is 0
  int count = 0;
  std::string oldestDate = "--";
  std::string newestDate = "--";
};

// What the columns of a listing hold, before any date is ordered: the count from the first line
// that has the kind's count mark (nothing without one), and the date keys (yymmdd) of the first
// `count` dated file lines, in listing order. This is the contract between quillet and the
// archivers: each kind's columns are read here and nowhere else.
struct ListingColumns {
  std::optional<int> count;
  std::vector<std::string> dateKeys;
};

ListingColumns readListingColumns(ArchiveKind archiveKind, ListingLines& listing);
ListingColumns readListingColumns(ArchiveKind archiveKind, const std::vector<std::string>& lines);

// Reads the file count and the oldest and newest file date from the listing of an archive kind, in
// the columns its archiver writes; letter case does not matter. The first line that
// has the kind's count mark gives the count; then the first `count` dated file lines give the
// dates, ordered by time: years 80 to 99 are 1980 to 1999, years 00 to 79 are 2000 to 2079. A count
// beyond what a 16-bit count holds is no count (countFound false); a negative one counts as 0.
ListingFacts parseListing(ArchiveKind archiveKind, ListingLines& listing);
ListingFacts parseListing(ArchiveKind archiveKind, const std::vector<std::string>& lines);

// The "mm-dd-yy" text of a yymmdd date key; an empty key gives "--".
std::string dateOfKey(const std::string& key);

}  // namespace quillet
