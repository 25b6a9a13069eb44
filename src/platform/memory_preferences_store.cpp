/*
 * Serves reads, writes and renames from one hash, checking the injected error text first so a
 * forced failure leaves the values and the count untouched.
 */
#include "platform/memory_preferences_store.h"

PreferencesRead MemoryPreferencesStore::read(const QString& key) const {
    if (!readError_.isEmpty()) return PreferencesRead::failed(readError_);
    const auto it = values_.find(key);
    return it == values_.end() ? PreferencesRead::missing() : PreferencesRead::found(*it);
}

PreferencesWriteError MemoryPreferencesStore::write(const QString& key, std::string_view value) {
    if (!writeError_.isEmpty()) return writeError_;
    values_.insert(key, std::string(value));
    // Counts stored writes only; failed writes and renames leave it alone.
    ++writeCount_;
    return std::nullopt;
}

PreferencesWriteError MemoryPreferencesStore::rename(const QString& key, const QString& newKey) {
    if (!writeError_.isEmpty()) return writeError_;
    const auto it = values_.find(key);
    if (it == values_.end()) return QStringLiteral("no value under %1").arg(key);
    // Renaming a key that holds a value to itself ends here too.
    if (values_.contains(newKey)) return QStringLiteral("%1 holds a value already").arg(newKey);
    // Taken out first, as the erase destroys the string and invalidates the iterator.
    std::string value = std::move(*it);
    values_.erase(it);
    values_.insert(newKey, std::move(value));
    return std::nullopt;
}
