// Reading a whole large file into memory as fast as the machine allows.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class QFile;

namespace WholeFileRead {

/// The whole of `file` (open for reading, at its start): a large regular file is read in parts
/// on several threads at once (each part is read, and its memory first touched, in parallel);
/// anything else as QFile::readAll reads it. Null, with `error` set, when reading failed.
QByteArray readAll(QFile &file, int threads, QString *error);

/// Reads `bytes` bytes at `offset` of the file open as `fd` into `into`, without moving the
/// file's position, so that several threads may read one file at once. Answers the bytes read
/// (fewer only at the file's end), or -1 with errno set when reading failed.
qint64 readAt(int fd, char *into, qint64 bytes, qint64 offset);

} // namespace WholeFileRead
