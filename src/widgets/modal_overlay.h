#pragma once
#include <QDialog>

#include "widgets/scrim_backdrop.h"

class QVBoxLayout;

// A modal panel over the whole window under a dimmed scrim: a bottom sheet along the window's
// lower edge or a dialog in its centre. Being a modal window of its own, it takes the keyboard
// away from the window beneath, so the shell's shortcuts do not fire through it. A click on
// the scrim or Escape closes it.
class ModalOverlay : public QDialog {
    Q_OBJECT
public:
    enum class Placement { BottomSheet, Centre };

    // `anchor` is any widget of the window to cover; the overlay is deleted when it closes.
    ModalOverlay(QWidget* anchor, Placement placement, QWidget* parent = nullptr);

    // Where the content goes, inside the panel's own padding.
    QVBoxLayout* content() const { return content_; }
    QWidget* panel() const { return panel_; }
    // The panel's width (centre placement) or the most it may take (bottom sheet).
    void setPanelWidth(int width);
    void setPanelHeight(int height);
    void setPadding(int padding);

    // Shows the overlay over its window and returns at once.
    void present();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePanel();

    QWidget* anchor_;
    Placement placement_;
    QWidget* panel_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    int panelWidth_ = 640;
    int panelHeight_ = -1;
    ScrimBackdrop backdrop_;
};
