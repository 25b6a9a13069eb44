/*
 * Checks that the server puts a bound on what one caller can make it read, build or send, and that
 * other callers are still answered meanwhile. Huge bodies and endless headers go over raw sockets,
 * because a normal HTTP client wouldn't keep sending after a refusal; the rest uses the shared
 * request helpers. HugeUpload has no thread of its own: it moves forward while some event loop
 * runs, which in its test is the one inside the reader's requests. Most limits are paired with a
 * request just inside what is allowed, so that refusing everything would fail too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>
#include <iostream>

#include "cloud_dev_client.h"

// One caller must not be able to make the stand-in hold, build or send without bound, nor keep it
// from answering everyone else meanwhile.
namespace {
// A whole number of 1 MiB pieces (300), so the pieces add up exactly to the Content-Length that is
// announced.
constexpr qint64 kHugeBody = 300LL * 1024 * 1024;

// The stand-in's peak resident memory in kB (0 when it cannot be read).
qint64 standInPeakKb() {
    // Looks through the pid files for the running server and reads its entry under /proc, so on
    // systems without /proc the result is 0.
    const QDir state(CloudDevEnv::get().stateDir);
    for (const QString& name : state.entryList({QStringLiteral("*.pid")}, QDir::Files)) {
        QFile pidFile(state.filePath(name));
        if (!pidFile.open(QIODevice::ReadOnly)) continue;
        const QByteArray pid = pidFile.readAll().trimmed();
        QFile comm("/proc/" + pid + "/comm");
        // The name check skips other programs, including one that has since been given a stale
        // pid. Linux cuts comm to 15 characters, and this 14-character prefix still fits.
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("tamberlo-cloud")) continue;
        QFile status("/proc/" + pid + "/status");
        if (!status.open(QIODevice::ReadOnly)) continue;
        // VmHWM is the highest resident size so far, so it also covers requests made before this
        // test. "VmHWM:  51200 kB" gives 51200.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct Framing {
    const char* name;
    // With chunked framing the server isn't told the size in advance and has to count as it reads.
    bool chunked;
};
std::ostream& operator<<(std::ostream& os, const Framing& f) { return os << f.name; }

// An upload of `kHugeBody` bytes that keeps sending whatever the server answers, as a hostile caller would.
struct HugeUpload {
    QTcpSocket socket;
    QByteArray answer;
    // Counts body bytes handed to the socket, without chunk framing; some may still be waiting in
    // its buffer.
    qint64 sent = 0;
    // Stays at -1 until a complete response header has arrived.
    qint64 answeredAfterMs = -1;
    bool chunked = false;
    QElapsedTimer clock;
    QByteArray piece = QByteArray(1 << 20, ' ');

    explicit HugeUpload(bool chunkedBody) : chunked(chunkedBody) {}

    bool start() {
        const QUrl base(CloudDevEnv::get().url);
        socket.connectToHost(base.host(), quint16(base.port()));
        if (!socket.waitForConnected(5000)) return false;
        // The handlers capture this, so the object has to stay where it is for as long as the
        // socket lives.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            answer += socket.readAll();
            if (answeredAfterMs < 0 && answer.contains("\r\n\r\n")) answeredAfterMs = clock.elapsed();
        });
        // Sending goes on from this signal, so the upload stalls unless an event loop is running.
        QObject::connect(&socket, &QTcpSocket::bytesWritten, [this] { pump(); });
        QByteArray head = "POST /rest/v1/online_orders HTTP/1.1\r\nHost: " + base.host().toLatin1() +
                          "\r\napikey: " + CloudDevEnv::get().anonKey.toLatin1() + "\r\nContent-Type: application/json\r\n";
        head += chunked ? QByteArray("Transfer-Encoding: chunked\r\n\r\n") : "Content-Length: " + QByteArray::number(kHugeBody) + "\r\n\r\n";
        // Started before the first write, so the measured time includes sending the head and the
        // first pieces.
        clock.start();
        socket.write(head);
        pump();
        return true;
    }
    void pump() {
        // Stops adding once 4 MiB are waiting, which keeps the test itself from holding the 300
        // MiB. A closed socket ends the loop as well.
        while (socket.state() == QAbstractSocket::ConnectedState && sent < kHugeBody && socket.bytesToWrite() < 4 * piece.size()) {
            // Chunk sizes are in hexadecimal, so 1,048,576 is sent as "100000". No closing
            // zero-length chunk follows, so the server doesn't see the body end.
            if (chunked) socket.write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
            else socket.write(piece);
            sent += piece.size();
        }
    }
    // True once the server has cut the connection or the whole body has been queued.
    bool finished() const { return socket.state() == QAbstractSocket::UnconnectedState || sent >= kHugeBody; }
};

class HugeBody : public ::testing::TestWithParam<Framing> {};

TEST_P(HugeBody, IsRefusedQuicklyWhileAnotherCallersReadAnswersWithinASecond) {
    REQUIRE_CLOUD_DEV();
    const Account reader = signUp("huge-reader");
    HugeUpload upload(GetParam().chunked);
    ASSERT_TRUE(upload.start());
    qint64 slowestReadMs = 0;
    int reads = 0;
    QElapsedTimer whole;
    whole.start();
    // Reads go on while the upload is still sending (or until the server has cut it).
    while (!upload.finished() && whole.elapsed() < 20000) {
        QElapsedTimer t;
        t.start();
        // This call does two jobs: it is the other caller's read, and its event loop is what keeps
        // the upload moving.
        const HttpResult r = rest("GET", "documents?select=id&limit=1", reader.accessToken);
        slowestReadMs = std::max(slowestReadMs, t.elapsed());
        ++reads;
        EXPECT_EQ(r.status, 200);
    }
    // Without at least one read, slowestReadMs would still be 0 and the next check would pass
    // without proving anything.
    EXPECT_GE(reads, 1);
    EXPECT_LT(slowestReadMs, 1000) << "another caller waited";
    ASSERT_GE(upload.answeredAfterMs, 0) << "no answer to the upload";
    EXPECT_LT(upload.answeredAfterMs, 2000);
    EXPECT_TRUE(upload.answer.startsWith("HTTP/1.1 413 ")) << upload.answer.left(200).toStdString();
    // Skips the four characters of the blank line that ends the header.
    const QByteArray body = upload.answer.mid(upload.answer.indexOf("\r\n\r\n") + 4);
    const auto parsed = JsonIo::parse(body.toStdString());
    ASSERT_TRUE(parsed && parsed->is_object()) << body.toStdString();
    EXPECT_TRUE(parsed->contains("message"));
    const qint64 peakKb = standInPeakKb();
    // 250 MiB is less than the 300 MiB body, so a server that kept all of it would go over. A peak
    // of 0 means it couldn't be read, and the check is left out.
    if (peakKb > 0) EXPECT_LT(peakKb, 250 * 1024) << "the stand-in held the body";
    std::cout << "[ measured ] " << GetParam().name << ": 413 after " << upload.answeredAfterMs << " ms, " << reads
              << " reads by another caller, slowest " << slowestReadMs << " ms, upload cut after " << (upload.sent >> 20)
              << " MB sent, stand-in peak " << (peakKb >> 10) << " MB\n";
    EXPECT_EQ(rest("GET", "documents?select=id", reader.accessToken).status, 200) << "and it still serves";
}

INSTANTIATE_TEST_SUITE_P(Stand, HugeBody, ::testing::Values(Framing{"content_length", false}, Framing{"chunked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Limits, ABodyUnderTheCapStillArrivesWhole) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("big-ok");
    // 3 MiB goes in and is read back; comparing lengths is enough to catch a body that was cut
    // short.
    const std::string note(3 * 1024 * 1024, 'n');
    const HttpResult w = upsert("documents", "owner_id,id", a.accessToken,
                                Json::array({documentRow(a.id, "doc_big", Json{{"note", note}})}));
    ASSERT_EQ(w.status, 201) << w.body.left(300).toStdString();
    const Json back = rest("GET", "documents?select=data&id=eq.doc_big", a.accessToken).json();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]["data"]["note"].get<std::string>().size(), note.size());
}

TEST(Limits, HeadersWithoutEndAreRefused) {
    REQUIRE_CLOUD_DEV();
    const QUrl base(CloudDevEnv::get().url);
    QTcpSocket socket;
    socket.connectToHost(base.host(), quint16(base.port()));
    ASSERT_TRUE(socket.waitForConnected(5000));
    // The 200 KiB header value has no line end after it, so the server must give up on size and
    // not wait for the blank line.
    socket.write("GET /rest/v1/documents HTTP/1.1\r\nX-Filler: " + QByteArray(200 * 1024, 'x'));
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    // waitForReadyRead works without an event loop. The loop ends with a complete response header
    // or after 5 seconds.
    while (!answer.contains("\r\n\r\n") && t.elapsed() < 5000)
        if (socket.waitForReadyRead(200)) answer += socket.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 431 ")) << answer.left(200).toStdString();
}

TEST(Limits, ASelectNamesEachColumnOnce) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("repeat");
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, Json::array({documentRow(a.id, "doc_1", Json{{"n", 1}})})).status, 201);
    // "*,data" is a repeat too, because the star already includes data.
    for (const QString& select : {QStringLiteral("data,data"), QStringLiteral("id,data,id"), QStringLiteral("*,data"),
                                  QStringLiteral("data,data,data,data,data,data,data,data,data,data")}) {
        const HttpResult r = rest("GET", "documents?select=" + select, a.accessToken);
        EXPECT_EQ(r.status, 400) << select.toStdString();
        EXPECT_EQ(r.json()["code"], "PGRST100") << select.toStdString();
    }
    EXPECT_EQ(rest("GET", "documents?select=id,data", a.accessToken).status, 200);
}

TEST(Limits, AReplyLargerThanTheCapIsRefusedAndSmallerReadsStillWork) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("wide");
    // 24 rows of 3 MB: each write is under the body cap, the whole table is over the reply cap.
    const std::string filler(3 * 1024 * 1024, 'w');
    // One upsert per row keeps the writes small, while together they hold 24 * 3 = 72 MB.
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken,
                         Json::array({documentRow(a.id, QStringLiteral("doc_%1").arg(i), Json{{"f", filler}})})).status,
                  201);
    QElapsedTimer t;
    t.start();
    const HttpResult all = rest("GET", "documents?select=data", a.accessToken);
    const qint64 refusedMs = t.elapsed();
    EXPECT_EQ(all.status, 400);
    EXPECT_EQ(all.json()["code"], "54000") << all.body.left(300).toStdString();
    // A short reply shows that the refusal came in place of the rows, not after part of them.
    EXPECT_LT(all.body.size(), 4096);
    std::cout << "[ measured ] 72 MB read refused in " << refusedMs << " ms\n";
    // Five rows are about 15 MB, so a large read is still allowed when it stays under the cap.
    const HttpResult some = rest("GET", "documents?select=data&limit=5", a.accessToken);
    EXPECT_EQ(some.status, 200);
    EXPECT_EQ(some.json().size(), 5u);
    // Reading just the ids shows that the rows are all there and that the size of the reply was
    // the obstacle.
    EXPECT_EQ(rest("GET", "documents?select=id", a.accessToken).json().size(), 24u);
}

TEST(ApiKeyInQuery, IsTheKeyAndNeverAFilter) {
    REQUIRE_CLOUD_DEV();
    const CloudDevEnv& env = CloudDevEnv::get();
    const Account a = signUp("qkey");
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, Json::array({documentRow(a.id, "doc_1", Json{{"n", 1}})})).status, 201);
    // Encoded so that characters with a meaning of their own in a query can't split or change the
    // key.
    const QString key = QString::fromLatin1(QUrl::toPercentEncoding(env.anonKey));
    const Headers bearer{{"Authorization", "Bearer " + a.accessToken}};
    // If apikey were taken for a column filter, these reads would fail or come back filtered, so
    // several tables are tried.
    for (const char* table : {"documents", "parties", "firms", "user_settings", "online_orders", "storefronts"}) {
        const HttpResult r = httpSend("GET", env.url + "/rest/v1/" + table + "?select=*&apikey=" + key, bearer);
        EXPECT_EQ(r.status, 200) << table << ": " << r.body.toStdString();
    }
    // Here the key comes before the real filter, which must still be applied.
    const HttpResult filtered = httpSend("GET", env.url + "/rest/v1/documents?apikey=" + key + "&select=id&id=eq.doc_1", bearer);
    EXPECT_EQ(filtered.json(), Json::array({Json{{"id", "doc_1"}}}));
    // The public with the key in the query only: what the public may read.
    EXPECT_EQ(httpSend("GET", env.url + "/rest/v1/storefronts?select=slug&apikey=" + key).status, 200);
    // Writes and deletes take it too.
    const Json row = documentRow(a.id, "doc_2", Json{{"n", 2}});
    const HttpResult w = httpSend("POST", env.url + "/rest/v1/documents?apikey=" + key, bearer,
                                  QByteArray::fromStdString(Json::array({row}).dump()));
    EXPECT_EQ(w.status, 201) << w.body.toStdString();
    const HttpResult d = httpSend("DELETE", env.url + "/rest/v1/documents?apikey=" + key + "&id=eq.doc_2", bearer);
    EXPECT_EQ(d.status, 204) << d.body.toStdString();
    // doc_1 is left, so the delete kept to its id filter while the key was in the query.
    EXPECT_EQ(rest("GET", "documents?select=id", a.accessToken).json().size(), 1u);
    // A wrong key in the query is still a wrong key.
    EXPECT_EQ(httpSend("GET", env.url + "/rest/v1/storefronts?select=slug&apikey=nonsense").status, 401);
}

}  // namespace
