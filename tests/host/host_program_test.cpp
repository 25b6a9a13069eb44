/*
 * Runs the host program as a child process out of a temporary bundle and judges it from outside:
 * by exit code, by its own lines on standard error and by a JSON record left by the application it
 * loads. A Bundle is built first, runProgram starts the program in it, directly or through a
 * shell, and the test reads the returned ProgramRun. The bundle has to live until the run is over,
 * since the program is started from its directory. Environment variables carry the record's path
 * and the switches that steer the application.
 */
#include "engine/engine.h"
#include "os/win32_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace {

// A bundle laid out as installed: the program beside data/ with the plug-ins and,
// unless left out, `appLibrary` as data/app.so.
class Bundle {
public:
    // The folders are made before any copying because QFile::copy does not create missing
    // directories. Making data/assets also makes data/, where the plug-ins and the library go.
    explicit Bundle(const QString& appLibrary) {
        const QDir root(dir_.path());
        root.mkpath(QStringLiteral("data/assets"));
        QFile::copy(QStringLiteral(TAMBERLO_PROGRAM), program());
        // One string carries all plug-in paths, separated by '|'. Each copy keeps only its file
        // name, so "/x/a.so|/y/b.so" gives data/a.so and data/b.so.
        for (const QString& plugin : QStringLiteral(TAMBERLO_PLUGINS).split(u'|'))
            QFile::copy(plugin, root.filePath(QStringLiteral("data/") + QFileInfo(plugin).fileName()));
        // The copy is named app.so whatever the source was called, which lets a failure case put a
        // file that is no library in its place.
        if (!appLibrary.isEmpty()) QFile::copy(appLibrary, root.filePath(QStringLiteral("data/app.so")));
    }
    QString program() const { return QDir(dir_.path()).filePath(QStringLiteral("tamberlo")); }
    QString path() const { return dir_.path(); }

private:
    // Owns the directory and deletes it, with everything copied in, when the bundle goes out of
    // scope.
    QTemporaryDir dir_;
};

struct ProgramRun {
    // Stays false when the program could not start or ran past the time limit. The tests assert it
    // first, because the exit code means nothing without it.
    bool finished = false;
    int exitCode = -1;
    QStringList hostLines;  // lines the host itself wrote to standard error
    // Stays empty if no record was written or the file holds no JSON object.
    QJsonObject record;
};

// Starts the program from a working directory that is not the bundle's.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QStringList& environment = {}) {
    // Has to outlive the reading of the record at the end, because record.json lies inside it.
    QTemporaryDir elsewhere;
    const QString recordPath = QDir(elsewhere.path()).filePath(QStringLiteral("record.json"));
    QProcess process;
    process.setWorkingDirectory(elsewhere.path());
    // The child starts from this process's environment. Later inserts win, so a test's own
    // settings can replace even the two fixed ones.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAMBERLO_TEST_RECORD"), recordPath);
    // Splits at the first '=' only: "A=b=c" sets A to "b=c".
    for (const QString& setting : environment) env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(30000);
    if (!run.finished) process.kill();
    // A crash is reported as -1, so it cannot pass for the exit code 1 that the failure cases
    // expect.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Libraries may write warnings to the same stream, so only lines with the host's own prefix
    // are kept.
    for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n'))
        if (line.startsWith(QLatin1String("tamberlo:"))) run.hostLines.append(line);
    QFile record(recordPath);
    if (record.open(QIODevice::ReadOnly)) run.record = QJsonDocument::fromJson(record.readAll()).object();
    return run;
}

QStringList textList(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray()) list.append(item.toString());
    return list;
}

