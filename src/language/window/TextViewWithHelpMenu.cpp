/*
 * Builds the colour scheme, context menu, command help and plain-text clipboard handling of the
 * commands editor. Colouring turns fixed word lists and one of two colour sets into syntax
 * components for the base editor. Help reduces a line to a topic and passes it to the application
 * object, whether the request comes from the caret or from a clicked line. The menu's run and
 * indent items call the parent window, which is held weakly, so it has to be set before the menu
 * is built for those items to be enabled.
 */
#include "language/window/TextViewWithHelpMenu.h"

#include "app/AppController.h"
#include "language/StringHelpers.h"
#include "language/window/TextController.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace {

/// The analysis command words, coloured as "UserCommands". UserInput and Velocity are two words:
/// run together they coloured neither.
const QStringList kUserCommands = {
    u"altpropagate"_s, u"analysis"_s, u"angularmom0"_s, u"arc"_s, u"archive"_s, u"archivetime"_s,
    u"archiveunique"_s, u"area"_s, u"box"_s, u"bmpregion"_s, u"boundaryid"_s, u"cflfactor"_s, u"comment"_s,
    u"concentration"_s, u"concentrationflux"_s, u"contactposition"_s, u"contactpositioncracks"_s, u"conduction"_s,
    u"consistentunits"_s, u"contactcracks"_s, u"contactmm"_s, u"cpdircrit"_s, u"crackthickness"_s,
    u"crackkeypoint"_s, u"crackfacet"_s, u"crackplane"_s, u"cracktip"_s, u"cracktractionprop"_s, u"createlist"_s,
    u"createdictionary"_s, u"customtask"_s, u"cut"_s, u"cylinder"_s, u"damage"_s, u"damping"_s, u"deletelimit"_s,
    u"diffusion"_s, u"displacement"_s, u"done"_s, u"dump"_s, u"element"_s, u"endarea"_s, u"endfixline"_s,
    u"endfixpoint"_s, u"endgridbc"_s, u"endheader"_s, u"endhole"_s, u"endparticlebc"_s, u"endpath"_s,
    u"endregion"_s, u"endxmldata"_s, u"entity"_s, u"extrapolaterigid"_s, u"exacttractions"_s, u"export"_s,
    u"feedbackdamping"_s, u"fill"_s, u"fixpoint"_s, u"fixline"_s, u"fliptriangles"_s, u"getobject"_s,
    u"globalarchive"_s, u"globalarchivetime"_s, u"gravity"_s, u"gridbc"_s, u"gridhoriz"_s, u"gridrect"_s,
    u"gridthickness"_s, u"gridvert"_s, u"griddepth"_s, u"growcrack"_s, u"growcrackline"_s, u"growcrackarc"_s,
    u"header"_s, u"heatflux"_s, u"hole"_s, u"intensity"_s, u"jcontour"_s, u"keypoint"_s, u"keypoints"_s,
    u"leavelimit"_s, u"line"_s, u"lines"_s, u"load"_s, u"loadtype"_s, u"material"_s, u"maximumtime"_s,
    u"message"_s, u"moveplane"_s, u"mpmmethod"_s, u"multimaterialmode"_s, u"name"_s, u"newcrack"_s, u"open"_s,
    u"openfolder"_s, u"origin"_s, u"output"_s, u"oval"_s, u"path"_s, u"paths"_s, u"parameter"_s,
    u"particlebc"_s, u"pdamping"_s, u"periodic"_s, u"pfeedbackdamping"_s, u"phasefield"_s, u"polypt"_s,
    u"porepressure"_s, u"porepressureflux"_s, u"poroelasticity"_s, u"processors"_s, u"propagate"_s,
    u"propagatelength"_s, u"ptsperelement"_s, u"rect"_s, u"region"_s, u"resequence"_s, u"rotate"_s, u"select"_s,
    u"selectline"_s, u"selectpoint"_s, u"sphere"_s, u"stop"_s, u"stress"_s, u"stressfreetemp"_s,
    u"tartanborder"_s, u"tartanaoi"_s, u"temperature"_s, u"timestep"_s, u"title"_s, u"toarchive"_s, u"torus"_s,
    u"traction"_s, u"transform"_s, u"userinput"_s, u"velocity"_s, u"write"_s, u"writeline"_s, u"words"_s,
    u"xmldata"_s};

