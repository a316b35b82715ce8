// Reads the records of a large archive file block by block on a few threads of its own, into a
// few buffers that are used again and again, so that the records already read are decoded while
// the next blocks are read and the file is never held whole.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QFile;

class ArchiveFileStream
{
public:
    /// Starts reading `count` records of `recordBytes` bytes from `file`, open for reading and
    /// positioned at the first. The file must not be used otherwise until finish() returned.
    ArchiveFileStream(QFile &file, qint64 count, qint64 recordBytes);
    /// Stops reading (after the blocks being read) and waits for the threads.
    ~ArchiveFileStream();
    ArchiveFileStream(const ArchiveFileStream &) = delete;
    ArchiveFileStream &operator=(const ArchiveFileStream &) = delete;

    /// Records a block holds (a block keeps its records whole).
    qint64 blockRecords() const { return m_blockRecords; }
    /// Waits until the block holding record `first` is read and answers the bytes of that
    /// record, which stay there until done() was told of every record of the block; null when
    /// the read failed first. Any thread may ask, for records of one block at a time.
    const char *records(qint64 first);
    /// Tells that `n` records from `first` on (in one block) are no longer needed. Every record
    /// must be told of once, so that the block's buffer goes to a later block.
    void done(qint64 first, qint64 n);
    /// Waits until the reading threads ended; false when the records could not all be read.
    bool finish();

    /// Bytes read at a time (8 MiB unless set); tests make it small to stream small files.
    static qint64 blockBytes();
    static void setBlockBytes(qint64 bytes);

    /// A stream's buffers are kept when it ends, for the next stream of the same block size: a
    /// movie reads one archive after the other, and buffers made anew for each are pages the
    /// system hands out, clears and takes back for every frame. This gives them back (held
    /// for the next read otherwise; at most one stream's worth).
    static void freeSpareBuffers();
    /// How many buffers wait for the next stream (for tests).
    static int spareBufferCount();

private:
    /// Reader `reader` of `readers` reads blocks reader, reader + readers, ... of the records
    /// from byte `start` on, through `fd` (or, without one, through the file in order).
    void readBlocks(QFile &file, int fd, qint64 start, int reader, int readers);
    void joinReaders();

    qint64 m_count;
    qint64 m_recordBytes;
    qint64 m_blockRecords;
    qint64 m_blocks;
    /// Buffers in use by turns: block b goes to buffer b modulo their number.
    std::vector<std::unique_ptr<char[]>> m_buffers;
    /// Per buffer: the block it holds (-1 none yet) and how many of its records are still needed.
    std::vector<qint64> m_held;
    std::vector<qint64> m_needed;
    bool m_failed = false;
    bool m_stop = false;
    bool m_finished = false;
    int m_readers = 1;
    int m_readersDone = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_threads;
};
