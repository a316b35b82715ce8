/*
 * Builds a four-tab dialog whose controls show the user defaults and write changes back through
 * PreferencesController. The tab builders create the controls and register the check boxes, colour
 * wells and path fields in lists together with their default's key; windowDidLoad then walks those
 * lists to show the stored values, so the tabs have to exist before it runs. While it fills the
 * controls, m_filling keeps the toggled and valueChanged handlers from storing values just read.
 * Number fields store when editing ends; the path fields are stored together, also when the window
 * is deactivated or closed.
 */
#include "app/window/PreferencesWindow.h"

#include "platform/window/DialogSpacing.h"

#include "app/PreferencesController.h"
#include "platform/window/ColorWell.h"
#include "platform/window/WindowFrame.h"

#include "language/NumericStart.h"
#include "mesh/SpectrumSettings.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {

const QString kAutosaveName = QStringLiteral("PreferencesWindow");
// The slider runs over whole steps; the brightness is a fraction of full.
constexpr int kBrightnessSteps = 1000;

double fieldNumber(const QLineEdit *field)
{
    return zvq_numericStartOrZero(field->text());
}

// Drops the fraction, so 3.9 gives 3. Converting NaN, an infinity or a double outside int's range
// is undefined in C++, so these give 0; the bound 2e9 lies just under the largest 32-bit int,
// 2147483647.
int fieldInteger(const QLineEdit *field)
{
    const double v = fieldNumber(field);
    return std::isfinite(v) && std::fabs(v) < 2e9 ? int(v) : 0;
}

QGroupBox *group(const QString &title, QLayout *layout)
{
    auto *box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

QWidget *sideBySide(QWidget *left, QWidget *right)
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(left, 0, Qt::AlignTop);
    layout->addWidget(right, 0, Qt::AlignTop);
    return page;
}

} // namespace

// The tabs come first because windowDidLoad dereferences the fields, groups and slider they
// create, which are null until then. The saved frame is restored once layout and spacing are in
// place, and filling the controls comes last.
PreferencesWindow::PreferencesWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(kAutosaveName);
    setWindowTitle(tr("Preferences"));
    auto *tabs = new QTabWidget(this);
    tabs->addTab(makeParticleTab(), tr("Particle Plots"));
    tabs->addTab(makeMeshTab(), tr("Mesh Plots"));
    tabs->addTab(makeColorTab(), tr("Colors"));
    tabs->addTab(makeSolverTab(), tr("Solvers"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    DialogSpacing::apply(this);
    WindowFrame::restore(this, kAutosaveName);
    windowDidLoad();
}

// Makes one check box per spec and records it with its key and bit for windowDidLoad. Several
// boxes share one key and differ in the bit, so a toggle passes its own bit and the new state to
// changeBit rather than a whole value.
QVBoxLayout *PreferencesWindow::bitBoxes(std::initializer_list<BitSpec> specs)
{
    auto *layout = new QVBoxLayout;
    for (const BitSpec &s : specs) {
        auto *box = new QCheckBox(tr(s.label));
        box->setObjectName(QString::fromLatin1(s.name));
        const QString key = QString::fromLatin1(s.key);
        // The handler outlives the specs, which are temporaries of the caller, so it captures
        // copies of key and bit instead of a reference to s.
        const int bit = s.bit;
        m_bitBoxes.append({box, key, bit});
        connect(box, &QCheckBox::toggled, this, [this, key, bit](bool on) {
            if (!m_filling)
                PreferencesController::changeBit(key, bit, on);
        });
        layout->addWidget(box);
    }
    return layout;
}

QCheckBox *PreferencesWindow::boolBox(const char *name, const QString &label, const QString &key)
{
    auto *box = new QCheckBox(label);
    box->setObjectName(QString::fromLatin1(name));
    m_boolBoxes.append({box, key});
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
        if (!m_filling)
            PreferencesController::changeBooleanSetting(key, on);
    });
    return box;
}

// Leaves the signal to the caller, since the fields differ in what they store. The callers connect
// editingFinished, which setText does not emit, so these fields need no m_filling check.
QLineEdit *PreferencesWindow::numberField(const char *name)
{
    auto *field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setMaximumWidth(90);
    return field;
}

