#pragma once

// Names for the cases of parameterised GoogleTest suites that say what each
// case is, instead of a dump of its bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::test_support {

// A case's name from a text that says what it is: the text's ASCII letters
// and digits, each run of other characters one '_', then the case's number,
// which keeps the names apart ("LD R2, [3, 1, 8]" as case 4: "LD_R2_3_1_8_4").
inline std::string CaseName(std::string_view text, std::size_t index) {
    std::string name;
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (!name.empty() && name.back() != '_') name += '_';
    return name + std::to_string(index);
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases that describe
// tells apart: describe(param) gives the text of CaseName.
template <class Describe>
auto NamedBy(Describe describe) {
    return [describe](const auto& info) { return CaseName(describe(info.param), info.index); };
}

// The words of an argument list, joined by blanks; "none" for an empty one.
template <class Args>
std::string ArgumentsText(const Args& args) {
    std::string text;
    for (const auto& arg : args) text += (text.empty() ? "" : " ") + std::string(arg);
    return text.empty() ? "none" : text;
}

}  // namespace vorn::test_support
