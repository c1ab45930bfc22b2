#pragma once
// WAV files for the Qt tests of the sound system, as Qt's byte arrays: the
// same as TestWavs.h, which the tests that run on every desktop use.
#include <QByteArray>
#include <QFile>
#include <QString>

#include "TestWavs.h"

inline QByteArray qBytes(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// 16-bit mono samples at 44.1 kHz: a tone whose pitch tells one file from another.
inline QByteArray tone(double seconds, double hz) { return qBytes(testfiles::tone(seconds, hz)); }

// A plain PCM WAV; dataBytes, when given, is what the header claims.
inline QByteArray wavOf(const QByteArray& pcm, qint64 dataBytes = -1) {
    return qBytes(testfiles::wavOf(pcm.toStdString(), dataBytes));
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
