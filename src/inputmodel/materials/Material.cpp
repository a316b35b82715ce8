#include "inputmodel/materials/Material.h"

#include "inputmodel/materials/MaterialPropertyTags.h"
#include "inputmodel/materials/MaterialTypeCode.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"
#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"
#include "language/StringHelpers.h"

#include <cmath>
#include <limits>

namespace {

bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_' || u == u':' || (u >= 0x80 && c.isLetter());
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return isNameStart(c) || (u >= u'0' && u <= u'9') || u == u'-' || u == u'.' || (u >= 0x80 && c.isLetterOrNumber());
}

// A keyword that passes through becomes an element name, so it must be one; anything else would
// break the solver input.
bool isXmlName(QStringView text)
{
    if (text.isEmpty() || !isNameStart(text[0]))
        return false;
    for (QChar c : text.mid(1)) {
        if (!isNameChar(c))
            return false;
    }
    return true;
}

// The heading line of the next material in a results section ends the lines of this one.
bool isMaterialHeading(QStringView line)
{
    return line.size() > 8 && line.startsWith(u"Material ");
}

void addPropagate(XMLElement *element, const QString &tag, qint64 criterion, qint64 direction, qint64 traction)
{
    if (criterion < 0 && direction < 0 && traction <= 0)
        return;
    element->addWhitespace(QStringLiteral("\n    "));
    XMLElement *propagate = element->addElement_characters(tag);
    if (criterion >= 0)
        propagate->addAttribute(QStringLiteral("criterion"), QString::number(criterion));
    if (direction >= 0)
        propagate->addAttribute(QStringLiteral("direction"), QString::number(direction));
    if (traction > 0)
        propagate->addAttribute(QStringLiteral("traction"), QString::number(traction));
}

} // namespace

Material::Material(const QString &matID, const QString &name, int type)
    : m_matID(matID)
    , m_name(name)
    , m_matType(type)
{
}

Material::Material()
    : Material(QStringLiteral("material ID"), QStringLiteral("material name"), 1)
{
}

Material::~Material() = default;

void Material::setName(const QString &name)
{
    if (name.size() > 9 && name.startsWith(QLatin1String("Material"))) {
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0 && colon + 2 < name.size()) {
            m_name = name.mid(colon + 2);
            return;
        }
    }
    m_name = name;
}

bool Material::addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd)
{
    if (name == QLatin1String("rho")) {
        if (!valid)
            return false;
        m_rho = value;
        return true;
    }
    if (name == QLatin1String("ujoption")) {
        if (!valid)
            return false;
        appendMpmElement(QStringLiteral("UJOption"), QString::number(integerPart(value + 0.5)));
        return true;
    }
    if (name == QLatin1String("artificialvisc") || name == QLatin1String("artificialviscosity")) {
        const QString word = strValue.toLower();
        if (word != QLatin1String("no") && word != QLatin1String("off") && word != QLatin1String("false")) {
            mpmText() += QLatin1String("\n    <ArtificialVisc/>");
        }
        return true;
    }
    if (name == QLatin1String("matdamping")) {
        if (!valid)
            return false;
        m_matDamping = value;
        return true;
    }
    if (name == QLatin1String("matpic")) {
        if (!valid)
            return false;
        m_matPIC = value;
        return true;
    }
    return passThrough(name, value, valid, strValue, cmd);
}

bool Material::passThrough(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd)
{
    QString tag = MaterialPropertyTags::tagFor(name);
    if (tag.isNull()) {
        tag = cmd.isEmpty() ? name : cmd.first();
        if (!isXmlName(tag)) {
            m_refusedKeyword = true;
            return false;
        }
    }
    appendMpmElement(tag, valid ? xmlNumberText(value) : xmlEscapedText(strValue));
    return true;
}

QString Material::addPropertyLine(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    m_refusedKeyword = false;
    if (addProp(name, value, valid, strValue, cmd))
        return QString();
    if (m_refusedKeyword) {
        m_refusedKeyword = false;
        return LocalizedMessage("Material property '%@' is not known and cannot be passed to the solver, since it "
                                "is not a valid XML element name.",
            {cmd.isEmpty() ? name : cmd.first()});
    }
    return LocalizedMessage("Invalid material property for %@ material found.", {materialType()});
}

void Material::setProp(const QString &name, qint64 value)
{
    if (name == QLatin1String("criterion"))
        m_criterion = value;
    else if (name == QLatin1String("altcriterion"))
        m_altcriterion = value;
    else if (name == QLatin1String("direction"))
        m_direction = value;
    else if (name == QLatin1String("altdirection"))
        m_altdirection = value;
    else if (name == QLatin1String("traction"))
        m_traction = value;
    else if (name == QLatin1String("alttraction"))
        m_alttraction = value;
}

void Material::appendMpmXML(const QString &tag, double value)
{
    appendMpmElement(tag, xmlNumberText(value));
}

