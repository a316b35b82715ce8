// The 2D drawing: which layers a view draws and in what order, the thinning rule, the fit of
// the mesh into the view and the particle radius per axis.
#include "MeshPlotFixtures.h"

#include "meshplots/LiveDrawStep.h"
#include "mesh/MaterialPoint.h"
#include "meshplots/MeshPlotCanvas.h"
#include "meshplots/MoviePlotSource.h"
#include "platform/UserDefaults.h"
#include "standins/SolverFixtures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Layers = std::vector<MeshPlotCanvas::Layer>;

// Options travel through the process-wide UserDefaults: a test writes them with setOption(), and
// draw() has a fresh canvas pick them up in readSettings(). Nothing but the document, the defaults
// and loadedClip carries over from one draw() to the next.
class MeshPlotCanvasTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerApplicationDefaults(); }
    void TearDown() override
    {
        // These are the four keys the tests write. They would outlive the test object, so one left
        // behind would change the layers the next test draws.
        for (const char *key : {"Element Options", "Mesh Element Options", "Material Point Options", "Node Options"})
            UserDefaults::standard().removeValue(QString::fromLatin1(key));
    }

    /// Draws a view of `type` over the document into an image and answers the layers drawn.
    Layers draw(ResultsDocument &doc, PlotType type, int component, QImage *out = nullptr)
    {
        MeshPlotCanvas canvas;
        canvas.setDocument(&doc);
        canvas.setPlotType(type);
        canvas.setPlotComponent(component);
        canvas.readSettings();
        // The side range comes from the document's own mesh and is handed over before the view is
        // scaled and painted.
        const SideRange sides = doc.findSideRange();
        canvas.setCellSideRange(sides.first, sides.second);
        canvas.getRangeAndScaleView(QSizeF(400, 300));
        // A view without a loaded clip is a case of its own: a particle view then lists no
        // ParticleLayer.
        if (loadedClip)
            canvas.setMpmClip(*loadedClip);
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        canvas.paintView(painter, QRectF(0, 0, 400, 300));
        // The painter is ended before the image is copied out, so the copy holds the finished
        // drawing.
        painter.end();
        if (out)
            *out = image;
        return canvas.layersDrawn();
    }
    static void setOption(const char *key, int bits) { UserDefaults::standard().setValue(QString::fromLatin1(key), bits); }

    // Empty unless a test sets it; once set it applies to every later draw() of that test.
    std::optional<QPainterPath> loadedClip;
};

// The first two draws share document and options and differ in the clip alone. Without it the list
// goes from NodeLayer straight to CrackLayer; with it ParticleLayer stands between them.
TEST_F(MeshPlotCanvasTest, AParticleViewDrawsItsLayersInOrderAndNoParticlesBeforeTheFirstLoad)
{
    const QString path = standinResults("TarvekMPM", mpm2DInput("iYYYYYNYYYNNY", "iYYY"));
    auto doc = parseResults(path);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->readArchive(0));
    setOption("Element Options", 1 | 2);
    setOption("Node Options", 1);
    setOption("Material Point Options", 1 | 8);
    using L = MeshPlotCanvas;
    EXPECT_EQ(draw(*doc, PlotMPMParticles2D, 1),
              (Layers{L::BackgroundLayer, L::MeshLineLayer, L::ElementNumberLayer, L::NodeLayer, L::CrackLayer,
                      L::CropMarkerLayer}));
    QPainterPath clip;
    // The rectangle runs from -1000 to 1000 on both axes.
    clip.addRect(QRectF(-1e3, -1e3, 2e3, 2e3));
    loadedClip = clip;
    EXPECT_EQ(draw(*doc, PlotMPMParticles2D, 1),
              (Layers{L::BackgroundLayer, L::MeshLineLayer, L::ElementNumberLayer, L::NodeLayer, L::ParticleLayer,
                      L::CrackLayer, L::CropMarkerLayer}));
    // A type 1 view draws contours under the mesh and, without clipping, no cracks.
    setOption("Mesh Element Options", 1);
    // The clip is still set here, yet a mesh view lists no ParticleLayer.
    EXPECT_EQ(draw(*doc, PlotMPMMesh2D, 1), (Layers{L::BackgroundLayer, L::ContourLayer, L::MeshLineLayer,
                                                    L::CropMarkerLayer}));
    // Adding 16 is the one change from the draw before, so the CrackLayer that appears between
    // mesh lines and crop markers is due to that bit.
    setOption("Mesh Element Options", 1 | 16);
    EXPECT_EQ(draw(*doc, PlotMPMMesh2D, 1), (Layers{L::BackgroundLayer, L::ContourLayer, L::MeshLineLayer,
                                                    L::CrackLayer, L::CropMarkerLayer}));
}

