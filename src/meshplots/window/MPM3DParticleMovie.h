// The 3D particle window (plot type 3): the 2D particle window with the OpenGL view in place of
// the 2D view, fields and sliders for the camera's angles, distance and clip, and stills and
// movie frames grabbed from the view's framebuffer (no PDF).
#pragma once

#include "meshplots/window/MPM2DParticleMovie.h"

#include <QSlider>

class MyOpenGLView;
class RotateTextField;

class MPM3DParticleMovie : public MPM2DParticleMovie
{
    Q_OBJECT
public:
    explicit MPM3DParticleMovie(ResultsDocument *document);

    void windowDidLoad() override;
    void setupToolBar() override;
    void loadMoviePlotData() override;
    void didChangeData() override;
    QStringList graphicsExtensions() const override;
    /// Grabs the view and writes it by the extension (jpg, png, bmp, else TIFF); a view that
    /// cannot be grabbed gives the "File Error" alert and no file.
    bool writeFrameToFile(const QString &path) override;
    PlotDrawingContext *plotView() const override;
    MyOpenGLView *glPlotView() const { return m_glPlotView; }

    /// Angle fields and sliders: tag 0 theta, 1 phi, any other omega; the value in degrees.
    void takeViewAngleFrom(int tag, double degrees);
    /// Distance (tag 0) and clip (any other tag) fields and sliders, capped at the slider's
    /// maximum.
    void takeViewDistanceFrom(int tag, double value);
    void showAngles();
    void showDistances();
    /// Draws the view at once and writes it to `name`.
    bool displayFrame(const QString &name);

    RotateTextField *angleField(int tag) const { return m_angleFields[tag < 0 || tag > 2 ? 2 : tag]; }
    QSlider *angleSlider(int tag) const { return m_angleSliders[tag < 0 || tag > 2 ? 2 : tag]; }
    QLineEdit *distanceField(int tag) const { return tag == 0 ? m_viewDistance : m_viewClip; }
    QSlider *distanceSlider(int tag) const { return tag == 0 ? m_viewDistanceSlider : m_viewClipSlider; }

protected:
    /// The view as it is drawn now; null when it cannot be grabbed (no GL context).
    virtual QImage captureView();
    void takeFrameValues(const ParticleLoadResult &result) override;
    QByteArray frameData(GraphicsExport::Kind kind, const QRectF &crop, QString *error) override;
    QString frameFileName(const QString &base, int number, const QString &extension) const override;

private:
    /// The view as an image file's bytes of `kind`; null with `error` set when it cannot be
    /// grabbed.
    QByteArray captureData(GraphicsExport::Kind kind, QString *error);
    void build3DControls();
    void viewShowsValues();

    MyOpenGLView *m_glPlotView = nullptr;
    QWidget *m_view3DView = nullptr;
    RotateTextField *m_angleFields[3] = {nullptr, nullptr, nullptr};
    QSlider *m_angleSliders[3] = {nullptr, nullptr, nullptr};
    QLineEdit *m_viewDistance = nullptr;
    QLineEdit *m_viewClip = nullptr;
    QSlider *m_viewDistanceSlider = nullptr;
    QSlider *m_viewClipSlider = nullptr;
};
