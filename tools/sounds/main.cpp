// make-sounds FOLDER: synthesises the alarm sounds as WAV files.

#include "platform/Files.h"

#include <QDataStream>
#include <QDir>

#include <cmath>
#include <numbers>

namespace norvel {
namespace {

constexpr int kSampleRate = 22050;

/// Bell strokes at even intervals.
struct TMelody {
    const char* FileName;
    double StepSeconds;
    double DecaySeconds;
    std::vector<int> Notes; ///< MIDI numbers; 0 is a rest
};

const TMelody kMelodies[] = {
    {"チャイム.wav", 0.45, 0.6, {72, 76, 79, 84}},
    {"ベル.wav", 0.09, 0.07, {93, 93, 93, 93, 0, 0, 0, 0, 93, 93, 93, 93, 0, 0, 0, 0, 93, 93, 93, 93}},
    {"発車メロディ.wav", 0.2, 0.3, {74, 78, 81, 78, 76, 79, 83, 79, 78, 81, 85, 81, 86, 0, 81, 86}},
};

double Stroke(int note, double seconds, double decay) {
    constexpr double kAttackSeconds = 0.004;
    const double phase = 2 * std::numbers::pi * 440 * std::exp2((note - 69) / 12.0) * seconds;
    return (std::sin(phase) + 0.25 * std::sin(2 * phase)) * std::exp(-seconds / decay) *
           std::min(1.0, seconds / kAttackSeconds);
}

std::vector<double> Synthesise(const TMelody& melody) {
    const double length = melody.StepSeconds * melody.Notes.size() + 5 * melody.DecaySeconds;
    std::vector<double> samples(static_cast<size_t>(length * kSampleRate));
    for (size_t step = 0; step < melody.Notes.size(); ++step) {
        const auto start = static_cast<size_t>(step * melody.StepSeconds * kSampleRate);
        for (size_t at = start; at < samples.size() && melody.Notes[step] != 0; ++at)
            samples[at] += Stroke(melody.Notes[step], double(at - start) / kSampleRate, melody.DecaySeconds);
    }
    return samples;
}

/// 16-bit mono, with the loudest sample at 80 percent.
QByteArray WaveFile(const std::vector<double>& samples) {
    const double peak = std::abs(std::ranges::max(samples, {}, [](double sample) { return std::abs(sample); }));
    const auto dataBytes = static_cast<quint32>(2 * samples.size());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate) << quint32(2 * kSampleRate) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (const double sample : samples)
        out << static_cast<qint16>(sample / peak * 0.8 * 32767);
    return bytes;
}

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    using namespace norvel;
    if (argc != 2 || !QDir().mkpath(argv[1]))
        return 2;
    for (const TMelody& melody : kMelodies) {
        if (!WriteFileBytes(QDir(argv[1]).filePath(melody.FileName), WaveFile(Synthesise(melody))))
            return 1;
    }
    return 0;
}
