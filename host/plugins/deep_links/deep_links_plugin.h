/*
 * Names the deep-link plug-in and its channel, and declares the C-linkage function that sets its
 * handler.
 */
#pragma once

#include "engine/plugin_registrar.h"
#include "plugins/plugin_export.h"

inline constexpr char deepLinksPluginName[] = "DeepLinksPlugin";
inline constexpr char deepLinksChannel[] = "tamberlo/deep_links";

extern "C" TAMBERLO_PLUGIN_EXPORT void deepLinksPluginRegisterWithRegistrar(PluginRegistrar* registrar);
