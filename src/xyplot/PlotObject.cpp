/*
 * Gives plot elements their default behaviour and the common path for changing, saving and
 * restoring colour and line width. The inspector entries changeColor and changeLineWidth go
 * through the setters, which use changeProperty to register the old value, store the new one and
 * post, and then name the undo step. Undo, the next object and the drawn line width are reached
 * through the display list, so an object outside one has no undo and a drawn width of 0. Saved
 * text takes the reverse route through applyCommandLine, which splits a line and hands it to the
 * virtual setCommand.
 */
#include "xyplot/PlotObject.h"

#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotGeometry.h"
#include "xyplot/PlotHeader.h"

#include <QCoreApplication>
#include <QDebug>

#include <charconv>
#include <cmath>

// The notification names start out null, so colour and width changes are neither undoable nor
// posted until a name is set.
PlotObject::PlotObject(int kind)
    : m_ptag(kind)
    , m_color(PlotDefaults::unarchiveColor(QStringLiteral("Object color"), Qt::black))
    , m_objLineWidth(std::abs(float(UserDefaults::standard().doubleForKey(QStringLiteral("Plot line width")))))
{
}

PlotObject::~PlotObject() = default;

void PlotObject::stroke(QPainter &) {}

void PlotObject::strokeMore(QPainter &) {}

QPen PlotObject::selectionPen(bool windowIsMain)
{
    const QColor mark = windowIsMain
        ? PlotDefaults::unarchiveColor(QStringLiteral("Selected object color"), Qt::blue)
        : PlotDefaults::unarchiveColor(QStringLiteral("Background selected object color"), Qt::gray);
    QPen pen(mark, 2);
    // Dash lengths of 1.3 and 1.6 view units, in widths of the 2-unit pen.
    pen.setDashPattern({1.3 / 2, 1.6 / 2});
    return pen;
}

void PlotObject::showSelected(QPainter &, bool)
{
    qInfo("No selection method for object with id %d", m_objId);
}

int PlotObject::objectContainsPoint(const QPointF &) const
{
    return 0;
}

bool PlotObject::changesRange() const
{
    return false;
}

QString PlotObject::transform(int, int, const QString &, int, bool)
{
    return QString();
}

void PlotObject::swapXandY() {}

void PlotObject::convertBandW(int option)
{
    if (!m_header)
        return;
    // Both branches use setColor, so a conversion is undoable like any other colour change. The
    // gray branch starts from the current colour, so a second conversion works on the result of
    // the first.
    if (option == 0)
        setColor(m_header->foreBWColor());
    else
        setColor(PlotHeader::makeGrayColor(m_color, option));
}

void PlotObject::copyObject(QMimeData &) {}

int PlotObject::beginDrag(const QPointF &, QMimeData &)
{
    return -1;
}

void PlotObject::setObjId(int id)
{
    m_objId = id;
}

PlotRange PlotObject::plotRange()
{
    return m_range;
}

void PlotObject::setColor_inRegion(const ColorOrText &color, int region)
{
    // Region 0 means nothing was hit, the same value objectContainsPoint returns for a miss.
    if (region != 0)
        setColor(color);
}

int PlotObject::tabIndex() const
{
    return 3;
}

bool PlotObject::isMoveable() const
{
    return false;
}

bool PlotObject::isNudgeable() const
{
    return false;
}

bool PlotObject::canPopupEdit() const
{
    return false;
}

void PlotObject::controlTextDidChange(TextField, const QString &)
{
    // The base keeps no preview of the typed text; it only arms changeFromEditedField, which
    // ignores a commit while this flag is false.
    m_textPropertyChanged = true;
}

QString PlotObject::textRepresentation(int, bool) const
{
    return QStringLiteral("#setObjColor\t%1\n").arg(ColorStrings::colorAsString(m_color));
}

void PlotObject::setCommand(const QString &word, const QString &argument)
{
    if (word == u"#setObjColor")
        setColor(argument);
    else
        qInfo().noquote() << QStringLiteral("not handled: %1 %2").arg(word, argument);
}

void PlotObject::applyCommandLine(const QString &line)
{
    const qsizetype tab = line.indexOf(u'\t');
    // The second test drops lines made only of tabs and spaces, which do contain a tab but carry
    // no command.
    if (tab < 0 || line.trimmed().isEmpty())
        return;
    // Splitting at the first tab alone keeps later ones in the argument: "#setText", tab, "a",
    // tab, "b" gives the word "#setText" and the argument "a", tab, "b".
    setCommand(line.left(tab), line.mid(tab + 1));
}

namespace {

template <class Number>
QString exactText(Number value)
{
    const QString fixed = QString::asprintf("%f", double(value));
    // The comparison is made in the value's own type, so the float 0.1f keeps "0.100000" although
    // the double behind it differs. 1e-9 prints as "0.000000", reads back as 0 and goes on to the
    // shortest form. NaN and infinities return here as printed, since NaN never equals itself.
    if (Number(fixed.toDouble()) == value || !std::isfinite(value))
        return fixed;
    char buffer[64];
    // Called with the original type, since widening a float first would yield needless digits.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // to_chars writes no terminating zero, so the length must be passed.
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace

QString PlotObject::fileNumber(double value)
{
    return exactText(value);
}

QString PlotObject::fileNumber(float value)
{
    return exactText(value);
}

PlotObject *PlotObject::nextObject() const
{
    return m_header ? m_header->nextObject(this) : nullptr;
}

void PlotObject::setColor(const ColorOrText &color)
{
    changeProperty(&PlotObject::setColor, m_color, color.color(), m_colorChangeNotification);
}

void PlotObject::setObjLineWidth(float width)
{
    // The sign is dropped before storing, so -2 is kept as 2 and the drawn width cannot become
    // negative.
    changeProperty(&PlotObject::setObjLineWidth, m_objLineWidth, std::abs(width), m_lineWidthChangeNotification);
}

float PlotObject::drawLineWidth() const
{
    // The stored width is a percentage, so lines scale with the view: 0.5 on a diagonal of 800
    // units draws 4 units wide.
    return m_header ? m_objLineWidth / 100.0f * m_header->diagonal() : 0.0f;
}

void PlotObject::changeColor(const QColor &color)
{
    setColor(color);
    // Without a notification name setColor registers no undo step, so there is nothing for this
    // name to describe.
    if (!m_colorChangeNotification.isNull())
        setUndoActionName(QStringLiteral("Color Change"));
}

void PlotObject::changeLineWidth(const QString &fieldText)
{
    // Without a notification name the change leaves no undo step to name.
    changeFromEditedField(&PlotObject::setObjLineWidth, fieldText,
                          m_lineWidthChangeNotification.isNull() ? QString() : QStringLiteral("Line Width Change"));
}

UndoManager *PlotObject::undoManager() const
{
    return m_header ? m_header->undoManager() : nullptr;
}

void PlotObject::setUndoActionName(const QString &englishName) const
{
    if (englishName.isNull())
        return;
    if (UndoManager *manager = undoManager())
        manager->setActionName(PlotHeader::localized(englishName));
}

void PlotObject::post(const QString &name) const
{
    // Passes this object as the sender, which lets observers tell apart objects that share a
    // notification name.
    NotificationCenter::defaultCenter().post(name, this);
}
