#pragma once

#include "app/platform_message.h"

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

using PlatformMessageHandler = std::function<PlatformReply(const QString& method, const QVariant& arguments)>;

// What the engine hands a native plug-in when it registers. Abstract so that a
// plug-in library needs only this header, never the host's code.
class PluginRegistrar {
public:
    virtual ~PluginRegistrar() = default;
    // Answers the application's messages on `channel`; a later handler replaces an earlier one.
    virtual void setMessageHandler(const QString& channel, PlatformMessageHandler handler) = 0;
    // The engine's view, to parent dialogs on; null before the view exists.
    virtual QWidget* view() const = 0;
};
