// Helpers of the material tests: property lines handed over as a material block hands them, the
// XML a material writes, and a Material element built from its children.
#pragma once

#include "inputmodel/materials/Material.h"
#include "inputmodel/materials/MaterialTypeCode.h"
#include "inputmodel/xml/XMLElement.h"
#include "language/ReadInterface.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace MaterialTests {

constexpr int fea = 1;          // plane stress FEA
constexpr int mpm = 11;         // plane stress MPM
constexpr int mpm3D = 12;

/// One line of a material block: the keyword as typed and its argument.
struct Line
{
    const char *keyword;
    const char *argument;
};

/// The result of Material::addPropertyLine for one line: the argument read as the block reads it
/// (its number, whether the whole word is a number, its text).
inline QString propertyMessage(Material &material, const Line &line)
{
    const QStringList words{QString::fromUtf8(line.keyword), QString::fromUtf8(line.argument)};
    ReadInterface reader;
    reader.setCommand(words);
    double value = 0.0;
    bool valid = false;
    QString text;
    reader.doubleValue_isValid_string(&value, &valid, &text);
    return material.addPropertyLine(words[0].toLower(), value, valid, text, words);
}

/// Whether the material takes the line.
inline bool take(Material &material, const Line &line)
{
    return propertyMessage(material, line).isNull();
}

/// What the material appends to its parent for the analysis type.
inline QString xmlOf(Material &material, int np)
{
    XMLElement parent(QStringLiteral("ZVQFEAInput"));
    material.addToNode(&parent, np);
    QString text;
    for (const auto &child : parent.children())
        child->appendXml(text);
    return text;
}

/// A Material element as the writers lay it out: each child on its own line.
inline QString element(int type, const char *name, const std::vector<const char *> &children)
{
    QString text = QStringLiteral("\n\n  <Material Type='%1' Name='%2'>").arg(type).arg(QString::fromUtf8(name));
    for (const char *child : children)
        text += QStringLiteral("\n    ") + QString::fromUtf8(child);
    return text + QStringLiteral("\n  </Material>");
}

/// A material of the code with the lines applied; every line must be taken.
inline std::unique_ptr<Material> made(int code, int np, std::initializer_list<Line> lines, const char *name = "M")
{
    auto material = MaterialTypeCode::makeMaterial(code, QStringLiteral("id"), QString::fromUtf8(name), np >= 10);
    for (const Line &line : lines) {
        if (!take(*material, line))
            return nullptr;
    }
    return material;
}

/// One case of a table: a material block and the exact XML it writes.
struct XmlCase
{
    const char *name;
    int code;
    int np;
    std::vector<Line> lines;
    std::vector<const char *> children;
};

/// Runs a table of cases, each failure naming its case.
inline void expectXml(const std::vector<XmlCase> &cases)
{
    for (const XmlCase &c : cases) {
        auto material = MaterialTypeCode::makeMaterial(c.code, QStringLiteral("id"), QStringLiteral("M"), c.np >= 10);
        bool taken = true;
        for (const Line &line : c.lines) {
            const QString message = propertyMessage(*material, line);
            EXPECT_TRUE(message.isNull()) << c.name << ": " << line.keyword << " " << qPrintable(message);
            taken = taken && message.isNull();
        }
        if (taken) {
            EXPECT_EQ(xmlOf(*material, c.np), element(c.code, "M", c.children)) << c.name;
        }
    }
}

} // namespace MaterialTests
