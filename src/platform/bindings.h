#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Registry of the operations that scene controls call by name, with an optional int (or
// bool as 0/1) argument; wiring in the scene data names an operation instead of code.
// Every operation says which argument it takes, so that the start-up check
// (wiring_check.h) refuses a control that passes the wrong one. The registry belongs to
// the live engine (engine_context.h).
class Bindings {
public:
    // What an operation takes from the control that calls it.
    enum class Argument {
        None,       // nothing
        Int,        // an int
        Bool,       // a bool, written 0 or 1
        IntOrNone,  // an int or nothing: the operation reads the optional itself
    };
    using Op = std::function<void(std::optional<int>)>;
    struct Operation {
        Argument argument = Argument::IntOrNone;
        Op run;
    };

    // An operation that takes no argument (one given anyway is dropped).
    static void add(const std::string& name, std::function<void()> op);
    // One that takes an int; called without one, it gets 0.
    static void addInt(const std::string& name, std::function<void(int)> op);
    // One that takes a bool; called without one, it gets false, and any int but 0 is true.
    static void addBool(const std::string& name, std::function<void(bool)> op);
    // One that reads the argument as it comes: an int, or none.
    static void add(const std::string& name, Op op);

    static bool has(const std::string& name);
    // What is wrong with a control calling `name` with `arg`: an unknown name, an argument
    // the operation does not take, a missing one, a bool that is not 0 or 1. Empty when the
    // call is right.
    static std::string misuse(const std::string& name, std::optional<int> arg);
    // An unknown name is a misuse (expect.h), and nothing runs. So is adding an operation
    // without a name or without a function (it is not added).
    static void invoke(const std::string& name, std::optional<int> arg);
    static std::vector<std::string> names();
    static void remove(const std::string& name);
    static void clear();
};

}  // namespace eng
