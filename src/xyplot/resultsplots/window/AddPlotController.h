// The option sheet of time plots: besides the quantity and its components, the particle, the
// material and whether to average or sum over particles, and the crack and its end. Its values
// carry over to the next time-plot sheet of the process.
#pragma once

#include "xyplot/resultsplots/TimePlotChoices.h"
#include "xyplot/resultsplots/window/AddWzPlotPanel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

class AddPlotController : public AddWzPlotPanel
{
    Q_OBJECT
public:
    /// Loads "AddPlotPanel" and starts from the last values of any time-plot sheet.
    explicit AddPlotController(QWidget *parent = nullptr);

    void initCurrentValues() override;
    void saveCurrentValues() override;
    void setEnables() override;
    /// Any material option but one particle turns a density into its total.
    int adjustComponent(int code) const override;
    PlotRequestProperties::Setters setters() override;
    QString unavailableMessage(const QString &title) const override;

    /// Editing the particle field selects option 0, choosing a material option 2.
    void changeOptionField(QObject *sender);

    int ptNum() const { return m_values.ptNum; }
    int matNum() const { return m_values.matNum; }
    int matNumOption() const { return m_values.matNumOption; }
    int crackNum() const { return m_values.crackNum; }
    int tipNum() const { return m_values.tipNum; }
    bool getSumOnly() const { return !m_values.averagePts; }
    /// What the curve computation needs, with the final code and the document's expression.
    TimePlotSettings settings(const QString &expression, const QString &expressionTitle) const;

    QLineEdit *ptNumField() const { return m_ptNumField; }
    QComboBox *matNumMenu() const { return m_matNumMenu; }
    QLineEdit *crackNumber() const { return m_crackNumber; }
    QButtonGroup *optionGroup() const { return m_optionGroup; }
    QButtonGroup *tipGroup() const { return m_tipGroup; }
    QCheckBox *getAveraged() const { return m_getAveraged; }

private:
    /// The sheet's own values (particle, material, crack) and the last values they come from.
    TimePlotChoices m_values;
    QLineEdit *m_ptNumField = nullptr;
    QComboBox *m_matNumMenu = nullptr;
    QLineEdit *m_crackNumber = nullptr;
    QButtonGroup *m_optionGroup = nullptr;
    QButtonGroup *m_tipGroup = nullptr;
    QCheckBox *m_getAveraged = nullptr;
};
