#pragma once
// WAV files for the sound tests, written by the tests themselves: each of a
// length of its own, so that what a device was given tells which it was.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cmath>

// 16-bit mono samples at 44.1 kHz: a tone whose pitch tells one file from another.
inline QByteArray tone(double seconds, double hz) {
    const int count = static_cast<int>(seconds * 44100);
    QByteArray pcm(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<qint16>(8000 * std::sin(2 * 3.14159265358979 * hz * i / 44100));
        qToLittleEndian(v, pcm.data() + 2 * i);
    }
    return pcm;
}

// A plain PCM WAV; dataBytes, when given, is what the header claims.
inline QByteArray wavOf(const QByteArray& pcm, qint64 dataBytes = -1) {
    if (dataBytes < 0) dataBytes = pcm.size();
    QByteArray h(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
    h.replace(0, 4, "RIFF");
    put32(4, static_cast<quint32>(36 + dataBytes));
    h.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 44100);
    put32(28, 88200);
    put16(32, 2);
    put16(34, 16);
    h.replace(36, 4, "data");
    put32(40, static_cast<quint32>(dataBytes));
    return h + pcm;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
