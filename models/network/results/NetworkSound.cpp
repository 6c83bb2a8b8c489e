/*
 * Turns recorded traces into unsigned 8-bit sound and plays them in the time they were recorded
 * in. Scanning a channel finds its extremes over the window, and each sample is then scaled
 * between them to a byte. The player opens an output, learns the rate it will run at, and gives it
 * a stream that makes frames on demand, repeating or skipping samples where the rates differ. The
 * output pulls from the stream, and the stream reads the player's channels, so the output has to
 * stop first.
 */
#include "models/network/results/NetworkSound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cfloat>
#include <cmath>

// Steps are in milliseconds, so 0.1 gives 10000 samples a second. The negated test also turns away
// NaN, and the cap comes before the conversion because a double too large for int has no defined
// result.
int SoundSampleRate(double dt)
{
    if (!(dt > 0))
        return 0;
    const double rate = 1000.0 / dt;
    return rate >= double(INT32_MAX) ? INT32_MAX : int(rate);
}

// Places before the start or past the end of the sweep read as 0, as does a missing sweep. The sum
// is made in 64 bits so that it cannot overflow.
float SoundChannel::At(int k) const
{
    const long long i = (long long)first + k;
    return sweep && i >= 0 && i < (long long)sweep->size() ? (*sweep)[size_t(i)] : 0.0f;
}

// Maps the channel's own range onto 0 to 255: between -80 and 40, a value of -20 gives 127.5, cut
// to 127. A flat channel has no range to divide by and gives 128, the silent midpoint of unsigned
// 8-bit sound.
std::uint8_t SoundChannel::Byte(float v) const
{
    if (!(maximum > minimum))
        return 128;
    const float scaled = (v - minimum) * 255.0f / (maximum - minimum);
    return std::uint8_t(std::clamp(int(scaled), 0, 255));
}

// The extremes start reversed so that the first sample replaces both. Zeros read outside the sweep
// count too, and can widen the range.
SoundChannel ScanSoundChannel(const CDatTrace::Sweep* sweep, int first, int count)
{
    SoundChannel channel{sweep, first, FLT_MAX, -FLT_MAX};
    for (int k = 0; k < count; ++k) {
        const float v = channel.At(k);
        channel.maximum = std::max(channel.maximum, v);
        channel.minimum = std::min(channel.minimum, v);
    }
    if (count <= 0)
        channel.minimum = channel.maximum = 0.0f;
    return channel;
}

// Stereo frames are interleaved, left byte first, so out needs two bytes per frame with a right
// channel and one without.
void FillSoundFrames(std::uint8_t* out, const SoundChannel& left, const SoundChannel* right, int from, int count)
{
    for (int k = 0; k < count; ++k) {
        *out++ = left.Byte(left.At(from + k));
        if (right)
            *out++ = right->Byte(right->At(from + k));
    }
}

// Makes the whole window at the recorded rate, one frame per sample, without the stream's change
// of rate.
std::vector<std::uint8_t> FillSoundSamples(const CDatTrace* left, const CDatTrace* right, int sweep, int first,
                                           int count)
{
    const auto sweepOf = [sweep](const CDatTrace* trace) -> const CDatTrace::Sweep* {
        return trace && sweep >= 0 && sweep < trace->GetSweepCount() ? &trace->GetSweep(sweep) : nullptr;
    };
    // A negative count would become a huge size in the allocation below.
    count = std::max(count, 0);
    const SoundChannel l = ScanSoundChannel(sweepOf(left), first, count);
    const SoundChannel r = ScanSoundChannel(sweepOf(right), first, count);
    std::vector<std::uint8_t> bytes(size_t(count) * (right ? 2 : 1));
    FillSoundFrames(bytes.data(), l, right ? &r : nullptr, 0, count);
    return bytes;
}

