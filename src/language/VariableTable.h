// The variables of one run, plot or formula: key texts to value texts.
#pragma once

#include "language/EightDigitRounding.h"
#include "language/StringHelpers.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstdint>
#include <unordered_map>

/// Keys are "#" and the name for a "#" variable, the name followed by one "[" integer "]" per
/// index for an array element (#a[2][0]), or a bare name; values are texts, numbers being held
/// as their "%.8g" text. Keys compare exactly. Look-ups take a QStringView, so the evaluator
/// never builds a key text just to find a variable.
class VariableTable
{
public:
    /// A value and the number its text begins with, read once when the value is stored, so
    /// that arithmetic never reads the text again.
    struct Entry
    {
        /// The value. A number stored by setNumber or setRounded gets its text only when
        /// the text is first asked for: arithmetic reads `number` alone, and a loop that
        /// writes a variable on every pass would otherwise format it on every pass.
        const QString &text() const
        {
            if (m_textState.load(std::memory_order_acquire) != TextMade)
                makeText();
            return m_text;
        }
        /// Whether the value is a number whose text is not made yet; `source` receives the
        /// number that was stored, whose "%.8g" text the value is.
        bool numberWithoutText(double *source) const
        {
            if (m_textState.load(std::memory_order_acquire) == TextMade)
                return false;
            *source = m_source;
            return true;
        }
        /// What zvq_numericStart reads from the text; 0 when `numeric` is false.
        double number = 0;
        bool numeric = false;
        /// Whether nothing but white follows that number in the text.
        bool whole = false;

        Entry() = default;
        Entry(const Entry &other);
        Entry &operator=(const Entry &other);

    private:
        friend class VariableTable;
        /// Several threads may read one table (each with its own copy of an expression): the
        /// first to ask for a pending text makes it, the others wait for it.
        enum : unsigned char { TextMade, TextPending, TextBeingMade };
        void makeText() const;
        /// A number and what its text reads back as; the text keeps its buffer for when it is made.
        void storeNumber(double source, double readBack)
        {
            m_source = source;
            m_textState.store(TextPending, std::memory_order_relaxed);
            number = readBack;
            numeric = true;
            whole = true;
        }
        void setText(const QString &value);

        mutable QString m_text;
        /// While the text is pending: the number whose "%.8g" text m_text is to become.
        double m_source = 0;
        mutable std::atomic<unsigned char> m_textState{TextMade};
    };

private:
    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(QStringView key) const noexcept { return qHash(key); }
    };
    struct KeyEqual
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    using Map = std::unordered_map<QString, Entry, KeyHash, KeyEqual>;

public:
    using const_iterator = Map::const_iterator;

    VariableTable();
    VariableTable(const VariableTable &other);
    VariableTable &operator=(const VariableTable &other);
    VariableTable(VariableTable &&other) noexcept;
    VariableTable &operator=(VariableTable &&other) noexcept;
    ~VariableTable() = default;

    /// The value of the key, or nullptr. The pointer stays valid until the key is removed.
    const QString *find(QStringView key) const;
    /// The value of the key with its number, or nullptr; valid as long as find's pointer.
    const Entry *findEntry(QStringView key) const;
    /// The value of the key; a null text when the table has none.
    QString value(QStringView key) const;
    bool contains(QStringView key) const;

    void setValue(const QString &key, const QString &value);
    /// Stores a value whose numeric start the caller has already read (what zvq_numericStart
    /// gives for it: `numeric` and `number`, and whether only white follows: `whole`).
    void setValue(const QString &key, const QString &value, bool numeric, double number, bool whole);
    /// Stores the number as its "%.8g" text, reusing the stored text's buffer when it can.
    void setNumber(QStringView key, double number)
    {
        // Plots and formulas set their few variables for every point.
        double readBack = 0;
        if (Map::value_type *node = recent(key); node && EightDigitRounding::quickReadBack(number, &readBack))
            node->second.storeNumber(number, readBack);
        else
            setRounded(key, zvq_roundDouble(number));
    }
    /// The same for a number whose rounding is worked out already.
    void setRounded(QStringView key, const zvq_RoundedDouble &rounded);
    /// The key's entry, added with an empty text when the table has none. The pointer names
    /// the key's entry for as long as stamp() stays the same; the setters below take it in
    /// place of the key.
    const Entry *entryFor(const QString &key);
    void setValue(const Entry *entry, const QString &value, bool numeric, double number, bool whole);
    void setRounded(const Entry *entry, const zvq_RoundedDouble &rounded)
    {
        // The entry is this table's own.
        const_cast<Entry &>(*entry).storeNumber(rounded.number, rounded.readBack);
    }
    /// Stores the number as its "%.8g" text into the entry.
    void setNumber(const Entry *entry, double number)
    {
        double readBack = 0;
        if (EightDigitRounding::quickReadBack(number, &readBack))
            const_cast<Entry &>(*entry).storeNumber(number, readBack);
        else
            setRounded(entry, zvq_roundDouble(number));
    }
    /// Stores `value` by swapping it with the entry's text, which `value` then holds.
    void swapValue(const Entry *entry, QString &value, bool numeric, double number, bool whole);
    /// Removes the key; false when it was not there.
    bool remove(QStringView key);
    void clear();

    qsizetype count() const { return qsizetype(m_values.size()); }
    bool isEmpty() const { return m_values.empty(); }
    QStringList keys() const;

    const_iterator begin() const { return m_values.begin(); }
    const_iterator end() const { return m_values.end(); }

    /// Changes whenever a key comes or goes, and differs between any two tables: while it
    /// stays the same, an entry found before is still the entry of its key, and a key found
    /// missing is still missing.
    std::uint64_t stamp() const { return m_stamp; }

private:
    void renewStamp();
    /// Where a key was found lately: a map look-up hashes the whole key and divides by the
    /// bucket count, which costs more than the rest of setting a number. The map's nodes
    /// never move, so a remembered node stays right until its key is removed.
    Map::value_type *recent(QStringView key) const
    {
        Map::value_type *node = m_recent[recentSlot(key)].load(std::memory_order_relaxed);
        return node && sameKey(node->first, key) ? node : nullptr;
    }
    static bool sameKey(const QString &a, QStringView b)
    {
        const qsizetype n = a.size();
        if (n != b.size())
            return false;
        const QChar *x = a.constData();
        const QChar *y = b.data();
        for (qsizetype i = 0; i < n; ++i) {
            if (x[i] != y[i])
                return false;
        }
        return true;
    }
    static size_t recentSlot(QStringView key)
    {
        const size_t n = size_t(key.size());
        return n == 0 ? 0 : (n * 7 + key[n - 1].unicode() + key[n / 2].unicode() * 3) % RecentSlots;
    }
    void forgetRecent()
    {
        for (auto &slot : m_recent)
            slot.store(nullptr, std::memory_order_relaxed);
    }
    void takeRecent(VariableTable &other)
    {
        for (size_t k = 0; k < RecentSlots; ++k)
            m_recent[k].store(other.m_recent[k].load(std::memory_order_relaxed), std::memory_order_relaxed);
        other.forgetRecent();
    }
    Map::value_type *findNode(QStringView key) const;

    static constexpr size_t RecentSlots = 16;

    Map m_values;
    std::uint64_t m_stamp = 0;
    /// Written by readers too, which may be several threads at once.
    mutable std::array<std::atomic<Map::value_type *>, RecentSlots> m_recent{};
};
