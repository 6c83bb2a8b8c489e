// Runs of the default sweep sample by sample against values worked out apart from the
// code by tests/models/hh/hh_reference.py, which follows the same integration scheme
// (and prints these tables). A Runge-Kutta integration of the same equations at a 100
// times smaller step differs from the scheme by up to 3.4 mV in current clamp (the
// upstroke of the spike comes a little early) and by 4e-11 uA/cm2 in voltage clamp,
// where the gates are solved exactly; the scheme's own results are what is checked.
#include "HHTestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <cmath>

namespace {

using namespace hhtest;

// Groups the sweep tests and adds nothing to HHTest. Parameters are set on a CHHData before its
// run is prepared, because PrepareRun derives the potentials, the rates, the window bounds and
// sample 0 from them. RecordSweep hands back one set of doubles per sample, indexed by sample
// number, while the shown traces keep the same values as floats.
class HHRunTest : public HHTest {};

// The tables hold 9 significant digits; rounding differences grow a little over a sweep.
void ExpectNear(double actual, double expected, const char* what, int k)
{
    // The tolerance is absolute up to a magnitude of 1 and relative above it: a gate of 0.05 must
    // agree within 1e-6, a current of 826.877944 within about 8.3e-4. Without the floor of 1,
    // values close to zero would have to agree more finely than the accumulated rounding allows.
    EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << what << " at sample " << k;
}

// One reference sample in current clamp. The columns of the table fill these fields by position,
// so the order here must stay that of the table. The columns depend on each other: at k = 0, gNa =
// 120 x m^3 x h = 0.0106, gK = 36 x n^4 = 0.3666, and iNa = gNa x (Vm - 45.149) = -1.2216.
struct CurrentClampRow {
    // Sample number, used directly as the index into a recorded run. At the default step of 0.01
    // ms, k = 200 is 2 ms into the sweep.
    int k;
    double vm, iNa, iK, gNa, gK, m, h, n;
};

// hh_reference.py: current clamp, every 20th sample.
const CurrentClampRow kCurrentClamp[] = {
    {0, -70, -1.22163943, 4.39583884, 0.0106091928, 0.366644456, 0.0529324853, 0.596120754, 0.317676914},
    {20, -70.001281, -1.22147867, 4.39537249, 0.0106076844, 0.366642867, 0.0529299615, 0.596121259, 0.31767657},
    {40, -70.0024475, -1.22111975, 4.39488739, 0.0106044595, 0.366638225, 0.0529245532, 0.596122745, 0.317675564},
    {60, -64.6696381, -1.64679583, 6.23950601, 0.0149315134, 0.370328523, 0.0593589184, 0.594928323, 0.318471934},
    {80, -58.467685, -7.18062541, 9.39955384, 0.0693166515, 0.399184682, 0.0995746343, 0.585073151, 0.324502347},
    {100, -58.0524581, -17.0014107, 10.4338645, 0.164641382, 0.437016343, 0.133819479, 0.572531976, 0.331931749},
    {120, -55.8580364, -29.3844943, 12.4997563, 0.290458926, 0.481263892, 0.163040404, 0.558493025, 0.340032317},
    {140, -50.9699443, -54.1784731, 16.669188, 0.561610636, 0.543524366, 0.20550553, 0.53924179, 0.350533177},
    {160, -38.6068254, -133.935598, 27.8756298, 1.58022934, 0.657731788, 0.296667612, 0.504345869, 0.367651704},
    {180, 2.32623088, -414.012478, 81.7981962, 9.00630431, 1.00774757, 0.558390462, 0.43107357, 0.409036736},
    {200, 35.3641552, -292.569396, 259.279468, 29.7519787, 2.21030371, 0.888719201, 0.353216447, 0.497779908},
    {220, 30.7391793, -453.214325, 461.42075, 32.2428084, 4.08040033, 0.975694259, 0.289274644, 0.580229851},
    {240, 22.2788733, -622.097618, 644.558089, 27.7733486, 6.15392007, 0.992161536, 0.236973532, 0.64300202},
    {260, 12.3062009, -740.126853, 769.86923, 22.8937821, 8.12014493, 0.99397498, 0.194271879, 0.689152475},
    {280, 1.98287887, -794.150293, 826.877944, 18.6187869, 9.78723503, 0.990699629, 0.159567387, 0.722086755},
    {300, -8.07415605, -790.166517, 823.796305, 14.9847384, 11.0714747, 0.982474743, 0.131675124, 0.744690378},
    {320, -17.640289, -741.08391, 775.02426, 11.8909756, 11.9574285, 0.96630553, 0.109822885, 0.759160884},
    {340, -26.7394729, -659.482114, 694.197146, 9.23101221, 12.4639272, 0.936610909, 0.0936247011, 0.76707548},
    {360, -35.6294596, -553.319822, 590.815351, 6.88801038, 12.6221954, 0.884441363, 0.0829670048, 0.76949907},
    {380, -45.019555, -421.238362, 466.857694, 4.69776981, 12.4592448, 0.79520318, 0.0778531451, 0.767003427},
    {400, -56.3610007, -251.98925, 314.715662, 2.49811597, 11.9815004, 0.642442369, 0.0785106955, 0.759542669},
    {420, -69.9878188, -73.1759973, 141.585056, 0.639189136, 11.1872105, 0.395551104, 0.0860677277, 0.746628954},
    {440, -78.8643466, -5.08379352, 34.1996049, 0.0410712381, 10.1826281, 0.149763497, 0.101891658, 0.729271674},
    {460, -80.9279692, -0.192280907, 10.0560534, 0.00152552043, 9.17782073, 0.0470367478, 0.122158847, 0.710573926},
    {480, -81.1760699, -0.0195863463, 6.7370395, 0.00015504944, 8.26340986, 0.0208340501, 0.142878816, 0.692172273},
    {500, -81.1502271, -0.0082208264, 6.22581237, 6.50884805e-05, 7.44542913, 0.0149259336, 0.16311668, 0.674367774},
    {520, -81.0776657, -0.0071159323, 6.09521087, 5.63723737e-05, 6.71520194, 0.0136987039, 0.18274548, 0.657187273},
    {540, -80.9915671, -0.00757399373, 6.02256519, 6.00418611e-05, 6.06320115, 0.0135357228, 0.201756967, 0.640619079},
    {560, -80.8973694, -0.00841867723, 5.95824842, 6.67876579e-05, 5.48073671, 0.0136225516, 0.220160593, 0.624646211},
    {580, -80.7959785, -0.00940428846, 5.89336918, 7.46666284e-05, 4.96007721, 0.0137765943, 0.237968616, 0.609251327},
    {600, -80.6874579, -0.0104778667, 5.82615822, 8.3261952e-05, 4.49437222, 0.0139572072, 0.25519359, 0.594417565},
    {620, -80.5717119, -0.0116341512, 5.75630541, 9.25351643e-05, 4.07755506, 0.0141557602, 0.271847888, 0.580128676},
    {640, -80.4486335, -0.0128808254, 5.68385858, 0.000102550993, 3.70425194, 0.0143708917, 0.287943627, 0.566369039},
    {660, -80.318143, -0.0142298561, 5.60897956, 0.000113408817, 3.36970101, 0.0146029005, 0.303492662, 0.553123636},
    {680, -80.1801998, -0.0156953878, 5.53188266, 0.00012522608, 3.06968081, 0.0148524591, 0.31850661, 0.540378025},
    {700, -80.0348084, -0.0172933068, 5.45281627, 0.000138134949, 2.80044722, 0.0151203109, 0.332996877, 0.528118308},
    {720, -79.8820206, -0.0190412343, 5.37205525, 0.000152282394, 2.55867798, 0.0154071942, 0.346974675, 0.516331098},
    {740, -79.7219376, -0.0209586327, 5.28989619, 0.000167831184, 2.34142373, 0.0157138175, 0.360451052, 0.505003489},
    {760, -74.6883715, -0.0376758527, 14.8744249, 0.00031334898, 2.15495219, 0.0191402121, 0.372397541, 0.494633794},
    {780, -71.165224, -0.215795605, 22.3754083, 0.00185826643, 2.03206995, 0.0344439335, 0.378955755, 0.487426389},
    {800, -74.0081746, -0.265330678, 15.4683709, 0.00222875827, 1.91206891, 0.0363714921, 0.386009835, 0.480065238},
    {820, -75.6702498, -0.177025011, 11.4017717, 0.00146597722, 1.78630476, 0.0314003944, 0.394585087, 0.471968772},
    {840, -76.6414502, -0.113641885, 8.95442181, 0.000933375439, 1.66289242, 0.026802923, 0.403950963, 0.463596783},
    {860, -77.1936674, -0.0822643893, 7.4440096, 0.000672521143, 1.54564018, 0.023839125, 0.413669749, 0.455199183},
    {880, -77.4854493, -0.0678756778, 6.48297304, 0.00055352443, 1.43619928, 0.022167167, 0.423472262, 0.44691821},
    {900, -77.6116316, -0.0617758694, 5.84923456, 0.000503235418, 1.33509982, 0.0213126041, 0.433191973, 0.438836567},
    {920, -77.6299967, -0.0599973894, 5.41432968, 0.000488657037, 1.2422869, 0.0209521873, 0.442725774, 0.431002562},
    {940, -77.5764564, -0.0607422921, 5.10292676, 0.000494927851, 1.15740775, 0.0208963701, 0.452010049, 0.423443988},
    {960, -77.4738272, -0.0631598114, 4.87012283, 0.000515047873, 1.07996812, 0.0210371343, 0.461006039, 0.416176074},
    {980, -77.3369538, -0.0668293995, 4.68868195, 0.0005455747, 1.00941827, 0.021311808, 0.46969084, 0.409206162},
    {1000, -77.1757392, -0.0715386953, 4.54179395, 0.000584784641, 0.945200057, 0.0216826944, 0.47805181, 0.40253654},
};

// One reference sample in voltage clamp, again filled by position. iTotal is the plain sum of the
// three ionic currents: at k = 200, -706.15 + 685.50 + 17.83 = -2.82. The gates have no columns,
// since gNa and gK already depend on them. A vm printed as -0 compares equal to 0.
struct VoltageClampRow {
    int k;
    double vm, iNa, iK, iLeak, iTotal, gNa, gK;
};

// hh_reference.py: voltage clamp (holding -70 mV, 0 mV from 0.5 to 5.5 ms), every 20th sample.
const VoltageClampRow kVoltageClamp[] = {
    {0, -70, -1.22163943, 4.39583884, -3.16743298, 0.0067664319, 0.0106091928, 0.366644456},
    {20, -70, -1.22163943, 4.39583884, -3.16743298, 0.0067664319, 0.0106091928, 0.366644456},
    {40, -70, -1.22163943, 4.39583884, -3.16743298, 0.0067664319, 0.0106091928, 0.366644456},
    {60, -0, -183.92698, 47.3041515, 17.832567, -118.790262, 4.0737649, 0.576954635},
    {80, -0, -1018.61373, 96.2718885, 17.832567, -904.509279, 22.5610885, 1.17419953},
    {100, -0, -1398.20726, 164.211961, 17.832567, -1216.16273, 30.9686359, 2.00284434},
    {120, -0, -1377.97575, 248.975844, 17.832567, -1111.16734, 30.5205319, 3.03668416},
    {140, -0, -1214.20158, 347.226118, 17.832567, -849.142893, 26.8931277, 4.23501347},
    {160, -0, -1026.27822, 455.166778, 17.832567, -553.278875, 22.7308478, 5.55153352},
    {180, -0, -853.806663, 569.052723, 17.832567, -266.921373, 18.910807, 6.94056644},
    {200, -0, -706.151613, 685.500288, 17.832567, -2.8187583, 15.6404224, 8.36084268},
    {220, -0, -582.910972, 801.644678, 17.832567, 236.566273, 12.910788, 9.77742119},
    {240, -0, -481.046748, 915.191133, 17.832567, 451.976952, 10.6546161, 11.1623135},
    {260, -0, -397.172509, 1024.39885, 17.832567, 645.058906, 8.79690096, 12.4942874},
    {280, -0, -328.215315, 1128.02689, 17.832567, 817.644143, 7.26958072, 13.7582077},
    {300, -0, -271.556086, 1225.2624, 17.832567, 971.538881, 6.01464588, 14.9441603},
    {320, -0, -225.012639, 1315.64423, 17.832567, 1108.46415, 4.98376362, 16.0465205},
    {340, -0, -186.782539, 1398.98987, 17.832567, 1230.03989, 4.13701215, 17.0630624},
    {360, -0, -155.382079, 1475.32991, 17.832567, 1337.7804, 3.44152913, 17.9941591},
    {380, -0, -129.59156, 1544.85182, 17.832567, 1433.09283, 2.87029966, 18.8420972},
    {400, -0, -108.408847, 1607.85334, 17.832567, 1517.27706, 2.40112764, 19.6105079},
    {420, -0, -91.0107387, 1664.7049, 17.832567, 1591.52673, 2.01578013, 20.3039094},
    {440, -0, -76.7210729, 1715.82022, 17.832567, 1656.93171, 1.69928095, 20.9273478},
    {460, -0, -64.9844826, 1761.63371, 17.832567, 1714.48179, 1.43932937, 21.4861212},
    {480, -0, -55.3448218, 1802.58367, 17.832567, 1765.07142, 1.22582229, 21.9855758},
    {500, -0, -47.427441, 1839.10018, 17.832567, 1809.50531, 1.05046168, 22.4309567},
    {520, -0, -40.9246274, 1871.5966, 17.832567, 1848.50454, 0.906432056, 22.8273059},
    {540, -0, -35.583646, 1900.46408, 17.832567, 1882.713, 0.788135639, 23.1793939},
    {560, -70, -53.6104763, 266.938321, -3.16743298, 210.160411, 0.465574268, 22.2645686},
    {580, -70, -11.580886, 243.12601, -3.16743298, 228.377691, 0.100572927, 20.2784512},
    {600, -70, -2.50787765, 221.714183, -3.16743298, 216.038872, 0.0217793868, 18.4925514},
    {620, -70, -0.760557245, 202.442749, -3.16743298, 198.514759, 0.00660497549, 16.8851758},
    {640, -70, -0.362935713, 185.081292, -3.16743298, 181.550923, 0.00315187517, 15.4371058},
    {660, -70, -0.254844984, 169.425548, -3.16743298, 166.00327, 0.00221317315, 14.1313046},
    {680, -70, -0.227381831, 155.294319, -3.16743298, 151.899504, 0.00197467243, 12.9526589},
    {700, -70, -0.228501148, 142.526761, -3.16743298, 139.130827, 0.00198439301, 11.8877531},
    {720, -70, -0.241377268, 130.979999, -3.16743298, 127.571189, 0.00209621426, 10.9246704},
    {740, -70, -0.259338899, 120.52703, -3.16743298, 117.100258, 0.00225220006, 10.0528179},
    {760, -70, -0.279417803, 111.054884, -3.16743298, 107.608033, 0.00242657309, 9.26277303},
    {780, -70, -0.300230086, 102.463001, -3.16743298, 98.9953378, 0.00260731506, 8.54614842},
    {800, -70, -0.321124808, 94.6618026, -3.16743298, 91.1732448, 0.00278877297, 7.89547259},
    {820, -70, -0.341799349, 87.5714361, -3.16743298, 84.0622038, 0.00296831874, 7.30408522},
    {840, -70, -0.362117109, 81.1206654, -3.16743298, 77.5911153, 0.00314476608, 6.76604472},
    {860, -70, -0.382020101, 75.2458944, -3.16743298, 71.6964413, 0.00331761142, 6.27604673},
    {880, -70, -0.401487198, 69.8903055, -3.16743298, 66.3213853, 0.00348667128, 5.82935224},
    {900, -70, -0.420514341, 65.003098, -3.16743298, 61.4151507, 0.0036519104, 5.42172412},
    {920, -70, -0.439105243, 60.538817, -3.16743298, 56.9322788, 0.00381336104, 5.0493711},
    {940, -70, -0.45726707, 56.4567589, -3.16743298, 52.8320588, 0.00397108542, 4.7088982},
    {960, -70, -0.475008436, 52.7204469, -3.16743298, 49.0780055, 0.00412515836, 4.39726301},
    {980, -70, -0.492338493, 49.2971666, -3.16743298, 45.6373951, 0.00427565933, 4.11173691},
    {1000, -70, -0.509266515, 46.1575543, -3.16743298, 42.4808549, 0.00442266887, 3.84987075},
};

// Checks what PrepareRun alone leaves behind, before any step is taken: the derived potentials,
// the rates and gates at rest, the sample counters and the first entry of every trace.
TEST_F(HHRunTest, PreparationAtTheDefaults)
{
    CHHData data;
    ASSERT_TRUE(data.PrepareRun(0));
    const double* v = data.m_dValue;
    // Nernst and leak potentials at 6 degrees: 45.2, -82.0 and -59.4 mV.
    EXPECT_NEAR(v[HH_NA_EQUIL], 45.1491396, 1e-6);
    EXPECT_NEAR(v[HH_K_EQUIL], -81.9893776, 1e-6);
    // This value fixes the leak current at rest: 0.3 x (-70 + 59.4418901) = -3.16743298, which is
    // iLeak in the first row of the voltage clamp table.
    EXPECT_NEAR(data.m_dELeak, -59.4418901, 1e-6);
    // At rest (u = 0): alpha m = 0.1 x 25 / (e^2.5 - 1), beta m = 4, alpha h = 0.07,
    // beta h = 1 / (e^3 + 1), alpha n = 0.1 / (e - 1), beta n = 0.125; the gates at
    // their steady states.
    const double rates[6] = {0.223563725, 4, 0.07, 0.0474258732, 0.0581976707, 0.125};
    // The loop relies on the six rates lying next to each other from HH_ALPHA_M on, as alpha and
    // beta of m, then of h, then of n. Reordering those indices breaks this check even if the
    // rates are right.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(v[HH_ALPHA_M + i], rates[i], 1e-9) << i;
    // A steady state is alpha / (alpha + beta): for m, 0.223563725 / 4.223563725 = 0.0529325, and
    // for h, 0.07 / 0.1174258732 = 0.5961208.
    EXPECT_NEAR(v[HH_M], 0.0529324853, 1e-9);
    EXPECT_NEAR(v[HH_H], 0.596120754, 1e-9);
    EXPECT_NEAR(v[HH_N], 0.317676914, 1e-9);
    EXPECT_EQ(data.m_dPhi, 1.0);
    EXPECT_EQ(v[HH_VOLT], -70.0);
    // The capacitive current is minus the ionic current, which nearly balances at rest.
    EXPECT_NEAR(v[HH_I_CAP], -0.0067664319, 1e-9);
    // 10 ms at 0.01 ms per step makes 1000 steps, and sample 0 adds one more.
    EXPECT_EQ(data.m_nSamplesPerSweep, 1001);
    // The index names the next sample to compute, so it is already 1 once sample 0 is stored, and
    // the recorded end stands at 1 x 0.01 ms.
    EXPECT_EQ(data.m_nSampleIndex, 1);
    EXPECT_DOUBLE_EQ(data.m_dRecordedEnd, 0.01);
    // Sample 0 goes to every trace, shown or not.
    for (int i = 0; i < CHHData::kTraces; ++i) {
        const CDatTrace& trace = *data.Trace(i);
        ASSERT_EQ(trace.GetSweepCount(), 1) << i;
        // Traces store floats, so the double has to be narrowed before the comparison. The braces
        // build a sweep of exactly one sample, which checks the length as well as the value.
        EXPECT_EQ(trace.GetSweep(0), CDatTrace::Sweep{float(v[i])}) << i;
        EXPECT_EQ(trace.m_bActive != 0, data.IsTraceVisible(i)) << i;
    }
    // Without a ramp the stimulus jumps between levels and is drawn as steps, whereas the voltage
    // in current clamp changes continuously and is drawn with sloping segments.
    EXPECT_EQ(data.Trace(HH_STIM)->m_bStepStyle, 1);
    EXPECT_EQ(data.Trace(HH_VOLT)->m_bStepStyle, 0);
}

// The factor is 3^((T - 6.3) / 10), except that a temperature rounding to 6 gives exactly 1. So
// 5.5 and 6.49 give 1 while 6.5, which rounds to 7, follows the formula. At 16.3 the exponent is 1
// and the factor 3; at 26.3 it is 2 and the factor 9.
TEST_F(HHRunTest, TemperatureFactor)
{
    const struct {
        double celsius, phi;
    } cases[] = {
        {6.0, 1.0},
        {5.5, 1.0},
        {6.49, 1.0},
        {6.3, 1.0},
        {16.3, 3.0},
        {26.3, 9.0},
        // 3^((6.6 - 6.3) / 10) and 3^((6.5 - 6.3) / 10): near 6 but rounding to 7
        {6.6, 1.03350751204},
        {6.5, 1.02221541328},
    };
    for (const auto& c : cases) {
        CHHData data;
        data.m_dTemperature = c.celsius;
        ASSERT_TRUE(data.PrepareRun(0));
        // The limit of 1e-11 matches the digits given for 6.5 and 6.6, the two cases whose factor
        // is not a whole number.
        EXPECT_NEAR(data.m_dPhi, c.phi, 1e-11) << c.celsius;
        // Every rate is scaled by it.
        EXPECT_NEAR(data.m_dValue[HH_BETA_M], 4 * c.phi, 1e-10) << c.celsius;
    }
}

TEST_F(HHRunTest, WithoutStimulusTheMembraneStaysAtRest)
{
    CHHData data;
    // Both default pulses have to go: with either one left, the voltage would leave rest for a
    // reason other than the drift being measured.
    data.m_dStim1Amp = data.m_dStim2Amp = 0;
    const std::vector<Values> run = RecordSweep(data);
    // Keeps the largest distance from -70 mV in either direction over the sweep, sample 0
    // included.
    double worst = 0;
    for (const Values& v : run)
        worst = std::max(worst, std::fabs(v[HH_VOLT] + 70));
    // The rounding of the steady states drifts by 0.0115 mV over the sweep
    // (hh_reference.py), within the 0.02 mV allowed.
    EXPECT_LT(worst, 0.02);
    // Pins the drift from both sides, between 0.0110 and 0.0120 mV. A change to the integration or
    // to the initial gates that made the drift smaller would fail here too, although it passes the
    // limit above.
    EXPECT_NEAR(worst, 0.0115, 0.0005);
}

TEST_F(HHRunTest, TheAlphaFormsStayFiniteWhereTheyAreZeroOverZero)
{
    CHHData data;
    // The argument is u = -70 - Vm, so depolarisation is negative. Alpha m is 0.1 x (u + 25) /
    // (e^((u + 25) / 10) - 1), which is 0 / 0 at u = -25. The expected value is the formula at u =
    // -25.01.
    data.ComputeRateConstants(-25);
    // 0.1 x (-0.01) / (e^-0.001 - 1) = 1 + 0.0005 + 8.3e-8 (the series of x / (e^x - 1)):
    // taken 0.01 mV away, close to the limit 1.
    EXPECT_NEAR(data.m_dValue[HH_ALPHA_M], 1.0005000833, 1e-9);
    // Alpha n has its own gap at u = -10, that is at -60 mV: 0.01 x (u + 10) / (e^((u + 10) / 10)
    // - 1), with the limit 0.1. At u = -10.01 it gives 0.1 x 1.0005000833.
    data.ComputeRateConstants(-10);
    EXPECT_NEAR(data.m_dValue[HH_ALPHA_N], 0.10005000833, 1e-10);
    // Holding at -45 mV in voltage clamp is u = -25 exactly.
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    // In voltage clamp the membrane sits at exactly this potential for whole stretches of the
    // sweep, so the 0 / 0 point is met step after step rather than passed between two samples.
    data.m_dHoldPot = -45;
    // The sodium current is checked along with the rate because a NaN in alpha m would spread
    // through m into the conductance and stay there for the rest of the sweep.
    const std::vector<Values> run = RecordSweep(data);
    for (const Values& v : run)
        ASSERT_TRUE(std::isfinite(v[HH_ALPHA_M]) && std::isfinite(v[HH_I_NA]));
}

TEST_F(HHRunTest, StimulusWindowsRampsAndOverlappingPulses)
{
    CHHData data;
    // The ramp comes before the plateau and does not shorten it: 10 samples of ramp, then 25 of
    // plateau, so the pulse ends after sample 84. During the ramp the stimulus is 50 x (k - 50) /
    // 10, which gives 0 at sample 50, 25 at 55 and 45 at 59.
    data.m_dStim1Ramp = 0.1;  // samples 50 to 59 ramp up, 60 to 84 hold 50
    // The second pulse has no ramp and overlaps samples 70 to 84 of the first. There the two
    // amplitudes add up to 100, and from 85 on the second pulse is left alone with 50.
    data.m_dStim2Delay = 0.7; // samples 70 to 94 hold another 50
    const std::vector<Values> run = RecordSweep(data);
    const struct {
        int k;
        double stim;
    } cases[] = {{49, 0},   {50, 0},   {55, 25}, {59, 45}, {60, 50}, {69, 50},
                 {70, 100}, {84, 100}, {85, 50}, {94, 50}, {95, 0}};
    // The cases sit on both sides of every edge, so a window that starts or ends one sample off is
    // caught.
    for (const auto& c : cases)
        EXPECT_NEAR(run[size_t(c.k)][HH_STIM], c.stim, 1e-9) << c.k;
    // A sloping first pulse is drawn with sloping segments.
    EXPECT_EQ(data.Trace(HH_STIM)->m_bStepStyle, 0);
}

TEST_F(HHRunTest, ClampSequence)
{
    CHHData data;
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    data.m_dClamp1Pot = -20;
    data.m_dClamp2Pot = 10;
    // Not const, because the ramped run below reuses it. With no interval, clamp 2 takes over at
    // sample 300 straight from clamp 1, without a sample at the holding potential between them.
    std::vector<Values> run = RecordSweep(data);
    // Without ramps and interval: holding, clamp 1, clamp 2, holding.
    const struct {
        int k;
        double vm;
    } steps[] = {{49, -70}, {50, -20}, {299, -20}, {300, 10}, {549, 10}, {550, -70}, {1000, -70}};
    // Without ramps the potential is a set level, so it can be compared exactly. The ramped values
    // further down come out of arithmetic and need a tolerance.
    for (const auto& c : steps)
        EXPECT_EQ(run[size_t(c.k)][HH_VOLT], c.vm) << c.k;
    EXPECT_EQ(data.Trace(HH_VOLT)->m_bStepStyle, 1);

    // Ramps of 1 ms and an interval of 1 ms: clamp 1 ramps over samples 50 to 149,
    // holds to 399, holding to 499, clamp 2 ramps to 599 and holds to 849.
    CHHData ramps;
    ramps.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    ramps.m_dClamp1Pot = -20;
    ramps.m_dClamp2Pot = 10;
    // Each ramp starts from the holding potential and takes 100 samples. Clamp 1 rises by 50 / 100
    // = 0.5 mV per sample, giving -45 at sample 100 and -20.5 at 149; clamp 2 rises by 80 / 100 =
    // 0.8 mV, giving -30 at 550. The return to holding is a jump, at samples 400 and 850.
    ramps.m_dClamp1Ramp = ramps.m_dClamp2Ramp = 1;
    ramps.m_dClampInterval = 1;
    run = RecordSweep(ramps);
    const struct {
        int k;
        double vm;
    } ramped[] = {{49, -70},  {50, -70},  {100, -45}, {149, -20.5}, {150, -20}, {399, -20}, {400, -70},
                  {499, -70}, {500, -70}, {550, -30}, {600, 10},    {849, 10},  {850, -70}};
    for (const auto& c : ramped)
        EXPECT_NEAR(run[size_t(c.k)][HH_VOLT], c.vm, 1e-9) << c.k;
    EXPECT_EQ(ramps.Trace(HH_VOLT)->m_bStepStyle, 0);
}

TEST_F(HHRunTest, AWholeSweepStoresTheSamplesOfTheShownTracesWithoutGrowingTheirStorage)
{
    // This run supplies the expected doubles for every sample; the second object does the same
    // sweep through RunSweep, and its stored floats are compared with them.
    CHHData stepped;
    const std::vector<Values> run = RecordSweep(stepped);

    CHHData data;
    ASSERT_TRUE(data.PrepareRun(0));
    std::vector<const float*> storage;
    for (int i = 0; i < CHHData::kTraces; ++i)
        storage.push_back(data.Trace(i)->GetSweep(0).data());
    data.RunSweep();
    EXPECT_EQ(data.m_nSampleIndex, 1001);
    for (int i = 0; i < CHHData::kTraces; ++i) {
        const CDatTrace::Sweep& sweep = data.Trace(i)->GetSweep(0);
        EXPECT_EQ(sweep.data(), storage[size_t(i)]) << "trace " << i << " was moved";
        // A hidden trace keeps just the sample 0 that PrepareRun gave it; the run appends to the
        // shown ones alone.
        if (!data.IsTraceVisible(i)) {
            EXPECT_EQ(sweep.size(), 1u) << i;
            continue;
        }
        ASSERT_EQ(sweep.size(), run.size()) << i;
        // The comparison is exact: the stored float must be the double of the stepped run narrowed
        // once, not merely a value close to it.
        for (size_t k = 0; k < run.size(); ++k)
            ASSERT_EQ(sweep[k], float(run[k][size_t(i)])) << "trace " << i << " sample " << k;
    }
    // The stepped run stored the same.
    for (int i : {HH_VOLT, HH_I_NA})
        EXPECT_EQ(stepped.Trace(i)->GetSweep(0), data.Trace(i)->GetSweep(0));
}

// Batches of samples (37 each: the last one runs past the sweep's end) leave the state,
// the sample index and its time where single steps leave them, and store the same.
TEST_F(HHRunTest, SamplesRunInBatchesAreThoseOfSingleSteps)
{
    CHHData single;
    CHHData batched;
    ASSERT_TRUE(single.PrepareRun(0));
    ASSERT_TRUE(batched.PrepareRun(0));
    // 37 does not divide the 1000 steps left after sample 0: 27 batches cover 999 of them, and the
    // 28th takes one step and has to stop there.
    constexpr int kBatch = 37;
    bool more = true;
    int batches = 0;
    while (more) {
        more = batched.RunSamples(kBatch);
        // Starts as true in every batch and is cleared by AdvanceSample at the end of the sweep,
        // which leaves the inner loop early. In the last batch that happens after a single step.
        bool singleMore = true;
        for (int i = 0; i < kBatch && singleMore; ++i) {
            // One sample by hand, and the order matters: Step computes the values, AppendValues
            // stores them, and AdvanceSample then moves the index and the recorded time on and
            // tells whether samples remain.
            single.Step(0);
            single.AppendValues();
            singleMore = single.AdvanceSample();
        }
        ++batches;
        ASSERT_EQ(more, singleMore) << "batch " << batches;
        ASSERT_EQ(batched.m_nSampleIndex, single.m_nSampleIndex) << "batch " << batches;
        // Compared exactly, as are the values below, so a batch has to arrive at its end time by
        // the same arithmetic as single steps do.
        ASSERT_EQ(batched.m_dRecordedEnd, single.m_dRecordedEnd) << "batch " << batches;
        // Covers the hidden values as well, which the comparison of the traces at the end cannot,
        // since their traces hold no more than sample 0.
        for (int i = 0; i < CHHData::kTraces; ++i)
            ASSERT_EQ(batched.m_dValue[i], single.m_dValue[i]) << "value " << i << " after batch " << batches;
    }
    // Division rounded up: (1000 + 36) / 37 = 28.
    EXPECT_EQ(batches, (1000 + kBatch - 1) / kBatch);
    EXPECT_EQ(batched.m_nSampleIndex, 1001);
    EXPECT_FALSE(batched.RunSamples(kBatch)) << "a complete sweep takes no more samples";
    EXPECT_EQ(batched.m_nSampleIndex, 1001);
    for (int i = 0; i < CHHData::kTraces; ++i)
        EXPECT_EQ(batched.Trace(i)->GetSweep(0), single.Trace(i)->GetSweep(0)) << "trace " << i;
}

TEST_F(HHRunTest, ARunWhoseSampleCountWouldNotFitIsRefused)
{
    CHHData data;
    // Far above the largest 32-bit integer, about 2.1e9, so the count must be checked while it is
    // still a floating-point number.
    data.m_dSweepDuration = 1e12; // 1e14 samples at 0.01 ms
    // The answer is lined up before the call, because the message appears while PrepareRun is
    // running.
    ui.AnswerMessage(IDOK);
    EXPECT_FALSE(data.PrepareRun(0));
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("The simulation cannot start")));
    // A refused run leaves the traces as they were: no sweep has been begun.
    EXPECT_EQ(data.Trace(HH_VOLT)->GetSweepCount(), 0);
    // Far windows of a run that fits saturate instead of overflowing.
    data.m_dSweepDuration = 10;
    // At 0.01 ms per step this is sample 1e302. Converting such a double to int is undefined in
    // C++, so the bound has to be limited first. At INT32_MAX it lies beyond all 1001 samples, and
    // the second pulse does not start.
    data.m_dStim2Delay = 1e300;
    data.m_dClampDelay = -1e300;
    EXPECT_TRUE(data.PrepareRun(0));
    // Entry 3 follows the delay of the second pulse and entry 6 the clamp delay, which is why the
    // first ends at the upper limit and the second at the lower one.
    EXPECT_EQ(data.m_nWindow[3], INT32_MAX);
    EXPECT_EQ(data.m_nWindow[6], INT32_MIN);
}

