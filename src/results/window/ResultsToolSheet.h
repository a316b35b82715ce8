// The base of the results window's sheets that run an external tool (packing with tar,
// extraction with Pelliscan): Escape and the window's close button do what the sheet's own
// Cancel, Stop or Done button does, so a running tool is never killed behind the user's back.
#pragma once

#include <QDialog>

class ResultsToolSheet : public QDialog
{
    Q_OBJECT
public:
    explicit ResultsToolSheet(QWidget *parent);

    /// Closes the sheet for good (its owner decided so).
    void closeSheet();
    void reject() override;

signals:
    /// Escape or the close button: the owner answers as for the sheet's Cancel or Stop button.
    void dismissRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};
