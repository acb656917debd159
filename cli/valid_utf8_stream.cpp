/*
 * Filters bytes on their way to another stream, so that it gets only well-formed UTF-8. Both write
 * paths append to pending_ and call Pass, which sends on the finished part and keeps a split
 * character's start. The destructor makes the last pass, so the target must outlive this object.
 */
#include "cli/valid_utf8_stream.h"

#include <cstddef>
#include <string>

#include "core/loader/utf8.h"

namespace vorn {
namespace {

using Traits = std::char_traits<char>;

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Whether the bytes from pos to the end could begin a well-formed character
// that later bytes complete.
bool MayBeCompleted(const std::string& text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // A tail that already has its full length was refused for good, so only a short one waits: E2
    // 82 still needs one byte. Leads 80 to C1 and F5 up begin no character.
    if (length == 0 || lead > 0xF4 || text.size() - pos >= length) return false;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
    }
    return true;
}

}  // namespace

ValidUtf8Stream::ValidUtf8Stream(std::ostream& target) : std::ostream(this), target_(target) {}

ValidUtf8Stream::~ValidUtf8Stream() {
    Pass(true);
    target_.flush();
}

std::streambuf::int_type ValidUtf8Stream::overflow(std::streambuf::int_type c) {
    if (Traits::eq_int_type(c, Traits::eof())) return Traits::not_eof(c);
    pending_.push_back(Traits::to_char_type(c));
    Pass(false);
    return c;
}

std::streamsize ValidUtf8Stream::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    Pass(false);
    return count;
}

int ValidUtf8Stream::sync() {
    Pass(false);
    return target_.flush() ? 0 : -1;
}

void ValidUtf8Stream::Pass(bool end) {
    std::string valid;
    std::size_t pos = 0;
    while (pos < pending_.size()) {
        const std::size_t start = pos;
        if (NextCharacter(pending_, pos) != kNotUtf8) {
            valid.append(pending_, start, pos - start);
        } else if (!end && MayBeCompleted(pending_, pos)) {
            break;
        } else {
            // One byte is given up at a time: at the end, a held E2 82 becomes two replacements.
            valid.append(kReplacement);
            ++pos;
        }
    }
    pending_.erase(0, pos);
    target_ << valid;
}

}  // namespace vorn
