// The node and element tables of a results text, read into the document's mesh.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "results/ResultsTableCursor.h"

#include <algorithm>

namespace {

/// Room for the rows a table announces, but never more than its text can hold, so that a count
/// from a damaged file cannot ask for memory the table does not need.
size_t reserveFor(qint32 announced, qsizetype textLength)
{
    if (announced <= 0)
        return 0;
    return size_t(std::min<qsizetype>(announced, textLength / 4 + 1));
}

} // namespace

QString ResultsDocument::readNodes(bool checkRescale)
{
    const QString section = resultsSection(u"NODAL POINT COORDINATES");
    QString sideFile;
    const QStringView data = locateData(section, u" Node", {}, sideFile);
    const bool fea = isFEAAnalysis();
    const bool threeD = is3D();
    const double scale = m_units.lengthScale();

    m_nodes = NodeList();
    m_nodes.reserve(reserveFor(m_nnodes, data.size()));
    Point3 low, high;
    QString failure;
    qint32 j = 0;
    ResultsTableCursor cursor(data);
    while (cursor.nextLine()) {
        if (cursor.lineIsBlank())
            continue;
        if (++j > m_nnodes) {
            failure = LocalizedMessage("Found more nodes than expected.");
            break;
        }
        // The node number is skipped: nodes are numbered by their order.
        double number = 0.0, x = 0.0, y = 0.0, z = 0.0;
        if (!cursor.readDouble(&number) || !cursor.readDouble(&x) || !cursor.readDouble(&y)
            || (threeD && !cursor.readDouble(&z))) {
            failure = LocalizedMessage("The coordinates of node %d could not be read.", {j});
            break;
        }
        x *= scale;
        y *= scale;
        z *= scale;
        m_nodes.push_back(NodalPoint::ptWithX(x, y, z, j, fea));
        if (m_nodes.size() == 1) {
            low = high = m_nodes.back().pt();
        } else {
            low = Point3FromXYZ(std::min(low.x, x), std::min(low.y, y), std::min(low.z, z));
            high = Point3FromXYZ(std::max(high.x, x), std::max(high.y, y), std::max(high.z, z));
        }
    }
    // The boxes always describe the nodes there are, also after a failure.
    m_meshBounds = Rect3Make(low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z);
    m_dispMeshBounds = m_meshBounds;
    if (!failure.isNull())
        return failure;
    if (j != m_nnodes)
        return LocalizedMessage("Some nodes were not found.");
    if (!fea && checkRescale && needsMeshRescaling())
        return QStringLiteral("rescale");
    return {};
}

QString ResultsDocument::readElements()
{
    const QString section = resultsSection(u"ELEMENT DEFINITIONS");
    QString sideFile;
    const QStringView data = locateData(section, u"  No.", u" No.", sideFile);
    const bool fea = isFEAAnalysis();
    // Axisymmetric FEA element lines carry no thickness; every element gets this one.
    const bool withThickness = m_np != 2;
    const double scale = m_units.lengthScale();
    const qsizetype nodeCount = qsizetype(m_nodes.size());

    m_elements = ElementList();
    m_elements.reserve(reserveFor(m_nelems, data.size()));
    m_arch.feaResults[5] = 'N';
    qint32 j = 0;
    ResultsTableCursor cursor(data);
    while (cursor.nextLine()) {
        if (cursor.lineIsBlank())
            continue;
        if (++j > m_nelems)
            return LocalizedMessage("Found more elements than expected.");
        auto unreadable = [j] { return LocalizedMessage("The definition of element %d could not be read.", {j}); };

        double number = 0.0;
        int type = 0;
        if (!cursor.readDouble(&number) || !cursor.readInt(&type))
            return unreadable();
        const int n = Element::numnds(type);
        if (fea) {
            if (n != 3 && n != 4 && n != 6 && n != 8 && n != 9)
                return LocalizedMessage("Element type with ID %d is not supported for FEA calculations", {type});
        } else if (n != 4 && n != 8 && n != 9) {
            return LocalizedMessage("Element type with ID %d is not supported for MPM calculations", {type});
        }

        int material = 0;
        double angle = 0.0, thickness = 1.0;
        if (fea && (!cursor.readInt(&material) || !cursor.readDouble(&angle)
                    || (withThickness && !cursor.readDouble(&thickness))))
            return unreadable();
        int numbers[Element::MaxNodes];
        for (int i = 0; i < n; ++i) {
            if (!cursor.readInt(&numbers[i]))
                return unreadable();
            // A node number outside the mesh would become a list position that is not there.
            if (numbers[i] < 1 || numbers[i] > nodeCount)
                return LocalizedMessage("Element %d refers to node %d, which is not in the mesh.", {j, numbers[i]});
        }

        std::unique_ptr<Element> element = Element::elementOfType(type, numbers, j);
        if (Element::isInterfaceElement(type))
            m_arch.feaResults[5] = 'Y';
        if (fea)
            element->setFEAMat(material, angle, withThickness ? thickness * scale : thickness);
        element->setElemPath(m_nodes);
        m_elements.push_back(std::move(element));
    }
    if (j != m_nelems)
        return LocalizedMessage("Some elements were not found.");
    return {};
}
