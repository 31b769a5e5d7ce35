#pragma once

#include <stdexcept>

namespace quillet {

// A combination of findings that the decision rules cannot meet. The run ends through the
// internal-error report, which shows the stage code (RunContext::stage) the run had reached.
class InternalError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace quillet
