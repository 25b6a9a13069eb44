#include "screens/entry_points.h"

#include "screens/documents/create_document_screen.h"
#include "screens/documents/app_store_editor_backend.h"
#include "screens/invoice_preview/invoice_preview_sheet.h"
#include "widgets/message_bar.h"

namespace EntryPoints {
namespace {

void notYet(QWidget* context, const QString& what) {
    MessageBar::showTransient(context, what + QStringLiteral(" is not available yet."));
}

Handlers standardHandlers() {
    Handlers h;
    h.openDocumentEditor = [](QWidget* context, DocType kind, AppStore& store) {
        // "Save & Print PDF" opens the preview of the stored document over the editor.
        CreateDocumentScreen::setPreviewHook(
            [&store](QWidget* over, const BusinessDocument& stored, std::function<void()> closed) {
                InvoicePreviewSheet::show(over, stored, store);
                if (closed) closed();
            });
        // The page keeps a reference to its backend, so the backend lives exactly as long as the page.
        auto* backend = new AppStoreEditorBackend(
            store, [&store](const QString& partyId) { return store.partyBalance(partyId); });
        auto* page = CreateDocumentScreen::open(context, kind, *backend);
        QObject::connect(page, &QObject::destroyed, [backend] { delete backend; });
    };
    h.showPaymentDialog = [](QWidget* context, AppStore&, const QString&) {
        notYet(context, QStringLiteral("The payment dialog"));
    };
    h.showInvoicePreview = [](QWidget* context, const BusinessDocument& document, AppStore& store) {
        InvoicePreviewSheet::show(context, document, store);
    };
    h.showAuthDialog = [](QWidget* context, AppStore&) { notYet(context, QStringLiteral("Cloud sign-in")); };
    h.restoreBackupFromFile = [](QWidget* context, AppStore&, bool) {
        notYet(context, QStringLiteral("Restoring a backup file"));
    };
    return h;
}

}  // namespace

Handlers& handlers() {
    static Handlers current = standardHandlers();
    return current;
}

void resetHandlers() { handlers() = standardHandlers(); }

void openDocumentEditor(QWidget* context, DocType kind, AppStore& store) {
    handlers().openDocumentEditor(context, kind, store);
}

void showPaymentDialog(QWidget* context, AppStore& store, const QString& paymentType) {
    handlers().showPaymentDialog(context, store, paymentType);
}

void showInvoicePreview(QWidget* context, const BusinessDocument& document, AppStore& store) {
    handlers().showInvoicePreview(context, document, store);
}

void showAuthDialog(QWidget* context, AppStore& store) { handlers().showAuthDialog(context, store); }

void restoreBackupFromFile(QWidget* context, AppStore& store, bool freshOnboarding) {
    handlers().restoreBackupFromFile(context, store, freshOnboarding);
}

}  // namespace EntryPoints