// loadedClip stays unset throughout, so draw() gives the canvas no clip and the clipped contours
// have to come from the document itself.
TEST_F(MeshPlotCanvasTest, ContoursClippedToParticlesShowWithoutAParticleWindow)
{
    const QString path = standinResults("TarvekMPM", mpm2DInput("iYYYYYNYYYNNY", "iYYY"));
    auto doc = parseResults(path);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->readArchive(0));
    // Only a mesh window has loaded values: no particle outlines are built for the step.
    MoviePlotSource source(PlotMPMMesh2D);
    // The component loaded into the elements has to be the one passed to draw() below, 19 in both
    // places.
    source.setPlotComp(19);
    Element::loadPlotDataForElements(*doc, source);
    // Precondition of the test: had an outline been built already, the case of a mesh window on
    // its own would not be exercised.
    ASSERT_EQ(doc->mpmPoints()[0].baseParticlePath().shape, ParticleOutline::None);
    // Counts pixels whose largest and smallest channels differ by more than 60. Black, white and
    // grey have a spread of 0 and drop out, while (200, 90, 100) has 110 and counts.
    const auto coloured = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
            }
        }
        return count;
    };
    QImage unclipped, clipped;
    setOption("Mesh Element Options", 0);
    draw(*doc, PlotMPMMesh2D, 19, &unclipped);
    // The two pictures differ in this option alone, so their counts can be compared.
    setOption("Mesh Element Options", 16);
    draw(*doc, PlotMPMMesh2D, 19, &clipped);
    // The image has 400 x 300 = 120000 pixels; the bound shows that contours were painted at all,
    // without which the comparison below would mean little.
    EXPECT_GT(coloured(unclipped), 1000);
    // The particles cover part of the mesh: some contour shows, not all of it.
    EXPECT_GT(coloured(clipped), 100);
    EXPECT_LT(coloured(clipped), coloured(unclipped));
}

TEST_F(MeshPlotCanvasTest, AnFEAMeshOnlyPlotDrawsItsMeshUnlessTheDisplacedMeshIsOn)
{
    const QString path = standinResults("TarvekFEA", feaInput(1, 2));
    auto doc = parseResults(path);
    ASSERT_TRUE(doc);
    // The displaced mesh expected further down needs displacements in the results.
    ASSERT_TRUE(doc->hasNodalDisplacements());
    using L = MeshPlotCanvas;
    setOption("Mesh Element Options", 0);
    QImage image;
    // Component 1001 gets its mesh lines although the mesh options are 0.
    EXPECT_EQ(draw(*doc, PlotFEAMesh2D, 1001, &image), (Layers{L::BackgroundLayer, L::MeshLineLayer, L::CropMarkerLayer}));
    // The mesh lines are on the picture, not only in the list.
    int darker = 0;
    // White has a grey value of 255 and is not counted; pixels below 200 are.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darker += qGray(image.pixel(x, y)) < 200;
    EXPECT_GT(darker, 100);
    setOption("Mesh Element Options", 4);
    // DisplacedMeshLayer takes the place of MeshLineLayer instead of joining it.
    EXPECT_EQ(draw(*doc, PlotFEAMesh2D, 1001), (Layers{L::BackgroundLayer, L::DisplacedMeshLayer, L::CropMarkerLayer}));
    // A contour plot contours first.
    setOption("Mesh Element Options", 1);
    EXPECT_EQ(draw(*doc, PlotFEAMesh2D, 1002),
              (Layers{L::BackgroundLayer, L::ContourLayer, L::MeshLineLayer, L::CropMarkerLayer}));
}

TEST_F(MeshPlotCanvasTest, ParticlesOfAPixelOrTwoAreFilledInTheirColourAtTheirPlace)
{
    const QString path = standinResults("TarvekMPM", mpm2DInput("iYYYYYNYYYNNY", "iYYY"));
    auto doc = parseResults(path);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->readArchive(0));
    setOption("Element Options", 0);
    setOption("Material Point Options", 1);
    // Colour every particle by its number, so each shows where it was drawn.
    for (MaterialPoint &p : doc->plotPoints()) {
        // The outline is built by hand, as no plot window or value source has loaded this step.
        p.setBaseParticlePath(ParticleShapeOptions(), *doc);
        // Red varies with the particle, so number 250 gets 250 % 200 = 50, while green 40 and blue
        // 210 are common to all. The checks below rely on those two.
        p.setColor(QColor::fromRgb(int(p.index() % 200), 40, 210));
    }
    QPainterPath everywhere;
    everywhere.addRect(QRectF(-1e3, -1e3, 2e3, 2e3));
    // Both sizes have the same 3:2 shape, but the larger one gives each particle 20 times the
    // pixels per side.
    for (const QSize size : {QSize(30, 20), QSize(600, 400)}) {
        // The canvas is set up here and not in draw(), because toPixels() is needed after the
        // paint, with the same scale, to find where each centre landed.
        MeshPlotCanvas canvas;
        canvas.setDocument(doc.get());
        canvas.setPlotType(PlotMPMParticles2D);
        canvas.readSettings();
        canvas.getRangeAndScaleView(QSizeF(size));
        canvas.setMpmClip(everywhere);
        // Tiny particles are written straight into the image, larger ones drawn as outlines:
        // either way each particle's centre shows its colour.
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        canvas.paintView(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        for (const MaterialPoint &p : doc->mpmPoints()) {
            // The rigid disk is hidden without the boundary-condition bit.
            if (p.inReservoir() || !doc->drawMaterial(p.material()))
                continue;
            const QPointF c = canvas.toPixels(QPointF(p.pt().x, p.pt().y));
            // Flooring picks the pixel that holds the point: 12.7 gives 12, and -0.3 gives -1,
            // which the check below rejects. A plain cast would turn -0.3 into 0 and test a pixel
            // the particle's centre is not in.
            const QPoint at(int(std::floor(c.x())), int(std::floor(c.y())));
            if (!image.rect().contains(at))
                continue;
            // Neighbours may cover a tiny particle's pixel; its colour family shows anyway.
            EXPECT_EQ(qGreen(image.pixel(at)), 40) << size.width() << " at " << at.x() << "," << at.y();
            EXPECT_EQ(qBlue(image.pixel(at)), 210) << size.width() << " at " << at.x() << "," << at.y();
        }
    }
}

