/*
 * Reads a file either with one plain read or by splitting it into byte ranges that workers fill
 * side by side in one buffer. Workers use positioned reads on a shared descriptor and report
 * through two atomics, which are looked at after the run. A file whose size changed meanwhile goes
 * through the plain path again.
 */
#include "platform/WholeFileRead.h"

#include "platform/ParallelParts.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

/// Below this one read is as fast.
constexpr qint64 kParallelFrom = qint64(16) << 20;

} // namespace

QByteArray WholeFileRead::readAll(QFile &file, int threads, QString *error)
{
    const qint64 size = file.size();
    const int fd = file.handle();
    // One part per 8 MiB, at most one per thread: 40 MiB with 8 threads gives 5 parts, with 4
    // threads 4. The inner max keeps the upper bound from falling below 1, which clamp requires.
    const int parts = int(std::clamp<qint64>(size / (kParallelFrom / 2), 1, std::max(threads, 1)));
    if (file.isSequential() || fd < 0 || size < kParallelFrom || parts < 2) {
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *error = file.errorString();
            return QByteArray();
        }
        // A null array means failure to the caller, so an empty file must answer an empty array
        // that is not null.
        return bytes.isNull() ? QByteArray("") : bytes;
    }

    QByteArray bytes(size, Qt::Uninitialized);
    char *data = bytes.data();
    std::atomic<int> failure = 0;
    std::atomic<bool> shorter = false;
    const auto readPart = [&](int part) {
        const qint64 at = size / parts * part;
        // The last part takes the remainder: 100 bytes in 3 parts are split as 33, 33 and 34.
        const qint64 end = part + 1 == parts ? size : size / parts * (part + 1);
        const qint64 n = readAt(fd, data + at, end - at, at);
        if (n < 0)
            failure = errno;
        else if (n < end - at)
            shorter = true;
    };
    ParallelParts::run(parts, parts, readPart);
    if (failure != 0) {
        *error = QString::fromLocal8Bit(std::strerror(failure));
        return QByteArray();
    }
    // A file that changed its size while being read is read again as it is now.
    if (shorter || file.size() != size) {
        if (!file.seek(0)) {
            *error = file.errorString();
            return QByteArray();
        }
        // One thread gives one part, so this call takes the plain path and cannot recurse again.
        return readAll(file, 1, error);
    }
    return bytes;
}

qint64 WholeFileRead::readAt(int fd, char *into, qint64 bytes, qint64 offset)
{
    qint64 done = 0;
    while (done < bytes) {
        // pread may deliver less than asked, so each turn continues behind the bytes already
        // there; a signal's interruption is simply retried.
        const ssize_t n = ::pread(fd, into + done, size_t(bytes - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}
