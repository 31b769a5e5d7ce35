#pragma once

#include <string>

namespace quillet::e2e {

// File and member times travel through these tests as "yyyy-mm-dd hh:mm:ss" in UTC, the zone
// every program of a run is started in.

void setFileTime(const std::string& hostPath, const std::string& time);
std::string fileTime(const std::string& hostPath);

// The date of a time the way DIR files and info lines show it: "mm-dd-yy".
std::string dosDate(const std::string& time);

// The same day with another time of day ("hh:mm:ss" taken from `timeOfDay`).
std::string withTimeOfDay(const std::string& day, const std::string& timeOfDay);

}  // namespace quillet::e2e
