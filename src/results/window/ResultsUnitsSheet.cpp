/*
 * Builds the units sheet with the current units preselected and reports OK or Cancel as a tag
 * through buttonPressed. It neither stores the choice nor closes itself, so the receiver reads the
 * pop-ups and ends the sheet.
 */
#include "results/window/ResultsUnitsSheet.h"

#include "platform/window/DialogSpacing.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

ResultsUnitsSheet::ResultsUnitsSheet(int lengthIndex, int timeIndex, bool timeEnabled, QWidget *parent)
    : QDialog(parent)
    , m_lengthPopup(new QComboBox(this))
    , m_timePopup(new QComboBox(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Display Units"));
    // The rows of the unit system's length and time tables, in their index order.
    m_lengthPopup->addItems({QStringLiteral("nm"), QStringLiteral("\u03BCm"), QStringLiteral("mm"), QStringLiteral("cm"),
                             QStringLiteral("m"), QStringLiteral("mil"), QStringLiteral("in"), QStringLiteral("ft")});
    m_timePopup->addItems({QStringLiteral("\u03BCs"), QStringLiteral("ms"), QStringLiteral("s")});
    // The rows must be in place first: an index set on an empty pop-up is lost, and adding rows
    // then selects row 0. With these rows a lengthIndex of 2 shows mm.
    m_lengthPopup->setCurrentIndex(lengthIndex);
    m_timePopup->setCurrentIndex(timeIndex);
    // A disabled time pop-up still shows its unit and still answers with the index set above.
    m_timePopup->setEnabled(timeEnabled);

    auto *form = new QFormLayout;
    form->addRow(tr("Length:"), m_lengthPopup);
    form->addRow(tr("Time:"), m_timePopup);
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // The lambdas turn each click into its tag. The button box's own accepted and rejected signals
    // stay unconnected, so a click leaves the sheet open.
    connect(m_ok, &QPushButton::clicked, this, [this] { emit buttonPressed(0); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit buttonPressed(1); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    DialogSpacing::apply(this);
}
