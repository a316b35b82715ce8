/*
 * Lays out the packing sheet: a read-only transcript above a status text and one button. The
 * button starts as "Cancel", and the window compares that label to decide whether a click stops
 * tar or closes the sheet.
 */
#include "results/window/ResultsArchiveSheet.h"

#include "platform/window/DialogSpacing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ResultsArchiveSheet::ResultsArchiveSheet(QWidget *parent)
    : ResultsToolSheet(parent)
    , m_archiveOutput(new QPlainTextEdit(this))
    , m_archiveDone(new QPushButton(tr("Cancel"), this))
    , m_archiveText(new QLabel(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Archive MPM Results"));
    m_archiveOutput->setReadOnly(true);
    m_archiveOutput->setMinimumSize(460, 240);
    // Otherwise Return could press the button and cancel a packing under way.
    m_archiveDone->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(m_archiveText, 1);
    row->addWidget(m_archiveDone);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_archiveOutput);
    layout->addLayout(row);
    DialogSpacing::apply(this);
}
