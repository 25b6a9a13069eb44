/*
 * Answers the printing channel by unpacking the message's map and handing the PDF to the one print
 * layer held for the whole process. The layer is looked up at each message, so it may be set,
 * replaced or cleared after registration.
 */
#include "plugins/printing/printing_plugin.h"

#include <QVariantMap>
#include <QWidget>

namespace {

// A function-local static is made on first use, so setting the layer does not depend on the order
// in which other statics are initialised.
std::unique_ptr<PdfPrintLayer>& printLayer() {
    static std::unique_ptr<PdfPrintLayer> layer;
    return layer;
}

}  // namespace

void setPdfPrintLayer(std::unique_ptr<PdfPrintLayer> layer) { printLayer() = std::move(layer); }

void printingPluginRegisterWithRegistrar(PluginRegistrar* registrar) {
    registrar->setMessageHandler(QString::fromLatin1(printingChannel),
                                 [registrar](const QString& method, const QVariant& arguments) {
        if (method != QLatin1String("printPdf") || !printLayer()) return PlatformReply::notImplemented();
        const QVariantMap map = arguments.toMap();
        const QByteArray pdf = map.value(QStringLiteral("bytes")).toByteArray();
        if (pdf.isEmpty()) return PlatformReply::failure(QStringLiteral("There is nothing to print."));
        QWidget* parent = registrar->view() ? registrar->view()->window() : nullptr;
        return printLayer()->printPdf(pdf, map.value(QStringLiteral("jobName")).toString(), parent);
    });
}
