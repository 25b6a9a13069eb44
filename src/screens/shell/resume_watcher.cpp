/*
 * Watches one window through an event filter and calls back once each time it returns to view.
 * Hiding or minimising sets a flag; the first event that finds the window showing again clears it,
 * so a state change and a Show for the same return give one call.
 */
#include "screens/shell/resume_watcher.h"

#include <QEvent>
#include <QWidget>

ResumeWatcher::ResumeWatcher(QWidget* window, std::function<void()> onResumed, QObject* parent)
    : QObject(parent), window_(window), onResumed_(std::move(onResumed)) {
    if (window_) {
        window_->installEventFilter(this);
        // A window that starts minimised counts as away. One merely not shown yet does not, so its
        // first Show gives no call.
        away_ = window_->isMinimized();
    }
}

ResumeWatcher::~ResumeWatcher() {
    if (window_) window_->removeEventFilter(this);
}

bool ResumeWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
    case QEvent::Hide:
        away_ = true;
        break;
    case QEvent::WindowStateChange:
        if (window_->isMinimized()) {
            away_ = true;
        } else if (away_ && window_->isVisible()) {
            // Cleared before the callback, so an event raised inside it cannot start a second
            // call.
            away_ = false;
            if (onResumed_) onResumed_();
        }
        break;
    case QEvent::Show:
        if (away_ && !window_->isMinimized()) {
            away_ = false;
            if (onResumed_) onResumed_();
        }
        break;
    default: break;
    }
    return false;
}
