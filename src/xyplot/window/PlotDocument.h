// The document of a general x-y plot: its display list, its window with the plot view and the
// toolbar, copy, cut, paste and delete of plot objects, PDF export, data export, printing, the
// font panel, the plot size in the user's units and its own alert functions. Reading and writing
// the plot file come with the plot file format; until then a plot starts empty.
#pragma once

#include "platform/Alerts.h"
#include "platform/Document.h"
#include "xyplot/PlotArchive.h"
#include "xyplot/PlotPrintSettings.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class PlotHeader;
class PlotObject;
class PlotView;
class PlotWindow;
class QMimeData;
class QToolBar;
class QWidget;

class PlotDocument : public Document
{
    Q_OBJECT
public:
    /// The document type name of a general plot.
    static const QString TypeName;
    /// The extension of plot files.
    static const QString FileExtension;

    PlotDocument(QObject *parent = nullptr);
    ~PlotDocument() override;

    /// Makes (once) and shows the plot window of a plot document.
    static void showWindowFor(Document *document);

    /// The display list (owned).
    PlotHeader *plotObjects() const { return m_plotObjects.get(); }
    /// The plot view; none until the window exists.
    PlotView *plotView() const;
    /// The plot window; none until made.
    PlotWindow *window() const;
    /// Binds the display list to the window's view (the window's set-up).
    void attachWindow(PlotWindow *window, PlotView *view);
    /// The window has made its view and toolbar; subclasses start their work here.
    virtual void windowControllerDidLoadNib(PlotWindow *window) { Q_UNUSED(window) }

    // ---- toolbar

    /// The identifiers the toolbar may show ("NSToolbarFlexibleSpaceItem" and the like for
    /// spaces and separators).
    virtual QStringList toolbarAllowedItemIdentifiers() const;
    /// The identifiers of a new window's toolbar, in order.
    virtual QStringList toolbarDefaultItemIdentifiers() const;
    /// A subclass adds its own item for an identifier to the toolbar and answers true; false
    /// leaves the item to the window.
    virtual bool setCustomItem(QToolBar *toolBar, const QString &identifier);

    // ---- size display

    /// A length in points in the display units ("Dimension units": 0 inches, 1 centimetres,
    /// 2 millimetres, else points).
    static double sizeInUnits(double points);
    /// The number format of the size fields for the current units ("0.00;0.00;-0.00", ...).
    static QString sizeNumberFormat();
    /// A number written with the size fields' format.
    static QString formatSize(double points);
    /// The live-resize format: "%.2f X %.2f (%.2f)" and the like.
    static QString liveFormat();
    /// Forgets the cached units (after the user changed "Dimension units").
    static void resetDisplayUnits();
    /// Fills the size fields with the view's size.
    void showSize();
    /// The fields the view and the size display write into (set by the window).
    void setSizeFields(QLabel *width, QLabel *height) { m_showXSize = width, m_showYSize = height; }
    void setLocationFields(QLabel *x, QLabel *y) { m_showXLoc = x, m_showYLoc = y; }
    QLabel *showXLoc() const { return m_showXLoc; }
    QLabel *showYLoc() const { return m_showYLoc; }
    QLabel *showXSize() const { return m_showXSize; }
    QLabel *showYSize() const { return m_showYSize; }

    // ---- adding objects

    void addPlotText();
    /// Tag 0 arrow, 1 double arrow, 2 rectangle, 3 oval, 4 line.
    void addPlotArrow(int tag);
    /// The add-data-set sheet's default: a placeholder data set inside the axis limits.
    void addDataSet();
    /// 1 to front, 2 forward, 3 backward, 4 to back; marks the document changed when it moved.
    void arrangeObject(int code);
    /// The inspector's data set pop-ups: -1 nothing, -2 no selection, else the data set with that id.
    void selectPlotArray(int tag);

    // ---- import

    /// Imports one table file chosen in an open panel.
    void importPlotData();
    /// The table reader; false with "error" in `info` when the text holds no table.
    bool readTable(const QString &text, QVariantMap &info);
    /// The critical alert of a file that is not a plot table (info's "error", when given).
    void badImportFile(const QVariantMap *info);

    // ---- clipboard

    void copy();
    void cut();
    /// Removes the selection; beeps without one.
    void deleteSelection();
    /// The undoable remove, named after the object's kind.
    void removePlotElement(PlotObject *object);
    /// Pastes a label, a shape, a one-line text (a label) or a table from the clipboard.
    void paste();
    /// Pastes from given clipboard data (the general clipboard's in `paste`).
    void pasteFrom(const QMimeData &data);

