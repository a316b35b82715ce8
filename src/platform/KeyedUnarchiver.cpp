/*
 * Loads a property list into a flat table of objects and answers typed questions about them by
 * index. open() must succeed first, as it fills the table and the flags that enter() and leave()
 * use. Keyed lookups go through value(), which uses uidOf() to recognise a reference and entry()
 * to check its range. Readers that may recurse hold a KeyedScope, so a graph that loops ends with
 * an error. Problems go to fail(), while the caller just receives an empty result and can go on
 * until it checks failed().
 */
#include "platform/KeyedUnarchiver.h"

#include "platform/BinaryPropertyList.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A reference may also arrive as a dictionary with this as its single key; uidOf() accepts that
// form beside PropertyListUid.
const QString kUid = QStringLiteral("CF$UID");
const QString kClass = QStringLiteral("$class");
// A colour has at most five components (CMYK and alpha); more numbers in its text are damage.
constexpr int kMaximumComponents = 8;

QString tr(const char *text)
{
    return QCoreApplication::translate("KeyedUnarchiver", text);
}

bool isNumeric(const QVariant &v)
{
    // A text such as "3" is refused although QVariant could convert it; a bool counts as 1 or 0.
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The numbers of a colour's component text ("0.5 0.25 1", perhaps ending in a NUL byte).
std::vector<double> components(const QByteArray &text)
{
    std::vector<double> values;
    for (const QByteArray &word : text.simplified().split(' ')) {
        // A NUL standing alone after the last space is skipped here; one attached to a number is
        // stripped before conversion below.
        if (word.isEmpty() || word == QByteArrayView("\0", 1))
            continue;
        bool ok = false;
        const double v = QByteArray(word).replace('\0', QByteArray()).toDouble(&ok);
        // One bad word, or a ninth number, discards the whole text. Callers see an empty list and
        // treat the components as absent.
        if (!ok || !std::isfinite(v) || int(values.size()) == kMaximumComponents)
            return {};
        // Values outside the range are pulled to its ends: 1.2 becomes 1 and -0.1 becomes 0.
        values.push_back(std::clamp(v, 0.0, 1.0));
    }
    return values;
}

} // namespace

bool KeyedUnarchiver::isPropertyList(const QByteArray &data)
{
    if (BinaryPropertyList::isBinary(data))
        return true;
    // Only the first 256 bytes are looked at, with white space before the opening tag ignored.
    const QByteArray start = data.left(256).trimmed();
    return start.startsWith("<?xml") || start.startsWith("<plist") || start.startsWith("<!DOCTYPE plist");
}

bool KeyedUnarchiver::open(const QByteArray &data, QString *error)
{
    QString reason;
    QVariant top;
    if (BinaryPropertyList::isBinary(data))
        top = BinaryPropertyList::read(data, &reason);
    else if (isPropertyList(data))
        top = PropertyList::read(data, &reason);
    else
        reason = tr("The data is not a property list.");
    const QVariantMap archive = top.toMap();
    // Checked only when reading gave a value, so this message does not replace a reason already
    // found. A top value that is no dictionary becomes an empty map and is refused here too.
    if (top.isValid()
        && (archive.value(QStringLiteral("$archiver")).toString() != QLatin1String("NSKeyedArchiver")
            || archive.value(QStringLiteral("$objects")).typeId() != QMetaType::QVariantList
            || archive.value(QStringLiteral("$top")).typeId() != QMetaType::QVariantMap))
        reason = tr("The property list is not a keyed archive.");
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    // The graph is replaced only after the checks have passed, so a failed open() leaves the
    // earlier one in place.
    m_objects = archive.value(QStringLiteral("$objects")).toList();
    m_top = archive.value(QStringLiteral("$top")).toMap();
    m_active.assign(m_objects.size(), false);
    // Several descriptions may give a version for the same class; the highest counts, so 2 and 5
    // give 5. Plain values turn into empty maps and add nothing.
    for (const QVariant &object : std::as_const(m_objects)) {
        const QVariantMap versions = object.toMap().value(QStringLiteral("$classversions")).toMap();
        for (auto it = versions.begin(); it != versions.end(); ++it)
            m_versions.insert(it.key(), std::max(m_versions.value(it.key()).toInt(), it.value().toInt()));
    }
    m_error = QString();
    return true;
}

int KeyedUnarchiver::root()
{
    const QVariant v = m_top.value(QStringLiteral("root"));
    const int ref = uidOf(v);
    // A missing root is no error, but one that is not a reference, or points past the table, is
    // recorded as one.
    if (!v.isValid())
        return -1;
    if (ref < 0) {
        fail(tr("The archive's root is not an object reference."));
        return -1;
    }
    return entry(ref) ? ref : -1;
}