TEST_F(HHRunTest, RecordingTheHiddenTracesChangesNothingTheRunComputes)
{
    CHHData shown;
    ASSERT_TRUE(shown.PrepareRun(0));
    shown.RunSweep();

    CHHData all;
    // Set before PrepareRun so that the hidden traces are recorded from sample 0 on and end up as
    // long as the shown ones.
    all.m_bRecordHidden = true;
    ASSERT_TRUE(all.PrepareRun(0));
    // The patch channels run only when their traces are shown, and recording is not showing.
    EXPECT_EQ(all.m_bNaPatchActive, 0);
    EXPECT_EQ(all.m_bKPatchActive, 0);
    all.RunSweep();
    for (int i = 0; i < CHHData::kTraces; ++i) {
        SCOPED_TRACE(i);
        // Recording a trace must not make it visible: the active flags stay those of the plain
        // run.
        EXPECT_EQ(all.Trace(i)->m_bActive, shown.Trace(i)->m_bActive);
        const CDatTrace::Sweep& sweep = all.Trace(i)->GetSweep(0);
        ASSERT_EQ(sweep.size(), 1001u);
        if (shown.IsTraceVisible(i)) {
            EXPECT_EQ(sweep, shown.Trace(i)->GetSweep(0));
        }
    }
    // The hidden traces hold what the shown ones computed: gNa from m and h, and no
    // patch channel open.
    for (int k : {0, 200, 1000}) {
        const double m = all.Trace(HH_M)->GetSweep(0)[size_t(k)];
        const double h = all.Trace(HH_H)->GetSweep(0)[size_t(k)];
        // The limit is wider here because m and h are read back as floats and their rounding is
        // multiplied up. At sample 200 the product is 120 x 0.8887^3 x 0.3532, about 29.75.
        EXPECT_NEAR(all.Trace(HH_G_NA)->GetSweep(0)[size_t(k)], 120 * m * m * m * h, 1e-4) << k;
        for (int patch : {HH_NA_OPEN, HH_K_OPEN, HH_NA_PATCH_I, HH_K_PATCH_I})
            EXPECT_EQ(all.Trace(patch)->GetSweep(0)[size_t(k)], 0.0f) << k;
    }
}

