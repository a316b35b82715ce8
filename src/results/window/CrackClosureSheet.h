// The crack-closure sheet of a results window: the tip node and the crack-face tractions the
// user enters, and the report of the last calculation.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CrackClosureSheet : public QDialog
{
    Q_OBJECT
public:
    explicit CrackClosureSheet(QWidget *parent);

    QLineEdit *tipNode() const { return m_tipNode; }
    QLineEdit *normalTraction() const { return m_normalTraction; }
    QLineEdit *shearTraction() const { return m_shearTraction; }
    QPlainTextEdit *results() const { return m_results; }
    QPushButton *calculateButton() const { return m_calculate; }
    QPushButton *doneButton() const { return m_done; }

private:
    QLineEdit *m_tipNode;
    QLineEdit *m_normalTraction;
    QLineEdit *m_shearTraction;
    QPlainTextEdit *m_results;
    QPushButton *m_calculate;
    QPushButton *m_done;
};
