#pragma once
#include <QHash>

#include "platform/preferences_store.h"

// Preferences held in memory, for tests and benchmarks. A write can be made to fail on demand.
class MemoryPreferencesStore : public PreferencesStore {
public:
    PreferencesRead read(const QString& key) const override;
    PreferencesWriteError write(const QString& key, std::string_view value) override;
    PreferencesWriteError rename(const QString& key, const QString& newKey) override;

    // Every later write fails with this text (empty: writes succeed again).
    void failWritesWith(const QString& error) { writeError_ = error; }
    // Every later read of any key fails with this text (empty: reads succeed again).
    void failReadsWith(const QString& error) { readError_ = error; }

    const QHash<QString, std::string>& values() const { return values_; }
    int writeCount() const { return writeCount_; }

private:
    QHash<QString, std::string> values_;
    QString writeError_;
    QString readError_;
    int writeCount_ = 0;
};
