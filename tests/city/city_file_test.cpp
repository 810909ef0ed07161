// The city file controls where the platform offers files (the browser; here a stand-in for
// its downloads and file picker): the saved file goes out, a picked city is asked about and
// then replaces the city, and a file the reader cannot use changes nothing.
#include <filesystem>

#include "city/city_buildings.h"
#include "city/city_sharing.h"
#include "city/city_test_support.h"
#include "city/second_district.h"
#include "platform/notice.h"
#include "platform/player_files.h"
#include "saved/city_transfer.h"
#include "saved/nrbf_writer.h"
#include "support/screen_checks.h"
#include "ui/shown.h"

namespace citytest {
namespace {

namespace fs = std::filesystem;

// Reads a whole fixture file into a byte vector. A file that cannot be opened gives an empty
// vector rather than a failure here, so a missing fixture only shows up in the checks that follow.
std::vector<uint8_t> fixture(const std::string& name) {
    const std::string bytes = readBytes(std::string(TOVIK_SOURCE_DIR) + "/tests/fixtures/" + name);
    return {bytes.begin(), bytes.end()};
}

// Stands in for the platform's file hand-over. What the game sends out is recorded in `handed`,
// and what it asks for is kept in `accepted` and `chosen` until a test answers. Both callbacks
// capture `this`, so they must not outlive the test object.
class CityFiles : public CityFixture {
protected:
    void SetUp() override {
        eng::PlayerFiles files;
        // Records the call and reports a download, which is the outcome that the "in your
        // downloads" message is checked against.
        files.hand = [this](const std::vector<uint8_t>& bytes, const std::string& name,
                            const std::string& type, bool share) {
            handed.push_back({bytes, name, type, share});
            return eng::Handed::downloaded;
        };
        // Keeps the callback instead of calling it, so the test decides when the player has chosen
        // a file and with which bytes.
        files.pick = [this](const std::string& accept, eng::PlayerFiles::Chosen c) {
            accepted = accept;
            chosen = std::move(c);
        };
        // Installed before the base set-up so that files are already offered when the scene is
        // built: without them the sound menu has no city file buttons.
        eng::setPlayerFiles(files);
        CityFixture::SetUp();
    }
    void TearDown() override {
        CityFixture::TearDown();
        // Withdrawn once the scene is down. Left in place, the callbacks would point at a
        // destroyed fixture, and the last test here, which needs no files on offer, would find
        // some.
        eng::setPlayerFiles({});
    }

    // The player picks a file with these bytes through "Load city file".
    void load(const std::vector<uint8_t>& bytes, const std::string& name = "city.fun") {
        press("openSoundMenu");
        press("loadCityFile");
        // A fatal check ends only this helper, not the calling test, so the caller's own checks
        // still run after a failure here.
        ASSERT_TRUE(chosen) << "the file picker was opened";
        // Empties `chosen` before calling, so a later load() passes the check above only if the
        // picker was opened again, not on a callback left over from the last time.
        eng::PlayerFiles::Chosen c = std::exchange(chosen, nullptr);
        c(bytes, name);
        step(2);
    }
    bool asking() { return isShown(citySharing().importDialog); }
    // The message told last (the notice shows one at a time; the others wait their turn).
    static std::string lastTold() {
        const std::vector<std::string> waiting = eng::Notice::waiting();
        return waiting.empty() ? eng::Notice::current() : waiting.back();
    }
    // Goes through saveFile(), which first finishes the saves under way, so the bytes compared are
    // those of a completed save. A file that is not there reads as an empty string.
    std::string onDisk() { return readBytes(saveFile()); }

