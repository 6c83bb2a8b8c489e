// The step of four quiet integrate-and-fire records at once, with AVX2 and FMA: a record
// with no neuronInputs and at most its one spiking input type active, of a single
// exponential. The four take StepPlainNeuron<false, false, FusedExp>'s formulas, written
// once for any lanes, each record in a lane of its own, so that they give that step's
// values to the bit; what is the four's own is how they load and store their values four
// at a time and sum their one input. For NetworkRunStep.cpp alone (it brings in the
// intrinsics).
#pragma once

#include "membrane/InlineExp4.h"
#include "membrane/MembraneSupport.h"
#include "models/network/core/PlainNeuronStep.h"

#include <immintrin.h>

#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>

namespace PlainFour {

// The record's values that a step reads go four at a time: each run of four fields below
// follows one after the other.
static_assert(offsetof(NeuronRecord, leakG) == offsetof(NeuronRecord, tonic) + 8 &&
              offsetof(NeuronRecord, leakGxE) == offsetof(NeuronRecord, tonic) + 16 &&
              offsetof(NeuronRecord, leakE) == offsetof(NeuronRecord, tonic) + 24);
static_assert(offsetof(NeuronRecord, pump) == offsetof(NeuronRecord, cap) + 8 &&
              offsetof(NeuronRecord, theta0) == offsetof(NeuronRecord, cap) + 16 &&
              offsetof(NeuronRecord, accom) == offsetof(NeuronRecord, cap) + 24);
static_assert(offsetof(NeuronRecord, relAccom) == offsetof(NeuronRecord, accomC) + 8 &&
              offsetof(NeuronRecord, deltaGAhp) == offsetof(NeuronRecord, accomC) + 16 &&
              offsetof(NeuronRecord, ahpDecay) == offsetof(NeuronRecord, accomC) + 24);
static_assert(offsetof(NeuronRecord, refractory) == offsetof(NeuronRecord, ahpE) + 8 &&
              offsetof(NeuronRecord, spikePeak) == offsetof(NeuronRecord, ahpE) + 16 &&
              offsetof(NeuronRecord, v) == offsetof(NeuronRecord, ahpE) + 24);
// The run state: v, theta, gAhp and countdown, read from theta on with the 8 bytes after
// countdown (not used), written from v on.
static_assert(offsetof(NeuronRecord, theta) == offsetof(NeuronRecord, v) + 8 &&
              offsetof(NeuronRecord, gAhp) == offsetof(NeuronRecord, v) + 16 &&
              offsetof(NeuronRecord, countdown) == offsetof(NeuronRecord, v) + 24 &&
              offsetof(NeuronRecord, countdown) + 16 <= sizeof(NeuronRecord));

// Its inputs' state in 32 bytes from neuronInputs on: neuronInputs, inputTypes,
// activeTypes, firstInput, the first input's dualExp (and 4 bytes of padding), its g.
static_assert(offsetof(NeuronRecord, inputTypes) == offsetof(NeuronRecord, neuronInputs) + 4 &&
              offsetof(NeuronRecord, activeTypes) == offsetof(NeuronRecord, neuronInputs) + 8 &&
              offsetof(NeuronRecord, first) == offsetof(NeuronRecord, neuronInputs) + 16 &&
              offsetof(SynapticConductance, dualExp) == 0 && sizeof(SynapticConductance::dualExp) == 4 &&
              offsetof(SynapticConductance, g) == 8);

// Whether a record steps in a four: no neuronInputs, and no spiking input active, or its
// only input type active and a single exponential.
[[gnu::always_inline]] inline bool Quiet(const NeuronRecord& r)
{
    const std::uint32_t active = r.activeTypes;
    return !r.neuronInputs && (!active || (active == r.inputTypes && !(active & (active - 1)) && !r.first.dualExp));
}

// Whether the values that the step writes of a neuron lie as the stores of four
// expect: they do in every neuron alike (the class's layout), so one neuron tells.
inline bool NeuronFieldsTogether(const CNetworkNeuron& n)
{
    const auto at = [](const auto& field) { return reinterpret_cast<std::uintptr_t>(&field); };
    const std::uintptr_t ext = at(n.m_dExtCurrent), ahp = at(n.m_dAhpCurrent), shown = at(n.m_display.potential);
    return at(n.m_dVNew) == ext + 8 && at(n.m_dTheta) == ext + 16 && at(n.m_dGAhp) == ext + 24 &&
           at(n.m_dRefractoryCountdown) == ahp + 8 && at(n.m_display.synapticCurrent) == shown + 8 &&
           at(n.m_display.synapticConductance) == shown + 16 && at(n.m_display.membraneConductance) == shown + 24 &&
           at(n.m_display.couplingCurrent) == at(n.m_display.externalCurrent) + 8 &&
           at(n.m_dLeakCurrent) == at(n.m_dV) + 8;
}

// Rows a, b, c, d (four values each) become columns: a holds the first of each, and so on.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void Transpose(__m256d& a, __m256d& b, __m256d& c, __m256d& d)
{
    const __m256d t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
    const __m256d t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
    a = _mm256_permute2f128_pd(t0, t2, 0x20);
    b = _mm256_permute2f128_pd(t1, t3, 0x20);
    c = _mm256_permute2f128_pd(t0, t2, 0x31);
    d = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// The four doubles from field on of each record, one vector per field.
struct Four {
    __m256d x[4];
};
[[gnu::target("avx2,fma"), gnu::always_inline]] inline Four Load(NeuronRecord* const (&r)[4],
                                                                 const double NeuronRecord::*field)
{
    Four f;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
        f.x[j] = _mm256_loadu_pd(&(r[j]->*field));
    Transpose(f.x[0], f.x[1], f.x[2], f.x[3]);
    return f;
}

// Four records' values side by side, one in each lane of a vector, for the formulas
// written for any lanes (NeuronStep).
using Doubles4 = double __attribute__((vector_size(32)));

// The step and spike test of four records, not zapped, while the synapses are not
// held (spikesOff: TTX applied), with the equilibria of the spiking types: as
// StepPlainNeuron<false, false, FusedExp> steps each, through the same formulas
// (StepPlainMembrane, ShowQuietInput, NeuronStep::FiresIn) in four lanes. Returns a bit
// per record that spiked; or -1, having written nothing, when one of them is not Quiet
// or takes what only that step does (a conductance not above 0, or a new potential that
// no sample can hold, which it tells the user).
[[gnu::target("avx2,fma"), gnu::always_inline]] inline int Step(NeuronRecord* const (&r)[4], const double* equilibrium,
                                                                double dt, bool spikesOff)
{
#if defined(__clang__)
    // clang will not hand a four-wide vector to the lane-generic formulas, which are
    // compiled without AVX; its builds (the fuzz build) step every record alone.
    (void)r, (void)equilibrium, (void)dt, (void)spikesOff;
    return -1;
#else
    const __m256d zero = _mm256_setzero_pd();
    // The inputs' state first, a record's in each 64-bit lane: whether all four are Quiet
    // (else -1, nothing written, having read no more), and the spiking input
    // (SumRecordInput): its conductance and the type's equilibrium where it is active and
    // not 0, else no term at all (0 and 0).
    Four inputs;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
        inputs.x[j] = _mm256_loadu_pd(reinterpret_cast<const double*>(&r[j]->neuronInputs));
    Transpose(inputs.x[0], inputs.x[1], inputs.x[2], inputs.x[3]);
    const __m256i low = _mm256_set1_epi64x(0xffffffff), none = _mm256_setzero_si256();
    const __m256i both = _mm256_castpd_si256(inputs.x[0]); // neuronInputs, inputTypes
    const __m256i neuronInputs = _mm256_and_si256(both, low), inputTypes = _mm256_srli_epi64(both, 32);
    const __m256i active = _mm256_and_si256(_mm256_castpd_si256(inputs.x[1]), low);
    const __m256i dualExp = _mm256_and_si256(_mm256_castpd_si256(inputs.x[2]), low);
    const __m256d inputG = inputs.x[3];
    const __m256i idle = _mm256_cmpeq_epi64(active, none);
    const __m256i lone = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpeq_epi64(active, inputTypes), _mm256_cmpeq_epi64(dualExp, none)),
        _mm256_cmpeq_epi64(_mm256_and_si256(active, _mm256_sub_epi64(active, _mm256_set1_epi64x(1))), none));
    const __m256i quiet = _mm256_and_si256(_mm256_cmpeq_epi64(neuronInputs, none), _mm256_or_si256(idle, lone));
    if (_mm256_movemask_pd(_mm256_castsi256_pd(quiet)) != 0xf)
        return -1;
    const Four a = Load(r, &NeuronRecord::tonic);  // tonic, leakG, leakGxE, leakE
    const Four b = Load(r, &NeuronRecord::cap);    // cap, pump, theta0, accom
    const Four c = Load(r, &NeuronRecord::accomC); // accomC, relAccom, deltaGAhp, ahpDecay
    const Four d = Load(r, &NeuronRecord::ahpE);   // ahpE, refractory, spikePeak, v
    const Four e = Load(r, &NeuronRecord::theta);  // theta, gAhp, countdown, (not used)
    const __m256d tonic = a.x[0], leakGxE = a.x[2], pump = b.x[1], refractory = d.x[1], spikePeak = d.x[2];
    const __m256d v = d.x[3], countdown = e.x[2];
    CNetworkNeuron* const n[4] = {r[0]->neuron, r[1]->neuron, r[2]->neuron, r[3]->neuron};
    const __m256d ext =
        _mm256_setr_pd(n[0]->m_dExtCurrent, n[1]->m_dExtCurrent, n[2]->m_dExtCurrent, n[3]->m_dExtCurrent);
    // A lane that takes its input has it as its one type: where the four have the same
    // input types (as most do), one equilibrium serves them all.
    const __m256d takes = _mm256_andnot_pd(_mm256_castsi256_pd(idle), _mm256_cmp_pd(inputG, zero, _CMP_NEQ_UQ));
    const auto equilibriumOf = [equilibrium](std::uint32_t types) {
        return equilibrium[types ? std::countr_zero(types) : 0]; // any type's where none is taken
    };
    const bool sameTypes = _mm256_movemask_pd(_mm256_castsi256_pd(
                               _mm256_cmpeq_epi64(inputTypes, _mm256_permute4x64_epi64(inputTypes, 0)))) == 0xf;
    const __m256d takenG = _mm256_and_pd(takes, inputG);
    const __m256d takenE = _mm256_and_pd(
        takes, sameTypes ? _mm256_set1_pd(equilibriumOf(r[0]->inputTypes))
                         : _mm256_setr_pd(equilibriumOf(r[0]->inputTypes), equilibriumOf(r[1]->inputTypes),
                                          equilibriumOf(r[2]->inputTypes), equilibriumOf(r[3]->inputTypes)));
    const __m256d inG = zero + takenG;
    const __m256d inGE = zero + takenG * takenE;
    const __m256d spiked = _mm256_cvtepi32_pd(_mm_setr_epi32(r[0]->spiked, r[1]->spiked, r[2]->spiked, r[3]->spiked));

