// A stand-in application library for the host's tests: it records what the host gave
// it and closes the window after its first frame on screen.

#include "app/app_entry.h"
#include "app/platform_message.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>

namespace {

// Set at the start of appMain(). ask() uses it without a check, so nothing may ask before then.
const TamberloHostInterface* host = nullptr;
// Filled in two stages, by appMain() and by the first visible paint; save() writes all of it each
// time.
QJsonObject record;

// Copies the reply into the QByteArray behind context, so nothing points into the host's buffer
// afterwards.
void keepReply(void* context, const char* data, size_t size) {
    *static_cast<QByteArray*>(context) = QByteArray(data, static_cast<qsizetype>(size));
}

// Sends one message and boils the outcome down to a short text for the record; a reply of true
// becomes "ok true". The reply is read as soon as the send returns, and keepReply() writes to a
// local variable, so the host has to answer during the call.
QString ask(const char* channel, const QString& method, const QVariant& arguments) {
    const QByteArray message = platform_message::encode(PlatformMessage{method, arguments});
    QByteArray bytes;
    if (!host->sendPlatformMessage(host->host, channel, message.constData(), static_cast<size_t>(message.size()),
                                   keepReply, &bytes))
        return QStringLiteral("no plug-in");
    const auto reply = platform_message::decodeReply(bytes);
    if (!reply) return QStringLiteral("unreadable");
    switch (reply->status) {
    case PlatformReply::Status::Ok:
        return reply->value.isNull() ? QStringLiteral("ok") : QStringLiteral("ok ") + reply->value.toString();
    case PlatformReply::Status::Error:
        return QStringLiteral("error");
    case PlatformReply::Status::NotImplemented:
        return QStringLiteral("not implemented");
    }
    return {};
}

void save() {
    QFile file(qEnvironmentVariable("TAMBERLO_TEST_RECORD"));
    // WriteOnly empties the file first, so the second save replaces the first. With the variable
    // unset the name is empty, opening fails and nothing is written.
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(record).toJson());
}

class RecordingView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints before the window is shown are only counted. The first one after that records the
    // window and the channel replies.
    void paintEvent(QPaintEvent*) override {
        QWidget* top = window();
        if (!top->isVisible()) {
            ++hiddenFrames_;
            return;
        }
        if (done_) return;
        // Set before the work below, so a further paint cannot record again.
        done_ = true;
        record[QStringLiteral("hiddenFrames")] = hiddenFrames_;
        record[QStringLiteral("title")] = top->windowTitle();
        const QRect frame = top->frameGeometry();
        record[QStringLiteral("frame")] = QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()};
        record[QStringLiteral("viewFillsWindow")] = mapTo(top, QPoint(0, 0)) == QPoint(0, 0) && size() == top->size();
        record[QStringLiteral("urlLauncher")] = ask("tamberlo/url_launcher", QStringLiteral("canLaunch"),
                                                    QVariantMap{{QStringLiteral("url"), QStringLiteral("https://example.com")}});
        record[QStringLiteral("deepLinks")] = ask("tamberlo/deep_links", QStringLiteral("getInitialLink"), {});
        record[QStringLiteral("printing")] = ask("tamberlo/printing", QStringLiteral("printPdf"), {});
        record[QStringLiteral("unknownChannel")] = ask("tamberlo/nothing", QStringLiteral("x"), {});
        save();
        // Closing waits for the event loop, so the window does not go away in the middle of its
        // own paint. With top as context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, top, [top] { top->close(); });
    }

private:
    int hiddenFrames_ = 0;
    bool done_ = false;
};

int appMain(const TamberloHostInterface* hostInterface, int argc, const char* const* argv) {
    host = hostInterface;
    QJsonArray arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromUtf8(argv[i]));
    record[QStringLiteral("arguments")] = arguments;
    record[QStringLiteral("assetsDir")] = QString::fromUtf8(hostInterface->assetsDir);
    record[QStringLiteral("urlLauncherAtStart")] = ask("tamberlo/url_launcher", QStringLiteral("canLaunch"),
                                                       QVariantMap{{QStringLiteral("url"), QStringLiteral("file:///etc/passwd")}});
    // Saved before any frame, so the record exists even when the run ends here or no view is made.
    save();
    if (qEnvironmentVariableIsSet("TAMBERLO_TEST_FINISH")) return TAMBERLO_APP_FINISHED;
    return 0;
}

void* createRootView(void* parent) {
    // Lets a test see how the host copes with an application that gives no view.
    if (qEnvironmentVariableIsSet("TAMBERLO_TEST_NO_VIEW")) return nullptr;
    return new RecordingView(static_cast<QWidget*>(parent));
}

void destroyRootView(void* view) { delete static_cast<QWidget*>(view); }

constexpr TamberloAppInterface appInterface{TAMBERLO_APP_INTERFACE_VERSION, appMain, createRootView, destroyRootView};

}  // namespace

// C linkage keeps the symbol name plain for lookup at run time. Another host version gets null,
// not a table it might misread; the table is static, so the pointer stays valid while the library
// is loaded.
extern "C" __attribute__((visibility("default"))) const TamberloAppInterface* tamberloAppEntry(uint32_t hostVersion) {
    return hostVersion == TAMBERLO_APP_INTERFACE_VERSION ? &appInterface : nullptr;
}
