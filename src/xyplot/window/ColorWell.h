// A button showing a colour; clicking it asks for a new one. Setting the colour from the model
// does not signal, so that filling a control never reads as a user's change.
#pragma once

#include <QColor>
#include <QToolButton>

class ColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorWell(QWidget *parent = nullptr);
    /// The colour shown.
    const QColor &color() const { return m_color; }
    /// Shows the colour (opaque) without signalling.
    void setColor(const QColor &color);
    /// As if the user had picked the colour.
    void pick(const QColor &color);

signals:
    /// The user picked a colour.
    void colorPicked(const QColor &color);

private:
    void chooseColor();

    QColor m_color;
};
