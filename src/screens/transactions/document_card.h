#pragma once
#include <QListView>
#include <QObject>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "screens/transactions/transactions_model.h"
#include "state/record_table.h"
#include "state/records.h"

class AppStore;
class QMenu;

// Where the parts of one document card go in its row.
struct DocumentCardGeometry {
    QRect card, number, total, pills, due, detail;
    std::vector<std::pair<DocumentCardAction, QRect>> actions;

    QRect actionRect(DocumentCardAction action) const;
    std::optional<DocumentCardAction> actionAt(const QPoint& point) const;
};

// Draws one document of a list as its card: number and total, the kind and status pills with
// the balance due, the party line and the row of actions. Every card of a list has the one
// height its width calls for, so a list of a hundred thousand documents lays out at once.
class DocumentCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int gap = 10;  // between two cards
    using Lookup = std::function<RecordPtr<BusinessDocument>(int row)>;

    DocumentCardDelegate(QListView* view, Lookup lookup, std::function<bool()> mayDelete);

    DocumentCardGeometry geometry(const QRect& rowRect, const BusinessDocument& doc, const DocumentCardFacts& facts) const;
    // The height of every card (without the gap) in a list this wide.
    int cardHeight(int width) const;
    RecordPtr<BusinessDocument> documentAt(int row) const { return lookup_(row); }
    bool mayDelete() const { return mayDelete_(); }
    // The fonts of the card's texts, so their room can be checked.
    enum class Text { Number, Total, Due, Detail };
    static QFont fontOf(Text text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void actionPressed(int row, DocumentCardAction action);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QListView* view_;
    Lookup lookup_;
    std::function<bool()> mayDelete_;
};

// The document cards of a list. A press on a card's action, Enter (the preview), Delete and the
// context menu of the current card (Menu key, Shift+F10 or the right button) ask for an action;
// the screen carries it out.
class DocumentCardList : public QListView {
    Q_OBJECT
public:
    DocumentCardList(DocumentCardDelegate::Lookup lookup, std::function<bool()> mayDelete, QWidget* parent = nullptr);

    DocumentCardDelegate* cardDelegate() const { return delegate_; }
    // The parts of a row's card, in viewport coordinates; empty past the end.
    DocumentCardGeometry geometryOf(int row) const;
    QRect actionRect(int row, DocumentCardAction action) const;
    // The action under the mouse, drawn raised.
    std::optional<std::pair<int, DocumentCardAction>> hovered() const { return hovered_; }
    // Opens the menu of the row's actions at `globalPos` (the card's corner when null).
    QMenu* openMenu(int row, std::optional<QPoint> globalPos = std::nullopt);
    void reset() override;

signals:
    void actionRequested(const RecordPtr<BusinessDocument>& document, DocumentCardAction action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void request(int row, DocumentCardAction action);
    void setHovered(std::optional<std::pair<int, DocumentCardAction>> now);

    DocumentCardDelegate* delegate_;
    std::optional<std::pair<int, DocumentCardAction>> hovered_;
    int measuredWidth_ = -1;
};

// What a payment tile's parts are, in its row.
struct PaymentTileGeometry {
    QRect tile, badge, title, detail, amount;
};

// Draws one payment as its tile: the round direction badge, "number • party", the date, mode and
// reference, and the amount in the badge's colour. Tiles have no actions.
class PaymentTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int gap = 8;
    using Lookup = std::function<RecordPtr<PaymentRecord>(int row)>;

    PaymentTileDelegate(QListView* view, Lookup lookup);
    PaymentTileGeometry geometry(const QRect& rowRect, const PaymentTileFacts& facts) const;
    static int tileHeight();
    enum class Text { Title, Detail, Amount };
    static QFont fontOf(Text text);
    RecordPtr<PaymentRecord> paymentAt(int row) const { return lookup_(row); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QListView* view_;
    Lookup lookup_;
};

class PaymentTileList : public QListView {
    Q_OBJECT
public:
    PaymentTileList(PaymentTileDelegate::Lookup lookup, QWidget* parent = nullptr);
    PaymentTileDelegate* tileDelegate() const { return delegate_; }
    PaymentTileGeometry geometryOf(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PaymentTileDelegate* delegate_;
};

// The actions of a document card, carried out on the document as the store holds it now: the
// invoice preview, conversion, settling its balance, editing and deleting. Each opens the real
// screen through the entry points or calls the store.
class DocumentActions : public QObject {
    Q_OBJECT
public:
    DocumentActions(AppStore& store, QWidget* context);

    void trigger(const RecordPtr<BusinessDocument>& document, DocumentCardAction action);
    void viewPdf(const BusinessDocument& document);
    void convert(const BusinessDocument& document);
    void settle(const BusinessDocument& document);
    void edit(const BusinessDocument& document);
    // Asks first; the document is deleted only when that is confirmed.
    void requestDelete(const BusinessDocument& document);
    // The last transient message shown, for tests.
    const QString& lastMessage() const { return lastMessage_; }

    // Whether the active staff member may delete documents.
    static bool mayDelete(const AppStore& store);

private:
    // The stored version of the document, or null once it is gone.
    RecordPtr<BusinessDocument> current(const BusinessDocument& document) const;
    void showMessage(const QString& text);

    AppStore& store_;
    QWidget* context_;
    QString lastMessage_;
};
