// The postcard: the city drawn away from the screen through a framing that holds all of it,
// with the logo, the tallest building's height and the date laid over the sky, kept as a
// PNG in postcards/ of the data folder, or in the browser handed to its share sheet (where it
// takes files) or its downloads.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/building_assembly.h"
#include "city/city_buildings.h"
#include "city/city_sharing.h"
#include "city/city_sky.h"
#include "city/city_view.h"
#include "city/postcard_frame.h"
#include "city/postcard_overlay.h"
#include "city/second_district.h"
#include "platform/data_dir.h"
#include "platform/durable_file_writer.h"
#include "platform/log.h"
#include "platform/notice.h"
#include "platform/picture.h"
#include "platform/player_files.h"
#include "platform/renderer.h"
#include "run/height_text.h"
#include "run/run_tower.h"

namespace {

constexpr int kFirstDistrictLots = 5;
constexpr float kLotHalfWidth = city::kLotSpacing / 2;
// World units shown of the forest beside the first district, and past the city's end marker.
constexpr float kForestShown = 1.5f, kEndPast = 1.f;

// Grows `box` by the world bounds of every shown renderer from `o` down.
void addShown(const eng::GameObject* o, eng::Bounds& box) {
    if (!o || !o->activeSelf()) return;
    for (const auto& c : o->components())
        if (const auto* r = dynamic_cast<const eng::Renderer*>(c.get()); r && r->enabled()) {
            const eng::Bounds b = r->worldBounds();
            box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY), std::max(box.maxX, b.maxX),
                   std::max(box.maxY, b.maxY)};
        }
    for (const eng::GameObject* ch : o->children()) addShown(ch, box);
}

// "25 December 2026".
std::string dateLine(const std::tm& t) {
    static const char* const months[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    return std::to_string(t.tm_mday) + " " + months[t.tm_mon % 12] + " " + std::to_string(t.tm_year + 1900);
}

// "tovik-city-2026-12-25-054312": the time it was made.
std::string postcardName(const std::tm& t) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &t);
    return std::string("tovik-city-") + stamp;
}

// postcards/ in the data folder, made if need be; a file name there that no postcard has.
bool postcardPath(const std::tm& t, std::string& path, std::string& why) {
    const std::string folder = eng::dataDir() + "/postcards";
    struct stat st {};
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        why = "cannot make " + folder + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = folder + " is not a folder";
        return false;
    }
    const std::string base = folder + "/" + postcardName(t);
    path = base + ".png";
    for (int n = 2; ::stat(path.c_str(), &st) == 0; ++n) path = base + "-" + std::to_string(n) + ".png";
    return true;
}

}  // namespace

void CitySharing::shareCity() {
    SoundMaker::play(Sound::click);
    const int lots = secondDistrict().city1 ? kCityLots : kFirstDistrictLots;
    const float rootX = cityBuildings().cityRoot ? cityBuildings().cityRoot->transform().position().x : 0.f;
    const float streetTop =
        (cityBuildings().cityRoot ? cityBuildings().cityRoot->transform().position().y : 0.f) +
        city::kBuildingBaseY - runTower().floorHeight / 2;
    // The open lots from the street up, and every building on them with its label; on the
    // right, the forest's edge or the city's end with its sign.
    const float cityEnd = secondDistrict().city1 && cityView().right
                              ? cityView().right->transform().position().x + kEndPast
                              : rootX + city::lotOffset(lots - 1) + kLotHalfWidth + kForestShown;
    eng::Bounds box{rootX + city::lotOffset(0) - kLotHalfWidth, streetTop, cityEnd, streetTop};
    int tallest = 0;
    for (int k = 0; k < lots; ++k) {
        const BuildingPtr& b = cityBuildings().buildings[size_t(k)];
        if (!b || !b->blocks) continue;
        tallest = std::max(tallest, int(b->blocks->size()));
        addShown(cityBuildings().buildingsObjects[size_t(k)], box);
    }
    const eng::PictureView view = city::postcardView(box, streetTop);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string heightLine = tallest > 0 ? "Tallest tower: " + heightText(tallest) : "No towers yet";
    const std::string day = dateLine(local);
    std::vector<uint8_t> png;
    std::string why;
    const bool drawn = eng::drawViewPicture(
        view,
        [this] {
            if (citySky) citySky->update();
        },
        [&](eng::DrawList& out) {
            if (postcard) postcard->draw(out, view.width, heightLine, day);
        },
        png, why);
    if (drawn && eng::playerFilesOffered()) {
        const std::string name = postcardName(local) + ".png";
        const eng::Handed handed = eng::handFile(png, name, "image/png", true);
        if (handed == eng::Handed::downloaded)
            eng::Notice::show("Your postcard is in your downloads as " + name);
        if (handed != eng::Handed::failed) return;
        why = "the browser would not take it";
    }
    std::string path;
    if (drawn && !eng::playerFilesOffered() && postcardPath(local, path, why)) {
        const eng::WriteOutcome written = eng::writeFileDurably(path, png);
        if (written.ok) {
            eng::logLine("Postcard of the city: " + path);
            eng::Notice::show("Your postcard is saved as " + path);
            return;
        }
        why = written.why;
    }
    eng::logLine("No postcard of the city: " + why);
    eng::Notice::show("Your postcard could not be made: " + why);
}
