/*
 * Keeps integer settings in memory and mirrors them to the browser's localStorage under a key
 * prefix. The constructor loads the stored values once, reads are answered from memory, and each
 * write updates memory before going to the page. If storage is absent or a write fails, the values
 * still work until the page closes.
 */
#include "platform/web/local_storage_store.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/log.h"

// clang-format off
EM_JS(int, tovik_js_storage_available, (), { return Module.tovikWeb.storageAvailable() ? 1 : 0; });
// A malloc'd UTF-8 string of "key\tvalue\n" lines; the caller frees it.
EM_JS(char*, tovik_js_storage_dump, (const char* prefix), {
    var s = Module.tovikWeb.storageDump(UTF8ToString(prefix));
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    if (p) stringToUTF8(s, p, n);
    return p;
});
EM_JS(int, tovik_js_storage_set, (const char* key, int value), {
    return Module.tovikWeb.storageSet(UTF8ToString(key), value) ? 1 : 0;
});
// clang-format on

namespace eng {

// Sets value even when it fails: "12x" gives 0 and "3000000000" gives 2147483647, both returning
// false with a reason.
bool LocalStorageStore::parse(const std::string& text, int32_t& value, std::string& why) {
    value = 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    // strtoll skips leading blanks by itself, so they are looked for separately.
    if (text.empty() || end == begin || *end != '\0' || text.find_first_of(" \t\n") != std::string::npos) {
        why = "\"" + text + "\" is not a whole number";
        return false;
    }
    constexpr long long lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (errno == ERANGE || v < lo || v > hi) {
        value = v < 0 ? int32_t(lo) : int32_t(hi);
        why = text + " is beyond 32 bits";
        return false;
    }
    value = int32_t(v);
    return true;
}

LocalStorageStore::LocalStorageStore(std::string prefix) : prefix_(std::move(prefix)) {
    if (!tovik_js_storage_available()) {
        ok_ = false;
        logLine("store: the browser gives no localStorage; settings and coins last until the page closes");
        return;
    }
    char* dump = tovik_js_storage_dump(prefix_.c_str());
    // Without memory for the dump the store starts empty, but writes still go to the page.
    if (!dump) return;
    std::string text(dump);
    std::free(dump);
    size_t at = 0;
    while (at < text.size()) {
        size_t eol = text.find('\n', at);
        if (eol == std::string::npos) eol = text.size();
        const std::string line = text.substr(at, eol - at);
        at = eol + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string key = line.substr(0, tab);
        int32_t v = 0;
        std::string why;
        if (!parse(line.substr(tab + 1), v, why))
            logLine("store: " + prefix_ + key + " in localStorage: " + why + "; it reads " +
                    std::to_string(v));
        // Stored even if parsing failed, so the key reads as the 0 or the clamped value just
        // logged.
        values_[key] = v;
    }
}

// An unknown key reads as 0 and is not added.
int32_t LocalStorageStore::getInt(const std::string& key) {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void LocalStorageStore::setInt(const std::string& key, int32_t value) {
    values_[key] = value;
    if (!ok_) return;
    if (tovik_js_storage_set((prefix_ + key).c_str(), value)) {
        writeFailing_ = false;
    } else if (!writeFailing_) {
        // Logs the first of a run of failures; a successful write rearms the message.
        writeFailing_ = true;
        logLine("store: cannot write " + prefix_ + key +
                " to localStorage (is it full?); the value lasts until the page closes");
    }
}

}  // namespace eng