// "b c" must stay one argument and "ü" must survive decoding. The assets path is compared in full,
// which fails if the program looks for data/ in its working directory.
TEST(HostProgram, FindsItsDataFolderAndHandsOverArgumentsInOrder) {
    Bundle bundle(QStringLiteral(TAMBERLO_RECORDING_APP));
    const ProgramRun run = runProgram(bundle.program(), {QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("ü")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.hostLines.isEmpty()) << run.hostLines.join(u'\n').toStdString();
    EXPECT_EQ(textList(run.record.value(QStringLiteral("arguments"))),
              (QStringList{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("ü")}));
    EXPECT_EQ(run.record.value(QStringLiteral("assetsDir")).toString(),
              QDir(bundle.path()).filePath(QStringLiteral("data/assets")));
}

TEST(HostProgram, ShowsTheTitledScaledWindowOnlyAfterTheFirstFrame) {
    Bundle bundle(QStringLiteral(TAMBERLO_RECORDING_APP));
    const ProgramRun run = runProgram(bundle.program(), {});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GE(run.record.value(QStringLiteral("hiddenFrames")).toInt(), 1);
    EXPECT_EQ(run.record.value(QStringLiteral("title")).toString(), QStringLiteral("Tamberlo"));
    // The program runs on the same offscreen platform as this test.
    const QRect expected =
        os::scaleWindowRect(QPoint(20, 20), QSize(1400, 860), monitorDpi(QGuiApplication::primaryScreen()));
    const QJsonArray frame = run.record.value(QStringLiteral("frame")).toArray();
    // The record lists x, y, width and height. If it is missing, each at() yields an undefined
    // value that reads as 0, so the comparison fails instead of crashing.
    EXPECT_EQ(QRect(frame.at(0).toInt(), frame.at(1).toInt(), frame.at(2).toInt(), frame.at(3).toInt()), expected);
    EXPECT_TRUE(run.record.value(QStringLiteral("viewFillsWindow")).toBool());
}

TEST(HostProgram, EndsWithSuccessAndNoWindowWhenTheApplicationFinishesAtItsStart) {
    Bundle bundle(QStringLiteral(TAMBERLO_RECORDING_APP));
    const ProgramRun run = runProgram(bundle.program(), {}, {QStringLiteral("TAMBERLO_TEST_FINISH=1")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.hostLines.isEmpty()) << run.hostLines.join(u'\n').toStdString();
    // The entry point ran; no view was made and no window shown.
    EXPECT_TRUE(run.record.contains(QStringLiteral("arguments")));
    // Checks for the key itself, since a missing title would read as the same empty text as a
    // blank one.
    EXPECT_FALSE(run.record.contains(QStringLiteral("title")));
}

TEST(HostProgram, RegistersTheNativePluginsBeforeTheApplicationRuns) {
    Bundle bundle(QStringLiteral(TAMBERLO_RECORDING_APP));
    const ProgramRun run = runProgram(bundle.program(), {});
    ASSERT_TRUE(run.finished);
    // Even "ok false" proves that the plug-in was there at the start: a channel nobody serves is
    // recorded as "no plug-in", as the last check shows.
    EXPECT_EQ(run.record.value(QStringLiteral("urlLauncherAtStart")).toString(), QStringLiteral("ok false"));
    EXPECT_EQ(run.record.value(QStringLiteral("urlLauncher")).toString(), QStringLiteral("ok true"));
    EXPECT_EQ(run.record.value(QStringLiteral("deepLinks")).toString(), QStringLiteral("ok"));
    // The print layer is in place: a request without bytes is refused, not unanswered.
    EXPECT_EQ(run.record.value(QStringLiteral("printing")).toString(), QStringLiteral("error"));
    EXPECT_EQ(run.record.value(QStringLiteral("unknownChannel")).toString(), QStringLiteral("no plug-in"));
}

TEST(HostProgram, ArgumentThatIsNotTextArrivesEmptyInItsPlace) {
    Bundle bundle(QStringLiteral(TAMBERLO_RECORDING_APP));
    // A QString argument cannot hold the raw byte 0xFF, so the shell makes it with printf. The
    // program path arrives as $0, and exec replaces the shell, so exit code and error output are
    // the program's own.
    const ProgramRun run = runProgram(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), QStringLiteral("exec \"$0\" a \"$(printf '\\377')\" b"),
                                bundle.program()});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(textList(run.record.value(QStringLiteral("arguments"))),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

struct FailureCase {
    const char* name;
    const char* appLibrary;  // empty: no data/app.so at all
    const char* environment;
    const char* message;     // part of the host's one line
};

// Lets GoogleTest print the case by name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

class HostProgramFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HostProgramFailure, ExitsWithOneAfterOneLine) {
    const FailureCase& c = GetParam();
    Bundle bundle(QString::fromUtf8(c.appLibrary));
    // An empty C string begins with its terminating zero, so this test passes no setting at all
    // instead of one with an empty name.
    const QStringList environment = *c.environment ? QStringList{QString::fromUtf8(c.environment)} : QStringList{};
    const ProgramRun run = runProgram(bundle.program(), {QStringLiteral("a")}, environment);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    // This must stop the test on failure, because first() below needs a line to return.
    ASSERT_EQ(run.hostLines.size(), 1) << run.hostLines.join(u'\n').toStdString();
    EXPECT_TRUE(run.hostLines.first().contains(QString::fromUtf8(c.message))) << run.hostLines.first().toStdString();
    EXPECT_FALSE(run.record.contains(QStringLiteral("title")));
}

INSTANTIATE_TEST_SUITE_P(Host, HostProgramFailure, ::testing::Values(
    FailureCase{"MissingLibrary", "", "", "application library is missing"},
    FailureCase{"MissingEntryPoint", TAMBERLO_NO_ENTRY_APP, "", "has no entry point tamberloAppEntry"},
    FailureCase{"LibraryThatIsNotALibrary", TAMBERLO_SOURCE_FILE_FOR_TESTS, "", "app.so"},
    FailureCase{"ViewThatCannotBeMade", TAMBERLO_RECORDING_APP, "TAMBERLO_TEST_NO_VIEW=1", "made no root view"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
