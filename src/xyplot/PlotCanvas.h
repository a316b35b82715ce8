// What a plot's display list needs of the view it is bound to. The plot view implements it;
// the model never sees the widget.
#pragma once

#include <QRectF>
#include <QString>
#include <QVariantMap>

class QObject;
class UndoManager;

class PlotCanvas
{
public:
    /// Suspend states of the view.
    enum SuspendState : int {
        /// Drawing as usual.
        Normal = 0,
        /// A worker fills data sets: no drawing and no undo registration.
        Suspended = 1,
        /// Redraw, then refresh the inspector.
        RedrawThenRefresh = 2,
    };

    /// Views are deleted through this interface.
    virtual ~PlotCanvas() = default;

    /// The view's bounds in view units (y up).
    virtual QRectF bounds() const = 0;
    /// The suspend state (above).
    virtual int suspendState() const = 0;
    /// Sets the suspend state.
    virtual void setSuspendState(int state) = 0;
    /// Asks for a redraw at the next pass of the event loop.
    virtual void setNeedsDisplay() = 0;
    /// The undo manager of the document shown; none when the view shows no document.
    virtual UndoManager *undoManager() const = 0;
    /// Scripts clear the refreshed flag before they change the plot.
    virtual void setRefreshed(bool refreshed) = 0;
    /// The system beep of a refused action.
    virtual void beep() = 0;
    /// The window sheets are shown on; none for modal alerts.
    virtual QObject *window() const = 0;
    /// The document's table reader: imports a data table with the add-data-set settings.
    virtual bool readTable(const QString &text, const QVariantMap &settings) = 0;
    /// Opens the inspector on the tab given (3: the object tab).
    virtual void openInspector(int tab) = 0;
    /// Starts editing the selected object in the inspector.
    virtual void startEditingSelection() = 0;
};
