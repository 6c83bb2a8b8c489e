// The neuron's archive, its .kvtm-nrn file, its clipboard block and its text reports.
#include "controls/Clipboard.h"
#include "controls/FileHelpers.h"
#include "controls/SpinRecordRun.h"
#include "membrane/BaseNeuron.h"
#include "membrane/MembraneSettings.h"
#include "membrane/MembraneSupport.h"
#include "membrane/UserEquations.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/ArchiveLists.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <QFile>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The texts the neuron's record opens and closes with, as stored.
constexpr auto kStartMarker = StoredText("start CBaseNeuron");
constexpr auto kEndMarker = StoredText("end CBaseNeuron");

// No channel archive is shorter than this.
constexpr qsizetype kMinChannelBytes = 80;

// A flag other than 0 counts as true. The line break is part of the text, so a caller adds none.
const char* TrueFalse(std::int32_t flag)
{
    return flag ? "True\n" : "False\n";
}

// The record first + i of one of the block's lists: 0 the Ca records, 1 the entry
// fields', 2 and 3 the two OU conductances'; or a record alone: 4 the length's, 5 and 6
// the Na and Ca charges'.
struct RecordPick {
    int list;
    int first;
    // Block may be const or not, so one pick serves both to read the default records and to fill a
    // neuron's. RecordPick{1, kSpinGroupA} with i = 2 gives m_spinProps[kSpinGroupA + 2]; the lone
    // records of lists 4 to 6 ignore first and i.
    template <class Block> auto& operator()(Block& b, int i) const
    {
        switch (list) {
        case 0:
            return b.m_spinCa[first + i];
        case 1:
            return b.m_spinProps[first + i];
        case 2:
        case 3:
            // List 2 is conductance 0 and list 3 is conductance 1.
            return b.m_spinOU[list - 2][first + i];
        case 4:
            return b.m_spinLength;
        case 5:
            return b.m_spinNaCharge;
        default:
            return b.m_spinCaCharge;
        }
    }
};

// A file from a newer version gets the stop icon, other refusals the exclamation mark.
void ShowLoadFailure(const CArchiveException& e)
{
    AfxMessageBox(e.UserMessage(),
                  MB_OK | (e.m_cause == CArchiveException::tooNewVersion ? MB_ICONSTOP : MB_ICONEXCLAMATION));
}

} // namespace

// ---- Archive ----

void CBaseNeuron::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        WriteArchive(ar);
    else
        ReadArchive(ar);
}

// The order of the writes is the file format, and ReadArchive takes the values in the same order.
// Fields of later versions also stand in the middle, such as the varied values of version 2, so a
// new field needs a higher kVersion and a branch at the same place in the reader, and a change in
// the length of its stretch.
void CBaseNeuron::WriteArchive(CArchive& ar) const
{
    const BaseNeuronRecords& r = Records();
    ar.Write(kStartMarker);
    // The version comes before the data because the reader chooses its branches and the lengths of
    // its stretches by it.
    ar << kVersion << m_dDiameter;
    ar << m_dMean[kCapacitance] << m_dMean[kLeakE] << m_dMean[kLeakG];
    ar << m_dVaried[kCapacitance] << m_dVaried[kLeakE] << m_dVaried[kLeakG];
    ar << m_dVariation[kCapacitance] << m_dVariation[kLeakE] << m_dVariation[kLeakG];
    for (int param : {kCapacitance, kLeakE, kLeakG})
        ar.WriteSwitch(m_bVary[param]);
    ar << m_dInitialV << m_dNeuronFactor;
    ar.WriteSwitch(m_bIntegrateAndFire);
    ar << m_dMean[kThreshold] << m_dVaried[kThreshold] << m_dVariation[kThreshold];
    ar.WriteSwitch(m_bVary[kThreshold]);
    ar << m_dSpikePeak << m_dSpikeStrength << m_dRefractory << m_dRelAccommodation << m_dAccommodationTau
       << m_dAhpEquilibrium;
    ar << m_dWorking[kAhpG] << m_dVaried[kAhpG] << m_dVariation[kAhpG];
    ar.WriteSwitch(m_bVary[kAhpG]);
    ar << m_dAhpTau << m_dMembraneNoise << m_dTonicCurrent;
    ar.WriteSwitch(m_bOUCurrent);
    ar << m_dOUCurrentSD << m_dOUCurrentTau << m_dSynTriggerLevel;
    // Written as 32 bits, the width ReadElementCount reads, whatever the size of size_t.
    ar << std::int32_t(m_channels.size());
    for (const auto& channel : m_channels)
        channel->Serialize(ar);
    ar << m_dCaInitial << m_dCaFluxFactor << m_dCaSeqTau << m_dCaMin << m_dNaInitial << m_dNaFluxFactor << m_dPumpMax
       << m_dPumpMid << m_dPumpInvSens << m_nPumpType << m_strPumpEqn;
    for (const CNumericSpinProps& record : r.m_spinCa)
        record.Write(ar);
    for (int i = kSpinGroupA; i < kSpinGroupA + kSpinGroupACount; ++i)
        r.m_spinProps[i].Write(ar);
    // This record belongs to the program, not to the neuron's block, yet it is stored between
    // groups A and B. It is therefore not part of a run in the reader.
    ExtracellularCaSpinProps.Write(ar);
    for (int i = kSpinGroupB; i < kSpinGroupB + kSpinGroupBCount; ++i)
        r.m_spinProps[i].Write(ar);
    ar << m_dPumpTurnOn << m_dPumpSaturation;
    r.m_spinProps[kSpinPumpTurnOn].Write(ar);
    r.m_spinProps[kSpinPumpSaturation].Write(ar);
    // From here to the extracellular concentrations the values are program-wide; a neuron's file
    // carries them along, and loading it sets them for the other neurons too.
    ar.WriteSwitch(ECaVariable);
    ar.WriteSwitch(ENaVariable);
    ar << ExtracellularNa << ExtracellularCa;
    // The values of a conductance come before its four records, and the second conductance follows
    // the first one's records. That is why the reader takes the two in separate stretches.
    for (int g = 0; g < 2; ++g) {
        const OUConductance& group = m_OU[g];
        ar.WriteSwitch(group.active);
        ar << group.equilibrium << group.average << group.sd << group.tau;
        for (const CNumericSpinProps& record : r.m_spinOU[g])
            record.Write(ar);
    }
    ar << m_dPumpTau;
    r.m_spinProps[kSpinPumpTau].Write(ar);
    ar << m_dLength;
    r.m_spinLength.Write(ar);
    ar.WriteSwitch(m_bCylinder);
    ar << m_nCompartment;
    ar.WriteSwitch(m_bNaPerSpike);
    ar << m_dNaChargePerSpike;
    r.m_spinNaCharge.Write(ar);
    ar.WriteSwitch(m_bCaPerSpike);
    ar << m_dCaChargePerSpike;
    r.m_spinCaCharge.Write(ar);
    ar.Write(kEndMarker);
}

