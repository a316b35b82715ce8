// The sheet that adds a data set to a plot: it proposes a name, a line and a symbol, and offers
// to take the data from the clipboard when that holds a readable data table. It only collects
// the choices; the plot's display list makes the data set from them.
#pragma once

#include <QDialog>
#include <QVariantMap>

#include <functional>
#include <optional>

class PlotHeader;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

class AddDataSetPanel : public QDialog
{
    Q_OBJECT
public:
    /// Filled at once: the clipboard is read and checked, the name proposed, the menus set.
    explicit AddDataSetPanel(PlotHeader &header, QWidget *parent = nullptr);

    /// Shows the sheet on the window; `done` gets the result when the sheet ends.
    void startSheet(QWidget *window, std::function<void(AddDataSetPanel &, std::optional<QVariantMap>)> done);
    /// The result for the code: for 1 the choices ("name", "lineType", "symbolType" and, when
    /// taking the clipboard's table, "dataTable"), none for any other code.
    std::optional<QVariantMap> sheetContextInfo(int code);
    /// "plot N", the counter first raised to the number of data sets in the plot.
    QString getPlotName() const;
    /// Ends the sheet with code 1.
    void okClick();
    /// Ends the sheet with code 0.
    void cancelClick();

    QLineEdit *arrayName() const { return m_arrayName; }
    QComboBox *arrayLine() const { return m_arrayLine; }
    QComboBox *shapeTypeMenu() const { return m_shapeTypeMenu; }
    /// Tag 0 a placeholder data set, 1 the clipboard's table.
    QButtonGroup *dataType() const { return m_dataType; }

    /// Back to the values at start-up (for tests): counter 1, menus 0 and 12, bar plots 6 and 7.
    static void resetRemembered();

private:
    bool isBarPlot() const;

    PlotHeader &m_header;
    QLineEdit *m_arrayName = nullptr;
    QComboBox *m_arrayLine = nullptr;
    QComboBox *m_shapeTypeMenu = nullptr;
    QButtonGroup *m_dataType = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    /// The clipboard's text when it had some.
    QString m_table;
    QString m_proposedName;
};
