#pragma once

// ZIP archives in every shape uploaders' packers make them (Info-ZIP's zip, Python's zipfile),
// for the tests that add to them, in dosarc and end to end: the files they pack, and per shape
// the shell command that packs them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace dosarc::test {

struct ZipShape {
  std::string what;
  std::string stem;     // an 8.3 name's stem for the archive
  std::string command;  // run by sh in the sources folder; $Z is the archive
  bool holdsDiz = false;
};

inline const std::vector<ZipShape>& zipShapes() {
  static const std::vector<ZipShape> shapes = {
      {"stored (zip -0)", "STORED", "zip -q -0 $Z A.TXT R.BIN"},
      {"incompressible member stored by zip", "RANDOM", "zip -q $Z R.BIN A.TXT"},
      {"deflated", "DEFLATED", "zip -q -9 $Z BIG.TXT A.TXT"},
      {"Python ZIP_STORED", "PYSTORED", "python3 MAKE.PY $Z stored A.TXT R.BIN"},
      {"Python ZIP_DEFLATED", "PYDEFL", "python3 MAKE.PY $Z deflated A.TXT BIG.TXT"},
      {"Python streamed with data descriptors", "PYSTREAM",
       "python3 MAKE.PY - deflated A.TXT R.BIN | cat > $Z"},
      {"member read from a pipe", "PIPED", "cat BIG.TXT | zip -q $Z - && zip -q $Z A.TXT"},
      {"streamed with data descriptors", "STREAMED", "zip -q - A.TXT R.BIN BIG.TXT | cat > $Z"},
      {"zip64", "ZIP64", "zip -q -fz $Z A.TXT R.BIN"},
      {"archive comment", "COMMENT",
       "zip -q $Z A.TXT && echo 'Uploaded by a caller' | zip -q -z $Z"},
      {"folder entries", "FOLDERS", "zip -q -r $Z A.TXT DIR"},
      {"empty member", "EMPTY", "zip -q $Z EMPTY.TXT A.TXT"},
      {"member of several MB", "LARGE", "zip -q $Z HUGE.BIN BIG.TXT"},
      {"FILE_ID.DIZ there in another letter case", "LOWER", "zip -q $Z A.TXT file_id.diz R.BIN",
       true},
  };
  return shapes;
}

// The command line for sh that makes `archive` in the shape.
inline std::string zipCommand(const ZipShape& shape, const std::filesystem::path& archive) {
  return "Z='" + archive.string() + "'; " + shape.command;
}

// Makes zipfile archives of the named files: "python3 MAKE.PY ARCHIVE METHOD NAME...", METHOD
// stored or deflated; ARCHIVE "-" writes to standard output, a stream with data descriptors.
inline constexpr std::string_view kPythonZip = R"(import sys, zipfile
archive, method = sys.argv[1], sys.argv[2]
out = sys.stdout.buffer if archive == "-" else archive
with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED if method == "stored" else zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[3:]:
        z.write(name)
)";

// Python zipfile's reading of an archive, an independent one: per member a line of its name
// and the SHA-256 of its bytes. "python3 -c" it with the archive as argument.
inline constexpr std::string_view kPythonDigests = R"(import sys, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    for info in z.infolist():
        print(info.filename, hashlib.sha256(z.read(info)).hexdigest())
)";

// Writes the files the shapes pack, and MAKE.PY, into the existing `folder`.
inline void writeZipSources(const std::filesystem::path& folder) {
  const auto write = [&folder](const std::filesystem::path& name, std::string_view bytes) {
    std::ofstream(folder / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  const auto randomBytes = [](std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
  };
  std::string text;
  for (int line = 0; text.size() < (4u << 20); ++line) {
    text += "Line " + std::to_string(line) + " of a long text file, packed well by deflate.\r\n";
  }
  std::filesystem::create_directories(folder / "DIR" / "SUB");
  write("A.TXT", "alpha\r\n");
  write("R.BIN", randomBytes(3000, 1));
  write("BIG.TXT", text);
  write("HUGE.BIN", randomBytes(5u << 20, 2));
  write("EMPTY.TXT", "");
  write("file_id.diz", "old description\r\n");
  write("DIR/SUB/C.TXT", "gamma\r\n");
  write("MAKE.PY", kPythonZip);
}

}  // namespace dosarc::test
