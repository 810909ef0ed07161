#pragma once
// Shared by the save file tests and the benchmark: the cities of the reference files
// (built by the same rule as tests/fixtures/nrbf/CityFixture.cs), the canonical text dump
// that the fixture program prints, and a builder for hand-made streams.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "saved/building.h"

namespace savetest {

#ifdef TOVIK_SOURCE_DIR
inline std::string fixtureDir() { return std::string(TOVIK_SOURCE_DIR) + "/tests/fixtures/nrbf"; }
#endif

// Styles the tests treat as valid: 0..4.
constexpr int kStyles = 5;

// Floor i of a building whose values start at `seed` (multiples of 1/16, exact in floats).
inline BuildingFloor makeFloor(int seed, int i) {
    return BuildingFloor{static_cast<float>(8 + (seed + i) % 64) / 4.0f,
                         static_cast<float>((seed * 7 + i * 13) % 33 - 16) / 16.0f};
}

inline std::shared_ptr<FloorList> makeFloors(int seed, int count) {
    auto list = std::make_shared<FloorList>();
    for (int i = 0; i < count; ++i) list->add(makeFloor(seed, i));
    return list;
}

inline BuildingPtr makeBuilding(int seed, int count, int pos, int style) {
    auto b = std::make_shared<Building>();
    b->blocks = makeFloors(seed, count);
    b->pos = pos;
    b->style = style;
    return b;
}

// The cities of empty.fun, one_lot.fun, full.fun and replaced.fun.
inline City emptyCity() { return City{}; }
inline City oneLotCity() {
    City c{};
    c[3] = makeBuilding(3, 3, 3, 1);
    return c;
}
inline City fullCity() {
    const int counts[kCityLots] = {1, 2, 3, 4, 5, 17, 300, 600, 8, 9};
    City c{};
    for (int k = 0; k < kCityLots; ++k) c[k] = makeBuilding(k * 10, counts[k], k, k % 5);
    return c;
}
inline City replacedCity() {
    City c{};
    c[2] = makeBuilding(2, 6, 2, 0);
    c[3] = makeBuilding(3, 12, 3, 2);
    c[7] = makeBuilding(7, 4, 7, 4);
    c[3] = makeBuilding(33, 1, 3, 3);  // built over
    return c;
}

inline std::string hexBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", u);
    return buf;
}

// The same text as "Assembly-CSharp.exe dump FILE".
inline std::string dump(const City& city) {
    std::string out = "lots " + std::to_string(city.size()) + "\n";
    for (size_t k = 0; k < city.size(); ++k) {
        const BuildingPtr& b = city[k];
        const std::string slot = "slot " + std::to_string(k) + ": ";
        if (!b) {
            out += slot + "null\n";
            continue;
        }
        out += slot + "pos " + std::to_string(b->pos) + " style " + std::to_string(b->style);
        if (!b->blocks) {
            out += " blocks null\n";
            continue;
        }
        out += " version " + std::to_string(b->blocks->version) + " floors " +
               std::to_string(b->blocks->size()) + "\n";
        for (size_t i = 0; i < b->blocks->size(); ++i) {
            const BuildingFloor& f = b->blocks->items[i];
            out += "  floor " + std::to_string(i) + ": size " + hexBits(f.size) + " pos " + hexBits(f.pos) +
                   "\n";
        }
    }
    return out;
}

inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes stream records by hand, for encodings the game itself never produces.
class Stream {
public:
    std::vector<uint8_t> bytes;

