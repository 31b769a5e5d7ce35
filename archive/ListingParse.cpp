#include "archive/ListingParse.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "archive/ArcType.h"
#include "dos/FileList.h"
#include "dos/Numbers.h"
#include "dos/TextColumns.h"
#include "platform/DosPath.h"

namespace quillet {

namespace {

using dos::columns;
using dos::columnsFrom;
using dos::lastChars;

// Where a kind's listing states the file count: the line with `mark` at `markColumn`, or for ZIP
// the line after it, holds the count in the given columns.
struct CountRule {
  std::size_t markColumn;
  std::string_view mark;
  std::size_t countColumn;
  std::size_t countWidth;
  bool countOnNextLine;
};

std::optional<CountRule> countRuleOf(ArchiveKind archiveKind) {
  switch (archiveKind) {
    case ArchiveKind::kArc:
      return CountRule{6, "TOTAL", 14, 4, false};
    case ArchiveKind::kArj:
      return CountRule{7, "FILES", 1, 5, false};
    case ArchiveKind::kLzh:
      return CountRule{8, "FILES", 1, 6, false};
    case ArchiveKind::kPak:
      return CountRule{1, "TOTAL", 9, 4, false};
    case ArchiveKind::kZip:
      return CountRule{64, "------", 63, 7, true};
    case ArchiveKind::kSqz:
      return CountRule{7, "FILES.", 1, 6, false};
    case ArchiveKind::kZoo:
      return CountRule{30, "FILES", 25, 4, false};
    case ArchiveKind::kUnknown:
      break;
  }
  return std::nullopt;
}

// The count is a 16-bit integer. The count columns can hold what member names put there (a member
// named "-------" makes a ZIP file line look like the totals rule), so a listing that claims more
// must not end the run: it counts as a listing without a count. A negative count has no files to
// date and counts as none.
std::optional<int> countValue(std::string_view field) {
  constexpr double kLargest = 32767.5;
  constexpr double kSmallest = -32768.5;
  const double value = dos::numericValue(field);
  if (!(value < kLargest && value > kSmallest)) {
    return std::nullopt;
  }
  const long rounded = dos::roundHalfEven(value);
  return rounded < 0 ? 0 : static_cast<int>(rounded);
}

std::optional<int> findCount(ArchiveKind archiveKind, ListingLines& listing) {
  const auto rule = countRuleOf(archiveKind);
  if (!rule) {
    return std::nullopt;
  }
  listing.rewind();
  while (const auto line = listing.next()) {
    if (columns(upperAscii(*line), rule->markColumn, rule->mark.size()) != rule->mark) {
      continue;
    }
    if (!rule->countOnNextLine) {
      return countValue(columns(*line, rule->countColumn, rule->countWidth));
    }
    const auto following = listing.next();
    if (!following) {
      return std::nullopt;  // the ZIP totals mark on the last line: no count follows
    }
    return countValue(columns(*following, rule->countColumn, rule->countWidth));
  }
  return std::nullopt;
}

bool aboveZero(std::string_view text) {
  return dos::numericValue(text) > 0;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Two characters that read as a number from low to high; a blank may stand for a leading zero
// where the archiver pads that way.
bool isNumberIn(std::string_view text, int low, int high, bool blankTens = false) {
  if (text.size() != 2 || !isDigit(text[1]) ||
      !(isDigit(text[0]) || (blankTens && text[0] == ' '))) {
    return false;
  }
  const int value = (text[0] == ' ' ? 0 : text[0] - '0') * 10 + (text[1] - '0');
  return value >= low && value <= high;
}

std::optional<std::string> monthNumber(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (name == kMonths[i]) {
      return dos::twoDigits(static_cast<int>(i) + 1);
    }
  }
  return std::nullopt;
}

// "dd Mmm yy" in year 2000: the year test of ARC and ZOO reads 00 as no date, so a field of that
// year passes when everything else in it is a date.
bool isYearZeroNamedDate(std::string_view field) {
  return field.size() == 9 && field[2] == ' ' && field[6] == ' ' && lastChars(field, 2) == "00" &&
         monthNumber(columns(field, 4, 3)) && isNumberIn(columns(field, 1, 2), 1, 31, true);
}

// The same for the "yy-mm-dd" and "mm-dd-yy" fields whose year LZH and PAK test.
bool isYearZeroNumericDate(std::string_view field, std::string_view year, std::string_view month,
                           std::string_view day) {
  return field.size() == 8 && field[2] == '-' && field[5] == '-' && year == "00" &&
         isNumberIn(month, 1, 12) && isNumberIn(day, 1, 31);
}

// ZIP and SQZ tell file lines by their month, which already lets year 00 through.
bool hasMonthFirst(std::string_view field) {
  return columns(field, 3, 1) == "-" && columns(field, 6, 1) == "-" &&
         aboveZero(columns(field, 1, 2));
}

// ARC and ZOO write a day below 10 with a blank in front.
std::string paddedDay(std::string_view day) {
  if (dos::numericValue(day) < 10) {
    return "0" + std::string(columns(day, 2, 1));
  }
  return std::string(day);
}

std::string dateKey(std::string_view year, std::string_view month, std::string_view day) {
  std::string key(year);
  key += month;
  key += day;
  return key;
}

// Tells the file lines of a listing and reads their date keys (yymmdd), line by line in order.
class DateKeyReader {
 public:
  explicit DateKeyReader(ArchiveKind archiveKind) : kind_(archiveKind) {}