QWidget *PreferencesWindow::makeParticleTab()
{
    // The last number is the bit inside the integer stored under the key. Rows can be reordered,
    // but a changed bit would make values already stored check the wrong boxes. The bits need not
    // be consecutive: 4 and 16 have no box in this group.
    QVBoxLayout *mesh = bitBoxes({
        {"meshShow", "Mesh lines", "Element Options", 1},
        {"meshElemNums", "Element numbers", "Element Options", 2},
        {"meshGridBCs", "Grid boundary conditions", "Element Options", 8},
        {"box3DShow", "3D mesh box", "Element Options", 32},
        {"nodeShow", "Nodes", "Node Options", 1},
        {"nodeNums", "Node numbers", "Node Options", 2},
    });
    QVBoxLayout *particles = bitBoxes({
        {"mpmShow", "Particles", "Material Point Options", 1},
        {"mpmSquare", "Square particles", "Material Point Options", 2},
        {"mpmTransformPoints", "Transformed particle shape", "Material Point Options", 64},
        {"mpmShowNums", "Particle numbers", "Material Point Options", 4},
        {"mpmShowCracks", "Cracks", "Material Point Options", 8},
        {"mpmShowCrackSurfaces", "Crack surfaces", "Material Point Options", 16},
        {"mpmShowCrackPoints", "Crack points", "Material Point Options", 128},
        {"mpmShowBCs", "Boundary conditions", "Material Point Options", 32},
    });

    auto *movies = new QFormLayout;
    m_movieWidth = numberField("movieWidth");
    m_movieHeight = numberField("movieHeight");
    movies->addRow(tr("Movie width:"), m_movieWidth);
    movies->addRow(tr("Movie height:"), m_movieHeight);
    movies->addRow(boolBox("globalRanging", tr("Global ranges in movies"), QStringLiteral("Global Ranges in Movies")));
    for (QLineEdit *field : {m_movieWidth, m_movieHeight})
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            PreferencesController::changeDimension(field == m_movieWidth, fieldNumber(field));
        });

    auto *left = new QWidget;
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(group(tr("Background Mesh"), mesh));
    column->addWidget(group(tr("Movies"), movies));
    return sideBySide(left, group(tr("Particles"), particles));
}

QWidget *PreferencesWindow::makeMeshTab()
{
    // Some labels repeat those of the particle tab, but the keys differ: "Mesh Element Options"
    // here, "Element Options" there. The two kinds of plot thus keep separate settings.
    QVBoxLayout *mesh = bitBoxes({
        {"meshShowMP", "Mesh lines", "Mesh Element Options", 1},
        {"meshElemNumsMP", "Element numbers", "Mesh Element Options", 2},
        {"meshShowDisplaced", "Displaced mesh", "Mesh Element Options", 4},
        {"meshGridBCsMP", "Grid boundary conditions", "Mesh Element Options", 8},
        {"meshClipToParticles", "Clip mesh to particles", "Mesh Element Options", 16},
        {"nodeShowMP", "Nodes", "MeshNode Options", 1},
        {"nodeNumsMP", "Node numbers", "MeshNode Options", 2},
    });

    auto *contours = new QVBoxLayout;
    m_showContours = new QButtonGroup(this);
    m_showContours->setObjectName(QStringLiteral("showContoursRG"));
    const QString rows[] = {tr("Contours on the undeformed mesh"), tr("Contours on the displaced mesh")};
    for (int row = 0; row < 2; ++row) {
        auto *button = new QRadioButton(rows[row]);
        m_showContours->addButton(button, row);
        contours->addWidget(button);
    }
    // idClicked comes from a click and not from setChecked, so filling the window does not reach
    // this handler and it needs no m_filling check.
    connect(m_showContours, &QButtonGroup::idClicked, this, [](int row) {
        PreferencesController::changeShowContours(row);
    });
    m_subelementDensity = numberField("subelementDensity");
    connect(m_subelementDensity, &QLineEdit::editingFinished, this, [this] {
        const int density = PreferencesController::changeDensity(fieldInteger(m_subelementDensity));
        m_subelementDensity->setText(QString::number(density));
    });
    auto *density = new QFormLayout;
    density->addRow(tr("Sub-elements per element side:"), m_subelementDensity);
    contours->addLayout(density);

    return sideBySide(group(tr("Mesh"), mesh), group(tr("Contours"), contours));
}

