#pragma once
#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <vector>

#include "screens/reports/reports_model.h"

class QListView;

// The catalogue as one list: a heading row per group (its name in capitals), then a row per
// report. Headings cannot be chosen.
class ReportCatalogueModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { IsHeadingRole = Qt::UserRole + 1, IsSelectedRole };

    explicit ReportCatalogueModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    void setGroups(const std::vector<OfferedReportGroup>& groups);
    void setSelected(const QString& reportName);
    // The report of a row, empty for a heading.
    QString reportAt(int row) const;
    int rowOf(const QString& reportName) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Entry {
        QString text;
        bool heading = false;
    };
    std::vector<Entry> entries_;
    QString selected_;
};

// Headings small and muted; the chosen report on an accent tint in bold accent text.
class ReportCatalogueDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The side bar of wide windows: the analytics icon, "Reports & GST" with its "ALL" badge, and the
// catalogue. Choosing a report calls `onChoose`.
class ReportsSideBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barWidth = 255;

    ReportsSideBar(std::function<void(const QString&)> onChoose, QWidget* parent = nullptr);
    void setGroups(const std::vector<OfferedReportGroup>& groups);
    void setSelected(const QString& reportName);
    QListView* list() const { return list_; }
    ReportCatalogueModel* catalogue() const { return model_; }

private:
    QListView* list_ = nullptr;
    ReportCatalogueModel* model_ = nullptr;
    std::function<void(const QString&)> onChoose_;
};
