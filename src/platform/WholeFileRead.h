// Reading a whole large file into memory as fast as the machine allows.
#pragma once

#include <QByteArray>

class QFile;

namespace WholeFileRead {

/// The whole of `file` (open for reading, at its start): a large regular file is read in parts
/// on several threads at once (each part is read, and its memory first touched, in parallel);
/// anything else as QFile::readAll reads it. Null, with `error` set, when reading failed.
QByteArray readAll(QFile &file, int threads, QString *error);

} // namespace WholeFileRead
