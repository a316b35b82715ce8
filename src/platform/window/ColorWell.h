// A button that shows a colour and lets the user pick another.
#pragma once

#include <QColor>
#include <QPushButton>

class ColorWell : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorWell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    /// Shows a colour without telling anyone.
    void setColor(const QColor &color);
    /// Takes a colour as the user's choice: shows it and emits colorChanged.
    void chooseColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);

private:
    QColor m_color;
    void pickWithDialog();
};
