// A large backup restored as the settings screen restores it: read and checked, then written in
// place of the books, with the time and the memory of each step. The file is generated in a
// temporary folder and removed afterwards.
//   bench_restore [documents]            generate, then measure in a fresh process
//   bench_restore measure <file>         measure one file
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "data_generator.h"
#include "platform/memory_preferences_store.h"
#include "platform/one_shot_timer.h"
#include "screens/settings/backup_restore_flow.h"
#include "state/app_store.h"
#include "state/offline_sync_service.h"
#include "state/snapshot.h"
#include "utils/clock.h"

namespace {
// Generates a large backup file, then starts the same program again to restore it, with the first
// argument choosing the part to play. The parent writes the generated data as snapshot text into a
// temporary folder and waits. The child opens a store on temporary books of its own, prepares the
// file and replaces the books with it, reading the time and resident memory between the steps. Its
// exit code becomes the parent's, and a refused file gives 1.
double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const auto fields = statm.readAll().split(' ');
    // The fields of statm count pages and the second is the resident set: 1000 pages of 4096 bytes
    // are about 3.9 MB. A result of -1 means the figure could not be read.
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark, so it does not fall when memory
    // is released.
    return double(usage.ru_maxrss) / 1024.0;
}

int measure(const QString& path) {
    // Declared before the store, so the folder is removed only after the store that keeps its
    // books there is gone.
    QTemporaryDir dir;
    AppStoreServices services;
    services.preferences = std::make_unique<MemoryPreferencesStore>();
    services.books = std::make_unique<BooksDatabase>(dir.filePath(QStringLiteral("books.sqlite")));
    services.sync = std::make_unique<OfflineSyncService>();
    services.timers = std::make_unique<QtTimerFactory>();
    AppStore store(std::move(services));
    store.setSafetyBackupFolder(dir.filePath(QStringLiteral("backups")));
    store.init();
    store.skipOnboarding();
    // Read after the store has started, so the difference printed at the end leaves out the
    // program and its empty books.
    const double startMb = residentMegabytes();
    std::printf("file %s: %.1f MB; at start %.0f MB resident\n", qPrintable(QFileInfo(path).fileName()),
                double(QFileInfo(path).size()) / (1024.0 * 1024.0), startMb);

    QElapsedTimer clock;
    clock.start();
    BackupRestoreFlow::Prepared prepared = BackupRestoreFlow::prepareFile(path);
    if (!prepared.contents) {
        std::printf("refused: %s\n", qPrintable(prepared.failure));
        return 1;
    }
    std::printf("read and checked: %lld ms; %d documents; resident %.0f MB, peak %.0f MB\n", clock.elapsed(),
                prepared.contents->preview.documentCount, residentMegabytes(), peakMegabytes());

    clock.restart();
    // The callback writes to these two by reference, so the function must not return before it has
    // run; the wait below sees to that.
    bool done = false;
    QString message;
    BackupRestoreFlow::restore(store, prepared.contents, [&](const QString& m) {
        message = m;
        done = true;
    });
    // Drops this function's own hold on the contents, so that it does not keep them in memory
    // during the restore.
    prepared = {};
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("replaced the books: %lld ms; resident %.0f MB, peak %.0f MB\n%s\n", clock.elapsed(), residentMegabytes(),
                peakMegabytes(), qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
    std::printf("books in memory after the restore: %.0f MB resident over the start\n", residentMegabytes() - startMb);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args[1] == QLatin1String("measure")) return measure(args[2]);
    GeneratorSize size;
    size.documents = args.size() > 1 ? args[1].toInt() : 130'000;
    size.payments = size.documents;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tamberlo-Backup-large.json"));
    {
        // The block ends before the child starts: the file is closed and its text fully written,
        // and the data set is freed.
        const DataSet data = generateDataSet(size);
        const std::string text = Snapshot::writeIndentedText(data, AppClock::now().toLocal());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) return 1;
    }
    // A fresh process, so that the figures are the restore's alone.
    QProcess child;
    // The child's lines appear directly in this program's output.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("measure"), path});
    // No time limit, since the default of 30 seconds could end the wait during a large restore.
    child.waitForFinished(-1);
    return child.exitCode();
}
