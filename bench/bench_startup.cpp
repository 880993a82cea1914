// Time from launch to the main window on a data folder with one fiscal year: the splash's
// paced progress as a user sees it, and the start-up work alone.
#include "core/AdminTasks.h"
#include "core/ui/AppController.h"
#include "widgets/AppStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace tavo;

namespace {

// Answers every question with its first button.
class SilentPrompter : public core::Prompter {
public:
    int choose(const QString &, const QString &, const QStringList &, core::PromptIcon) override { return 0; }
};

const core::DataFolder &preparedFolder()
{
    static QTemporaryDir dir;
    static const core::DataFolder folder = [] {
        core::DataFolder f(dir.path() + QStringLiteral("/data"));
        core::createYearNonInteractive(f, QStringLiteral("1405"), QDate::currentDate());
        return f;
    }();
    return folder;
}

void launchToMainWindow(benchmark::State &state, int tickMs)
{
    const core::DataFolder &folder = preparedFolder();
    SilentPrompter prompter;
    for (auto _ : state) {
        ui::AppController controller(folder, prompter);
        QEventLoop loop;
        QObject::connect(&controller, &ui::AppController::mainWindowShown, &loop, &QEventLoop::quit);
        QObject::connect(&controller, &ui::AppController::quitRequested, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        controller.start(tickMs);
        loop.exec();
        if (!controller.mainWindow())
            state.SkipWithError("the main window did not open");
    }
}

void BM_LaunchToMainWindow_AsShown(benchmark::State &state) { launchToMainWindow(state, ui::AppController::defaultSplashTickMs); }
void BM_LaunchToMainWindow_WorkOnly(benchmark::State &state) { launchToMainWindow(state, 0); }

} // namespace

BENCHMARK(BM_LaunchToMainWindow_AsShown)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaunchToMainWindow_WorkOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::applyAppStyle(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
