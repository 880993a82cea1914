#pragma once
// The main of a benchmark program: Qt's application object (database drivers, fonts) around
// Google Benchmark's run; `afterwards` runs while the application object still lives (closing
// connections, dropping a throw-away database).
//
//   int main(int argc, char **argv) { return tavo::bench::runBenchmarks(argc, argv); }
#include <functional>

namespace tavo::bench {

int runBenchmarks(int argc, char **argv, const std::function<void()> &afterwards = {});

} // namespace tavo::bench