TEST_F(HHRunTest, ASweepPastTheMemoryWarningIsRefusedBeforeItTakesAnything)
{
    // 1e8 samples of the six traces shown: 2.4 GB.
    CHHData data;
    // 1e8 samples still fit a 32-bit count, so this run passes the check on the count and is
    // stopped by the memory estimate: 1e8 x 6 traces x 4 bytes.
    data.m_dSweepDuration = 1e6;
    ui.AnswerMessage(IDOK);
    // Answering OK does not start the run; the message reports a refusal.
    EXPECT_FALSE(data.PrepareRun(0));
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("The simulation is likely to require more than 800 MB")));
    EXPECT_EQ(data.Trace(HH_VOLT)->GetSweepCount(), 0);
    // The sodium gates are still empty, so the refusal came before they were set up.
    EXPECT_TRUE(data.m_naGates.empty());
    // 1e7 samples of six traces (240 MB) run; of all 23 (920 MB) they do not.
    data.m_dSweepDuration = 1e5;
    // Only the estimate is wanted at this size; no sweep is run, so the test does not itself take
    // the 240 MB.
    ASSERT_TRUE(data.ResetRecording());
    EXPECT_LT(data.EstimateRunBytes(), CScopeData::kMemoryWarning);
    // The estimate follows the flag at once, with no new reset in between: 1e7 x 23 traces x 4
    // bytes is 920 MB.
    data.m_bRecordHidden = true;
    EXPECT_GT(data.EstimateRunBytes(), CScopeData::kMemoryWarning);
}

