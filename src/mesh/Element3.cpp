/*
 * Triangles pass construction straight to Element and differ here only in where their element
 * number is drawn.
 */
#include "mesh/Element3.h"

Element3::Element3(int *storage, int outlinePoints, const int *nodeNumbers, int count, qint64 number)
    : Element(storage, outlinePoints, nodeNumbers, count, number)
{
}

void Element3::strokeNumber(PlotDrawingContext2D &context, bool displaced, const NodeList &nodes) const
{
    strokeNumberAt(context, displaced, nodes, 0.33333, 0.33333);
}
