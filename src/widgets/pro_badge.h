#pragma once

#include <QWidget>

// A small gradient tag ("PRO", "E-CATALOG"); the text is shown as given. A label only.
class ProBadge : public QWidget {
    Q_OBJECT
public:
    explicit ProBadge(const QString& label, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};