TEST_F(HHRunTest, ScorpionToxinHoldsHAndWarnsOfALongStep)
{
    CHHData data;
    data.m_bScorpToxin = 1;
    std::vector<Values> run = RecordSweep(data);
    // Sample 0 comes from PrepareRun and the later ones from the steps, and each sets its own
    // constant: 0.99999 first, 0.9999999 from then on. Both are assigned rather than integrated,
    // hence the exact comparisons.
    EXPECT_EQ(run[0][HH_H], 0.99999);
    for (size_t k = 1; k < run.size(); ++k)
        ASSERT_EQ(run[k][HH_H], 0.9999999) << k;

    data.m_dStep = 0.02;
    QString title, text;
    // The script runs while PrepareRun shows the dialog. It copies the title and text into the
    // outer strings, because the dialog may be gone by the time they are checked, and answers OK
    // so that the preparation goes on.
    ui.ScriptDialog([&](CDialog& d) {
        title = d.windowTitle();
        text = GetDlgItemText(&d, CNotifyNoShowAgain::IDC_TEXT);
        return IDOK;
    });
    ASSERT_TRUE(data.PrepareRun(0));
    EXPECT_EQ(title, QStringLiteral("WARNING"));
    EXPECT_EQ(text, QStringLiteral("The integration time step is currently set to 0.020000 ms. With Scorpion toxin "
                                   "applied, you may need to reduce the time step to 0.01 ms or less (Options: "
                                   "Integration)."));
}

