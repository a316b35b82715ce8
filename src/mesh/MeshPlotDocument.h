// What the mesh and particle value loaders and the drawing ask of the results document they
// work for. The results document lives in the results library, above this one, so the loaders
// reach it through this interface; ResultsDocument implements it, and tests give a small
// document of their own.
#pragma once

#include "mesh/Element.h"
#include "mesh/MaterialPointDocument.h"
#include "mesh/MaterialPointList.h"
#include "mesh/NodalPoint.h"

#include <QtGlobal>

class ResultsDocument;
struct ArchiveFormat;

/// A loader changes the plot values, natural coordinates, colours and outlines of the loaded
/// step through it; the windows never run two loads for one document at once.
class MeshPlotDocument : public MaterialPointDocument
{
public:
    /// The AnalysisType of the results.
    virtual qint32 np() const = 0;
    bool isMPMResults() const { return np() > 8; }
    virtual const NodeList &nodes() const = 0;
    /// The mesh nodes, whose accumulators and plot values the loaders write.
    virtual NodeList &plotNodes() = 0;
    virtual const ElementList &elements() const = 0;
    /// The material points of the loaded step, whose plot values, natural coordinates, colours
    /// and outlines the loaders write.
    virtual MaterialPointList &plotPoints() = 0;
    virtual const ArchiveFormat &arch() const = 0;
    /// The time of the loaded archive in display units; 0 when none is loaded (and for FEA).
    virtual double loadedTime() const = 0;
    /// Whether particles of the 0-based material are drawn.
    virtual bool drawMaterial(int material) const = 0;
    /// Whether the contour sub-elements were last built on the displaced mesh.
    virtual bool subDisplaced() const = 0;
    virtual void setSubDisplaced(bool displaced) = 0;
    /// Factors from file lengths and times to display ones (the glyph functions use file units).
    virtual double lengthScale() const = 0;
    virtual double altTimeScale() const = 0;
    /// The document handed to PlotValueSource::setSpectrum; null in tests without one.
    virtual ResultsDocument *resultsDocument() = 0;
};
