#pragma once

#include <QObject>

#include <cstdint>

#include "core/machine/registers.h"

namespace vorn {

// What a window that shows the machine asks of the program as the user works
// in it: the debugger window and the workbench ask the same, and the main
// window answers both alike (TForm1::AnswerRequests).
class MachineRequests : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void breakpointToggled(std::uint8_t cell);
    void watchpointToggled(std::uint8_t cell);
    // Back to just before the last instruction that wrote the cell.
    void backToWriteRequested(std::uint8_t cell);
    // Hand edits, which step back undoes.
    void cellEdited(std::uint8_t cell, std::uint16_t word);
    void registerEdited(RegisterName name, std::uint16_t value);
};

}  // namespace vorn
