/*
 * Keeps a text label at an anchor in data units and converts that anchor to view units through the
 * header for drawing, hit tests, moves and measuring. Moves, scripting, transforms, axis swaps and
 * file commands all end in setPt, so each change of position takes the same undoable path. The box
 * and the drawing centre the text on the converted anchor by the same rule, and the selection
 * frame and hit test build on that box. textRepresentation writes the anchor in the form
 * setCommand reads, and the clipboard and drag data carry that same text.
 */
#include "xyplot/PlotText.h"

#include "language/Expression.h"
#include "language/StringHelpers.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotGeometry.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/RaisePower.h"

#include <QMimeData>
#include <QPainter>
#include <QPen>

#include <cmath>

const QString PlotText::PasteboardType = QStringLiteral("application/x-corvanta-plot-text");

PlotText::PlotText(const QString &label)
    : PlotLabels(label, TextKind, Wz::TextColorChanged, Wz::LabelTextChanged, QStringLiteral("Plot text font"),
                 QStringLiteral("Plot text color"))
{
    m_range = PlotRange{};
}

void PlotText::setPt(const QPointF &point)
{
    changeProperty(&PlotText::setPt, m_pt, point, Wz::PlotTextDragged);
}

QPointF PlotText::anchorViewPoint() const
{
    // Without a header there is no mapping, so the data coordinates stand in unconverted as view
    // coordinates.
    return header() ? header()->xfToPix(m_pt.x(), m_pt.y()) : m_pt;
}

void PlotText::moveFrom(const QPointF &fromViewPoint, const QPointF &toViewPoint)
{
    if (!header())
        return;
    // The shift is added in view units and the sum converted back, so the label follows the
    // distance on screen. Only the difference of the two points counts: from (10, 10) to (13, 8)
    // shifts the anchor by (3, -2).
    const QPointF a = anchorViewPoint();
    const QPointF moved(a.x() + float(toViewPoint.x() - fromViewPoint.x()),
                        a.y() + float(toViewPoint.y() - fromViewPoint.y()));
    setPt(header()->pixToPt(moved));
}

std::shared_ptr<PlotText> PlotText::copy() const
{
    auto label = std::make_shared<PlotText>(currentLabel());
    label->setFont(getFont());
    label->setFontSize(fontSize());
    label->setColor(color());
    label->setPt(m_pt);
    return label;
}

QList<double> PlotText::centerPt() const
{
    return PointAsFloatList(m_pt);
}

void PlotText::setCenterPt(const QList<double> &point)
{
    // The current anchor is passed along to supply a coordinate the list leaves out.
    setPt(PointFromList(m_pt, point));
    if (header())
        header()->setRefreshed(false);
}

QList<double> PlotText::textSize() const
{
    if (!header())
        return {0, 0};
    const QSizeF size = attributedForm(currentLabel()).size();
    const QPointF a = anchorViewPoint();
    // The size is the difference of two converted points, so it depends on where the anchor lies
    // when an axis is not linear, and it is negative on an axis whose data values fall as view
    // coordinates grow.
    const QPointF far = header()->pixToPt(QPointF(a.x() + size.width(), a.y() + size.height()));
    return PointAsFloatList(far - m_pt);
}

QRectF PlotText::bounds() const
{
    // Must keep the same centring as stroke, or clicks and the selection frame would miss the
    // drawn text.
    const QSizeF size = attributedForm(currentLabel()).size();
    const QPointF a = anchorViewPoint();
    return QRectF(a.x() - size.width() / 2, a.y() - size.height() / 2, size.width(), size.height());
}

void PlotText::stroke(QPainter &painter)
{
    const AttributedText text = attributedForm(currentLabel());
    const QSizeF size = text.size();
    const QPointF a = anchorViewPoint();
    text.draw(painter, QPointF(a.x() - size.width() / 2, a.y() - size.height() / 2));
}

void PlotText::showSelected(QPainter &painter, bool windowIsMain)
{
    painter.save();
    painter.setPen(selectionPen(windowIsMain));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds());
    painter.restore();
}

int PlotText::objectContainsPoint(const QPointF &viewPoint) const
{
    return bounds().contains(viewPoint) ? 1 : 0;
}

bool PlotText::changesRange() const
{
    return true;
}

