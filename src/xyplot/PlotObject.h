// The base of every element of an x-y plot (data sets, shapes, text, axis scales, frame): kind,
// id, colour and line width, the link to the display list, free context values, the virtual
// interface the display list, view, inspector, clipboard and plot file use, and the one
// mechanism behind every undoable property: register the inverse, store, notify.
#pragma once

#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "xyplot/ColorOrText.h"
#include "xyplot/PlotRange.h"

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

class PlotHeader;
class QMimeData;
class QPainter;

class PlotObject : public std::enable_shared_from_this<PlotObject>
{
public:
    /// Kind codes (`ptag`).
    enum Kind : int {
        DataSetKind = 0,
        FrameKind = 1,
        XAxisScaleKind = 2,
        YAxisScaleKind = 3,
        TextKind = 4,
        XAxisTitleKind = 5,
        YAxisTitleKind = 6,
        ShapeKind = 7,
    };
    /// The inspector text fields whose typing a text object shows at once.
    enum class TextField { Other, TextLabel, XAxisTitle, YAxisTitle };

    /// defaultInit: the kind, the line width "Plot line width" and the colour "Object color".
    explicit PlotObject(int kind);
    /// Objects are deleted through the base.
    virtual ~PlotObject();
    PlotObject(const PlotObject &) = delete;
    PlotObject &operator=(const PlotObject &) = delete;

    // ---- the virtual interface, in the order the display list's users rely on

    /// Draws the object into a painter in view units with y up.
    virtual void stroke(QPainter &painter);
    /// The second drawing pass, above every object's stroke (symbols, error bars).
    virtual void strokeMore(QPainter &painter);
    /// Draws the selection mark; `windowIsMain` chooses its colour.
    virtual void showSelected(QPainter &painter, bool windowIsMain);
    /// A non-zero region code when the view point hits the object.
    virtual int objectContainsPoint(const QPointF &viewPoint) const;
    /// Whether the extent counts in the plot's data range.
    virtual bool changesRange() const;
    /// Applies a data transform; none, or the error text.
    virtual QString transform(int axis, int code, const QString &constant, int otherId, bool all);
    /// Exchanges the roles of x and y.
    virtual void swapXandY();
    /// Black and white (option 0) or gray-scale conversion with the scale style of the option.
    virtual void convertBandW(int option);
    /// Writes the object to the clipboard data; the base writes nothing.
    virtual void copyObject(QMimeData &data);
    /// Starts a drag at the mouse's view point, writing what is dragged into `data`; 0 when the
    /// object drags itself, -1 when the view drags the whole plot.
    virtual int beginDrag(const QPointF &mouseViewPoint, QMimeData &data);
    virtual void setObjId(int id);
    /// The extent of the object, as the data range uses it.
    virtual PlotRange plotRange();
    /// Colours one region of the object (region 0: none).
    virtual void setColor_inRegion(const ColorOrText &color, int region);
    /// The inspector tab: 0 x axis, 1 y axis, 2 frame, 3 object.
    virtual int tabIndex() const;
    /// May change place in the drawing order.
    virtual bool isMoveable() const;
    /// May move with the arrow keys.
    virtual bool isNudgeable() const;
    /// May be edited in place.
    virtual bool canPopupEdit() const;
    /// An inspector text field bound to the object was typed in.
    virtual void controlTextDidChange(TextField field, const QString &text);
    /// The object's lines of the plot document text.
    virtual QString textRepresentation(int version, bool classLabel) const;
    /// Applies one command line of the plot document text.
    virtual void setCommand(const QString &word, const QString &argument);
    /// Applies one line of a block of the plot document text or the clipboard: the word before
    /// the first tab, and all after it as the argument (a label holding a tab comes back whole).
    /// A line without a tab is skipped.
    void applyCommandLine(const QString &line);

    // ---- accessors

    /// The kind code.
    int ptag() const { return m_ptag; }
    /// Changes the kind code (x and y roles).
    void setPtag(int ptag) { m_ptag = ptag; }
    /// The id within the display list.
    int objId() const { return m_objId; }
    /// The main colour.
    const QColor &color() const { return m_color; }
    /// Line width in percent of the view diagonal.
    float objLineWidth() const { return m_objLineWidth; }
    /// The display list that owns the object; none until added.
    PlotHeader *header() const { return m_header; }
    /// Links the object to a display list (or none).
    void setHeader(PlotHeader *header) { m_header = header; }
    /// The next object of the display list; none for the last or outside a list.
    PlotObject *nextObject() const;
    /// The extent in data units.
    const PlotRange &range() const { return m_range; }
    /// The extent's lowest x.
    double objectXmin() const { return m_range.xmin; }
    /// The extent's highest x.
    double objectXmax() const { return m_range.xmax; }
    /// The extent's lowest y.
    double objectYmin() const { return m_range.ymin; }
    /// The extent's highest y.
    double objectYmax() const { return m_range.ymax; }
    /// An inspector text field bound to the object was edited.
    bool textPropertyChanged() const { return m_textPropertyChanged; }
    /// Marks a text field edited (or consumed).
    void setTextPropertyChanged(bool changed) { m_textPropertyChanged = changed; }
    /// The colour notification; none when colour changes are not undoable.
    const QString &colorChangeNotification() const { return m_colorChangeNotification; }
    /// Sets the colour notification.
    void setColorChangeNotification(const QString &name) { m_colorChangeNotification = name; }
    /// The line width notification; none when not undoable.
    const QString &lineWidthChangeNotification() const { return m_lineWidthChangeNotification; }
    /// Sets the line width notification.
    void setLineWidthChangeNotification(const QString &name) { m_lineWidthChangeNotification = name; }

