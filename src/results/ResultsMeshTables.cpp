// The node and element tables of a results text, read into the document's mesh. They are the
// largest tables of a results file, so they are read from the bytes of the text, in slices on
// several threads when large (ResultsTableSlices); each slice reads its lines as a single pass
// would and stops at its first bad line, and the slices are then joined in order.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "mesh/PhysicalCoreCount.h"
#include "platform/MemoryPrefault.h"
#include "results/ResultsByteCursor.h"
#include "results/ResultsTableSlices.h"

#include <algorithm>

namespace {

/// What one slice of a table read: its records up to its first bad line, and whether it met one.
template <typename Record>
struct TableSlice
{
    std::vector<Record> records;
    bool failed = false;
};

/// The node coordinates of one slice, in display units.
struct NodeRecord
{
    double x, y, z;
};

/// Why an element line could not be made into an element.
enum class ElementFault { None, Unreadable, FEAType, MPMType, NodeOutside };

struct ElementSlice : TableSlice<std::unique_ptr<Element>>
{
    /// The position of the slice's first interface element; -1 without one.
    qint64 firstInterface = -1;
    ElementFault fault = ElementFault::None;
    /// The type or node number the fault names.
    int value = 0;
};

/// The rows of a joined table: the lines counted (as a single pass counts them when it stops)
/// and the records of each slice that are kept.
struct Joined
{
    /// The 1-based number of the line where the table stopped; 0 when it did not stop.
    qint64 stopLine = 0;
    /// The slice the table stopped in and whether the stop was a count beyond the announced one.
    size_t stopSlice = 0;
    bool tooMany = false;
    std::vector<size_t> kept;
    qint64 total = 0;
};

/// Joins slices in order: a line beyond `announced` stops the table before that line is read,
/// and so does the first bad line.
template <typename Slice>
Joined joinSlices(const std::vector<Slice> &slices, qint32 announced)
{
    Joined joined;
    const qint64 limit = std::max<qint64>(announced, 0);
    for (size_t k = 0; k < slices.size(); ++k) {
        const qint64 good = qint64(slices[k].records.size());
        if (joined.total + good > limit) {
            joined.kept.push_back(size_t(limit - joined.total));
            joined.total = limit;
            joined.stopLine = limit + 1;
            joined.stopSlice = k;
            joined.tooMany = true;
            return joined;
        }
        joined.kept.push_back(size_t(good));
        joined.total += good;
        if (slices[k].failed) {
            joined.stopLine = joined.total + 1;
            joined.stopSlice = k;
            joined.tooMany = joined.stopLine > limit;
            return joined;
        }
    }
    return joined;
}

} // namespace

