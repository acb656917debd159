#pragma once

#include <QWidget>

#include <array>
#include <bitset>

#include "core/machine/machine_state.h"
#include "core/machine/registers.h"

class QLineEdit;

namespace vorn {

// The eight registers as fields to edit in place, in rows of columns: each
// shows its value in decimal (R1 and R2 signed); Enter takes a typed value
// when it fits the register (a number, or an instruction for the 16-bit
// ones), else the error stands at the field; leaving the field drops the
// edit. A register the last command changed carries the change mark.
class RegisterEdits : public QWidget {
    Q_OBJECT
public:
    explicit RegisterEdits(QWidget* parent = nullptr, int columns = 4);

    void Show(const MachineState& state, const std::bitset<kRegisterCount>& changed);

signals:
    void registerEdited(RegisterName name, std::uint16_t value);

private:
    void Take(RegisterName name);
    void ShowValue(RegisterName name);

    std::array<QLineEdit*, kRegisterCount> edits_{};
    MachineState state_;
    std::bitset<kRegisterCount> marked_;  // the fields that carry the change mark
};

}  // namespace vorn
