// Reads the lines of a plain-text side file (particle sizes, crack surfaces) block by block, so
// that a file of millions of lines is never held whole, and reads the numbers of a line straight
// from its bytes, without the locale and without making texts.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

class AsciiLineReader
{
public:
    /// The reader takes lines from the current position of an open device.
    explicit AsciiLineReader(QIODevice &device);

    /// The next line without its line end (LF, CR or CR LF); valid until the next call. False
    /// when no line is left or the device failed.
    bool nextLine(QByteArrayView &line);
    /// Whether no text follows the last line read.
    bool atEnd();
    /// Bytes of the device taken as lines so far, line ends included.
    qint64 position() const { return m_read - (m_end - m_start); }
    /// Whether reading the device failed; errorString() then says why.
    bool failed() const { return m_failed; }
    QString errorString() const { return m_error; }

    /// The blank- or tab-separated numbers of one line, in order.
    class Fields
    {
    public:
        explicit Fields(QByteArrayView line)
            : m_line(line)
        {
        }
        /// The next field as an integer ("%d": digits with an optional sign, the rest of the
        /// field ignored); false when the line has no further field or it does not start with one.
        bool readInt(qint64 *value);
        /// The next field as a real number (as "%lf" reads one).
        bool readDouble(double *value);

    private:
        /// The next field; empty when there is none.
        QByteArrayView nextField();
        /// The number at the start of the next field (a leading "+" allowed).
        template <class Number>
        bool readNumber(Number *value);

        QByteArrayView m_line;
        qsizetype m_at = 0;
    };

private:
    /// Reads more of the device behind what is unread; false when nothing more came.
    bool fill();

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    /// Bytes read from the device.
    qint64 m_read = 0;
    bool m_eof = false;
    bool m_failed = false;
    QString m_error;
};
