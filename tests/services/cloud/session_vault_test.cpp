/*
 * Saves a session string through the two vault classes, reads it back and clears it, checking that
 * group and others get no access to what lands on disk. The keychain test spreads these steps over
 * three vault objects sharing one key and fallback path, so each read shows what was stored
 * outside the object.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "services/cloud/cloud_test_support.h"
#include "services/cloud/session_vault.h"

namespace {
// A timeout after 8 seconds and a vault with nothing stored both come back as nullopt.
std::optional<std::string> loaded(SessionVault& vault) {
    Awaited<std::optional<std::string>> got;
    vault.load(got.callback());
    const auto result = got.wait(8000);
    return result ? *result : std::nullopt;
}
}  // namespace

TEST(SessionVault, AFileVaultIsReadableByTheUserAloneAndForgetsOnClear) {
    QTemporaryDir dir;
    FileSessionVault vault(dir.filePath("nested/session"));
    vault.save("{\"refresh_token\":\"r\"}");
    EXPECT_EQ(QFileInfo(vault.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    EXPECT_EQ(loaded(vault), std::optional<std::string>("{\"refresh_token\":\"r\"}"));
    vault.clear();
    EXPECT_EQ(loaded(vault), std::nullopt);
}

TEST(SessionVault, TheKeychainVaultKeepsTheSessionWhetherOrNotAKeychainRuns) {
    QTemporaryDir dir;
    const QString fallback = dir.filePath("session");
    // The temporary directory's unique name goes into the key, so separate runs do not share a
    // keychain entry.
    const QString key = QStringLiteral("test-") + QFileInfo(dir.path()).fileName();
    {
        KeychainSessionVault vault(QStringLiteral("Tamberlo tests"), key, fallback);
        (void)loaded(vault);  // finds out whether a keychain answers here
        vault.save("kept");
        settle(1500);  // a keychain write completes on the event loop
    }
    KeychainSessionVault again(QStringLiteral("Tamberlo tests"), key, fallback);
    EXPECT_EQ(loaded(again), std::optional<std::string>("kept"));
    if (QFileInfo::exists(fallback))
        EXPECT_EQ(QFileInfo(fallback).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0) << "the fallback file is private";
    again.clear();
    settle(500);
    KeychainSessionVault cleared(QStringLiteral("Tamberlo tests"), key, fallback);
    EXPECT_EQ(loaded(cleared), std::nullopt);
}
