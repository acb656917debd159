/*
 * Gives the lines of a block source one by one, as views into the block where possible and from
 * line_ where a line spans blocks or needs a CR taken out. begin_ and end_ bound the unread bytes
 * of block_, and Fill overwrites the block only when none are left. Once finished_ is set, the
 * source is not read again.
 */
#include "core/loader/line_reader.h"

namespace vorn {
namespace {

constexpr char kEndOfFile = '\x1A';  // Ctrl-Z

}  // namespace

LineReader::LineReader(BlockSource& source, bool noCopyLine)
    : source_(source), block_(kBlockSize), noCopyLine_(noCopyLine) {}

std::optional<std::string_view> LineReader::Next() {
    if (finished_) {
        return std::nullopt;
    }
    line_.clear();
    bool started = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            finished_ = true;
            return started ? std::optional<std::string_view>(line_) : std::nullopt;
        }
        // Tested only before a line has started, so a Ctrl-Z that opens a block in the middle of a
        // line stays data.
        if (!started && block_[begin_] == kEndOfFile) {
            finished_ = true;
            return std::nullopt;
        }
        // Lets a last line without LF come out, even as an empty one when it was a lone CR; after
        // a closing LF nothing has started, so no extra line follows.
        started = true;
        const std::string_view rest(block_.data() + begin_, end_ - begin_);
        const std::size_t lineEnd = rest.find('\n');
        const std::string_view piece = rest.substr(0, lineEnd);
        if (lineEnd == std::string_view::npos) {
            AppendWithoutCr(piece);
            begin_ = end_;
            continue;
        }
        begin_ += lineEnd + 1;
        // line_ is still empty unless earlier blocks held more than CRs.
        if (line_.empty() && noCopyLine_) {
            // For "AB" with CR LF, cr is 2 and the view is cut to "AB"; a CR farther in needs the
            // copy below.
            const std::size_t cr = blockHasCr_ ? piece.find('\r') : std::string_view::npos;
            if (cr == std::string_view::npos || cr + 1 == piece.size()) {
                return piece.substr(0, cr);  // no CR, or only that of a CR LF
            }
        }
        AppendWithoutCr(piece);
        return line_;
    }
}

bool LineReader::Fill() {
    begin_ = 0;
    end_ = source_.Read(block_);
    blockHasCr_ = std::string_view(block_.data(), end_).find('\r') != std::string_view::npos;
    return end_ > 0;
}

void LineReader::AppendWithoutCr(std::string_view piece) {
    for (std::size_t cr = piece.find('\r'); cr != std::string_view::npos; cr = piece.find('\r')) {
        line_.append(piece.substr(0, cr));
        piece.remove_prefix(cr + 1);
    }
    line_.append(piece);
}

}  // namespace vorn
