// The 2D drawing of a results document: the mapping of model coordinates to the view, the
// drawing options read from the user defaults, the layers in their fixed order, the thinning
// while the window is resized, and the PlotDrawingContext2D every model object draws into. It
// paints into any painter, so the screen, PDF and image exports share one picture.
#pragma once

#include "mesh/PlotDrawingContext2D.h"
#include "mesh/PlotType.h"
#include "meshplots/CropMarker.h"

#include <QColor>
#include <QRgb>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <atomic>
#include <optional>
#include <vector>

class Element;
class ResultsDocument;

class MeshPlotCanvas : public PlotDrawingContext2D
{
public:
    /// The layers of one drawing, in the order they are drawn.
    enum Layer {
        BackgroundLayer,
        ContourLayer,
        MeshLineLayer,
        GridBCLayer,
        DisplacedMeshLayer,
        ElementNumberLayer,
        NodeLayer,
        ParticleLayer,
        ParticleBCLayer,
        CrackLayer,
        CropMarkerLayer,
    };

    MeshPlotCanvas();
    ~MeshPlotCanvas() override;

    // ---- PlotDrawingContext2D
    ResultsDocument *document() const override { return m_document; }
    quint32 mpmOptions() const override { return m_mpmOptions; }
    int diameter() const override { return m_diameter; }
    float radius() const override { return m_radius; }
    float cellMinSide() const override { return m_cellMinSide; }
    float cellMaxSide() const override { return m_cellMaxSide; }
    double currentTime() const override;
    QColor background() const override { return m_background; }
    QColor labelColor() const override { return m_labelColor; }
    QPainter *painter() override { return m_painter; }
    float pixel() const override { return m_pixel; }
    void paintLabel(const QString &text, double angle, double x, double y, int options) override;
    quint32 nodeOptions() const override { return m_nodeOptions; }
    quint32 elementOptions() const override { return m_elementOptions; }
    Point3 radii() const override;
    QFont attributes() const override { return m_font; }
    QPainterPath mpmClip() const override { return m_mpmClip; }

    // ---- settings
    void setDocument(ResultsDocument *document) { m_document = document; }
    PlotType plotType() const { return m_plotType; }
    void setPlotType(PlotType type) { m_plotType = type; }
    int plotComponent() const { return m_plotComponent; }
    void setPlotComponent(int component) { m_plotComponent = component; }
    /// The window's colour range maximum, which scales vector glyphs.
    void setDataMax(double maximum) { m_dataMax = maximum; }
    void setDiameter(int percent);
    void setCellSideRange(float minSide, float maxSide);
    /// From the grid record (the last three numbers are the per-axis ratios); none clears it.
    void setGridScaling(const std::optional<std::array<double, 4>> &record);
    void setBackground(const QColor &color) { m_background = color; }
    void setLabelColor(const QColor &color) { m_labelColor = color; }
    QString fontName() const { return m_font.family(); }
    void setFontName(const QString &name) { m_font.setFamily(name); }
    float fontSize() const { return float(m_font.pointSizeF()); }
    void setFontSize(float size) { m_font.setPointSizeF(size); }
    bool showInDisplaced() const { return m_showInDisplaced; }
    /// Reads the option bits, the displaced flag and the colours from the user defaults and
    /// hands the colours to the model classes. Main thread.
    void readSettings();
    void setMpmClip(const QPainterPath &clip) { m_mpmClip = clip; }
    bool isVectorPlot() const;

    // ---- mapping
    /// The model rectangle shown, origin at its lower left (y grows upward).
    const QRectF &bounds() const { return m_bounds; }
    void setBounds(const QRectF &bounds) { m_bounds = bounds; }
    /// The view's size in pixels.
    const QSizeF &viewSize() const { return m_frame; }
    void setViewSize(const QSizeF &size) { m_frame = size; }
    /// Fits the displaced mesh, padded for the glyphs, into a view of `frame` pixels with at
    /// least 5 pixels to spare, centred. A mesh of no extent still gets a finite scale.
    void getRangeAndScaleView(const QSizeF &frame);
    /// Model point to view pixel and back.
    QPointF toPixels(const QPointF &model) const;
    QPointF toModel(const QPointF &pixels) const;
    /// A model rectangle in view pixels.
    QRectF convertInFrame(const QRectF &model) const;
    /// The transform the painter gets for model coordinates.
    QTransform modelTransform() const;

