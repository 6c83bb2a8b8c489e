// Recorded traces heard as sound: one sample of 8-bit PCM per integration step, the
// lowest value of the window at 0 and the highest at 255, one trace mono or two
// interleaved (left first). The player streams the bytes to the audio output at a rate
// the output takes, so that the window plays for as long as it lasted in the run.
#pragma once

#include "scope/DatTrace.h"

#include <cstdint>
#include <memory>
#include <vector>

class QAudioFormat;
class QIODevice;

// The samples per second of a step of dt ms: 1000 / dt truncated (0 for dt <= 0).
int SoundSampleRate(double dt);

// One channel: its samples from first on (null: none) and the window's lowest and
// highest value. A sample the sweep does not hold counts as 0.
struct SoundChannel {
    const CDatTrace::Sweep* sweep = nullptr; // not owned
    int first = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float At(int k) const;
    // The byte of a value; a channel whose values are all equal stays at the middle.
    std::uint8_t Byte(float v) const;
};
SoundChannel ScanSoundChannel(const CDatTrace::Sweep* sweep, int first, int count);

// count frames of one or two channels (right null: mono) from sample index `from` of the
// window on, into out (count or 2 count bytes).
void FillSoundFrames(std::uint8_t* out, const SoundChannel& left, const SoundChannel* right, int from, int count);
// The whole window of the traces' sweep: n bytes mono, 2n stereo.
std::vector<std::uint8_t> FillSoundSamples(const CDatTrace* left, const CDatTrace* right, int sweep, int first,
                                           int count);

// Where the sound goes: the audio output, or a test's stand-in.
class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    // The rate the output plays near the one asked for (0: no output at all).
    virtual int RateNear(int channels, int rate) = 0;
    // Starts pulling the stream; false when the output refuses.
    virtual bool Start(QIODevice* stream, int channels, int rate) = 0;
    virtual bool Playing() const = 0;
    virtual std::int64_t PlayedMicroseconds() const = 0;
};
// The audio output of the system, or of the factory a test installed (null restores).
using SoundOutputFactory = std::unique_ptr<ISoundOutput> (*)();
void SetSoundOutputFactory(SoundOutputFactory factory);

// One playback of a window, from Play to its end or Stop.
class CNetworkSoundPlayer {
public:
    CNetworkSoundPlayer(const SoundChannel& left, const SoundChannel* right, int count, double dt);
    ~CNetworkSoundPlayer();
    // False when there is no output or it refused the stream.
    bool Start();
    bool Playing() const;
    // How far the playback is, 0 to 1.
    double Progress() const;
    int Channels() const { return m_right ? 2 : 1; }
    // The rate of the recording (one sample a step) and the rate it is played at.
    int SourceRate() const { return m_sourceRate; }
    int OutputRate() const { return m_outputRate; }
    // The frames the output gets: the recording resampled to the output's rate.
    std::int64_t OutputFrames() const;
    QIODevice* Stream() const { return m_stream.get(); }

private:
    SoundChannel m_left;
    std::unique_ptr<SoundChannel> m_right;
    int m_count;
    double m_dt;
    int m_sourceRate;
    int m_outputRate = 0;
    std::unique_ptr<ISoundOutput> m_output;
    std::unique_ptr<QIODevice> m_stream;
};
