/*
 * Stores variables in a hash map and answers most look-ups by trying a few remembered nodes before
 * the map itself. A number set by setNumber or setRounded is kept without its text, which the
 * first reader asking for it makes. Adding or removing a key renews the stamp, while changing a
 * value leaves it alone, so callers can hold on to an entry and write through it until the stamp
 * changes. Readers may run side by side, but a writer needs the table to itself.
 */
#include "language/VariableTable.h"

#include "language/NumericStart.h"
#include "language/StringHelpers.h"

#include <atomic>
#include <thread>

namespace {

std::uint64_t nextStamp()
{
    // The counter is shared by all tables, which keeps their stamps distinct; relaxed order will
    // do because no other data hangs on the number.
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

VariableTable::Entry::Entry(const Entry &other)
{
    *this = other;
}

VariableTable::Entry &VariableTable::Entry::operator=(const Entry &other)
{
    if (this != &other) {
        number = other.number;
        numeric = other.numeric;
        whole = other.whole;
        double source = 0;
        // A pending text, even one another thread is making, is copied as its number, so m_text is
        // read just when it is complete.
        if (other.numberWithoutText(&source)) {
            m_source = source;
            m_textState.store(TextPending, std::memory_order_relaxed);
        } else {
            m_text = other.m_text;
            m_textState.store(TextMade, std::memory_order_relaxed);
        }
    }
    return *this;
}

void VariableTable::Entry::makeText() const
{
    unsigned char expected = TextPending;
    // One thread wins this exchange and writes m_text; its release store below lets acquiring
    // readers see the finished characters. A thread that comes after TextMade fails here and
    // leaves the loop at once.
    if (m_textState.compare_exchange_strong(expected, TextBeingMade, std::memory_order_acquire)) {
        zvq_setDouble(m_text, m_source);
        m_textState.store(TextMade, std::memory_order_release);
        return;
    }
    // Another reader is making it: a few characters, so waiting is short.
    while (m_textState.load(std::memory_order_acquire) != TextMade)
        std::this_thread::yield();
}

void VariableTable::Entry::setText(const QString &value)
{
    if (m_textState.load(std::memory_order_relaxed) != TextMade || !m_text.isSharedWith(value))
        m_text = value;
    m_textState.store(TextMade, std::memory_order_relaxed);
}

VariableTable::VariableTable() : m_stamp(nextStamp()) {}

VariableTable::VariableTable(const VariableTable &other) : m_values(other.m_values), m_stamp(nextStamp()) {}

VariableTable::Map::value_type *VariableTable::findNode(QStringView key) const
{
    if (Map::value_type *node = recent(key))
        return node;
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return nullptr;
    // The map is this table's own; the node is handed out as the const table hands out its entries.
    Map::value_type *node = const_cast<Map::value_type *>(&*it);
    // A found node replaces whatever its slot held: "x" goes to slot (1*7 + 120 + 120*3) % 16 = 7.
    // Missing keys are not remembered.
    m_recent[recentSlot(key)].store(node, std::memory_order_relaxed);
    return node;
}

VariableTable &VariableTable::operator=(const VariableTable &other)
{
    if (this != &other) {
        m_values = other.m_values;
        // Assigning the map may free or reuse nodes, so the old pointers must go.
        forgetRecent();
        renewStamp();
    }
    return *this;
}

VariableTable::VariableTable(VariableTable &&other) noexcept
    : m_values(std::move(other.m_values)), m_stamp(nextStamp())
{
    // The nodes moved with the map.
    takeRecent(other);
    other.renewStamp();
}

VariableTable &VariableTable::operator=(VariableTable &&other) noexcept
{
    if (this != &other) {
        m_values = std::move(other.m_values);
        takeRecent(other);
        renewStamp();
        other.renewStamp();
    }
    return *this;
}

void VariableTable::renewStamp()
{
    m_stamp = nextStamp();
}

const QString *VariableTable::find(QStringView key) const
{
    const Entry *entry = findEntry(key);
    return entry ? &entry->text() : nullptr;
}

const VariableTable::Entry *VariableTable::findEntry(QStringView key) const
{
    const Map::value_type *node = findNode(key);
    return node ? &node->second : nullptr;
}

QString VariableTable::value(QStringView key) const
{
    const QString *found = find(key);
    return found ? *found : QString();
}

bool VariableTable::contains(QStringView key) const
{
    return findNode(key) != nullptr;
}

const VariableTable::Entry *VariableTable::entryFor(const QString &key)
{
    if (const Map::value_type *node = findNode(key))
        return &node->second;
    renewStamp();
    // Growing the map may rehash it but does not move its nodes, so remembered nodes and entry
    // pointers survive.
    Entry &entry = m_values.emplace(key, Entry()).first->second;
    entry.m_text = QStringLiteral("");
    return &entry;
}

void VariableTable::setValue(const Entry *entry, const QString &value, bool numeric, double number, bool whole)
{
    // The entry is this table's own.
    Entry &target = const_cast<Entry &>(*entry);
    target.setText(value);
    target.numeric = numeric;
    target.number = number;
    target.whole = whole;
}

void VariableTable::swapValue(const Entry *entry, QString &value, bool numeric, double number, bool whole)
{
    Entry &target = const_cast<Entry &>(*entry);
    // When a number was pending, `value` receives an older text, not that number's.
    target.m_text.swap(value);
    target.m_textState.store(Entry::TextMade, std::memory_order_relaxed);
    target.numeric = numeric;
    target.number = number;
    target.whole = whole;
}

void VariableTable::setValue(const QString &key, const QString &value)
{
    double number = 0;
    qsizetype end = 0;
    const bool numeric = zvq_numericStart(value, &number, &end);
    // For "3 mm" the number is 3 and `whole` is false, because " mm" follows it.
    setValue(key, value, numeric, numeric ? number : 0, numeric && zvq_isAllWhite(QStringView(value).mid(end)));
}

void VariableTable::setValue(const QString &key, const QString &value, bool numeric, double number, bool whole)
{
    setValue(entryFor(key), value, numeric, number, whole);
}

// The caller must have worked out readBack already, as it is stored as it stands.
void VariableTable::setRounded(QStringView key, const zvq_RoundedDouble &rounded)
{
    const Map::value_type *node = findNode(key);
    if (!node) {
        renewStamp();
        node = &*m_values.emplace(key.toString(), Entry()).first;
    }
    setRounded(&node->second, rounded);
}

bool VariableTable::remove(QStringView key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    // A slot still naming the erased node would make recent() read freed memory.
    forgetRecent();
    renewStamp();
    return true;
}

void VariableTable::clear()
{
    m_values.clear();
    forgetRecent();
    renewStamp();
}

QStringList VariableTable::keys() const
{
    QStringList result;
    result.reserve(count());
    // The order is the hash map's own and may change as keys are added.
    for (const auto &entry : m_values)
        result << entry.first;
    return result;
}
