#pragma once

#include "engine/plugin_registrar.h"
#include "plugins/plugin_export.h"

#include <QString>

#include <optional>

inline constexpr char sharingPluginName[] = "SharingPlugin";
inline constexpr char sharingChannel[] = "tamberlo/sharing";

// This desktop has no share sheet: "shareFile" with {"path", "text", "subject"} asks
// where to save a copy of the file and answers {"saved", "path"}.

// Copies `source` to `destination` atomically: the destination is either the whole
// copy or what it was before. Returns the reason on failure.
TAMBERLO_PLUGIN_EXPORT std::optional<QString> saveSharedFile(const QString& source, const QString& destination);

extern "C" TAMBERLO_PLUGIN_EXPORT void sharingPluginRegisterWithRegistrar(PluginRegistrar* registrar);
