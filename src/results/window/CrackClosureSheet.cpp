/*
 * Builds the crack-closure dialog: three input fields, a read-only report pane and two buttons. It
 * does no calculation and connects no signals itself; the window that opens it reads the fields,
 * fills the report and handles the clicks through the accessors.
 */
#include "results/window/CrackClosureSheet.h"

#include "platform/window/DialogSpacing.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CrackClosureSheet::CrackClosureSheet(QWidget *parent)
    : QDialog(parent)
    , m_tipNode(new QLineEdit(this))
    , m_normalTraction(new QLineEdit(this))
    , m_shearTraction(new QLineEdit(this))
    , m_results(new QPlainTextEdit(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Crack Closure"));
    m_results->setReadOnly(true);
    // Long report lines scroll sideways instead of wrapping, so columns stay aligned in a
    // fixed-width font.
    m_results->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_results->setMinimumSize(460, 320);

    auto *form = new QFormLayout;
    form->addRow(tr("Crack tip node:"), m_tipNode);
    form->addRow(tr("Normal traction (MPa):"), m_normalTraction);
    form->addRow(tr("Shear traction (MPa):"), m_shearTraction);
    auto *buttons = new QDialogButtonBox(this);
    m_calculate = buttons->addButton(tr("Calculate"), QDialogButtonBox::ActionRole);
    // The box's accepted signal is not connected here, so the role alone does not close the
    // dialog.
    m_done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    // Return in an input field triggers the calculation.
    m_calculate->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_results);
    layout->addWidget(buttons);
    DialogSpacing::apply(this);
}
