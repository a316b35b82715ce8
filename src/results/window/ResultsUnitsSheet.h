// The sheet on a results window by which the user picks the display length and time units.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

class ResultsUnitsSheet : public QDialog
{
    Q_OBJECT
public:
    /// The pop-ups list the units in the index order of the unit system; the time pop-up is
    /// enabled only for MPM results.
    ResultsUnitsSheet(int lengthIndex, int timeIndex, bool timeEnabled, QWidget *parent);

    QComboBox *lengthPopup() const { return m_lengthPopup; }
    QComboBox *timePopup() const { return m_timePopup; }
    /// The buttons: OK has the tag 0, Cancel the tag 1.
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    /// A button was pressed; the sheet is still open.
    void buttonPressed(int tag);

private:
    QComboBox *m_lengthPopup;
    QComboBox *m_timePopup;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