QString &Material::mpmText()
{
    if (m_mpmXML.isNull())
        m_mpmXML.reserve(200);
    return m_mpmXML;
}

void Material::appendMpmElement(const QString &tag, const QString &content)
{
    QString &text = mpmText();
    text += QLatin1String("\n    <");
    text += tag;
    text += QLatin1Char('>');
    text += content;
    text += QLatin1String("</");
    text += tag;
    text += QLatin1Char('>');
}

void Material::setContact(int law, int other)
{
    FrictionRecord record;
    record.law = law;
    record.mat = other;
    m_lastFriction.insert(m_lastFriction.begin(), record);
}

void Material::setMatToMatFriction(double coefficient, int other)
{
    FrictionRecord record;
    record.coefficient = coefficient;
    record.mat = other;
    m_lastFriction.insert(m_lastFriction.begin(), record);
}

void Material::setMatToMatInterfaceDt(double Dt, double Dnt, double Dnc, int other)
{
    FrictionRecord record;
    record.coefficient = FrictionRecord::interfaceMark;
    record.Dn = Dnt;
    record.Dnc = Dnc;
    record.Dt = Dt;
    record.mat = other;
    m_lastFriction.insert(m_lastFriction.begin(), record);
}

void Material::addToNode(XMLNode *parent, int np)
{
    endAddToNode(parent, beginAddToNode(parent, np));
}

std::unique_ptr<XMLElement> Material::beginAddToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = startElement(parent);
    if (np >= 10) {
        if (m_rho > 0.0 && MaterialTypeCode::writesDensity(m_matType))
            writeNumber(element.get(), QStringLiteral("rho"), m_rho);
        if (!m_mpmXML.isNull())
            element->addCharacters(m_mpmXML);
    }

    addPropagate(element.get(), QStringLiteral("Propagate"), m_criterion, m_direction, m_traction);
    addPropagate(element.get(), QStringLiteral("AltPropagate"), m_altcriterion, m_altdirection, m_alttraction);

    if (m_matDamping > dampingNotSet || m_matPIC >= 0.0) {
        element->addWhitespace(QStringLiteral("\n    "));
        XMLElement *damping = element->addElement_characters(QStringLiteral("PDamping"),
            m_matDamping > dampingNotSet ? xmlNumberText(m_matDamping) : QString());
        if (m_matPIC >= 0.0)
            damping->addAttribute(QStringLiteral("PIC"), xmlNumberText(m_matPIC));
    }

    writeColor(element.get(), true);
    addCustomMMFriction(element.get());
    return element;
}

std::unique_ptr<XMLElement> Material::startElement(XMLNode *parent) const
{
    parent->addWhitespace(QStringLiteral("\n\n  "));
    auto element = std::make_unique<XMLElement>(QStringLiteral("Material"));
    element->addAttribute(QStringLiteral("Type"), QString::number(m_matType));
    element->addAttribute(QStringLiteral("Name"), xmlEscapedText(m_name));
    return element;
}

void Material::addCustomMMFriction(XMLElement *element) const
{
    for (const FrictionRecord &record : m_lastFriction) {
        element->addWhitespace(QStringLiteral("\n    "));
        XMLElement *friction = element->addElement_characters(QStringLiteral("Friction"));
        if (record.law >= 0) {
            friction->addAttribute(QStringLiteral("law"), QString::number(record.law));
            friction->addAttribute(QStringLiteral("mat"), QString::number(record.mat));
            continue;
        }
        if (record.coefficient > 10.0) {
            friction->addAttribute(QStringLiteral("Dn"), xmlNumberText(record.Dn));
            friction->addAttribute(QStringLiteral("Dnc"), xmlNumberText(record.Dnc));
            friction->addAttribute(QStringLiteral("Dt"), xmlNumberText(record.Dt));
        }
        friction->addAttribute(QStringLiteral("mat"), QString::number(record.mat));
        friction->addCharacters(xmlNumberText(record.coefficient));
    }
}

bool Material::takeThermalProp(const QString &name, double value, double &a, double &beta)
{
    if (name == QLatin1String("a") || name == QLatin1String("alpha"))
        a = value;
    else if (name == QLatin1String("beta"))
        beta = value;
    else if (name == QLatin1String("d"))
        m_diffCon = value;
    else if (name == QLatin1String("kcond"))
        m_kCond = value;
    else
        return false;
    return true;
}

void Material::writeThermalProps(XMLElement *element, double a, double beta, int np, bool transportMPMOnly) const
{
    writeNumber(element, QStringLiteral("alpha"), a);
    const bool mpm = np >= 10;
    if (mpm && beta >= 0.0)
        writeNumber(element, QStringLiteral("beta"), beta);
    if (mpm || !transportMPMOnly) {
        if (m_diffCon >= 0.0)
            writeNumber(element, QStringLiteral("D"), m_diffCon);
        if (m_kCond >= 0.0)
            writeNumber(element, QStringLiteral("kCond"), m_kCond);
    }
}

