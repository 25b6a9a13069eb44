/*
 * Makes a single path component of any text: "A/12" becomes "A_12", and ".." becomes "_.." because
 * a leading dot gets an underscore before it.
 */
#include "platform/host_services.h"

QString HostServices::diskFileName(const QString& fileName) {
    QString name;
    name.reserve(fileName.size());
    for (const QChar c : fileName) {
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
        name.append(unsafe ? QLatin1Char('_') : c);
    }
    if (name.startsWith(QLatin1Char('.'))) name.prepend(QLatin1Char('_'));
    return name;
}