namespace {
// The fixed-width stretches of a neuron archive, each read with one check of its length
// (ReadStretch). A number that is not finite would spoil every run of the neuron: it
// refuses the file, named.

// From the diameter to the synaptic trigger level.
constexpr qsizetype MembraneBytes(int version)
{
    // Version 1 has 20 doubles and 2 switches of 4 bytes, 160 + 8 = 168. Version 2 adds a varied
    // value, a variation and a switch for five parameters, 5 * 20 = 100 more. A field added to
    // ReadMembrane must be counted here.
    return version >= 2 ? 268 : 168;
}

// The limits of a value's edit: its spin record's defaults.
struct EditLimits {
    double minimum;
    double maximum;
    EditLimits(double lowest, double highest) : minimum(lowest), maximum(highest) {}
    // Not explicit, so that a spin record can be passed where ReadWithinEdit takes limits.
    EditLimits(const CNumericSpinProps& record) : minimum(record.m_dMin), maximum(record.m_dMax) {}
};

// A coefficient of variation lies within 0 and 100 %.
const EditLimits kVariation{0, 1};

// Limits come from the default records and not from those in the file, which are read later and
// could otherwise set the range for their own values.
const BaseNeuronRecords& Defaults()
{
    return CBaseNeuron::DefaultRecords();
}

template <class Fields> double ReadWithinEdit(Fields& f, const char* what, const EditLimits& limits)
{
    return f.Within(what, limits.minimum, limits.maximum);
}

// Reads the stretch that MembraneBytes measures, straight into p. The caller decides whether p is
// the neuron itself or a copy, so a refusal part-way may leave p half filled.
template <class Fields> void ReadMembrane(Fields& f, BaseNeuronParams& p, int version)
{
    using P = BaseNeuronParams;
    using R = BaseNeuronRecords;
    // The record of each varied parameter's edit, in the order of the parameters; the
    // draws keep within it too.
    static constexpr int kVariedRecord[P::kVariedCount] = {R::kSpinThreshold, R::kSpinLeakG, R::kSpinLeakE,
                                                           R::kSpinCapacitance, R::kSpinAhpG};
    // Takes a parameter's index and finds its record through kVariedRecord; the lambda edit
    // further down takes the record's index itself.
    const auto limits = [](int param) { return EditLimits(Defaults().m_spinProps[kVariedRecord[param]]); };
    const auto readMean = [&](int param, const char* what) {
        // Sets the three values together, so that a version 1 file, which has no varied value,
        // leaves the varied one equal to the mean. From version 2 on the stored varied value then
        // replaces it.
        p.m_dMean[param] = p.m_dVaried[param] = p.m_dWorking[param] = ReadWithinEdit(f, what, limits(param));
    };
    // The varied value, the variation and the switch.
    const auto readVariation = [&](int param, const char* varied, const char* variation, const char* vary) {
        // Serves the threshold and the AHP conductance, whose three fields lie side by side in the
        // file.
        p.m_dVaried[param] = ReadWithinEdit(f, varied, limits(param));
        p.m_dVariation[param] = ReadWithinEdit(f, variation, kVariation);
        p.m_bVary[param] = CheckSwitch(vary, f.Int());
    };
    p.m_dDiameter = f.Within("diameter", P::kMinDiameter, P::kMaxDiameter);
    readMean(P::kCapacitance, "capacitance");
    readMean(P::kLeakE, "leak potential");
    readMean(P::kLeakG, "leak conductance");
    // These three parameters are stored by field: three varied values, three variations, then
    // three switches. readVariation, which takes one parameter's fields in a row, would read them
    // in the wrong order.
    if (version >= 2) {
        p.m_dVaried[P::kCapacitance] = ReadWithinEdit(f, "varied capacitance", limits(P::kCapacitance));
        p.m_dVaried[P::kLeakE] = ReadWithinEdit(f, "varied leak potential", limits(P::kLeakE));
        p.m_dVaried[P::kLeakG] = ReadWithinEdit(f, "varied leak conductance", limits(P::kLeakG));
        p.m_dVariation[P::kCapacitance] = ReadWithinEdit(f, "capacitance variation", kVariation);
        p.m_dVariation[P::kLeakE] = ReadWithinEdit(f, "leak potential variation", kVariation);
        p.m_dVariation[P::kLeakG] = ReadWithinEdit(f, "leak conductance variation", kVariation);
        p.m_bVary[P::kCapacitance] = CheckSwitch("vary capacitance switch", f.Int());
        p.m_bVary[P::kLeakE] = CheckSwitch("vary leak potential switch", f.Int());
        p.m_bVary[P::kLeakG] = CheckSwitch("vary leak conductance switch", f.Int());
    }
    p.m_dInitialV = ReadWithinEdit(f, "initial membrane potential", Defaults().m_spinProps[R::kSpinInitialV]);
    p.m_dNeuronFactor = f.Finite("neuron size");
    p.m_bIntegrateAndFire = CheckSwitch("integrate-and-fire switch", f.Int());
    // Not readMean, because that would overwrite the varied value, which in a version 1 file must
    // stay as drawn.
    p.m_dMean[P::kThreshold] = ReadWithinEdit(f, "threshold", limits(P::kThreshold));
    p.m_dWorking[P::kThreshold] = p.m_dMean[P::kThreshold]; // what a loaded neuron describes
    if (version >= 2)
        readVariation(P::kThreshold, "varied threshold", "threshold variation", "vary threshold switch");
    const auto edit = [](int record) { return EditLimits(Defaults().m_spinProps[record]); };
    p.m_dSpikePeak = ReadWithinEdit(f, "spike peak", edit(R::kSpinSpikePeak));
    p.m_dSpikeStrength = ReadWithinEdit(f, "spike strength", edit(R::kSpinSpikeStrength));
    p.m_dRefractory = ReadWithinEdit(f, "refractory period", edit(R::kSpinRefractory));
    p.m_dRelAccommodation = ReadWithinEdit(f, "relative accommodation", edit(R::kSpinRelAccommodation));
    p.m_dAccommodationTau = ReadWithinEdit(f, "accommodation time constant", edit(R::kSpinAccommodationTau));
    p.m_dAhpEquilibrium = ReadWithinEdit(f, "AHP potential", edit(R::kSpinAhpE));
    // The varied value set here stands for version 1 and is replaced by the stored one from
    // version 2 on.
    readMean(P::kAhpG, "AHP conductance");
    if (version >= 2)
        readVariation(P::kAhpG, "varied AHP conductance", "AHP conductance variation", "vary AHP conductance switch");
    p.m_dAhpTau = ReadWithinEdit(f, "AHP time constant", edit(R::kSpinAhpTau));
    p.m_dMembraneNoise = ReadWithinEdit(f, "membrane noise", edit(R::kSpinNoise));
    p.m_dTonicCurrent = ReadWithinEdit(f, "tonic current", edit(R::kSpinTonicCurrent));
    p.m_bOUCurrent = CheckSwitch("noise current switch", f.Int());
    p.m_dOUCurrentSD = ReadWithinEdit(f, "noise current SD", edit(R::kSpinOUCurrentSD));
    p.m_dOUCurrentTau = ReadWithinEdit(f, "noise current time constant", edit(R::kSpinOUCurrentTau));
    p.m_dSynTriggerLevel = ReadWithinEdit(f, "synaptic trigger level", edit(R::kSpinTriggerLevel));
}

// The Ca and Na pools and the pump, up to its equation.
constexpr qsizetype kPoolBytes = 9 * 8 + 4;

// Reads nine doubles and the pump type, 76 bytes. The pump's equation is a text of varying length,
// so it stays outside the stretch and the caller reads it next. ReadMembrane must have filled p
// before, since the conversion of an old flux factor uses the diameter.
template <class Fields> void ReadPools(Fields& f, BaseNeuronParams& p, int version)
{
    using R = BaseNeuronRecords;
    const BaseNeuronRecords& d = Defaults();
    p.m_dCaInitial = ReadWithinEdit(f, "initial Ca", d.m_spinCa[R::kSpinCaInitial]);
    if (version < 6) {
        // Older files kept the factor in other units; they depend on the cell's size. What
        // it converts to is held to the edit's limits, as the present layout reads it: a
        // save of anything beyond would not open again.
        const double stored = f.Finite("Ca flux factor");
        const double volume = p.CalcVolume();
        p.m_dCaFluxFactor = stored;
        // A diameter or volume of 0 would make the conversion divide by zero, so the stored number
        // is then kept and only held to the limits. The squared term is 1 at a diameter of 50 and
        // (50 / 100)^2 = 0.25 at 100.
        if (p.m_dDiameter > 0 && volume > 0)
            p.m_dCaFluxFactor =
                ((50 / p.m_dDiameter) * (50 / p.m_dDiameter) * stored) / (1e6 / (volume * kFaraday) * 0.5);
        const EditLimits edit(d.m_spinCa[R::kSpinCaFlux]);
        // Written as a negated test so that a result that is not a number is refused too;
        // comparing for below or above the limits would let it pass. The error carries the stored
        // value, and its text the converted one.
        if (!(p.m_dCaFluxFactor >= edit.minimum && p.m_dCaFluxFactor <= edit.maximum))
            throw CArchiveException::BadValue("Ca flux factor", stored,
                                              QString::asprintf("must convert to a value between %g and %g, not %g",
                                                                edit.minimum, edit.maximum, p.m_dCaFluxFactor));
    } else {
        p.m_dCaFluxFactor = ReadWithinEdit(f, "Ca flux factor", d.m_spinCa[R::kSpinCaFlux]);
    }
    p.m_dCaSeqTau = ReadWithinEdit(f, "Ca sequestration time constant", d.m_spinCa[R::kSpinCaSeqTau]);
    p.m_dCaMin = ReadWithinEdit(f, "minimum Ca", d.m_spinCa[R::kSpinCaMin]);
    // The first record of group B is the extracellular Na's, so the values here start at the
    // second.
    p.m_dNaInitial = ReadWithinEdit(f, "initial Na", d.m_spinProps[R::kSpinGroupB + 1]);
    p.m_dNaFluxFactor = ReadWithinEdit(f, "Na flux factor", d.m_spinProps[R::kSpinGroupB + 2]);
    p.m_dPumpMax = ReadWithinEdit(f, "pump maximum", d.m_spinProps[R::kSpinGroupB + 3]);
    p.m_dPumpMid = ReadWithinEdit(f, "pump mid-point", d.m_spinProps[R::kSpinGroupB + 4]);
    p.m_dPumpInvSens = ReadWithinEdit(f, "pump sensitivity", d.m_spinProps[R::kSpinGroupB + 5]);
    p.m_nPumpType = f.Int();
}

// One OU conductance, before its records.
constexpr qsizetype kOUBytes = 4 + 4 * 8;

// g chooses the default records and the switch's name in an error. The four edits are in the order
// of the fields: potential, mean, SD and time constant.
template <class Fields> void ReadOU(Fields& f, BaseNeuronParams::OUConductance& group, int g)
{
    const CNumericSpinProps(&edits)[4] = Defaults().m_spinOU[g];
    static constexpr const char* kActive[2] = {"noise conductance 1 switch", "noise conductance 2 switch"};
    group.active = CheckSwitch(kActive[g], f.Int());
    group.equilibrium = ReadWithinEdit(f, "noise conductance potential", edits[0]);
    group.average = ReadWithinEdit(f, "noise conductance mean", edits[1]);
    group.sd = ReadWithinEdit(f, "noise conductance SD", edits[2]);
    group.tau = ReadWithinEdit(f, "noise conductance time constant", edits[3]);
}
} // namespace

