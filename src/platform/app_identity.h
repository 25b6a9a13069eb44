#pragma once
#include <QString>

// The organisation and application names that place the application data folder; the host
// program sets the same ones on the process.
namespace AppIdentity {
inline const QString organizationName = QStringLiteral("Tamberlo");
inline const QString applicationName = QStringLiteral("Tamberlo");
// Sets both names on the running application unless they are set already.
void apply();
}  // namespace AppIdentity
