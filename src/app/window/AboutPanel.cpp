/*
 * Builds the non-modal About dialog in its constructor: the application name, selectable version
 * texts taken from the given AboutInfo, and a row of link buttons whose clicks call the shared
 * AppController. The texts are filled in once, at construction, and object names identify the
 * fields and the link buttons.
 */
#include "app/window/AboutPanel.h"

#include "platform/window/DialogSpacing.h"

#include "app/AppController.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *field(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutPanel::AboutPanel(const AboutInfo &info, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutPanel"));
    setWindowTitle(tr("About Corvanta"));
    setModal(false);

    auto *name = new QLabel(QStringLiteral("Corvanta"), this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);

    m_appVersion = field(this, "appVersion", info.appVersion);
    m_mpmVersion = field(this, "mpmVersion", info.mpmVersion);
    m_feaVersion = field(this, "feaVersion", info.feaVersion);
    // What the panel shows until a solver names its XML library.
    m_xercesVersion = field(this, "xercesVersion", info.xercesVersion.isNull() ? tr("not reported") : info.xercesVersion);
    m_copyRightFld = field(this, "copyRightFld", info.copyright);
    m_copyRightFld->setWordWrap(true);

    auto *versions = new QFormLayout;
    versions->addRow(tr("MPM solver:"), m_mpmVersion);
    versions->addRow(tr("FEA solver:"), m_feaVersion);
    versions->addRow(tr("XML library:"), m_xercesVersion);

    // One entry gives a button its object name, its title before translation and the controller
    // method its click calls, so a further link needs only a further entry.
    struct Link
    {
        const char *name;
        const char *title;
        void (AppController::*action)();
    };
    const Link links[] = {
        {"webSiteButton", "Corvanta Web Site", &AppController::showCorvantaWebSite},
        {"VKSwebSiteButton", "Tarvek Web Site", &AppController::showTarvekWebSite},
        {"emailButton", "Send Mail to Tarvek", &AppController::sendTarvekEmail},
    };
    auto *linkRow = new QHBoxLayout;
    for (const Link &link : links) {
        auto *button = new QPushButton(tr(link.title), this);
        button->setObjectName(QString::fromLatin1(link.name));
        setHyperlinkUI(button);
        // The method pointer is captured by value because the table is gone by the time of a
        // click. The controller is looked up at that moment, and without one the click does
        // nothing.
        connect(button, &QPushButton::clicked, this, [action = link.action] {
            if (AppController *app = SharedAppController())
                (app->*action)();
        });
        linkRow->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(m_appVersion);
    layout->addLayout(versions);
    layout->addLayout(linkRow);
    layout->addWidget(m_copyRightFld);
    DialogSpacing::apply(this);
}

// Makes a push button look like a link. Font and palette are fetched as copies, so each has to be
// set back on the button after the change.
void AboutPanel::setHyperlinkUI(QPushButton *button)
{
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setUnderline(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::blue);
    button->setPalette(palette);
}
