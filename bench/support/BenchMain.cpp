#include "support/BenchMain.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace tavo::bench {

int runBenchmarks(int argc, char **argv, const std::function<void()> &afterwards)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterwards)
        afterwards();
    return 0;
}

} // namespace tavo::bench
