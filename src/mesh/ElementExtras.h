// What an element holds beyond its nodes and outline only once there are FEA results for it or
// it is plotted: a mesh that is read and never plotted keeps none of this.
#pragma once

#include "mesh/ElementOutline.h"

#include <QColor>
#include <QPainterPath>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

struct ElementExtras
{
    /// Placed beside the elements (ElementStore), not one heap allocation each.
    static void *operator new(std::size_t size);
    static void operator delete(void *extras) noexcept;

    /// The shared empty extras that an element without its own answers from; never written.
    static const ElementExtras &none();

    // ---- FEA results

    double energy = 0.0;
    std::optional<ElementOutline> dispPath;
    /// Three force components per node, then six stress slots per node; made by the first force
    /// or stress stored, so that until then every value reads as zero.
    std::unique_ptr<double[]> feaValues;

    // ---- the contour plot

    /// The current plot value of each node in local order.
    double plotValues[9] = {};
    /// Local nodes (bits) whose plot value is missing.
    quint32 missingValues = 0;
    /// The sub-element lists of the contour plot and whether each rests only on node values.
    std::vector<QPainterPath> subPaths;
    std::vector<double> subValues;
    std::vector<QColor> subColors;
    std::vector<bool> subValid;
};
