#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math.h"

namespace content {

// Reads typed values out of the scene data, collecting an error naming the field and the
// file for every missing or mistyped value (there are no silent defaults).
// Reads and parses a JSON file; false with a message naming the file.
bool loadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
// Joins the reader's errors into one message, a line each.
std::string joinErrors(const std::vector<std::string>& errors);

class JsonReader {
public:
    JsonReader(const nlohmann::json& root, std::string file) : root_(root), file_(std::move(file)) {}

    // Path of object keys separated by dots, e.g. "run.speed".
    const nlohmann::json* node(const std::string& path);
    bool has(const std::string& path) const;
    float num(const std::string& path);
    int integer(const std::string& path);
    bool boolean(const std::string& path);
    std::string str(const std::string& path);
    eng::Vec2 vec2(const std::string& path);
    eng::Vec3 vec3(const std::string& path);
    eng::Color color(const std::string& path);  // "#rrggbb", "#rrggbbaa" or [r,g,b,a] in 0..1
    std::vector<float> nums(const std::string& path, size_t minCount = 0);
    std::vector<int> ints(const std::string& path, size_t minCount = 0);
    size_t count(const std::string& path);  // length of an array
    void fail(const std::string& path, const std::string& what);

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& file() const { return file_; }

private:
    const nlohmann::json* find(const std::string& path) const;
    const nlohmann::json& root_;
    std::string file_;
    std::vector<std::string> errors_;
};

}  // namespace content
