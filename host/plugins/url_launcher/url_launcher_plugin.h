#pragma once

#include "engine/plugin_registrar.h"
#include "plugins/plugin_export.h"

#include <QString>

inline constexpr char urlLauncherPluginName[] = "UrlLauncherPlugin";
inline constexpr char urlLauncherChannel[] = "tamberlo/url_launcher";

// Only addresses that open a page, a mail, a call, a message or a payment app:
// never a local file or program, whatever text reached the application.
TAMBERLO_PLUGIN_EXPORT bool isLaunchableUrl(const QString& url);

// "canLaunch" and "launch" with {"url"}; both answer a truth value.
extern "C" TAMBERLO_PLUGIN_EXPORT void urlLauncherPluginRegisterWithRegistrar(PluginRegistrar* registrar);
