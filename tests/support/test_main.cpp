#include "test_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <ctime>

QString testDataDir() { return QStringLiteral(TAMBERLO_BUNDLE_DIR_FOR_TESTS "/data"); }

int main(int argc, char** argv) {
    // Results must not depend on where the tests run: one zone, one locale, no screen.
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