void Material::writeColor(XMLElement *element, bool withAlpha) const
{
    if (!m_color)
        return;
    element->addWhitespace(QStringLiteral("\n    "));
    XMLElement *color = element->addElement_characters(QStringLiteral("color"));
    color->addAttribute(QStringLiteral("red"), xmlNumberText(m_color->red));
    color->addAttribute(QStringLiteral("green"), xmlNumberText(m_color->green));
    color->addAttribute(QStringLiteral("blue"), xmlNumberText(m_color->blue));
    if (withAlpha)
        color->addAttribute(QStringLiteral("alpha"), xmlNumberText(m_color->alpha));
}

void Material::endAddToNode(XMLNode *parent, std::unique_ptr<XMLElement> element)
{
    element->addWhitespace(QStringLiteral("\n  "));
    parent->addNode(std::move(element));
}

void Material::writeNumber(XMLElement *element, const QString &tag, double value)
{
    element->addWhitespace(QStringLiteral("\n    "));
    element->addElement_doubleValue(tag, value);
}

void Material::writeInteger(XMLElement *element, const QString &tag, qint64 value)
{
    element->addWhitespace(QStringLiteral("\n    "));
    element->addElement_characters(tag, QString::number(value));
}

void Material::writeText(XMLElement *element, const QString &tag, const QString &text)
{
    element->addWhitespace(QStringLiteral("\n    "));
    element->addElement_characters(tag, xmlEscapedText(text.isNull() ? QStringLiteral("") : text));
}

void Material::writeEmpty(XMLElement *element, const QString &tag)
{
    element->addWhitespace(QStringLiteral("\n    "));
    element->addElement_characters(tag);
}

int Material::integerPart(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

int Material::lineStart(const QString &text, int index, int n)
{
    return getLineIndex(text, n - 1, index);
}

void Material::decodeLine(const QString &text, int index, int n, double *values, int count)
{
    decodeFields(getLine(text, n - 1, index), values, count);
}

bool Material::decodeData(const QString &text, int index, int np)
{
    if (np <= 8)
        return true;

    const int length = int(text.size());
    int at = index;
    if (MaterialTypeCode::readsResultsDensity(m_matType)) {
        // The density line is looked for among this material's own lines only: searching on would
        // take the next material's density (and then its colour).
        bool found = false;
        while (at < length) {
            int next = length;
            const QString line = getLine(text, 0, at, &next);
            at = next;
            if (isMaterialHeading(line))
                break;
            if (line.size() > 5 && line.startsWith(QLatin1String("rho"))) {
                decodeFields(line, &m_rho, 1);
                found = true;
                break;
            }
        }
        if (!found)
            return m_matType == MaterialTypeCode::UnknownResultsType;
    }

    while (at < length) {
        int next = length;
        const QString line = getLine(text, 0, at, &next);
        at = next;
        if (isMaterialHeading(line))
            return true;
        if (line.size() > 8 && line.startsWith(QLatin1String("color=")))
            return decodeColor(QStringView(line).mid(6));
    }
    return true;
}

bool Material::decodeColor(QStringView values)
{
    double parts[4] = {-1.0, -1.0, -1.0, 1.0};
    qsizetype from = 0;
    for (double &part : parts) {
        const qsizetype comma = values.indexOf(u',', from);
        const QStringView piece = values.mid(from, comma < 0 ? -1 : comma - from);
        if (!zvq_numericStart(piece, &part))
            break;
        if (comma < 0)
            break;
        from = comma + 1;
    }

    double red = parts[0];
    if (red < 0.0)
        return true;
    red = std::min(red, 1.0);
    auto channel = [red](double value) { return value < 0.0 ? red : std::min(value, 1.0); };
    m_color = MaterialColor{red, channel(parts[1]), channel(parts[2]), parts[3]};
    return true;
}

void Material::decodeFields(QStringView line, double *values, int n)
{
    for (int i = 0; i < n; ++i)
        values[i] = 0.0;
    const qsizetype length = line.size();
    qsizetype at = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype equals = line.indexOf(u'=', at);
        if (equals < 0)
            return;
        qsizetype start = equals + 1;
        while (start < length && zvq_isWhite(line[start]))
            ++start;
        if (start >= length)
            return;
        qsizetype end = start;
        while (end < length && !zvq_isWhite(line[end]))
            ++end;
        values[i] = zvq_numericStartOrZero(line.mid(start, end - start));
        at = end;
    }
}

QString Material::materialType() const
{
    return QStringLiteral("Unknown");
}

bool Material::isRigid() const
{
    return false;
}

bool Material::isInterfaceMaterial() const
{
    return m_matType == MaterialTypeCode::Interface;
}

bool Material::hasPlasticStrainForGradient(bool unitsNamedInFile) const
{
    return !unitsNamedInFile && MaterialTypeCode::hasPlasticStrainForGradient(m_matType);
}

int Material::AltStrainContains() const
{
    return MaterialTypeCode::altStrainContains(m_matType);
}
