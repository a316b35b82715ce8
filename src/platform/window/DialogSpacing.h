// Dialogs and sheets laid out with the room a Linux desktop gives them: the widget style's
// default layout margins are made for dense main windows and leave dialogs cramped.
#pragma once

class QWidget;

namespace DialogSpacing {

/// The margin between a dialog's edge and its contents.
inline constexpr int margin = 18;
/// The room between the groups of a dialog (a form, a row of buttons).
inline constexpr int groupSpacing = 12;
/// Between the rows of a form and between a label and its field.
inline constexpr int rowSpacing = 8;
inline constexpr int labelSpacing = 12;

/// Applies the spacing to the dialog's layout and to every layout inside it; call it once the
/// layout is complete.
void apply(QWidget *dialog);

} // namespace DialogSpacing
