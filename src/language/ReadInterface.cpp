/*
 * Steps through the words of one command: each typed read takes the next word, and a missing word
 * is reported and makes the read fail. Number reads use an already known number when it belongs to
 * that very word and parse the text otherwise. setCommand comes first, since it sets the word list
 * and the position.
 */
#include "language/ReadInterface.h"

#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"
#include "language/RunServerInterface.h"
#include "language/StringHelpers.h"

// Keeps only the address of the list, so the list must outlive the reads. Reading starts at 1
// because word 0 is the command itself.
void ReadInterface::setCommand(const QStringList &words)
{
    m_nextCmd = &words;
    m_known = nullptr;
    m_arg = 1;
}

void ReadInterface::setCommand(const QStringList &words, const std::vector<KnownNumber> *known)
{
    m_nextCmd = &words;
    m_known = known;
    m_arg = 1;
}

// Matches by the address of the characters, not by equal text, so a word whose buffer was replaced
// is parsed afresh. A negative state is never used; 0 stands for no number, 2 for a word that is a
// number throughout, and other positive states for a number with text after it.
const ReadInterface::KnownNumber *ReadInterface::knownAt(qsizetype index, const QString &word) const
{
    if (!m_known || index >= qsizetype(m_known->size()))
        return nullptr;
    const KnownNumber &known = (*m_known)[size_t(index)];
    return known.state >= 0 && known.text == word.constData() ? &known : nullptr;
}

QString ReadInterface::commandWord() const
{
    return m_nextCmd && !m_nextCmd->isEmpty() ? m_nextCmd->first() : QString();
}

const QString *ReadInterface::take()
{
    if (!more()) {
        tooFew();
        return nullptr;
    }
    return &m_nextCmd->at(m_arg++);
}

bool ReadInterface::string(QString *text)
{
    const QString *word = take();
    if (!word)
        return false;
    *text = *word;
    return true;
}

const QString *ReadInterface::stringAt()
{
    return take();
}

bool ReadInterface::doubleValue(double *number)
{
    // Saved before take() moves the position on, since the known numbers are indexed like the
    // words.
    const qsizetype index = m_arg;
    const QString *word = take();
    if (!word)
        return false;
    if (const KnownNumber *known = knownAt(index, *word))
        *number = known->state > 0 ? known->number : 0;
    else
        *number = zvq_numericStartOrZero(*word);
    return true;
}

bool ReadInterface::intValue(int *integer)
{
    const QString *word = take();
    if (!word)
        return false;
    *integer = zvq_integerStart(*word);
    return true;
}

namespace {

// "12 " is valid, "12cm" stores 12 but is not valid, and "abc" leaves the number as the caller set
// it.
void scanWholeNumber(QStringView word, double *number, bool *valid)
{
    double value = 0;
    qsizetype end = 0;
    if (!zvq_numericStart(word, &value, &end)) {
        *valid = false;
        return;
    }
    *number = value;
    *valid = zvq_isAllWhite(word.mid(end));
}

} // namespace

bool ReadInterface::doubleValue_isValid(double *number, bool *valid)
{
    const qsizetype index = m_arg;
    const QString *word = take();
    if (!word)
        return false;
    if (const KnownNumber *known = knownAt(index, *word)) {
        // Without a number the caller's value stays, just as scanWholeNumber leaves it.
        if (known->state > 0)
            *number = known->number;
        *valid = known->state == 2;
        return true;
    }
    scanWholeNumber(*word, number, valid);
    return true;
}

bool ReadInterface::doubleValue_isValid_string(double *number, bool *valid, QString *text)
{
    const QString *word = take();
    if (!word)
        return false;
    *text = *word;
    scanWholeNumber(*word, number, valid);
    return true;
}

bool ReadInterface::tooFew()
{
    // The position less one is the number of arguments already taken: after two reads the message
    // says more than 2.
    readError(LocalizedMessage("<%@> command needs more than %d arguments.", {commandWord(), m_arg - 1}));
    return false;
}

void ReadInterface::warnIfTooMany()
{
    if (more())
        readError(LocalizedMessage("Warning: <%@> command has more than expected %d arguments.", {commandWord(), m_arg - 1}));
}

void ReadInterface::readError(const QString &message)
{
    if (m_runServe)
        m_runServe->outputError(message, m_nextCmd);
}

bool ReadInterface::isThreeD() const
{
    return m_runServe && m_runServe->isThreeD();
}

bool ReadInterface::isAxisymmetric() const
{
    return m_runServe && m_runServe->isAxisymmetric();
}
