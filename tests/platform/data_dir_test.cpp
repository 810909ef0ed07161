/*
 * Checks which data folder is picked by default, that naming a folder creates nothing until
 * dataDir() is called, and that a folder that cannot be made is logged while its path is still
 * returned. The tests steer the code through environment variables and setDataDir, both of which
 * outlive a single test, so guards and the fixture put them back.
 */
#include "platform/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/platform_test_support.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's lifetime (nullopt unsets it).
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied before the change below, because setenv or unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

class DataDirTest : public ::testing::Test {
protected:
    // Runs before tmp is destroyed, so no later test inherits a choice inside a folder that is
    // gone.
    ~DataDirTest() override { setDataDir(""); }
    test::TempDir tmp;
    test::LogCapture capture;
};

TEST_F(DataDirTest, DefaultFollowsXdgThenHome) {
    const std::string xdg = tmp.file("xdg"), home = tmp.file("home");
    EnvVar h("HOME", home);
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    for (const Case& c : {
             Case{xdg, xdg + "/tovik"}, Case{std::nullopt, home + "/.local/share/tovik"},
             Case{"", home + "/.local/share/tovik"},              // empty: unset
             Case{"relative/dir", home + "/.local/share/tovik"},  // relative: ignored
         }) {
        // Lives for one pass, so each case starts from the variable's original state.
        EnvVar x("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(defaultDataDir(), c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }
    EXPECT_FALSE(fs::exists(xdg));  // asking for the default creates nothing
    EXPECT_FALSE(fs::exists(home));
}

TEST_F(DataDirTest, CreatedOnFirstUse) {
    EnvVar x("XDG_DATA_HOME", tmp.file("xdg"));
    setDataDir("");
    EXPECT_EQ(dataDir(), tmp.file("xdg") + "/tovik");
    EXPECT_TRUE(fs::is_directory(dataDir()));

    const std::string custom = tmp.file("a/b/c");
    setDataDir(custom);
    EXPECT_FALSE(fs::exists(custom));
    EXPECT_EQ(dataDir(), custom);
    EXPECT_TRUE(fs::is_directory(custom));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(DataDirTest, FolderThatCannotBeMadeIsLogged) {
    const std::string blocker = tmp.file("file");
    // A regular file cannot have children, so making a folder below it must fail.
    std::ofstream(blocker) << "not a folder";
    setDataDir(blocker + "/tovik");
    EXPECT_EQ(dataDir(), blocker + "/tovik");
    EXPECT_EQ(capture.matching({"data dir", blocker}).size(), 1u);
}

}  // namespace
}  // namespace eng