TEST_F(HHRunTest, TheDefaultCurrentClampSweepFollowsTheScheme)
{
    CHHData data;
    const std::vector<Values> run = RecordSweep(data);
    // Has to stop the test on failure: the rows index the run up to sample 1000, which would lie
    // outside a shorter one.
    ASSERT_EQ(run.size(), 1001u);
    for (const CurrentClampRow& r : kCurrentClamp) {
        const Values& v = run[size_t(r.k)];
        ExpectNear(v[HH_VOLT], r.vm, "Vm", r.k);
        ExpectNear(v[HH_I_NA], r.iNa, "iNa", r.k);
        ExpectNear(v[HH_I_K], r.iK, "iK", r.k);
        ExpectNear(v[HH_G_NA], r.gNa, "gNa", r.k);
        ExpectNear(v[HH_G_K], r.gK, "gK", r.k);
        ExpectNear(v[HH_M], r.m, "m", r.k);
        ExpectNear(v[HH_H], r.h, "h", r.k);
        ExpectNear(v[HH_N], r.n, "n", r.k);
    }
    // The first pulse fires; the second, 7 ms later, falls in the refractory period.
    const auto peak = std::max_element(run.begin(), run.end(),
                                       [](const Values& a, const Values& b) { return a[HH_VOLT] < b[HH_VOLT]; });
    // The peak is sought over the whole run, so this also shows that nothing later rises above the
    // first spike, which tops out at 2 ms with 35.36 mV.
    EXPECT_EQ(peak - run.begin(), 200);
    // The second pulse begins at sample 750. Starting at 700 takes in the stretch before it as
    // well as the whole response, which reaches only about -71 mV at sample 780.
    for (size_t k = 700; k < run.size(); ++k)
        ASSERT_LT(run[k][HH_VOLT], -60) << k;
}

