#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "screens/common/record_table_model.h"
#include "screens/transactions/transactions_model.h"

class AppStore;

// The lower-cased searched text of every record of one list of the store, side by side in one
// buffer: a search reads it straight through instead of visiting tens of thousands of records
// scattered in memory at every typed letter. Made again when the store hands out another list.
class SearchTexts {
public:
    // Whether the texts were made from the list with this identity.
    bool madeFrom(const std::shared_ptr<const void>& identity) const { return identity_ && identity_ == identity; }
    void begin(std::shared_ptr<const void> identity, std::size_t rows);
    // Appends one record's field to the current record's text, lower-cased.
    void addField(const QString& field);
    void endRecord();
    bool contains(std::size_t row, const QString& lowered) const;
    void clear();

private:
    std::shared_ptr<const void> identity_;
    std::vector<char16_t> text_;
    std::vector<std::uint32_t> starts_;
};

// One row of a list: the record and its place in the store's list it was taken from. The list
// keeps that store list, so the record outlives the row.
template <class T>
struct ListRow {
    const T* record = nullptr;
    std::uint32_t at = 0;
    bool operator==(const ListRow&) const = default;
};
using DocumentRow = ListRow<BusinessDocument>;
using PaymentRow = ListRow<PaymentRecord>;

// The two tables of one transaction list over the store: its documents and its payments, each
// holding only the rows of the selected tab that match the search, in the store's order. The
// tables follow the store; the screen only says which tab and search text it shows.
class TransactionLists : public QObject {
    Q_OBJECT
public:
    enum DocColumn { NumberColumn, TypeColumn, PartyColumn, DateColumn, ItemsColumn, StatusColumn, TotalColumn, DueColumn };
    enum PayColumn { PayNumberColumn, PayPartyColumn, PayDateColumn, PayModeColumn, PayReferenceColumn, PayAmountColumn };

    TransactionLists(AppStore& store, bool purchaseMode, QObject* parent = nullptr);

    const TransactionFilter& filter() const { return filter_; }
    bool purchaseMode() const { return filter_.purchaseMode; }
    void setTab(TransactionTab tab);
    // Matched as typed, blanks included, without regard to case.
    void setSearch(const QString& text);
    bool showsPayments() const { return TransactionsModel::isPaymentTab(filter_.tab); }

    RowTableModel<DocumentRow>& documentModel() { return *documents_; }
    RowTableModel<PaymentRow>& paymentModel() { return *payments_; }
    // Rows shown now: documents, or payments under a payment tab.
    int shownCount() const;

    // The record on a row of its table; null past the end.
    RecordPtr<BusinessDocument> documentAt(int row) const;
    RecordPtr<PaymentRecord> paymentAt(int row) const;
    // Makes the search texts of the documents and reads the payments ahead of the first typed
    // letter and the first showing of the payment tab.
    void prepareSearch();

    // The row of this document, or of its stored version after a change of the store; -1 when
    // the list does not hold it.
    int rowOfDocument(const RecordPtr<BusinessDocument>& document) const;

private:
    // What one table was made from, and what makes a search and a tab change quick on it.
    template <class T>
    struct Source {
        RecordView<T> list;      // the store's list the rows point into
        RecordView<T> previous;  // kept until the rows made from it are replaced
        SearchTexts texts;
        // Per record, what the tab test reads: the kind and 0x80 when recurring (for payments,
        // 1 for a payment in). Made with the list, so a tab change visits no record.
        std::vector<std::uint8_t> kinds;
        bool stale = true;
    };
    void refreshDocuments();
    void makeDocumentTexts();
    void refreshPayments();
    void updatePaymentSource();
    void refreshShown();

    AppStore& store_;
    TransactionFilter filter_;
    QString lowered_;
    // Whether each kind's long label holds the search: the same for every document of the kind.
    std::array<bool, allDocTypes.size()> labelMatches_{};
    Source<BusinessDocument> documentSource_;
    Source<PaymentRecord> paymentSource_;
    // Set when the store handed out another document list since the rows were last made: only
    // then may a document have been replaced by its edited version.
    bool documentsReplaced_ = false;
    RowTableModel<DocumentRow>* documents_ = nullptr;
    RowTableModel<PaymentRow>* payments_ = nullptr;
};
