// Loading the host's site file: devices with two doors of two readers each, and groups of 100
// devices holding every door, at 2,000, 10,000 and 20,000 devices. The reader checks every
// device and door (GUIDs and numbers unique, door numbers whole and in range) and resolves
// every group door to its device; the baseline is a bare parse of the same text with every
// device's doors and readers visited, so the ratio is the cost of the checks and the
// resolution. Both should grow linearly (BigO reported).
#include "BenchSize.h"
#include "Site/SiteFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

QByteArray MakeSite(int devices)
{
    QByteArray text = "{ \"name\": \"bench\", \"devices\": [\n";
    QByteArray groups = "  \"groups\": [\n";
    int doorId = 1;
    for (int d = 0; d < devices; ++d) {
        const QByteArray guid = "{BE0C0000-0000-4000-8000-" + QByteArray::number(d).rightJustified(12, '0') + "}";
        text += "  { \"guid\": \"" + guid + "\", \"name\": \"Controller " + QByteArray::number(d) +
                "\", \"kind\": \"AccessController\", \"address\": \"10.0.0.1\", \"port\": 8000, \"doors\": [";
        for (int door = 1; door <= 2; ++door) {
            text += QByteArray(door > 1 ? ", " : "") + "{ \"index\": " + QByteArray::number(door) +
                    ", \"name\": \"Door\", \"readers\": [ { \"index\": " + QByteArray::number(door * 2 - 1) +
                    ", \"name\": \"In\" }, { \"index\": " + QByteArray::number(door * 2) + ", \"name\": \"Out\" } ] }";
        }
        text += QByteArray("] }") + (d + 1 < devices ? ",\n" : "\n");
        if (d % 100 == 0)
            groups += QByteArray(d > 0 ? "] },\n" : "") + "    { \"id\": " + QByteArray::number(d / 100 + 1) +
                      ", \"name\": \"Group\", \"doors\": [";
        for (int door = 1; door <= 2; ++door) {
            groups += QByteArray(d % 100 == 0 && door == 1 ? "" : ", ") + "{ \"id\": " + QByteArray::number(doorId++) +
                      ", \"device\": \"" + guid + "\", \"door\": " + QByteArray::number(door) + " }";
        }
    }
    groups += "] }\n  ]\n";
    return text + "  ],\n" + groups + "}\n";
}

void BM_LoadSiteFile(benchmark::State& state)
{
    const QByteArray text = MakeSite(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Site::SiteLayout spec;
        QString error;
        if (!Site::ParseSiteText(text, QStringLiteral("bench.json"), spec, error))
            throw std::runtime_error(error.toStdString());
        benchmark::DoNotOptimize(spec.devices.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = text.size();
}

// The same text parsed, with every device, door and reader and every group door visited.
void BM_BareJsonParse(benchmark::State& state)
{
    const QByteArray text = MakeSite(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QJsonObject root = QJsonDocument::fromJson(text).object();
        int64_t seen = 0;
        for (const QJsonValue& d : root.value(QLatin1String("devices")).toArray()) {
            const QJsonObject device = d.toObject();
            seen += device.value(QLatin1String("guid")).toString().size();
            for (const QJsonValue& door : device.value(QLatin1String("doors")).toArray())
                seen += door.toObject().value(QLatin1String("readers")).toArray().size();
        }
        for (const QJsonValue& g : root.value(QLatin1String("groups")).toArray())
            seen += g.toObject().value(QLatin1String("doors")).toArray().size();
        if (seen == 0)
            throw std::runtime_error("nothing parsed");
        benchmark::DoNotOptimize(seen);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_LoadSiteFile)
    ->Arg(DoorwardBench::Sized(2000))
    ->Arg(DoorwardBench::Sized(10000))
    ->Arg(DoorwardBench::Sized(20000))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(2.0))
    ->Complexity(benchmark::oN);
BENCHMARK(BM_BareJsonParse)
    ->Arg(DoorwardBench::Sized(2000))
    ->Arg(DoorwardBench::Sized(10000))
    ->Arg(DoorwardBench::Sized(20000))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(2.0))
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