QWidget *PreferencesWindow::makeColorTab()
{
    struct WellSpec
    {
        const char *name;
        const char *label;
        const char *key;
    };
    const WellSpec specs[] = {
        {"meshLineColor", "Mesh lines", "Mesh Line Color"},
        {"dispMeshColor", "Displaced mesh", "Displaced Mesh Line Color"},
        {"nodeColor", "Nodes", "Nodal Point Color"},
        {"backgroundWell", "Background", "Plot Background"},
        {"plotLabelsWell", "Labels", "Plot Label Color"},
        {"crackWell", "Cracks", "Crack Color"},
        {"aboveCrackWell", "Above crack surface", "Above Crack Color"},
        {"belowCrackWell", "Below crack surface", "Below Crack Color"},
    };
    auto *wells = new QFormLayout;
    for (const WellSpec &s : specs) {
        auto *well = new ColorWell;
        well->setObjectName(QString::fromLatin1(s.name));
        const QString key = QString::fromLatin1(s.key);
        m_wells.append({well, key});
        connect(well, &ColorWell::colorChanged, this,
                [key](const QColor &color) { PreferencesController::changeColor(key, color); });
        wells->addRow(tr(s.label), well);
    }

    // The cell tags are the scheme numbers the colour scale code knows.
    const char *const schemes[] = {"Rainbow 1", "Rainbow 2", "Rainbow 3", "Grayscale", "Cool to Warm",
                                   "Viridis",   "Magma",     "Inferno",   "Plasma",    "Turbo"};
    auto *matrix = new QGridLayout;
    m_spectra = new QButtonGroup(this);
    m_spectra->setObjectName(QStringLiteral("spectraMatrix"));
    // Schemes count from 1 and the label array from 0, so scheme 6 takes schemes[5], "Viridis";
    // the bound has to match the number of labels. The scheme number is also the button id, which
    // windowDidLoad looks up.
    for (int scheme = 1; scheme <= 10; ++scheme) {
        int row = 0;
        int column = 0;
        PreferencesController::schemeCell(scheme, &row, &column);
        auto *cell = new QRadioButton(tr(schemes[scheme - 1]));
        m_spectra->addButton(cell, scheme);
        matrix->addWidget(cell, row, column);
    }
    connect(m_spectra, &QButtonGroup::idClicked, this, [](int tag) { PreferencesController::changeSpectrumScheme(tag); });

    m_spectraInvert = new QCheckBox(tr("Invert the spectrum"));
    m_spectraInvert->setObjectName(QStringLiteral("spectraInvert"));
    connect(m_spectraInvert, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            PreferencesController::changeSpectrumInvert(on);
    });
    m_brightness = new QSlider(Qt::Horizontal);
    m_brightness->setObjectName(QStringLiteral("brightnessSlider"));
    m_brightness->setRange(0, kBrightnessSteps);
    // The slider's whole steps become a fraction: 250 of 1000 is passed on as 0.25. The cast to
    // float matters, since an integer division would give 0 below full brightness.
    connect(m_brightness, &QSlider::valueChanged, this, [this](int value) {
        if (!m_filling)
            PreferencesController::changeBrightness(float(value) / kBrightnessSteps);
    });
    m_numberContours = numberField("numberContours");
    connect(m_numberContours, &QLineEdit::editingFinished, this, [this] {
        PreferencesController::changeNumberOfContours(fieldNumber(m_numberContours));
    });
    auto *spectrum = new QVBoxLayout;
    spectrum->addLayout(matrix);
    spectrum->addWidget(m_spectraInvert);
    auto *form = new QFormLayout;
    form->addRow(tr("Brightness:"), m_brightness);
    form->addRow(tr("Number of contours:"), m_numberContours);
    spectrum->addLayout(form);

    return sideBySide(group(tr("Plot Colors"), wells), group(tr("Color Spectrum"), spectrum));
}

QWidget *PreferencesWindow::makeSolverTab()
{
    struct PathSpec
    {
        const char *name;
        const char *label;
        int tag;
    };
    // The array order sets the rows on screen. The tag, not the row, selects the default's key,
    // names the button and tells chooseBinaryPath which path is meant.
    const PathSpec specs[] = {
        {"mpmPathFld", "MPM code:", 1},
        {"dtdPathText", "MPM DTD file or URL:", 3},
        {"feaPathFld", "FEA code:", 0},
        {"feaDtdPathText", "FEA DTD file or URL:", 2},
    };
    auto *paths = new QGridLayout;
    int row = 0;
    for (const PathSpec &s : specs) {
        auto *field = new QLineEdit;
        field->setObjectName(QString::fromLatin1(s.name));
        field->setMinimumWidth(320);
        const QString key = PreferencesController::keyForBinaryTag(s.tag);
        m_pathFields.append({field, key});
        connect(field, &QLineEdit::editingFinished, this, &PreferencesWindow::controlTextDidEndEditing);
        auto *choose = new QPushButton(tr("Choose…"));
        choose->setObjectName(QStringLiteral("choose%1").arg(s.tag));
        // A null path leaves the field as it was. Setting the text emits no editingFinished, so
        // the handler does not itself run controlTextDidEndEditing; the next store of the path
        // fields takes the shown text.
        connect(choose, &QPushButton::clicked, this, [field, tag = s.tag] {
            const QString path = PreferencesController::chooseBinaryPath(tag);
            if (!path.isNull())
                field->setText(path);
        });
        paths->addWidget(new QLabel(tr(s.label)), row, 0);
        paths->addWidget(field, row, 1);
        paths->addWidget(choose, row, 2);
        ++row;
    }
    auto *hint = new QLabel(tr("$(bundle) stands for the solvers and DTD files that come with Corvanta."));
    hint->setWordWrap(true);
    paths->addWidget(hint, row, 0, 1, 3);

    auto *options = new QVBoxLayout;
    options->addWidget(boolBox("validateDTD", tr("Validate the solver input with its DTD"),
                               QStringLiteral("DTD Validation")));
    options->addWidget(boolBox("autosaveCommands", tr("Save the commands before each analysis"),
                               QStringLiteral("Save commands before analysis")));
    options->addWidget(boolBox("updateCheck", tr("Check for updates at launch"), QStringLiteral("Check for Updates")));

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group(tr("Solvers"), paths));
    layout->addWidget(group(tr("Options"), options));
    layout->addStretch();
    return page;
}

