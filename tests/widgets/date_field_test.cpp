/*
 * Drives the date field with mouse and key events and checks the calendar it opens, the date it
 * holds and the signal it sends. The fixture shows a themed host window, makes it active and
 * focuses the field, because Qt reports a focus widget only inside an active window. Opening and
 * closing the picker are followed by settleEvents() before the picker pointer is read again, as
 * both may finish through queued events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "theme/app_theme.h"
#include "widgets/date_field.h"
#include "widgets/modal_overlay.h"

namespace {

// Handling one event can queue another, such as a layout request after a show, so the queue is
// worked through several times.
void settleEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class DateFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppTheme::applyTo(&host, AppTheme::light());
        host.resize(600, 500);
        field = new DateField(QDate(2026, 3, 5), &host);
        field->move(20, 20);
        field->resize(155, 40);
        host.show();
        QApplication::setActiveWindow(&host);
        field->setFocus();
        settleEvents();
    }
    // A failed assertion can leave a picker open. Top-level widgets belong to the whole process,
    // so it is closed here before the next test starts.
    void TearDown() override {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w)) o->reject();
        settleEvents();
    }
    QWidget host;
    DateField* field = nullptr;
};

TEST_F(DateFieldTest, ShowsTheShortDateAndOpensOnClickEnterOrSpace) {
    EXPECT_EQ(field->text(), QStringLiteral("05/03/26"));
    struct Case {
        const char* how;
        std::function<void()> open;
    };
    const std::vector<Case> cases{
        {"click", [this] { QTest::mouseClick(field, Qt::LeftButton); }},
        {"enter", [this] { QTest::keyClick(field, Qt::Key_Return); }},
        {"space", [this] { QTest::keyClick(field, Qt::Key_Space); }},
    };
    for (const auto& c : cases) {
        c.open();
        settleEvents();
        QCalendarWidget* calendar = field->picker();
        ASSERT_NE(calendar, nullptr) << c.how;
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 5)) << c.how;
        EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1)) << c.how;
        EXPECT_EQ(calendar->maximumDate(), QDate(2030, 1, 1)) << c.how;
        // The key goes to the calendar's inner table view, the child that handles keyboard
        // movement between days.
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Escape);
        settleEvents();
        EXPECT_EQ(field->picker(), nullptr) << c.how;
    }
}

TEST_F(DateFieldTest, APickedDateReplacesTheValueAndADismissedPickerChangesNothing) {
    QSignalSpy picked(field, &DateField::datePicked);
    field->openPicker();
    settleEvents();
    // Moving the selection is not yet a choice: Escape must drop 9 January 2027 and keep 5 March
    // 2026.
    field->picker()->setSelectedDate(QDate(2027, 1, 9));
    QTest::keyClick(field->picker(), Qt::Key_Escape);
    settleEvents();
    EXPECT_EQ(field->date(), QDate(2026, 3, 5));
    EXPECT_EQ(picked.count(), 0);

    field->openPicker();
    settleEvents();
    auto* calendar = field->picker();
    calendar->setSelectedDate(QDate(2026, 4, 18));
    // Return on the table commits the selection; the date, the text and the single signal must
    // then agree on 18 April 2026.
    QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(field->picker(), nullptr);
    EXPECT_EQ(field->date(), QDate(2026, 4, 18));
    EXPECT_EQ(field->text(), QStringLiteral("18/04/26"));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toDate(), QDate(2026, 4, 18));
    // The keyboard comes back to the field.
    EXPECT_EQ(QApplication::focusWidget(), field);
}

}  // namespace