void KeyedUnarchiver::fail(const QString &message)
{
    // A null m_error is what failed() reads as "no problem", so a message passed here must not be
    // null.
    if (m_error.isNull())
        m_error = message;
}

int KeyedUnarchiver::uidOf(const QVariant &value)
{
    // A reference beyond any index is kept as the largest, so that it reads as out of range.
    constexpr qlonglong largest = std::numeric_limits<int>::max();
    // Limiting before the cast matters: 4294967297 cut down to 32 bits would become 1 and name a
    // real object, whereas the largest int is rejected by entry().
    if (value.metaType() == QMetaType::fromType<PropertyListUid>())
        return int(std::min<quint64>(value.value<PropertyListUid>().index, largest));
    if (value.typeId() != QMetaType::QVariantMap)
        return -1;
    const QVariantMap *map = static_cast<const QVariantMap *>(value.constData());
    // Exactly one key is required, so an ordinary dictionary that merely contains this key among
    // others is not taken for a reference.
    if (map->size() != 1 || !map->contains(kUid))
        return -1;
    const qlonglong n = map->value(kUid).toLongLong();
    return n < 0 ? -1 : int(std::min(n, largest));
}

const QVariant *KeyedUnarchiver::entry(int ref)
{
    // Index 0 passes this test, so callers for which "$null" means no object check for it
    // themselves. The pointer returned leads into m_objects and lasts until the next open().
    if (ref < 0 || ref >= m_objects.size()) {
        fail(tr("The archive refers to an object that does not exist."));
        return nullptr;
    }
    return &m_objects.at(ref);
}

const QVariantMap *KeyedUnarchiver::dictionary(int ref) const
{
    // Unlike entry(), this records no error, so the -1 of uidOf() can be passed straight in and a
    // missing "$class" just gives null.
    if (ref < 0 || ref >= m_objects.size())
        return nullptr;
    const QVariant &v = m_objects.at(ref);
    return v.typeId() == QMetaType::QVariantMap ? static_cast<const QVariantMap *>(v.constData()) : nullptr;
}

QString KeyedUnarchiver::className(int ref) const
{
    const QVariantMap *object = dictionary(ref);
    if (!object)
        return {};
    const QVariantMap *description = dictionary(uidOf(object->value(kClass)));
    return description ? description->value(QStringLiteral("$classname")).toString() : QString();
}

bool KeyedUnarchiver::isKindOf(int ref, const QString &name) const
{
    const QVariantMap *object = dictionary(ref);
    if (!object)
        return false;
    const QVariantMap *description = dictionary(uidOf(object->value(kClass)));
    if (!description)
        return false;
    // The class's own name is tested separately, so a description without "$classes" still matches
    // it.
    if (description->value(QStringLiteral("$classname")).toString() == name)
        return true;
    return description->value(QStringLiteral("$classes")).toStringList().contains(name);
}

int KeyedUnarchiver::versionForClassName(const QString &name) const
{
    // An unknown name yields an invalid value, which converts to 0.
    return m_versions.value(name).toInt();
}

bool KeyedUnarchiver::contains(int ref, const QString &key) const
{
    const QVariantMap *object = dictionary(ref);
    return object && object->contains(key);
}

QVariant KeyedUnarchiver::value(int ref, const QString &key, int *target)
{
    if (target)
        *target = -1;
    const QVariantMap *object = dictionary(ref);
    if (!object)
        return {};
    const QVariant v = object->value(key);
    const int uid = uidOf(v);
    // An inline value is returned directly, and an absent key as an invalid value; `target` stays
    // -1 in both cases.
    if (uid < 0)
        return v;
    const QVariant *referenced = entry(uid);
    if (!referenced || uid == 0)
        return {};
    if (target)
        *target = uid;
    // Only one step is followed: should the entry itself be a reference, it is returned
    // unresolved.
    return *referenced;
}

std::optional<double> KeyedUnarchiver::number(int ref, const QString &key)
{
    const QVariant v = value(ref, key);
    if (!isNumeric(v))
        return std::nullopt;
    return v.toDouble();
}

std::optional<bool> KeyedUnarchiver::boolean(int ref, const QString &key)
{
    const std::optional<double> v = number(ref, key);
    if (!v)
        return std::nullopt;
    return *v != 0;
}

QString KeyedUnarchiver::string(int ref, const QString &key)
{
    int target = -1;
    const QVariant v = value(ref, key, &target);
    // Covers inline text and a reference to plain text. Anything else that was referenced goes to
    // stringAt(), which can unpack a text object.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return target >= 0 ? stringAt(target) : QString();
}