/// Words the interpreter still takes from old commands files, coloured as "DeprecatedCommands".
const QStringList kDeprecatedCommands = {
    u"crackinterface"_s, u"friction"_s,   u"frictionmm"_s, u"imperfectinterface"_s, u"imperfectinterfacemm"_s,
    u"endloadarc"_s,     u"endloadbox"_s, u"endloadline"_s, u"endloadrect"_s,       u"endmovearc"_s,
    u"endmovebox"_s,     u"endmoveline"_s, u"loadarc"_s,    u"loadbox"_s,           u"loadline"_s,
    u"loadrect"_s,       u"movebox"_s,    u"movearc"_s,    u"moveline"_s};

/// The colours of one appearance, in component order: strings, control words, "#" variables,
/// analysis commands, "@" words, deprecated commands, comments.
struct ColorSet
{
    // The two sets below are initialised by position, so reordering these members without
    // reordering both initialisers would silently swap colours. Each list holds three components
    // between 0 and 1.
    QList<double> strings, commands, expressions, userCommands, userExpressions, deprecated, comments;
};

const ColorSet kLight = {{0.77, 0.102, 0.086}, {0.665, 0.052, 0.569}, {0.11, 0, 0.81},  {0.391, 0.22, 0.124},
                         {0.5, 0, 0.5},        {0.873, 0.76, 0.059},  {0, 0.456, 0}};
const ColorSet kDark = {{0.989, 0.416, 0.366}, {0.988, 0.374, 0.638}, {0.568, 0.832, 0.384}, {0.991, 0.561, 0.246},
                        {0.75, 0, 0.75},       {0.979, 0.894, 0.123}, {0.425, 0.475, 0.525}};

// Builds a component that matches by whole word list; the start and character set that the "@"
// component uses stay at their defaults.
SyntaxComponent commandWords(const QString &name, const QList<double> &color, const QStringList &words)
{
    SyntaxComponent c;
    c.type = SyntaxComponent::Command;
    c.name = name;
    c.color = ZVColoredTextView::colorFromArray(color);
    c.keywords = words;
    return c;
}

} // namespace

TextViewWithHelpMenu::TextViewWithHelpMenu(QWidget *parent)
    : ZVColoredTextView(parent)
{
}

TextController *TextViewWithHelpMenu::parentController() const
{
    return m_parent;
}

void TextViewWithHelpMenu::setCommandColors(bool dark)
{
    const ColorSet &set = dark ? kDark : kLight;
    // The base components must be in place first, because the three inserts below add to that
    // list. The arguments skip over userCommands, which sits between expressions and
    // userExpressions in the set.
    setColorComponents(
        defaultStrings_commands_expressions_comments(set.strings, set.commands, set.expressions, set.comments));
    SyntaxComponent objectWords;
    objectWords.type = SyntaxComponent::Expression;
    objectWords.name = u"UserExpressions"_s;
    objectWords.color = colorFromArray(set.userExpressions);
    objectWords.start = u"@"_s;
    // The characters that may follow the "@". Dot, underscore and "#" are among them, so @a.b_1
    // consists wholly of permitted characters, while a space or a bracket is not one of them.
    objectWords.charSet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._#"_s;
    // Each goes in before the comments, which stay on top of everything.
    insertComponent(commandWords(u"UserCommands"_s, set.userCommands, kUserCommands));
    insertComponent(objectWords);
    insertComponent(commandWords(u"DeprecatedCommands"_s, set.deprecated, kDeprecatedCommands));
}

QString TextViewWithHelpMenu::helpTopicOfLine(const QString &line)
{
    // Only the first word decides the topic: a first word of "#width" gives "expression", and one
    // of "material" gives "material". The result for no words has to be a null string, not merely
    // an empty one, because openCommandHelpAt tests isNull.
    const QStringList args = zvq_notWhiteArgs(line);
    if (args.isEmpty())
        return QString();
    return args.first().startsWith(u'#') ? u"expression"_s : args.first();
}

