// tamberlo-cloud-dev: a local stand-in for the hosted cloud backend, for development and tests.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

#include "cloud_dev_server.h"

namespace {
// QSaveFile writes to a temporary file and renames it on commit, so a reader of the path finds the
// old content or the complete new one, never half. A failed write also makes commit return false,
// which is why the result of write is not looked at separately.
bool writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Set before the first byte goes in, so the content is not written under wider permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(content);
    return file.commit();
}

int fail(const QString& message) {
    std::fprintf(stderr, "tamberlo-cloud-dev: %s\n", qPrintable(message));
    return 1;
}
}  // namespace

// Checks run from cheap to costly: options, then the secret file, then the server start with its
// database. Each failure ends the process with status 1 and one line on stderr.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tamberlo-cloud-dev"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the cloud backend, on 127.0.0.1 only."));
    parser.addHelpOption();
    const QCommandLineOption port("port", "Port on 127.0.0.1 (0: any free port).", "port", "0");
    const QCommandLineOption portFile("port-file", "Write the port in use to this file.", "file");
    const QCommandLineOption anonKeyFile("anon-key-file", "Write the publishable (anon) key to this file.", "file");
    const QCommandLineOption dbSocket("db-socket-dir", "Directory of the PostgreSQL Unix socket.", "dir");
    const QCommandLineOption dbPort("db-port", "PostgreSQL port (names the socket file).", "port", "5432");
    const QCommandLineOption dbName("db-name", "Database name.", "name", "tamberlo");
    const QCommandLineOption dbUser("db-user", "Database user.", "user", "postgres");
    const QCommandLineOption secretFile("jwt-secret-file", "File holding the token signing secret.", "file");
    const QCommandLineOption expiry("jwt-expiry", "Access token lifetime in seconds.", "seconds", "3600");
    const QCommandLineOption iterations("password-iterations", "PBKDF2 iterations for new password hashes.", "n", "100000");
    const QCommandLineOption confirm("confirm-signups", "New accounts must be confirmed before they sign in.");
    const QCommandLineOption hooks("test-hooks", "Serve the /_dev/ test hooks.");
    parser.addOptions({port, portFile, anonKeyFile, dbSocket, dbPort, dbName, dbUser, secretFile, expiry, iterations,
                       confirm, hooks});
    // Prints and exits by itself for --help and for unknown options, so the code below sees only a
    // well-formed command line.
    parser.process(app);

    ServerSettings settings;
    settings.db.socketDir = parser.value(dbSocket);
    settings.db.port = parser.value(dbPort).toInt();
    settings.db.name = parser.value(dbName);
    settings.db.user = parser.value(dbUser);
    settings.accessTokenSeconds = parser.value(expiry).toInt();
    settings.passwordIterations = parser.value(iterations).toInt();
    settings.confirmSignups = parser.isSet(confirm);
    settings.testHooks = parser.isSet(hooks);
    if (settings.db.socketDir.isEmpty()) return fail(QStringLiteral("--db-socket-dir is required"));
    // toInt yields 0 for text that is not a number, so "--jwt-expiry abc" is refused here along
    // with zero and negative values.
    if (settings.accessTokenSeconds < 1 || settings.passwordIterations < 1)
        return fail(QStringLiteral("--jwt-expiry and --password-iterations must be positive"));

    QFile secret(parser.value(secretFile));
    if (parser.value(secretFile).isEmpty() || !secret.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("--jwt-secret-file must name a readable file"));
    // A newline at the end of the file must not become part of the key. The length is measured
    // after trimming, so 31 characters plus a newline are refused.
    settings.jwtSecret = secret.readAll().trimmed();
    if (settings.jwtSecret.size() < 32) return fail(QStringLiteral("the signing secret must be at least 32 characters"));

    CloudDevServer server(settings);
    QString error;
    if (!server.start(quint16(parser.value(port).toUInt()), &error)) return fail(error);
    // Both files wait for a successful start, because with port 0 the real port is known only
    // then. The port file comes last: a script that waits for it finds the anon key file already
    // in place, if it asked for both.
    if (parser.isSet(anonKeyFile) && !writeFile(parser.value(anonKeyFile), server.anonKey()))
        return fail(QStringLiteral("cannot write the anon key file"));
    if (parser.isSet(portFile) && !writeFile(parser.value(portFile), QByteArray::number(server.port())))
        return fail(QStringLiteral("cannot write the port file"));
    std::fprintf(stderr, "tamberlo-cloud-dev: listening on %s\n", qPrintable(server.baseUrl()));
    // Sockets and timers are served from this event loop until the application quits.
    return app.exec();
}
