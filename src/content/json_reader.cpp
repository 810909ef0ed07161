/*
 * Reads typed values from a parsed JSON tree by dotted path. Each typed getter looks its value up
 * through node, which calls find, checks the type, and on a mismatch records a message with fail
 * and returns a zero, false or empty value. Reading therefore carries on after an error, and one
 * pass can gather many of them. Callers must check ok() before relying on the values, since a
 * returned zero may stand for a failure.
 */
#include "content/json_reader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {

bool loadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    // With exceptions turned off, bad syntax gives a discarded value instead of throwing, so it
    // has to be tested for before use.
    out = nlohmann::json::parse(ss.str(), nullptr, false);
    if (out.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    return true;
}

std::string joinErrors(const std::vector<std::string>& errors) {
    std::string out;
    // The line break goes in front of every message but the first, so the result has none at its
    // end.
    for (auto& e : errors) out += (out.empty() ? "" : "\n") + e;
    return out;
}

// Walks one path part at a time from the root and records no error, which lets has() probe for
// optional fields. In "skins.2.name" the 2 is an index because the node reached there is an array;
// under an object the same part would be looked up as a key.
const nlohmann::json* JsonReader::find(const std::string& path) const {
    const nlohmann::json* cur = &root_;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (cur->is_array()) {
            char* endp = nullptr;
            long idx = std::strtol(part.c_str(), &endp, 10);
            // A part must be a number to its last character and inside the array: "1x", "-1" and
            // an index equal to the size all give null.
            if (part.empty() || *endp || idx < 0 || size_t(idx) >= cur->size()) return nullptr;
            cur = &(*cur)[size_t(idx)];
        } else if (cur->is_object()) {
            auto it = cur->find(part);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else {
            // A number, string, boolean or null has no children, yet the path goes on.
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return cur;
}

void JsonReader::fail(const std::string& path, const std::string& what) {
    errors_.push_back(file_ + ": field " + path + ": " + what);
}

bool JsonReader::has(const std::string& path) const { return find(path) != nullptr; }

const nlohmann::json* JsonReader::node(const std::string& path) {
    const nlohmann::json* n = find(path);
    if (!n) fail(path, "missing");
    return n;
}

float JsonReader::num(const std::string& path) {
    const nlohmann::json* n = node(path);
    if (!n) return 0;
    if (!n->is_number()) {
        fail(path, "expected a number");
        return 0;
    }
    double v = n->get<double>();
    if (!std::isfinite(v)) {
        fail(path, "expected a finite number");
        return 0;
    }
    return float(v);
}

int JsonReader::integer(const std::string& path) {
    const nlohmann::json* n = node(path);
    if (!n) return 0;
    if (!n->is_number_integer()) {
        fail(path, "expected a whole number");
        return 0;
    }
    // Range is checked in 64 bits before narrowing, so 3000000000 is reported instead of wrapping
    // to a negative int.
    int64_t v = n->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) {
        fail(path, "out of the 32-bit range");
        return 0;
    }
    return int(v);
}

bool JsonReader::boolean(const std::string& path) {
    const nlohmann::json* n = node(path);
    if (!n) return false;
    if (!n->is_boolean()) {
        fail(path, "expected true or false");
        return false;
    }
    return n->get<bool>();
}

std::string JsonReader::str(const std::string& path) {
    const nlohmann::json* n = node(path);
    if (!n) return {};
    if (!n->is_string()) {
        fail(path, "expected a string");
        return {};
    }
    return n->get<std::string>();
}

std::vector<float> JsonReader::nums(const std::string& path, size_t minCount) {
    std::vector<float> out;
    const nlohmann::json* n = node(path);
    if (!n) return out;
    if (!n->is_array()) {
        fail(path, "expected an array of numbers");
        return out;
    }
    // Each entry is read through its own path, so a bad third entry is reported as "path.2". It
    // still adds a 0, which keeps the indices and the length equal to the array's.
    for (size_t i = 0; i < n->size(); ++i) out.push_back(num(path + "." + std::to_string(i)));
    if (out.size() < minCount) fail(path, "needs at least " + std::to_string(minCount) + " entries");
    return out;
}

std::vector<int> JsonReader::ints(const std::string& path, size_t minCount) {
    std::vector<int> out;
    const nlohmann::json* n = node(path);
    if (!n) return out;
    if (!n->is_array()) {
        fail(path, "expected an array of whole numbers");
        return out;
    }
    for (size_t i = 0; i < n->size(); ++i) out.push_back(integer(path + "." + std::to_string(i)));
    if (out.size() < minCount) fail(path, "needs at least " + std::to_string(minCount) + " entries");
    return out;
}

// Zero on failure means that a loop over the count simply does nothing, while the error stays
// recorded.
size_t JsonReader::count(const std::string& path) {
    const nlohmann::json* n = node(path);
    if (!n) return 0;
    if (!n->is_array()) {
        fail(path, "expected an array");
        return 0;
    }
    return n->size();
}

eng::Vec2 JsonReader::vec2(const std::string& path) {
    auto v = nums(path);
    if (v.size() != 2) {
        // A missing field was already reported by nums; only a present one of the wrong shape gets
        // this message.
        if (has(path)) fail(path, "expected [x, y]");
        return {};
    }
    return {v[0], v[1]};
}

eng::Vec3 JsonReader::vec3(const std::string& path) {
    auto v = nums(path);
    if (v.size() != 3) {
        if (has(path)) fail(path, "expected [x, y, z]");
        return {};
    }
    return {v[0], v[1], v[2]};
}

eng::Color JsonReader::color(const std::string& path) {
    const nlohmann::json* n = node(path);
    if (!n) return {};
    if (n->is_string()) {
        std::string s = n->get<std::string>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 255, so the six-digit form is opaque.
            int v[4] = {255, 255, 255, 255};
            bool good = true;
            // Takes two digits per step after the '#': "#ffcc00" gives 255, 204 and 0 at i = 0, 2
            // and 4, and the nine-character form adds a fourth step for alpha.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int h = hex(s[i + 1]), l = hex(s[i + 2]);
                if (h < 0 || l < 0) good = false;
                v[i / 2] = h * 16 + l;
            }
            if (good) return eng::Color::rgb8(v[0], v[1], v[2], v[3]);
        }
        fail(path, "expected a colour like \"#ffcc00\"");
        return {};
    }
    auto v = nums(path);
    // Array components are passed on as they are, with no range check; three of them mean an alpha
    // of 1.
    if (v.size() == 3 || v.size() == 4) return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.f};
    fail(path, "expected a colour");
    return {};
}

}  // namespace content
