#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/loader/file_input.h"

namespace vorn {

// Splits the bytes of a test file into its lines. A line ends with LF; every
// CR is dropped from it (so CR LF ends a line too). A Ctrl-Z as the first byte
// of a line ends the file; elsewhere it is an ordinary byte. The last line
// needs no line end. Reads in blocks and keeps memory to one block plus the
// longest line; a line that lies whole within a block is not copied (unless
// noCopyLine is off: then every line is).
class LineReader {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    explicit LineReader(BlockSource& source, bool noCopyLine = true);

    // The next line, valid until the next call; none at the end of the file.
    // Passes on the source's TestFileReadError.
    std::optional<std::string_view> Next();

private:
    bool Fill();
    void AppendWithoutCr(std::string_view piece);

    BlockSource& source_;
    std::vector<char> block_;
    std::size_t begin_ = 0;  // first unread byte of block_
    std::size_t end_ = 0;    // end of the bytes read into block_
    bool blockHasCr_ = false;
    bool noCopyLine_;
    std::string line_;  // a line that spans blocks or holds a CR
    bool finished_ = false;
};

}  // namespace vorn
