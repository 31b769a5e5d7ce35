// Mutated sample archives of every kind through listing, extracting and adding: nothing may
// crash, read out of bounds (the test build runs under the sanitizers) or hang, an add either
// leaves the old bytes or an archive that lists and gives the new member back, dated as before,
// and an extract never hands out more than it may.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Archivers.h"
#include "DosarcError.h"
#include "PakTrailer.h"
#include "dosarc/testing/KindFixtures.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

constexpr int kRoundsPerSample = 150;

struct Sample {
  std::string archiver;
  std::string path;  // below the sample folder
};

const std::vector<Sample> kSamples = {
    {"ARC", "unarc-rs/arc/store.arc"},
    {"ARC", "unarc-rs/arc/crunch.arc"},
    {"PAK", "unarc-rs/pak/license.pak"},
    {"PAK", "unarc-rs/pak/license_crushed.pak"},
    {"ZOO", "unarc-rs/zoo/store.zoo"},
    {"ZOO", "unarc-rs/zoo/default.zoo"},
    {"SQZ", "unarc-rs/sqz/store.sqz"},
    {"SQZ", "unarc-rs/sqz/license_m2.sqz"},
    {"LHA", "lhasa/lharc113/lh0.lzh"},
    {"LHA", "lhasa/lha213/subdir.lzh"},
    {"LHA", "lhasa/lha255e/lh5.lzh"},
    {"ARJ", "unarc-rs/arj/stored.arj"},
    {"ARJ", "unarc-rs/arj/multi/test_file.arj"},
};

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  // One to four edits, most of them in the first bytes, where the headers are.
  std::string mutate(std::string data) {
    const int edits = pick(1, 4);
    for (int i = 0; i < edits && !data.empty(); ++i) {
      const int last = static_cast<int>(data.size()) - 1;
      const auto at =
          static_cast<std::size_t>(pick(0, pick(0, 1) == 0 ? std::min(last, 96) : last));
      switch (pick(0, 4)) {
        case 0:
          data[at] = static_cast<char>(data[at] ^ (1 << pick(0, 7)));
          break;
        case 1:
          data[at] = static_cast<char>(pick(0, 255));
          break;
        case 2:
          data[at] = static_cast<char>(pick(0, 1) == 0 ? 0x00 : 0xFF);
          break;
        case 3:
          data.resize(at);
          break;
        default:
          data.insert(at, 1, static_cast<char>(pick(0, 255)));
          break;
      }
    }
    return data;
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
};

// Runs one operation; a DosarcError is its way of refusing, anything else is a fault.
template <typename Operation>
bool refused(Operation operation) {
  try {
    operation();
    return false;
  } catch (const DosarcError&) {
    return true;
  }
}

// ZIP, ZOO and SQZ archives of several members, one of them to be replaced: ZIP made by zip,
// deflated and stored, the others by our own writers.
std::vector<std::pair<Sample, std::string>> madeArchives(const fs::path& directory) {
  const Files files = {{"README", "read me, read me, read me\r\n"},
                       {"file_id.diz", "old description\r\n"},
                       {"DOCS/FILE_ID.DIZ", "nested\r\n"},
                       {"LICENSE", "licence\r\n"}};
  makeZoo(directory / "MADE.ZOO", files);
  makeSqz(directory / "MADE.SQZ", files);
  fs::create_directories(directory / "DOCS");
  for (const auto& [name, data] : files) {
    writeHostFile(directory / name, data);
  }
  const std::vector<std::string> names = {"README", "file_id.diz", "DOCS/FILE_ID.DIZ", "LICENSE"};
  for (const std::string zip : {"DEFLATED.ZIP", "STORED.ZIP"}) {
    std::vector<std::string> command = {"zip", "-q", zip == "STORED.ZIP" ? "-0" : "-9", zip};
    command.insert(command.end(), names.begin(), names.end());
    EXPECT_EQ(runTool(command, directory).status, 0);
  }
  return {{{"ZOO", "made"}, readHostFile(directory / "MADE.ZOO")},
          {{"SQZ", "made"}, readHostFile(directory / "MADE.SQZ")},
          {{"PKZIP", "deflated"}, readHostFile(directory / "DEFLATED.ZIP")},
          {{"PKZIP", "stored"}, readHostFile(directory / "STORED.ZIP")}};
}

TEST(HeaderFuzz, MutatedSamplesAreRefusedOrHandledWhole) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  Scratch scratch;
  const AddedFile file{"FILE_ID.DIZ", "A description\r\n", 0};
  std::vector<std::pair<Sample, std::string>> archives = madeArchives(scratch.work());
  fs::remove_all(scratch.work());
  fs::create_directory(scratch.work());
  for (const Sample& sample : kSamples) {
    archives.emplace_back(sample, readHostFile(samplesFolder() / sample.path));
  }
  for (const auto& [sample, genuine] : archives) {
    const std::unique_ptr<ArchiveKind> kind = findArchiver(sample.archiver)->makeKind();
    const fs::path archive = scratch.root() / "FUZZ";
    Mutator mutator(static_cast<std::uint32_t>(genuine.size()));
    for (int round = 0; round < kRoundsPerSample; ++round) {
      const std::string bytes = mutator.mutate(genuine);
      writeHostFile(archive, bytes);
      SCOPED_TRACE(sample.path + " round " + std::to_string(round));
      refused([&] { kind->list(archive); });
      // Extracting may run unar or arj; the stored and self-decoded kinds are enough here.
      if (sample.archiver != "ARJ" && sample.path.find("crunch") == std::string::npos &&
          sample.path.find("default") == std::string::npos &&
          sample.path.find("crushed") == std::string::npos) {
        refused([&] {
          const auto member = kind->extract(archive, "LICENSE");
          if (member) {
            EXPECT_LE(member->data.size(), kMaxMemberBytes);
          }
        });
      }
      const fs::file_time_type date = fs::last_write_time(archive);
      if (refused([&] { kind->add(archive, file); })) {
        EXPECT_EQ(readHostFile(archive), bytes);
      } else {
        EXPECT_EQ(fs::last_write_time(archive), date);
        EXPECT_FALSE(refused([&] { kind->list(archive); }));
        const auto added = kind->extract(archive, file.name);
        ASSERT_TRUE(added.has_value());
        EXPECT_EQ(added->data, file.data);
      }
      EXPECT_EQ(scratch.tree(), (std::vector<std::string>{"FUZZ", "work"}));
    }
  }
}

TEST(HeaderFuzz, RandomPakTrailersParseOrAreRefused) {
  std::mt19937 random(1988);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(static_cast<std::size_t>(random() % 40), '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random() % 4 == 0 ? 0xFE : random() & 0xFF);
    }
    if (const auto trailer = parsePakTrailer(bytes)) {
      EXPECT_LE(trailer->size, bytes.size());
      EXPECT_EQ(pakTrailerBytes(trailer->records), bytes.substr(0, trailer->size));
    }
  }
}

}  // namespace
}  // namespace dosarc
