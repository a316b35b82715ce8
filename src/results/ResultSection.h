// One named section of a results text: its name and its text from its own heading line up to the
// next heading, without trailing white space. In the section outline a section is a leaf.
//
// A section cut from a results text keeps only its place in that text's UTF-8 bytes, which all
// sections of the text share; its content becomes a text the first time it is asked for, so a
// large results file is held once, as bytes, until a section is shown.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class ResultSection
{
public:
    /// The section "Unknown" with empty content.
    ResultSection();
    /// The content is cut after its last character that is not blank, tab or a line end; white
    /// space only becomes the empty text.
    ResultSection(const QString &name, QStringView content);
    /// The section whose content is `length` bytes of the valid UTF-8 `text` from `from`, cut
    /// in the same way; the bytes are shared, not copied.
    ResultSection(const QString &name, const QByteArray &text, qsizetype from, qsizetype length);

    const QString &name() const { return m_name; }
    /// The content, made from the bytes on the first call and kept: later calls copy nothing.
    /// Main thread only (as every use of sections).
    const QString &content() const;
    /// The content as a text without keeping it: the kept text when there is one, otherwise a
    /// new one that lives as long as the caller holds it. For readers that need it once.
    QString contentOnce() const;
    /// The content's UTF-8 bytes, valid as long as the section (or a copy of it) lives.
    QByteArrayView utf8() const { return QByteArrayView(m_bytes.constData() + m_from, m_length); }
    /// The shared bytes the content is a part of, and where in them it lies: a view that must
    /// outlive the section (a reverted document replaces its sections) holds these.
    const QByteArray &sharedUtf8() const { return m_bytes; }
    qsizetype utf8From() const { return m_from; }
    qsizetype utf8Length() const { return m_length; }

    /// Sections have no children.
    int count() const { return 0; }
    const ResultSection *subpartAtIndex(int) const { return nullptr; }

private:
    QString m_name;
    QByteArray m_bytes;
    qsizetype m_from = 0;
    qsizetype m_length = 0;
    mutable QString m_content;
    mutable bool m_made = false;
};
