#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Tells when a window comes back after it was hidden or minimised. Focus moving between
// windows is not a resume: pulling the cloud data on every focus change would replace the data
// set constantly.
class ResumeWatcher : public QObject {
public:
    ResumeWatcher(QWidget* window, std::function<void()> onResumed, QObject* parent = nullptr);
    ~ResumeWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> onResumed_;
    bool away_ = false;
};
