#pragma once

// The archive kinds dosarc serves, one module each. A kind's functions stay inside its module; the
// table of Archivers.cpp makes kinds through these functions only.

#include <memory>

#include "ArchiveKind.h"

namespace dosarc {

std::unique_ptr<ArchiveKind> makeArcKind();  // ARC archives, listed as ARC lists them
std::unique_ptr<ArchiveKind> makePakKind();  // the same module, listed as PAK lists them
std::unique_ptr<ArchiveKind> makeArjKind();
std::unique_ptr<ArchiveKind> makeLzhKind();
std::unique_ptr<ArchiveKind> makeSqzKind();
std::unique_ptr<ArchiveKind> makeZipKind();
std::unique_ptr<ArchiveKind> makeZooKind();

}  // namespace dosarc
