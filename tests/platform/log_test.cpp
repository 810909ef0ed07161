/*
 * Checks that logLine delivers one line to a sink callback, a file and stderr, and that text is
 * escaped on the way. The outputs are process-wide settings, so one test's choice outlives it
 * unless it is undone. The fixture captures lines through a sink and puts log files in a temporary
 * folder, and tests compare what the capture holds with what is read back from disk. A test that
 * installs its own sink displaces the capture from then on.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform_test_support.h"

namespace eng {
namespace {

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the log file is let go while
    // its folder still exists, and the next test starts with no file.
    ~LogTest() override { setLogFile(""); }
    test::TempDir dir;
    test::LogCapture capture;
};

TEST_F(LogTest, SinkGetsEachLineAsWrittenUntilRemoved) {
    logLine("first line");
    logLine("");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"first line", ""}));

    std::vector<std::string> mine;
    // The sink holds a reference to a local vector, so it has to be removed before the test
    // returns.
    setLogSink([&](const std::string& l) { mine.push_back(l); });
    logLine("to mine");
    setLogSink(nullptr);
    logLine("to nobody");
    EXPECT_EQ(mine, std::vector<std::string>{"to mine"});
}

TEST_F(LogTest, FileIsAppendedAndEachLineIsOnDiskAtOnce) {
    const std::string path = dir.file("tovik.log");
    // The temporary stream is closed at the end of this statement, so the old line is on disk
    // before the log opens the file.
    std::ofstream(path) << "from last time\n";

    setLogFile(path);
    logLine("one");
    // Read while the log still holds the file open: the line must already be there.
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"from last time", "one"}));
    logLine("two");
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"from last time", "one", "two"}));

    const std::string other = dir.file("other.log");
    setLogFile(other);
    logLine("three");
    setLogFile("");
    logLine("four");
    // Still three lines: changing the file ended writes to the first one, and the empty path ended
    // writes to the second.
    EXPECT_EQ(readLines(path).size(), 3u);
    EXPECT_EQ(readLines(other), std::vector<std::string>{"three"});
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
    const std::string path = dir.file("no-such-folder/tovik.log");
    setLogFile(path);
    ASSERT_EQ(capture.matching({path}).size(), 1u);
    logLine("still logging");
    EXPECT_EQ(capture.lines().back(), "still logging");
}

TEST_F(LogTest, StderrCanBeSwitchedOff) {
    // Set explicitly because this setting persists between tests, and some of them leave it off.
    setLogToStderr(true);
    ::testing::internal::CaptureStderr();
    logLine("visible");
    setLogToStderr(false);
    logLine("hidden");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "visible\n");
}

TEST_F(LogTest, SinkThatLogsDoesNotDeadlockOrRecurse) {
    const std::string path = dir.file("tovik.log");
    setLogFile(path);
    std::vector<std::string> seen;
    // The nested logLine must reach the file but not this sink again; otherwise each call would
    // trigger another without end.
    setLogSink([&](const std::string& l) {
        seen.push_back(l);
        logLine("while handling: " + l);
    });
    logLine("outer");
    setLogSink(nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"outer"});
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"outer", "while handling: outer"}));
}

TEST_F(LogTest, LinesFromTwoThreadsStayWholeAndInOrder) {
    const std::string path = dir.file("tovik.log");
    setLogFile(path);
    constexpr int kLines = 2000;
    auto writer = [](char who) {
        for (int i = 0; i < kLines; ++i) logLine(std::string(40, who) + " " + std::to_string(i));
    };
    std::thread worker(writer, 'w');
    writer('m');
    worker.join();

    for (const std::vector<std::string>& lines : {capture.lines(), readLines(path)}) {
        ASSERT_EQ(lines.size(), size_t(2 * kLines));
        int next[2] = {0, 0};
        for (const std::string& line : lines) {
            // Lines of the two threads may interleave freely, so each has its own counter: w 0, m
            // 0, w 1 passes, while w 1 ahead of w 0 fails.
            const int who = line[0] == 'w' ? 0 : 1;
            EXPECT_EQ(line, std::string(40, line[0]) + " " + std::to_string(next[who]++));
        }
        EXPECT_EQ(next[0], kLines);
        EXPECT_EQ(next[1], kLines);
    }
}

TEST_F(LogTest, OutsideTextIsShownWithItsControlsEscaped) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"plain words, été, ★", "plain words, été, ★"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"two\nlines\tand\r", "two\\nlines\\tand\\r"},
        {std::string("nul\0cut", 7), "nul\\x00cut"},
        {"\x7f and \xc2\x9b", "\\x7f and \\u{009b}"},  // DEL, a C1 control
        {"\xef\xbb\xbfmark \xe2\x80\x8b \xe2\x80\xae", "\\u{feff}mark \\u{200b} \\u{202e}"},  // invisible
        {"\xff\xc3 \xed\xa0\x80 \xc0\xaf", "\\xff\\xc3 \\xed\\xa0\\x80 \\xc0\\xaf"},          // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
    EXPECT_EQ(eng::quoted("ok"), "'ok'");
    EXPECT_EQ(eng::quoted(std::string(2000000, '7')), "'" + std::string(40, '7') + "...' (2000000 bytes)");
    // Cut between characters, never inside one.
    EXPECT_EQ(eng::quoted(std::string(39, 'a') + "ééé"), "'" + std::string(39, 'a') + "...' (45 bytes)");
}

TEST_F(LogTest, LinesNeverCarryControlCharacters) {
    const std::string path = dir.file("tovik.log");
    setLogFile(path);
    logLine("title \x1b]0;owned\x07 and\nmore");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"title \\x1b]0;owned\\x07 and\\nmore"});
    // With the newline escaped, one logLine call stays one line in the file.
    EXPECT_EQ(readLines(path), capture.lines());
}

TEST_F(LogTest, TheFileRollsOverAtOneMebibyteKeepingOnePreviousFile) {
    const std::string path = dir.file("tovik.log"), previous = path + ".1";
    // These 1001 bytes count towards the limit, so the size already on disk matters and not just
    // what this run writes.
    std::ofstream(path) << std::string(1000, 'o') << "\n";  // from an earlier start
    setLogToStderr(false);
    setLogFile(path);
    const std::string line(99, 'x');  // 100 bytes with its newline
    for (int i = 0; i < 10475; ++i) logLine(line);
    EXPECT_FALSE(std::filesystem::exists(previous));  // 1,048,501 bytes: one more line is too many
    // This line would bring the file to 1,048,601 bytes, over 1,048,576, so it starts the new file
    // instead.
    logLine(line);
    ASSERT_TRUE(std::filesystem::exists(previous));
    EXPECT_EQ(std::filesystem::file_size(previous), 1001u + 10475u * 100u);
    EXPECT_EQ(readLines(previous).front(), std::string(1000, 'o'));
    EXPECT_EQ(readLines(path), std::vector<std::string>{line});

    // These lines take 94 to 98 bytes each, about 1.07 million in total, enough for exactly one
    // more rollover.
    for (int i = 0; i < 11000; ++i) logLine("second " + std::to_string(i) + std::string(85, 'y'));
    EXPECT_LE(std::filesystem::file_size(path), size_t(1) << 20);
    EXPECT_EQ(readLines(previous).front(), line) << "only the one previous file is kept";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names.size(), 2u);
}

}  // namespace
}  // namespace eng
