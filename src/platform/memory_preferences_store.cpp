#include "platform/memory_preferences_store.h"

PreferencesRead MemoryPreferencesStore::read(const QString& key) const {
    if (!readError_.isEmpty()) return PreferencesRead::failed(readError_);
    const auto it = values_.find(key);
    return it == values_.end() ? PreferencesRead::missing() : PreferencesRead::found(*it);
}

PreferencesWriteError MemoryPreferencesStore::write(const QString& key, std::string_view value) {
    if (!writeError_.isEmpty()) return writeError_;
    values_.insert(key, std::string(value));
    ++writeCount_;
    return std::nullopt;
}
