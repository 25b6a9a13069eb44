#pragma once
#include <QDate>
#include <QPushButton>

class QCalendarWidget;

// A themed date field: shows its date in the short form and opens a calendar over the window on a
// click, Enter or Space. A date picked there replaces the value; a picker dismissed (Escape, a
// click beside it) changes nothing.
class DateField : public QPushButton {
    Q_OBJECT
public:
    explicit DateField(const QDate& date, QWidget* parent = nullptr);

    QDate date() const { return date_; }
    void setDate(const QDate& date);
    void setDateRange(const QDate& first, const QDate& last);

    // Opens the calendar; returns at once.
    void openPicker();
    // The calendar while it is open, else none.
    QCalendarWidget* picker() const { return calendar_; }

signals:
    void datePicked(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDate date_;
    QDate first_{2020, 1, 1};
    QDate last_{2030, 1, 1};
    QCalendarWidget* calendar_ = nullptr;
};
