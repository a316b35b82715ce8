/*
 * Keeps an axis title as a committed text plus an optional typed preview, works out where it
 * belongs beside the plot, and draws it. Typing reaches controlTextDidChange, which stores the
 * preview and asks for a redraw; changeAxisTitleText or changeFromPopupField then commits through
 * setLabel, which discards the preview. Both bounds and stroke measure currentLabel and place it
 * with drawPoint, so they follow the preview while it is being typed. Placement needs the display
 * list, because the axis ranges and tick label zones come from there.
 */
#include "xyplot/PlotLabels.h"

#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"

#include <QPainter>

#include <cmath>

PlotLabels::PlotLabels(const QString &label, int kind)
    : PlotLabels(label, kind, Wz::AxisTitleColorChanged, Wz::AxisTitleChanged, QStringLiteral("Axis title font"),
                 QStringLiteral("Axis title color"))
{
}

PlotLabels::PlotLabels(const QString &label, int kind, const QString &colorNotification,
                       const QString &labelNotification, const QString &fontKey, const QString &colorKey)
    : PlotFontObject(kind)
{
    setColorChangeNotification(colorNotification);
    m_labelChangeNotification = labelNotification;
    pickDefaultFont(fontKey, colorKey);
    // Stored directly instead of through setLabel, so construction posts no label change and
    // registers no undo step.
    m_label = label;
    m_range = PlotRange::empty();
}

void PlotLabels::setLabel(const QString &text)
{
    // Must come before the store, because the inverse captures the old text by value. Undoing runs
    // setLabel again, which registers the opposite change in turn.
    if (!m_labelChangeNotification.isNull())
        registerInverse(&PlotLabels::setLabel, m_label);
    m_label = text;
    // Null, not merely empty: currentLabel tests isNull, so a non-null empty string would hide the
    // committed text. Clearing it before the post lets observers read the new label from
    // currentLabel too.
    m_newLabel = QString();
    if (!m_labelChangeNotification.isNull())
        post(m_labelChangeNotification);
}

double PlotLabels::height() const
{
    // Measures the committed text, so unlike bounds the result does not change during typing.
    return attributedForm(m_label).size().height();
}

double PlotLabels::width() const
{
    return attributedForm(m_label).size().width();
}

QRectF PlotLabels::bounds() const
{
    const QSizeF size = attributedForm(currentLabel()).size();
    const QPointF p = drawPoint(size);
    if (ptag() == XAxisTitleKind)
        return QRectF(p.x(), p.y(), size.width(), size.height());
    // The box stays horizontal, centred at the height where the turned text has its middle. With a
    // 100 by 20 text and p = (10, 50), it starts at y = 50 + 40 = 90 and its centre is y = 100,
    // which equals 50 + 100 / 2.
    return QRectF(p.x(), p.y() + (size.width() - size.height()) / 2, size.width(), size.height());
}

QPointF PlotLabels::drawPoint(const QSizeF &textSize) const
{
    PlotHeader *list = header();
    if (!list || (ptag() != XAxisTitleKind && ptag() != YAxisTitleKind))
        return QPointF(0, 0);
    const AxisProps x = list->xAxisProps();
    const AxisProps y = list->yAxisProps();
    // Finds the data value that appears halfway along the axis. On a log axis that is the mean of
    // the exponents: dLogmin 0 and dLogmax 4 give 10^2 = 100, whereas averaging 1 and 10000 would
    // give 5000.5.
    auto middle = [](const AxisProps &a) {
        return a.isLog ? std::pow(10.0, (a.dLogmin + a.dLogmax) / 2) : (a.dmin + a.dmax) / 2;
    };
    // Either pointer is null when the list has no such scale or the element is of another class;
    // tickLabelZone receives it as it is.
    auto *xScale = dynamic_cast<PlotAxisLabels *>(list->findPlotElement(XAxisScaleKind));
    auto *yScale = dynamic_cast<PlotAxisLabels *>(list->findPlotElement(YAxisScaleKind));
    const double w = textSize.width();
    const double h = textSize.height();
    if (ptag() == XAxisTitleKind) {
        const QPointF p = list->xfToPix(middle(x), y.dmin);
        const double z = list->tickLabelZone(xScale, yScale, true);
        // View y grows upwards, so the subtraction moves the title below the axis. With p = (200,
        // 60), w = 80, h = 16 and z = 24, the result is (160, 20); the text then ends at y = 36,
        // leaving 24 units for the tick labels.
        return QPointF(p.x() - w / 2, p.y() - (z + h));
    }
    const QPointF p = list->xfToPix(x.dmin, middle(y));
    const double z = list->tickLabelZone(yScale, xScale, false);
    return QPointF(p.x() - (z + h), p.y() - w / 2);
}

