// The option sheet of mesh x-y plots: besides the quantity and its components, the line kind,
// the contour text (an expression, a point and direction, or a bar width), the band half-width,
// the crack number and, for MPM results, the archive to plot at with its time. On its first
// opening it keeps only the controls that apply to the kind of results.
#pragma once

#include "xyplot/resultsplots/MeshPlotChoices.h"
#include "xyplot/resultsplots/window/AddWzPlotPanel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

class AddMeshPlotController : public AddWzPlotPanel
{
    Q_OBJECT
public:
    /// Starts from the last values of any mesh sheet: the MPM quantity, the angle, the contour,
    /// the band, the crack and the line kind.
    explicit AddMeshPlotController(QWidget *parent = nullptr);

    /// The results are known before the sheet opens: FEA results get their own quantity menu
    /// on the first opening, so that a request chooses among FEA quantities.
    void prepareFor(const ResultsDocument &doc);

    void initCurrentValues() override;
    void saveCurrentValues() override;
    void setEnables() override;
    PlotRequestProperties::Setters setters() override;

    /// The slider's action: the time of the selected archive with the display time unit.
    void selectTime();
    /// The arrow buttons: the slider moves by `delta`, wrapping at either end.
    void advanceTime(int delta);
    /// The tool tips of the line-kind menu and the contour field for the selected kind.
    void setXYSelectTip();

    double contourRange() const { return m_choices.contourRange; }
    const QString &contour() const { return m_choices.contour; }
    void setContour(const QString &contour) { m_choices.contour = contour; }
    int crackNumber() const { return m_choices.crackNumber; }
    /// The line kind of the saved request (3D results count their kinds from 4).
    int functionVariable() const;
    /// The position in the line-kind menu for the next opening.
    void setFunctionVariable(int variable) { m_choices.functionVariable = variable; }
    /// The 0-based archive to plot at.
    int selectedTime() const { return m_choices.archive - 1; }
    /// What the request reads.
    MeshPlotSheetValues sheetValues() const;
    static void setLast2DContour(const QString &contour) { MeshPlotChoices::setLast2DContour(contour); }

    QComboBox *xySelect() const { return m_xySelect; }
    QLineEdit *contourFld() const { return m_contourFld; }
    QLineEdit *rangeFld() const { return m_rangeFld; }
    QLineEdit *crackNumFld() const { return m_crackNumFld; }
    QSlider *timeSelector() const { return m_timeSelector; }
    QLabel *currentTimeFld() const { return m_currentTimeFld; }

private:
    bool is3D() const;
    /// Removes the controls that do not apply to the results (first opening only).
    void removeControls(const ResultsDocument &doc);

    MeshPlotChoices m_choices;
    bool m_plotTypeIsMPM = true;
    bool m_removalsDone = false;
    bool m_menuPrepared = false;
    /// A request named its quantity: it wins over the last FEA quantity.
    bool m_requestNamedQuantity = false;

    QComboBox *m_xySelect = nullptr;
    QLineEdit *m_contourFld = nullptr;
    QLabel *m_pmLabel = nullptr;
    QLineEdit *m_rangeFld = nullptr;
    QLabel *m_distUnits = nullptr;
    QLabel *m_crackLabel = nullptr;
    QLineEdit *m_crackNumFld = nullptr;
    QLabel *m_timeLabel = nullptr;
    QToolButton *m_backupTimeBtn = nullptr;
    QSlider *m_timeSelector = nullptr;
    QToolButton *m_advanceTimeBtn = nullptr;
    QLabel *m_currentTimeFld = nullptr;
    QWidget *m_timeRow = nullptr;
};
