#pragma once
#include <QString>
#include <optional>
#include <string>
#include <string_view>

// What a read of one key found. A value that exists but cannot be read is not the same as no
// value: treating it as absent would let the next save overwrite data the user still has.
struct PreferencesRead {
    enum class Status { Missing, Found, Failed };
    Status status = Status::Missing;
    std::string text;  // the value as UTF-8, when found
    QString error;  // why it could not be read, when failed

    static PreferencesRead missing() { return {}; }
    static PreferencesRead found(std::string value) { return {Status::Found, std::move(value), {}}; }
    static PreferencesRead failed(QString why) { return {Status::Failed, {}, std::move(why)}; }
};

// Empty on success, else why the value was not stored; the old value is then still in place.
using PreferencesWriteError = std::optional<QString>;

// The key-value store that keeps the saved data set: one string per key, as UTF-8 (the snapshot
// of a large data set runs to hundreds of megabytes, so it is not converted back and forth).
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual PreferencesRead read(const QString& key) const = 0;
    // Atomic: afterwards the key holds either the old value or the whole new one.
    virtual PreferencesWriteError write(const QString& key, std::string_view value) = 0;
    // Moves a value to another key (replacing nothing: fails when that key holds a value).
    virtual PreferencesWriteError rename(const QString& key, const QString& newKey) = 0;
    // Removes what saves of this key cut short by a crash left behind; nothing else.
    virtual void removeStaleTemporaryFiles(const QString& key) { (void)key; }
};
