// Energy release rates of a 2D FEA crack tip by crack closure: the nodal forces of the elements
// ahead of the tip times the opening of the crack faces behind it, with the corrections for
// unequal element lengths, quarter-point tips and crack-face tractions.
#include "results/ResultsDocument.h"

#include "inputmodel/geometry/Tolerance.h"
#include "language/LocalizedMessage.h"

#include <cmath>

namespace {

// Answers a map whose one key, ERROR, holds the localized text; callers recognise a failed
// calculation by that key.
QVariantMap failure(const char *message)
{
    return QVariantMap{{QStringLiteral("ERROR"), LocalizedMessage(message)}};
}

// Compares pointers, so the position is that of this very element; -1 when the list does not hold
// it.
int positionOf(const ElementList &elements, const Element *element)
{
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].get() == element)
            return int(i);
    }
    return -1;
}

/// A crack-face (or second-ahead) element found by walking around a node, with its edge taken
/// from that node outward.
struct FoundEdge
{
    // Null when the walk met no fitting element; the other fields then mean nothing.
    Element *element = nullptr;
    int edge = 0;
    // True when the element's own outline runs along the edge away from the pivot node.
    bool forward = true;
    double length = 0.0;
    // 1 for a midside node in the middle, 2 for one at the quarter point near the pivot; 3 is
    // refused for a crack face.
    int midPoint = 1;
    bool valid = false;
    Point3 force = Point3Zero();
    int farNode = 0; ///< 1-based
    int midNode = 0; ///< 1-based, 0 without one
};

// Lets Element::searchCrackElements turn around node `pivot` from one edge of `from`, and then
// works out the edge's direction and node numbers. `lookInc` gives the sense of turning: around
// the tip it is 1 from the top element and -1 from the bottom one.
FoundEdge walk(const ElementList &elements, const NodeList &nodes, const Element *from, int edge, double angle,
               int pivot, int lookInc)
{
    FoundEdge found;
    found.element = Element::searchCrackElements(elements, nodes, from, edge, angle, pivot, lookInc, found.length,
                                                 found.valid, found.midPoint, found.force, found.edge);
    if (!found.element)
        return found;
    int s, m, e;
    found.element->edgeNodes(found.edge, true, s, m, e);
    // Element::node() counts from 0 while `pivot` counts from 1. If the outline starts at the
    // pivot, the far node is the edge's end, otherwise its start.
    found.forward = found.element->node(s) == pivot - 1;
    found.farNode = found.element->node(found.forward ? e : s) + 1;
    found.midNode = m < 0 ? 0 : found.element->node(m) + 1;
    return found;
}

/// Whether another element than `face` has the face's edge.
bool faceIsConnected(const ElementList &elements, const FoundEdge &face, int tip)
{
    // Both are filled by findEdge() and not used; the answer is whether an element is left once
    // the face's own position is passed over.
    int edge;
    bool start;
    return Element::findEdge(elements, tip, face.farNode, 0, positionOf(elements, face.element), edge, start);
}

} // namespace

