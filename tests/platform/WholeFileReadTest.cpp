/*
 * Writes files of several sizes with a position-dependent pattern and reads each back on one and
 * on five threads, expecting the same bytes and no error text.
 */
#include "platform/WholeFileRead.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

TEST(WholeFileRead, LargeFilesReadInPartsAreTheFileBytes)
{
    const QString folder = TestEnvironment::makeTempFolder();
    // Sizes around the one where the parts begin, and parts of odd lengths.
    for (const qint64 size : {qint64(0), qint64(1000), (qint64(16) << 20) - 1, (qint64(24) << 20) + 7}) {
        QByteArray bytes(size, Qt::Uninitialized);
        // The division adds one every 4099 bytes, so the pattern does not just repeat every 256:
        // byte 0 is 0, byte 4352 is 1.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 131 + i / 4099) & 0xff);
        const QString path = folder + QStringLiteral("/file.bin");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), size);
        out.close();
        for (const int threads : {1, 5}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QString error;
            const QByteArray read = WholeFileRead::readAll(file, threads, &error);
            // QByteArray compares null and empty as equal, so the empty file needs this separate
            // check.
            EXPECT_FALSE(read.isNull()) << size;
            EXPECT_TRUE(read == bytes) << size << " bytes on " << threads << " threads";
            EXPECT_TRUE(error.isNull());
        }
    }
}
