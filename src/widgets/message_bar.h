#pragma once
#include <QColor>
#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

// A message at the bottom of a window. A transient one times out by itself; a notice with an
// action stays until it is dismissed or its action is pressed.
class MessageBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int transientMs = 4000;

    // Shows `text` at the bottom of the window `anywhere` belongs to.
    static MessageBar* showTransient(QWidget* anywhere, const QString& text);
    static MessageBar* showNotice(QWidget* anywhere, const QString& text, const QColor& background,
                                  const QString& actionLabel, std::function<void()> action);

    QString text() const;
    QPushButton* actionButton() const { return action_; }
    QPushButton* dismissButton() const { return dismiss_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageBar(QWidget* window, const QString& text);
    void place();

    QLabel* label_ = nullptr;
    QPushButton* action_ = nullptr;
    QPushButton* dismiss_ = nullptr;
};
