#pragma once

#include <QAbstractButton>

// The on/off switch of the theme: a rounded track with a round thumb, coloured by the
// theme's switch tokens (selected when on).
class AppSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit AppSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {46, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
