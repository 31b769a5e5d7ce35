#pragma once

#include <stdexcept>
#include <string>

namespace quillet {

// A "/FMT:" switch that cannot be used; the message is shown to the user.
class InfoTemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Prepares the info-line template from the (upper-case) command line that holds "/FMT:": the text
// between the quotes, lowered, with the labels inserted before the "@f", "@n" and "@o" markers.
std::string prepareInfoTemplate(const std::string& commandLine);

}  // namespace quillet
