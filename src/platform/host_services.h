#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>

// What screens ask of the host they run in: printing, the share sheet and opening links. The
// application implements it over the host's native plug-ins; tests put a recorder in its place.
// Each call returns an empty text when it was done or the user cancelled it, else the reason to
// show the user.
class HostServices {
public:
    virtual ~HostServices() = default;

    // Hands a PDF to the system's print dialog under the job name.
    virtual QString printPdf(const QByteArray& pdf, const QString& jobName) = 0;
    // Offers a file of these bytes, named `fileName`, to the share sheet with an optional message.
    virtual QString shareFile(const QByteArray& bytes, const QString& fileName, const QString& text = {}) = 0;
    // Opens a web, mail, phone or messaging link in the program the system chooses.
    virtual QString openUrl(const QUrl& url) = 0;

    // The name a shared file gets on disk: path separators and control characters replaced, so a
    // document number like "A/12" cannot leave the folder.
    static QString diskFileName(const QString& fileName);
};
