#pragma once
// The engine's precondition check. Code that is called the wrong way (an object or
// reference that must be there is null, an index is out of range, an operation comes in the
// wrong state) says so at once, naming the culprit, instead of doing nothing or crashing:
//
//   if (!TOVIK_EXPECT(parent != this, quotedPath(this) + " cannot be its own parent")) return;
//   if (!TOVIK_EXPECT_INDEX(i, pieces_.size(), "piece of the strip on " + quotedPath(gameObject())))
//       return none;
//
// The message is built only when the check fails (the index is read twice then); the line
// logged names the function and the place in the source: "misuse in GameObject::setParent
// (platform/game_object.cpp:80): "Canvas/menu" cannot be its own parent". Objects are named
// by quotedPath (game_object.h).
//
// A debug build (no NDEBUG) stops at a misuse: the line is logged, and written to stderr,
// and the program aborts, so the mistake shows where it is made. A release build logs the
// line the first time each place meets it, and the caller goes on its safe way: it returns,
// skips or clamps, as the code after the check says.
//
// Not for bad input (a file, a stored value, the command line, a script line): that is
// reported to the player or the user and handled in every build.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

// Whether a misuse stops the program (a debug build) or is logged and passed (a release).
#ifdef NDEBUG
inline constexpr bool kMisuseStops = false;
#else
inline constexpr bool kMisuseStops = true;
#endif

// Reports a misuse found in `function` (its __PRETTY_FUNCTION__) at file:line; what says
// what is wrong, naming the culprit. Debug: logs and aborts. Release: logs once for the
// place; returns false, so that TOVIK_EXPECT is false.
bool reportMisuse(const char* function, const char* file, int line, const std::string& what);

// Tests: every place may log its misuse once again.
void forgetReportedMisuses();

// Stops a debug build after `message` is logged (and on stderr); does nothing in a release.
// For checks that report their findings their own way first (the wiring check at start-up).
void stopOnMisuse(const std::string& message);

// Whether an index (of any integer type) lies in [0, size).
template <class Index>
constexpr bool indexInRange(Index index, size_t size) {
    static_assert(std::is_integral_v<Index>, "an index is an integer");
    if constexpr (std::is_signed_v<Index>)
        return index >= 0 && static_cast<std::make_unsigned_t<Index>>(index) < size;
    else
        return index < size;
}
// "index 7 (size 3)", for messages.
template <class Index>
std::string indexText(Index index, size_t size) {
    return "index " + std::to_string(index) + " (size " + std::to_string(size) + ")";
}

// The name of the function a __PRETTY_FUNCTION__ describes, without its return type,
// parameters and the engine's namespace: "GameObject::setParent".
std::string functionName(std::string_view prettyFunction);

}  // namespace eng

// True when cond holds; otherwise reports the misuse (see above) and is false.
#define TOVIK_EXPECT(cond, what) \
    (static_cast<bool>(cond) || ::eng::reportMisuse(__PRETTY_FUNCTION__, __FILE__, __LINE__, (what)))

// True when 0 <= index < size; otherwise the misuse is "<what>: index I (size N)".
#define TOVIK_EXPECT_INDEX(index, size, what)                     \
    (::eng::indexInRange((index), static_cast<size_t>(size)) ||   \
     ::eng::reportMisuse(__PRETTY_FUNCTION__, __FILE__, __LINE__, \
                         std::string(what) + ": " + ::eng::indexText((index), static_cast<size_t>(size))))
