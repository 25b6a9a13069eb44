/*
 * Tests how the host turns a raw command line into the application's arguments: the program name
 * is dropped, and each remaining word is converted to text with a length limit.
 */
#include "host_startup.h"
#include "os/command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ArgumentsCase {
    const char* name;
    QByteArray commandLine;  // as the kernel keeps it: words ending in NUL
    QList<QByteArray> expected;
};

std::ostream& operator<<(std::ostream& out, const ArgumentsCase& c) { return out << c.name; }

class ArgumentsFromCommandLine : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsFromCommandLine, DropsTheProgramNameAndKeepsPositions) {
    const ArgumentsCase& c = GetParam();
    EXPECT_EQ(argumentsFromCommandLine(c.commandLine), c.expected);
}

// Ends every word with a NUL, the last one too, so an empty argument shows up as two NULs in a
// row.
QByteArray words(std::initializer_list<QByteArray> list) {
    QByteArray line;
    for (const QByteArray& word : list) line += word + '\0';
    return line;
}

// Bad text becomes an empty argument and is not dropped, so later arguments keep their positions.
// The byte FF never occurs in UTF-8, and ED A0 80 would encode a lone surrogate, which UTF-8
// forbids.
INSTANTIATE_TEST_SUITE_P(Host, ArgumentsFromCommandLine, ::testing::Values(
    ArgumentsCase{"UnreadableCommandLineGivesNoArguments", QByteArray(), {}},
    ArgumentsCase{"ProgramNameIsNeverAnArgument", words({"/opt/tamberlo/tamberlo"}), {}},
    ArgumentsCase{"SpacesAndNonAsciiSurviveInOrder", words({"tamberlo", "a", "b c", "\xC3\xBC"}),
                  {"a", "b c", "\xC3\xBC"}},
    ArgumentsCase{"EmptyArgumentKeepsItsPlace", words({"tamberlo", "a", "", "b"}), {"a", "", "b"}},
    ArgumentsCase{"InvalidTextBecomesEmptyInItsPlace", words({"tamberlo", "a", "\xFF", "b"}), {"a", "", "b"}},
    ArgumentsCase{"EncodedSurrogateIsNotText", words({"tamberlo", "\xED\xA0\x80"}), {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArgumentToUtf8, CutsAtTheLongestArgumentTheCommandLineAllows) {
    // An x is one byte and one UTF-16 unit, so the byte count can be compared with the limit in
    // units.
    const QByteArray longArgument(os::maxArgumentUnits + 10, 'x');
    EXPECT_EQ(os::argumentToUtf8(longArgument).size(), os::maxArgumentUnits);
}

TEST(ArgumentToUtf8, PairCutInHalfAtTheLimitGivesEmpty) {
    // U+1F600 takes two UTF-16 code units; the limit falls between them.
    const QByteArray argument = QByteArray(os::maxArgumentUnits - 1, 'x') + "\xF0\x9F\x98\x80";
    EXPECT_TRUE(os::argumentToUtf8(argument).isEmpty());
}

}  // namespace
