// The solver input file read into a small tree of elements.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace standin {

/// One element of the solver input: its name, attributes, the text it holds directly
/// (trimmed) and its child elements in document order.
class InputElement {
public:
    /// Reads a whole solver input file. Entities declared in the file's DOCTYPE are expanded;
    /// the DTD it names is never fetched. The root must be ZVQFEAInput.
    static std::optional<InputElement> readFile(const QString &path, QString *error);
    static std::optional<InputElement> read(const QByteArray &xml, QString *error);

    const QString &name() const { return m_name; }
    const QString &text() const { return m_text; }
    const std::vector<InputElement> &children() const { return m_children; }

    bool hasAttribute(QStringView name) const;
    /// The attribute's text, or null when the element has none of that name.
    QString attribute(QStringView name) const;
    /// The attribute read as a number; fallback when it is missing or not a number.
    double number(QStringView name, double fallback = 0.0) const;
    /// The element's own text read as a number; fallback when it is not one.
    double textNumber(double fallback = 0.0) const;

    /// The first child of that name, or none.
    const InputElement *child(QStringView name) const;
    /// The first child's text as a number, or fallback without such a child.
    double childNumber(QStringView name, double fallback = 0.0) const;
    /// Every child of that name, in order.
    QList<const InputElement *> childrenNamed(QStringView name) const;

private:
    QString m_name;
    QString m_text;
    QList<std::pair<QString, QString>> m_attributes;
    std::vector<InputElement> m_children;

    friend class InputTreeBuilder;
};

} // namespace standin
