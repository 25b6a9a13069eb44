/*
 * Shows a date on a button and lets the user change it in a calendar inside a modal overlay. A
 * click or key press leads to openPicker, which builds the overlay and returns; the result arrives
 * later through the overlay's finished signal. calendar_ is non-null just while a picker is open
 * and guards against a second one.
 */
#include "widgets/date_field.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "utils/app_formatters.h"
#include "utils/date_time.h"
#include "widgets/app_icon.h"
#include "widgets/modal_overlay.h"

DateField::DateField(const QDate& date, QWidget* parent) : QPushButton(parent) {
    setProperty("themeRole", "dateField");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
    setDate(date);
    connect(this, &QPushButton::clicked, this, &DateField::openPicker);
}

// Doesn't emit datePicked; that signal is kept for dates chosen in the calendar.
void DateField::setDate(const QDate& date) {
    date_ = date;
    setText(AppFormatters::shortDate(DateTime::local(date.year(), date.month(), date.day(), 0, 0)));
    setAccessibleName(text());
    setIcon(AppIcons::icon(AppIcon::Calendar, AppPalette::muted(this), 16));
}

// Read when a picker opens, so one already open keeps its old range, and date_ isn't pulled into
// the new one.
void DateField::setDateRange(const QDate& first, const QDate& last) {
    first_ = first;
    last_ = last;
}

void DateField::openPicker() {
    if (calendar_) return;
    auto* overlay = new ModalOverlay(this, ModalOverlay::Placement::Centre);
    overlay->setObjectName(QStringLiteral("datePicker"));
    overlay->setPadding(8);
    overlay->setPanelWidth(340);
    auto* calendar = new QCalendarWidget(overlay->panel());
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first_, last_);
    // The calendar moves a date outside its range to the nearest end: with the default range, a
    // date in 2031 starts at 1 January 2030.
    calendar->setSelectedDate(date_);
    calendar->setFirstDayOfWeek(Qt::Monday);
    // The month arrows come from the painted icon set, in the theme's colours.
    for (const auto& [name, icon] : {std::pair{"qt_calendar_prevmonth", AppIcon::ChevronLeft},
                                     std::pair{"qt_calendar_nextmonth", AppIcon::ChevronRight}})
        if (auto* arrow = calendar->findChild<QToolButton*>(QLatin1String(name)))
            arrow->setIcon(AppIcons::icon(icon, AppPalette::text(this), 18));
    overlay->content()->addWidget(calendar);
    calendar_ = calendar;
    QPointer<DateField> self(this);
    // A click on a day or Enter on it picks that day; the overlay's own Escape dismisses it.
    connect(calendar, &QCalendarWidget::clicked, overlay, &QDialog::accept);
    connect(calendar, &QCalendarWidget::activated, overlay, &QDialog::accept);
    connect(overlay, &QDialog::finished, this, [self, calendar](int result) {
        if (!self) return;
        const QDate picked = calendar->selectedDate();
        // Cleared on dismissal as well as on a pick, otherwise the field could not open again.
        self->calendar_ = nullptr;
        // Picking the date already shown emits nothing. The new date is set before the signal, so
        // a slot that reads date() gets it.
        if (result == QDialog::Accepted && picked.isValid() && picked != self->date_) {
            self->setDate(picked);
            emit self->datePicked(picked);
        }
    });
    overlay->present();
    // Focus goes to the calendar once the overlay is up, so the arrow keys move between days at
    // once.
    calendar->setFocus(Qt::OtherFocusReason);
}

void DateField::keyPressEvent(QKeyEvent* event) {
    // Handled on the press and accepted, so Enter doesn't travel on to a surrounding dialog's
    // default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        openPicker();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
