/*
 * Tests two free functions: isLaunchableUrl, which judges an address, and saveSharedFile, which
 * returns nothing on success and an error text on failure. Addresses come from a table, while each
 * file test works in its own temporary directory, using write to set up files and readAll to
 * compare them.
 */
#include "plugins/sharing/sharing_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>

namespace {

struct UrlCase {
    const char* name;
    const char* url;
    bool launchable;
};

std::ostream& operator<<(std::ostream& out, const UrlCase& c) { return out << c.name; }

class LaunchableUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(LaunchableUrl, OpensOnlyPagesMailCallsAndPayments) {
    EXPECT_EQ(isLaunchableUrl(QString::fromUtf8(GetParam().url)), GetParam().launchable);
}

// The refusals cover a known but unwanted scheme, a bare path with no scheme, an unlisted scheme,
// an accepted scheme with no host, and no text at all.
INSTANTIATE_TEST_SUITE_P(Host, LaunchableUrl, ::testing::Values(
    UrlCase{"WebPage", "https://wa.me/919876543210?text=Hello", true},
    UrlCase{"Mail", "mailto:owner@example.com", true},
    UrlCase{"Call", "tel:+919876543210", true},
    UrlCase{"UpiPayment", "upi://pay?pa=shop@upi&am=10.00", true},
    UrlCase{"LocalFileIsRefused", "file:///usr/bin/xterm", false},
    UrlCase{"DesktopEntryIsRefused", "/home/user/evil.desktop", false},
    UrlCase{"UnknownSchemeIsRefused", "javascript:alert(1)", false},
    UrlCase{"WebAddressWithoutHost", "https://", false},
    UrlCase{"EmptyText", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened reads as empty, so callers compare against content that is not
// empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test, and it compiles only in a
// function returning void.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The destination exists beforehand because QFile::copy refuses to overwrite, so replacing it
// takes extra care. The 200000 bytes also reveal a copy that stops early.
TEST(SaveSharedFile, CopiesTheWholeFileOverAnOlderOne) {
    QTemporaryDir dir;
    const QString source = QDir(dir.path()).filePath(QStringLiteral("Tamberlo-Backup.json"));
    const QString destination = QDir(dir.path()).filePath(QStringLiteral("copy.json"));
    const QByteArray content(200000, 'x');
    write(source, content);
    write(destination, "older");
    EXPECT_FALSE(saveSharedFile(source, destination).has_value());
    EXPECT_EQ(readAll(destination), content);
}

TEST(SaveSharedFile, MissingSourceLeavesTheDestinationAsItWas) {
    QTemporaryDir dir;
    const QString destination = QDir(dir.path()).filePath(QStringLiteral("copy.json"));
    write(destination, "older");
    // The old content can survive only if the source is found missing before the destination is
    // emptied.
    const auto error = saveSharedFile(QDir(dir.path()).filePath(QStringLiteral("gone.json")), destination);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("gone.json")));
    EXPECT_EQ(readAll(destination), QByteArray("older"));
}

TEST(SaveSharedFile, UnwritableFolderIsReported) {
    QTemporaryDir dir;
    const QString source = QDir(dir.path()).filePath(QStringLiteral("a.json"));
    write(source, "{}");
    // The parent folders do not exist, and the save must report that.
    EXPECT_TRUE(saveSharedFile(source, QDir(dir.path()).filePath(QStringLiteral("no/such/folder/a.json"))).has_value());
}

}  // namespace
