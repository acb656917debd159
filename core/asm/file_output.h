#pragma once

#include <string>
#include <string_view>

#include "core/loader/system_reason.h"

namespace vorn {

// Writes text as the whole of the file fileName (a UTF-8 name), or not at
// all. A regular file, or a name that no file has yet, gets a new file
// created exclusively beside it (beside the file that a symbolic link names),
// renamed over it once complete and on disk; the old file's permissions stay.
// A character device or a named pipe with a reader is written directly;
// anything else is refused. On failure failure says why, in Russian, naming
// the file; the old file stays exactly as it was and no temporary file stays
// behind.
bool WriteFileWhole(const std::string& fileName, std::string_view text, std::string& failure);

// Whether the two names name one existing file, through links and however
// the paths are spelled.
bool SameFile(const std::string& a, const std::string& b);

// Removes the temporary file that WriteFileWhole is writing, if any: for a
// signal handler (async-signal-safe) that ends the program midway.
void RemovePendingTemporaryFile() noexcept;

}  // namespace vorn