QString KeyedUnarchiver::stringAt(int ref)
{
    const QVariant *v = entry(ref);
    if (!v || ref == 0)
        return {};
    if (v->typeId() == QMetaType::QString)
        return v->toString();
    // A mutable text is an object holding its characters.
    if (const QVariantMap *object = dictionary(ref)) {
        if (object->contains(QStringLiteral("NS.string"))) {
            // "NS.string" may refer back to this object. If object 5 names 5, string() calls
            // stringAt(5) again, and the second scope fails with the cycle error instead of
            // recursing until the stack runs out.
            KeyedScope scope(*this, ref);
            return scope ? string(ref, QStringLiteral("NS.string")) : QString();
        }
        if (object->contains(QStringLiteral("NS.bytes")))
            return QString::fromUtf8(value(ref, QStringLiteral("NS.bytes")).toByteArray());
    }
    return {};
}

std::optional<double> KeyedUnarchiver::numberAt(int ref)
{
    const QVariant *v = entry(ref);
    // "$null" is stored as a text, so reference 0 gives no number without a special test.
    if (!v || !isNumeric(*v))
        return std::nullopt;
    return v->toDouble();
}

int KeyedUnarchiver::object(int ref, const QString &key)
{
    int target = -1;
    // Called just for `target`; a value held inline has no index and so gives -1.
    value(ref, key, &target);
    return target;
}

std::vector<int> KeyedUnarchiver::arrayElements(int ref)
{
    std::vector<int> elements;
    const QVariantMap *object = dictionary(ref);
    if (!object)
        return elements;
    const QVariantList items = object->value(QStringLiteral("NS.objects")).toList();
    elements.reserve(items.size());
    for (const QVariant &item : items) {
        const int uid = uidOf(item);
        // One bad element drops the whole list, so a caller never gets a shortened one. "$null"
        // elements are kept as reference 0, and a missing "NS.objects" gives an empty list without
        // an error.
        if (uid < 0) {
            fail(tr("An archived list holds a value that is not an object reference."));
            return {};
        }
        if (!entry(uid))
            return {};
        elements.push_back(uid);
    }
    return elements;
}

std::vector<std::pair<QString, int>> KeyedUnarchiver::dictionaryEntries(int ref)
{
    std::vector<std::pair<QString, int>> entries;
    const QVariantMap *object = dictionary(ref);
    if (!object)
        return entries;
    const QVariantList keys = object->value(QStringLiteral("NS.keys")).toList();
    const QVariantList values = object->value(QStringLiteral("NS.objects")).toList();
    // Keys and values are paired by position, so unequal lengths leave no way to match them.
    if (keys.size() != values.size()) {
        fail(tr("An archived dictionary has more keys than values or the reverse."));
        return {};
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const int key = uidOf(keys.at(i));
        const int v = uidOf(values.at(i));
        // For an index out of range entry() has already recorded its own message, and that one
        // stays.
        if (key < 0 || v < 0 || !entry(key) || !entry(v)) {
            fail(tr("An archived dictionary holds a value that is not an object reference."));
            return {};
        }
        // An entry whose key is no text is left out silently. Repeated keys are all returned, in
        // archive order.
        const QString name = stringAt(key);
        if (!name.isNull())
            entries.emplace_back(name, v);
    }
    return entries;
}

std::optional<std::vector<double>> KeyedUnarchiver::numbers(int ref, const QString &key)
{
    const int list = object(ref, key);
    if (list < 0)
        return std::nullopt;
    KeyedScope scope(*this, list);
    // An object that is no list gives no result and no error, whereas an empty list gives an empty
    // vector.
    if (!scope || !contains(list, QStringLiteral("NS.objects")))
        return std::nullopt;
    // dictionary() cannot be null here, since contains() has just found a key in it.
    const QVariantList items = dictionary(list)->value(QStringLiteral("NS.objects")).toList();
    std::vector<double> values;
    values.reserve(items.size());
    for (const QVariant &item : items) {
        // Elements must be references even for numbers; one written inline is refused like a text.
        const int uid = uidOf(item);
        const QVariant *v = uid < 0 ? nullptr : entry(uid);
        if (!v || !isNumeric(*v)) {
            fail(tr("An archived list of numbers holds something other than a number."));
            return std::nullopt;
        }
        values.push_back(v->toDouble());
    }
    return values;
}

std::optional<QColor> KeyedUnarchiver::color(int ref, const QString &key)
{
    const int target = object(ref, key);
    return target < 0 ? std::nullopt : colorAt(target);
}

