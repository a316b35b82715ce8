#include "results/ArchiveFileStream.h"

#include "platform/WholeFileRead.h"

#include <QFile>

#include <algorithm>


namespace {

std::atomic<qint64> g_blockBytes = qint64(8) << 20;
/// Enough buffers for the decoding threads to work on blocks while the next ones are read.
constexpr int kBuffers = 6;
/// Threads reading blocks at once: copying a file out of the system's cache is work for more
/// than one core.
constexpr int kReaders = 3;

/// The buffers of the streams that ended, for the next stream whose buffers are as large.
struct SpareBuffers
{
    std::mutex mutex;
    size_t bytes = 0;
    std::vector<std::unique_ptr<char[]>> buffers;
};

SpareBuffers &spares()
{
    static SpareBuffers instance;
    return instance;
}

} // namespace

void ArchiveFileStream::freeSpareBuffers()
{
    std::vector<std::unique_ptr<char[]>> gone;
    SpareBuffers &s = spares();
    const std::lock_guard<std::mutex> lock(s.mutex);
    gone.swap(s.buffers);
}

int ArchiveFileStream::spareBufferCount()
{
    SpareBuffers &s = spares();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return int(s.buffers.size());
}

qint64 ArchiveFileStream::blockBytes()
{
    return g_blockBytes.load();
}

void ArchiveFileStream::setBlockBytes(qint64 bytes)
{
    g_blockBytes = std::max<qint64>(bytes, 1);
}

ArchiveFileStream::ArchiveFileStream(QFile &file, qint64 count, qint64 recordBytes)
    : m_count(count)
    , m_recordBytes(recordBytes)
    , m_blockRecords(std::max<qint64>(1, blockBytes() / recordBytes))
    , m_blocks((count + m_blockRecords - 1) / m_blockRecords)
{
    const int buffers = int(std::min<qint64>(kBuffers, std::max<qint64>(m_blocks, 1)));
    const size_t bufferBytes = size_t(m_blockRecords * recordBytes);
    {
        SpareBuffers &s = spares();
        const std::lock_guard<std::mutex> lock(s.mutex);
        while (s.bytes == bufferBytes && !s.buffers.empty() && m_buffers.size() < size_t(buffers)) {
            m_buffers.push_back(std::move(s.buffers.back()));
            s.buffers.pop_back();
        }
    }
    while (m_buffers.size() < size_t(buffers))
        m_buffers.emplace_back(new char[bufferBytes]);
    m_held.assign(size_t(buffers), -1);
    m_needed.assign(size_t(buffers), 0);
    // Each reader reads its blocks at their place in the file, without moving the file's
    // position.
    const int fd = file.handle();
    const qint64 start = file.pos();
    const int readers = fd < 0 ? 1 : int(std::min<qint64>(kReaders, buffers));
    m_readers = readers;
    try {
        for (int r = 0; r < readers; ++r)
            m_threads.emplace_back([this, &file, fd, start, r, readers] { readBlocks(file, fd, start, r, readers); });
    } catch (...) {
        // Every reader is needed for its share of the blocks: without one none reads on.
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        joinReaders();
        throw;
    }
}

ArchiveFileStream::~ArchiveFileStream()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    joinReaders();
    // Kept for the next stream; spares of another size, or beyond one stream's worth, go.
    std::vector<std::unique_ptr<char[]>> gone;
    SpareBuffers &s = spares();
    const size_t bufferBytes = size_t(m_blockRecords * m_recordBytes);
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.bytes != bufferBytes) {
        gone.swap(s.buffers);
        s.bytes = bufferBytes;
    }
    for (std::unique_ptr<char[]> &buffer : m_buffers) {
        if (s.buffers.size() < size_t(kBuffers))
            s.buffers.push_back(std::move(buffer));
    }
}

void ArchiveFileStream::joinReaders()
{
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void ArchiveFileStream::readBlocks(QFile &file, int fd, qint64 start, int reader, int readers)
{
    const qint64 buffers = qint64(m_buffers.size());
    for (qint64 block = reader; block < m_blocks; block += readers) {
        const size_t slot = size_t(block % buffers);
        {
            // The buffer is free once the block before in it arrived and every record of it
            // was decoded (readers read in turns, so it may still be on its way).
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_stop || m_failed || ((block < buffers || m_held[slot] == block - buffers) && m_needed[slot] == 0);
            });
            if (m_stop || m_failed)
                break;
        }
        const qint64 records = std::min(m_blockRecords, m_count - block * m_blockRecords);
        const qint64 bytes = records * m_recordBytes;
        char *data = m_buffers[slot].get();
        const qint64 offset = start + block * m_blockRecords * m_recordBytes;
        qint64 done = 0;
        if (fd >= 0) {
            done = WholeFileRead::readAt(fd, data, bytes, offset);
        } else {
            while (done < bytes) {
                const qint64 n = file.read(data + done, bytes - done);
                if (n <= 0)
                    break;
                done += n;
            }
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (done < bytes) {
                // Shorter than it was when opened, or unreadable: the waiting decoders give up.
                m_failed = true;
            } else {
                m_held[slot] = block;
                m_needed[slot] = records;
            }
        }
        m_changed.notify_all();
        if (done < bytes)
            break;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = ++m_readersDone == m_readers;
    }
    m_changed.notify_all();
}

const char *ArchiveFileStream::records(qint64 first)
{
    const qint64 block = first / m_blockRecords;
    const size_t slot = size_t(block) % m_buffers.size();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_held[slot] == block || m_failed || m_finished; });
    if (m_held[slot] != block)
        return nullptr;
    return m_buffers[slot].get() + (first - block * m_blockRecords) * m_recordBytes;
}

void ArchiveFileStream::done(qint64 first, qint64 n)
{
    const size_t slot = size_t(first / m_blockRecords) % m_buffers.size();
    bool freed = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // After a failure blocks are no longer counted: nothing more is read.
        if (m_held[slot] == first / m_blockRecords) {
            m_needed[slot] -= n;
            freed = m_needed[slot] == 0;
        }
    }
    if (freed)
        m_changed.notify_all();
}

bool ArchiveFileStream::finish()
{
    joinReaders();
    return !m_failed;
}