// Reads a neuron of a version up to the present one. Parameters go to p, records to r and channels
// to a local list, and they become the neuron's after the end marker has been read. The
// program-wide settings have no such copy and change during the read, so a caller that must
// survive a refusal goes through ReadNeuronArchive.
void CBaseNeuron::ReadArchive(CArchive& ar)
{
    // The markers are read, not compared.
    ReadOverMarker(ar, kStartMarker);
    const std::int32_t version = ar.ReadInt();
    CArchive::CheckVersion(version, kVersion, "CBaseNeuron::Serialize");
    // Before version 2 the threshold's varied value is not stored: the draw stays.
    const bool fresh = std::exchange(m_bDrawsPending, false);
    // Drawn before the membrane stretch is read: the values in the file then overwrite the other
    // varied parameters, and the threshold's draw is what remains.
    if (fresh && version < 2)
        ApplyRandomVariation();

    // A neuron in use is read into copies, so that a file refused part-way leaves it as
    // it was; one made to be read over is dropped when its read fails.
    const std::unique_ptr<BaseNeuronParams> copy = fresh ? nullptr : std::make_unique<BaseNeuronParams>(*this);
    // With a copy, p starts from the neuron's present values, so a field that an older version
    // lacks keeps what the neuron had.
    BaseNeuronParams& p = copy ? *copy : *this;
    SharedSpinRecords<BaseNeuronRecords> r = m_records;
    std::vector<std::unique_ptr<CVoltDepChan>> channels;
    ReadStretch(ar, MembraneBytes(version), [&](auto& f) { ReadMembrane(f, p, version); });

    bool kindCodeOne = false;
    // The count is held against the bytes left: with 800 bytes at 80 a channel, 10 pass and 11 are
    // refused before a channel is made.
    const std::int32_t n = ReadElementCount(ar, kMinChannelBytes, "channel count of a neuron");
    for (std::int32_t i = 0; i < n; ++i) {
        auto channel = std::make_unique<CVoltDepChan>();
        channel->Serialize(ar);
        // Remembered over the whole list, because the switch it decides for files before version 4
        // is set further down.
        kindCodeOne = kindCodeOne || channel->m_nKindCode == 1;
        channels.push_back(std::move(channel));
    }

    ReadStretch(ar, kPoolBytes, [&](auto& f) { ReadPools(f, p, version); });
    ar >> p.m_strPumpEqn;

    // The runs of records a file holds one after the other; the pump time constant's,
    // the length's and the charges' stand alone.
    using Run = SpinRecordRun<BaseNeuronRecords, RecordPick>;
    // The runs below are static, so they are built once, at the first load, from the default
    // records. They are therefore the same for every neuron, and it is r that receives what a file
    // holds.
    const BaseNeuronRecords& d = DefaultRecords();
    static const Run caRun(d, 4, RecordPick{0, 0});
    static const Run groupA(d, kSpinGroupACount, RecordPick{1, kSpinGroupA});
    static const Run groupB(d, kSpinGroupBCount, RecordPick{1, kSpinGroupB});
    static const Run pumpRun(d, 2, RecordPick{1, kSpinPumpTurnOn});
    static const Run ouRuns[2] = {{d, 4, RecordPick{2, 0}}, {d, 4, RecordPick{3, 0}}};
    static const Run pumpTauRun(d, 1, RecordPick{1, kSpinPumpTau});
    static const Run lengthRun(d, 1, RecordPick{4, 0});
    static const Run chargeRuns[2] = {{d, 1, RecordPick{5, 0}}, {d, 1, RecordPick{6, 0}}};
    // From here on each test of the version reads what that version added, at its place in the
    // file. The tests must stay in this order, since the archive is read straight through.
    if (version >= 1) {
        caRun.Read(ar, r);
        groupA.Read(ar, r);
        // SkipIfSame is tried first, and the program-wide record is read anew when it reports a
        // difference. The change takes effect at once, before the rest of the file is accepted.
        if (!ExtracellularCaSpinProps.SkipIfSame(ar))
            ExtracellularCaSpinProps.Read(ar);
    }
    if (version >= 3) {
        groupB.Read(ar, r);
        ReadStretch(ar, 2 * 8, [&](auto& f) {
            p.m_dPumpTurnOn = ReadWithinEdit(f, "pump turn-on", d.m_spinProps[kSpinPumpTurnOn]);
            p.m_dPumpSaturation = ReadWithinEdit(f, "pump saturation", d.m_spinProps[kSpinPumpSaturation]);
        });
        pumpRun.Read(ar, r);
    }
    // Files before version 4 have no such switch; a channel with kind code 1 turns it on instead.
    // Without one the switch stays as it was, since it is program-wide.
    if (version < 4 && kindCodeOne)
        ECaVariable = 1;
    // The model-wide settings, then the first OU conductance.
    if (version >= 4)
        ReadStretch(ar, 2 * 4 + (version >= 5 ? 2 * 8 + kOUBytes : 0), [&](auto& f) {
            // Version 4 has the two switches, 8 bytes. From version 5 the two concentrations and
            // the first conductance follow without a break, 8 + 16 + 36 = 60 bytes, so one stretch
            // covers them.
            ECaVariable = CheckSwitch("variable Ca equilibrium potential switch", f.Int());
            ENaVariable = CheckSwitch("variable Na equilibrium potential switch", f.Int());
            if (version >= 5) {
                ExtracellularNa = ReadWithinEdit(f, "extracellular Na", d.m_spinProps[kSpinGroupB]);
                ExtracellularCa = f.Within("extracellular Ca", kMinExtracellularCa, kMaxExtracellularCa);
                ReadOU(f, p.m_OU[0], 0);
            }
        });
    // The first conductance's values were read in the stretch above, so its records come next,
    // then the second's values and records.
    if (version >= 5) {
        ouRuns[0].Read(ar, r);
        ReadStretch(ar, kOUBytes, [&](auto& f) { ReadOU(f, p.m_OU[1], 1); });
        ouRuns[1].Read(ar, r);
    }
    if (version >= 6) {
        // A single double between two records, so it is read alone and not as a stretch.
        p.m_dPumpTau = ReadWithin(ar, "pump time constant", d.m_spinProps[kSpinPumpTau].m_dMin,
                                  d.m_spinProps[kSpinPumpTau].m_dMax);
        pumpTauRun.Read(ar, r);
    }
    if (version >= 7) {
        p.m_dLength = ReadWithin(ar, "length", d.m_spinLength.m_dMin, d.m_spinLength.m_dMax);
        lengthRun.Read(ar, r);
        // Version 7 stores the cylinder switch and the compartment, 8 bytes. Version 8 puts the Na
        // switch and charge right after them, 20 bytes in one stretch.
        ReadStretch(ar, 2 * 4 + (version >= 8 ? 4 + 8 : 0), [&](auto& f) {
            p.m_bCylinder = CheckSwitch("cylinder switch", f.Int());
            p.m_nCompartment = f.Int();
            if (version >= 8) {
                p.m_bNaPerSpike = CheckSwitch("Na per spike switch", f.Int());
                p.m_dNaChargePerSpike = ReadWithinEdit(f, "Na charge per spike", d.m_spinNaCharge);
            }
        });
    }
    if (version >= 8) {
        // The Na charge's record comes before the Ca switch and charge, so the two ions cannot
        // share a stretch.
        chargeRuns[0].Read(ar, r);
        ReadStretch(ar, 4 + 8, [&](auto& f) {
            p.m_bCaPerSpike = CheckSwitch("Ca per spike switch", f.Int());
            p.m_dCaChargePerSpike = ReadWithinEdit(f, "Ca charge per spike", d.m_spinCaCharge);
        });
        chargeRuns[1].Read(ar, r);
    }
    // Read before the neuron takes anything over, so that an archive refused here still leaves a
    // neuron in use with its old parameters, records and channels.
    ReadOverMarker(ar, kEndMarker);

    // The assignment is to the base part alone, so the other members of the neuron stay. Without a
    // copy the values are already in place.
    if (copy)
        static_cast<BaseNeuronParams&>(*this) = std::move(*copy);
    m_records = std::move(r);
    m_channels = std::move(channels);
    // Needs the new equation in m_strPumpEqn, so it follows the takeover. An equation that the
    // parser refuses does not refuse the file: the user is told, and the neuron is kept with the
    // equation "0", which is compiled in its place.
    try {
        BuildPumpParser();
    } catch (const mu::ParserError& e) {
        AfxMessageBox(QStringLiteral("The Na pump equation \"%1\" cannot be used: %2\nIt has been replaced by \"0\".")
                          .arg(m_strPumpEqn, ParserMessage(e)),
                      MB_OK | MB_ICONEXCLAMATION);
        m_strPumpEqn = QStringLiteral("0");
        CompilePumpEquation();
    }
}

