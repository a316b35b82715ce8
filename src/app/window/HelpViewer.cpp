/*
 * Shows the pages of the help book in a dialog and handles its links, history, search and find
 * bar. The browser's source is the shared state: showPage, followLink, showResult and the history
 * buttons change it, and its sourceChanged signal clears the search highlights. Typing in the
 * search field refills the result list, and choosing a row leads to showResult. That method loads
 * the page first and highlights afterwards, since the other order would lose the marks.
 */
#include "app/window/HelpViewer.h"

#include "app/ExternalOpener.h"
#include "app/HelpBook.h"
#include "platform/window/TextEditFinder.h"
#include "platform/window/TextFindBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The result list's rows keep the path of their page.
constexpr int PathRole = Qt::UserRole;

} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
    , m_searchField(new QLineEdit(this))
    , m_results(new QListWidget(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr(HelpBook::bookName));
    setModal(false);
    // Every link passes through followLink, so no address outside the book is fetched here.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);

    auto *back = new QPushButton(tr("Back"), this);
    auto *forward = new QPushButton(tr("Forward"), this);
    auto *home = new QPushButton(tr("Index"), this);
    // Both start disabled, as a new browser has no history; the availability signals below switch
    // them from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, this, [this] { showPage(HelpBook::indexPath(), QString()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // The buttons must not take Return from the search field.
    for (QPushButton *button : {back, forward, home})
        button->setAutoDefault(false);

    m_searchField->setObjectName(QStringLiteral("helpSearch"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMinimumWidth(220);
    // textChanged also fires when the clear button empties the field, which hides the result list
    // again.
    connect(m_searchField, &QLineEdit::textChanged, this, &HelpViewer::search);
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        // A disabled first row is the "No pages found" note, so Return does nothing then. With no
        // current row currentRow is -1, and the maximum turns it into row 0.
        if (m_results->count() > 0 && (m_results->item(0)->flags() & Qt::ItemIsEnabled))
            showResult(std::max(0, m_results->currentRow()));
    });

    m_results->setObjectName(QStringLiteral("helpResults"));
    m_results->hide();
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { showResult(m_results->row(item)); });
    // One click can raise both signals on some desktops; the second showResult then finds the page
    // already loaded and only renews the highlights.
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { showResult(m_results->row(item)); });

    // A page shown by a link, Back, Forward or Index is no search result: its highlights go.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { m_browser->setExtraSelections({}); });

    auto *findBar = new TextFindBar(this);
    findBar->hide();
    m_finder = new TextEditFinder(m_browser, findBar);
    // The dialog has no menu, so the actions are added to the dialog itself to make their
    // shortcuts work. The slot may be a lambda or a member of the finder.
    auto addFindAction = [this](QKeySequence::StandardKey key, auto slot) {
        auto *action = new QAction(this);
        action->setShortcuts(key);
        connect(action, &QAction::triggered, m_finder, slot);
        addAction(action);
    };
    addFindAction(QKeySequence::Find, [this] { m_finder->openBar(); });
    addFindAction(QKeySequence::FindNext, &TextEditFinder::findNext);
    addFindAction(QKeySequence::FindPrevious, &TextEditFinder::findPrevious);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    buttons->addWidget(m_searchField);
    // Browser and find bar share one pane, so the bar opens under the page and not under the
    // result list.
    auto *page = new QWidget(this);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(m_browser, 1);
    pageLayout->addWidget(findBar);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_results);
    splitter->addWidget(page);
    // The result list takes no share of extra width; a wider window gives it to the page.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 640});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(900, 640);
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::showPage(const QString &path, const QString &anchor)
{
    QUrl url = HelpBook::fileUrl(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
    show();
    // show does nothing for a viewer that is already open, perhaps behind other windows, so it is
    // also raised and activated.
    raise();
    activateWindow();
}

void HelpViewer::followLink(const QUrl &link)
{
    // Relative links count from the page shown: on /book/a/b.html, "c.html" becomes /book/a/c.html
    // and "#top" stays on the same page.
    const QUrl url = m_browser->source().resolved(link);
    if (url.isLocalFile())
        m_browser->setSource(url);
    else
        ExternalOpener::openUrl(url);
}

void HelpViewer::search(const QString &query)
{
    m_results->clear();
    // A query of which no words remain counts as empty: the list is cleared and hidden.
    const QStringList words = HelpBookSearch::words(query);
    m_results->setVisible(!words.isEmpty());
    if (words.isEmpty())
        return;
    // Created at the first real query and kept for later ones, so a viewer used only for reading
    // never builds it.
    if (!m_search)
        m_search = std::make_unique<HelpBookSearch>(HelpBook::folder());
    const QList<HelpBookSearch::Hit> hits = m_search->find(query);
    for (const HelpBookSearch::Hit &hit : hits) {
        auto *item = new QListWidgetItem(hit.title, m_results);
        item->setData(PathRole, hit.path);
        item->setToolTip(tr("%n matches", nullptr, hit.count));
    }
    if (hits.isEmpty()) {
        auto *none = new QListWidgetItem(tr("No pages found"), m_results);
        // Without flags the row is disabled, which is how showResult and the Return handler
        // recognise it.
        none->setFlags(Qt::NoItemFlags);
    } else {
        // Makes Return open the top hit; the page itself does not change while typing.
        m_results->setCurrentRow(0);
    }
}

void HelpViewer::showResult(int row)
{
    QListWidgetItem *item = m_results->item(row);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    m_results->setCurrentItem(item);
    const QUrl url = HelpBook::fileUrl(item->data(PathRole).toString());
    // A source that still carries an anchor differs from the plain page address, so that page is
    // set again.
    if (m_browser->source() != url)
        m_browser->setSource(url);
    // After the page is in: the change of source cleared the old highlights.
    highlight(HelpBookSearch::words(m_searchField->text()));
}

// Marks each occurrence of the words, ignoring case and also inside longer words, because find
// gets no flags.
void HelpViewer::highlight(const QStringList &words)
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument *page = m_browser->document();
    QTextCharFormat mark;
    mark.setBackground(QColor(255, 230, 0));
    // The text colour is fixed too, so a light text colour from the theme does not end up on
    // yellow.
    mark.setForeground(QColor(Qt::black));
    QTextCursor first;
    for (const QString &word : words) {
        // A search from a cursor with a selection goes on after that selection, so the loop
        // advances: "ab" in "abab" gives 0 to 2, then 2 to 4, then a null cursor.
        for (QTextCursor at = page->find(word); !at.isNull(); at = page->find(word, at)) {
            marks.append({at, mark});
            if (first.isNull() || at.position() < first.position())
                first = at;
        }
    }
    m_browser->setExtraSelections(marks);
    if (!first.isNull()) {
        // Collapsed to its start, so that the first match shows its highlight rather than a text
        // selection.
        first.setPosition(first.selectionStart());
        m_browser->setTextCursor(first);
        m_browser->ensureCursorVisible();
    }
}
