#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/business_document.h"
#include "models/doc_type.h"

class AppStore;
class HostServices;
class QWidget;

// The screens of other parts of the application that a screen opens. Each opens over `context`
// and returns at once; none of the callers waits for a result. While a screen is not part of this
// build, its entry point says so in a transient message.
namespace EntryPoints {

// What the document editor opens on.
struct EditorRequest {
    DocType kind = DocType::saleInvoice;
    // Edit: the editor starts from this document and saving replaces it (same id and number).
    std::optional<BusinessDocument> existing;
    // A new document with this party already chosen.
    std::optional<QString> partyId;

    static EditorRequest newDocument(DocType kind, std::optional<QString> partyId = std::nullopt) {
        return {kind, std::nullopt, std::move(partyId)};
    }
    static EditorRequest edit(const BusinessDocument& document) { return {document.docType, document, std::nullopt}; }
};

// What the payment dialog opens on.
struct PaymentRequest {
    QString paymentType = QStringLiteral("payment_in");  // "payment_in" or "payment_out"
    // The document to settle; its party is chosen with it.
    std::optional<BusinessDocument> document;
    std::optional<QString> partyId;
};

// The document editor for a new document of `kind`.
void openDocumentEditor(QWidget* context, DocType kind, AppStore& store);
// The document editor on an existing document, saving over it.
void editDocument(QWidget* context, const BusinessDocument& document, AppStore& store);
// The document editor for a new document of `kind` with the party chosen.
void newDocumentForParty(QWidget* context, DocType kind, const QString& partyId, AppStore& store);
void openDocumentEditor(QWidget* context, AppStore& store, const EditorRequest& request);

// The payment dialog for "payment_in" or "payment_out", with no document or party chosen.
void showPaymentDialog(QWidget* context, AppStore& store, const QString& paymentType);
// The payment dialog settling one document, or for one party.
void showPaymentDialog(QWidget* context, AppStore& store, const PaymentRequest& request);

// The cash and bank screen's "Add Bank Account" dialog, over `context`.
void showAddBankAccount(QWidget* context, AppStore& store);

// The invoice preview of one document.
void showInvoicePreview(QWidget* context, const BusinessDocument& document, AppStore& store);
// The cloud account dialog, in sign-in mode or, with `startOnSignUp`, in create-account mode.
void showAuthDialog(QWidget* context, AppStore& store, bool startOnSignUp = false);
// Picks a backup file, previews it and restores it; `freshOnboarding` from the onboarding screen.
void restoreBackupFromFile(QWidget* context, AppStore& store, bool freshOnboarding);

// Printing, sharing and opening links for every screen.
HostServices& hostServices();

// What each entry point runs; tests put recorders here and call `resetHandlers` when done.
struct Handlers {
    std::function<void(QWidget*, AppStore&, const EditorRequest&)> openDocumentEditor;
    std::function<void(QWidget*, AppStore&, const PaymentRequest&)> showPaymentDialog;
    std::function<void(QWidget*, AppStore&)> showAddBankAccount;
    std::function<void(QWidget*, const BusinessDocument&, AppStore&)> showInvoicePreview;
    std::function<void(QWidget*, AppStore&, bool startOnSignUp)> showAuthDialog;
    std::function<void(QWidget*, AppStore&, bool)> restoreBackupFromFile;
    std::shared_ptr<HostServices> host;
};
Handlers& handlers();
// Puts back what this build opens.
void resetHandlers();

}  // namespace EntryPoints
