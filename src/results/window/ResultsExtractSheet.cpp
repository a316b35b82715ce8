/*
 * Builds the extraction sheet and lays it out, but connects no button and leaves the pop-up and
 * the text fields empty; code that holds the sheet fills and wires them through the accessors.
 */
#include "results/window/ResultsExtractSheet.h"

#include "platform/window/DialogSpacing.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ResultsExtractSheet::ResultsExtractSheet(QWidget *parent)
    : ResultsToolSheet(parent)
    , m_quantityPopup(new QComboBox(this))
    , m_extractInput(new QPlainTextEdit(this))
    , m_fileRoot(new QLineEdit(this))
    , m_ok(new QPushButton(tr("Save"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_default(new QPushButton(tr("Default Set"), this))
    , m_reset(new QPushButton(tr("Reset"), this))
{
    // Blocks input to the parent window only; other top-level windows stay usable.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Extract Particle Data"));
    m_extractInput->setMinimumSize(420, 240);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Return typed in the
    // root name field would press one of them.
    for (QPushButton *button : {m_ok, m_cancel, m_default, m_reset})
        button->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(tr("Root name:"), m_fileRoot);
    form->addRow(tr("Add quantity:"), m_quantityPopup);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_default);
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    // Given the sheet as parent, this layout becomes the sheet's own, and the nested layouts pass
    // to it when added.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_extractInput);
    layout->addLayout(buttons);
    DialogSpacing::apply(this);
}
