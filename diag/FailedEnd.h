#pragma once

#include <string_view>

namespace quillet {

class RunContext;

// What is left when a failure strikes while a report or the clean-up runs: a plain message with
// the failure's number and what it concerns (a file operation names its path), and the program
// ends at once.
void showFailedEnd(RunContext& run, int errorNumber, std::string_view detail);

}  // namespace quillet
