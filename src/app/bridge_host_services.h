#pragma once
#include "platform/host_services.h"

// The host services over the host's printing, sharing and link plug-ins. Outside the host (tests,
// a bare run) every call answers that the feature is not available on this computer.
class BridgeHostServices : public HostServices {
public:
    QString printPdf(const QByteArray& pdf, const QString& jobName) override;
    QString shareFile(const QByteArray& bytes, const QString& fileName, const QString& text = {}) override;
    QString openUrl(const QUrl& url) override;
};
