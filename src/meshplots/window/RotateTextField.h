// The angle field of the 3D window: the up arrow adds 5 degrees and the down arrow takes 5
// away, wrapping into 0 to 360, and then the field sends its action.
#pragma once

#include <QLineEdit>

class RotateTextField : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    /// The field's action: sent after an arrow key changed the value, and on Return.
    void action();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
