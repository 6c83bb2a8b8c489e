// The branches the network's step takes by what the processor has: InlineExp's
// exponentials where they are the library's to the bit (FMA and AVX2), four records at a
// time beside them, and the connexion groups' strengths four at a time (AVX2). Every
// branch gives the same values to the bit; each run reads the settings as it starts, so
// that tests can hold every branch to the same yardstick on one machine.
#pragma once

struct RunDispatch {
    bool inlineExp = false;  // InlineExp's exponentials, else the library's
    bool fours = false;      // with inlineExp: four quiet records, or four HH rates, at once
    bool groupsAvx2 = false; // the connexion groups' strengths four at a time

    // What this processor can take.
    static RunDispatch Detected();
    // What the next run takes: the processor's, or what SetRunDispatch asked for, so far as
    // the processor can take it.
    static RunDispatch InForce();
};

// Tests: the branches the runs started from now on take (narrowed to what the processor
// can take), until the object goes.
class ScopedRunDispatch {
public:
    explicit ScopedRunDispatch(const RunDispatch& dispatch);
    ~ScopedRunDispatch();
    ScopedRunDispatch(const ScopedRunDispatch&) = delete;
    ScopedRunDispatch& operator=(const ScopedRunDispatch&) = delete;

private:
    bool m_bHadOverride;
    RunDispatch m_previous;
};
