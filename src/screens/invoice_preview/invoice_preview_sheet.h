#pragma once

#include <QByteArray>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "models/business_document.h"
#include "platform/host_services.h"
#include "screens/invoice_preview/invoice_preview_logic.h"

class AppStore;
class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class InvoicePdfSurface;

// The preview of one document's invoice PDF with its theme, accent and copy-label choice,
// the e-invoice and e-way actions, print and share.
class InvoicePreviewSheet : public QWidget {
    Q_OBJECT
public:
    // Opens the preview as a modal dialog over the window of `context` and returns when it closes.
    // Print and share go to `host`.
    static void show(QWidget* context, const BusinessDocument& doc, AppStore& store, HostServices& host);
    using QWidget::show;

    // The dialog's panel inside a window of `window` size.
    static QRect panelRect(const QSize& window);

    InvoicePreviewSheet(AppStore& store, HostServices& host, const BusinessDocument& doc, bool wide,
                        QWidget* parent = nullptr);

    // Side panel beside the PDF (wide) or both as tabs.
    void setWide(bool wide);
    bool isWide() const { return wide_; }

    const invoice_preview::PreviewChoice& choice() const { return choice_; }
    const BusinessDocument& shownDocument() const { return doc_; }
    // How many times the PDF surface was made; each one builds the PDF anew.
    int surfaceCount() const { return surfaceCount_; }
    InvoicePdfSurface* surface() const { return surface_; }
    QString lastMessage() const { return lastMessage_; }

    void chooseTheme(const QString& themeId);
    void chooseAccent(qint64 accentHex);
    void chooseCopyLabel(const QString& label);
    void copyShareMessage();
    void copyEInvoiceJson();
    void generateEInvoice();
    void generateEWayBill();
    void setAsDefaultTheme();

signals:
    void closeRequested();

private:
    QWidget* buildHeader();
    QWidget* buildSidePanel();
    void placeBody();
    void refresh();
    void replaceSurfaceIfNeeded();
    void showMessage(const QString& text);

    AppStore& store_;
    HostServices& host_;
    BusinessDocument doc_;
    invoice_preview::PreviewChoice choice_;
    bool wide_ = true;

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QPushButton* shareWide_ = nullptr;
    QToolButton* shareNarrow_ = nullptr;
    QWidget* side_ = nullptr;
    QWidget* surfaceHolder_ = nullptr;
    QVBoxLayout* surfaceLayout_ = nullptr;
    QWidget* body_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::vector<QAbstractButton*> tiles_;
    std::vector<QAbstractButton*> swatches_;
    QComboBox* copyLabel_ = nullptr;
    QWidget* compliance_ = nullptr;
    QPushButton* eInvoice_ = nullptr;
    QPushButton* eWay_ = nullptr;
    QLabel* message_ = nullptr;
    QPointer<InvoicePdfSurface> surface_;
    invoice_preview::SurfaceKey surfaceKey_;
    int surfaceCount_ = 0;
    QString lastMessage_;
};

// The embedded PDF: pages from bytes built on demand, with print and share.
class InvoicePdfSurface : public QWidget {
    Q_OBJECT
public:
    InvoicePdfSurface(std::function<QByteArray()> build, const QString& fileName, HostServices& host,
                      QWidget* parent = nullptr);

    QString fileName() const { return fileName_; }
    // Empty when the last build worked, else why it failed (shown in place of the pages).
    QString buildError() const { return buildError_; }
    int pageCount() const;
    void print();
    void share();

signals:
    void outputFailed(const QString& reason);

private:
    // Builds anew on every request; nothing is cached.
    QByteArray request();
    void load();

    std::function<QByteArray()> build_;
    QString fileName_;
    HostServices& host_;
    QString buildError_;
    class QPdfDocument* document_ = nullptr;
    class QBuffer* buffer_ = nullptr;
    class QPdfView* view_ = nullptr;
    QLabel* error_ = nullptr;
};
