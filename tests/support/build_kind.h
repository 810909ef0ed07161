#pragma once

// Whether this build keeps its asserts (a debug build). Where a release build reports a
// mistake, such a build asserts on it; tests of the report skip there, death tests run.
#ifdef NDEBUG
inline constexpr bool kAssertsOn = false;
#else
inline constexpr bool kAssertsOn = true;
#endif
