/*
 * Defines the mark that keeps a symbol visible outside its shared library.
 */
#pragma once

#define TAMBERLO_PLUGIN_EXPORT __attribute__((visibility("default")))
