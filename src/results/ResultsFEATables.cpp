// The solution tables of FEA results: nodal displacements (which widen the displaced mesh box),
// element nodal forces and stresses, averaged nodal stresses and element strain energies, each
// recorded in the result flags of the archive format when it was read.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "results/ResultsLineWords.h"
#include "results/ResultsTableCursor.h"

#include <algorithm>

namespace {

/// Where line `n` of a section starts, or the length when it has none.
qsizetype lineStart(const QString &section, int n)
{
    return getLineIndex(section, n, 0);
}

/// Hands every row from line 4 of a table of node rows to `row` with its node number (1 to
/// `nodeCount`, else the parse ends with `badNode`); the first message a row answers ends it.
template <class Row>
QString forEachNodeRow(const QString &section, qint64 nodeCount, const char *badNode, Row &&row)
{
    ResultsTableCursor cursor(section, lineStart(section, 4));
    while (cursor.nextLine()) {
        if (cursor.lineIsBlank())
            continue;
        int node = 0;
        if (!cursor.readInt(&node) || node < 1 || node > nodeCount)
            return LocalizedMessage(badNode);
        if (const QString failure = row(cursor, node); !failure.isNull())
            return failure;
    }
    return {};
}

} // namespace

QString ResultsDocument::readNodalDisplacements()
{
    const QString section = resultsSection(u"NODAL DISPLACEMENTS");
    if (section.isEmpty())
        return {};
    const double scale = m_units.lengthScale();
    const qint64 nodeCount = qint64(m_nodes.size());
    double minX = m_meshBounds.origin.x, maxX = minX + m_meshBounds.size.x;
    double minY = m_meshBounds.origin.y, maxY = minY + m_meshBounds.size.y;

    const QString failure = forEachNodeRow(section, nodeCount, "Found nodal displacement with unexpected node number.",
                                           [&](ResultsTableCursor &row, int node) {
        double dx = 0.0, dy = 0.0;
        if (!row.readDouble(&dx) || !row.readDouble(&dy))
            return LocalizedMessage("The nodal displacement of node %d could not be read.", {node});
        NodalPoint &point = m_nodes[size_t(node - 1)];
        point.setDisplace(Vector3FromXY(dx * scale, dy * scale));
        const Point3 moved = point.ptDisplaced(true);
        minX = std::min(minX, moved.x);
        maxX = std::max(maxX, moved.x);
        minY = std::min(minY, moved.y);
        maxY = std::max(maxY, moved.y);
        return QString();
    });
    if (!failure.isNull())
        return failure;
    m_dispMeshBounds = Rect3Make(minX, minY, m_meshBounds.origin.z, maxX - minX, maxY - minY, m_meshBounds.size.z);
    for (const std::unique_ptr<Element> &element : m_elements)
        element->setDispPath(m_nodes);
    m_arch.feaResults[0] = 'Y';
    return {};
}