std::optional<QColor> KeyedUnarchiver::colorAt(int ref)
{
    KeyedScope scope(*this, ref);
    if (!scope || !dictionary(ref))
        return std::nullopt;
    // A missing or non-numeric space reads as 0, which leaves the choice of branch to the
    // component keys.
    const int space = int(number(ref, QStringLiteral("NSColorSpace")).value_or(0));
    auto componentsOf = [this, ref](const char *key) {
        return components(value(ref, QString::fromLatin1(key)).toByteArray());
    };
    // "1 0 0" has no component at index 3, so it comes out opaque.
    auto alpha = [](const std::vector<double> &c, std::size_t at) { return c.size() > at ? c[at] : 1.0; };

    // Either the space number or the presence of the key leads into a branch. When its text has
    // too few components, control falls through to the later forms instead of giving up. Each
    // successful path answers an RGB colour, CMYK being converted.
    if (space == 1 || space == 2 || contains(ref, QStringLiteral("NSRGB"))) {
        const std::vector<double> c = componentsOf("NSRGB");
        if (c.size() >= 3)
            return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(alpha(c, 3)));
    }
    if (space == 3 || space == 4 || contains(ref, QStringLiteral("NSWhite"))) {
        const std::vector<double> c = componentsOf("NSWhite");
        if (!c.empty())
            return QColor::fromRgbF(float(c[0]), float(c[0]), float(c[0]), float(alpha(c, 1)));
    }
    if (space == 5 || contains(ref, QStringLiteral("NSCMYK"))) {
        const std::vector<double> c = componentsOf("NSCMYK");
        if (c.size() >= 4)
            return QColor::fromCmykF(float(c[0]), float(c[1]), float(c[2]), float(c[3]), float(alpha(c, 4))).toRgb();
    }
    // A named colour carries the colour it stands for.
    const int carried = object(ref, QStringLiteral("NSColor"));
    // The scope on `ref` is still held during this call, so a colour that carries itself ends in
    // the cycle error.
    if (carried >= 0)
        return colorAt(carried);
    // A colour of another space still names its components: gray and alpha, or RGB and alpha.
    const std::vector<double> c = componentsOf("NSComponents");
    // The number of components decides their meaning: "0.5 1" is an opaque mid gray, while three
    // or four are read as RGB. Five or more give no colour.
    if (c.size() == 1 || c.size() == 2)
        return QColor::fromRgbF(float(c[0]), float(c[0]), float(c[0]), float(alpha(c, 1)));
    if (c.size() == 3 || c.size() == 4)
        return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(alpha(c, 3)));
    return std::nullopt;
}

std::optional<QFont> KeyedUnarchiver::font(int ref, const QString &key)
{
    const int target = object(ref, key);
    return target < 0 ? std::nullopt : fontAt(target);
}

std::optional<QFont> KeyedUnarchiver::fontAt(int ref)
{
    KeyedScope scope(*this, ref);
    if (!scope || !dictionary(ref))
        return std::nullopt;
    const QString name = string(ref, QStringLiteral("NSName"));
    if (name.isEmpty())
        return std::nullopt;
    // The name is the face's own ("Helvetica-BoldOblique"): the family, then its style.
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    // "Helvetica-BoldOblique" has its first dash at index 9, giving the family "Helvetica" and a
    // style that sets both bold and italic. Other style words are dropped, and a name that begins
    // with a dash is kept whole as the family.
    const QString style = dash > 0 ? name.mid(dash + 1) : QString();
    QFont font(dash > 0 ? name.left(dash) : name);
    if (style.contains(u"Bold", Qt::CaseInsensitive))
        font.setBold(true);
    if (style.contains(u"Italic", Qt::CaseInsensitive) || style.contains(u"Oblique", Qt::CaseInsensitive))
        font.setItalic(true);
    const double size = number(ref, QStringLiteral("NSSize")).value_or(0);
    // Qt needs a point size above zero, so a missing, zero, negative or infinite size becomes 12.
    font.setPointSizeF(size > 0 && std::isfinite(size) ? size : 12.0);
    return font;
}

bool KeyedUnarchiver::enter(int ref)
{
    if (!entry(ref))
        return false;
    // The flag marks objects being read now, not those read before, so an object shared by two
    // owners may be entered twice in turn.
    if (m_active[std::size_t(ref)]) {
        fail(tr("The archive refers to itself in a cycle."));
        return false;
    }
    m_active[std::size_t(ref)] = true;
    return true;
}

void KeyedUnarchiver::leave(int ref)
{
    // There is no range check and no count: call this once for each enter() that answered true.
    // After a failed enter() it would clear the mark of the reader still at work.
    m_active[std::size_t(ref)] = false;
}
