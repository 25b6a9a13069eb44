#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <vector>

#include "platform/host_services.h"

// Host services that keep what they were asked and answer `failWith` (empty: done).
class RecordingHostServices : public HostServices {
public:
    struct Request {
        enum class Kind { Print, Share, OpenUrl } kind;
        QByteArray bytes;
        QString name;  // job name, file name or the URL
        QString text;
    };

    QString printPdf(const QByteArray& pdf, const QString& jobName) override {
        requests.push_back({Request::Kind::Print, pdf, jobName, {}});
        return failWith;
    }
    QString shareFile(const QByteArray& bytes, const QString& fileName, const QString& text = {}) override {
        requests.push_back({Request::Kind::Share, bytes, fileName, text});
        return failWith;
    }
    QString openUrl(const QUrl& url) override {
        requests.push_back({Request::Kind::OpenUrl, {}, url.toString(), {}});
        return failWith;
    }

    std::vector<Request> requests;
    QString failWith;
};
