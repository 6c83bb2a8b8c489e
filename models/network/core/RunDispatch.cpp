/*
 * Answers which fast branches a run may take: the processor is asked once, and a process-wide
 * override that ScopedRunDispatch sets and later puts back can narrow the answer.
 */
#include "models/network/core/RunDispatch.h"

#include "membrane/InlineExp.h"

namespace {
bool g_bOverridden = false;
RunDispatch g_override;
} // namespace

RunDispatch RunDispatch::Detected()
{
    static const RunDispatch detected = [] {
        const bool avx2 = __builtin_cpu_supports("avx2");
        const bool inlineExp = InlineExpMatchesLibm();
        return RunDispatch{.inlineExp = inlineExp, .fours = inlineExp, .groupsAvx2 = avx2};
    }();
    return detected;
}

RunDispatch RunDispatch::InForce()
{
    const RunDispatch can = Detected();
    if (!g_bOverridden)
        return can;
    // An override can only switch branches off: asking for groupsAvx2 without AVX2 still gives
    // false, and fours also needs inlineExp to be asked for.
    return {.inlineExp = can.inlineExp && g_override.inlineExp,
            .fours = can.fours && g_override.inlineExp && g_override.fours,
            .groupsAvx2 = can.groupsAvx2 && g_override.groupsAvx2};
}

ScopedRunDispatch::ScopedRunDispatch(const RunDispatch& dispatch)
    : m_bHadOverride(g_bOverridden), m_previous(g_override)
{
    g_bOverridden = true;
    g_override = dispatch;
}

ScopedRunDispatch::~ScopedRunDispatch()
{
    // Nested objects must go in the reverse order of their making, since each puts back the state
    // it found.
    g_bOverridden = m_bHadOverride;
    g_override = m_previous;
}