// The way in for bytes from a file or the clipboard. ReadArchive protects the neuron's own data;
// this adds the program-wide settings, which it changes as it reads.
void ReadNeuronArchive(const QByteArray& bytes, CBaseNeuron& neuron)
{
    CArchiveVersionGuard guard;
    const MembraneSettings saved = MembraneSettings::Current();
    try {
        CArchive ar(bytes);
        neuron.Serialize(ar);
    } catch (...) {
        // Catches whatever was thrown, not just archive errors, and passes it on, so that the
        // caller still learns of the failure and can show it.
        saved.Restore();
        throw;
    }
    // Reached when the whole read has succeeded; on an exception the guard is destroyed
    // uncommitted.
    guard.Commit();
}

// Returns 1 when the neuron was loaded and 0 when not, after showing the reason. Exceptions other
// than the archive's go on to the caller.
int LoadNeuronFromFile(const QString& path, CBaseNeuron& neuron)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QStringLiteral("The specified file could not be opened."), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    try {
        ReadNeuronArchive(file.readAll(), neuron);
    } catch (const CArchiveException& e) {
        ShowLoadFailure(e);
        return 0;
    }
    return 1;
}

int PasteNeuronFromClipboard(QWidget* owner, CBaseNeuron& neuron)
{
    QByteArray bytes;
    // Nothing usable on the clipboard gives 0, with no message from here.
    if (!PasteMemFileFromClipboard(owner, bytes, ClipboardMimeType(CF_NEURON)))
        return 0;
    try {
        ReadNeuronArchive(bytes, neuron);
    } catch (const CArchiveException& e) {
        ShowLoadFailure(e);
        return 0;
    }
    return 1;
}

