// The plot-expression panel: shows the expression the front plot window draws, sends an edited
// one back to it, and keeps a library of named expressions in "Custom Expressions".
#pragma once

#include <QVariantMap>
#include <QWidget>

#include <functional>

class PlotExpressionHolder;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class ExpressionController : public QWidget
{
    Q_OBJECT
public:
    /// `holder` answers the expression holder behind the main window, or null.
    explicit ExpressionController(std::function<PlotExpressionHolder *()> holder, QWidget *parent = nullptr);

    /// With an expression: editable text and title, the saved list and, unless the holder
    /// already plots its expression, the plot button. With none: "(not available)" and
    /// nothing to do.
    void setExpression(const QString &expression, const QString &title);
    /// Sends the text and the title to the holder.
    void plotExpression();
    /// An item of the saved-expressions pop-up was chosen: a saved name, "Save" or "Delete".
    void pickExpression(int index);
    void enableButton(bool enabled);

    // The controls, for the application and for tests.
    QPlainTextEdit *exprText() const { return m_exprText; }
    QLineEdit *exprTitle() const { return m_exprTitle; }
    QComboBox *exprSelect() const { return m_exprSelect; }
    QPushButton *plotNow() const { return m_plotNow; }
    /// The saved expressions, name to text.
    const QVariantMap &exprDefs() const { return m_exprDefs; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    std::function<PlotExpressionHolder *()> m_holder;
    QPlainTextEdit *m_exprText;
    QLineEdit *m_exprTitle;
    QComboBox *m_exprSelect;
    QPushButton *m_plotNow;
    QVariantMap m_exprDefs;

    int separatorIndex() const;
    void showSaved(const QString &name);
    void storeDefs();
};