  // The date key of an upper-case line, or nothing when the line is not a file line.
  std::optional<std::string> keyOf(std::string_view line) {
    switch (kind_) {
      case ArchiveKind::kArc: {
        const auto field = columnsFrom(line, 30);
        return namedMonthKey(field, lastChars(field, 2));
      }
      case ArchiveKind::kZoo: {
        const auto field = columns(line, 25, 9);
        return namedMonthKey(field, columns(field, 8, 2));
      }
      case ArchiveKind::kArj:
        return arjKey(columns(line, 42, 8));
      case ArchiveKind::kLzh:
        return yearFirstKey(columns(line, 43, 8));
      case ArchiveKind::kPak:
        return pakKey(columns(line, 25, 8));
      case ArchiveKind::kZip: {
        const auto field = columns(line, 31, 8);
        return monthFirstKey(field, columns(field, 7, 2));
      }
      case ArchiveKind::kSqz: {
        const auto field = columns(line, 42, 10);
        return monthFirstKey(field, lastChars(field, 2));
      }
      case ArchiveKind::kUnknown:
        break;
    }
    return std::nullopt;
  }

 private:
  std::optional<std::string> namedMonthKey(std::string_view field, std::string_view year) {
    if (!aboveZero(lastChars(field, 2)) && !isYearZeroNamedDate(field)) {
      return std::nullopt;
    }
    // An unknown month name keeps the month of the file line before.
    if (const auto month = monthNumber(columns(field, 4, 3))) {
      month_ = *month;
    }
    return dateKey(year, month_, paddedDay(columns(field, 1, 2)));
  }

  // ARJ: every line after the "DateTime" header and the rule under it is a file line.
  std::optional<std::string> arjKey(std::string_view field) {
    if (!arjHeaderSeen_) {
      arjHeaderSeen_ = field == "DATETIME";
      arjRuleToSkip_ = arjHeaderSeen_;
      return std::nullopt;
    }
    if (arjRuleToSkip_) {
      arjRuleToSkip_ = false;
      return std::nullopt;
    }
    return dateKey(columns(field, 1, 2), columns(field, 4, 2), columns(field, 7, 2));
  }

  static std::optional<std::string> yearFirstKey(std::string_view field) {
    const auto year = columns(field, 1, 2);
    const auto month = columns(field, 4, 2);
    const auto day = columns(field, 7, 2);
    if (!aboveZero(year) && !isYearZeroNumericDate(field, year, month, day)) {
      return std::nullopt;
    }
    return dateKey(year, month, day);
  }

