#pragma once

#include <QWidget>

// The root view mounted in the host's window.
class TamberloApp : public QWidget {
    Q_OBJECT
public:
    explicit TamberloApp(QWidget* parent = nullptr);
};