void TextViewWithHelpMenu::openCommandHelp()
{
    // With a selection over several lines this is the earlier end, whichever way it was dragged:
    // characters 40 to 90 ask for the line holding 40.
    openCommandHelpAt(textCursor().selectionStart());
}

void TextViewWithHelpMenu::openCommandHelpAt(int position)
{
    // A position outside the document gives an invalid block, whose text is empty.
    const QTextBlock block = document()->findBlock(position);
    const QString topic = helpTopicOfLine(block.text());
    if (topic.isNull()) {
        QApplication::beep();
        return;
    }
    // The help book belongs to the windowed application; batch mode has none to open.
    AppController *app = SharedAppController();
    // Looking the slot up at run time avoids a compile-time dependency on the class that provides
    // it. Renaming the slot or changing its QString parameter makes help do nothing, with no build
    // error.
    if (app && app->metaObject()->indexOfMethod("showHelpForCommand(QString)") >= 0)
        QMetaObject::invokeMethod(app, "showHelpForCommand", Q_ARG(QString, topic));
}

QMenu *TextViewWithHelpMenu::menuForEvent(const QPoint &position)
{
    QMenu *menu = createStandardContextMenu(position);
    // Every added item goes in before this same action, so the items appear in the order of the
    // calls below. If the standard menu is empty this is null, and Qt then appends instead.
    QAction *standardFirst = menu->actions().value(0);
    auto add = [this, menu, standardFirst](const QString &text, auto &&call, int tag = 0) {
        auto *action = new QAction(text, menu);
        if (tag)
            action->setData(tag);
        // The window is looked up again when the item is chosen, since it may have gone after the
        // menu was built; enabling is decided only once, at build time.
        connect(action, &QAction::triggered, this, [this, action, call] {
            if (TextController *window = m_parent)
                call(window, action);
        });
        menu->insertAction(standardFirst, action);
        return action;
    };
    QAction *help = new QAction(tr("Help on Command in clicked line"), menu);
    // Taken now and captured by value, so the item still refers to the clicked line when it is
    // triggered later.
    const int clicked = cursorForPosition(position).position();
    connect(help, &QAction::triggered, this, [this, clicked] { openCommandHelpAt(clicked); });
    menu->insertAction(standardFirst, help);
    const bool hasWindow = !m_parent.isNull();
    add(tr("Indent Commands"), [](TextController *w, QAction *) { w->indentTheCommands(); })->setEnabled(hasWindow);
    menu->insertSeparator(standardFirst);
    add(tr("Interpret Commands"), [](TextController *w, QAction *) { w->interpretCmd(); })->setEnabled(hasWindow);
    // The window reads the option from the tag: 101 a check run, 102 a run.
    add(tr("Interpret and Check Mesh"), [](TextController *w, QAction *a) { w->runAnalysisCmd(a); }, 101)
        ->setEnabled(hasWindow);
    // The tag travels in the action's data, and the action itself is passed as sender: 102 less
    // 100 is option 2, a full run.
    add(tr("Run FEA/MPM Analysis"), [](TextController *w, QAction *a) { w->runAnalysisCmd(a); }, 102)
        ->setEnabled(hasWindow);
    menu->insertSeparator(standardFirst);
    return menu;
}

void TextViewWithHelpMenu::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = menuForEvent(event->pos());
    // Blocks until the menu closes, so the menu and the actions it owns can be deleted straight
    // afterwards.
    menu->exec(event->globalPos());
    delete menu;
}

QMimeData *TextViewWithHelpMenu::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    // Converting the fragment gives ordinary newlines, where the cursor's selectedText would give
    // Unicode paragraph separators. Ownership of the returned object passes to the caller.
    data->setText(textCursor().selection().toPlainText());
    return data;
}

bool TextViewWithHelpMenu::canInsertFromMimeData(const QMimeData *source) const
{
    // Qt asks this before a paste or a drop, so content without text, such as a bare image, is
    // refused.
    return source->hasText();
}

void TextViewWithHelpMenu::insertFromMimeData(const QMimeData *source)
{
    // Only the text is read, so any HTML or rich text offered alongside it is dropped.
    if (source->hasText())
        insertPlainText(source->text());
}