// Returns a new channel that the caller owns, or throws. A channel's archive needs less put back
// than a neuron's: the lookup switch alone is saved, and the half-read channel is freed with its
// pointer.
std::unique_ptr<CVoltDepChan> ReadChannelArchive(const QByteArray& bytes)
{
    CArchiveVersionGuard guard;
    // The gates' archive sets the program-wide lookup switch: a refused channel leaves it.
    const std::int32_t lookupTables = GateLookupTables;
    auto channel = std::make_unique<CVoltDepChan>();
    try {
        CArchive ar(bytes);
        channel->Serialize(ar);
    } catch (...) {
        GateLookupTables = lookupTables;
        throw;
    }
    guard.Commit();
    return channel;
}

namespace {
// Reads the bytes as a channel archive, showing why when they are refused.
std::unique_ptr<CVoltDepChan> ReadChannelOrSay(const QByteArray& bytes)
{
    try {
        return ReadChannelArchive(bytes);
    } catch (const CArchiveException& e) {
        ShowLoadFailure(e);
        return nullptr;
    }
}

void WriteArchiveFile(const QString& title, const QString& ext, const QString& filter, const QByteArray& bytes)
{
    const QString path = AskSaveFileName(title, ext, filter);
    // An empty path means that no file was chosen; nothing is written and no message shown.
    if (!path.isEmpty())
        SaveBytesSafely(path, bytes, QStringLiteral("Couldn't open file"));
}
} // namespace

