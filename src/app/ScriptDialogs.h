// The dialogs a script may put to the user: an alert with buttons of its own, open and save
// panels, a line of text to enter and a choice from a list. Options come as a dictionary of
// the script's values; a missing option takes its default and one of the wrong kind is
// ignored. Everything runs on the main thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class ScriptDialogs
{
public:
    /// Runs the input dialog (`list` false; params: title, prompt, initial text, button titles)
    /// or the list dialog (`list` true; params: title, prompt, items, button titles, multiple)
    /// modally and answers [title of the button clicked, the text entered] or [title, chosen
    /// items, their 1-based row numbers].
    using PanelRunner = std::function<QVariantList(const QVariantList &params, bool list)>;

    /// The window layer installs its dialogs here; an empty runner restores the one without
    /// windows, which answers like a person taking the first button without changing anything.
    static void setPanelRunner(PanelRunner runner);

    /// An informational alert with "title" as its message, "message" beneath it and the
    /// "buttons" (none: "OK") shown from the default one as first, third, second. Answers the
    /// title of the button clicked, an empty text for any other answer.
    static QString userOption(const QVariantMap &options);
    /// An open panel for one file ("Open a file") or, with `dir`, one folder ("Choose a
    /// folder"), starting at "start" when it names an existing folder or file and allowing only
    /// "extensions" when given. Answers the chosen path, an empty text when cancelled.
    static QString userOpenFile(const QVariantMap &options, bool dir);
    /// A save panel titled "title", starting at "start" (also the folder of a file not yet made)
    /// and allowing only "extensions" when given. Answers the chosen path, an empty text unless
    /// confirmed.
    static QString userSaveFile(const QVariantMap &options);
    /// The text-input dialog with "title", "prompt", "initialText" and "buttons" (none: "OK"
    /// and "Cancel"); answers [button title, text].
    static QVariantList doUserInputCommand(const QVariantMap &options);
    /// The list dialog with "title", "prompt", "listItems", "buttons" (none: "OK" and "Cancel")
    /// and "multiple"; answers [button title, chosen items, their 1-based row numbers].
    static QVariantList userChoice(const QVariantMap &options);

    /// The items of a list dialog as shown, and the rows selected when it opens: an item that
    /// starts with ";" is shown without it and marks its row (every marked row with `multiple`,
    /// else the first); with no marked row, row 0.
    struct ListItems
    {
        QStringList shown;
        QList<int> initialRows;
    };
    static ListItems listItems(const QStringList &items, bool multiple);

    /// The texts of a list value (an empty list for a value that is not a list).
    static QStringList textList(const QVariant &value);
    /// The answer of a dialog that nobody changed: the first button, the initial text or the
    /// initially selected items.
    static QVariantList firstButtonAnswer(const QVariantList &params, bool list);
};
