// The window of a plot document: the plot view, the toolbar (with the "Add Shape" button and
// its delayed pop-up), the size and mouse read-outs and the plot menu.
#pragma once

#include "platform/window/DocumentWindow.h"

#include <QHash>
#include <QPointer>
#include <QSize>

#include <utility>

class PlotDocument;
class PlotView;
class QAction;
class QFontDialog;
class QLabel;
class QToolBar;
class QToolButton;

class PlotWindow : public DocumentWindow
{
    Q_OBJECT
public:
    explicit PlotWindow(PlotDocument *document);
    ~PlotWindow() override;

    PlotDocument *plotDocument() const { return m_plot; }
    PlotView *plotView() const { return m_view; }
    /// The toolbar "plotToolBar".
    QToolBar *toolBar() const { return m_toolBar; }
    /// The "AddArrow" button with its shape menu.
    QToolButton *addArrowButton() const { return m_addArrow; }
    /// The shared font dialog of this window, made on first use.
    QFontDialog *fontPanel();

    void addDocumentMenus(QMenuBar *bar) override;
    /// Sizes the window so that the plot view gets `viewSize`.
    void fitViewTo(const QSize &viewSize);

protected:
    void changeEvent(QEvent *event) override;

private:
    /// Every allowed item, each made by the document or else by the window, shown as the user
    /// last chose (the document's default items at first).
    void setupToolBar();
    /// The name of an item in the customise dialog; empty for the platform's items.
    static QString toolBarItemLabel(const QString &id);
    void addStandardItem(const QString &id);
    void addShapeButton();
    /// A toolbar item of two read-out fields, one above the other.
    std::pair<QLabel *, QLabel *> addReadouts(const QString &id, const QString &tip, const QString &first,
                                              const QString &second);

    PlotDocument *m_plot;
    PlotView *m_view = nullptr;
    QToolBar *m_toolBar = nullptr;
    QToolButton *m_addArrow = nullptr;
    QPointer<QFontDialog> m_fontPanel;
    /// The plot size read with the document, until the window's menus are in place.
    QSize m_savedViewSize;
    /// The toolbar's items, made once, and the user's choice of them.
    class ToolbarItemSet *m_items = nullptr;
};
