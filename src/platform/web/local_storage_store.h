#pragma once
#include <map>
#include <string>

#include "platform/key_value_store.h"

namespace eng {

// The key-value store of the web build: the page's localStorage, one entry per key under
// "<prefix><key>" holding the value in decimal. Every entry is read once when the store is
// made; each write goes to localStorage at once. An entry that is not a whole number reads
// 0 and one beyond 32 bits reads clamped, each with a log line. Without localStorage
// (blocked by the browser) the store says so in the log and keeps its values for the
// session (ok() is false); a write that fails (storage full) is logged once until writes
// work again, and its value too lasts for the session.
class LocalStorageStore : public KeyValueStore {
public:
    explicit LocalStorageStore(std::string prefix = "tovik.");

    int32_t getInt(const std::string& key) override;
    void setInt(const std::string& key, int32_t value) override;
    std::map<std::string, int32_t> all() override { return values_; }
    bool ok() const { return ok_; }

    // Parses a stored value; false (with `value` 0 or clamped and `why` set) when it is
    // not a plain 32-bit decimal number.
    static bool parse(const std::string& text, int32_t& value, std::string& why);

private:
    std::string prefix_;
    std::map<std::string, int32_t> values_;
    bool ok_ = true;
    bool writeFailing_ = false;
};

}  // namespace eng
