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
    const int parts = int(std::clamp<qint64>(size / (kParallelFrom / 2), 1, std::max(threads, 1)));
    if (file.isSequential() || fd < 0 || size < kParallelFrom || parts < 2) {
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *error = file.errorString();
            return QByteArray();
        }
        return bytes.isNull() ? QByteArray("") : bytes;
    }

    QByteArray bytes(size, Qt::Uninitialized);
    char *data = bytes.data();
    std::atomic<int> failure = 0;
    std::atomic<bool> shorter = false;
    const auto readPart = [&](int part) {
        qint64 at = size / parts * part;
        const qint64 end = part + 1 == parts ? size : size / parts * (part + 1);
        while (at < end) {
            const ssize_t n = ::pread(fd, data + at, size_t(end - at), off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failure = errno;
                return;
            }
            if (n == 0) {
                shorter = true;
                return;
            }
            at += n;
        }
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
        return readAll(file, 1, error);
    }
    return bytes;
}
