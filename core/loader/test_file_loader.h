#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/machine/machine_state.h"

namespace vorn {

// The three operations through which the loader reaches the user interface;
// the loader's owner supplies them.
struct LoaderHooks {
    // Shows a non-empty text and returns once the user has closed it;
    // an empty text shows nothing.
    std::function<void(const std::string& text)> ShowOperationError;
    // Switches the twelve controls of the program commands off or on.
    std::function<void(bool enabled)> SetProgramCommands;
    // Rewrites the memory window from the machine state.
    std::function<void()> RefreshMemoryView;
    // For the faces that say more than the message does, both optional: why
    // the file could not be opened (an errno value or kNotRegularFile,
    // system_reason.h), told before the message; the number, from 1, of the
    // line whose error ended the load, told after it.
    std::function<void(int error)> OpenFailed{};
    std::function<void(std::size_t line)> FailedAtLine{};
};

// A failure to read a test file after it was opened. Not an operation error:
// it propagates to the application-wide handler.
class TestFileReadError : public std::runtime_error {
public:
    // reason: why the system could not read, in Russian; empty when unknown.
    explicit TestFileReadError(const std::string& message, std::string reason = {})
        : std::runtime_error(message), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Reads the test file fileName (a path, or a bare name taken relative to the
// working directory; UTF-8) into state. Every outcome shows through the hooks;
// throws TestFileReadError when reading fails after the file was opened.
void LoadTestFile(MachineState& state, const std::string& fileName, const LoaderHooks& hooks);

// Loads a test file held in memory as LoadTestFile loads one from a file.
void LoadTestFileText(MachineState& state, std::string_view text, const LoaderHooks& hooks);

}  // namespace vorn
