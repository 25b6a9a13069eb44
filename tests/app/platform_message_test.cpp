/*
 * Sends messages and replies through encode and decode and compares the results, then checks what
 * HostBridge answers with no host. The encoding tests work on byte arrays alone, while the last
 * one depends on the state of the process.
 */
#include "app/host_bridge.h"
#include "app/platform_message.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace {

TEST(PlatformMessage, PdfBytesAndNestedArgumentsCrossUnchanged) {
    QByteArray pdf("%PDF-1.7\n");
    // A zero byte would end a C string and FF FE is not valid UTF-8, so handling the bytes as text
    // on the way would change them. The explicit length is 2 bytes plus the 7 of " binary".
    pdf.append('\0').append("\xFF\xFE binary", 9);
    const PlatformMessage sent{QStringLiteral("printPdf"),
                               QVariantMap{{QStringLiteral("bytes"), pdf},
                                           {QStringLiteral("jobName"), QStringLiteral("Invoice ₹ 1,180.00")}}};
    const auto received = platform_message::decodeMessage(platform_message::encode(sent));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->method, sent.method);
    EXPECT_EQ(received->arguments.toMap().value(QStringLiteral("bytes")).toByteArray(), pdf);
    EXPECT_EQ(received->arguments.toMap().value(QStringLiteral("jobName")).toString(),
              QStringLiteral("Invoice ₹ 1,180.00"));
}

TEST(PlatformMessage, CutShortReplyIsRejectedNotMisread) {
    const QByteArray bytes = platform_message::encode(PlatformReply::failure(QStringLiteral("Printer offline")));
    // Losing the last three bytes has to give no reply at all, not one with a shortened error
    // text.
    EXPECT_FALSE(platform_message::decodeReply(bytes.left(bytes.size() - 3)).has_value());
    const auto whole = platform_message::decodeReply(bytes);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->status, PlatformReply::Status::Error);
    EXPECT_EQ(whole->error, QStringLiteral("Printer offline"));
}

TEST(HostBridge, WithoutAHostEveryMessageIsNotImplemented) {
    // A precondition: with a host attached, the message below could get a real answer.
    ASSERT_FALSE(HostBridge::attached());
    EXPECT_EQ(HostBridge::send(QStringLiteral("tamberlo/url_launcher"), QStringLiteral("canLaunch")).status,
              PlatformReply::Status::NotImplemented);
}

}  // namespace
