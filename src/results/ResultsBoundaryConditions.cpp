// The boundary-condition sections of a results text, each row turned into the glyph that the
// plot views draw: fixed displacements, temperatures and concentrations on nodes, nodal loads,
// forces, tractions and fluxes on particles, and stresses on element faces.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"
#include "language/StringHelpers.h"
#include "mesh/ElementStressBC.h"
#include "mesh/MatPtLoad.h"
#include "mesh/NodalLoadBC.h"
#include "mesh/NodalVelDispBC.h"
#include "results/ResultsLineWords.h"
#include "results/ResultsTableCursor.h"

#include <QHash>
#include <QtDebug>

#include <cmath>
#include <functional>

namespace {

/// Calls `row` with a cursor on each line from line `first` of `text` that is not blank. A row
/// answers false when it cannot be read or names something the model does not have; such rows
/// are skipped, and noted once for the section, so that one bad row never costs the rows
/// after it.
void forEachRow(QStringView text, qsizetype from, const char *section, const std::function<bool(ResultsTableCursor &)> &row)
{
    ResultsTableCursor cursor(text, from);
    int skipped = 0;
    while (cursor.nextLine()) {
        if (cursor.lineIsBlank())
            continue;
        if (!row(cursor))
            ++skipped;
    }
    if (skipped > 0)
        qInfo("%s: %d unreadable rows or rows naming nodes, elements or particles that are not there were skipped",
              section, skipped);
}

/// Where line 4 of a section starts, or the length when it has none.
qsizetype line4(const QString &section)
{
    return getLineIndex(section, 4, 0);
}

/// A field that is one whole number.
bool wholeNumber(QStringView field, double *value)
{
    qsizetype used = 0;
    return zvq_numericStart(field, value, &used) && used == field.size();
}

/// A field that is one integer from 1 to `count`.
bool numberUpTo(QStringView field, double count, int *number)
{
    double value = 0.0;
    if (!wholeNumber(field, &value) || value != std::trunc(value) || !(value >= 1.0 && value <= count))
        return false;
    *number = int(value);
    return true;
}

/// The depth, side and displacement function of an MPM fixed-displacement row, written after
/// its numbers as ": depth" and ": function".
struct RowExtra
{
    double depth = 0.0;
    int side = 0;
    QString function;
};

RowExtra rowExtra(QStringView row)
{
    RowExtra extra;
    // A row without a colon has no extra part whatever its length.
    if (!row.contains(u':'))
        return extra;
    const QStringList args = zvq_notWhiteArgs(row);
    if (args.size() < 10)
        return extra;
    const qsizetype first = args.indexOf(QStringLiteral(":"), 8);
    // Rows whose parts are not all there keep the parts they have, rather than being dropped.
    if (first < 0 || first + 1 >= args.size())
        return extra;
    extra.depth = zvq_numericStartOrZero(args[first + 1]);
    extra.side = extra.depth >= 0.0 ? 1 : -1;
    const qsizetype second = args.indexOf(QStringLiteral(":"), first + 3);
    if (second < 0 || second + 1 >= args.size())
        return extra;
    QString function = args.mid(second + 1).join(u',');
    if (function == QLatin1String("0"))
        return extra;
    // The variables become expression variables; the function names that hold their letters
    // are put back.
    static const char16_t *const variables[][2] = {{u"t", u"#t"}, {u"x", u"#x"}, {u"y", u"#y"}, {u"z", u"#z"},
                                                   {u"#tan", u"tan"}, {u"sqr#t", u"sqrt"}, {u"e#xp", u"exp"},
                                                   {u"in#t", u"int"}, {u"bo#x", u"box"}};
    for (const auto &pair : variables)
        function.replace(QString::fromUtf16(pair[0]), QString::fromUtf16(pair[1]));
    extra.function = function;
    return extra;
}

} // namespace

