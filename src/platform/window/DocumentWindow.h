// A window of a document. The first window a document gets is its main window: closing it
// closes the document (asking first when there are unsaved changes), and when the document
// closes, every window of it closes with it.
#pragma once

#include "platform/Document.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include <vector>


class DocumentWindow : public QMainWindow
{
    Q_OBJECT
public:
    /// A window of `document`; the first one made for a document becomes its main window. The
    /// window deletes itself once closed.
    explicit DocumentWindow(Document *document, QWidget *parent = nullptr);
    ~DocumentWindow() override;

    Document *document() const { return m_document; }
    bool isMainWindow() const { return m_main; }

    /// The windows of a document, its main window first.
    static std::vector<DocumentWindow *> windowsOf(const Document *document);
    /// The main window of a document; null when it has none (yet or any more).
    static DocumentWindow *mainWindowOf(const Document *document);

    /// Restores the window's frame saved under `name` and saves it there when the window closes.
    void setFrameAutosaveName(const QString &name);

    /// Adds the menus of this kind of window to the window's menu bar, after the application's
    /// File and Edit menus; the base adds none.
    virtual void addDocumentMenus(QMenuBar *bar) { Q_UNUSED(bar) }

    /// Closes the window without asking about unsaved changes (the document closes anyway).
    void closeWithoutAsking();

    /// The answers of the unsaved-changes alert: save, cancel or discard.
    enum CloseAnswer { CloseSave, CloseCancel, CloseDiscard };
    /// Asks whether the unsaved changes of the document are to be saved; answers at once with
    /// CloseDiscard when there are none. Saving an untitled document asks for a path.
    static CloseAnswer askToSave(Document *document, QWidget *window);
    /// Saves the document, asking for a path when it has no file or `askForPath` (Save As);
    /// false when cancelled or when the save failed (after an alert).
    static bool saveWithPanel(Document *document, bool askForPath = false);

signals:
    /// The window is about to close for good.
    void windowWillClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    /// Whether the window may close now; the base asks about unsaved changes for a main window.
    virtual bool windowShouldClose();

private:
    void updateTitle();

    QPointer<Document> m_document;
    QString m_autosaveName;
    bool m_main = false;
    bool m_closing = false;
    bool m_skipQuestion = false;
};
