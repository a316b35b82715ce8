/*
 * Steps an angle held as text when an arrow key is released, and announces the result with the
 * same signal that Return sends.
 */
#include "meshplots/window/RotateTextField.h"

#include <QKeyEvent>

void RotateTextField::keyPressEvent(QKeyEvent *event)
{
    // The arrows act when released; Return sends the action as a text field does.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        return;
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit action();
}

void RotateTextField::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    // Text that is not a number reads as 0, so the up arrow then gives 5. Examples of the wrap:
    // 357 goes up to 2, 355 to 0, and 3 goes down to 358.
    double value = text().toDouble();
    if (event->key() == Qt::Key_Up) {
        value += 5.0;
        if (value >= 360.0)
            value -= 360.0;
    } else {
        value -= 5.0;
        if (value < 0.0)
            value += 360.0;
    }
    setText(QString::number(value, 'g', 10));
    emit action();
}