QString ResultsDocument::readBoundaryConditions()
{
    m_bcList = BCList();
    const QRectF meshRect = Rect3To2D(m_meshBounds);
    const qint64 nodeCount = qint64(m_nodes.size());
    const bool fea = isFEAAnalysis();
    const double lengthScale = m_units.lengthScale();
    const double timeScale = m_units.altTimeScale();
    auto onMesh = [nodeCount](int node) { return node >= 1 && node <= nodeCount; };
    auto keep = [this](std::unique_ptr<BoundaryCondition> bc) {
        bc->setResDoc(this);
        m_bcList.push_back(std::move(bc));
    };

    {
        const QString section = resultsSection(u"NODAL POINTS WITH FIXED DISPLACEMENTS");
        QString sideFile;
        const QStringView data = locateData(section, u" Node", u"Node", sideFile);
        // The rotation of each node so far: FEA rotations count for the displacements listed
        // after them.
        QHash<int, double> rotations;
        forEachRow(data, 0, "NODAL POINTS WITH FIXED DISPLACEMENTS", [&](ResultsTableCursor &row) {
            int node = 0, dir = 0;
            if (!row.readInt(&node) || !row.readInt(&dir) || !onMesh(node))
                return false;
            if (fea) {
                double value = 0.0;
                if (!row.readDouble(&value))
                    return false;
                auto bc = std::make_unique<NodalVelDispBC>(node, dir);
                if (dir == 3) {
                    // A rotation is an angle in degrees, which no length unit changes.
                    bc->setStyle(7, value, 0.0);
                    rotations[node] += value;
                } else {
                    bc->setStyle(6, value * lengthScale, rotations.value(node, 0.0));
                }
                bc->makePath(m_nodes, meshRect);
                keep(std::move(bc));
                return true;
            }
            int style = 0;
            double value = 0.0, time = 0.0, angle = 0.0, angle2 = 0.0;
            if (!row.readInt(&style) || !row.readDouble(&value) || !row.readDouble(&time))
                return false;
            if (row.readDouble(&angle))
                (void)row.readDouble(&angle2);
            else
                angle = 0.0;
            auto bc = std::make_unique<NodalVelDispBC>(node, dir);
            bc->setStyle(style, value * lengthScale, time * timeScale);
            bc->setAngle(angle);
            bc->setAngle2(angle2);
            const RowExtra extra = rowExtra(row.line());
            bc->setDepth(extra.depth);
            bc->setSide(extra.side);
            bc->setDispFxn(extra.function);
            bc->makePath(m_nodes, meshRect);
            keep(std::move(bc));
            return true;
        });
    }

    if (fea) {
        const QString section = resultsSection(u"NODAL POINTS WITH APPLIED LOADS");
        forEachRow(section, line4(section), "NODAL POINTS WITH APPLIED LOADS", [&](ResultsTableCursor &row) {
            int node = 0, dir = 0;
            double value = 0.0;
            if (!row.readInt(&node) || !row.readInt(&dir) || !row.readDouble(&value) || !onMesh(node))
                return false;
            auto bc = std::make_unique<NodalLoadBC>(node, dir);
            bc->setStyle(8, value, 0.0);
            bc->makePath(m_nodes, meshRect);
            keep(std::move(bc));
            return true;
        });
    } else {
        // Particle loads: particle, direction, [face,] style, value, start time. The particle
        // count is not known here; the drawing checks particles against the loaded step.
        auto particleLoads = [&](const QString &section, const char *name, bool withFace, int kind) {
            forEachRow(section, line4(section), name, [&](ResultsTableCursor &row) {
                int particle = 0, dir = 0, face = MatPtLoad::NoFace, style = 0;
                double value = 0.0, time = 0.0;
                if (!row.readInt(&particle) || !row.readInt(&dir) || (withFace && !row.readInt(&face))
                    || !row.readInt(&style) || !row.readDouble(&value) || !row.readDouble(&time) || particle < 1)
                    return false;
                auto bc = std::make_unique<MatPtLoad>(particle, dir);
                bc->setStyle(style, value, time * timeScale);
                if (withFace)
                    bc->setFace(face);
                if (kind != MatPtLoad::ForceOrTraction)
                    bc->setBCType(kind);
                bc->makePath(meshRect);
                keep(std::move(bc));
                return true;
            });
        };
        // Fixed temperatures and concentrations: node, style, value, start time.
        auto nodalValues = [&](const QString &section, const char *name, int direction) {
            forEachRow(section, line4(section), name, [&](ResultsTableCursor &row) {
                int node = 0, style = 0;
                double value = 0.0, time = 0.0;
                if (!row.readInt(&node) || !row.readInt(&style) || !row.readDouble(&value) || !row.readDouble(&time)
                    || !onMesh(node))
                    return false;
                auto bc = std::make_unique<NodalVelDispBC>(node, direction);
                bc->setStyle(style, value, time * timeScale);
                bc->makePath(m_nodes, meshRect);
                keep(std::move(bc));
                return true;
            });
        };
        // The first section, or the second when the first has no row.
        auto eitherSection = [this](QStringView first, QStringView second) {
            const QString section = resultsSection(first);
            return line4(section) < section.size() ? section : resultsSection(second);
        };

        particleLoads(resultsSection(u"MATERIAL POINTS WITH EXTERNAL FORCES"), "MATERIAL POINTS WITH EXTERNAL FORCES",
                      false, MatPtLoad::ForceOrTraction);
        particleLoads(resultsSection(u"MATERIAL POINTS WITH TRACTIONS"), "MATERIAL POINTS WITH TRACTIONS", true,
                      MatPtLoad::ForceOrTraction);
        nodalValues(eitherSection(u"NODAL POINTS WITH FIXED CONCENTRATIONS", u"NODAL POINTS WITH FIXED PORE PRESSURE"),
                    "NODAL POINTS WITH FIXED CONCENTRATIONS", NodalVelDispBC::Concentration);
        particleLoads(eitherSection(u"MATERIAL POINTS WITH CONCENTRATION FLUX", u"NODAL POINTS WITH PORE PRESSURE FLUX"),
                      "MATERIAL POINTS WITH CONCENTRATION FLUX", true, MatPtLoad::ConcentrationFlux);
        nodalValues(resultsSection(u"NODAL POINTS WITH FIXED TEMPERATURES"), "NODAL POINTS WITH FIXED TEMPERATURES",
                    NodalVelDispBC::Temperature);
        particleLoads(resultsSection(u"MATERIAL POINTS WITH HEAT FLUX"), "MATERIAL POINTS WITH HEAT FLUX", true,
                      MatPtLoad::HeatFlux);
    }

    if (fea) {
        const QString section = resultsSection(u"FACES WITH APPLIED STRESS");
        forEachRow(section, line4(section), "FACES WITH APPLIED STRESS", [&](ResultsTableCursor &row) {
            const QList<QStringView> words = wordsOf(row.line());
            int element = 0, face = 0;
            double value = 0.0, mid = 0.0, end = 0.0;
            if (words.size() < 6 || !numberUpTo(words[0], double(m_elements.size()), &element)
                || !wholeNumber(words[3], &value) || !wholeNumber(words[4], &mid) || !wholeNumber(words[5], &end))
                return false;
            if (!numberUpTo(words[1], double(m_elements[size_t(element) - 1]->numFaces()), &face))
                return false;
            const int direction = words[2] == u"Normal" ? ElementStressBC::Normal : ElementStressBC::Shear;
            // Face-stress glyphs belong to no document: nothing they draw asks for one.
            auto bc = std::make_unique<ElementStressBC>(element, face, direction);
            bc->setStyle(9, value, 0.0);
            bc->setMidStress(mid, end);
            bc->makePath(m_elements, m_nodes, meshRect);
            m_bcList.push_back(std::move(bc));
            return true;
        });
    }
    return {};
}
