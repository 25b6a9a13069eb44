#pragma once
#include <QAbstractButton>
#include <QWidget>
#include <vector>

class QVariantAnimation;
class ShadowCaster;

// A button on the banner's dark gradient, the same in both themes: a period chip, the filled
// white action or an outlined white action.
class BannerButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Chip, Filled, Outlined };
    BannerButton(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;
    void animateTo(bool checked);

    Kind kind_;
    qreal selected_ = 0;  // 0 unselected, 1 selected; animated between for chips
    QVariantAnimation* animation_ = nullptr;
};

// The firm's name with the suite badge, and the line under them, in white.
class BannerHeading : public QWidget {
    Q_OBJECT
public:
    explicit BannerHeading(QWidget* parent = nullptr);

    void setTexts(const QString& name, const QString& subtitle);
    QString name() const { return name_; }
    QString subtitle() const { return subtitle_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QString subtitle_;
};

// The banner at the top of the dashboard: the gradient box with its ochre border and shadow.
// It lays out its heading, chips and actions itself.
class DashboardBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 22;

    explicit DashboardBanner(QWidget* parent = nullptr);

    BannerHeading* heading() const { return heading_; }
    // Adds one period chip or action; chips come first, in their order.
    void addChip(BannerButton* chip);
    void addAction(BannerButton* action);
    void clearActions();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BannerHeading* heading_ = nullptr;
    QWidget* chips_ = nullptr;
    QWidget* actions_ = nullptr;
    ShadowCaster* shadow_ = nullptr;
};
