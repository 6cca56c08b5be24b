#pragma once

// The recovery copy of unsaved work: the work as a Ver 2.3 work file, behind
// a short header naming the file the work belongs to (empty for a work that
// has none yet). A copy is read back as untrusted input: every size is
// checked before use and the work file passes the ordinary file checks.

#include "model/Work.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace px3 {

// Longest file name a copy may carry.
inline constexpr std::size_t MaxRecoveryNameSize = 4096;

// Largest copy there is: header, longest name, a Ver 2.3 work file.
inline constexpr std::size_t MaxRecoveryCopySize = 16 + 4 + MaxRecoveryNameSize + 117300;

std::vector<Byte> encodeRecoveryCopy(const Work &work, const std::filesystem::path &fileName);

struct RecoveredWork
{
    std::unique_ptr<Work> work;
    std::filesystem::path fileName;
};

// Fails with a short reason ("not a recovery copy", "damaged work").
std::expected<RecoveredWork, std::string> decodeRecoveryCopy(std::span<const Byte> copy);

} // namespace px3
