#include "Runner.h"

#include "RunAdapter.h"
#include "RunnerUi.h"

#include "app/AxonettaApp.h"
#include "app/AxonettaDoc.h"
#include "membrane/UserEquations.h"
#include "modelbase/AppState.h"
#include "modelbase/AxonettaData.h"
#include "platform/Random.h"
#include "platform/Registry.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

namespace {

struct RunOptions {
    QString file;
    QString dump;
    long repeat = 1;
    bool seeded = false;
    unsigned seed = 0;
};

bool ParseRunOptions(const QStringList& arguments, RunOptions& options)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if ((arg == QLatin1String("--dump") || arg == QLatin1String("--repeat") || arg == QLatin1String("--seed")) &&
            i + 1 < arguments.size()) {
            const QString value = arguments[++i];
            if (arg == QLatin1String("--dump")) {
                options.dump = value;
                continue;
            }
            bool ok = false;
            if (arg == QLatin1String("--seed")) {
                options.seed = value.toUInt(&ok);
                options.seeded = true;
                if (!ok)
                    return false;
                continue;
            }
            options.repeat = value.toLong(&ok);
            if (!ok || options.repeat < 1)
                return false;
        } else if (options.file.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            options.file = arg;
        } else {
            return false;
        }
    }
    return !options.file.isEmpty();
}

} // namespace

int RunAxonettaFile(const QStringList& arguments)
{
    RunOptions options;
    if (!ParseRunOptions(arguments, options)) {
        std::fprintf(stderr, "usage: axonetta_run FILE [--dump OUT.tsv] [--repeat N] [--seed S]\n");
        return 1;
    }
    // The runner leaves the user's settings and recent files alone.
    QTemporaryDir settings;
    CSettingsKey::SetRootPath(settings.filePath(QStringLiteral("Axonetta.ini")));
    CRunnerUi ui;

    CAxonettaApp app;
    if (!app.InitInstance({}))
        return 3;
    const QString path = QFileInfo(options.file).absoluteFilePath();
    app.OpenDocumentFile(path);
    if (app.GetDocument()->GetPathName() != path) {
        if (ui.messages.isEmpty())
            std::fprintf(stderr, "The file could not be opened.\n");
        return 2;
    }
    CAxonettaData* data = app.GetDocument()->m_pData.get();
    CRunAdapter* adapter = FindRunAdapter(ModelIndex);
    if (!data || !adapter) {
        std::fprintf(stderr, "The headless runner cannot run model %d yet.\n", int(ModelIndex));
        return 3;
    }

    // The same values every time the same file is run with the same seed: every run starts
    // both generators the models draw from (the C runtime's, for the HH model's stochastic
    // patch channels, and the shared engine with its normal distribution) from the seed, 1
    // unless one is given.
    const unsigned seed = options.seeded ? options.seed : 1;
    adapter->Prepare(*app.GetDocument(), *data, !options.dump.isEmpty());
    double best = std::numeric_limits<double>::infinity();
    for (long r = 0; r < options.repeat; ++r) {
        adapter->Clear(*data);
        // Nothing else draws from them during a run.
        CrtSrand(seed);
        SeedRandomDraws(seed);
        QElapsedTimer timer;
        timer.start();
        const long steps = adapter->RunOnce(*data);
        const double ns = double(timer.nsecsElapsed());
        if (steps <= 0) {
            std::fprintf(stderr, "The run did not start.\n");
            return 3;
        }
        best = std::min(best, ns / double(steps));
    }
    std::printf("%s\n", adapter->Summary(ModelIndex, adapter->Extent(*data), best).toUtf8().constData());
    // The table of a long sweep is large: it is made only to be written.
    if (!options.dump.isEmpty()) {
        const CRunTable table = adapter->Table(*data);
        std::FILE* out = std::fopen(options.dump.toLocal8Bit().constData(), "w");
        if (!out) {
            std::fprintf(stderr, "Cannot write %s\n", options.dump.toLocal8Bit().constData());
            return 1;
        }
        WriteRunTable(table, out);
        std::fclose(out);
    }
    return 0;
}
