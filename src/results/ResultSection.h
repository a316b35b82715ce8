// One named section of a results text: its name and its text from its own heading line up to the
// next heading, without trailing white space. In the section outline a section is a leaf.
#pragma once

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

    const QString &name() const { return m_name; }
    const QString &content() const { return m_content; }

    /// Sections have no children.
    int count() const { return 0; }
    const ResultSection *subpartAtIndex(int) const { return nullptr; }

private:
    QString m_name;
    QString m_content;
};
