/*
 * Runs the 2D particle window's size and elongation fields and its two ways of loading values.
 * Size affects only drawing, so it goes to the view and a repaint; elongation goes to the user
 * defaults, which the loader reads for its shape options, and needs a full reload. In a frame
 * export the values are computed on the worker, and the clip travels back in the result to be set
 * on the main thread.
 */
#include "meshplots/window/MPM2DParticleMovie.h"

#include "inputmodel/geometry/Tolerance.h"
#include "meshplots/window/TrackingGraphView.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"

#include <QCoreApplication>
#include <QFormLayout>

MPM2DParticleMovie::MPM2DParticleMovie(ResultsDocument *document)
    : MPMMovie(document, PlotMPMParticles2D)
{
}

MPM2DParticleMovie::MPM2DParticleMovie(ResultsDocument *document, PlotType type)
    : MPMMovie(document, type)
{
}

void MPM2DParticleMovie::addOptionControls(QFormLayout *form)
{
    MPMMovie::addOptionControls(form);
    m_diameterCell = new QLineEdit;
    m_maxElongCell = new QLineEdit;
    form->addRow(QCoreApplication::translate("MPM2DParticleMovie", "Size:"), m_diameterCell);
    form->addRow(QCoreApplication::translate("MPM2DParticleMovie", "Max. Elongation:"), m_maxElongCell);
    connect(m_diameterCell, &QLineEdit::editingFinished, this, &MPM2DParticleMovie::changeDiameter);
    connect(m_maxElongCell, &QLineEdit::editingFinished, this, &MPM2DParticleMovie::changeMaxElong);
}

void MPM2DParticleMovie::windowDidLoad()
{
    const UserDefaults &d = UserDefaults::standard();
    MPMMovie::windowDidLoad();
    // setText() does not emit editingFinished, so filling the fields here starts no redraw or
    // reload.
    m_diameterCell->setText(QString::asprintf("%d%%", d.integerForKey(QStringLiteral("Diameter"))));
    m_maxElongCell->setText(QString::asprintf("%lf", d.doubleForKey(QStringLiteral("Max Elongation"))));
    observe(QStringLiteral("ChangeParticleShape"), nullptr, [this] { didChangeData(); });
}

void MPM2DParticleMovie::loadMoviePlotData()
{
    ResultsDocument *doc = resultsDocument();
    if (!doc || loadWaitsForExport())
        return;
    loadMPMDataParallel(*doc);
    trackingView()->setPlotComponent(plotComp());
    trackingView()->setDataMax(dataMax());
    trackingView()->update();
}

ParticleLoadResult MPM2DParticleMovie::loadFrameValues()
{
    // Runs on the export worker, where the loader leaves the view alone; takeFrameValues() later
    // applies the clip.
    return loadMPMDataParallel(*resultsDocument());
}

void MPM2DParticleMovie::takeFrameValues(const ParticleLoadResult &result)
{
    trackingView()->setMpmClip(result.clip);
}

void MPM2DParticleMovie::changeDiameter()
{
    // The percent sign is optional: "80%", "80 %" and "80" all give 80. Text that is not a whole
    // number above zero is replaced by the size the view still has.
    QString text = m_diameterCell->text().trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 0) {
        m_diameterCell->setText(QString::asprintf("%d%%", trackingView()->diameter()));
        return;
    }
    m_diameterCell->setText(QString::asprintf("%d%%", value));
    // Leaving the field without a change also ends up here, and then costs no repaint.
    if (value == trackingView()->diameter())
        return;
    trackingView()->setDiameter(value);
    UserDefaults::standard().setValue(QStringLiteral("Diameter"), value);
    trackingView()->update();
}

void MPM2DParticleMovie::changeMaxElong()
{
    const double value = m_maxElongCell->text().toDouble();
    const float stored = float(UserDefaults::standard().doubleForKey(QStringLiteral("Max Elongation")));
    if (NearlyEqual(value, double(stored)))
        return;
    UserDefaults::standard().setValue(QStringLiteral("Max Elongation"), value);
    loadMoviePlotData();
}
