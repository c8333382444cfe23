// The main of a benchmark program that needs Widgets: an offscreen
// QApplication unless a platform is chosen, then the registered benchmarks.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunWidgetsBenchmarks(int argc, char **argv, void (*registerAll)() = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (registerAll != nullptr)
        registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
