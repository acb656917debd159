#include "ui/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace vorn {
namespace {

// Joined by FinishReadingFontConfiguration, or at the latest when the
// program ends.
std::jthread& Reader() {
    static std::jthread reader;
    return reader;
}

}  // namespace

void StartReadingFontConfiguration() {
    if (!Reader().joinable()) {
        // The toolkit's own call of FcInit then finds the configuration read.
        Reader() = std::jthread([] { FcInit(); });
    }
}

void FinishReadingFontConfiguration() {
    if (Reader().joinable()) {
        Reader().join();
    }
}

}  // namespace vorn
