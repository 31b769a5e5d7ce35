#pragma once

// The checks every kind makes before it hands out a member; a member failing one counts as
// absent, and the reason becomes dosarc's message.

#include <cstdint>
#include <string>
#include <string_view>

namespace dosarc {

enum class Unusable { NotRegularFile, Encrypted, Split, TooLarge, Damaged };

[[noreturn]] void refuseMember(std::string_view name, Unusable why);

// Refuses a member whose size, declared or counted, is above kMaxMemberBytes.
void requireSmallEnough(std::string_view name, std::uint64_t size);

// Adds decompressed bytes to `data`, refusing the member as soon as it outgrows the limit, so a
// member lying about its size never fills memory.
void appendBounded(std::string& data, std::string_view chunk, std::string_view name);

// Refuses a member whose content does not have the size and CRC its header declares.
void requireIntact(std::string_view name, std::uint64_t size, std::uint64_t declaredSize,
                   bool crcMatches);

}  // namespace dosarc