  static std::optional<std::string> pakKey(std::string_view field) {
    const auto year = columns(field, 7, 2);
    const auto month = columns(field, 1, 2);
    const auto day = columns(field, 4, 2);
    if (!aboveZero(lastChars(field, 2)) && !isYearZeroNumericDate(field, year, month, day)) {
      return std::nullopt;
    }
    return dateKey(year, month, day);
  }

  static std::optional<std::string> monthFirstKey(std::string_view field, std::string_view year) {
    if (!hasMonthFirst(field)) {
      return std::nullopt;
    }
    return dateKey(year, columns(field, 1, 2), columns(field, 4, 2));
  }

  ArchiveKind kind_;
  std::string month_;
  bool arjHeaderSeen_ = false;
  bool arjRuleToSkip_ = false;
};

std::vector<std::string> collectDateKeys(ArchiveKind archiveKind, int count,
                                         ListingLines& listing) {
  std::vector<std::string> keys;
  listing.rewind();
  DateKeyReader reader(archiveKind);
  while (keys.size() < static_cast<std::size_t>(count)) {
    const auto line = listing.next();
    if (!line) {
      break;
    }
    if (auto key = reader.keyOf(upperAscii(*line))) {
      keys.push_back(std::move(*key));
    }
  }
  return keys;
}

// Two-digit years are ordered by time: 80 to 99 before 00 to 79. The century goes in front of a
// key for sorting only.
std::string chronological(const std::string& key) {
  if (key.empty()) {
    return key;
  }
  const auto year = columns(key, 1, 2);
  const bool newCentury = isNumberIn(year, 0, 79);
  return (newCentury ? "20" : "19") + key;
}

std::string withoutCentury(const std::string& sortKey) {
  return sortKey.empty() ? sortKey : sortKey.substr(2);
}

class VectorListing : public ListingLines {
 public:
  explicit VectorListing(const std::vector<std::string>& lines) : lines_(lines) {}
  void rewind() override { next_ = 0; }
  std::optional<std::string> next() override {
    if (next_ >= lines_.size()) {
      return std::nullopt;
    }
    return lines_[next_++];
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
};

}  // namespace

std::string dateOfKey(const std::string& key) {
  return std::string(columns(key, 3, 2)) + "-" + std::string(lastChars(key, 2)) + "-" +
         std::string(columns(key, 1, 2));
}

ListingColumns readListingColumns(ArchiveKind archiveKind, ListingLines& listing) {
  ListingColumns columns;
  columns.count = findCount(archiveKind, listing);
  if (columns.count.value_or(0) > 0) {
    columns.dateKeys = collectDateKeys(archiveKind, *columns.count, listing);
  }
  return columns;
}

ListingColumns readListingColumns(ArchiveKind archiveKind, const std::vector<std::string>& lines) {
  VectorListing listing(lines);
  return readListingColumns(archiveKind, listing);
}

ListingFacts parseListing(ArchiveKind archiveKind, ListingLines& listing) {
  ListingFacts facts;
  const ListingColumns columns = readListingColumns(archiveKind, listing);
  facts.countFound = columns.count.has_value();
  facts.count = columns.count.value_or(0);
  if (facts.count == 0) {
    return facts;
  }
  // Positions 1 to count of the key table; those no file line reached stay empty and sort first.
  std::vector<std::string> table(static_cast<std::size_t>(facts.count) + 1);
  const std::vector<std::string>& keys = columns.dateKeys;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    table[i + 1] = chronological(keys[i]);
  }
  dos::STRSORT(table, 0);
  facts.oldestDate = dateOfKey(withoutCentury(table[1]));
  facts.newestDate = dateOfKey(withoutCentury(table[static_cast<std::size_t>(facts.count)]));
  return facts;
}

ListingFacts parseListing(ArchiveKind archiveKind, const std::vector<std::string>& lines) {
  VectorListing listing(lines);
  return parseListing(archiveKind, listing);
}

}  // namespace quillet
