// An axis title (x title kind 5, y title kind 6, drawn turned upwards): one of the basic
// objects of every plot, and the base of the free text labels.
#pragma once

#include "xyplot/PlotFontObject.h"

#include <QRectF>

class PlotLabels : public PlotFontObject
{
public:
    /// initWithLabel: an axis title with its default font and colour ("Axis title font", "Axis title color").
    PlotLabels(const QString &label, int kind);

    /// The committed label.
    const QString &label() const { return m_label; }
    /// Text being typed in the inspector and not yet committed; null when none.
    const QString &newLabel() const { return m_newLabel; }
    /// Shows typed text without committing it.
    void setNewLabel(const QString &text) { m_newLabel = text; }
    /// The text drawn: the one being typed, else the committed one.
    const QString &currentLabel() const { return m_newLabel.isNull() ? m_label : m_newLabel; }
    /// Commits a label: undoable and posted while a label notification is set; clears `newLabel`.
    void setLabel(const QString &text);
    /// The notification of label changes; none makes them neither undoable nor posted.
    void setLabelChangeNotification(const QString &name) { m_labelChangeNotification = name; }
    /// The notification of label changes.
    const QString &labelChangeNotification() const { return m_labelChangeNotification; }

    /// The size of the committed label in view units.
    double height() const;
    /// The committed label's width in view units.
    double width() const;
    /// The box the title occupies in view units.
    virtual QRectF bounds() const;
    /// Where the title of the given size is drawn.
    QPointF drawPoint(const QSizeF &textSize) const;

    /// Inspector title field (Return): commits the typed text as one undo step.
    void changeAxisTitleText(const QString &fieldText);
    /// In-place editor: commits its text.
    void changeFromPopupField(const QString &editorText);

    /// Draws the title, the y title turned upwards.
    void stroke(QPainter &painter) override;
    /// 1 in the band below (x) or left of (y) the plot rectangle.
    int objectContainsPoint(const QPointF &viewPoint) const override;
    /// An x title becomes a y title and the reverse.
    void swapXandY() override;
    /// 0 for the x title, 1 otherwise.
    int tabIndex() const override;
    /// Titles are edited in place.
    bool canPopupEdit() const override;
    /// Typing in a title field shows at once, without an undo step.
    void controlTextDidChange(TextField field, const QString &text) override;
    /// "#setText", then the font lines.
    QString textRepresentation(int version, bool classLabel) const override;
    /// "#setText"; others to the font object.
    void setCommand(const QString &word, const QString &argument) override;

protected:
    /// For free text labels: the kind, notification names and default keys are theirs.
    PlotLabels(const QString &label, int kind, const QString &colorNotification, const QString &labelNotification,
               const QString &fontKey, const QString &colorKey);

private:
    /// The committed label, with markup.
    QString m_label;
    /// The label being typed; null when none.
    QString m_newLabel;
    /// Posted after a label change; while set, label changes are undoable.
    QString m_labelChangeNotification;
};
