/*
 * Ties windows to documents: a list of all living windows tells which ones show a document, and
 * the first of them is its main window. Closing the main window asks about unsaved changes, saves
 * if wanted, and then closes the document through DocumentController. The document's closing
 * signal in turn closes the remaining windows without a question. Title and modified mark follow
 * the document's signals.
 */
#include "platform/window/DocumentWindow.h"

#include "platform/Alerts.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/window/WindowFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace {

// Holds plain pointers without owning them; the constructor adds each window and the destructor
// removes it.
std::vector<DocumentWindow *> &allWindows()
{
    static std::vector<DocumentWindow *> windows;
    return windows;
}

} // namespace

DocumentWindow::DocumentWindow(Document *document, QWidget *parent)
    : QMainWindow(parent)
    , m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Asked before this window joins the list, so only windows already there count. A window
    // opened after the main one began closing becomes main itself.
    m_main = mainWindowOf(document) == nullptr;
    allWindows().push_back(this);
    WindowFrame::keepOnScreen(this);
    if (!document)
        return;
    updateTitle();
    connect(document, &Document::filePathChanged, this, &DocumentWindow::updateTitle);
    connect(document, &Document::editedChanged, this, [this](bool edited) { setWindowModified(edited); });
    connect(document, &Document::closing, this, &DocumentWindow::closeWithoutAsking);
}

DocumentWindow::~DocumentWindow()
{
    auto &windows = allWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

std::vector<DocumentWindow *> DocumentWindow::windowsOf(const Document *document)
{
    std::vector<DocumentWindow *> found;
    for (DocumentWindow *w : allWindows()) {
        // Windows without a document hold null, so a null argument must match nothing rather than
        // all of them.
        if (document && w->m_document == document && !w->m_closing)
            found.push_back(w);
    }
    // Puts the main window first and keeps the others in the order they were created.
    std::stable_partition(found.begin(), found.end(), [](DocumentWindow *w) { return w->m_main; });
    return found;
}

DocumentWindow *DocumentWindow::mainWindowOf(const Document *document)
{
    for (DocumentWindow *w : allWindows()) {
        if (document && w->m_document == document && w->m_main && !w->m_closing)
            return w;
    }
    return nullptr;
}

void DocumentWindow::setFrameAutosaveName(const QString &name)
{
    m_autosaveName = name;
    // The frame is restored at once but saved only when a close goes through; with an empty name
    // closing saves nothing.
    WindowFrame::restore(this, name);
}

void DocumentWindow::closeWithoutAsking()
{
    m_skipQuestion = true;
    close();
}

void DocumentWindow::updateTitle()
{
    if (m_document) {
        // Qt shows its modified mark in place of [*] while the window is modified, and nothing
        // otherwise.
        setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
        setWindowModified(m_document->isDocumentEdited());
    }
}

// Only the main window asks, since closing another one leaves the document open.
bool DocumentWindow::windowShouldClose()
{
    if (!m_main || m_skipQuestion || !m_document)
        return true;
    switch (askToSave(m_document, this)) {
    case CloseSave:
        // A cancelled panel or a failed save answers false, so the window stays open and the
        // changes are kept.
        return saveWithPanel(m_document);
    case CloseCancel:
        return false;
    case CloseDiscard:
        break;
    }
    return true;
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // A second close, such as one set off by the document's closing signal, is accepted without
    // saving the frame or emitting again.
    if (m_closing) {
        event->accept();
        return;
    }
    if (!windowShouldClose()) {
        event->ignore();
        return;
    }
    // Set before the signal and closeDocument, as both can lead back here; from now on windowsOf
    // and mainWindowOf pass over this window.
    m_closing = true;
    if (!m_autosaveName.isEmpty())
        WindowFrame::save(this, m_autosaveName);
    emit windowWillClose();
    event->accept();
    if (m_main && m_document) {
        // Closing the main window closes the document, which closes the other windows.
        Document *document = m_document;
        // Cleared before the call, so that updateTitle and changeEvent no longer touch a document
        // that is being closed.
        m_document = nullptr;
        DocumentController::shared().closeDocument(document);
    }
}

void DocumentWindow::changeEvent(QEvent *event)
{
    // ActivationChange also comes when the window loses activation, hence the check that it is the
    // active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_document)
        DocumentController::shared().setCurrentDocument(m_document);
    QMainWindow::changeEvent(event);
}

DocumentWindow::CloseAnswer DocumentWindow::askToSave(Document *document, QWidget *window)
{
    // With nothing to save the answer is to discard, which lets the close go on without an alert.
    if (!document || !document->isDocumentEdited())
        return CloseDiscard;
    auto tr = [](const char *text) { return QCoreApplication::translate("DocumentWindow", text); };
    AlertRequest request;
    request.message = tr("Do you want to save the changes made to the document “%1”?").arg(document->displayName());
    request.informativeText = tr("Your changes will be lost if you don’t save them.");
    // The order matters: the switch below reads the first button as save and the third as discard.
    // Any other code, the second button's included, cancels, so an unexpected answer loses no
    // changes.
    request.buttons = {tr("Save"), tr("Cancel"), tr("Don’t Save")};
    request.style = AlertStyle::Warning;
    Q_UNUSED(window)
    switch (Alerts::runModal(request)) {
    case AlertFirstButtonReturn:
        return CloseSave;
    case AlertThirdButtonReturn:
        return CloseDiscard;
    default:
        return CloseCancel;
    }
}

bool DocumentWindow::saveWithPanel(Document *document, bool askForPath)
{
    QString path = document->filePath();
    if (askForPath || path.isEmpty()) {
        PanelRequest request;
        request.title = QCoreApplication::translate("DocumentWindow", "Save");
        request.fileName = document->displayName();
        // Only the type's first extension is offered; a type without extensions gives an empty
        // list.
        if (const DocumentType *type = DocumentController::shared().typeNamed(document->fileType()))
            request.extensions = type->extensions.mid(0, 1);
        path = Alerts::runSavePanel(request);
        if (path.isEmpty())
            return false;
    }
    const QString error = document->saveAs(path);
    // Success is a null string, not merely an empty one: an error without text still counts as a
    // failure.
    if (!error.isNull()) {
        Alerts::runModal({QCoreApplication::translate("DocumentWindow", "The document could not be saved."), error, {},
                          AlertStyle::Warning});
        return false;
    }
    DocumentController::shared().noteNewRecentDocument(document->filePath());
    return true;
}
