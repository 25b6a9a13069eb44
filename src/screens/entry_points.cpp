/*
 * Sends each request to open a screen through a replaceable table of functions. The free functions
 * at the end fold their convenience arguments into one request and call the matching entry of
 * handlers(). That table is filled by standardHandlers() on first use and again by
 * resetHandlers(). Callbacks given to the editor page capture the store by reference, so the store
 * must outlive the pages opened on it.
 */
#include "screens/entry_points.h"

#include <QApplication>
#include <QPointer>

#include "app/bridge_host_services.h"
#include "screens/cash_bank/cash_bank_backend.h"
#include "screens/cash_bank/cash_bank_dialogs.h"
#include "screens/documents/app_store_editor_backend.h"
#include "screens/documents/create_document_screen.h"
#include "screens/payments/payment_dialog.h"
#include "screens/invoice_preview/invoice_preview_sheet.h"
#include "screens/settings/auth_dialog.h"
#include "screens/settings/backup_file_actions.h"
#include "state/app_store.h"
#include "widgets/focus_return.h"
#include "widgets/message_bar.h"

namespace EntryPoints {
namespace {

Handlers standardHandlers() {
    Handlers h;
    h.openDocumentEditor = [](QWidget* context, AppStore& store, const EditorRequest& request) {
        // The page keeps a reference to its backend, so the backend lives exactly as long as the page.
        auto* backend = new AppStoreEditorBackend(
            store, [&store](const QString& partyId) { return store.partyBalance(partyId); });
        // "Save & Print PDF" opens the preview of the stored document over the editor.
        auto preview = [&store](QWidget* over, const BusinessDocument& stored, std::function<void()> closed) {
            // This goes through the handler table too, so a replacement put there also receives
            // previews asked for by the editor. The standard handler returns after the preview has
            // closed, which is why closed() can follow directly.
            showInvoicePreview(over, stored, store);
            if (closed) closed();
        };
        auto* page = CreateDocumentScreen::open(context, request.kind, *backend, request.existing, request.partyId,
                                                {}, preview);
        page->setAddBankAccount([&store](QWidget* over) { showAddBankAccount(over, store); });
        // QObject emits destroyed from its own destructor, after the page's destructor body has
        // run, so the page can still use the backend while it is being torn down.
        QObject::connect(page, &QObject::destroyed, [backend] { delete backend; });
        FocusReturn::whenClosed(page, context);
        // The page holds the keyboard while it covers the shell, so the shell's shortcuts stay quiet;
        // the first field has it, ready for the party.
        page->takeKeyboard();
    };
    h.showPaymentDialog = [](QWidget* context, AppStore& store, const PaymentRequest& request) {
        PaymentDialog::show(context, store, request.paymentType, request.document, request.partyId);
    };
    h.showAddBankAccount = [](QWidget* context, AppStore& store) {
        // The dialog code receives shared ownership of this backend, so no deletion has to be tied
        // to a page as for the editor.
        CashBankDialogs::openAddBank(context, std::make_shared<AppStoreCashBankBackend>(store));
    };
    h.showInvoicePreview = [](QWidget* context, const BusinessDocument& document, AppStore& store) {
        // The preview runs its own loop; the focus goes back once it has closed.
        QPointer<QWidget> before(QApplication::focusWidget());
        InvoicePreviewSheet::show(context, document, store, hostServices());
        // The QPointer becomes null if the widget was destroyed while the preview was open, and a
        // hidden widget is passed over. The window is activated first, because focus set in an
        // inactive window does not receive keys yet.
        if (before && before->isVisible()) {
            before->activateWindow();
            before->setFocus(Qt::OtherFocusReason);
        }
    };
    h.showAuthDialog = [](QWidget* context, AppStore& store, bool startOnSignUp) {
        SupabaseAuthDialog::show(context, store, startOnSignUp);
    };
    h.restoreBackupFromFile = [](QWidget* context, AppStore& store, bool freshOnboarding) {
        BackupFileActions::restoreFromFile(context, store, freshOnboarding);
    };
    h.host = std::make_shared<BridgeHostServices>();
    return h;
}

}  // namespace

Handlers& handlers() {
    // Built on the first call. The reference gives access to the live table, so assigning to one
    // of its members changes what later calls open.
    static Handlers current = standardHandlers();
    return current;
}

// Replaces the whole table, host included. A reference taken from hostServices() earlier must not
// be used afterwards, since the old host may go with its last shared_ptr.
void resetHandlers() { handlers() = standardHandlers(); }

HostServices& hostServices() {
    Handlers& h = handlers();
    // A table whose host was left null gets the bridge host on first demand, so the dereference
    // below has an object.
    if (!h.host) h.host = std::make_shared<BridgeHostServices>();
    return *h.host;
}

void openDocumentEditor(QWidget* context, DocType kind, AppStore& store) {
    openDocumentEditor(context, store, EditorRequest::newDocument(kind));
}

void editDocument(QWidget* context, const BusinessDocument& document, AppStore& store) {
    openDocumentEditor(context, store, EditorRequest::edit(document));
}

void newDocumentForParty(QWidget* context, DocType kind, const QString& partyId, AppStore& store) {
    openDocumentEditor(context, store, EditorRequest::newDocument(kind, partyId));
}

// The other editor functions end here. The entry must be set, because calling an empty
// std::function throws std::bad_function_call; the same holds for the payment, preview, sign-in
// and restore entries.
void openDocumentEditor(QWidget* context, AppStore& store, const EditorRequest& request) {
    handlers().openDocumentEditor(context, store, request);
}

void showPaymentDialog(QWidget* context, AppStore& store, const QString& paymentType) {
    showPaymentDialog(context, store, PaymentRequest{paymentType, std::nullopt, std::nullopt});
}

void showPaymentDialog(QWidget* context, AppStore& store, const PaymentRequest& request) {
    handlers().showPaymentDialog(context, store, request);
}

void showInvoicePreview(QWidget* context, const BusinessDocument& document, AppStore& store) {
    handlers().showInvoicePreview(context, document, store);
}

void showAuthDialog(QWidget* context, AppStore& store, bool startOnSignUp) {
    handlers().showAuthDialog(context, store, startOnSignUp);
}

void showAddBankAccount(QWidget* context, AppStore& store) {
    // This entry may be left empty, and the request then does nothing.
    if (handlers().showAddBankAccount) handlers().showAddBankAccount(context, store);
}

void restoreBackupFromFile(QWidget* context, AppStore& store, bool freshOnboarding) {
    handlers().restoreBackupFromFile(context, store, freshOnboarding);
}

}  // namespace EntryPoints
