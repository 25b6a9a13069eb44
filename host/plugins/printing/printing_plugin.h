#pragma once

#include "engine/plugin_registrar.h"
#include "plugins/plugin_export.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QWidget;

inline constexpr char printingPluginName[] = "PrintingPlugin";
inline constexpr char printingChannel[] = "tamberlo/printing";

// Puts the pages of a PDF on a printer the user picks.
class PdfPrintLayer {
public:
    virtual ~PdfPrintLayer() = default;
    // Ok with true when printed, false when the user cancelled; an error otherwise.
    virtual PlatformReply printPdf(const QByteArray& pdf, const QString& jobName, QWidget* parent) = 0;
};

// "printPdf" with {"bytes", "jobName"} goes to the layer set here; without one the
// channel answers "not implemented".
TAMBERLO_PLUGIN_EXPORT void setPdfPrintLayer(std::unique_ptr<PdfPrintLayer> layer);

extern "C" TAMBERLO_PLUGIN_EXPORT void printingPluginRegisterWithRegistrar(PluginRegistrar* registrar);
