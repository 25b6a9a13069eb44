#pragma once
#include <QPointer>

#include "screens/shell/global_search_model.h"
#include "widgets/modal_overlay.h"

class AppStore;
class QLineEdit;
class QVBoxLayout;

// Finds items, parties and documents of the active firm as the user types, and leads to them.
class GlobalSearchDialog : public ModalOverlay {
    Q_OBJECT
public:
    // Opens over `shell` and returns at once.
    static GlobalSearchDialog* open(QWidget* shell, AppStore& store);

    QLineEdit* field() const { return field_; }
    const GlobalSearchResults& results() const { return results_; }

private:
    GlobalSearchDialog(QWidget* shell, AppStore& store);
    void rebuild();
    void choose(std::function<void()> then);

    AppStore& store_;
    QPointer<QWidget> shell_;
    QLineEdit* field_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    GlobalSearchResults results_;
};
