#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "widgets/modal_overlay.h"
#include "widgets/scrim_backdrop.h"

// An X11 server without a compositor shows a translucent window's clear pixels as black: the
// scrim over the window must still show the window beneath, dimmed.
TEST(ModalOverlayPicture, TheScrimShowsTheWindowBeneathDimmedNotBlack) {
    if (ScrimBackdrop::platformBlendsWindows()) GTEST_SKIP() << "this platform blends translucent windows itself";
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    window.resize(480, 360);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* overlay = new ModalOverlay(&window, ModalOverlay::Placement::Centre);
    overlay->setPanelWidth(200);
    overlay->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay));
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_TranslucentBackground));
    const QImage shown = overlay->grab().toImage();
    const QColor corner = shown.pixelColor(4, 4);  // outside the centred panel
    EXPECT_NEAR(corner.red(), 140, 12) << "white beneath a 45 % scrim";
    EXPECT_NEAR(corner.green(), 140, 12);
    EXPECT_NEAR(corner.blue(), 140, 12);
    overlay->reject();
}