// Checks the mesh around the tip step by step and returns an ERROR map at the first condition that
// fails, so each later step relies on the earlier ones. Node numbers count from 1. `traction`
// holds the shear part in x and the normal part in y, in MPa. One of `top` and `bottom` may stay
// null, which stands for a crack on a symmetry plane where half of the body is modelled.
QVariantMap ResultsDocument::crackClosureNode_toNode_traction(int tip, int toNode, const Point3 &traction) const
{
    const ElementList &elements = m_elements;
    const NodeList &nodes = m_nodes;

    // 1. The elements ahead: the one whose outline runs from the tip to the adjacent node is
    // the bottom one.
    Element *top = nullptr, *bottom = nullptr;
    int topEdge = 0, bottomEdge = 0;
    int edge;
    bool start;
    // `start` tells whether the element's outline runs from the tip to the adjacent node. Two
    // neighbours with the same sense of outline run along a shared edge in opposite directions,
    // and this tells top from bottom.
    Element *first = Element::findEdge(elements, tip, toNode, 0, -1, edge, start);
    if (!first)
        return failure("Cannot find any crack tip element with entered nodes");
    (start ? bottom : top) = first;
    (start ? bottomEdge : topEdge) = edge;
    bool secondStart;
    // Searching on from the position after the first element keeps it from being found again.
    // Finding none is no error and leaves a half model.
    if (Element *second = Element::findEdge(elements, tip, toNode, positionOf(elements, first) + 1, -1, edge,
                                            secondStart)) {
        if (secondStart == start)
            return failure("Crack tip element arrangement undecipherable");
        (secondStart ? bottom : top) = second;
        (secondStart ? bottomEdge : topEdge) = edge;
    }

    // 2. The edge ahead, always taken from the adjacent node to the tip.
    const Element *ahead = top ? top : bottom;
    // The top element's outline already runs from the adjacent node to the tip; the bottom one
    // runs the other way, so its edge is taken reversed.
    const int aheadEdge = top ? topEdge : bottomEdge;
    double a1, theta, rmid, delr;
    int aheadType;
    const bool aheadValid = ahead->edgeAngle(aheadEdge, top != nullptr, a1, theta, aheadType, rmid, delr, nodes);
    const bool axisymmetric = m_np == 2;
    double t = ahead->thickness(), k = 1.0;
    // For an axisymmetric body the thickness is the circumference at the edge's middle radius, and
    // k weights the traction term of the far opening for the change of radius. With rmid 10 and
    // delr 2, k is 2 / 20 + 1 = 1.1; with delr 0, or in a plane analysis, it is 1.
    if (axisymmetric) {
        t = 2.0 * M_PI * rmid;
        k = delr / (2.0 * rmid) + 1.0;
    }
    // This edge runs towards the tip while the faces run away from it, so a quarter point near the
    // tip is type 3 here and type 2 on a face. Type 2 here would lie near the wrong end.
    if (!aheadValid || aheadType == 2)
        return failure("Element edge ahead of crack tip not straight or midside node not in middle or at the "
                       "correct 1/4 point.");

    // 3.
    if (top && bottom && !axisymmetric && !RelativelyEqual(top->thickness(), bottom->thickness()))
        return failure("Elements ahead of crack tip are not the same thickness.");

    // 4. and 5. The crack faces, reached around the tip from each side.
    int m = 0;
    // checkFace() overwrites a2 and m for each face it is given. At least one face gets there,
    // since top and bottom are not both null.
    double a2 = a1;
    // The checks both faces share: the face's length against the edge ahead (which sets the
    // length case m), its midside node and its thickness. Null when the face passes.
    const auto checkFace = [&](const FoundEdge &face, const char *lengthMessage,
                               const char *midsideMessage) -> const char * {
        a2 = face.length;
        m = 0;
        if (!RelativelyEqual(a1, a2)) {
            // Formulas for unequal lengths exist for plane analyses with ordinary edges alone, so
            // from here on a nonzero m implies k = 1 and aheadType 1.
            if (axisymmetric || aheadType != 1)
                return lengthMessage;
            // 2 when the face is shorter than the edge ahead, 1 when it is longer: a1 = 2 with a2
            // = 1 gives 2, and a1 = 1 with a2 = 2 gives 1.
            m = a1 > a2 ? 2 : 1;
        }
        if (face.midPoint == 3 || !face.valid)
            return midsideMessage;
        // Both faces are held to the top face's message, as the sheet has always shown it.
        if (!axisymmetric && !RelativelyEqual(face.element->thickness(), t))
            return "Thickness of element on top of crack surface differs from that ahead of the crack tip.";
        return nullptr;
    };
    FoundEdge topFace, bottomFace;
    if (top) {
        topFace = walk(elements, nodes, top, topEdge, theta, tip, 1);
        if (!topFace.element)
            return failure("Top element on crack surface not found.");
        // Without a bottom element the top face must lie on the boundary of the mesh. Another
        // element on its edge would mean that the mesh goes on behind the tip but not ahead of it,
        // which is no symmetry plane.
        if (!bottom && faceIsConnected(elements, topFace, tip))
            return failure("Top element on crack surface is connected while intact element is not.");
        if (const char *message = checkFace(topFace,
                                            "Element edge on top of crack surface is not the same length as the edge "
                                            "ahead of crack tip (required for some element types).",
                                            "Midside node on top of crack surface is neither in the middle nor at the "
                                            "correct 1/4 point."))
            return failure(message);
    }
    if (bottom) {
        bottomFace = walk(elements, nodes, bottom, bottomEdge, theta, tip, -1);
        if (!bottomFace.element)
            return failure("Bottom element on crack surface not found.");
        // The faces are compared with each other before checkFace() runs for the second one, so
        // the a2 and m it leaves hold for both.
        if (topFace.element) {
            if (!RelativelyEqual(bottomFace.length, topFace.length))
                return failure("Element edge on bottom of crack surface is not the same length as the edge on top "
                               "of crack surface.");
        } else if (faceIsConnected(elements, bottomFace, tip)) {
            return failure("Bottom element on crack surface is connected while intact element is not.");
        }
        if (const char *message = checkFace(bottomFace,
                                            "Element edge on bottom of crack surface is not the same length as the "
                                            "edge ahead of crack tip (required for some element types).",
                                            "Midside node on bottom of crack surface is neither in the middle nor at "
                                            "the correct 1/4 point."))
            return failure(message);
    }

    // 6.
    for (const Element *element : {top, bottom, topFace.element, bottomFace.element}) {
        // Up to four elements take part, and those absent in a half model are null and skipped.
        if (element && !element->canDoCrackClosure())
            return failure("Crack closure calculation not supported for element types at the crack tip.");
    }
    // Two separate faces may share the tip but no other node. The midside nodes are compared only
    // when present, because 0 stands for none and two linear elements would otherwise seem joined.
    if (topFace.element && bottomFace.element
        && (topFace.farNode == bottomFace.farNode || (topFace.midNode > 0 && topFace.midNode == bottomFace.midNode)))
        return failure("The elements along the crack surfaces are joined (i.e. there is no crack).");
    // A missing face takes the type of the one that exists, so the quarter-point checks below need
    // no case for a half model.
    const int topType = topFace.element ? topFace.midPoint : bottomFace.midPoint;
    const int bottomType = bottomFace.element ? bottomFace.midPoint : topFace.midPoint;

    // 7.
    if (aheadType == 3) {
        // The quarter-point formula assumes that the edge ahead and both faces have their midside
        // nodes shifted towards the tip; a mixed tip is refused here or in the branch below.
        if (topType != 2 || bottomType != 2)
            return failure("Some, but not all crack tip elements are quarter point elements.");
        // delr 0 means that the edge ahead keeps its radius; k is then 1.
        if (axisymmetric && !RelativelyEqual(delr, 0.0))
            return failure("Axisymmetric quarter point elements can only be used for cracks in the z direction.");
    } else if (topType == 2 || bottomType == 2) {
        return failure("Some, but not all crack tip elements are quarter point elements.");
    }

    // 8. The second element ahead, around the far node of the edge ahead.
    double a3 = 0.0;
    Point3 secondForce = Point3Zero();
    // These two cases need the force distribution beyond the first element, from which the forces
    // over the closed length are estimated. In the other cases a3 and secondForce stay zero and
    // the formulas chosen do not read a3.
    if (aheadType == 3 || m == 2) {
        // Around the far node the search turns the opposite way from the one used around the tip,
        // so that it stays on the same side of the crack line.
        const FoundEdge second = top ? walk(elements, nodes, top, topEdge, theta, toNode, -1)
                                     : walk(elements, nodes, bottom, bottomEdge, theta, toNode, 1);
        if (!second.element)
            return failure(top ? "Second element ahead of crack tip on top surface not found."
                               : "Second element ahead of crack tip on bottom surface not found.");
        // The forces of both elements enter one formula, which holds for a single order of
        // interpolation.
        if (second.element->hasMidSideNodes() != ahead->hasMidSideNodes())
            return failure("Two elements ahead of crack tip on top surface not both linear or both quadratic.");
        if (aheadType == 3 && second.midPoint != 1)
            return failure("Crack tip elements are quarter point, but second element is not a mid point element.");
        // The length enters later as the ratio a3 / a1, and the force is added to that of the
        // first element at their shared node.
        a3 = second.length;
        secondForce = second.force;
    }

    // 9. The openings behind the tip, in crack axes.
    const double c = std::cos(theta), s = std::sin(theta);
    // u3 is the opening at the far end of the faces and u2 the one at their midside nodes; x is
    // tangential and y normal to the crack.
    Point3 u3, u2;
    {
        Point3 topEnd, topMid, bottomEnd, bottomMid;
        if (topFace.element)
            topFace.element->edgeDisplacements(topFace.edge, topFace.forward, topEnd, topMid, nodes, c, s);
        if (bottomFace.element)
            bottomFace.element->edgeDisplacements(bottomFace.edge, bottomFace.forward, bottomEnd, bottomMid, nodes, c,
                                                  s);
        // Top minus bottom makes an opened crack positive in y.
        if (topFace.element && bottomFace.element) {
            u3 = Point3FromXY(topEnd.x - bottomEnd.x, topEnd.y - bottomEnd.y);
            u2 = Point3FromXY(topMid.x - bottomMid.x, topMid.y - bottomMid.y);
        } else {
            // A symmetry plane: the opening is twice the one face's normal displacement.
            const double sign = topFace.element ? 2.0 : -2.0;
            // The face below the plane moves down when the crack opens, hence the negative factor:
            // a normal displacement of -0.01 gives an opening of 0.02. Symmetry allows no sliding,
            // so x is 0 and mode II vanishes.
            const Point3 &end = topFace.element ? topEnd : bottomEnd;
            const Point3 &mid = topFace.element ? topMid : bottomMid;
            u3 = Point3FromXY(0.0, sign * end.y);
            u2 = Point3FromXY(0.0, sign * mid.y);
            if (NearlyEqual(u3.y, 0.0) && NearlyEqual(u2.y, 0.0))
                return failure("Mode I crack on symmetry plane not opened or zero energy release rate");
        }
    }

    // 10. The forces at the tip, the midside node and the far node of the edge ahead.
    Point3 F3, F2, F1;
    // F3 belongs to the tip, F2 to the midside node and F1 to the far node. The flag given to
    // edgeForces() says whether the outline starts at the tip, which is so for the bottom element
    // and not for the top one.
    if (top) {
        top->edgeForces(topEdge, false, F3, F2, F1, c, s);
        // At the tip, the force the walk brought back from the face side is added to that of the
        // element ahead, as both act on the same node from the same side of the crack line.
        F3 = Point3FromXY(F3.x + topFace.force.x, F3.y + topFace.force.y);
        F1 = Point3FromXY(F1.x + secondForce.x, F1.y + secondForce.y);
    } else {
        bottom->edgeForces(bottomEdge, true, F3, F2, F1, c, s);
        // The lower side carries the opposite forces. Negating them gives the sign the top branch
        // has, so the formulas below need not know which side was used.
        F3 = Point3FromXY(-(F3.x + bottomFace.force.x), -(F3.y + bottomFace.force.y));
        F2 = Point3FromXY(-F2.x, -F2.y);
        F1 = Point3FromXY(-(F1.x + secondForce.x), -(F1.y + secondForce.y));
    }

    // 11. Into N and mm.
    const double fs = m_units.ccForceScale(), ls = m_units.ccLengthScale();
    const auto scaled = [](const Point3 &p, double f) { return Point3FromXY(p.x * f, p.y * f); };
    F3 = scaled(F3, fs);
    F2 = scaled(F2, fs);
    F1 = scaled(F1, fs);
    u3 = scaled(u3, ls);
    u2 = scaled(u2, ls);
    // A ratio needs no scaling: a1 = 2 and a3 = 3 give 1.5.
    const double ratio31 = a1 > 0.0 ? a3 / a1 : 0.0;
    const double A1 = a1 * ls, A2 = a2 * ls, T0 = t * ls;

    // 12. Component by component: 0 tangential (mode II), 1 normal (mode I).
    const Element *face = topFace.element ? topFace.element : bottomFace.element;
    // One face stands for the whole tip here.
    const bool quadratic = face->hasMidSideNodes();
    const double T[2] = {traction.x, traction.y};
    // Not const, since two of the cases below take a traction share off the tip force; the result
    // then reports the reduced force.
    double f3[2] = {F3.x, F3.y};
    const double f2[2] = {F2.x, F2.y}, f1[2] = {F1.x, F1.y};
    const double d3[2] = {u3.x, u3.y}, d2[2] = {u2.x, u2.y};
    double G[2];
    // Each branch is half the work of the forces ahead over the openings behind, per crack area,
    // less the work of the face tractions. N mm per mm^2 is N/mm, and the factor 1000 turns that
    // into J/m^2.
    for (int i = 0; i < 2; ++i) {
        // Equal lengths, so the forces pair directly with the openings. With f2 = 4, d2 = 0.01, f3
        // = 1, d3 = 0.02, A1 = 2 and T0 = 5 the first term is 1000 * 0.06 / 20 = 3; a traction of
        // 0.3 with k = 1 takes off 300 * 0.04 / 6 = 2, which leaves 1.
        if (quadratic && aheadType == 1 && m == 0) {
            G[i] = 1000.0 * (f2[i] * d2[i] + f3[i] * d3[i]) / (2.0 * A1 * T0)
                - 1000.0 * T[i] * (k * d3[i] + 2.0 * d2[i]) / 6.0;
        } else if (quadratic && aheadType == 1 && m == 1) {
            // K is above 1, the face being longer. At K = 1 the weights become 1 for f2 * d2 and
            // f3 * d3 and 0 for the mixed products, which is the equal-length formula; a change
            // here should keep that limit.
            const double K = A2 / A1;
            G[i] = 1000.0
                    * ((4.0 * (K - 1.0) * f3[i] + (2.0 * K - 1.0) * f2[i]) * d2[i]
                       + ((2.0 - K) * f3[i] - 0.5 * (K - 1.0) * f2[i]) * d3[i])
                    / (2.0 * A1 * T0 * K * K)
                - 1000.0 * T[i] * (k * (3.0 - 2.0 * K) * d3[i] + 2.0 * (4.0 * K - 3.0) * d2[i]) / (6.0 * K * K);
        } else if (quadratic && aheadType == 1) {
            // The face is shorter than the edge ahead. L is the length of the second element ahead
            // over that of the first, and the terms down to gamma depend on it alone.
            const double L = ratio31, M = std::sqrt(L + 1.0);
            const double P = (327.0 * M - 515.0) * L + (31.0 * M - 79.0) * L * L + 376.0 * (M - 1.0);
            // Part of the traction is taken off the tip force before the closure force is
            // estimated. This is why the traction term below has d3 / 12 and not the d3 / 6 of
            // equal lengths: the reduced f3 supplies the other d3 / 12 when K is 1.
            f3[i] -= T0 * A1 * T[i] / 6.0;
            const double alpha =
                (2.0 * L * (63.0 * M - 59.0) + (22.0 * M - 87.0) * L * L - 16.0 * (M - 1.0)) / (2.0 * P);
            const double beta = (6.0 * L * (11.0 * M - 19.0) + (5.0 * M - 26.0) * L * L + 96.0 * (M - 1.0)) / P;
            const double gamma = 137.0 * L * L / (2.0 * (L + 1.0) * P);
            // One further force, estimated from those at the tip, the midside node and the far
            // node; c3 and e3 weight it.
            const double R = alpha * f3[i] + beta * f2[i] + gamma * f1[i];
            // K is the inverse of the ratio in the branch above, so it is again above 1. At K = 1,
            // c1 and e2 are 1 and the other four weights 0, which leaves f3 * d3 + f2 * d2; this
            // is a quick check after any change to the coefficients.
            const double K = A1 / A2, V = std::sqrt(K), W = 137.0 * V;
            const double K2 = K * K, K3 = K2 * K;
            const double c1 = (3.0 * V * (90.0 * K2 + 24.0 * V + 29.0 - 60.0 * K - 30.0 * K3) - 22.0) / W;
            const double c2 = (V * (21.0 * (5.0 * K3 + 10.0 * K - 4.0 * V - 15.0 * K2) + 104.0) - 20.0) / (274.0 * V);
            const double c3 = (62.0 - 2.0 * V * (60.0 * K3 - 180.0 * K2 + 120.0 * K - 48.0 * V + 79.0)) / W;
            const double e1 = 12.0 * (15.0 * K3 * V + 8.0 * K + 29.0 * V - 22.0 - 30.0 * K2 * V) / W;
            const double e2 = (-105.0 * K3 * V + 210.0 * K2 * V - 56.0 * K + 208.0 * V - 120.0) / W;
            const double e3 = 8.0 * (30.0 * K3 * V + 16.0 * K - 79.0 * V + 93.0 - 60.0 * K2 * V) / W;
            G[i] = 1000.0 * ((c1 * f3[i] + c2 * f2[i] + c3 * R) * d3[i] + (e1 * f3[i] + e2 * f2[i] + e3 * R) * d2[i])
                    / (2.0 * A2 * T0 * K)
                - 1000.0 * T[i] * (k * d3[i] / 4.0 + d2[i]) / 3.0;
        } else if (quadratic) {
            // Quarter-point tips are what is left for quadratic elements, since type 2 ahead was
            // refused. Their face length was required to match the edge ahead, so A1 serves for
            // both. N must not be 0, as its square is a divisor below.
            const double N = ratio31, S = std::sqrt(N + 1.0), N2 = N * N, N3 = N2 * N;
            const double P = (20.0 * N3 + 242.0 * N2 + 494.0 * N + 272.0) * S / (35.0 * N2)
                - (70.0 * N3 + 420.0 * N2 + 630.0 * N + 272.0) / (35.0 * N2);
            const double O = (((6.0 * N2 + 22.0 * N + 16.0) * S / (15.0 * N2) - (15.0 * N2 + 30.0 * N + 16.0) / (15.0 * N2))
                                  * -6.0
                              + 1.0 + N)
                    / P
                - 1.0;
            const double Qc = (2.0 + N) / (-4.0 * P) + 0.5;
            // As R above, a force estimated from all three nodes; O, Qc and 1 / P are its weights
            // and depend on N alone.
            const double U = O * f3[i] + Qc * f2[i] + f1[i] / P;
            G[i] = 1000.0
                    * ((-0.1637212157684118 * f3[i] + 0.5066385686535853 * f2[i] + 0.9867228626928295 * U) * d2[i]
                       + (1.040930303942103 * f3[i] + 0.6233403578366037 * f2[i] - 0.24668071567320737 * U) * d3[i])
                    / (2.0 * A1 * T0)
                - 1000.0 * T[i] * (k * d3[i] + 2.0 * d2[i]) / 6.0;
        } else if (m == 2) {
            // Linear elements with a face shorter than the edge ahead. L must be above 0, because
            // D is 4 - 4 = 0 there. For L = 1, D is about 1.69, W about -1.37 and J about 1.19.
            const double L = ratio31, root = std::sqrt(L + 1.0);
            const double D = L * L + 8.0 * L + 4.0 - 4.0 * (L + 1.0) * root;
            const double W = (6.0 * L + 4.0 - L * L - 4.0 * (L + 1.0) * root) / D;
            const double J = 2.0 * L / D;
            // Half of the traction load on the edge is taken off first, and it supplies half of
            // the traction term; the d3 / 4 below is the rest of the d3 / 2 in the branch that
            // follows.
            f3[i] -= T0 * A1 * T[i] / 2.0;
            const double M = A1 / A2;
            // S and N add up to 1 for every M. At M = 1 they are 1 and 0, so f3 alone counts; at M
            // = 4 they are 16.5 and -15.5.
            const double S = (4.0 * std::sqrt(M) + 1.0 - 6.0 * M + 3.0 * M * M) / 2.0;
            const double N = (1.0 - 4.0 * std::sqrt(M) + 6.0 * M - 3.0 * M * M) / 2.0;
            G[i] = 1000.0 * (S * f3[i] + N * (W * f3[i] + J * f1[i])) * d3[i] / (2.0 * A2 * T0 * M * M)
                - 1000.0 * k * T[i] * d3[i] / 4.0;
        } else {
            // Serves m = 0 and m = 1. A1 * r is A2, so the work is spread over the face length: f3
            // = 10, d3 = 0.01, A1 = 2, T0 = 5 and r = 1.25 give 100 / 25 = 4 before the traction
            // term.
            const double r = A2 / A1;
            G[i] = 1000.0 * f3[i] * d3[i] / (2.0 * A1 * T0 * r) - 1000.0 * k * T[i] * d3[i] / (2.0 * r);
        }
    }

    // The keys are read by name in crackClosureReport(), where the presence of an optional key
    // decides which rows and which parts of the drawing appear. The angle is in radians.
    QVariantMap result;
    result.insert(QStringLiteral("angle"), theta);
    result.insert(QStringLiteral("length"), A1);
    if (m != 0)
        result.insert(QStringLiteral("length2"), A2);
    // Left out for axisymmetric bodies, where T0 is a circumference.
    if (!axisymmetric)
        result.insert(QStringLiteral("thickness"), T0);
    result.insert(QStringLiteral("dn3"), d3[1]);
    result.insert(QStringLiteral("dt3"), d3[0]);
    result.insert(QStringLiteral("fn3p"), f3[1]);
    result.insert(QStringLiteral("ft3p"), f3[0]);
    if (quadratic) {
        result.insert(QStringLiteral("dn2"), d2[1]);
        result.insert(QStringLiteral("dt2"), d2[0]);
        result.insert(QStringLiteral("fn2p"), f2[1]);
        result.insert(QStringLiteral("ft2p"), f2[0]);
        if (aheadType == 3) {
            result.insert(QStringLiteral("fn1p"), f1[1]);
            result.insert(QStringLiteral("ft1p"), f1[0]);
        }
    }
    if (top)
        result.insert(QStringLiteral("elem0"), top->index());
    if (bottom)
        result.insert(QStringLiteral("elem1"), bottom->index());
    if (topFace.element)
        result.insert(QStringLiteral("elem2"), topFace.element->index());
    if (bottomFace.element) {
        result.insert(QStringLiteral("elem3"), bottomFace.element->index());
        // A half model below the crack puts its face under elem2 as well, so that key is present
        // in every successful result.
        if (!topFace.element)
            result.insert(QStringLiteral("elem2"), bottomFace.element->index());
    }
    result.insert(QStringLiteral("GI"), G[1]);
    result.insert(QStringLiteral("GII"), G[0]);
    result.insert(QStringLiteral("Gtot"), G[0] + G[1]);
    return result;
}

