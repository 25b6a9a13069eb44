#pragma once
#include <QString>
#include <functional>

#include "models/business_document.h"
#include "models/doc_type.h"

class AppStore;
class QWidget;

// The screens of other parts of the application that the shell and the onboarding screen open.
// Each opens over `context` and returns at once; none of the callers waits for a result.
// While a screen is not part of this build, its entry point says so in a transient message.
namespace EntryPoints {

// The document editor for a new document of `kind`.
void openDocumentEditor(QWidget* context, DocType kind, AppStore& store);
// The payment dialog for "payment_in" or "payment_out", with no document or party chosen.
void showPaymentDialog(QWidget* context, AppStore& store, const QString& paymentType);
// The invoice preview of one document.
void showInvoicePreview(QWidget* context, const BusinessDocument& document, AppStore& store);
// The cloud account dialog in sign-in mode.
void showAuthDialog(QWidget* context, AppStore& store);
// Picks a backup file, previews it and restores it; `freshOnboarding` from the onboarding screen.
void restoreBackupFromFile(QWidget* context, AppStore& store, bool freshOnboarding);

// What each entry point runs; tests put recorders here.
struct Handlers {
    std::function<void(QWidget*, DocType, AppStore&)> openDocumentEditor;
    std::function<void(QWidget*, AppStore&, const QString&)> showPaymentDialog;
    std::function<void(QWidget*, const BusinessDocument&, AppStore&)> showInvoicePreview;
    std::function<void(QWidget*, AppStore&)> showAuthDialog;
    std::function<void(QWidget*, AppStore&, bool)> restoreBackupFromFile;
};
Handlers& handlers();
// Puts back what this build opens.
void resetHandlers();

}  // namespace EntryPoints
