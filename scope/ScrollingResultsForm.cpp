/*
 * Builds the run-mode and stimulus controls, fills them from the data and reads the maximum scroll
 * time back. Create has to run first, since the other two methods use the control pointers it
 * sets. Write clears each edit's modified flag, and ReadMaxTime relies on that flag to tell typed
 * text from shown text.
 */
#include "scope/ScrollingResultsForm.h"

#include "controls/ValueFormat.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"
#include "scope/ScrollingScopeData.h"
#include "tooltip/RichToolTip.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

void CScrollingResultsForm::Create(QWidget* bar, int editWidth)
{
    sweepMode = NewControl<QRadioButton>(bar, IDC_SWEEP_MODE, QStringLiteral("Manual sweep"));
    scrollMode = NewControl<QRadioButton>(bar, IDC_SCROLL_MODE, QStringLiteral("Scroll"));
    autoClear = NewControl<QCheckBox>(bar, IDC_AUTO_CLEAR, QStringLiteral("Auto clear"));
    maxTime = NewControl<QLineEdit>(bar, IDC_MAX_TIME);
    target = NewControl<QLineEdit>(bar, IDC_TARGET);
    amp = NewControl<QLineEdit>(bar, IDC_AMP);
    dur = NewControl<QLineEdit>(bar, IDC_DUR);
    stim = NewControl<QPushButton>(bar, IDC_STIM, QStringLiteral("Stim"));
    stim->setEnabled(false);
    for (QLineEdit* edit : {maxTime, target, amp, dur})
        edit->setFixedWidth(editWidth);
    const std::pair<QWidget*, const char*> tips[] = {
        {sweepMode, "Start causes one data sweep across screen"},
        {scrollMode, "Start causes a scrolling display of data until maximum time is reached"},
        {autoClear, "Screen is automatically cleared at the start of each sweep"},
        {maxTime, "Set the maximum duration of an experimental run in scroll mode"},
        {target, "Set the target neuron ID for manual stimulus (applied during run)"},
        {amp, "Set the ampitude for manual stimulus (applied during run)"},
        {dur, "Set the duration for manual stimulus (applied during run)"},
        {stim, "Apply a manual stimulus during run"},
    };
    for (const auto& [w, tip] : tips)
        AddToolTip(w, QString::fromUtf8(tip));
}

void CScrollingResultsForm::Write(const CScrollingScopeData& d, int runMode)
{
    sweepMode->setChecked(runMode == 0);
    scrollMode->setChecked(runMode == 1);
    autoClear->setChecked(d.m_bAutoClear != 0);
    const auto show = [](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        edit->setModified(false);
    };
    // The data holds the time multiplied by the unit factor: 5000 with a factor of 1000 shows as
    // 5. A factor below 1 counts as 1, which rules out a division by zero.
    show(maxTime, FormatC("%lg", d.m_dMaxScrollTime / std::max(1, d.m_nTimeUnitFactor)));
    // The stored target counts from 0 and the shown one from 1, so 0 appears as 1.
    show(target, QString::number(d.m_nStimTarget + 1));
    show(amp, FormatC("%lg", d.m_dStimAmplitude));
    show(dur, FormatC("%lg", d.m_dStimDuration));
}

bool CScrollingResultsForm::ReadMaxTime(double& value)
{
    // Untouched text is not parsed: %lg shows six significant digits, so reading it back could
    // round the stored time.
    if (!maxTime->isModified())
        return true;
    double v = 0.0;
    // NaN passes both range comparisons, so the finite test is what rejects it.
    if (!ScanValue(maxTime->text(), v) || !std::isfinite(v) || v < 0.01 || v > 1e6) {
        // On refusal the modified flag stays set, so the next call checks the same text again.
        AfxMessageBox(QStringLiteral("Please enter a number between 0.01 and 1e+06."), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    value = v;
    maxTime->setModified(false);
    return true;
}
