// Streaming the records of a large archive file through a few buffers on several reading
// threads: the decoders see every record as it is in the file, and a file shorter than its
// records fails the stream without leaving anyone waiting.
#include "results/ArchiveFileStream.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kRecord = 12;

/// A file of a short header and `records` records, each byte telling its record and place.
QByteArray writeRecords(const QString &path, qint64 records)
{
    QByteArray bytes("header");
    for (qint64 r = 0; r < records; ++r)
        for (qint64 b = 0; b < kRecord; ++b)
            bytes.append(char((r * 7 + b) % 251));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return bytes.mid(6);
}

/// What `consumers` threads read of `count` records, each taking the blocks in turn; a record
/// whose block did not come is left as zeros.
QByteArray streamed(const QString &path, qint64 count, int consumers, bool &finished)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    file.read(6);
    QByteArray seen(count * kRecord, '\0');
    ArchiveFileStream stream(file, count, kRecord);
    const qint64 perBlock = stream.blockRecords();
    const qint64 blocks = (count + perBlock - 1) / perBlock;
    std::atomic<qint64> next = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < consumers; ++c) {
        threads.emplace_back([&] {
            for (qint64 b = next++; b < blocks; b = next++) {
                const qint64 first = b * perBlock, n = std::min(perBlock, count - first);
                if (const char *bytes = stream.records(first))
                    std::copy(bytes, bytes + n * kRecord, seen.data() + first * kRecord);
                stream.done(first, n);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    finished = stream.finish();
    return seen;
}

} // namespace

TEST(ArchiveFileStream, EveryRecordArrivesAsInTheFileWhateverTheBlocksAndDecoders)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("run.1");
    const QByteArray records = writeRecords(path, 5003);
    // One block, fewer blocks than buffers or readers, and many blocks through every buffer.
    for (const qint64 blockBytes : {qint64(1) << 20, qint64(20000), 5 * kRecord, kRecord}) {
        ArchiveFileStream::setBlockBytes(blockBytes);
        for (int consumers : {1, 4}) {
            bool finished = false;
            EXPECT_TRUE(streamed(path, 5003, consumers, finished) == records) << blockBytes << " " << consumers;
            EXPECT_TRUE(finished) << blockBytes << " " << consumers;
        }
    }
    ArchiveFileStream::setBlockBytes(qint64(8) << 20);
}

TEST(ArchiveFileStream, RecordsBeyondTheEndOfTheFileFailTheStream)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("run.1");
    const QByteArray records = writeRecords(path, 1000);
    for (const qint64 blockBytes : {qint64(1) << 20, 7 * kRecord}) {
        ArchiveFileStream::setBlockBytes(blockBytes);
        bool finished = true;
        // As if the file had shrunk since its size was taken: the last blocks never come.
        const QByteArray seen = streamed(path, 1500, 3, finished);
        EXPECT_FALSE(finished) << blockBytes;
        // What came is what the file holds.
        for (qint64 i = 0; i < records.size(); ++i)
            ASSERT_TRUE(seen[i] == records[i] || seen[i] == '\0') << blockBytes << " at " << i;
    }
    ArchiveFileStream::setBlockBytes(qint64(8) << 20);
}

TEST(ArchiveFileStream, BuffersKeptFromTheStreamBeforeHoldNothingOfItsFile)
{
    QTemporaryDir folder;
    const QString first = folder.filePath("run.1"), second = folder.filePath("run.2");
    writeRecords(first, 4000);
    // Another file of other bytes and fewer records, its last block part full.
    QByteArray bytes("header");
    for (qint64 i = 0; i < 2501 * kRecord; ++i)
        bytes.append(char(255 - (i % 251)));
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ArchiveFileStream::setBlockBytes(100 * kRecord);
    ArchiveFileStream::freeSpareBuffers();
    bool finished = false;
    streamed(first, 4000, 3, finished);
    EXPECT_TRUE(finished);
    EXPECT_GT(ArchiveFileStream::spareBufferCount(), 0);
    // After a stream that failed part way, too.
    streamed(first, 6000, 2, finished);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(streamed(second, 2501, 4, finished) == bytes.mid(6));
    EXPECT_TRUE(finished);
    ArchiveFileStream::freeSpareBuffers();
    EXPECT_EQ(ArchiveFileStream::spareBufferCount(), 0);
    ArchiveFileStream::setBlockBytes(qint64(8) << 20);
}
