#pragma once
#include <QWidget>
#include <functional>

#include "state/record_table.h"
#include "state/records.h"

class AppStore;
class FlowLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// One document of a transaction list with its actions: the invoice preview, conversion,
// settling its balance, editing and deleting. Each action opens the real screen through the
// entry points or calls the store.
class DocumentCard : public QWidget {
    Q_OBJECT
public:
    explicit DocumentCard(AppStore& store, QWidget* parent = nullptr);

    // Shows the document; null shows nothing.
    void setDocument(RecordPtr<BusinessDocument> document);
    const RecordPtr<BusinessDocument>& document() const { return document_; }

    void viewPdf();
    void convert();
    void settle();
    void edit();
    // Asks first; the document is deleted only when that is confirmed.
    void requestDelete();
    // The last transient message shown, for tests.
    const QString& lastMessage() const { return lastMessage_; }

    // Whether the active staff member may delete documents.
    static bool mayDelete(const AppStore& store);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void refreshIcons();
    void showMessage(const QString& text);
    // The stored version of the shown document, or null once it is gone.
    RecordPtr<BusinessDocument> current() const;

    AppStore& store_;
    RecordPtr<BusinessDocument> document_;
    QString lastMessage_;

    QLabel* number_ = nullptr;
    QLabel* total_ = nullptr;
    QWidget* pills_ = nullptr;
    QHBoxLayout* pillRow_ = nullptr;
    QLabel* due_ = nullptr;
    QLabel* detail_ = nullptr;
    QPushButton* view_ = nullptr;
    QPushButton* convert_ = nullptr;
    QPushButton* settle_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
};
