// The extraction sheet of a results window: the output root name, the quantity pop-up, the
// request (one quantity or dash option a line, the tool's transcript while it runs) and the
// Save, Cancel, default-set and reset buttons.
#pragma once

#include "results/window/ResultsToolSheet.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class ResultsExtractSheet : public ResultsToolSheet
{
    Q_OBJECT
public:
    explicit ResultsExtractSheet(QWidget *parent);

    QComboBox *quantityPopup() const { return m_quantityPopup; }
    QPlainTextEdit *extractInput() const { return m_extractInput; }
    QLineEdit *fileRoot() const { return m_fileRoot; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *defaultButton() const { return m_default; }
    QPushButton *resetButton() const { return m_reset; }

private:
    QComboBox *m_quantityPopup;
    QPlainTextEdit *m_extractInput;
    QLineEdit *m_fileRoot;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_default;
    QPushButton *m_reset;
};
