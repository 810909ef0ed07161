/*
 * Carries out the two city commands without starting a game: each judges its input first, then
 * writes, prints one line and returns an exit status. Export checks the saved city and copies its
 * bytes to the named file. Import reads the given file, takes the data folder's lock, keeps the
 * present city aside, and only then writes the new one and opens the second district if needed.
 * That order lets an early failure leave the saved city as it was.
 */
#include "app/lib/city_commands.h"

#include <cstdio>
#include <string>

#include "app/lib/data_folder.h"
#include "app/lib/error_line.h"
#include "app/lib/headless_driver.h"
#include "content/art/city_art.h"
#include "platform/data_dir.h"
#include "platform/data_dir_lock.h"
#include "platform/durable_file_writer.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "saved/city_transfer.h"
#include "saved/keys.h"
#include "saved/nrbf_writer.h"
#include "saved/save_system.h"

namespace app {

namespace {

// The styles the game draws: a city with another style is one it cannot show.
constexpr int kStyles = art::CityArt::kStyles;

// The line break is added after the text has gone through printable(), so it is not subject to
// that conversion.
void printLine(const std::string& text) {
    const std::string line = eng::printable(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int exportCity(const Options& options) {
    eng::setLogToStderr(false);  // the one line below says what happened
    if (!options.dataDir.empty()) eng::setDataDir(options.dataDir);
    std::vector<uint8_t> bytes;
    City city{};
    std::string why;
    // One call fills both results: bytes is what gets written, while city serves only to count the
    // buildings for the message.
    if (!CityTransfer::savedFile(kStyles, bytes, city, why)) {
        printErrorLine("the saved city " + SaveSystem::path() + " cannot be exported: " + why);
        return kExitUsage;
    }
    const eng::WriteOutcome written = eng::writeFileDurably(options.exportCity, bytes);
    if (!written.ok) {
        printErrorLine("cannot export the city to " + eng::quoted(options.exportCity, 200) + ": " +
                       written.why);
        return kExitFailed;
    }
    printLine("Exported " +
              (CityTransfer::buildingCount(city) ? "a city of " + CityTransfer::buildingsText(city)
                                                 : std::string("an empty city")) +
              " to " + options.exportCity);
    return kExitOk;
}

int importCity(const Options& options) {
    eng::setLogToStderr(false);
    // The file is judged before the data folder is touched: a refusal leaves it as it was.
    CityReadResult read = CityTransfer::readFile(options.importCity, kStyles);
    if (!read.ok()) {
        printErrorLine(eng::quoted(options.importCity, 200) + " is no city the game can use: " + read.error +
                       "; nothing was changed");
        return kExitUsage;
    }
    // The lock is a local of the whole function, so it lasts until the return, past the last write
    // to the data folder.
    eng::DataDirLock lock;
    if (!takeDataFolder(options.dataDir, lock)) return kExitUsage;
    std::string why;
    if (!CityTransfer::keepBeforeImport(why)) {
        printErrorLine("cannot keep the city as it was: " + why + "; nothing was imported");
        return kExitFailed;
    }
    // The city is encoded anew from what the reader understood; the bytes of the imported file are
    // not copied.
    const eng::WriteOutcome written = eng::writeFileDurably(SaveSystem::path(), writeCity(*read.city));
    if (!written.ok) {
        printErrorLine("cannot save the imported city: " + written.why + "; the city is as it was");
        return kExitFailed;
    }
    std::string district;
    // This comes after the city is saved, so a failed import never opens the district. The store
    // is closed at the end of this block, before persistDataDir() runs.
    if (CityTransfer::usesSecondDistrict(*read.city)) {
        eng::SqliteStore store(eng::dataDir() + "/prefs.db");  // the game's own store
        // The message mentions the district only when this import opened it; a district already
        // open is left alone.
        if (store.getInt(keys::city1) != 1) {
            store.setInt(keys::city1, 1);
            district = "; the second district is open";
        }
    }
    eng::persistDataDir();
    printLine("Imported " + CityTransfer::buildingsText(*read.city) + " from " + options.importCity +
              " (the city before is kept as " + CityTransfer::beforeImportPath() + ")" + district);
    return kExitOk;
}

}  // namespace app
