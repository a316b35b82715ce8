// How the region commands scale: a commands text holding one polygon of many points, read by the
// interpreter back end on its worker thread, and the same polygon written as solver input. Items
// are polygon points; the sizes show that both grow linearly with the polygon.
#include "QuietWindow.h"

#include "inputmodel/Region.h"
#include "inputmodel/xml/XMLElement.h"
#include "language/ReadInterface.h"

#include <cmath>
#include <numbers>

namespace {

/// The corners of a polygon round a circle, one Polypt command each, inside a hole.
QString polygonText(int points)
{
    QString text = QStringLiteral("Hole\n");
    text.reserve(qsizetype(points) * 40);
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / points;
        text += QStringLiteral("Polypt %1, %2\n")
                    .arg(10.0 * std::cos(angle), 0, 'g', 8)
                    .arg(10.0 * std::sin(angle), 0, 'g', 8);
    }
    text += QStringLiteral("Polypt\nEndHole\n");
    return text;
}

void BM_InterpretPolygon(benchmark::State &state)
{
    const int points = int(state.range(0));
    const QString text = polygonText(points);
    for (auto _ : state)
        interpretQuietly(text, state);
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_InterpretPolygon)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WritePolygon(benchmark::State &state)
{
    const int points = int(state.range(0));
    Region hole;
    ReadInterface reader;
    QStringList words{QStringLiteral("polypt"), QString(), QString()};
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / points;
        words[1] = QString::number(10.0 * std::cos(angle), 'g', 8);
        words[2] = QString::number(10.0 * std::sin(angle), 'g', 8);
        reader.setCommand(words);
        hole.addPolyPtType(reader);
    }
    for (auto _ : state) {
        XMLElement parent(QStringLiteral("MaterialPoints"));
        hole.addToNode(&parent, 11);
        benchmark::DoNotOptimize(parent.xmlString().size());
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_WritePolygon)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksWithApplication(argc, argv);
}
