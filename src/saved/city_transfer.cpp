/*
 * Reads the saved city or a chosen city file into memory, and sets a copy of the save aside before
 * an import. File access goes through readWhole, whose result keeps a missing file apart from an
 * unreadable one: a missing save counts as an empty city, while a missing import file is an error.
 * The two methods that read the save call SaveSystem::finishSaving() first. Failures come back as
 * text for the caller to show.
 */
#include "saved/city_transfer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/durable_file_writer.h"
#include "saved/nrbf_writer.h"
#include "saved/save_system.h"

namespace {

// As the save file allows: more than any city the game can build.
constexpr long kMaxCityFile = 256L * 1024 * 1024;
// The second district's first lot.
constexpr int kSecondDistrict = 5;

// Callers must stop on failed: treating it like missing would pass off an unreadable city as an
// empty one.
enum class Got { missing, failed, read };

// The whole of a regular file; `why` says what failed.
Got readWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // Copied at once, since later library calls may change errno.
        const int error = errno;
        why = std::strerror(error);
        return error == ENOENT ? Got::missing : Got::failed;
    }
    Got got = Got::failed;
    struct stat st {};
    // Asks the open handle, not the path, so the checks apply to the very file that is read even
    // if the path is replaced meanwhile.
    if (::fstat(::fileno(f), &st) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
    } else if (st.st_size > kMaxCityFile) {
        why = "it is " + std::to_string(st.st_size) + " bytes long, more than a city can take";
    } else {
        bytes.resize(size_t(st.st_size));
        // For a size of 100, a count of 90 means the file shrank, and a 101st byte from fgetc
        // means it grew. An empty file passes as read with no bytes.
        const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
        if (std::ferror(f))
            why = std::strerror(errno);
        else if (n != bytes.size() || std::fgetc(f) != EOF)
            why = "it changed while it was read";
        else
            got = Got::read;
    }
    std::fclose(f);
    return got;
}

}  // namespace

std::string CityTransfer::beforeImportPath() { return SaveSystem::path() + ".before-import"; }

// On failure city is left as it was, but bytes may already be filled.
bool CityTransfer::savedFile(int styleCount, std::vector<uint8_t>& bytes, City& city, std::string& why) {
    SaveSystem::finishSaving();
    bytes.clear();
    const Got got = readWhole(SaveSystem::path(), bytes, why);
    if (got == Got::missing) {
        city = City{};
        // Keeps bytes and city in agreement when there is no save yet.
        bytes = writeCity(city);
        return true;
    }
    if (got == Got::failed) return false;
    CityReadResult read = readCity(bytes.data(), bytes.size(), styleCount);
    if (!read.ok()) {
        why = read.error;
        return false;
    }
    city = std::move(*read.city);
    return true;
}

CityReadResult CityTransfer::readFile(const std::string& path, int styleCount) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (readWhole(path, bytes, why) != Got::read) return CityReadResult{std::nullopt, why};
    if (bytes.empty()) return CityReadResult{std::nullopt, "the file is empty"};
    return readCity(bytes.data(), bytes.size(), styleCount);
}

// Copies the raw bytes without parsing them, so even a save that readCity would refuse is kept.
bool CityTransfer::keepBeforeImport(std::string& why) {
    SaveSystem::finishSaving();
    std::vector<uint8_t> bytes;
    const Got got = readWhole(SaveSystem::path(), bytes, why);
    if (got == Got::failed) {
        why = "the city file " + SaveSystem::path() + " cannot be read (" + why + ")";
        return false;
    }
    if (got == Got::missing) bytes = writeCity(City{});
    const eng::WriteOutcome written = eng::writeFileDurably(beforeImportPath(), bytes);
    if (!written.ok) why = written.why;
    return written.ok;
}

int CityTransfer::buildingCount(const City& city) {
    return int(std::count_if(city.begin(), city.end(), [](const BuildingPtr& b) { return b != nullptr; }));
}

std::string CityTransfer::buildingsText(const City& city) {
    const int n = buildingCount(city);
    return std::to_string(n) + (n == 1 ? " building" : " buildings");
}

// A null entry is an empty lot; only lots 5 to 9 are looked at.
bool CityTransfer::usesSecondDistrict(const City& city) {
    return std::any_of(city.begin() + kSecondDistrict, city.end(),
                       [](const BuildingPtr& b) { return b != nullptr; });
}
