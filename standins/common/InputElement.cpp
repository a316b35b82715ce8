/*
 * Turns XML text into a tree of InputElement values and answers lookups by name on it. readFile()
 * passes the file's bytes to read(), which finds the root and lets InputTreeBuilder fill the tree
 * recursively. Number lookups report no errors but return the caller's fallback. Pointers from
 * child() and childrenNamed() point into the tree, so they hold only while it exists unchanged.
 */
#include "standins/common/InputElement.h"

#include <QFile>
#include <QXmlStreamReader>

namespace standin {

class InputTreeBuilder {
public:
    // The reader must stand on the element's start tag; on return it stands on the matching end
    // tag, unless an error stopped it.
    static void readInto(QXmlStreamReader &xml, InputElement &element)
    {
        element.m_name = xml.name().toString();
        for (const QXmlStreamAttribute &a : xml.attributes())
            element.m_attributes.append({a.name().toString(), a.value().toString()});
        QString text;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                element.m_children.emplace_back();
                // The call consumes the child's end tag, so an end tag seen by this loop is the
                // element's own. It appends only to the child's own list, which keeps the
                // reference to back() valid.
                readInto(xml, element.m_children.back());
            } else if (xml.isCharacters() || xml.isEntityReference()) {
                // Text on both sides of a child is joined: 1 before it and 2 after it give 12.
                text += xml.text();
            } else if (xml.isEndElement()) {
                break;
            }
        }
        element.m_text = text.trimmed();
    }
};

std::optional<InputElement> InputElement::read(const QByteArray &bytes, QString *error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (!xml.isStartElement()) {
        *error = xml.hasError() ? xml.errorString() : QStringLiteral("The input holds no XML element.");
        return std::nullopt;
    }
    InputElement root;
    InputTreeBuilder::readInto(xml, root);
    // An error makes atEnd() true at every depth of the recursion, so one test here catches it and
    // the partial tree is dropped.
    if (xml.hasError()) {
        *error = QStringLiteral("XML error at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return std::nullopt;
    }
    if (root.name() != QLatin1String("ZVQFEAInput")) {
        *error = QStringLiteral("The root element is %1, not ZVQFEAInput.").arg(root.name());
        return std::nullopt;
    }
    return root;
}

std::optional<InputElement> InputElement::readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the input file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return read(file.readAll(), error);
}

bool InputElement::hasAttribute(QStringView name) const
{
    for (const auto &a : m_attributes) {
        if (a.first == name)
            return true;
    }
    return false;
}

QString InputElement::attribute(QStringView name) const
{
    for (const auto &a : m_attributes) {
        if (a.first == name)
            return a.second;
    }
    return {};
}

double InputElement::number(QStringView name, double fallback) const
{
    bool ok = false;
    // Empty text does not convert, so a missing attribute reaches the fallback the same way as a
    // malformed one.
    const double value = attribute(name).trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

double InputElement::textNumber(double fallback) const
{
    bool ok = false;
    const double value = m_text.toDouble(&ok);
    return ok ? value : fallback;
}

const InputElement *InputElement::child(QStringView name) const
{
    for (const InputElement &c : m_children) {
        if (c.m_name == name)
            return &c;
    }
    return nullptr;
}

double InputElement::childNumber(QStringView name, double fallback) const
{
    const InputElement *c = child(name);
    // If the first child's text is not a number the fallback is returned; later children of that
    // name are not tried.
    return c ? c->textNumber(fallback) : fallback;
}

QList<const InputElement *> InputElement::childrenNamed(QStringView name) const
{
    QList<const InputElement *> found;
    for (const InputElement &c : m_children) {
        if (c.m_name == name)
            found.append(&c);
    }
    return found;
}

} // namespace standin
