#pragma once
// Checks a misuse of the engine's preconditions (platform/expect.h) in either kind of
// build: a debug build must stop at it with its message; a release build must log the
// message once and go on its safe way, which `after` checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/expect.h"
#include "platform/platform_test_support.h"

// `message` as a death test's (POSIX extended) regular expression that matches it literally.
inline std::string literalPattern(const std::string& message) {
    std::string out;
    for (char c : message) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// `misuse` must be reported with a line that holds `message`; `after` runs once the release
// build has gone on (it checks the safe way on). Use from a test whose suite is a *DeathTest.
inline void expectMisuse(
    const std::function<void()>& misuse, const std::string& message,
    const std::function<void()>& after = [] {}) {
    SCOPED_TRACE(message);
    if (eng::kMisuseStops) {
        EXPECT_DEATH(misuse(), "misuse in .*" + literalPattern(message));
        return;
    }
    eng::test::LogCapture log;
    eng::forgetReportedMisuses();  // each case is said, whichever case met its place before
    misuse();
    EXPECT_EQ(log.matching({"misuse in ", message}).size(), 1u) << testing::PrintToString(log.lines());
    after();
}
