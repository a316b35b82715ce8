// Panels and auxiliary windows keep their place and size under a fixed autosave name.
#pragma once

#include <QString>

class QWidget;

namespace WindowFrame {

/// Puts the window where it was when it was last saved under `name`; leaves it alone the
/// first time.
void restore(QWidget *window, const QString &name);
/// Remembers the window's frame under `name`.
void save(const QWidget *window, const QString &name);
/// Makes the window no larger than the available area of its screen and, when it was placed
/// explicitly (or restored), moves its frame into that area.
void fitOnScreen(QWidget *window);
/// Fits the window on its screen whenever it is shown.
void keepOnScreen(QWidget *window);

} // namespace WindowFrame
