#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The layout of a PCBoard DIR file, owned here. An entry line holds the name, the size and the
// date, then the description from column 34; the description goes on in continuation lines, which
// begin with a blank.

// The description column: from column 34, 45 characters wide (to column 78).
constexpr std::size_t kDescriptionColumn = 34;
constexpr std::size_t kDescriptionWidth = 45;

// What stands in front of the description on a continuation line the update writes: 31 spaces and
// "| ".
inline constexpr std::string_view kContinuationPrefix = "                               | ";
static_assert(kContinuationPrefix.size() == kDescriptionColumn - 1);

// The start of every entry line: the name, the size ending in column 21 (one space after the name
// when the two do not fit in 21 columns), two spaces, the "mm-dd-yy" date, two spaces.
std::string entryLead(std::string_view name, std::string_view sizeText, std::string_view date);
// The name and the size as an entry line's start holds them.
std::string nameAndSize(std::string_view name, std::string_view sizeText);

// The entry line with its size column holding `sizeText`, written as entryLead writes it, the rest
// of the line unchanged (the line as it is when it shows that size already); nothing when the line
// has no size after its name field.
std::optional<std::string> withSize(std::string_view entryLine, std::string_view sizeText);

// 31 spaces, "| " and the text: the description goes on from column 34.
std::string continuationLine(std::string_view text);

// A line that begins with a space belongs to the description above it.
bool isContinuationLine(std::string_view line);

// An info line left by an earlier run: "Files: ", "Newest:" or "Oldest:" from column 34.
bool isInfoLine(std::string_view line);

// Description text taken from an archive, made safe for every caller's terminal: C0 control
// characters other than TAB (escape sequences, bells, backspaces) are removed; every printable
// byte, high ASCII and PCBoard @X colour codes stay.
std::string withoutControlCharacters(std::string_view text);

// The entry that one DESC.SDI line gives: the lead and the text when the text fits the description
// column; otherwise the text up to its last space within the column on the entry line (cut at the
// column's width when it holds no space) and the rest, unwrapped, on one continuation line.
std::vector<std::string> descSdiEntry(std::string_view lead, std::string_view text);

}  // namespace quillet