    Stream& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Stream& i32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& i64(int64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& f32(float f) {
        int32_t v;
        std::memcpy(&v, &f, sizeof v);
        return i32(v);
    }
    Stream& raw(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Stream& str(std::string_view s) {
        size_t n = s.size();
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            u8(n ? b | 0x80 : b);
        } while (n);
        return raw(s);
    }
    Stream& strs(std::initializer_list<std::string_view> list) {
        for (std::string_view s : list) str(s);
        return *this;
    }

    Stream& header(int32_t root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Stream& library(int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
    Stream& end() { return u8(11); }
    Stream& ref(int32_t id) { return u8(9).i32(id); }
    Stream& null() { return u8(10); }
    Stream& nulls256(uint8_t n) { return u8(13).u8(n); }
    Stream& nulls(int32_t n) { return u8(14).i32(n); }
    Stream& int32(int32_t v) { return u8(8).u8(8).i32(v); }  // MemberPrimitiveTyped
    Stream& string(int32_t id, std::string_view s) { return u8(6).i32(id).str(s); }
    Stream& arrayOfObjects(int32_t id, int32_t length) { return u8(16).i32(id).i32(length); }
    // A BinaryArray record up to its element type: id, shape, rank and lengths.
    Stream& arrayHead(int32_t id, uint8_t shape, std::initializer_list<int32_t> lengths) {
        u8(7).i32(id).u8(shape).i32(static_cast<int32_t>(lengths.size()));
        for (int32_t n : lengths) i32(n);
        return *this;
    }
    Stream& arrayOfClass(int32_t id, int32_t length, std::string_view cls, int32_t lib) {
        return u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).str(cls).i32(lib);
    }
    // Class records; the member types (and the library, for the game's classes) follow.
    Stream& classWithMembers(int32_t id, std::string_view name,
                             std::initializer_list<std::string_view> members, int32_t lib) {
        u8(3).i32(id).str(name).i32(static_cast<int32_t>(members.size())).strs(members);
        return i32(lib);
    }
    Stream& systemClassWithMembers(int32_t id, std::string_view name,
                                   std::initializer_list<std::string_view> members) {
        return u8(2).i32(id).str(name).i32(static_cast<int32_t>(members.size())).strs(members);
    }
    Stream& classWithTypes(int32_t id, std::string_view name,
                           std::initializer_list<std::string_view> members) {
        return u8(5).i32(id).str(name).i32(static_cast<int32_t>(members.size())).strs(members);
    }
    Stream& systemClassWithTypes(int32_t id, std::string_view name,
                                 std::initializer_list<std::string_view> members) {
        return u8(4).i32(id).str(name).i32(static_cast<int32_t>(members.size())).strs(members);
    }
    Stream& classWithId(int32_t id, int32_t meta) { return u8(1).i32(id).i32(meta); }
};

inline constexpr std::string_view kLib =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline std::string listClass(std::string_view lib) {
    return "System.Collections.Generic.List`1[[BuildingFloor, " + std::string(lib) + "]]";
}

// The stream the game writes for one building on `lot`, written out record by record so
// that each piece can be changed: `rootLength` slots, the building's pos and style, its
// list's _size and its array's length, and the floors' values.
struct OneLot {
    int32_t rootLength = kCityLots;
    int32_t lot = 3;
    int32_t pos = 3;
    int32_t style = 1;
    int32_t size = 2;
    int32_t capacity = 4;
    float floorSize = 5.0f;
    float floorPos = -0.5f;
    int32_t holeAt = -1;  // an entry of the backing array below _size left null

    std::vector<uint8_t> bytes() const {
        Stream s;
        s.header(1).library(2, kLib).arrayOfClass(1, rootLength, "Building", 2);
        if (lot > 0) s.nulls256(static_cast<uint8_t>(lot));
        s.ref(3);
        if (rootLength - lot - 1 > 0) s.nulls256(static_cast<uint8_t>(rootLength - lot - 1));
        s.classWithTypes(3, "Building", {"blocks", "pos", "style"}).u8(3).u8(0).u8(0);
        s.str(listClass(kLib)).u8(8).u8(8).i32(2);
        s.ref(4).i32(pos).i32(style);
        s.systemClassWithTypes(4, listClass(kLib), {"_items", "_size", "_version"}).u8(4).u8(0).u8(0);
        s.str("BuildingFloor[]").i32(2).u8(8).u8(8);
        s.ref(5).i32(size).i32(size);
        s.arrayOfClass(5, capacity, "BuildingFloor", 2);
        const int32_t written = std::min(size, capacity);
        for (int32_t i = 0; i < written; ++i) {
            if (i == holeAt)
                s.null();
            else
                s.ref(6 + i);
        }
        if (capacity - written > 0) s.nulls(capacity - written);
        for (int32_t i = 0; i < written; ++i) {
            if (i == 0)
                s.classWithTypes(6, "BuildingFloor", {"size", "pos"}).u8(0).u8(0).u8(11).u8(11).i32(2);
            else
                s.classWithId(6 + i, 6);
            s.f32(floorSize).f32(floorPos);
        }
        s.end();
        return s.bytes;
    }
};

// An encoding the game never writes but the format allows: a root of ArraySingleObject,
// classes without member types (raw primitives), members in another order, references
// forwards and backwards, a list and a floor shared, every kind of null run, an
// unreferenced string, the library under another id (and, given, another name), and
// ids in no particular order.
inline std::vector<uint8_t> otherEncoding(std::string_view lib = kLib) {
    Stream s;
    s.header(100).library(77, lib);
    s.classWithTypes(40, "BuildingFloor", {"pos", "size"}).u8(0).u8(0).u8(11).u8(11).i32(77);
    s.f32(0.25f).f32(3.0f);
    s.classWithId(41, 40).f32(-1.5f).f32(4.5f);
    s.arrayOfObjects(100, 10).nulls(2).ref(5).nulls256(4).ref(6).null().null();
    s.string(30, "tower");
    s.classWithMembers(5, "Building", {"blocks", "pos", "style"}, 77).ref(20).i32(2).i32(2);
    s.classWithId(6, 5).ref(20).i32(7).i32(1);
    s.systemClassWithMembers(20, listClass(lib), {"_items", "_size", "_version"});
    s.ref(21).i32(3).i32(9);
    s.arrayOfObjects(21, 6).ref(40).ref(41).ref(40).nulls256(3);
    s.end();
    return s.bytes;
}
inline City otherEncodingCity() {
    auto floors = std::make_shared<FloorList>();
    floors->items = {{3.0f, 0.25f}, {4.5f, -1.5f}, {3.0f, 0.25f}};
    floors->version = 9;
    City c{};
    c[2] = std::make_shared<Building>(Building{floors, 2, 2});
    c[7] = std::make_shared<Building>(Building{floors, 7, 1});
    return c;
}

// Classes written in place of references (the building in the root array, its list in
// the building, a floor in the list's array), a second library record declared just
// before the class that names it, a zero-based array with explicit bounds, and members
// of many primitive types that must be stepped over by their sizes.
inline std::vector<uint8_t> inlineObjects() {
    Stream s;
    s.header(1).library(9, kLib);
    s.u8(7).i32(1).u8(3).i32(1).i32(10).i32(0).u8(2);  // SingleOffset from 0, of Object
    s.nulls256(5);
    s.library(10, kLib);
    s.classWithTypes(2, "Building",
                     {"flag", "letter", "money", "when", "blocks", "big", "label", "pos", "boxed", "extra",
                      "style", "tags"});
    s.u8(0).u8(0).u8(0).u8(0).u8(3).u8(0).u8(1).u8(0).u8(2).u8(4).u8(0).u8(7);  // member types
    s.u8(1).u8(3).u8(5).u8(13).str(listClass(kLib)).u8(9).u8(8).str("BuildingFloor").i32(10).u8(8).u8(8);
    s.i32(10);                  // the library of Building
    s.u8(1);                    // flag: Boolean
    s.raw("\xe2\x82\xac");      // letter: Char, three bytes of UTF-8
    s.str("12.50");             // money: Decimal
    s.i64(637000000000000000);  // when: DateTime
    s.systemClassWithTypes(3, listClass(kLib), {"_items", "_size", "_version"}).u8(4).u8(0).u8(0);
    s.str("BuildingFloor[]").i32(9).u8(8).u8(8);
    s.ref(4).i32(1).i32(4);                 // _items, _size, _version
    s.i64(-1);                              // big: Int64
    s.string(6, "name");                    // label: String
    s.i32(5);                               // pos
    s.u8(8).u8(6).i64(0x3ff0000000000000);  // boxed: Object, a Double
    s.null();                               // extra: BuildingFloor
    s.i32(0);                               // style
    s.ref(7);                               // tags: Int32[]
    s.nulls256(4);
    s.arrayOfClass(4, 3, "BuildingFloor", 9);
    s.classWithTypes(5, "BuildingFloor", {"size", "pos"})
        .u8(0)
        .u8(0)
        .u8(11)
        .u8(11)
        .i32(9)
        .f32(7.0f)
        .f32(0.5f);
    s.null().null();
    s.u8(15).i32(7).i32(2).u8(8).i32(11).i32(22);  // Int32[2]
    s.end();
    return s.bytes;
}
inline City inlineObjectsCity() {
    auto floors = std::make_shared<FloorList>();
    floors->items = {{7.0f, 0.5f}};
    floors->version = 4;
    City c{};
    c[5] = std::make_shared<Building>(Building{floors, 5, 0});
    return c;
}

}  // namespace savetest
