#pragma once
#include <QWidget>

#include "screens/reports/reports_model.h"

class AppStore;
class FlowLayout;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QScrollArea;
class QTableView;
class ReportTableModel;
class ReportsSideBar;

// The reports module: the catalogue beside the report on wide windows, a "Select Report"
// drop-down above it on narrow ones; the period, the summary cards, the table, and the copy and
// print actions. The report is computed when the store, the report or the period changes, away
// from the UI thread, with a busy indicator when it takes longer than `busyAfterMs`; a resize
// only lays the same report out again.
class ReportsScreen : public QWidget {
    Q_OBJECT

public:
    // From this window width on, the catalogue stands beside the report.
    static constexpr int sideBarMinWindowWidth = 960;
    static inline const QString emptyText = QStringLiteral("No matching records for this report.");
    static constexpr int busyAfterMs = 100;

    ReportsScreen(AppStore& store, ReportAccess access, QWidget* parent = nullptr);

    const ReportsModel& model() const { return model_; }
    void chooseReport(const QString& reportName);
    void choosePeriod(const QString& periodName);
    // How many reports were computed and shown, so that tests can tell a recomputation from a relayout.
    int computeCount() const { return computeCount_; }
    // True from a change until its report is shown.
    bool isComputing() const { return pending_ != shown_; }

    void copyCsv();
    void copyGstr1Json();
    void printReport();
    bool isPrinting() const { return printing_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void recompute();
    void finish(int generation, ReportTable report, const ReportQuery& query);
    void finishPrint(const QByteArray& pdf, const QString& buildFailure);
    void showSelection();
    void showReport();
    void applyWidth();
    void fitTableHeight();

    AppStore& store_;
    ReportsModel model_;
    int computeCount_ = 0;
    int pending_ = 0;  // the latest computation asked for
    int shown_ = 0;    // the computation on screen
    bool printing_ = false;
    QTimer* busyTimer_ = nullptr;
    QProgressBar* busy_ = nullptr;

    ReportsSideBar* sideBar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* picker_ = nullptr;
    QComboBox* reportBox_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QComboBox* periodBox_ = nullptr;
    QPushButton* jsonButton_ = nullptr;
    QPushButton* csvButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QLabel* note_ = nullptr;
    QWidget* cardsHost_ = nullptr;
    FlowLayout* cards_ = nullptr;
    QWidget* tableStack_ = nullptr;
    QTableView* table_ = nullptr;
    ReportTableModel* rows_ = nullptr;
    QLabel* empty_ = nullptr;
};