void PlotLabels::changeAxisTitleText(const QString &fieldText)
{
    // Return in an unedited field stops here, so it creates no undo step that changes nothing.
    if (!textPropertyChanged())
        return;
    setTextPropertyChanged(false);
    setLabel(fieldText);
    setUndoActionName(QStringLiteral("Plot Text Change"));
}

void PlotLabels::changeFromPopupField(const QString &editorText)
{
    // Consumes the edit mark, so a later Return in the inspector field does not commit a second
    // time.
    setTextPropertyChanged(false);
    setLabel(editorText);
    setUndoActionName(QStringLiteral("Plot Text Change"));
}

void PlotLabels::stroke(QPainter &painter)
{
    if (ptag() != XAxisTitleKind && ptag() != YAxisTitleKind)
        return;
    const AttributedText text = attributedForm(currentLabel());
    const QSizeF size = text.size();
    const QPointF p = drawPoint(size);
    if (ptag() == XAxisTitleKind) {
        text.draw(painter, p);
        return;
    }
    painter.save();
    painter.rotate(90);
    // After the quarter turn a point (u, v) lands at (-v, u). For p = (10, 50) and height 20 the
    // text is drawn at (50, -30), which lands at (30, 50); its height then extends left to x = 10,
    // and its width runs upwards from y = 50.
    text.draw(painter, QPointF(p.y(), -(p.x() + size.height())));
    painter.restore();
}

int PlotLabels::objectContainsPoint(const QPointF &viewPoint) const
{
    PlotHeader *list = header();
    if (!list)
        return 0;
    const QRectF b = list->viewBounds();
    const QRectF r = list->plotRect();
    // Stays a null rectangle for other kinds, which contains no point, so they report no hit. For
    // titles the whole margin counts, not just the text, and the two bands overlap in the lower
    // left corner.
    QRectF band;
    if (ptag() == XAxisTitleKind)
        band = QRectF(b.x(), b.y(), b.width(), r.y() - b.y());
    else if (ptag() == YAxisTitleKind)
        band = QRectF(b.x(), b.y(), r.x() - b.x(), b.height());
    return band.contains(viewPoint) ? 1 : 0;
}

void PlotLabels::swapXandY()
{
    // Only the kind changes; position and rotation follow because they are derived from ptag at
    // each use.
    swapKinds(XAxisTitleKind, YAxisTitleKind);
}

int PlotLabels::tabIndex() const
{
    return ptag() == XAxisTitleKind ? 0 : 1;
}

bool PlotLabels::canPopupEdit() const
{
    return true;
}

void PlotLabels::controlTextDidChange(TextField field, const QString &text)
{
    // Set before the field test, so typing in a field of type Other still arms
    // changeFromEditedField without touching the preview.
    setTextPropertyChanged(true);
    if (field == TextField::Other)
        return;
    m_newLabel = text;
    if (header())
        header()->setNeedsDisplay();
}

QString PlotLabels::textRepresentation(int version, bool classLabel) const
{
    QString text;
    if (classLabel)
        text = ptag() == XAxisTitleKind ? QStringLiteral("#beginClass::ZVPlotLabelX\n")
                                        : QStringLiteral("#beginClass::ZVPlotLabelY\n");
    // Writes the committed text only; a preview still being typed is not saved.
    text += QStringLiteral("#setText\t%1\n").arg(m_label);
    return text + PlotFontObject::textRepresentation(version, false);
}

void PlotLabels::setCommand(const QString &word, const QString &argument)
{
    if (word == u"#setText")
        setLabel(argument);
    else
        PlotFontObject::setCommand(word, argument);
}
