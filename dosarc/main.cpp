// dosarc NAME ARGUMENTS...: does on host paths what the DOS archiver NAME does with those
// arguments, for the list, extract and add command lines that quillet sends.

#include <iostream>
#include <string>
#include <vector>

#include "Dosarc.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return dosarc::runDosarc(arguments, std::cout, std::cerr);
}