    /// A context value (none when absent).
    QVariant contextObjectForKey(const QString &key) const { return m_context.value(key); }
    /// Stores a context value under a key.
    void setContextObject(const QVariant &value, const QString &key) { m_context.insert(key, value); }
    /// All context values.
    const QVariantMap &context() const { return m_context; }

    // ---- properties

    /// Undoable and posted when the object has a colour notification name.
    void setColor(const ColorOrText &color);
    /// Stores the absolute value; undoable and posted when there is a line width notification name.
    void setObjLineWidth(float width);
    /// The line width in view units (0 without a display list).
    float drawLineWidth() const;

    /// Inspector colour well.
    void changeColor(const QColor &color);
    /// Inspector line width field: acts only after the field was edited.
    void changeLineWidth(const QString &fieldText);

    /// The undo manager of the document showing the display list; none without one.
    UndoManager *undoManager() const;
    /// Names the current undo action, looked up in the "WzLocalize" table; none names nothing.
    void setUndoActionName(const QString &englishName) const;
    /// Posts a notification with this object as its object.
    void post(const QString &name) const;

    /// The dashed pen of selection marks, in the main or the background window's colour.
    static QPen selectionPen(bool windowIsMain);

    /// "true" or "false".
    static QString trueOrFalse(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }
    /// A number of the plot document text: "%f" (six decimals) when that reads back as the same
    /// value, else the shortest text that does, so that small and precise values are not lost.
    static QString fileNumber(double value);
    /// The same for a value kept in single precision (read back as a float).
    static QString fileNumber(float value);
    /// A flag of the plot document text: "true" in any letter case.
    static bool isTrueText(const QString &text) { return text.trimmed().compare(u"true", Qt::CaseInsensitive) == 0; }

protected:
    /// The one way an undoable property changes: registers `setter` with the old value as the
    /// inverse, stores the value, posts `notification`. A null notification name means neither
    /// undo nor notification. The undo step holds the object alive.
    template <class Self, class T, class Arg>
    void changeProperty(void (Self::*setter)(Arg), T &field, std::type_identity_t<T> value, const QString &notification)
    {
        if (!notification.isNull())
            registerInverse(setter, T(field));
        field = std::move(value);
        if (!notification.isNull())
            post(notification);
    }
    /// A fill colour whose alpha moves into its own transparency property: that property is set
    /// first (its own undo step) when it differs, and the colour is stored opaque.
    template <class Self>
    void changeFillColor(void (Self::*setter)(const ColorOrText &), QColor &field, const QColor &color,
                         void (Self::*setTransparency)(double), double transparency, const QString &notification)
    {
        const double t = 1 - color.alphaF();
        if (t != transparency)
            (static_cast<Self *>(this)->*setTransparency)(t);
        QColor stored = color;
        if (t != 0)
            stored.setAlphaF(1);
        changeProperty(setter, field, stored, notification);
    }
    /// An inspector text field's number through `setter`, only when the field was edited since
    /// the last change; then names the undo step.
    template <class Self>
    void changeFromEditedField(void (Self::*setter)(float), const QString &fieldText, const QString &actionName,
                               bool absolute = false)
    {
        if (!m_textPropertyChanged)
            return;
        m_textPropertyChanged = false;
        const float value = fieldText.trimmed().toFloat();
        (static_cast<Self *>(this)->*setter)(absolute ? std::abs(value) : value);
        setUndoActionName(actionName);
    }
    /// Exchanges two kind codes (the x and y roles of an axis object).
    void swapKinds(int a, int b)
    {
        if (m_ptag == a)
            m_ptag = b;
        else if (m_ptag == b)
            m_ptag = a;
    }
    /// Registers `setter(old)` as the inverse of a change about to be made.
    template <class Self, class T, class Arg>
    void registerInverse(void (Self::*setter)(Arg), T old)
    {
        UndoManager *manager = undoManager();
        if (!manager || !manager->isUndoRegistrationEnabled())
            return;
        std::shared_ptr<Self> self = selfAs<Self>();
        if (!self)
            return;
        manager->registerUndo([self, setter, old]() { ((*self).*setter)(old); });
    }
    template <class Self>
    /// The shared handle of this object as its own class; none before it is shared.
    std::shared_ptr<Self> selfAs()
    {
        std::shared_ptr<PlotObject> self = weak_from_this().lock();
        return std::static_pointer_cast<Self>(self);
    }

    /// The extent; the subclasses maintain it.
    PlotRange m_range;

private:
    friend class PlotHeader;
    /// Kind code.
    int m_ptag;
    /// Id within the display list; -1 until added.
    int m_objId = -1;
    /// Main colour.
    QColor m_color;
    /// Line width in percent of the view diagonal; never negative.
    float m_objLineWidth = 0;
    /// The owning display list; a plain back link.
    PlotHeader *m_header = nullptr;
    /// Free values ("#setkey:" rows of a data table).
    QVariantMap m_context;
    /// An inspector text field bound to the object was edited since the last change.
    bool m_textPropertyChanged = false;
    /// Posted after a colour change; none: colour changes are neither posted nor undoable.
    QString m_colorChangeNotification;
    /// Posted after a line width change; none: neither posted nor undoable.
    QString m_lineWidthChangeNotification;
};