namespace {

// The window's bytes made as the output asks for them, at the output's rate: output frame
// j plays the sample that was recorded at its time.
class SoundStream : public QIODevice {
public:
    SoundStream(const SoundChannel& left, const SoundChannel* right, int count, double perFrame, std::int64_t frames)
        : m_left(left), m_right(right), m_count(count), m_perFrame(perFrame), m_frames(frames)
    {
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_next >= m_frames; }
    // The base class adds what it has already buffered from this stream.
    qint64 bytesAvailable() const override { return (m_frames - m_next) * Width() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxlen) override
    {
        // Whole frames only: an odd maxlen in stereo leaves its last byte unused.
        const std::int64_t frames = std::min<std::int64_t>(maxlen / Width(), m_frames - m_next);
        auto* out = reinterpret_cast<std::uint8_t*>(data);
        for (std::int64_t j = 0; j < frames; ++j, ++m_next) {
            // With 10000 samples a second played at 48000, perFrame is about 0.208, so frame 50
            // plays sample 10. The cap holds the last frames on the final sample when rounding
            // would pass it.
            const int k = int(std::min<double>(std::floor(double(m_next) * m_perFrame), m_count - 1));
            FillSoundFrames(out, m_left, m_right, k, 1);
            out += Width();
        }
        return frames * Width();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    int Width() const { return m_right ? 2 : 1; }
    SoundChannel m_left;
    const SoundChannel* m_right; // the player's; not owned
    int m_count;
    double m_perFrame; // recorded samples per output frame
    std::int64_t m_frames;
    std::int64_t m_next = 0;
};

QAudioFormat PcmFormat(int channels, int rate)
{
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::UInt8);
    format.setChannelCount(channels);
    format.setSampleRate(rate);
    return format;
}

class QtSoundOutput : public ISoundOutput {
public:
    // Has to come before Start, which opens the device chosen here. Returns the wanted rate if the
    // device takes it, otherwise the device's preferred one, and 0 when there is no device.
    int RateNear(int channels, int rate) override
    {
        m_device = QMediaDevices::defaultAudioOutput();
        if (m_device.isNull())
            return 0;
        if (rate > 0 && m_device.isFormatSupported(PcmFormat(channels, rate)))
            return rate;
        return m_device.preferredFormat().sampleRate();
    }
    bool Start(QIODevice* stream, int channels, int rate) override
    {
        m_sink = std::make_unique<QAudioSink>(m_device, PcmFormat(channels, rate));
        m_sink->start(stream);
        return m_sink->error() == QAudio::NoError;
    }
    bool Playing() const override
    {
        // An idle sink has run out of input but may still hold sound, so playing ends only once
        // its buffer is empty.
        return m_sink && m_sink->state() != QAudio::StoppedState &&
               !(m_sink->state() == QAudio::IdleState && m_sink->bytesFree() == m_sink->bufferSize());
    }
    std::int64_t PlayedMicroseconds() const override { return m_sink ? m_sink->processedUSecs() : 0; }

private:
    QAudioDevice m_device;
    std::unique_ptr<QAudioSink> m_sink;
};

SoundOutputFactory g_outputFactory = nullptr;

std::unique_ptr<ISoundOutput> MakeSoundOutput()
{
    if (g_outputFactory)
        return g_outputFactory();
    return std::make_unique<QtSoundOutput>();
}

} // namespace

// Takes effect at the next Start, where the output is made; null brings back the Qt output.
void SetSoundOutputFactory(SoundOutputFactory factory)
{
    g_outputFactory = factory;
}

// The right channel gets a copy of its own because the stream keeps a pointer to it.
CNetworkSoundPlayer::CNetworkSoundPlayer(const SoundChannel& left, const SoundChannel* right, int count, double dt)
    : m_left(left), m_right(right ? std::make_unique<SoundChannel>(*right) : nullptr), m_count(std::max(count, 0)),
      m_dt(dt), m_sourceRate(SoundSampleRate(dt))
{
}

CNetworkSoundPlayer::~CNetworkSoundPlayer()
{
    // The output stops pulling before its stream goes.
    m_output.reset();
}

std::int64_t CNetworkSoundPlayer::OutputFrames() const
{
    // The window's duration at the output's rate: 5000 samples of 0.1 ms last 0.5 s, which is
    // 24000 frames at 48000.
    return std::llround(double(m_count) * m_dt / 1000.0 * m_outputRate);
}

bool CNetworkSoundPlayer::Start()
{
    if (m_count <= 0 || !(m_dt > 0))
        return false;
    m_output = MakeSoundOutput();
    // The rate must be known before the stream is made, as both its step per frame and its length
    // depend on it.
    m_outputRate = m_output->RateNear(Channels(), m_sourceRate);
    if (m_outputRate <= 0)
        return false;
    const double perFrame = 1000.0 / m_dt / m_outputRate;
    m_stream = std::make_unique<SoundStream>(m_left, m_right.get(), m_count, perFrame, OutputFrames());
    m_stream->open(QIODevice::ReadOnly);
    return m_output->Start(m_stream.get(), Channels(), m_outputRate);
}

bool CNetworkSoundPlayer::Playing() const
{
    return m_output && m_output->Playing();
}

double CNetworkSoundPlayer::Progress() const
{
    const double total = double(m_count) * m_dt * 1000.0; // µs
    if (!m_output || total <= 0)
        return 0.0;
    // Measured by the sound actually played: 125000 µs of a 500000 µs window gives 0.25. The clamp
    // keeps the cursor inside the plot.
    return std::clamp(double(m_output->PlayedMicroseconds()) / total, 0.0, 1.0);
}