    struct Handed {
        std::vector<uint8_t> bytes;
        std::string name, type;
        bool share;
    };
    std::vector<Handed> handed;
    std::string accepted;
    eng::PlayerFiles::Chosen chosen;
};

TEST_F(CityFiles, TheFileButtonsStandInTheMenusBoxBesideTheSwitches) {
    bootWith(City{});
    press("openSoundMenu");
    eng::GameObject* box = engine->scene().find("soundMenuBox");
    ASSERT_NE(box, nullptr);
    const eng::Rect b = box->getComponent<eng::RectTransform>()->screenRect();
    const eng::Rect screen{0, 0, float(eng::Screen::width), float(eng::Screen::height)};
    // Shared edges count as inside. As the box itself is checked against the screen, whatever lies
    // inside the box is on the screen too.
    auto inside = [](const eng::Rect& r, const eng::Rect& in) {
        return r.x >= in.x && r.y >= in.y && r.x + r.w <= in.x + in.w && r.y + r.h <= in.y + in.h;
    };
    EXPECT_TRUE(inside(b, screen));
    for (const char* name : {"saveCityFileButton", "loadCityFileButton", "muteMusicSwitch",
                             "muteAllSoundEffectsSwitch", "muteClickSoundSwitch"}) {
        eng::GameObject* o = engine->scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(inside(o->getComponent<eng::RectTransform>()->screenRect(), b)) << name;
        // Being in the right place is not enough: a button could be covered by something else and
        // still pass the check on its rectangle.
        EXPECT_TRUE(screens::takesTap(o)) << name;
    }
    // The close button stands on the menu's top right corner, clear of the file buttons.
    const eng::Rect close =
        engine->scene().find("soundMenuClose")->getComponent<eng::RectTransform>()->screenRect();
    EXPECT_NEAR(close.x + close.w / 2, b.x + b.w, 40.f);
    for (const char* name : {"saveCityFileButton", "loadCityFileButton"}) {
        const eng::Rect r = engine->scene().find(name)->getComponent<eng::RectTransform>()->screenRect();
        // Two rectangles overlap only if their spans overlap on both axes, so a gap on one axis is
        // enough and touching edges count as clear.
        EXPECT_FALSE(close.x < r.x + r.w && r.x < close.x + close.w && close.y < r.y + r.h &&
                     r.y < close.y + close.h)
            << name;
    }
    // The settings button over the dimmer still closes it.
    EXPECT_TRUE(screens::takesTap(engine->scene().find("soundMenuToggle")));
}

TEST_F(CityFiles, SaveCityFileHandsTheSavedFileToTheDownloads) {
    City c{};
    c[1] = makeBuilding(1, 0, 6);
    bootWith(c);
    press("openSoundMenu");
    press("saveCityFile");
    ASSERT_EQ(handed.size(), 1u);
    // Reading the file also waits for pending saves, so none can put the file back after it is
    // removed further down.
    const std::string file = onDisk();
    EXPECT_EQ(std::string(handed[0].bytes.begin(), handed[0].bytes.end()), file);
    EXPECT_EQ(handed[0].name, "tovik-city.fun");
    EXPECT_FALSE(handed[0].share) << "a city file is downloaded, not shared";
    EXPECT_EQ(lastTold(), "Your city is in your downloads as tovik-city.fun");

    // A file that does not hold the city on the screen (gone here): the city as it stands.
    fs::remove(saveFile());
    // The menu is still open, so one press is enough. With no file to copy, the city in memory has
    // to be written out, and must give the same bytes as the copy read earlier.
    press("saveCityFile");
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(std::string(handed[1].bytes.begin(), handed[1].bytes.end()), file);
}

TEST_F(CityFiles, APickedCityIsAskedAboutThenReplacesTheCity) {
    City c{};
    c[1] = makeBuilding(1, 0, 6);
    bootWith(c);
    // Kept for two comparisons: the file must be unchanged while the question is open, and the
    // backup made by the import must equal it.
    const std::string before = onDisk();
    const std::vector<uint8_t> file = fixture("city_transfer/both_districts.fun");
    load(file);
    EXPECT_NE(accepted.find(".fun"), std::string::npos);
    ASSERT_TRUE(asking());
    EXPECT_EQ(citySharing().importText->text(),
              "Replace your city of 1 building with the city of 10 buildings in the file?");
    EXPECT_EQ(onDisk(), before) << "nothing changes before the answer";

    press("replaceCity");
    // Replacing starts the scene again, so the checks below need a few frames to pass and read the
    // new scene's objects.
    step(3);
    EXPECT_FALSE(asking());
    EXPECT_EQ(CityTransfer::buildingCount(cityBuildings().buildings), 10)
        << "the scene started again on the new city";
    EXPECT_TRUE(secondDistrict().city1) << "its second district is open";
    // The district has to be open in the store as well as in the running scene, or it would be
    // closed again at the next start.
    EXPECT_EQ(store().getInt(keys::city1), 1);
    for (int k = 0; k < kCityLots; ++k) EXPECT_NE(cityBuildings().buildingsObjects[size_t(k)], nullptr) << k;
    SaveSystem::finishSaving();
    const CityReadResult read = readCity(file.data(), file.size(), 4);
    ASSERT_TRUE(read.ok());
    // The expected bytes come from reading the picked file and writing it again. Comparing with
    // the picked bytes themselves would demand that they were encoded just as this writer does it.
    const std::vector<uint8_t> saved = writeCity(*read.city);
    EXPECT_EQ(onDisk(), std::string(saved.begin(), saved.end())) << "saved as the game writes a city";
    // The old city survives as a copy, byte for byte what was on disk before the import.
    EXPECT_EQ(readBytes(CityTransfer::beforeImportPath()), before);
    EXPECT_EQ(lastTold(), "Your new city came in: 10 buildings.");
}

TEST_F(CityFiles, ARefusedFileOrANoChangesNothing) {
    City c{};
    c[2] = makeBuilding(2, 1, 9);
    bootWith(c);
    const std::string before = onDisk();
    std::vector<uint8_t> damaged = fixture("nrbf/one_lot.fun");
    // Overwrites the eight bytes at 0x60 to 0x67 and leaves the length alone, so this case differs
    // from the next one, which is cut off after 100 bytes.
    for (size_t i = 0x60; i < 0x68; ++i) damaged[i] = 0xEE;
    const std::vector<uint8_t> whole = fixture("nrbf/one_lot.fun");
    const struct {
        std::vector<uint8_t> bytes;
        std::string says;
    } refused[] = {
        {damaged, ""},
        {std::vector<uint8_t>(whole.begin(), whole.begin() + 100), ""},
        {{}, "the file is empty or could not be read"},
        {fixture("city_transfer/one_building.fun"), "not an array of Building"},
        {fixture("nrbf/full.fun"), "style 4 is outside 0..3"},
    };
    // Each file is offered under a picture's name, which the message must quote.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.says);
        load(r.bytes, "holiday.png");
        EXPECT_FALSE(asking());
        const std::string told = lastTold();
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with these words.
        EXPECT_EQ(told.rfind("'holiday.png' holds no city the game can use: ", 0), 0u) << told;
        EXPECT_NE(told.find(r.says), std::string::npos) << told;
        EXPECT_NE(told.find("Your city is as it was."), std::string::npos) << told;
        press("openSoundMenu");  // closes it again
    }
    // A city the player decides against.
    load(fixture("city_transfer/both_districts.fun"));
    ASSERT_TRUE(asking());
    press("closeImportDialog");
    EXPECT_FALSE(asking());
    // As many frames as the accepted import is given to restart the scene, so a replacement that
    // went ahead in spite of the answer would show by now.
    step(3);
    EXPECT_EQ(CityTransfer::buildingCount(cityBuildings().buildings), 1);
    EXPECT_NE(cityBuildings().buildings[2], nullptr);
    EXPECT_FALSE(secondDistrict().city1);
    EXPECT_EQ(onDisk(), before);
    // The backup belongs to an accepted import. Neither a refused file nor a declined city may
    // leave one.
    EXPECT_FALSE(fs::exists(CityTransfer::beforeImportPath()));
}

// Where no files are offered (the desktop), the sound menu is as it always was.
TEST_F(GameFixture, WithoutPlayerFilesTheSoundMenuHasNoCityFileButtons) {
    press("openSoundMenu");
    // Shows that the menu did open, so the missing buttons below are not missing just because
    // nothing is shown.
    EXPECT_NE(shownButton("muteMusic"), nullptr);
    EXPECT_EQ(shownButton("saveCityFile"), nullptr);
    EXPECT_EQ(shownButton("loadCityFile"), nullptr);
    EXPECT_EQ(citySharing().importDialog, nullptr);
}

}  // namespace
}  // namespace citytest