TEST(LiveDrawStep, TheStepFollowsTheDrawingTime)
{
    struct Case
    {
        double seconds;
        int step;
        int next;
    };
    // Slow drawing raises the step and quick drawing lowers it: 1.05 s takes 2 to 6, and 0.25 s
    // leaves 3 as it is. At 0.15 s the result depends on the current step, 3 going to 1 and 6 to
    // 2. A step of 1 stays 1 at 0.1 s.
    const Case cases[] = {{0.7, 1, 2}, {1.05, 2, 6}, {0.1, 4, 1}, {0.25, 3, 3}, {0.36, 1, 2}, {0.15, 3, 1}, {0.15, 6, 2}, {0.1, 1, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(LiveDrawStep::adjust(c.seconds, c.step), c.next) << c.seconds << " s at step " << c.step;
}

TEST(MeshPlotCanvas, AMeshOfNoExtentStillGetsAFiniteScale)
{
    // A document that has read no results has no mesh to take an extent from.
    ResultsDocument doc;
    MeshPlotCanvas canvas;
    canvas.setDocument(&doc);
    canvas.getRangeAndScaleView(QSizeF(400, 300));
    const QRectF b = canvas.bounds();
    EXPECT_TRUE(std::isfinite(b.width()) && std::isfinite(b.height()) && b.width() > 0 && b.height() > 0);
    // The centre of the bounds has to fall on the centre of the view, 400 / 2 and 300 / 2.
    const QPointF p = canvas.toPixels(b.center());
    EXPECT_NEAR(p.x(), 200.0, 1e-6);
    EXPECT_NEAR(p.y(), 150.0, 1e-6);
}

TEST(MeshPlotCanvas, RadiiFollowTheGridScaling)
{
    MeshPlotCanvas canvas;
    canvas.setDiameter(100);
    // Sides of 2 and 4 have a mean of 3; with the diameter at 100 the radius comes to 1 on both
    // axes.
    canvas.setCellSideRange(2.0f, 4.0f);
    EXPECT_EQ(canvas.radius(), 1.0f);
    EXPECT_EQ(canvas.cellMeanSide(), 3.0f);
    EXPECT_EQ(canvas.radii().x, 1.0);
    EXPECT_EQ(canvas.radii().y, 1.0);
    // Each axis is scaled separately: the x radius doubles to 2 while y keeps its 1.
    canvas.setGridScaling(std::array<double, 4>{0.5, 2.0, 1.0, 1.0});
    EXPECT_EQ(canvas.radii().x, 2.0);
    EXPECT_EQ(canvas.radii().y, 1.0);
}

TEST(MeshPlotCanvas, ModelToPixelsFlipsYAndRoundTrips)
{
    MeshPlotCanvas canvas;
    // Bounds of 10 x 5 in a view of 200 x 100 make 20 pixels per unit on both axes, so pixel y is
    // 100 - 20 * y.
    canvas.setBounds(QRectF(0, 0, 10, 5));
    canvas.setViewSize(QSizeF(200, 100));
    EXPECT_EQ(canvas.toPixels(QPointF(0, 0)), QPointF(0, 100));
    EXPECT_EQ(canvas.toPixels(QPointF(10, 5)), QPointF(200, 0));
    EXPECT_EQ(canvas.toModel(QPointF(50, 50)), QPointF(2.5, 2.5));
    // The top edge in pixels comes from the upper model edge, y = 2, giving 100 - 40 = 60; the
    // size 2 x 1 becomes 40 x 20.
    EXPECT_EQ(canvas.convertInFrame(QRectF(1, 1, 2, 1)), QRectF(20, 60, 40, 20));
    EXPECT_TRUE(canvas.convertInFrame(QRectF()).isNull());
}

} // namespace
