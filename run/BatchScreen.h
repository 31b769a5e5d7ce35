#pragma once

#include <cstddef>

namespace quillet {

class RunContext;

// Blanks rows 6 to 22, where each file's messages appear, and leaves the cursor at row 6, column 1.
void clearWorkArea(RunContext& run);

// "Processing file n of count" at row 4, column 48.
void showProgress(RunContext& run, std::size_t n, std::size_t count);

}  // namespace quillet