PlotRange PlotText::plotRange()
{
    // The extent has no width or height: the size of the text does not count, only its anchor.
    m_range.xmin = m_range.xmax = m_pt.x();
    m_range.ymin = m_range.ymax = m_pt.y();
    return m_range;
}

// An empty result means no error, also when the label is left alone; a text is the message to
// report.
QString PlotText::transform(int axis, int code, const QString &constant, int, bool all)
{
    if (!all)
        return QString();
    // A swap of x and y reaches every object of the plot through swapXandY, which moves the
    // label with the data; swapping here as well would move it back.
    if ((code == 8 && axis == 0) || code > 99 || code == 9)
        return QString();
    VariableTable variables;
    std::optional<Expression> k = PlotHeader::prepareFunction(constant, &variables, std::nullopt, std::nullopt);
    if (!k)
        return PlotHeader::localized(QStringLiteral("The k(x,y) expression is not valid"));
    // k may depend on the position: #x and #y are given the anchor's own coordinates before it is
    // evaluated.
    variables.setValue(QStringLiteral("#x"), zvq_DbleToString(m_pt.x()));
    variables.setValue(QStringLiteral("#y"), zvq_DbleToString(m_pt.y()));
    k->evaluateWith(variables);
    double kValue = 0;
    k->numericValue(&kValue);
    const double h = axis == 0 ? m_pt.x() : m_pt.y();
    double result = h;
    switch (code) {
    case 0: result = h + kValue; break;
    case 1: result = h - kValue; break;
    case 2: result = kValue * h; break;
    // Dividing by zero leaves the coordinate as it was.
    case 3: result = kValue == 0 ? h : h / kValue; break;
    // RaisePower keeps the sign for whole exponents, so -2 to the power 3 gives -8, but a negative
    // base with a fractional exponent gives 0.
    case 4: result = RaisePower(h, kValue); break;
    case 7: result = RaisePower(kValue, h); break;
    case 5:
    // Logarithm to the base |k|: 100 with k = 10 gives 2. A coordinate of zero or below becomes 0.
    case 6: result = h > 0 ? std::log(h) / std::log(std::abs(kValue)) : 0; break;
    default: break;
    }
    // Through the setter, so that undo of the transform moves the label back with the data.
    setPt(axis == 0 ? QPointF(result, m_pt.y()) : QPointF(m_pt.x(), result));
    return QString();
}

void PlotText::swapXandY()
{
    setPt(QPointF(m_pt.y(), m_pt.x()));
}

void PlotText::copyObject(QMimeData &data)
{
    const QString text = textRepresentation(4, false);
    data.setData(PasteboardType, text.toUtf8());
    data.setText(text);
}

int PlotText::beginDrag(const QPointF &mouseViewPoint, QMimeData &data)
{
    // Adding this offset to a later mouse point gives the anchor: anchor (100, 50) and mouse (90,
    // 45) store (10, 5), so the label need not jump to the pointer.
    m_dragOffset = anchorViewPoint() - mouseViewPoint;
    copyObject(data);
    return 0;
}

int PlotText::tabIndex() const
{
    return 3;
}

bool PlotText::isMoveable() const
{
    return true;
}

bool PlotText::isNudgeable() const
{
    return true;
}

QString PlotText::textRepresentation(int version, bool classLabel) const
{
    QString text = classLabel ? QStringLiteral("#beginClass::ZVPlotText\n") : QString();
    // The anchor reads back in single precision: written so that it reads back the same.
    text += QStringLiteral("#setPoint\t%1,%2\n").arg(fileNumber(float(m_pt.x())), fileNumber(float(m_pt.y())));
    // The base class is asked for no class line, because the line for this class has already been
    // written above when wanted.
    return text + PlotLabels::textRepresentation(version, false);
}

void PlotText::setCommand(const QString &word, const QString &argument)
{
    if (word != u"#setPoint") {
        PlotLabels::setCommand(word, argument);
        return;
    }
    // Without a comma the anchor stays put, and parts after the second are ignored. A part that is
    // not a number reads as 0, so "1.5,abc" gives (1.5, 0).
    const QStringList parts = argument.split(u',');
    if (parts.size() >= 2)
        setPt(QPointF(parts[0].trimmed().toFloat(), parts[1].trimmed().toFloat()));
}