    const PlainValues<Doubles4> values{.leakG = a.x[1],
                                       .leakE = a.x[3],
                                       .cap = b.x[0],
                                       .theta0 = b.x[2],
                                       .accom = b.x[3],
                                       .accomC = c.x[0],
                                       .relAccom = c.x[1],
                                       .deltaGAhp = c.x[2],
                                       .ahpDecay = c.x[3],
                                       .ahpE = d.x[0],
                                       .v = v,
                                       .theta = e.x[0],
                                       .gAhp = e.x[1],
                                       .spiked = spiked};
    const Doubles4 current = tonic + ext;
    const PlainMembrane m = StepPlainMembrane<Doubles4>(values, values.leakG + inG, leakGxE + inGE);
    const Doubles4 net = m.ge - pump + current + 0.0;
    if (_mm256_movemask_pd(_mm256_cmp_pd(m.g, zero, _CMP_GT_OQ)) != 0xf)
        return -1;
    const __m256d vNew = NeuronStep::ExpEulerPotential<Doubles4>(
        v, net, m.g, InlineExp4<false>(NeuronStep::ExpEulerArgument<Doubles4>(m.g, dt, values.cap)));
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), vNew);
    if (_mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(double(FLT_MAX)), _CMP_LE_OQ)) != 0xf)
        return -1;
    const __m256d thetaNew = PlainThreshold(values, Doubles4(vNew)), gAhpNew = m.gAhp;
    const QuietShown<Doubles4> shown = ShowQuietInput<Doubles4>(v, inG, inGE);
    Doubles4 countdownNew = countdown;
    const __m256d fires = __m256d(
        NeuronStep::FiresIn<Doubles4>(countdownNew, dt, !spikesOff, Doubles4(vNew), Doubles4(thetaNew), refractory));
    const int spikes = _mm256_movemask_pd(fires);
    const __m256d potential = _mm256_blendv_pd(vNew, spikePeak, fires);
    const __m256d membraneConductance = m.g + 0.0;

    // The input's decay (FinishRecordStep): an active one above 0 decays, and one at 0
    // is active no longer. Then the stores.
    const __m256d decays = _mm256_andnot_pd(_mm256_castsi256_pd(idle), _mm256_cmp_pd(inputG, zero, _CMP_GT_OQ));
    const __m256d decayFactor = _mm256_setr_pd(r[0]->first.decayFactor, r[1]->first.decayFactor,
                                               r[2]->first.decayFactor, r[3]->first.decayFactor);
    const __m256d decayedG = _mm256_blendv_pd(inputG, _mm256_mul_pd(inputG, decayFactor), decays);
    const int ended =
        _mm256_movemask_pd(_mm256_andnot_pd(_mm256_castsi256_pd(idle), _mm256_cmp_pd(decayedG, zero, _CMP_EQ_OQ)));
    {
        const __m128d low2 = _mm256_castpd256_pd128(decayedG), high2 = _mm256_extractf128_pd(decayedG, 1);
        _mm_storel_pd(&r[0]->first.g, low2);
        _mm_storeh_pd(&r[1]->first.g, low2);
        _mm_storel_pd(&r[2]->first.g, high2);
        _mm_storeh_pd(&r[3]->first.g, high2);
    }
    if (ended) {
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            if ((ended >> j) & 1)
                r[j]->activeTypes = 0;
    }
    {
        __m256d x0 = vNew, x1 = thetaNew, x2 = gAhpNew, x3 = countdownNew; // the record's v on
        Transpose(x0, x1, x2, x3);
        const __m256d rows[4] = {x0, x1, x2, x3};
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            _mm256_storeu_pd(&r[j]->v, rows[j]);
    }
    {
        __m256d x0 = zero, x1 = vNew, x2 = thetaNew, x3 = gAhpNew; // the neuron's m_dExtCurrent on
        Transpose(x0, x1, x2, x3);
        const __m256d rows[4] = {x0, x1, x2, x3};
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            _mm256_storeu_pd(&n[j]->m_dExtCurrent, rows[j]);
    }
    {
        __m256d x0 = potential, x1 = shown.current, x2 = shown.conductance, x3 = membraneConductance;
        Transpose(x0, x1, x2, x3);
        const __m256d rows[4] = {x0, x1, x2, x3};
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            _mm256_storeu_pd(&n[j]->m_display.potential, rows[j]);
    }
    {
        // m_dAhpCurrent and m_dRefractoryCountdown; m_dV and m_dLeakCurrent.
        __m256d x0 = m.ahpCurrent, x1 = countdownNew, x2 = vNew, x3 = m.leakCurrent;
        Transpose(x0, x1, x2, x3);
        const __m256d rows[4] = {x0, x1, x2, x3};
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            _mm_storeu_pd(&n[j]->m_dAhpCurrent, _mm256_castpd256_pd128(rows[j]));
            _mm_storeu_pd(&n[j]->m_dV, _mm256_extractf128_pd(rows[j], 1));
        }
    }
    {
        // The display's external and coupling current.
        const __m256d lo = _mm256_unpacklo_pd(current, zero), hi = _mm256_unpackhi_pd(current, zero);
        _mm_storeu_pd(&n[0]->m_display.externalCurrent, _mm256_castpd256_pd128(lo));
        _mm_storeu_pd(&n[1]->m_display.externalCurrent, _mm256_castpd256_pd128(hi));
        _mm_storeu_pd(&n[2]->m_display.externalCurrent, _mm256_extractf128_pd(lo, 1));
        _mm_storeu_pd(&n[3]->m_display.externalCurrent, _mm256_extractf128_pd(hi, 1));
    }
    if (!spikes) { // as most fours
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            r[j]->spiked = n[j]->m_bSpiked = 0;
        return 0;
    }
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        const std::int32_t s = (spikes >> j) & 1;
        r[j]->spiked = s;
        n[j]->m_bSpiked = s;
    }
    return spikes;
#endif
}

} // namespace PlainFour
