// The packing sheet of a results window: the status line, the transcript of the tar run and
// the button that cancels the run and, once it is over, closes the sheet.
#pragma once

#include "results/window/ResultsToolSheet.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class ResultsArchiveSheet : public ResultsToolSheet
{
    Q_OBJECT
public:
    explicit ResultsArchiveSheet(QWidget *parent);

    QPlainTextEdit *archiveOutput() const { return m_archiveOutput; }
    QPushButton *archiveDone() const { return m_archiveDone; }
    QLabel *archiveText() const { return m_archiveText; }

private:
    QPlainTextEdit *m_archiveOutput;
    QPushButton *m_archiveDone;
    QLabel *m_archiveText;
};
