/*
 * Turns the name of a particle quantity into columns, each a label with a function that reads one
 * number from a particle record. The archive layout is consulted only while the columns are built,
 * for the dimension and for which blocks and histories are present; the functions run later on
 * single records without further checks. A group name such as "velocity" gives one column per
 * component, while "velx" gives just that one. On failure the list is empty and the reason is
 * written to the problem string, which is left untouched on success.
 */
#include "standins/Pelliscan/ParticleQuantity.h"

#include <cmath>
#include <optional>

namespace standin {

namespace {

const char *const kAxes[3] = {"x", "y", "z"};
// The order matches the indices of the record's tensor arrays. The first four entries are the ones
// used in two dimensions, so zz has to stay ahead of the shears.
const char *const kTensor[6] = {"xx", "yy", "zz", "xy", "xz", "yz"};

/// The von Mises equivalent of a strain tensor (shear components as tensor components).
double equivalentStrain(const double e[6])
{
    // Differences of the normal strains cancel any uniform expansion. Strains of 1, -0.5 and -0.5
    // without shear give squares summing to 4.5, and 2/9 of that is 1, so the result equals the
    // axial strain.
    const double d1 = e[0] - e[1], d2 = e[1] - e[2], d3 = e[2] - e[0];
    return std::sqrt(2.0 / 9.0 * (d1 * d1 + d2 * d2 + d3 * d3) + 4.0 / 3.0 * (e[3] * e[3] + e[4] * e[4] + e[5] * e[5]));
}

} // namespace

QList<ParticleColumn> ParticleQuantity::columns(const QString &name, const ArchiveLayout &layout, QString *problem)
{
    const int dims = layout.threeD() ? 3 : 2;
    const int tensor = layout.threeD() ? 6 : 4;
    QList<ParticleColumn> out;
    // Writes the problem itself when the block is absent, so callers simply add no column.
    auto needs = [&](int position) {
        if (layout.hasParticleBlock(position))
            return true;
        *problem = QStringLiteral("%1 is not in these archives").arg(name);
        return false;
    };
    // Vectors and tensors, all of them or the one component the name picks.
    auto array3 = [&](const QString &stem, const double (ParticleRecord::*field)[3], int count, std::optional<int> only) {
        // The member pointer and the index are captured by value because the returned functions
        // outlive this call.
        for (int a = 0; a < count; ++a) {
            if (!only || *only == a)
                out.append({stem + QLatin1String(kAxes[a]), [field, a](const ParticleRecord &r) { return (r.*field)[a]; }});
        }
    };
    auto array6 = [&](const QString &stem, const double (ParticleRecord::*field)[6], std::optional<int> only) {
        for (int c = 0; c < tensor; ++c) {
            if (!only || *only == c)
                out.append({stem + QLatin1String(kTensor[c]), [field, c](const ParticleRecord &r) { return (r.*field)[c]; }});
        }
    };
    auto scalar = [&](std::function<double(const ParticleRecord &)> value) { out.append({name, std::move(value)}); };
    // The answer is tested as an optional, not as a number, so index 0 ("velx") still counts as a
    // match. Only the first count names are tried: in two dimensions "velz" is not recognised and
    // ends as an unknown quantity.
    auto component = [&](const QString &prefix, const char *const *names, int count) -> std::optional<int> {
        for (int c = 0; c < count; ++c) {
            if (name == prefix + QLatin1String(names[c]))
                return c;
        }
        return std::nullopt;
    };

    if (name == QLatin1String("mat")) {
        scalar([](const ParticleRecord &r) { return double(r.material); });
    } else if (name == QLatin1String("mass")) {
        scalar([](const ParticleRecord &r) { return r.mass; });
    } else if (name == QLatin1String("meansize")) {
        // Averages over the dimensions in use: sizes 2 and 4 give 3 in two dimensions, and 2, 4
        // and 6 give 4 in three.
        if (needs(24))
            scalar([dims](const ParticleRecord &r) { return (r.size[0] + r.size[1] + (dims == 3 ? r.size[2] : 0.0)) / dims; });
    } else if (name == QLatin1String("velocity") || component(QStringLiteral("vel"), kAxes, dims)) {
        // For the plain name "velocity" the component is empty and every axis is added; "vely"
        // gives 1 and a single column.
        if (needs(2))
            array3(QStringLiteral("vel"), &ParticleRecord::velocity, dims, component(QStringLiteral("vel"), kAxes, dims));
    } else if (name == QLatin1String("displacement") || component(QStringLiteral("disp"), kAxes, dims)) {
        const std::optional<int> only = component(QStringLiteral("disp"), kAxes, dims);
        const bool current = layout.hasParticleBlock(1);
        // Block 1 supplies the original position if present, with block 6 as the fallback. The
        // test short-circuits, so a problem is reported only when both are missing.
        if (current || needs(6)) {
            for (int a = 0; a < dims; ++a) {
                if (!only || *only == a) {
                    out.append({QStringLiteral("disp") + QLatin1String(kAxes[a]), [a, current](const ParticleRecord &r) {
                                    return r.position[a] - (current ? r.origPosition[a] : r.oldOrigPosition[a]);
                                }});
                }
            }
        }
    } else if (name == QLatin1String("stress") || component(QStringLiteral("s"), kTensor, tensor)) {
        if (needs(3))
            array6(QStringLiteral("s"), &ParticleRecord::stress, component(QStringLiteral("s"), kTensor, tensor));
    } else if (name == QLatin1String("strain") || component(QStringLiteral("e"), kTensor, tensor)) {
        if (needs(4))
            array6(QStringLiteral("e"), &ParticleRecord::strain, component(QStringLiteral("e"), kTensor, tensor));
    } else if (name == QLatin1String("equivstrain")) {
        if (needs(4))
            scalar([](const ParticleRecord &r) { return equivalentStrain(r.strain); });
    } else if (name == QLatin1String("plasticstrain") || component(QStringLiteral("p"), kTensor, tensor)) {
        if (needs(5))
            array6(QStringLiteral("p"), &ParticleRecord::plasticStrain, component(QStringLiteral("p"), kTensor, tensor));
    } else if (name == QLatin1String("work")) {
        if (needs(7))
            scalar([](const ParticleRecord &r) { return r.workEnergy; });
    } else if (name == QLatin1String("temp")) {
        if (needs(8))
            scalar([](const ParticleRecord &r) { return r.deltaTemp; });
    } else if (name == QLatin1String("plerg")) {
        if (needs(9))
            scalar([](const ParticleRecord &r) { return r.plasticEnergy; });
    } else if (name == QLatin1String("strerg")) {
        if (needs(12))
            scalar([](const ParticleRecord &r) { return r.strainEnergy; });
    } else if (name == QLatin1String("conc")) {
        if (needs(14))
            scalar([](const ParticleRecord &r) { return r.concentration; });
    } else if (name == QLatin1String("heat")) {
        if (needs(15))
            scalar([](const ParticleRecord &r) { return r.heatEnergy; });
    } else if (name == QLatin1String("angz")) {
        scalar([](const ParticleRecord &r) { return r.angleZ; });
    } else if (name == QLatin1String("angy") && dims == 3) {
        // The x and y angles exist only in three dimensions; otherwise these names fall through to
        // the unknown quantity at the end.
        scalar([](const ParticleRecord &r) { return r.angleY; });
    } else if (name == QLatin1String("angx") && dims == 3) {
        scalar([](const ParticleRecord &r) { return r.angleX; });
    } else if (name.startsWith(QLatin1String("hist"))) {
        // "hist" alone is history 1.
        bool ok = true;
        // "hist7" gives 7, while "history" leaves "ory", which fails to convert and clears ok.
        const int n = name.size() == 4 ? 1 : name.mid(4).toInt(&ok);
        // The range is checked before the layout, so "hist20" is unknown, whereas a valid number
        // the archives lack is reported as not present. The number indexes the history array
        // directly, without subtracting 1.
        if (!ok || n < 1 || n > 19)
            *problem = QStringLiteral("unknown quantity %1").arg(name);
        else if (!layout.histories().contains(n))
            *problem = QStringLiteral("%1 is not in these archives").arg(name);
        else
            scalar([n](const ParticleRecord &r) { return r.history[n]; });
    } else {
        *problem = QStringLiteral("unknown quantity %1").arg(name);
    }
    return out;
}

} // namespace standin
