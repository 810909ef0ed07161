#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Registry of the operations that scene controls call by name, with an optional int (or
// bool as 0/1) argument; wiring in the scene data names an operation instead of code.
class Bindings {
public:
    using Op = std::function<void(std::optional<int>)>;
    static void add(const std::string& name, Op op);
    static bool has(const std::string& name);
    // Unknown names are logged and ignored.
    static void invoke(const std::string& name, std::optional<int> arg);
    static std::vector<std::string> names();
    static void clear();
};

}  // namespace eng
