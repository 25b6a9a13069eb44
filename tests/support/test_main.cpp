#include "test_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

QString testDataDir() { return QStringLiteral(TAMBERLO_BUNDLE_DIR_FOR_TESTS "/data"); }

namespace {

// The display that the xvfb fixture started, from the file it wrote; empty when there is none.
QByteArray fixtureDisplay(const QByteArray& envFile) {
    QFile file(QString::fromLocal8Bit(envFile));
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("DISPLAY=")) return line.mid(8).trimmed();
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Results must not depend on where the tests run: one zone, one locale, no screen.
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    const QByteArray xvfbEnv = qgetenv("TAMBERLO_XVFB_ENV_FILE");
    if (!xvfbEnv.isEmpty()) {
        // A test that needs a real display never falls back to the offscreen platform.
        const QByteArray display = fixtureDisplay(xvfbEnv);
        if (display.isEmpty()) {
            std::fprintf(stderr, "no X display: the xvfb fixture wrote none to %s\n", xvfbEnv.constData());
            return 1;
        }
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