    // ---- export and print

    /// Asks for a path and writes the plot as PDF.
    void saveGraphics();
    /// Writes the PDF of the whole view; none, or the alert detail of the failure.
    QString writePdf(const QString &path);
    /// Asks for a path and writes all data sets as one table.
    void exportData();
    /// Writes the merged data table; false after an alert.
    bool writeData(const QString &path);
    /// The text a save writes.
    QByteArray dataOfTypeForTest() const { return dataOfType(TypeName, nullptr); }
    /// Installs the print settings and objects of an archived plot (ids given afresh) and sizes
    /// the window, when there is one, to the plot's saved size.
    void setDisplayList(const PlotArchive::Contents &contents);
    /// The page and printer settings kept in the file.
    const PlotPrintSettings &printSettings() const { return m_printSettings; }
    void setPrintSettings(const PlotPrintSettings &settings) { m_printSettings = settings; }
    /// Prints the view through the print panel, or into a PDF file without one.
    bool print(const QString &pdfPath = QString());

    // ---- inspector and fonts

    /// Asks for the shared inspector (a later window; the request goes unanswered until then).
    void openInspector();
    /// Fills the shared inspector, when there is one, for this plot.
    void fillInspector();
    /// Shows the object (none: no object) in the inspector when it exists.
    void setInspectorObject(PlotObject *object);
    /// "WzFontPanelForObject": the font dialog for the object's font.
    void fontPanelRequest(PlotObject *object);
    /// Sets the remembered object's font ("Plot Font Change").
    void changeWzFont(const QFont &font);

    /// The error a script command sees for the last failed action: code and message.
    void returnError(int code, const QString &message);
    int lastErrorCode() const { return m_errorCode; }
    const QString &lastErrorMessage() const { return m_errorMessage; }

    // ---- alerts, the same as the application's

    static void criticalAlert(const QString &message, const QString &detail = QString(), QObject *window = nullptr);
    static void infoAlert(const QString &message, const QString &detail, QObject *window);
    /// Style 1 informational, 2 critical; `done` gets the button code.
    static void simpleOKAlert(const QString &message, const QString &detail, QObject *window, int style,
                              std::function<void(int)> done = {});
    static int runInfoAlert(const QString &message, const QString &detail, const QString &defaultButton = QString(),
                            const QString &alternate = QString(), const QString &other = QString());
    static int runCriticalAlert(const QString &message, const QString &detail, const QString &defaultButton = QString(),
                                const QString &alternate = QString(), const QString &other = QString());

    /// Applies the command lines of a label or shape block (tab between word and argument); the
    /// class label line and the anchor line are skipped: a dropped or pasted copy gets its own place.
    static void applyCommandBlock(PlotObject &object, const QString &block);

    /// A user-visible text of the plot window ("WzLocalize").
    static QString localized(const QString &english);

signals:
    /// The inspector should open (nothing answers until it exists).
    void inspectorRequested();
    /// The inspector should show an object (none: no object).
    void inspectorObjectChanged(PlotObject *object);

protected:
    QByteArray dataOfType(const QString &type, QString *error) const override;
    /// The plot document text, read into the basic objects.
    bool readFromData(const QByteArray &data, const QString &type, QString *error) override;
    /// A "wzplt" file is plot document text or, when it does not begin as text, an archived plot.
    bool readFromPath(const QString &path, const QString &type, QString *error) override;

private:
    /// The beep of a refused command.
    void beep() const;
    /// A window shown already gets the plot size read with the document.
    void fitWindowToSavedSize();
    /// The in-place editor is saved and removed before every command that changes the plot.
    void removePopupField();
    /// A new label or shape from a clipboard block of command lines.
    void pasteLabel(const QString &block);
    void pasteShape(const QString &block);

    std::unique_ptr<PlotHeader> m_plotObjects;
    /// The page and printer settings saved with the document.
    PlotPrintSettings m_printSettings;
    QPointer<PlotWindow> m_window;
    QPointer<PlotView> m_plotView;
    QPointer<QLabel> m_showXSize;
    QPointer<QLabel> m_showYSize;
    QPointer<QLabel> m_showXLoc;
    QPointer<QLabel> m_showYLoc;
    /// The object whose font the font dialog edits; not owned.
    std::weak_ptr<PlotObject> m_fontObject;
    /// The panel is being set to the object's font: its signal is no choice of the user.
    bool m_showingFont = false;
    int m_errorCode = 0;
    QString m_errorMessage;
};
