#pragma once
#include "platform/preferences_store.h"

// One file per key in a folder (normally the application data folder). A write goes to a
// temporary file that replaces the old one only once it is complete and on disk, so a crash or
// a full disk mid-save leaves the previous value intact.
class FilePreferencesStore : public PreferencesStore {
public:
    explicit FilePreferencesStore(QString folder);

    // The application data folder of the organisation and application "Tamberlo".
    static QString defaultFolder();

    PreferencesRead read(const QString& key) const override;
    PreferencesWriteError write(const QString& key, std::string_view value) override;
    PreferencesWriteError rename(const QString& key, const QString& newKey) override;
    // The temporary files of interrupted saves are named after the key and a dot and six
    // letters or digits; only those, in this folder, are removed.
    void removeStaleTemporaryFiles(const QString& key) override;

    const QString& folder() const { return folder_; }
    // Keys become file names, so only plain names are accepted.
    static bool isValidKey(const QString& key);

private:
    QString pathFor(const QString& key) const;
    QString folder_;
};
