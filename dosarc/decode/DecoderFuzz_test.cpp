// Mutated sample data through the listings and decoders: nothing may crash, read out of bounds
// (the test build runs under the sanitizers), hang, or break the size promises.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "dosarc/decode/ArcReader.h"
#include "dosarc/decode/Decoders.h"
#include "dosarc/decode/SqzReader.h"
#include "dosarc/decode/testing/DecodeTestSupport.h"

namespace dosarc::decode {
namespace {

using testing::readFixture;

// Rounds per sample. A fixed seed makes every run repeat the same inputs, so a failing round
// reproduces.
constexpr int kRoundsPerSample = 600;
// 64 KiB. declaredSize() can return sizes up to 70000, so some rounds ask for more than this and
// must be refused.
constexpr std::size_t kLimit = 1U << 16;

// Random edits and sizes drawn from one seeded generator. Results depend on the order of calls, so
// reordering them changes every later input.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  // Applies one to four edits at random positions. Each edit flips one bit, overwrites a byte,
  // truncates the data at that position, or inserts a random byte before it.
  std::vector<std::uint8_t> mutate(std::span<const std::uint8_t> original) {
    std::vector<std::uint8_t> data(original.begin(), original.end());
    const int edits = pick(1, 4);
    // A truncation at position 0 empties the data. The emptiness check then stops the edits,
    // because pick(0, -1) would be an invalid range.
    for (int i = 0; i < edits && !data.empty(); ++i) {
      const auto at = static_cast<std::size_t>(pick(0, static_cast<int>(data.size()) - 1));
      switch (pick(0, 3)) {
        case 0:
          data[at] ^= static_cast<std::uint8_t>(1U << pick(0, 7));
          break;
        case 1:
          data[at] = static_cast<std::uint8_t>(pick(0, 255));
          break;
        case 2:
          data.resize(at);
          break;
        default:
          data.insert(data.begin() + static_cast<std::ptrdiff_t>(at),
                      static_cast<std::uint8_t>(pick(0, 255)));
          break;
      }
    }
    return data;
  }

  // Half the time returns the genuine size. A quarter of the time it adds up to 64 bytes, and a
  // quarter of the time it returns any size from 0 to 70000.
  std::size_t declaredSize(std::size_t genuine) {
    switch (pick(0, 3)) {
      case 0:
        return static_cast<std::size_t>(pick(0, 70000));
      case 1:
        return genuine + static_cast<std::size_t>(pick(0, 64));
      default:
        return genuine;
    }
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
};

// Output must stay within kLimit even after a failure. Only a success promises exactly the
// declared size.
void expectSizePromise(bool decoded, const std::vector<std::uint8_t>& out, std::size_t size) {
  EXPECT_LE(out.size(), kLimit);
  if (decoded) {
    EXPECT_EQ(out.size(), size);
  }
}

TEST(DecoderFuzz, MutatedSqzMembersAndArchivesFailCleanly) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  Mutator mutator(20261212);
  for (const std::string file :
       {"license_m1.sqz", "license_m2.sqz", "license_m3.sqz", "license_m4.sqz"}) {
    const std::vector<std::uint8_t> archive = readFixture("unarc-rs/sqz/" + file);
    const auto listing = listSqz(archive);
    ASSERT_TRUE(listing && listing->members.size() == 1);
    const SqzMember& member = listing->members[0];
    // Mutating only the member's packed bytes tests the decoder. Mutating the whole archive,
    // below, tests the listing.
    const auto packed = std::span(archive).subspan(member.dataOffset, member.packedSize);
    std::vector<std::uint8_t> out;
    for (int round = 0; round < kRoundsPerSample; ++round) {
      const std::vector<std::uint8_t> mutated = mutator.mutate(packed);
      const std::size_t size = mutator.declaredSize(member.originalSize);
      // out is reused across rounds, so each decoder call must replace what it holds.
      expectSizePromise(decodeSqz(member.method, mutated, size, kLimit, out), out, size);

      const std::vector<std::uint8_t> mutatedArchive = mutator.mutate(archive);
      // Mutated archives may be rejected. Any listing that is accepted must keep every member's
      // data inside the archive.
      if (const auto mutatedListing = listSqz(mutatedArchive)) {
        for (const SqzMember& m : mutatedListing->members) {
          ASSERT_LE(m.dataOffset + m.packedSize, mutatedArchive.size());
        }
      }
    }
  }
}

TEST(DecoderFuzz, MutatedDistilledMembersAndArchivesFailCleanly) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  Mutator mutator(1989);
  const std::vector<std::uint8_t> archive = readFixture("unarc-rs/pak/license.pak");
  const auto listing = listArc(archive);
  ASSERT_TRUE(listing && listing->members.size() == 1);
  const ArcMember& member = listing->members[0];
  const auto packed = std::span(archive).subspan(member.dataOffset, member.packedSize);
  std::vector<std::uint8_t> out;
  // The single PAK sample gets four times the rounds that each of the four SQZ samples gets.
  for (int round = 0; round < 4 * kRoundsPerSample; ++round) {
    const std::vector<std::uint8_t> mutated = mutator.mutate(packed);
    const std::size_t size = mutator.declaredSize(member.originalSize);
    expectSizePromise(decodeDistilled(mutated, size, kLimit, out), out, size);

    const std::vector<std::uint8_t> mutatedArchive = mutator.mutate(archive);
    if (const auto mutatedListing = listArc(mutatedArchive)) {
      for (const ArcMember& m : mutatedListing->members) {
        ASSERT_LE(m.dataOffset + m.packedSize, mutatedArchive.size());
      }
    }
  }
}

TEST(DecoderFuzz, RandomBytesFailCleanly) {
  Mutator mutator(7);
  std::vector<std::uint8_t> out;
  for (int round = 0; round < kRoundsPerSample; ++round) {
    // Up to 600 random bytes are paired with any size up to 70000 and a random method from 1 to 4,
    // so most rounds should fail, and some sizes exceed kLimit.
    std::vector<std::uint8_t> noise(static_cast<std::size_t>(mutator.pick(0, 600)));
    for (std::uint8_t& byte : noise) {
      byte = static_cast<std::uint8_t>(mutator.pick(0, 255));
    }
    const auto size = static_cast<std::size_t>(mutator.pick(0, 70000));
    expectSizePromise(decodeSqz(mutator.pick(1, 4), noise, size, kLimit, out), out, size);
    // The same noise and size go to both decoders.
    expectSizePromise(decodeDistilled(noise, size, kLimit, out), out, size);
  }
}

}  // namespace
}  // namespace dosarc::decode