// Can run again to refresh the controls. There is no return between setting and clearing
// m_filling; an early one would leave the flag set, and the check boxes and the slider would stop
// storing changes.
void PreferencesWindow::windowDidLoad()
{
    m_filling = true;
    const UserDefaults &d = UserDefaults::standard();
    // Each box tests its own bit of the shared integer. A stored 41 is 32 + 8 + 1, so under
    // "Element Options" it checks the 3D box, the boundary conditions and the mesh lines, and
    // leaves the element numbers unchecked.
    for (const BitBox &b : m_bitBoxes)
        b.box->setChecked((d.integerForKey(b.key) & b.bit) != 0);
    for (const BoolBox &b : m_boolBoxes)
        b.box->setChecked(d.boolForKey(b.key));
    for (const Well &w : m_wells)
        w.well->setColor(PlotDefaults::unarchiveColor(w.key, QColor::fromRgbF(0.5, 0.5, 0.5)));
    for (const PathField &p : m_pathFields)
        p.field->setText(d.stringForKey(p.key));
    // The sizes are read as doubles but shown as whole numbers with the fraction cut off, so 640.9
    // appears as 640.
    m_movieWidth->setText(QString::number(int(d.doubleForKey(QStringLiteral("Movie Width")))));
    m_movieHeight->setText(QString::number(int(d.doubleForKey(QStringLiteral("Movie Height")))));
    m_numberContours->setText(QString::number(d.integerForKey(QStringLiteral("Number of Contours"))));
    m_subelementDensity->setText(QString::number(d.integerForKey(QStringLiteral("Subelement in Mesh Plots"))));
    m_showContours->button(d.boolForKey(QStringLiteral("Contours in Displaced Mesh")) ? 1 : 0)->setChecked(true);

    const SpectrumSettings &s = SpectrumSettings::shared();
    // A scheme without a cell (0, or beyond the matrix) shows no cell chosen.
    m_spectra->setExclusive(false);
    // While the group is exclusive, its checked button cannot be unchecked from code, so
    // exclusivity stays off until the cells are cleared and one is chosen.
    for (QAbstractButton *cell : m_spectra->buttons())
        cell->setChecked(false);
    // The sign of the scheme marks inversion and its size names the cell: -3 checks cell 3 here
    // and the invert box below. For a number without a button, button() returns null and no cell
    // is checked.
    if (QAbstractButton *cell = m_spectra->button(std::abs(s.scheme())))
        cell->setChecked(true);
    m_spectra->setExclusive(true);
    // Rounds rather than truncates, so a fraction held slightly below 0.29 comes back as step 290
    // and not 289.
    m_brightness->setValue(int(std::lround(s.brightness() * kBrightnessSteps)));
    m_spectraInvert->setChecked(s.scheme() < 0);
    m_filling = false;
}

void PreferencesWindow::controlTextDidEndEditing()
{
    for (const PathField &p : m_pathFields)
        PreferencesController::storePath(p.key, p.field->text());
}

// ActivationChange arrives both when the window gains and when it loses activation; the
// isActiveWindow test picks the second case. The event goes on to QDialog either way.
void PreferencesWindow::changeEvent(QEvent *event)
{
    // Leaving the window commits a path being typed, as pressing Return would.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        controlTextDidEndEditing();
    QDialog::changeEvent(event);
}

// A close can arrive while a path is still being typed, before editingFinished, so the paths are
// stored here first.
void PreferencesWindow::closeEvent(QCloseEvent *event)
{
    controlTextDidEndEditing();
    QDialog::closeEvent(event);
}

// Closing a window hides it too, so saving the frame here covers both a close and a plain hide.
void PreferencesWindow::hideEvent(QHideEvent *event)
{
    WindowFrame::save(this, kAutosaveName);
    QDialog::hideEvent(event);
}
