/*
 * Checks that a shared file's name stays a single path part: slashes and backslashes become
 * underscores, and a leading dot gets an underscore before it.
 */
#include <gtest/gtest.h>

#include "platform/host_services.h"

TEST(SharedFileDiskName, SlashInTheNumberCannotLeaveTheFolder) {
    EXPECT_EQ(HostServices::diskFileName(QStringLiteral("A/12_Cash.pdf")), "A_12_Cash.pdf");
    EXPECT_EQ(HostServices::diskFileName(QStringLiteral("..\\x.pdf")), "_.._x.pdf");
    EXPECT_EQ(HostServices::diskFileName(QStringLiteral("../../etc.pdf")), "_.._.._etc.pdf");
    EXPECT_EQ(HostServices::diskFileName(QStringLiteral("INV-7_Ravi_Kumar.pdf")), "INV-7_Ravi_Kumar.pdf");
}
