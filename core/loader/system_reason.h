#pragma once

#include <string>

namespace vorn {

// Why a file could not be opened or read, when the system gave no errno of its
// own for it: the name is there but is no regular file (a pipe, a device).
inline constexpr int kNotRegularFile = -1;

// The reason of a failed system call on a file being written, in Russian,
// from its errno value.
std::string SystemReason(int error);

// The reason of a failed system call on a file being opened or read, in
// Russian, from its errno value or kNotRegularFile.
std::string ReadingReason(int error);

}  // namespace vorn