QString ResultsDocument::readNodes(bool checkRescale)
{
    QByteArray sideFile;
    bool utf8 = true;
    const QByteArrayView data = locateTable(findSection(u"NODAL POINT COORDINATES"), u" Node", {}, sideFile, utf8);
    const bool fea = isFEAAnalysis();
    const bool threeD = is3D();
    const double scale = m_units.lengthScale();

    const std::vector<qsizetype> starts = ResultsTableSlices::boundaries(data, utf8);
    std::vector<TableSlice<NodeRecord>> slices(starts.size() - 1);
    ResultsTableSlices::run(int(slices.size()), [&](int k) {
        TableSlice<NodeRecord> &slice = slices[size_t(k)];
        const QByteArrayView part = data.sliced(starts[size_t(k)], starts[size_t(k) + 1] - starts[size_t(k)]);
        // About 40 bytes a line: room for most rows without moving them as the list grows.
        slice.records.reserve(size_t(part.size() / 40 + 1));
        ResultsByteCursor cursor(part, utf8);
        while (cursor.nextLine()) {
            if (cursor.lineIsBlank())
                continue;
            // The node number is skipped: nodes are numbered by their order.
            double number = 0.0, x = 0.0, y = 0.0, z = 0.0;
            if (!cursor.readDouble(&number) || !cursor.readDouble(&x) || !cursor.readDouble(&y)
                || (threeD && !cursor.readDouble(&z))) {
                slice.failed = true;
                break;
            }
            slice.records.push_back({x * scale, y * scale, z * scale});
        }
    });
    const Joined joined = joinSlices(slices, m_nnodes);

    m_nodes = NodeList();
    m_nodes.reserve(size_t(joined.total));
    MemoryPrefault::prefault(m_nodes.data(), m_nodes.capacity() * sizeof(NodalPoint), PhysicalCoreCount.load());
    m_nodes.resize(size_t(joined.total));
    std::vector<qint64> offsets{0};
    for (size_t k = 0; k < joined.kept.size(); ++k)
        offsets.push_back(offsets.back() + qint64(joined.kept[k]));
    ResultsTableSlices::run(int(joined.kept.size()), [&](int k) {
        const std::vector<NodeRecord> &records = slices[size_t(k)].records;
        const qint64 first = offsets[size_t(k)];
        for (size_t i = 0; i < joined.kept[size_t(k)]; ++i) {
            const NodeRecord &r = records[i];
            m_nodes[size_t(first) + i].initWithX(r.x, r.y, r.z, int(first + qint64(i) + 1), fea);
        }
    });
    slices.clear();

    // The boxes always describe the nodes there are, also after a failure.
    Point3 low, high;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const Point3 &p = m_nodes[i].pt();
        if (i == 0) {
            low = high = p;
        } else {
            low = Point3FromXYZ(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Point3FromXYZ(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
    }
    m_meshBounds = Rect3Make(low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z);
    m_dispMeshBounds = m_meshBounds;
    if (joined.tooMany)
        return LocalizedMessage("Found more nodes than expected.");
    if (joined.stopLine > 0)
        return LocalizedMessage("The coordinates of node %d could not be read.", {qint32(joined.stopLine)});
    if (joined.total != m_nnodes)
        return LocalizedMessage("Some nodes were not found.");
    if (!fea && checkRescale && needsMeshRescaling())
        return QStringLiteral("rescale");
    return {};
}

QString ResultsDocument::readElements()
{
    QByteArray sideFile;
    bool utf8 = true;
    const QByteArrayView data = locateTable(findSection(u"ELEMENT DEFINITIONS"), u"  No.", u" No.", sideFile, utf8);
    const bool fea = isFEAAnalysis();
    // Axisymmetric FEA element lines carry no thickness; every element gets this one.
    const bool withThickness = m_np != 2;
    const double scale = m_units.lengthScale();
    const qsizetype nodeCount = qsizetype(m_nodes.size());
    const NodeList &nodes = m_nodes;

    const std::vector<qsizetype> starts = ResultsTableSlices::boundaries(data, utf8);
    std::vector<ElementSlice> slices(starts.size() - 1);
    ResultsTableSlices::run(int(slices.size()), [&](int k) {
        ElementSlice &slice = slices[size_t(k)];
        const QByteArrayView part = data.sliced(starts[size_t(k)], starts[size_t(k) + 1] - starts[size_t(k)]);
        slice.records.reserve(size_t(part.size() / 60 + 1));
        ResultsByteCursor cursor(part, utf8);
        const auto stop = [&slice](ElementFault fault, int value = 0) {
            slice.failed = true;
            slice.fault = fault;
            slice.value = value;
        };
        while (cursor.nextLine()) {
            if (cursor.lineIsBlank())
                continue;
            double number = 0.0;
            int type = 0;
            if (!cursor.readDouble(&number) || !cursor.readInt(&type))
                return stop(ElementFault::Unreadable);
            const int n = Element::numnds(type);
            if (fea) {
                if (n != 3 && n != 4 && n != 6 && n != 8 && n != 9)
                    return stop(ElementFault::FEAType, type);
            } else if (n != 4 && n != 8 && n != 9) {
                return stop(ElementFault::MPMType, type);
            }

            int material = 0;
            double angle = 0.0, thickness = 1.0;
            if (fea && (!cursor.readInt(&material) || !cursor.readDouble(&angle)
                        || (withThickness && !cursor.readDouble(&thickness))))
                return stop(ElementFault::Unreadable);
            int numbers[Element::MaxNodes];
            for (int i = 0; i < n; ++i) {
                if (!cursor.readInt(&numbers[i]))
                    return stop(ElementFault::Unreadable);
                // A node number outside the mesh would become a list position that is not there.
                if (numbers[i] < 1 || numbers[i] > nodeCount)
                    return stop(ElementFault::NodeOutside, numbers[i]);
            }

            // Numbered once the slices are joined, when the element's place is known.
            std::unique_ptr<Element> element = Element::elementOfType(type, numbers, 0);
            if (fea)
                element->setFEAMat(material, angle, withThickness ? thickness * scale : thickness);
            element->setElemPath(nodes);
            if (slice.firstInterface < 0 && Element::isInterfaceElement(type))
                slice.firstInterface = qint64(slice.records.size());
            slice.records.push_back(std::move(element));
        }
    });
    const Joined joined = joinSlices(slices, m_nelems);
    const ElementFault fault = joined.stopLine > 0 ? slices[joined.stopSlice].fault : ElementFault::None;
    const int faultValue = joined.stopLine > 0 ? slices[joined.stopSlice].value : 0;

    m_elements = ElementList();
    m_elements.resize(size_t(joined.total));
    m_arch.feaResults[5] = 'N';
    std::vector<qint64> offsets{0};
    for (size_t k = 0; k < joined.kept.size(); ++k) {
        offsets.push_back(offsets.back() + qint64(joined.kept[k]));
        if (slices[k].firstInterface >= 0 && size_t(slices[k].firstInterface) < joined.kept[k])
            m_arch.feaResults[5] = 'Y';
    }
    ResultsTableSlices::run(int(joined.kept.size()), [&](int k) {
        const qint64 first = offsets[size_t(k)];
        for (size_t i = 0; i < joined.kept[size_t(k)]; ++i) {
            std::unique_ptr<Element> &element = slices[size_t(k)].records[i];
            element->setIndex(first + qint64(i) + 1);
            m_elements[size_t(first) + i] = std::move(element);
        }
    });
    // The elements read beyond a stop go with the slices.
    slices.clear();

    if (joined.tooMany)
        return LocalizedMessage("Found more elements than expected.");
    const qint32 j = qint32(joined.stopLine);
    switch (fault) {
    case ElementFault::None:
        break;
    case ElementFault::Unreadable:
        return LocalizedMessage("The definition of element %d could not be read.", {j});
    case ElementFault::FEAType:
        return LocalizedMessage("Element type with ID %d is not supported for FEA calculations", {faultValue});
    case ElementFault::MPMType:
        return LocalizedMessage("Element type with ID %d is not supported for MPM calculations", {faultValue});
    case ElementFault::NodeOutside:
        return LocalizedMessage("Element %d refers to node %d, which is not in the mesh.", {j, faultValue});
    }
    if (joined.total != m_nelems)
        return LocalizedMessage("Some elements were not found.");
    return {};
}
