#pragma once

namespace vorn {

// The desktop's font configuration takes fontconfig longer to read than the
// toolkit takes to start, and the first text of a window waits for it. The
// program reads it on a thread of its own while the application object
// starts, and waits for it before the first font.

// Starts reading the font configuration; once per program, before the
// application object is made and after the locale and the environment are
// settled (UseAvailableLocale): the thread reads both.
void StartReadingFontConfiguration();

// Waits until the configuration that StartReadingFontConfiguration began to
// read is there; at once when it was never started.
void FinishReadingFontConfiguration();

}  // namespace vorn