// Null when the file cannot be opened or is refused; the user has then been told which.
std::unique_ptr<CVoltDepChan> LoadChannelFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QStringLiteral("The specified file could not be opened."), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return ReadChannelOrSay(file.readAll());
}

std::unique_ptr<CVoltDepChan> PasteChannelFromClipboard(QWidget* owner)
{
    QByteArray bytes;
    // Null with no message from here; a refused archive gives null after its message.
    if (!PasteMemFileFromClipboard(owner, bytes, ClipboardMimeType(CF_VOLTDEPCHAN)))
        return nullptr;
    return ReadChannelOrSay(bytes);
}

void SaveChannelToFile(CVoltDepChan& channel)
{
    // An archive made without bytes is a storing one, so Serialize writes to it. It is complete
    // before the file name is asked for, and a failure while writing it leaves an existing file
    // alone.
    CArchive ar;
    channel.Serialize(ar);
    WriteArchiveFile(QStringLiteral("Save Voltage-Dependent Channel"), QStringLiteral("kvtm-chn"),
                     QStringLiteral("channel (*.kvtm-chn)|*.kvtm-chn||"), ar.Buffer());
}

// Puts the same bytes on the clipboard as SaveChannelToFile writes to a file, so
// PasteChannelFromClipboard and LoadChannelFromFile can share ReadChannelOrSay.
void CopyChannelToClipboard(QWidget* owner, CVoltDepChan& channel)
{
    CArchive ar;
    channel.Serialize(ar);
    QByteArray bytes = ar.Buffer();
    CopyMemFileToClipboard(owner, bytes, ClipboardMimeType(CF_VOLTDEPCHAN));
}

