#pragma once
#include <QPointer>
#include <vector>

#include "screens/shell/global_search_model.h"
#include "widgets/modal_overlay.h"

class AppStore;
class QAbstractButton;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// Finds items, parties and documents of the active firm as the user types, and leads to them.
class GlobalSearchDialog : public ModalOverlay {
    Q_OBJECT
public:
    // Opens over `shell` and returns at once.
    static GlobalSearchDialog* open(QWidget* shell, AppStore& store);

    QLineEdit* field() const { return field_; }
    const GlobalSearchResults& results() const { return results_; }
    // The result rows in the order shown, and the one Up and Down have moved to (-1: none).
    const std::vector<QAbstractButton*>& resultRows() const { return resultRows_; }
    int highlighted() const { return highlighted_; }
    void moveHighlight(int step);
    // Enter in the field: opens the highlighted (or only) result.
    bool openHighlighted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHighlighted(int index);
    GlobalSearchDialog(QWidget* shell, AppStore& store);
    void rebuild();
    void choose(std::function<void()> then);

    AppStore& store_;
    QPointer<QWidget> shell_;
    QLineEdit* field_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    GlobalSearchResults results_;
    QScrollArea* scroll_ = nullptr;
    std::vector<QAbstractButton*> resultRows_;
    int highlighted_ = -1;
};