// Finds the edge ahead by trial: for each element corner at the tip, both neighbouring corners are
// taken as the node ahead, and the first that gives an answer wins. The reasons of the failed
// trials are collected for the final message.
QVariantMap ResultsDocument::crackClosureNode_traction(int tip, const Point3 &traction) const
{
    int start = 0, prev = 0, next = 0;
    bool cornerFound = false;
    QString tried;
    // findAdj() gets `start` back on each turn, so it must keep its value between the calls for
    // the search to go on.
    while (Element::findAdj(m_elements, tip, start, prev, next)) {
        cornerFound = true;
        for (const int toNode : {prev, next}) {
            const QVariantMap answer = crackClosureNode_toNode_traction(tip, toNode, traction);
            const auto error = answer.constFind(QStringLiteral("ERROR"));
            if (error == answer.constEnd())
                return answer;
            tried += zvq_fillFields(u"To node %d: %@\n", {toNode, error->toString()});
        }
    }
    // Tells a node that is no corner, such as a midside node, from a corner where every trial
    // failed.
    if (!cornerFound)
        return QVariantMap{{QStringLiteral("ERROR"),
                            LocalizedMessage("Node %d is not at a crack tip. It is not at the corner of any element.",
                                             {tip})}};
    return QVariantMap{
        {QStringLiteral("ERROR"),
         LocalizedMessage("Node %d is not at a crack tip. The following adjacent nodes were tried:\n\n%@", {tip, tried})}};
}

