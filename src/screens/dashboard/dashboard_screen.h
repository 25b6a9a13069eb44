#pragma once
#include <QScrollArea>
#include <array>
#include <functional>
#include <map>

#include "screens/dashboard/dashboard_model.h"

class AppStore;
class BannerButton;
class CashFlowDonutChart;
class CategoryTileDelegate;
class CollectRowDelegate;
class DashboardBanner;
class EmptyStateView;
class ExecutiveAreaChart;
class FittedListView;
class GlassKpiCard;
class LowStockRowDelegate;
class PremiumCard;
class QPushButton;
class QVBoxLayout;
class RecentRowDelegate;
class SectionHeader;

// The home module: one scrolling page of the active firm at a glance. It changes no data; it
// opens the editor, the payment dialog and the invoice preview, copies reminders, and moves the
// shell to other modules through `onNavigate`.
class DashboardScreen : public QScrollArea {
    Q_OBJECT
public:
    using Navigate = std::function<void(int navIndex)>;

    DashboardScreen(AppStore& store, Navigate onNavigate, std::function<void()> onOpenPos,
                    DashboardModel::PermissionCheck mayUse = {}, QWidget* parent = nullptr);
    ~DashboardScreen() override;

    const DashboardModel& model() const { return model_; }
    void choosePeriod(DashboardFigures::Period period);
    void runQuickAction(DashboardAction action);
    // What the buttons of the lists do.
    void printDocument(int recentRow);
    void collectFrom(int collectRow);
    void copyReminder(int collectRow);

    // For tests and pictures.
    DashboardBanner* banner() const { return banner_; }
    BannerButton* periodChip(DashboardFigures::Period period) const;
    // Null when the action is not offered.
    BannerButton* quickActionButton(DashboardAction action) const;
    const std::array<GlassKpiCard*, 6>& kpiCards() const { return kpis_; }
    ExecutiveAreaChart* chart() const { return chart_; }
    CashFlowDonutChart* ring() const { return ring_; }
    FittedListView* recentList() const { return recentList_; }
    FittedListView* collectList() const { return collectList_; }
    FittedListView* lowStockList() const { return lowStockList_; }
    FittedListView* pulseTiles() const { return pulseList_; }
    QWidget* page() const { return page_; }

public slots:
    void refresh();

private:
    void buildBanner();
    void buildCharts(QVBoxLayout* page);
    void buildActivity(QVBoxLayout* page);
    void buildPulse(QVBoxLayout* page);
    void refreshBanner();
    void refreshKpis();
    void refreshCharts();
    void refreshActivity();
    void refreshPulse();
    // Top to bottom, whatever was made last: chips, actions, then the cards' controls.
    void orderTabs();

    AppStore& store_;
    Navigate onNavigate_;
    std::function<void()> onOpenPos_;
    DashboardModel model_;

    QWidget* page_ = nullptr;
    DashboardBanner* banner_ = nullptr;
    std::array<BannerButton*, 4> chips_{};
    std::map<DashboardAction, BannerButton*> actions_;
    std::vector<DashboardAction> offeredActions_;
    QWidget* kpiGrid_ = nullptr;
    std::array<GlassKpiCard*, 6> kpis_{};
    std::array<KpiCardSpec, 6> kpiSpecs_;
    QVBoxLayout* chartHolder_ = nullptr;
    QVBoxLayout* ringHolder_ = nullptr;
    ExecutiveAreaChart* chart_ = nullptr;
    CashFlowDonutChart* ring_ = nullptr;
    QWidget* recentEmpty_ = nullptr;
    FittedListView* recentList_ = nullptr;
    RecentRowDelegate* recentDelegate_ = nullptr;
    QWidget* healthy_ = nullptr;
    FittedListView* collectList_ = nullptr;
    CollectRowDelegate* collectDelegate_ = nullptr;
    QWidget* lowStockBlock_ = nullptr;
    QWidget* lowStockHeading_ = nullptr;
    FittedListView* lowStockList_ = nullptr;
    PremiumCard* pulseCard_ = nullptr;
    QVBoxLayout* pulseColumn_ = nullptr;
    SectionHeader* pulseHeader_ = nullptr;
    QWidget* pulseEmpty_ = nullptr;
    FittedListView* pulseList_ = nullptr;
};