    // ---- crop
    CropMarker &selectionMarker() { return m_selectionMarker; }
    const CropMarker &selectionMarker() const { return m_selectionMarker; }
    const QRectF &currentRect() const { return m_currentRect; }
    void setCurrentRect(const QRectF &rect) { m_currentRect = rect; }

    // ---- drawing
    /// Paints the part `dirty` (view pixels) of the picture; the painter's coordinates are view
    /// pixels. Nothing while drawing is suspended.
    void paintView(QPainter &painter, const QRectF &dirty);
    void suspendDraw() { m_drawActive = false; }
    void restoreDraw() { m_drawActive = true; }
    bool drawActive() const { return m_drawActive; }
    double drawTime() const { return m_drawTime; }
    int liveDrawStepSize() const { return m_liveDrawStepSize; }
    int currentStepSize() const { return m_currentStepSize; }
    /// The estimated seconds of a full drawing.
    float fullDrawTime() const { return float(m_liveDrawStepSize) * float(m_drawTime); }
    /// Thinning: during a live resize each drawing adjusts the step; the end draws in full
    /// (and answers whether a redraw is needed).
    void setInLiveResize(bool live) { m_inLiveResize = live; }
    bool inLiveResize() const { return m_inLiveResize; }
    bool viewDidEndLiveResize();
    int adjustLiveDrawStepSize();
    /// For tests: the seconds the last drawing is taken to have lasted.
    void setDrawTime(double seconds) { m_drawTime = seconds; }
    /// The layers of the last drawing, in order.
    const std::vector<Layer> &layersDrawn() const { return m_layersDrawn; }
    /// The threads that paint particles of a pixel or two into an image; 0 (the default) takes
    /// the physical core count, 1 paints them all on the calling thread.
    void setPaintThreads(int threads) { m_paintThreads = threads; }
    /// Whether the last drawing painted its particles in bands on several threads (for tests).
    bool paintedInBands() const { return m_paintedInBands; }

private:
    /// A particle's square in device pixels: columns left to before right, rows top to before
    /// bottom, and its colour.
    struct PixelSquare
    {
        int left = 0, right = 0, top = 0, bottom = 0;
        QRgb rgb = 0;
    };
    class PixelSquares;
    /// Paints the tiny particles of the step as squares, in bands of image rows on `threads`
    /// threads; false, having painted nothing, when a particle must be painted otherwise.
    bool paintSquaresInBands(const PixelSquares &pixels, const QRectF &rect, int step, double factor, double tiny,
                             int threads);
    void drawLayers(const QRectF &rect);
    bool elementVisible(const Element &element, const QRectF &rect) const;

    ResultsDocument *m_document = nullptr;
    PlotType m_plotType = PlotMPMParticles2D;
    int m_plotComponent = 1;
    double m_dataMax = 1.0;
    QPainter *m_painter = nullptr;
    CropMarker m_selectionMarker;
    QRectF m_currentRect;
    QPainterPath m_mpmClip;
    QFont m_font;
    float m_capHeight = 7.0f;
    float m_pixel = 1.0f;
    double m_drawTime = 0.0;
    int m_liveDrawStepSize = 1;
    int m_currentStepSize = 1;
    bool m_inLiveResize = false;
    quint32 m_nodeOptions = 0;
    quint32 m_elementOptions = 0;
    quint32 m_mpmOptions = 0;
    bool m_showInDisplaced = false;
    float m_cellMinSide = 1.0f;
    float m_cellMaxSide = 1.0f;
    int m_diameter = 100;
    float m_radius = 0.5f;
    QColor m_background = QColor(Qt::white);
    QColor m_labelColor = QColor(Qt::black);
    std::array<double, 3> m_gscale = {-1.0, 1.0, 1.0};
    std::atomic<bool> m_drawActive{true};
    QRectF m_bounds = QRectF(0, 0, 1, 1);
    QSizeF m_frame = QSizeF(1100, 700);
    std::vector<Layer> m_layersDrawn;
    int m_paintThreads = 0;
    bool m_paintedInBands = false;
    /// The squares of each slice of particles for each band, kept from frame to frame.
    std::vector<std::vector<PixelSquare>> m_bandSquares;
};
