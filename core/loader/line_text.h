#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The capital of a Latin letter (ASCII and Latin-1) or a Cyrillic letter (the
// Cyrillic letters of code page 1251 among them: ё, ђ, ѓ, є, ѕ, і, ї, ј, љ,
// њ, ћ, ќ, ў, џ, ґ); any other character as it is. Independent of the
// machine's locale.
char32_t UpperCase(char32_t c) noexcept;

// Turns a line of a test file into its processed line: the first "#" and all
// after it removed, the letters upper-cased, the result in UTF-8. A line that
// is well-formed UTF-8 is read as UTF-8, any other as code page 1251. Keeps
// its buffers from line to line, so that ASCII lines cost no allocation.
class LineProcessor {
public:
    // Without asciiShortcut every line takes the way of lines that are not
    // ASCII: decoding, upper-casing each character, encoding again.
    explicit LineProcessor(bool asciiShortcut = true) : asciiShortcut_(asciiShortcut) {}

    // The processed line; valid until the next call and while line is.
    std::string_view Process(std::string_view line);

private:
    std::string_view UpperCaseAscii(std::string_view kept);
    std::string_view ProcessCharacters(std::string_view line);
    void UpperCaseUtf8(std::string_view kept);
    void UpperCaseCp1251(std::string_view kept);

    bool asciiShortcut_;
    std::string processed_;
};

}  // namespace vorn
