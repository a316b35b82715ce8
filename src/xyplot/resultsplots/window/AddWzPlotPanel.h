// The common base of the option sheets of results plot documents: the quantity menu (items
// tagged with PlotComponent codes), the tensor and vector component menus, the rotation angle,
// which items the archives at hand allow, the request options a script hands over, the
// translation of the choices into one PlotComponent code, the import of a data table file and
// the buttons. One sheet belongs to one plot document and is reused for all its requests.
#pragma once

#include "xyplot/resultsplots/PlotComponentChoice.h"
#include "xyplot/resultsplots/PlotRequestProperties.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ResultsDocument;
class TwoDPlotDocument;

class AddWzPlotPanel : public QDialog
{
    Q_OBJECT
public:
    /// One item of the quantity menu; a tag of 0 with no title is a separator.
    struct MenuItem
    {
        QString title;
        int tag = 0;
    };

    /// `nibName` names the sheet (its object name); menuIndex -1, no proceed, no import path,
    /// expression, title or menu text.
    explicit AddWzPlotPanel(const QString &nibName, QWidget *parent = nullptr);
    ~AddWzPlotPanel() override;

    /// Fills the quantity menu (the subclass's menu, in order).
    void setQuantityMenu(const QList<MenuItem> &items);

    // ---- what the subclasses override

    /// Fills the subclass's controls when the sheet opens.
    virtual void initCurrentValues() {}
    /// Reads them back before a plot.
    virtual void saveCurrentValues() {}
    /// Enables the subclass's controls for the chosen quantity.
    virtual void setEnables() {}
    /// The final code from the menus' code.
    virtual int adjustComponent(int code) const { return code; }
    /// The request setters by lower-case key; subclasses add theirs to the base's.
    virtual PlotRequestProperties::Setters setters();
    /// The message of a requested quantity the archives do not hold.
    virtual QString unavailableMessage(const QString &title) const;

    // ---- opening

    /// Opens the sheet on the document's window and prepares every menu (see the steps in the
    /// source); with "proceed" the plot starts on the next turn of the event loop.
    void beginSheet(QWidget *window, TwoDPlotDocument *document);
    /// Applies request options: every key, lower-cased, reaches its set_ operation.
    void setInitialProperties(const PlotRequestProperties &properties);

    void set_plotindex(const QVariant &value);
    void set_component(const QVariant &value);
    void set_menutext(const QVariant &value);
    void set_angle(const QVariant &value);
    void set_proceed(const QVariant &value);
    void set_expression(const QVariant &value);
    void set_expressiontitle(const QVariant &value);
    void set_tensorindex(const QVariant &value);
    void set_vectorindex(const QVariant &value);

    // ---- menus

    /// Whether an item of one of the sheet's menus may be chosen for these results.
    bool validateMenuItem(const QComboBox *menu, int index) const;
    /// The quantity menu's action: the component menus for the chosen family.
    void selectComponent();
    /// n 0: tensor names; n > 0: numbered "1".."n" tagged 0-3 then position + 33; n < 0:
    /// numbered "1".."-n" tagged by position.
    void setTensorComponentItems(int n);
    /// Moves an invalid selection to the menu's first valid item; answers the selected position.
    int findValidItemInMenu(QComboBox *menu);
    /// The final PlotComponent code.
    int theComponent() const;
    /// Selects the expression quantity (35 for MPM, 1022 for FEA).
    void plotExpressionNext(bool mpm);

    // ---- buttons and the sheet's end

    /// Commits a field being edited and ends the sheet with 1.
    void okButton();
    /// Ends the sheet with 0.
    void cancelButton();
    /// Asks for a table file; a chosen file ends the sheet with 100.
    void importTextTable();
    /// 100 import the file, 1 plot, 0 cancel (an empty plot closes).
    void addPlotReturnCode(int code);
    /// Saves, closes the sheet and plots, without the user.
    void performOKClick();
    void selectSilently() {}

    // ---- values

    int menuComponent() const { return m_choice.menuComponent; }
    int menuIndex() const { return m_menuIndex; }
    double angle() const { return m_angle; }
    bool proceedWithPlot() const { return m_proceedWithPlot; }
    const QString &importFilePath() const { return m_importFilePath; }
    const QString &expression() const { return m_expression; }
    const QString &expressionTitle() const { return m_expressionTitle; }
    const QString &menuText() const { return m_menuText; }
    TwoDPlotDocument *sourcePlotDoc() const;
    /// The linked results document of the source document; none when there is none.
    ResultsDocument *resDoc() const;
    /// The tensor and vector positions the menus show.
    int tensorPosition() const;
    int vectorPosition() const;
    /// The menus' choice as the component translation sees it.
    const PlotComponentChoice &choice() const { return m_choice; }

    QComboBox *component() const { return m_component; }
    QComboBox *tensorComponent() const { return m_tensorComponent; }
    QComboBox *vectorComponent() const { return m_vectorComponent; }
    QLineEdit *angleField() const { return m_angleField; }
    QPushButton *plotButton() const { return m_okButton; }
    QPushButton *cancelButtonWidget() const { return m_cancelButton; }
    QPushButton *importButton() const { return m_importButton; }

    /// What the sheet shows beside the application: the plot-expression panel.
    static void setExpressionPanel(std::function<void()> show);

protected:
    /// Where a subclass puts its own controls, under the component menus.
    QVBoxLayout *optionsLayout() const { return m_options; }
    void setMenuComponent(int tag) { m_choice.menuComponent = tag; }
    void setAngle(double angle) { m_angle = angle; }
    /// The angle field read as a single-precision number into the angle (0 when it is none).
    double readAngleField();
    /// Selects a position of the tensor and vector menus (kept valid on opening).
    void selectTensorPosition(int position);
    void selectVectorPosition(int position);

private:
    /// The quantity position chosen by the request, menu text first; -1 when none.
    int requestedQuantity();
    bool quantityItemValid(int index) const;
    /// Why the stored component position cannot be plotted for the quantity of `tag`: it is
    /// no item of its menu. Null when it is one.
    QString refusedPosition(int tag, const QString &title) const;
    void fillVectorItems(bool axisymmetric);
    void retitlePorePressure(bool porePressure);

    QComboBox *m_component = nullptr;
    QComboBox *m_tensorComponent = nullptr;
    QComboBox *m_vectorComponent = nullptr;
    QLineEdit *m_angleField = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QVBoxLayout *m_options = nullptr;
    QList<MenuItem> m_menu;
    /// What the tensor menu shows: 0 names, else the n of setTensorComponentItems.
    int m_tensorMenuKind = 0;
    bool m_tensorNamesAxisymmetric = false;
    PlotComponentChoice m_choice;
    int m_menuIndex = -1;
    double m_angle = 0.0;
    bool m_proceedWithPlot = false;
    QString m_importFilePath;
    QPointer<TwoDPlotDocument> m_sourcePlotDoc;
    QString m_expression;
    QString m_expressionTitle;
    QString m_menuText;
};
