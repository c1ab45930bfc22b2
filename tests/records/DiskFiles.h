#pragma once
// Whole files on the real disk, for the tests of the record files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace diskfiles {

// A file's bytes, or "<missing>" when it cannot be read.
inline QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace diskfiles