TEST_F(HHRunTest, TheDefaultVoltageClampSweepFollowsTheScheme)
{
    CHHData data;
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    const std::vector<Values> run = RecordSweep(data);
    ASSERT_EQ(run.size(), 1001u);
    // The rows cover the step to 0 mV and the return. At k = 60, iNa = 4.0737649 x (0 - 45.149) =
    // -183.93; at k = 560, back at -70 mV, a much smaller gNa of 0.4656 still carries -53.61
    // because the driving force has grown to -115.149 mV.
    for (const VoltageClampRow& r : kVoltageClamp) {
        const Values& v = run[size_t(r.k)];
        ExpectNear(v[HH_VOLT], r.vm, "Vm", r.k);
        ExpectNear(v[HH_I_NA], r.iNa, "iNa", r.k);
        ExpectNear(v[HH_I_K], r.iK, "iK", r.k);
        ExpectNear(v[HH_I_LEAK], r.iLeak, "iLeak", r.k);
        // In voltage clamp the HH_I_CAP slot holds the sum of the ionic currents with its own
        // sign, +0.0067664 at rest. In current clamp the same slot holds minus that sum.
        ExpectNear(v[HH_I_CAP], r.iTotal, "total current", r.k);
        ExpectNear(v[HH_G_NA], r.gNa, "gNa", r.k);
        ExpectNear(v[HH_G_K], r.gK, "gK", r.k);
    }
}

} // namespace