// A description and its pattern, parted by a bar and closed by two.
const char kNeuronFileFilter[] = "neuron (*.kvtm-nrn)|*.kvtm-nrn||";

void CBaseNeuron::SaveToFile()
{
    CArchive ar;
    Serialize(ar);
    WriteArchiveFile(QStringLiteral("Save Neuron"), QStringLiteral("kvtm-nrn"), QString::fromLatin1(kNeuronFileFilter),
                     ar.Buffer());
}

// Uses the format that PasteNeuronFromClipboard asks for; the two must name the same one.
void CBaseNeuron::CopyToClipboard(QWidget* owner)
{
    CArchive ar;
    Serialize(ar);
    QByteArray bytes = ar.Buffer();
    CopyMemFileToClipboard(owner, bytes, ClipboardMimeType(CF_NEURON));
}

// ---- Text reports ----

QString CBaseNeuron::GetParamsText(bool header, int index) const
{
    QString text;
    if (header)
        text += QStringLiteral("ID\tCapacitance\tLeak equilibrium\tLeak conductance\tSpike threshold\tAHP "
                               "conductance\tVDC # Max conductance ...\r\n");
    // The index counts from 0 and the ID from 1, so index 0 prints 1. A negative index leaves the
    // ID empty but keeps its tab.
    text += index < 0 ? QStringLiteral("\t") : FormatC("%d\t", index + 1);
    // The order is that of the header's columns. A parameter that is not varied leaves an empty
    // cell, so that the later values stay under their headings.
    for (int param : {kCapacitance, kLeakE, kLeakG, kThreshold, kAhpG})
        text += m_bVary[param] ? FormatC("%lf\t", m_dVaried[param]) : QStringLiteral("\t");
    // One cell for a channel, empty when its conductance is not varied; neurons with different
    // numbers of channels give rows of different lengths.
    for (const auto& channel : m_channels)
        text += channel->m_bVaryCond ? FormatC("%lf\t", channel->m_dVariedMaxCond) : QStringLiteral("\t");
    return text + QStringLiteral("\r\n");
}

