// The keys of the machine's commands mean the same on every face: the page's
// table of keys and the guide's tables give each command the key of the
// core's table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/command_text.h"

namespace {

namespace fs = std::filesystem;
using vorn::CommandKey;
using vorn::kCommandKeys;

// Reads in binary mode so that the bytes, Cyrillic captions among them, arrive unchanged. A file
// that can't be opened gives an empty string and no error, so the tests check that they found
// something in it.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct PageKey {
    std::string key, command;
};

// The entries of keyTable in web/src/keys.js: { key: 'F8', command: 'step', ... }.
std::vector<PageKey> PageKeys() {
    const std::string text = FileText(fs::path(VORN_SOURCE_DIR) / "web/src/keys.js");
    // Only an entry whose key stands directly before its command, both in single quotes, is
    // matched. An entry written in another order or with other quotes is passed over silently.
    const std::regex entry(R"(\{\s*key:\s*'([^']+)',\s*command:\s*'([^']+)')");
    std::vector<PageKey> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        keys.push_back({(*it)[1], (*it)[2]});
    return keys;
}

// Gives a pointer into the core's own table, or nullptr when the core has no command of that name.
const CommandKey* CoreCommandNamed(std::string_view name) {
    for (const CommandKey& entry : kCommandKeys)
        if (entry.name == name) return &entry;
    return nullptr;
}

TEST(CommandKeys, ThePageGivesEachCommandOfTheCoreItsKey) {
    const std::vector<PageKey> page = PageKeys();
    // An unread or reformatted table would leave the loops below with nothing to compare, so the
    // test stops here.
    ASSERT_GE(page.size(), 8u) << "keys.js's table not read";
    std::set<std::string> keys, withCoreKey, commands;
    for (const PageKey& entry : page) {
        // The insert reports false for a key already seen, which would make one key mean two
        // entries.
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key << " twice in the page";
        for (const CommandKey& core : kCommandKeys) {
            if (core.key == entry.key) {
                EXPECT_EQ(core.name, entry.command) << entry.key << " means another command on the desktop";
                withCoreKey.insert(entry.command);
            }
        }
        // The page may have commands that the core lacks, and may give a core command further
        // keys. Only core commands are collected, so the comparison below fails just for one that
        // never appears under the core's key.
        if (CoreCommandNamed(entry.command) != nullptr) commands.insert(entry.command);
    }
    EXPECT_EQ(withCoreKey, commands) << "a command of the desktop without the desktop's key on the page";
    // The comparison of the sets can't notice a command absent from the page altogether, as it
    // would be in neither set. These are therefore asked for by name.
    for (const char* command :
         {"assemble", "step", "stepBack", "run", "runToCursor", "animate", "stop", "breakpoint"}) {
        EXPECT_TRUE(commands.count(command)) << command << " missing from the page";
    }
}

// The command whose plain caption starts the guide's row, the longest such.
const CommandKey* CommandOfRow(const std::string& row) {
    // One caption can begin another: a row starting "Шаг назад" also starts with "Шаг", and only
    // the longer match names the right command.
    const CommandKey* best = nullptr;
    for (const CommandKey& entry : kCommandKeys) {
        const std::string caption = vorn::PlainCaption(entry.caption);
        if (row.starts_with(caption) &&
            (best == nullptr || caption.size() > vorn::PlainCaption(best->caption).size()))
            best = &entry;
    }
    return best;
}

// Each row "| command | key | ..." of the tables in the guide and the
// debugger's document says the core's key.
TEST(CommandKeys, TheGuideSaysTheKeysOfTheCore) {
    // The second column must be letters, digits and plus signs alone, which passes over separator
    // lines and cells with other text.
    const std::regex row(R"(^\| ([^|]+) \| ([A-Za-z0-9+]+) \|)");
    std::set<std::string_view> described;
    for (const char* document : {"docs/guide/workbench.md", "docs/guide/debugger.md", "docs/debugger.md"}) {
        std::istringstream lines(FileText(fs::path(VORN_SOURCE_DIR) / document));
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, row)) continue;
            const CommandKey* command = CommandOfRow(match[1]);
            // A row that begins with no command's caption belongs to some other table and is left
            // alone.
            if (command == nullptr) continue;
            EXPECT_EQ(match[2].str(), command->key) << document << ": " << line;
            described.insert(command->name);
        }
    }
    for (const CommandKey& entry : kCommandKeys)
        EXPECT_TRUE(described.count(entry.name)) << entry.name << " is in no table of the guide";
}

TEST(CommandKeys, APlainCaptionDropsTheMarkOfTheUnderlinedLetter) {
    EXPECT_EQ(vorn::PlainCaption("Шаг &назад"), "Шаг назад");
    EXPECT_EQ(vorn::PlainCaption("&Шаг"), "Шаг");
    EXPECT_EQ(vorn::PlainCaption("A && B"), "A & B");
}

}  // namespace