// Missing arguments count as 0, so a script that names the tip alone gets a search over the
// adjacent nodes with traction-free faces.
QVariantMap ResultsDocument::scriptCrackClosure(const QVariantMap &arguments) const
{
    const int tip = arguments.value(QStringLiteral("tipNode")).toInt();
    const int adjacent = arguments.value(QStringLiteral("adjNode"), 0).toInt();
    const Point3 traction = Point3FromXY(arguments.value(QStringLiteral("shearTract"), 0.0).toDouble(),
                                         arguments.value(QStringLiteral("normTract"), 0.0).toDouble());
    // Node numbers count from 1, so 0 or less means that no adjacent node was given.
    if (adjacent < 1)
        return crackClosureNode_traction(tip, traction);
    return crackClosureNode_toNode_traction(tip, adjacent, traction);
}

// Formats a map made by the functions above, or returns just the error text when it holds one. The
// tractions come as arguments because the map does not carry them; they have to be those used for
// the calculation.
QString ResultsDocument::crackClosureReport(const QVariantMap &result, double normalTraction, double shearTraction)
{
    const auto error = result.constFind(QStringLiteral("ERROR"));
    if (error != result.constEnd())
        return error->toString();
    const auto number = [&](const char *key) { return result.value(QLatin1String(key)).toDouble(); };
    const auto has = [&](const char *key) { return result.contains(QLatin1String(key)); };
    // An element number centred in the 13 characters of a cell of the drawing.
    const auto cell = [&](const char *key) {
        // "42" leaves 11 blanks, 5 before and 6 after. A missing key gives 13 blanks, which keeps
        // the lines of the drawing aligned.
        const QString text = has(key) ? QString::number(result.value(QLatin1String(key)).toLongLong()) : QString();
        const qsizetype free = std::max<qsizetype>(0, 13 - text.size());
        return QString(free / 2, QLatin1Char(' ')) + text + QString(free - free / 2, QLatin1Char(' '));
    };
    const QChar delta(0x2206);

    QString report = QStringLiteral("Crack tip elements:");
    // Without a top element the drawing starts at the crack line. The labels 1', 2' and 3' are the
    // far, midside and tip nodes ahead; 2 and 3 are the midside and far nodes of the faces.
    if (has("elem0"))
        report += QStringLiteral(" |") + cell("elem0") + QLatin1Char('|') + cell("elem2")
            + QStringLiteral("|\n                    |             |  ___________|");
    else
        report += QStringLiteral(" |             |  ___________|");
    report += QStringLiteral("\n                    1'---- 2'---- 3'/     2     3");
    report += QStringLiteral("\n                    |             | \\___________");
    if (has("elem1"))
        report += QStringLiteral("\n                    |") + cell("elem1") + QLatin1Char('|') + cell("elem3")
            + QLatin1Char('|');

    // One arg() call fills both places marked %1. The primed length is that of the edge ahead, the
    // other that of the faces.
    if (has("length2"))
        report += QStringLiteral("\n   lengths (%1a',%1a): ").arg(delta)
            + QString::asprintf("(%g,%g) mm", number("length"), number("length2"));
    else
        report += QStringLiteral("\n   length (%1a): ").arg(delta) + QString::asprintf("%g mm", number("length"));
    report += QString::asprintf("\n   angle: %g degrees", number("angle") * 180.0 / M_PI);
    if (has("thickness"))
        report += QString::asprintf("\n   thickness: %g mm", number("thickness"));
    report += QString::asprintf("\n   norm traction: %g MPa", normalTraction);
    report += QString::asprintf("\n   shear traction: %g MPa", shearTraction);

    report += QStringLiteral("\n\nForces (N) and Opening Displacements (mm)\nItem     Normal       Tangential");
    report += QStringLiteral("\n----------------------------------");
    // Takes the normal key before the tangential one, to match the column heads.
    const auto row = [&](const QString &item, const char *normal, const char *tangential) {
        report += QLatin1Char('\n') + item + QString::asprintf(" %13.6e %13.6e", number(normal), number(tangential));
    };
    if (has("fn1p"))
        row(QStringLiteral("F(1')"), "fn1p", "ft1p");
    // Present for quadratic elements; linear ones have no midside force or opening to show.
    if (has("fn2p")) {
        row(QStringLiteral("F(2')"), "fn2p", "ft2p");
        row(QString(delta) + QStringLiteral("u(2)"), "dn2", "dt2");
    }
    row(QStringLiteral("F(3')"), "fn3p", "ft3p");
    row(QString(delta) + QStringLiteral("u(3)"), "dn3", "dt3");

    report += QString::asprintf("\n\nGI  = %g J/m^2", number("GI"));
    report += QString::asprintf("\nGII = %g J/m^2", number("GII"));
    report += QString::asprintf("\nGtot= %g J/m^2", number("Gtot"));
    return report;
}

// Passes the command on to the results control and does nothing when there is none.
void ResultsDocument::crackClosureCommand()
{
    if (m_resControl)
        m_resControl->crackClosureCommand();
}