QString CBaseNeuron::GetCaParamsText() const
{
    if (!m_bTrackCa)
        return QStringLiteral("Track intracellular Ca\tFalse\n");
    QString text = FormatC("Ca: Initial intracellular concentration\t%lf\n", m_dCaInitial);
    text += FormatC("Ca: Minimum intracellular concentration\t%lf\n", m_dCaMin);
    text += FormatC("Ca: Current to flux factor\t%lf\n", m_dCaFluxFactor);
    text += FormatC("Ca: Sequestration time constant\t%lf\n", m_dCaSeqTau);
    text += QStringLiteral("Ca: Equilibrium potential variable\t") + QLatin1String(TrueFalse(ECaVariable));
    // The charge matters when the switch is on and the neuron is integrate-and-fire, so it is left
    // out otherwise.
    if (m_bCaPerSpike && m_bIntegrateAndFire)
        text += FormatC("Ca charge per integrate-and-fire spike\t%lf\n", m_dCaChargePerSpike);
    return text;
}

QString CBaseNeuron::GetNaParamsText() const
{
    if (!m_bTrackNa)
        return QStringLiteral("Track intracellular Na\tFalse\n");
    QString text = FormatC("Na: Initial intracellular concentration\t%lf\n", m_dNaInitial);
    text += FormatC("Na: Current to flux factor\t%lf\n", m_dNaFluxFactor);
    text += QStringLiteral("Na: Equilibrium potential variable\t") + QLatin1String(TrueFalse(ENaVariable));
    text += FormatC("Na pump: Maximum current density\t%lf\n", m_dPumpMax);
    text += FormatC("Na pump: Time constant\t%lf\n", m_dPumpTau);
    // Reports the parameters that the chosen equation uses and leaves out those of the other
    // types. A type outside 0 to 2 adds no lines.
    switch (m_nPumpType) {
    case 0:
        text += QStringLiteral("Na pump: Equation type\tlinear\n");
        text += FormatC("Na pump: Turn-on concentration\t%lf\n", m_dPumpTurnOn);
        text += FormatC("Na pump: saturation concentration\t%lf\n", m_dPumpSaturation);
        break;
    case 1:
        text += QStringLiteral("Na pump: Equation type\tsigmoid\n");
        text += FormatC("Na pump: Mid activation concentration\t%lf\n", m_dPumpMid);
        text += FormatC("Na pump: Inverse sensitivity\t%lf\n", m_dPumpInvSens);
        break;
    case 2:
        text += QStringLiteral("Na pump: Equation type\tuser defined\n");
        text += QStringLiteral("Na pump: User equation\t") + m_strPumpEqn + QLatin1Char('\n');
        break;
    default:
        break;
    }
    if (m_bNaPerSpike && m_bIntegrateAndFire)
        text += FormatC("Na charge per integrate-and-fire spike\t%lf\n", m_dNaChargePerSpike);
    return text;
}

QString CBaseNeuron::GetChannelsText() const
{
    // Says so in words, so that a neuron without channels does not give an empty report.
    if (m_channels.empty())
        return QStringLiteral("Voltage-dependent channels\tNone\n");
    QString text;
    // WriteText gets the index from 0 and the text built so far, so the channels are reported in
    // their order in the list.
    for (int i = 0; i < ChannelCount(); ++i)
        m_channels[size_t(i)]->WriteText(i, text);
    return text;
}
