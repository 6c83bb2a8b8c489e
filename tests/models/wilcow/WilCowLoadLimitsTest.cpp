// Values a file holds beyond what the model's own edits take are refused as it is read,
// with a message that names the value; the limits themselves are taken.
#include "TestSupport.h"
#include "WilCowTestSupport.h"

#include "controls/OneValueDlgs.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace wctest;

namespace {

// Checks that a stored model with a value out of range is refused on loading, with the exact
// message expected. Each case changes members directly, going past the edits, and the changed
// model is stored to bytes and loaded into a second model. ReadBackMessage turns the outcome into
// a string: the text of the archive exception, or an empty string if loading succeeded. The
// refusal tests compare that string with the full wording, and the last test expects it empty for
// values exactly on the limits.
class WilCowLoadLimitsTest : public WilCowTest {
protected:
    // A new model with one pulse stimulus on unit 1, changed, stored and read back.
    static QString ReadBackMessage(const std::function<void(CWilCowData&)>& change)
    {
        // The stimulus is there from the start so that cases can change Stim(0); without it they
        // would have nothing to alter.
        CWilCowData d;
        d.AddStim(0, 0, Pulse(0.25, 20.0, 5.0), 0, -2);
        change(d);
        const QByteArray bytes = Store(d);
        CWilCowData read;
        // Only loading is inside the try, and only an archive exception counts as a refusal. Any
        // other exception escapes and fails the test.
        try {
            Load(read, bytes);
        } catch (const CArchiveException& e) {
            return e.UserMessage();
        }
        return {};
    }
};

// The numbers are passed as text because the message shows them rounded to six significant digits,
// such as 1e+308 or 1.07374e+08. The value fills the first place and the name the second, the
// reverse of the parameter order.
QString Refusal(const char* what, const char* value, const char* lowest, const char* highest)
{
    return QStringLiteral("The file holds %1 for the %2, which must lie between %3 and %4. The file cannot be read.")
        .arg(QLatin1String(value), QLatin1String(what), QLatin1String(lowest), QLatin1String(highest));
}

TEST_F(WilCowLoadLimitsTest, ValuesBeyondTheEditsAreRefusedByName)
{
    // Infinity and NaN are tried besides plain numbers. NaN compares false with any limit, so a
    // check written only as below the lowest or above the highest would let it through.
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Each case changes a single value, so the message can only be about that one. Where two
    // ranges apply to a stimulus the number picks the check: a duration of 2e5 is within the
    // shared 1e+08 and is stopped by this model's 100000, while -100 fails the shared one first.
    const struct {
        std::function<void(CWilCowData&)> change;
        QString message;
    } cases[] = {
        {[](CWilCowData& d) { d.Unit(0).m_dInit[WC_I] = 1e308; },
         Refusal("initial I level of a unit", "1e+308", "-1", "1")},
        {[](CWilCowData& d) { d.Unit(0).m_dInit[WC_E] = -1.5; },
         Refusal("initial E level of a unit", "-1.5", "-1", "1")},
        {[](CWilCowData& d) { d.Unit(0).m_dTau[WC_E] = 0; },
         Refusal("E time constant of a unit", "0", "0.01", "50000")},
        {[](CWilCowData& d) { d.Unit(0).m_dTau[WC_I] = std::nan(""); },
         Refusal("I time constant of a unit", "nan", "0.01", "50000")},
        {[](CWilCowData& d) { d.Unit(0).m_dThreshold[WC_E] = 501; },
         Refusal("E threshold of a unit", "501", "0", "500")},
        {[](CWilCowData& d) { d.Unit(0).m_dSlope[WC_I] = -1; }, Refusal("I slope of a unit", "-1", "0", "500")},
        {[](CWilCowData& d) { d.Unit(0).m_dTonic[WC_E] = inf; },
         Refusal("tonic E input of a unit", "inf", "-500", "500")},
        {[](CWilCowData& d) { d.m_dSettleTime = 1e20; }, Refusal("settling time", "1e+20", "0", "1e+06")},
        {[](CWilCowData& d) { d.m_dSettleTime = -1; }, Refusal("settling time", "-1", "0", "1e+06")},
        // Refused when the file is read, no longer only when Start is pressed.
        {[](CWilCowData& d) { d.m_dStimDuration = -100; },
         Refusal("duration of the manual stimulus", "-100", "0", "1.79769e+308")},
        {[](CWilCowData& d) { d.m_dActivityMax = -inf; },
         QStringLiteral("The file holds -inf for the top of the activity shading, which is not a finite number. The "
                        "file cannot be read.")},
        // More samples a trace than a run records: refused as the file is read, not at Start.
        {[](CWilCowData& d) {
             // The scroll case sets the mode along with the duration; the sweep case after it
             // leaves the mode at its default.
             d.m_nScrollMode = 1;
             d.m_dMaxScrollTime = 1e9;
         },
         Refusal("maximum scroll duration (ms)", "1e+09", "0.05", "1.07374e+08")},
        {[](CWilCowData& d) { d.m_dSweepDuration = 1e9; },
         Refusal("sweep duration (ms)", "1e+09", "0.05", "1.07374e+08")},
        {[](CWilCowData& d) { d.m_dWeight[2] = 600; }, Refusal("connexion weight c", "600", "0", "500")},
        {[](CWilCowData& d) { d.m_dWeight[0] = std::nan(""); }, Refusal("connexion weight a", "nan", "0", "500")},
        // A stimulus beyond what any model's stimulus edit takes is refused by the stimulus
        // reader every model shares; one beyond only this model's edits by the model.
        {[](CWilCowData& d) { d.Stim(0)->duration = -100; }, Refusal("duration of a stimulus", "-100", "0", "1e+08")},
        {[](CWilCowData& d) { d.Stim(0)->duration = 2e5; }, Refusal("duration of a stimulus", "200000", "0", "100000")},
        {[](CWilCowData& d) { d.Stim(0)->amplitude = 1e6; },
         Refusal("amplitude of a stimulus", "1e+06", "-100000", "100000")},
        {[](CWilCowData& d) { d.Stim(0)->trigger.interval = 0; },
         Refusal("mean interval of a stimulus", "0", "0.1", "1e+08")},
        {[](CWilCowData& d) { d.Stim(0)->trigger.interval = 2e5; },
         Refusal("interval of a stimulus", "200000", "0.1", "100000")},
        {[](CWilCowData& d) { d.Stim(0)->period = inf; }, Refusal("sine period of a stimulus", "inf", "0.1", "1e+08")},
        {[](CWilCowData& d) { d.Stim(0)->period = 2e5; }, Refusal("period of a stimulus", "200000", "0.1", "100000")},
    };
    for (const auto& c : cases) {
        // The cases have no names of their own, so the expected message identifies the one that
        // failed.
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(ReadBackMessage(c.change), c.message);
    }
}

// A switch is 0 or 1: another value refuses the file, naming the switch and the value.
TEST_F(WilCowLoadLimitsTest, ASwitchHoldingAnotherValueThanZeroOrOneIsRefusedByName)
{
    // This is 0x7FF80000, the upper half of a quiet NaN stored as a double. Read as an integer it
    // is merely nonzero, so a test for zero would take it as a switch that is on.
    constexpr std::int32_t kNanHighWord = 2146959360;
    // The value is listed apart from the change because the expected message quotes it. Both signs
    // are tried, since -1 is also nonzero and must not pass as on. The trace list case uses list
    // 3, so checking only the first list would not be enough.
    const struct {
        std::function<void(CWilCowData&)> change;
        std::int32_t value;
        const char* switchName;
    } cases[] = {
        {[](CWilCowData& d) { d.m_bSnapGrid = 2; }, 2, "snap to grid"},
        {[](CWilCowData& d) { d.m_bFixedColours = -1; }, -1, "colour from activity"},
        {[](CWilCowData& d) { d.m_bActivityShading = 2; }, 2, "monochrome"},
        {[](CWilCowData& d) { d.m_bShowCx = kNanHighWord; }, kNanHighWord, "hide connexions"},
        {[](CWilCowData& d) { d.m_traceLists[WC_I][3].showInput = 2; }, 2, "stimulus trace"},
        {[](CWilCowData& d) { d.m_bAllowChangeCircuit = -1; }, -1, "allow change circuit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switchName);
        // A loaded file gives an empty string, which never equals a refusal, so a switch left
        // unchecked fails here.
        EXPECT_EQ(ReadBackMessage(c.change), testsupport::SwitchRefusal(c.value, c.switchName));
    }
}

// The limits are inclusive at both ends, so a comparison that also refuses equality would break
// this test. All values go into one model, and if any is refused the message returned names it.
TEST_F(WilCowLoadLimitsTest, TheEditsOwnLimitsAreTaken)
{
    const QString none = ReadBackMessage([](CWilCowData& d) {
        CWilCowUnit& u = d.Unit(0);
        u.m_dInit[WC_E] = -1;
        u.m_dInit[WC_I] = 1;
        u.m_dTau[WC_E] = 0.01;
        u.m_dTau[WC_I] = 50000;
        u.m_dThreshold[WC_E] = 500;
        u.m_dSlope[WC_I] = 0;
        u.m_dTonic[WC_I] = -500;
        // Uses the constant of the settling time itself, so the reader and that limit cannot drift
        // apart unnoticed.
        d.m_dSettleTime = CSettlingTime::kMaxMs;
        d.m_dStimDuration = 0;
        // Index 25 is the weight for z, the last one.
        d.m_dWeight[25] = 500;
        d.Stim(0)->duration = 100000;
        // The interval sits at its lowest value, while the duration above sits at this model's
        // highest, not at the wider shared limit of 1e+08.
        d.Stim(0)->trigger.interval = 0.1;
    });
    EXPECT_EQ(none, QString());
}

} // namespace
