// The about panel: the application's version and copyright, the versions the two solvers
// report, and links to the product's web site, the maker's web page and mail.
#pragma once

#include "app/AboutInfo.h"

#include <QDialog>

class QLabel;
class QPushButton;

class AboutPanel : public QDialog
{
    Q_OBJECT
public:
    /// The panel showing `info`; the links go through the application delegate.
    explicit AboutPanel(const AboutInfo &info, QWidget *parent = nullptr);

    /// Gives a button the look of a link: a blue, single-underlined title without a frame.
    static void setHyperlinkUI(QPushButton *button);

    QLabel *appVersion() const { return m_appVersion; }
    QLabel *mpmVersion() const { return m_mpmVersion; }
    QLabel *feaVersion() const { return m_feaVersion; }
    QLabel *xercesVersion() const { return m_xercesVersion; }

private:
    QLabel *m_appVersion;
    QLabel *m_mpmVersion;
    QLabel *m_feaVersion;
    QLabel *m_xercesVersion;
    QLabel *m_copyRightFld;
};
