#include "ui/emulator_events.h"

namespace vorn {

EmulatorEvents::EmulatorEvents(Emulator& emulator, QObject* parent)
    : QObject(parent), emulator_(emulator), listener_(emulator.Subscribe([this](EmulatorChange kind) {
          const bool run = kind == EmulatorChange::kRun || kind == EmulatorChange::kRunSlice;
          if (run && emulator_.EndedRun()) ++endedRuns_;
          emit changed(kind);
      })) {}

EmulatorEvents::~EmulatorEvents() {
    emulator_.Unsubscribe(listener_);
}

}  // namespace vorn
