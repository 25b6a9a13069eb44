#pragma once

#include <QScrollArea>

#include <functional>
#include <optional>

#include "widgets/app_icon.h"

class QLabel;
class QPushButton;

// The placeholder shown in place of an empty list: an icon in a tinted circle, a title, a
// message and, only when both a label and a handler are given, an add button.
class EmptyStateView : public QScrollArea {
    Q_OBJECT
public:
    EmptyStateView(AppIcon icon, const QString& title, const QString& message,
                   std::optional<QString> actionLabel = std::nullopt, std::function<void()> onAction = {},
                   QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    // Null when no button is shown.
    QPushButton* actionButton() const { return action_; }

private:
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* action_ = nullptr;
    std::function<void()> onAction_;
};