QString ResultsDocument::readElementResults()
{
    const QString section = resultsSection(u"NODAL FORCES");
    const double forceScale = m_units.forceScale();
    const double stressScale = m_units.feaStressScale();
    const qint64 elementCount = qint64(m_elements.size());
    Element *current = nullptr;
    bool forcesRead = false, stressesRead = false;

    ResultsTableCursor row(section, lineStart(section, 3));
    while (row.nextLine()) {
        const QStringView trimmed = row.line().trimmed();
        if (trimmed.isEmpty())
            break;
        QStringView quantity;
        if (trimmed.front() == u'E') {
            // An element block: its rows name the element, the quantity is the third word.
            quantity = word(wordsOf(trimmed), 3);
            current = nullptr;
        } else {
            if (!current)
                return LocalizedMessage("Found element results outside element definition.");
            quantity = word(wordsOf(trimmed), 1);
        }
        const bool forces = quantity.startsWith(u'F');
        if (!forces && !quantity.startsWith(u's'))
            continue;
        // Words of two characters have no fourth.
        const QChar fourth = quantity.size() > 3 ? quantity[3] : QChar();
        const bool inPlane = fourth == u'x' || fourth == u'r';

        // One row, a column heading, comes before the row of the first node; then one row per
        // node of the element.
        const QString truncated = LocalizedMessage("The element results end inside an element block.");
        if (!row.nextLine())
            return truncated;
        const int values = forces ? 2 : (inPlane ? 3 : 1);
        for (int local = 0; local == 0 || local < current->numnds(); ++local) {
            if (!row.nextLine())
                return truncated;
            if (!current) {
                int element = 0;
                if (!row.readInt(&element) || element < 1 || element > elementCount)
                    return LocalizedMessage("Found element results with unexpected element number.");
                current = m_elements[size_t(element - 1)].get();
            }
            // The node number is skipped: the rows come in local node order.
            double node = 0.0, v[3] = {0.0, 0.0, 0.0};
            bool read = row.readDouble(&node);
            for (int k = 0; read && k < values; ++k)
                read = row.readDouble(&v[k]);
            if (!read)
                return LocalizedMessage("The results of element %d could not be read.", {int(current->index())});
            if (forces)
                current->setForceX(v[0] * forceScale, v[1] * forceScale, local);
            else if (inPlane)
                current->setSigX(v[0] * stressScale, v[1] * stressScale, v[2] * stressScale, local);
            else
                current->setSigZ(v[0] * stressScale, local);
        }
        (forces ? forcesRead : stressesRead) = true;
    }
    if (forcesRead)
        m_arch.feaResults[3] = 'Y';
    if (stressesRead)
        m_arch.feaResults[2] = 'Y';
    return {};
}

QString ResultsDocument::readAverageNodalStresses()
{
    const QString section = resultsSection(u"AVERAGE NODAL STRESSES");
    if (section.isEmpty())
        return {};
    const double scale = m_units.feaStressScale();
    const qint64 nodeCount = qint64(m_nodes.size());
    const QString failure = forEachNodeRow(section, nodeCount, "Found average nodal stress with unexpected node number.",
                                           [&](ResultsTableCursor &row, int node) {
        double stress[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < 4; ++k) {
            if (!row.readDouble(&stress[k]))
                return LocalizedMessage("The average nodal stress of node %d could not be read.", {node});
            stress[k] *= scale;
        }
        m_nodes[size_t(node - 1)].setStress(stress);
        return QString();
    });
    if (!failure.isNull())
        return failure;
    m_arch.feaResults[1] = 'Y';
    return {};
}

QString ResultsDocument::readStrainEnergies()
{
    const QString section = resultsSection(u"STRAIN ENERGIES");
    if (section.isEmpty())
        return {};
    const double scale = m_units.energyScale();
    const qint64 elementCount = qint64(m_elements.size());
    ResultsTableCursor row(section, lineStart(section, 4));
    while (row.nextLine()) {
        // A dashed line ends the table; the total written after it is not an element.
        if (row.lineIsBlank() || row.line().startsWith(u'-'))
            break;
        for (int pair = 0; pair < 2; ++pair) {
            int element = 0;
            if (!row.readInt(&element)) {
                // A row of one pair reads its second element as 0.
                if (pair == 1)
                    break;
                return LocalizedMessage("Found element energy with unexpected element number.");
            }
            if (pair == 1 && element <= 0)
                break;
            if (element < 1 || element > elementCount)
                return LocalizedMessage("Found element energy with unexpected element number.");
            double energy = 0.0;
            if (!row.readDouble(&energy))
                return LocalizedMessage("The strain energy of element %d could not be read.", {element});
            energy *= scale;
            m_elements[size_t(element - 1)]->setEnergy(energy);
            m_totalEnergy += energy;
        }
    }
    m_arch.feaResults[4] = 'Y';
    return {};
}
