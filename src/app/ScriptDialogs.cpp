/*
 * Turns a script's option dictionary into an alert, file panel or input dialog, and the person's
 * answer back into text or a list. Alerts and file panels go straight to AppController and Alerts.
 * Text input and list choice are first packed into a positional parameter list, handed to the
 * installed panel runner or, without one, to firstButtonAnswer. Both read that list by index, so
 * the order of its entries must change in all these places together.
 */
#include "app/ScriptDialogs.h"

#include "app/AppController.h"
#include "language/LocalizedMessage.h"
#include "platform/Alerts.h"

#include <QFileInfo>

namespace {

// Built on first use, so it is ready whenever setPanelRunner is called. It starts as an empty
// function, which runPanel takes as having no runner.
ScriptDialogs::PanelRunner &panelRunner()
{
    static ScriptDialogs::PanelRunner runner;
    return runner;
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// The type is tested, not converted: a number given as "title" yields the fallback, while an empty
// text is kept as given.
QString textOption(const QVariantMap &options, const char *key, const QString &fallback)
{
    const QVariant value = options.value(QLatin1String(key));
    return isText(value) ? value.toString() : fallback;
}

QStringList buttonsOption(const QVariantMap &options, const QStringList &fallback)
{
    // An empty list falls back too, so callers get at least one title; userOption reads titles[0]
    // without a test.
    const QStringList buttons = ScriptDialogs::textList(options.value(QStringLiteral("buttons")));
    return buttons.isEmpty() ? fallback : buttons;
}

bool yesOption(const QVariant &value)
{
    // Script values may hold a yes/no as a word; "no" must not count as a non-empty text.
    if (isText(value)) {
        const QString word = value.toString().trimmed().toLower();
        return word == u"yes" || word == u"true" || word == u"1";
    }
    return value.toBool();
}

// The folder of an existing folder or file; for a save panel also the parent folder of a path
// not yet made. Null leaves the start to the platform.
QString startFolder(const QVariantMap &options, bool forSaving)
{
    const QVariant value = options.value(QStringLiteral("start"));
    if (!isText(value) || value.toString().isEmpty())
        return QString();
    // For a save to /data/out/new.txt, with that file not yet made, the first two tests fail and
    // the parent test gives /data/out if it is a folder. Opening the same path gives null.
    const QFileInfo info(value.toString());
    if (info.isDir())
        return info.absoluteFilePath();
    if (info.exists())
        return info.absolutePath();
    if (forSaving) {
        const QFileInfo parent(info.absolutePath());
        if (parent.isDir())
            return parent.absoluteFilePath();
    }
    return QString();
}

QVariantList runPanel(const QVariantList &params, bool list)
{
    const ScriptDialogs::PanelRunner &runner = panelRunner();
    return runner ? runner(params, list) : ScriptDialogs::firstButtonAnswer(params, list);
}

} // namespace

void ScriptDialogs::setPanelRunner(PanelRunner runner)
{
    panelRunner() = std::move(runner);
}

QStringList ScriptDialogs::textList(const QVariant &value)
{
    if (!isList(value))
        return {};
    QStringList texts;
    // An item that cannot become text still adds an empty one, so row numbers keep matching the
    // script's list.
    for (const QVariant &item : value.toList())
        texts << item.toString();
    return texts;
}

QString ScriptDialogs::userOption(const QVariantMap &options)
{
    const QString title = textOption(options, "title", LocalizedMessage("Click a button to choose an option."));
    const QString message = textOption(options, "message", QStringLiteral(""));
    const QStringList titles = buttonsOption(options, {LocalizedMessage("OK")});
    // From the default button: the first title, then the third, then the second.
    QStringList shown{titles[0]};
    // Titles A, B, C are shown as A, C, B, and two titles as A, B. Titles after the third are not
    // shown.
    if (titles.size() >= 3)
        shown << titles[2];
    if (titles.size() >= 2)
        shown << titles[1];
    const int code = AppController::runInfoAlert(title, message, shown[0], shown.value(1, QString()),
                                                 shown.value(2, QString()));
    // Button codes count up from AlertFirstButtonReturn in the order shown, so the index belongs
    // to the reordered list: with A, B, C the second button gives index 1 and answers C.
    const int index = code - AlertFirstButtonReturn;
    return index >= 0 && index < shown.size() ? shown[index] : QStringLiteral("");
}

QString ScriptDialogs::userOpenFile(const QVariantMap &options, bool dir)
{
    PanelRequest request;
    request.title = dir ? LocalizedMessage("Choose a folder") : LocalizedMessage("Open a file");
    request.directory = startFolder(options, false);
    request.extensions = textList(options.value(QStringLiteral("extensions")));
    request.chooseDirectories = dir;
    request.allowsMultiple = false;
    const QStringList chosen = Alerts::runOpenPanel(request);
    return chosen.isEmpty() ? QStringLiteral("") : chosen.first();
}

QString ScriptDialogs::userSaveFile(const QVariantMap &options)
{
    PanelRequest request;
    request.title = textOption(options, "title", QString());
    request.directory = startFolder(options, true);
    request.extensions = textList(options.value(QStringLiteral("extensions")));
    const QString chosen = Alerts::runSavePanel(request);
    return chosen.isEmpty() ? QStringLiteral("") : chosen;
}

QVariantList ScriptDialogs::doUserInputCommand(const QVariantMap &options)
{
    const QVariantList params{
        textOption(options, "title", QStringLiteral("")),
        textOption(options, "prompt", LocalizedMessage("Enter some text")),
        textOption(options, "initialText", QStringLiteral("")),
        buttonsOption(options, {LocalizedMessage("OK"), LocalizedMessage("Cancel")}),
    };
    return runPanel(params, false);
}

QVariantList ScriptDialogs::userChoice(const QVariantMap &options)
{
    // This placeholder remains when "listItems" is missing or not a list; a given list without
    // items stays empty.
    QStringList items = QStringList{LocalizedMessage("List Item 1")};
    const QVariant given = options.value(QStringLiteral("listItems"));
    if (isList(given))
        items = textList(given);
    const QVariantList params{
        textOption(options, "title", QStringLiteral("")),
        textOption(options, "prompt", LocalizedMessage("Select from this list")),
        items,
        buttonsOption(options, {LocalizedMessage("OK"), LocalizedMessage("Cancel")}),
        yesOption(options.value(QStringLiteral("multiple"))),
    };
    return runPanel(params, true);
}

ScriptDialogs::ListItems ScriptDialogs::listItems(const QStringList &items, bool multiple)
{
    ListItems result;
    result.shown.reserve(items.size());
    for (const QString &item : items) {
        if (item.startsWith(u';')) {
            // The row is the size before the item is added. For A, ;B, ;C the rows are 1 and 2
            // with multiple, else just 1, and C still loses its mark.
            if (multiple || result.initialRows.isEmpty())
                result.initialRows << int(result.shown.size());
            result.shown << item.mid(1);
        } else {
            result.shown << item;
        }
    }
    if (result.initialRows.isEmpty() && !result.shown.isEmpty())
        result.initialRows << 0;
    return result;
}

QVariantList ScriptDialogs::firstButtonAnswer(const QVariantList &params, bool list)
{
    // Reading with value() tolerates a short parameter list: missing titles end in "OK", and a
    // missing fifth entry means a single choice.
    const QStringList titles = textList(params.value(3));
    const QString button = titles.isEmpty() ? LocalizedMessage("OK") : titles.first();
    if (!list)
        return {button, params.value(2).toString()};
    const ListItems items = listItems(textList(params.value(2)), params.value(4).toBool());
    QVariantList chosen;
    QVariantList rows;
    for (int row : items.initialRows) {
        chosen << items.shown[row];
        // Rows count from 0 inside and from 1 for the script.
        rows << row + 1;
    }
    return {button, chosen, rows};
}
