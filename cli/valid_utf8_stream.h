#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace vorn {

// A stream whose text reaches `target` as well-formed UTF-8: well-formed
// characters pass unchanged, every byte that starts none is replaced by
// U+FFFD. Messages quote what the user typed, which on a command line can
// be any bytes; a terminal or a log then still reads them. A character split
// across writes is held until it is whole, or replaced at the end.
class ValidUtf8Stream final : private std::streambuf, public std::ostream {
public:
    explicit ValidUtf8Stream(std::ostream& target);
    ~ValidUtf8Stream() override;
    ValidUtf8Stream(const ValidUtf8Stream&) = delete;
    ValidUtf8Stream& operator=(const ValidUtf8Stream&) = delete;

private:
    std::streambuf::int_type overflow(std::streambuf::int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

    // Writes what is pending; keeps a character's start that may yet be
    // completed unless `end`.
    void Pass(bool end);

    std::ostream& target_;
    std::string pending_;
};

}  // namespace vorn
