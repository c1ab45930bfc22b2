/*
 * Keeps a map from file numbers to open Qt devices, which open() fills and close() or discard()
 * empties. Reads and writes look their device up there, so they need a successful open() first; an
 * unknown number makes at() throw. Failures come back as an Italian reason, worked out from the
 * state of the path and then from errno.
 */
#include "TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>

using quintavo::FileMode;
using quintavo::FileStatus;

namespace {

QString toPath(const std::string& path) { return QString::fromStdString(path); }

// Why a file could not be used, in words a parent understands. The checks
// come first because errno is not always set by the failing call.
std::string reasonFor(const QString& path, bool writing, int error) {
    // The order matters: a folder in the file's place is named before any permission, and a
    // missing parent folder before an unwritable one. Only when no check fits does errno decide.
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (info.isDir()) return "al suo posto c'è una cartella";
    if (!writing && !info.exists()) return "il file non esiste";
    if (writing && !folder.isDir()) return "la cartella che dovrebbe contenerlo non esiste e non si può creare";
    if (writing && info.exists() && !info.isWritable()) return "il file è protetto da scrittura";
    if (writing && !info.exists() && !folder.isWritable()) return "non ho il permesso di scrivere nella sua cartella";
    if (!writing && !info.isReadable()) return "non ho il permesso di leggerlo";
    switch (error) {
        case ENOSPC:
        case EDQUOT: return "il disco è pieno";
        case EROFS: return "il disco è protetto da scrittura";
        case EACCES:
        case EPERM: return "permesso negato";
        case EIO: return "errore del disco";
        case ENAMETOOLONG: return "il percorso è troppo lungo";
        default: return "errore di sistema " + std::to_string(error);
    }
}

}  // namespace

bool TextFiles::exists(const std::string& path) const { return QFileInfo::exists(toPath(path)); }

// Gives the lowest unused number: with 1 and 3 open, it is 2. Nothing is reserved, so asking again
// before open() gives the same number.
std::int16_t TextFiles::freeFile() const {
    std::int16_t n = 1;
    while (open_.count(n)) ++n;
    return n;
}

FileStatus TextFiles::open(FileMode mode, std::int16_t file, const std::string& path) {
    const QString name = toPath(path);
    std::unique_ptr<QFileDevice> device;
    QIODevice::OpenMode how;
    switch (mode) {
        case FileMode::Append:
            device = std::make_unique<QFile>(name);
            how = QIODevice::WriteOnly | QIODevice::Append;
            break;
        case FileMode::Input:
            device = std::make_unique<QFile>(name);
            how = QIODevice::ReadOnly;
            break;
        case FileMode::Output:
            device = std::make_unique<QSaveFile>(name);
            how = QIODevice::WriteOnly;
            break;
    }
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    // A directory opens "successfully" for reading on Linux; it is no file.
    if (QFileInfo(name).isDir() || !device->open(how))
        return FileStatus::failure(reasonFor(name, mode != FileMode::Input, errno));
    // Stored only after the device has opened, so a failed open() leaves the map as it was.
    open_[file] = {mode, name, std::move(device)};
    return {};
}

FileStatus TextFiles::writeLine(std::int16_t file, const std::string& text) {
    Open& f = open_.at(file);
    QStringEncoder encode(QStringConverter::System);
    QByteArray bytes = encode(QString::fromStdString(text));
    // Added after encoding, as two plain bytes: "ciao" takes 6 bytes in UTF-8.
    bytes += "\r\n";
    errno = 0;
    if (f.device->write(bytes) != bytes.size()) return FileStatus::failure(reasonFor(f.path, true, errno));
    return {};
}

std::int64_t TextFiles::length(std::int16_t file) const { return open_.at(file).device->size(); }

FileStatus TextFiles::readChars(std::int16_t file, std::int64_t count, std::string& text) {
    Open& f = open_.at(file);
    errno = 0;
    const QByteArray bytes = f.device->read(count);
    // No bytes without a device error is the end of the file, which gives an empty text and
    // success.
    if (count > 0 && bytes.isEmpty() && f.device->error() != QFileDevice::NoError)
        return FileStatus::failure(reasonFor(f.path, false, errno));
    QStringDecoder decode(QStringConverter::System);
    text = QString(decode(bytes)).toStdString();
    return {};
}

FileStatus TextFiles::close(std::int16_t file) {
    auto found = open_.find(file);
    if (found == open_.end()) return {};
    Open f = std::move(found->second);
    // Removed before the commit, so the number is free again even if the commit fails.
    open_.erase(found);
    errno = 0;
    if (f.mode == FileMode::Output) {
        auto* save = static_cast<QSaveFile*>(f.device.get());
        // commit() flushes, syncs to disk and renames over the old file.
        if (!save->commit()) return FileStatus::failure(reasonFor(f.path, true, errno));
        return {};
    }
    f.device->close();
    return {};
}

void TextFiles::discard(std::int16_t file) {
    auto found = open_.find(file);
    if (found == open_.end()) return;
    // Drops the new contents and keeps the old file. Lines already appended in Append mode are not
    // undone. The cast holds because open() makes a QSaveFile for Output alone.
    if (found->second.mode == FileMode::Output) static_cast<QSaveFile*>(found->second.device.get())->cancelWriting();
    open_.erase(found);
}
