// The current-clamp and voltage-clamp control group that the Hodgkin-Huxley and advanced
// HH setup views carry: which labels and edits are shown, enabled, repainted and moved
// for the chosen clamp mode. The view owns the controls; the group only points at them.
#pragma once

#include <array>

class CNumericEditWithSpin;
class QWidget;

class CVoltCurrClampSetup {
public:
    // Current-clamp labels: "Current clamp", "Pulse 1", "Pulse 2", "Amp (...)", "Dur (ms)",
    // "Ramp (ms)", "Delay (ms)".
    static constexpr std::array<int, 7> kCurrentLabels = {1068, 1069, 1070, 1071, 1072, 1073, 1074};
    // Voltage-clamp labels: "Voltage clamp", "Hold", "Clamp 1 ", "Clamp 2", "Pot (mV)",
    // "Dur (ms)", "Ramp (ms)", "Interval (ms)".
    static constexpr std::array<int, 8> kVoltageLabels = {1101, 1085, 1086, 1087, 1088, 1089, 1090, 1091};

    using CurrentEdits = std::array<CNumericEditWithSpin*, 8>;
    using VoltageEdits = std::array<CNumericEditWithSpin*, 9>;

    // Called once the view's controls exist; the pointers are not owned.
    void Init(QWidget* view, const CurrentEdits& current, const VoltageEdits& voltage);
    // Whether id is one of the 17 edits (labels do not count).
    bool OwnsControl(int id) const;
    // Mode 0 current clamp, any other voltage clamp: the other group is hidden first.
    void ShowForMode(int mode);
    void EnableForMode(int mode);
    // Repaints "Current clamp" and the 17 edits.
    void Invalidate();
    // Moves the voltage-clamp edits, their spins and labels by the row shift, down when
    // the direction is set, up otherwise.
    void ShiftRows();

    int m_nRowShift = 0;
    int m_bShiftDown = 0;

private:
    void ShowGroup(bool current, bool show);
    void EnableGroup(bool current, bool enable);

    QWidget* m_pView = nullptr; // not owned
    CurrentEdits m_current{};
    VoltageEdits m_voltage{};
};
