/*
 * Checks the city save format in both directions: the writer has to reproduce reference files byte
 * for byte, and the reader has to rebuild the same cities from those files. Further streams are
 * put together record by record with Stream and OneLot, some in encodings the writer does not
 * produce but the reader must take, others broken in one chosen way. Cities are compared through
 * their text dump, which shows float bits, and refusals through a piece of the error text. The
 * last tests cut and alter real files, where a result must be either an error or a city that keeps
 * the rules for lots, styles and floors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "saved/nrbf_reader.h"
#include "saved/nrbf_test_support.h"
#include "saved/nrbf_writer.h"

namespace savetest {
namespace {

// The vector is often a temporary that is gone when this call's statement ends, so the tests rely
// on the result holding no pointer into the bytes.
CityReadResult read(const std::vector<uint8_t>& bytes, int styles = kStyles) {
    return readCity(bytes.data(), bytes.size(), styles);
}

// Ties a fixture file to the function that builds the same city in memory. It holds a function
// rather than a city, so each use gets freshly built buildings.
struct Reference {
    const char* file;
    City (*city)();
};
// Drives the writer test and the reader test alike, so a row added here is checked in both
// directions and needs its file in the fixture directory.
const Reference kReferences[] = {
    {"empty.fun", emptyCity},
    {"one_lot.fun", oneLotCity},
    {"full.fun", fullCity},
    {"replaced.fun", replacedCity},
};

// Comparing whole byte vectors also pins what a reader would not notice, such as object ids,
// record order and the form of null runs.
TEST(NrbfWriter, MatchesTheSerializerByteForByte) {
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.file);
        const std::vector<uint8_t> expected = readFile(fixtureDir() + "/" + r.file);
        // readFile gives an empty vector when the file cannot be opened, so a missing fixture
        // stops the test here and not as a confusing mismatch.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(writeCity(r.city()), expected);
    }
}

// Capacity starts at 4 and doubles when full: 5 floors need 8, and 600 pass 512 and so need 1024.
// Exactly 4 or 1024 floors fill their array without another doubling.
TEST(NrbfWriter, BackingArrayFollowsTheListGrowth) {
    EXPECT_EQ(nrbf::listCapacity(0), 0);
    EXPECT_EQ(nrbf::listCapacity(1), 4);
    EXPECT_EQ(nrbf::listCapacity(4), 4);
    EXPECT_EQ(nrbf::listCapacity(5), 8);
    EXPECT_EQ(nrbf::listCapacity(600), 1024);
    EXPECT_EQ(nrbf::listCapacity(1024), 1024);
}

TEST(NrbfReader, ReadsEveryReferenceFile) {
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.file);
        const CityReadResult got = read(readFile(fixtureDir() + "/" + r.file));
        ASSERT_TRUE(got.ok()) << got.error;
        // Compared as text because a City holds shared pointers, whose own comparison looks at
        // addresses and would differ for equal buildings.
        EXPECT_EQ(dump(*got.city), dump(r.city()));
        // And what was read is written back unchanged.
        EXPECT_EQ(writeCity(*got.city), readFile(fixtureDir() + "/" + r.file));
    }
}

TEST(NrbfReader, ListWithSpareCapacityKeepsSizeAndVersion) {
    const CityReadResult got = read(readFile(fixtureDir() + "/spare.fun"));
    ASSERT_TRUE(got.ok()) << got.error;
    const City& c = *got.city;
    // Both lots are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(c[0] && c[9]);
    // Room for 300, 4 floors (a fifth added and removed again, so six changes).
    ASSERT_EQ(c[0]->blocks->size(), 4u);
    EXPECT_EQ(c[0]->blocks->version, 6);
    EXPECT_EQ(c[0]->style, 1);
    // The floors are exact in binary, so plain equality is enough. For seed 50, floor 0 has size
    // (8 + 50) / 4 = 14.5 and pos (350 % 33 - 16) / 16 = 0.25.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c[0]->blocks->items[i], makeFloor(50, i)) << i;
    ASSERT_EQ(c[9]->blocks->size(), 3u);
    EXPECT_EQ(c[9]->blocks->version, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[9]->blocks->items[i], makeFloor(90, i)) << i;
    for (int k = 1; k < 9; ++k) EXPECT_FALSE(c[k]) << k;
}

TEST(NrbfReader, RoundTripsWhatTheGameBuilds) {
    City c{};
    c[0] = makeBuilding(5, 1, 0, 0);  // a run that ended before the first cut
    // By the growth rule tested above, 257 floors need an array of 512, which leaves 255 spare
    // entries. The 1 and 1000 floors of the other buildings leave 3 and 24.
    c[4] = makeBuilding(6, 257, 4, 4);
    c[9] = makeBuilding(7, 1000, 9, 2);
    // The dump prints float bits, so -0.0f shows as 80000000 and a lost sign is caught, where
    // comparing the values would call it equal to 0.
    c[9]->blocks->items[3] = {-0.0f, 1e-40f};  // signed zero and a denormal survive
    // The version need not match the 257 floors, so the reader has to return the stored number and
    // not work it out from the size.
    c[4]->blocks->version = 12345;             // a list that was changed in other ways
    const CityReadResult got = read(writeCity(c));
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(dump(*got.city), dump(c));
}

TEST(NrbfReader, SharedListStaysShared) {
    City c{};
    c[1] = makeBuilding(1, 3, 1, 0);
    // Copies the pointer and not the list, so lots 1 and 2 own the same floors.
    c[2] = std::make_shared<Building>(Building{c[1]->blocks, 2, 1});
    const std::vector<uint8_t> bytes = writeCity(c);
    const CityReadResult got = read(bytes);
    ASSERT_TRUE(got.ok()) << got.error;
    // Compares addresses: two separate lists with equal floors would fail here, though their dumps
    // would match.
    EXPECT_EQ((*got.city)[1]->blocks, (*got.city)[2]->blocks);
    EXPECT_EQ(writeCity(*got.city), bytes);
}

TEST(NrbfReader, AcceptsOtherConformingEncodings) {
    // The name given here goes into the library record and also into the list's generic class
    // name, so neither place may be tied to the usual library name.
    const CityReadResult got = read(otherEncoding(
        "Some.Other.Library, Version=1.2.3.4, Culture=neutral, PublicKeyToken=0123456789abcdef"));
    ASSERT_TRUE(got.ok()) << got.error;
    const City& c = *got.city;
    EXPECT_EQ(dump(c), dump(otherEncodingCity()));
    // Both buildings refer to list object 20, and the dump cannot show that, so the sharing is
    // checked apart.
    EXPECT_EQ(c[2]->blocks, c[7]->blocks);
}

TEST(NrbfReader, AcceptsInlineObjectsAndSkipsOtherMembers) {
    // The root is 5 nulls, a building written in place and 4 nulls. The members the city does not
    // use differ in length, so one stepped over by a wrong size would shift pos, style and what
    // follows them.
    const CityReadResult got = read(inlineObjects());
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(dump(*got.city), dump(inlineObjectsCity()));
}

// A class record without member types does not say how long its values are, so the reader can go
// on only where it knows the class and its members. The class is also the root here, which would
// be refused later, but the expected texts show that the record itself is turned down first.
TEST(NrbfReader, UntypedClassesMustBeTheCitysOwn) {
    Stream unknown;
    unknown.header(1).library(2, kLib).classWithMembers(1, "Skin", {"index"}, 2).i32(3).end();
    CityReadResult got = read(unknown.bytes);
    EXPECT_NE(got.error.find("without member types"), std::string::npos) << got.error;

    Stream extra;
    // Here the class is known and so is pos; height alone has no known type.
    extra.header(1)
        .library(2, kLib)
        .classWithMembers(1, "Building", {"pos", "height"}, 2)
        .i32(3)
        .i32(4)
        .end();
    got = read(extra.bytes);
    EXPECT_NE(got.error.find("unknown member \"height\""), std::string::npos) << got.error;
}

// The lot cases in badCases change one field of this stream, so their refusals mean something only
// while the unchanged stream is accepted.
TEST(NrbfReader, HandMadeBaseStreamIsValid) {
    const CityReadResult got = read(OneLot{}.bytes());
    ASSERT_TRUE(got.ok()) << got.error;
    ASSERT_TRUE((*got.city)[3]);
    EXPECT_EQ((*got.city)[3]->blocks->items, (std::vector<BuildingFloor>{{5.0f, -0.5f}, {5.0f, -0.5f}}));
}

// A city of one building on lot 0 whose list's array names the floors `refs` (slots in
// order), the floor records written by `floors` after it.
std::vector<uint8_t> oneBuilding(const std::vector<int32_t>& refs,
                                 const std::function<void(Stream&)>& floors) {
    // Ids 1 to 5 are taken by the city array, the library, the building, the list and the floor
    // array, so callers number their floors from 10 up.
    Stream s;
    s.header(1).library(2, kLib).arrayOfClass(1, 10, "Building", 2).ref(3).nulls256(9);
    // The type bytes of the members come first as a group, then the details in the same order: the
    // list's class name for blocks and the Int32 code for pos and style. The library id closes the
    // class description.
    s.classWithTypes(3, "Building", {"blocks", "pos", "style"}).u8(3).u8(0).u8(0);
    s.str(listClass(kLib)).u8(8).u8(8).i32(2);
    s.ref(4).i32(0).i32(1);
    s.systemClassWithTypes(4, listClass(kLib), {"_items", "_size", "_version"}).u8(4).u8(0).u8(0);
    s.str("BuildingFloor[]").i32(2).u8(8).u8(8);
    // _size equals the array's length, so there is no spare room and each entry of refs counts as
    // a floor.
    s.ref(5).i32(static_cast<int32_t>(refs.size())).i32(7);
    s.arrayOfClass(5, static_cast<int32_t>(refs.size()), "BuildingFloor", 2);
    for (int32_t r : refs) s.ref(r);
    // Written after the array, so the entries of refs point forward to objects the reader has not
    // met yet.
    floors(s);
    return s.end().bytes;
}

// Floor records: the first with its class (size, pos), the rest taking their members from it.
void floorRecords(Stream& s, int32_t classId, std::initializer_list<std::pair<int32_t, float>> floors) {
    // classId must be the id of the first pair, because the later records find their class through
    // the object that described it. With {10, 1}, {11, 2}, object 10 carries the full description
    // and object 11 just names 10.
    bool first = true;
    for (auto [id, v] : floors) {
        if (first)
            s.classWithTypes(id, "BuildingFloor", {"size", "pos"}).u8(0).u8(0).u8(11).u8(11).i32(2);
        else
            s.classWithId(id, classId);
        // pos is the negated size, so members read in the wrong order give a different floor.
        s.f32(v).f32(-v);
        first = false;
    }
}

TEST(NrbfReader, FloorsOfAnyIdsInAnyOrderAreRead) {
    // Runs of ids one after the other, broken, backwards, shared, and under a second class
    // with its members the other way round.
    const std::vector<int32_t> refs = {10, 11, 12, 13, 20, 21, 40, 13, 30, 31, 32, 12, 50, 51};
    const std::vector<uint8_t> bytes = oneBuilding(refs, [](Stream& s) {
        // Object 21 is written before 20 while refs names 20 first, so the result must follow the
        // array and not the order of the records.
        floorRecords(s, 10,
                     {{10, 1}, {11, 2}, {12, 3}, {13, 4}, {21, 6}, {20, 5}, {30, 8}, {31, 9}, {32, 10}});
        // This class stores pos before size, so -7 followed by 7 has to come back as size 7 and
        // pos -7. Floors 50 and 51 take the same order from it.
        s.classWithTypes(40, "BuildingFloor", {"pos", "size"})
            .u8(0)
            .u8(0)
            .u8(11)
            .u8(11)
            .i32(2)
            .f32(-7)
            .f32(7);
        s.classWithId(50, 40).f32(-11).f32(11).classWithId(51, 40).f32(-12).f32(12);
    });
    const CityReadResult got = read(bytes);
    ASSERT_TRUE(got.ok()) << got.error;
    std::vector<BuildingFloor> want;
    // Follows refs: 10 to 13 give 1 to 4, 20 and 21 give 5 and 6, 40 gives 7, the repeated 13
    // gives 4, 30 to 32 give 8 to 10, the repeated 12 gives 3, and 50 and 51 give 11 and 12.
    for (float v : {1, 2, 3, 4, 5, 6, 7, 4, 8, 9, 10, 3, 11, 12}) want.push_back({v, -v});
    EXPECT_EQ((*got.city)[0]->blocks->items, want);
}

TEST(NrbfReader, FloorsReadInBulkAreCheckedLikeAnyOther) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"a floor of a run used again by a string",
         oneBuilding({10, 11, 12},
                     [](Stream& s) {
                         // The floors are complete and in order; the string that follows them
                         // claims id 12 a second time, so ids taken by a run must be remembered.
                         floorRecords(s, 10, {{10, 1}, {11, 2}, {12, 3}});
                         s.string(12, "x");
                     }),
         "object id 12 used twice"},
        {"a floor of a run written twice",
         oneBuilding({10, 11, 12},
                     [](Stream& s) {
                         floorRecords(s, 10, {{10, 1}, {11, 2}, {12, 3}, {11, 4}});
                     }),
         "object id 11 used twice"},
        {"a run's floor of no finite size",
         oneBuilding({10, 11, 12, 13},
                     [=](Stream& s) {
                         // The message counts by place in the list: object 12 is the third entry
                         // and so floor 2.
                         floorRecords(s, 10, {{10, 1}, {11, 2}, {12, inf}, {13, 4}});
                     }),
         "floor 2: size is not a finite number"},
        {"a run that names one floor too many",
         oneBuilding({10, 11, 12, 13},
                     [](Stream& s) {
                         // refs asks for 10 to 13 but the records end at 12, so the fourth entry,
                         // floor 3, has nothing to point to.
                         floorRecords(s, 10, {{10, 1}, {11, 2}, {12, 3}});
                     }),
         "floor 3 refers to object 13"},
        {"a run of floors that are not floors",
         oneBuilding(
             {20, 21},
             [](Stream& s) {
                 // Skin has the same two Single members as a floor and the same record length, so
                 // the class name is the one thing that tells them apart.
                 s.classWithTypes(20, "Skin", {"size", "pos"}).u8(0).u8(0).u8(11).u8(11).i32(2).f32(1).f32(1);
                 s.classWithId(21, 20).f32(1).f32(1);
             }),
         "floor 0 is an object of class \"Skin\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CityReadResult got = read(c.bytes);
        EXPECT_FALSE(got.ok());
        // Looks for a piece of the message, so wording around it may change, but a refusal for
        // some other reason still fails the case.
        EXPECT_NE(got.error.find(c.reason), std::string::npos) << got.error;
    }
}

// ---- bad input ----------------------------------------------------------------------------

struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // a piece of the error text
};

// The stream is a valid empty city when root is 1, the id of its array; another number names an
// object that does not exist.
std::vector<uint8_t> replaceRoot(int32_t root) {
    Stream s;
    s.header(root).library(2, kLib).arrayOfClass(1, 10, "Building", 2).nulls256(10).end();
    return s.bytes;
}

std::vector<BadCase> badCases() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Applies the change to a new OneLot on each call, so no case inherits the change of another.
    auto lot = [](auto change) {
        OneLot o;
        change(o);
        return o.bytes();
    };
    std::vector<BadCase> cases;
    cases.push_back({"empty file", {}, "truncated"});
    cases.push_back({"not a stream", {'h', 'e', 'l', 'l', 'o'}, "not a serialization stream"});
    // Spells out the fields that Stream::header writes, with 2 in place of 1 for the major
    // version.
    cases.push_back({"version 2.0", Stream().u8(0).i32(1).i32(-1).i32(2).i32(0).end().bytes, "version"});
    // The ten slots are complete, so the absent end record is the sole fault.
    cases.push_back(
        {"no message end",
         Stream().header(1).library(2, kLib).arrayOfClass(1, 10, "Building", 2).nulls256(10).bytes,
         "truncated"});
    // The null run after the building shrinks with the length, 9 - 3 - 1 = 5, so the stream stays
    // well formed and the number of lots is what is wrong.
    cases.push_back({"array of 9", lot([](OneLot& o) { o.rootLength = 9; }), "9 lots"});
    cases.push_back({"array of 11", lot([](OneLot& o) { o.rootLength = 11; }), "11 lots"});
    cases.push_back(
        {"pos differs from slot", lot([](OneLot& o) { o.pos = 4; }), "holds the building of lot 4"});
    // Valid styles run from 0 to kStyles - 1, so 5 is the first one past the end.
    cases.push_back({"style too large", lot([](OneLot& o) { o.style = kStyles; }), "style 5"});
    cases.push_back({"negative style", lot([](OneLot& o) { o.style = -1; }), "style -1"});
    cases.push_back({"no floors", lot([](OneLot& o) { o.size = 0; }), "no floors"});
    // OneLot writes min(5, 4) = 4 floors, so the array is properly filled and _size alone claims
    // more than it holds.
    cases.push_back({"size past capacity", lot([](OneLot& o) { o.size = 5; }), "room for 4"});
    cases.push_back({"NaN floor", lot([=](OneLot& o) { o.floorSize = nan; }), "not a finite number"});
    cases.push_back({"infinite floor", lot([=](OneLot& o) { o.floorPos = -inf; }), "not a finite number"});
    cases.push_back({"root missing", replaceRoot(7), "root object 7"});
    // 0x13 is 19 in decimal, the form the message uses.
    cases.push_back({"unknown record", Stream().header(1).u8(0x13).bytes, "unexpected record type 19"});
    cases.push_back({"remoting call", Stream().header(1).u8(21).bytes, "remoting"});
    cases.push_back(
        {"duplicate id",
         Stream().header(1).library(2, kLib).arrayOfObjects(1, 10).nulls256(10).string(1, "x").end().bytes,
         "used twice"});

    // Roots of the wrong kind.
    cases.push_back(
        {"root is a string", Stream().header(1).string(1, "city").end().bytes, "root is a string"});
    // Ten Int32 zeros take 40 bytes. The length matches a city, so the element type has to be what
    // is refused.
    cases.push_back({"root is an Int32 array",
                     Stream().header(1).u8(15).i32(1).i32(10).u8(8).raw(std::string(40, '\0')).end().bytes,
                     "array of Int32"});
    cases.push_back({"root is a string array",
                     Stream().header(1).u8(17).i32(1).i32(10).nulls256(10).end().bytes, "array of String"});
    cases.push_back(
        {"root is an array of another class",
         Stream().header(1).library(2, kLib).arrayOfClass(1, 10, "Skin", 2).nulls256(10).end().bytes,
         "\"Skin\""});
    cases.push_back({"root is a class",
                     Stream().header(1).library(2, kLib).classWithMembers(1, "Building", {}, 2).end().bytes,
                     "not an array"});
    // 5 times 2 gives the ten entries of a city, so the total does not betray the wrong shape.
    cases.push_back({"two-dimensional root",
                     [] {
                         Stream s;
                         s.header(1).library(2, kLib).arrayHead(1, 2, {5, 2}).u8(4).str("Building").i32(2);
                         return s.nulls256(10).end().bytes;
                     }(),
                     "multi-dimensional"});
    cases.push_back({"slot holds a number",
                     Stream().header(1).arrayOfObjects(1, 10).int32(5).nulls256(9).end().bytes,
                     "Int32 value"});
    // Forward references are legal, so a missing object can be told only after the rest of the
    // stream has been read.
    cases.push_back({"dangling reference",
                     Stream().header(1).arrayOfObjects(1, 10).ref(99).nulls256(9).end().bytes, "object 99"});
    cases.push_back({"undeclared library",
                     Stream().header(1).arrayOfClass(1, 10, "Building", 5).nulls256(10).end().bytes,
                     "library id 5"});
    cases.push_back({"unknown metadata",
                     Stream().header(1).arrayOfObjects(1, 10).nulls256(10).classWithId(2, 8).end().bytes,
                     "object 8"});
    cases.push_back(
        {"blocks null",
         [] {
             Stream s;
             s.header(1).library(3, kLib).arrayOfObjects(1, 10).ref(2).nulls256(9);
             s.classWithMembers(2, "Building", {"blocks", "pos", "style"}, 3).null().i32(0).i32(0);
             return s.end().bytes;
         }(),
         "no floor list"});
    cases.push_back({"pos is a Single",
                     [] {
                         Stream s;
                         s.header(1).library(3, kLib).arrayOfObjects(1, 10).ref(2).nulls256(9);
                         s.classWithTypes(2, "Building", {"blocks", "pos", "style"}).u8(3).u8(0).u8(0);
                         // Zero has the same bytes as Single and as Int32, so the declared type
                         // must decide. The list is null as well, which means pos has to be
                         // reported before the absent list.
                         s.str(listClass(kLib)).u8(11).u8(8).i32(3).null().f32(0).i32(0);
                         return s.end().bytes;
                     }(),
                     "pos is a Single"});
    // Entry 1 lies below _size, which is 2. Nulls from _size on are spare room and are accepted.
    cases.push_back({"null floor below _size", lot([](OneLot& o) { o.holeAt = 1; }), "floor 1 is null"});

    // Reference loops: each points back up the graph.
    cases.push_back({"array holds itself",
                     Stream().header(1).arrayOfObjects(1, 10).ref(1).nulls256(9).end().bytes,
                     "array of Object, not a Building"});
    cases.push_back(
        {"list holds itself",
         [] {
             Stream s;
             s.header(1).library(3, kLib).arrayOfObjects(1, 10).ref(2).nulls256(9);
             s.classWithMembers(2, "Building", {"blocks", "pos", "style"}, 3).ref(3).i32(0).i32(0);
             s.systemClassWithMembers(3, listClass(kLib), {"_items", "_size", "_version"});
             // _items names object 3, the list itself, where the floor array should be.
             s.ref(3).i32(1).i32(1);
             return s.end().bytes;
         }(),
         "_items is an object of class"});
    cases.push_back(
        {"building is its own list",
         [] {
             Stream s;
             s.header(1).library(3, kLib).arrayOfObjects(1, 10).ref(2).nulls256(9);
             s.classWithMembers(2, "Building", {"blocks", "pos", "style"}, 3).ref(2).i32(0).i32(0);
             return s.end().bytes;
         }(),
         "not a list of BuildingFloor"});
    cases.push_back(
        {"floor array is the city",
         [] {
             Stream s;
             s.header(1).library(3, kLib).arrayOfObjects(1, 10).ref(2).nulls256(9);
             s.classWithMembers(2, "Building", {"blocks", "pos", "style"}, 3).ref(3).i32(0).i32(0);
             s.systemClassWithMembers(3, listClass(kLib), {"_items", "_size", "_version"});
             // _items names the root array. An array of Object may hold floors, as otherEncoding
             // shows, so the mistake comes to light at its first entry, a building.
             s.ref(1).i32(1).i32(1);
             return s.end().bytes;
         }(),
         "floor 0 is an object of class \"Building\""});

    // Huge declared lengths, each far past the bytes there are.
    cases.push_back({"huge string",
                     Stream().header(1).u8(6).i32(1).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x07).bytes,
                     "truncated"});
    // Each length byte carries 7 bits, lowest first. A fifth byte of 07 in the case above gives
    // 2147483647, the largest Int32, while 7f here goes beyond 32 bits.
    cases.push_back({"overlong string length",
                     Stream().header(1).u8(6).i32(1).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x7f).bytes,
                     "bad string length"});
    cases.push_back(
        {"huge member count", Stream().header(1).u8(2).i32(1).str("X").i32(0x7fffffff).bytes, "members"});
    cases.push_back(
        {"negative member count", Stream().header(1).u8(2).i32(1).str("X").i32(-5).bytes, "negative"});
    // 2147483647 values of 8 bytes would take almost 16 GiB, and 8 bytes follow.
    cases.push_back({"huge primitive array",
                     Stream().header(1).u8(15).i32(1).i32(0x7fffffff).u8(9).i64(0).bytes, "truncated"});
    cases.push_back(
        {"huge rank", Stream().header(1).u8(7).i32(1).u8(2).i32(0x7fffffff).i32(1).bytes, "rank"});
    // Two of these lengths multiply to just under 2^62, but the third takes the product past 64
    // bits, so the total has to be checked while it is being multiplied.
    cases.push_back({"huge rectangular array",
                     Stream().header(1).arrayHead(1, 2, {0x7fffffff, 0x7fffffff, 0x7fffffff}).u8(2).bytes,
                     "too large"});
    // One short null run fills the whole array, so this stream is complete and has to be refused
    // for its number of lots, not as truncated.
    cases.push_back({"huge object array",
                     Stream().header(1).arrayOfObjects(1, 0x7fffffff).nulls(0x7fffffff).end().bytes,
                     "2147483647 lots"});
    // The byte 0xff cannot begin a UTF-8 character.
    cases.push_back({"bad Char",
                     Stream().header(1).systemClassWithTypes(1, "X", {"c"}).u8(0).u8(3).u8(0xff).end().bytes,
                     "bad Char"});
    cases.push_back(
        {"null run overruns", Stream().header(1).arrayOfObjects(1, 10).nulls(11).end().bytes, "overruns"});
    // Two nulls would fit the two Object members exactly, yet a run is accepted only inside
    // arrays.
    cases.push_back(
        {"null run in a class",
         Stream().header(1).systemClassWithTypes(1, "X", {"a", "b"}).u8(2).u8(2).nulls256(2).end().bytes,
         "inside a class"});
    return cases;
}

TEST(NrbfReader, RefusesBadInputWithAReason) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.name);
        const CityReadResult got = read(c.bytes);
        EXPECT_FALSE(got.ok());
        EXPECT_NE(got.error.find(c.reason), std::string::npos) << got.error;
    }
}

TEST(NrbfReader, RefusesEveryTruncation) {
    for (const char* name : {"one_lot.fun", "replaced.fun"}) {
        const std::vector<uint8_t> whole = readFile(fixtureDir() + "/" + name);
        ASSERT_FALSE(whole.empty());
        for (size_t n = 0; n < whole.size(); ++n) {
            // Passes a shorter length over the same buffer. The last round leaves off a single
            // byte, the end record.
            const CityReadResult got = readCity(whole.data(), n, kStyles);
            // Stops at the first cut that is accepted, so one fault does not produce a failure for
            // each length.
            ASSERT_FALSE(got.ok()) << name << " cut to " << n << " bytes";
            ASSERT_FALSE(got.error.empty());
        }
    }
}

// Every single-bit change of a real file is either refused or still a sound city.
TEST(NrbfReader, SurvivesEveryBitFlip) {
    const std::vector<uint8_t> whole = readFile(fixtureDir() + "/one_lot.fun");
    ASSERT_FALSE(whole.empty());
    int refused = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            // Starts again from the untouched file, so exactly one bit differs in each try.
            std::vector<uint8_t> b = whole;
            b[i] ^= static_cast<uint8_t>(1u << bit);
            const CityReadResult got = read(b);
            // Both outcomes are allowed, since a flip inside a float can yield another finite
            // number. An accepted city must still pass the checks below.
            if (!got.ok()) {
                ++refused;
                ASSERT_FALSE(got.error.empty());
                continue;
            }
            for (int k = 0; k < kCityLots; ++k) {
                const BuildingPtr& lot = (*got.city)[k];
                if (!lot) continue;
                ASSERT_EQ(lot->pos, k);
                ASSERT_TRUE(lot->style >= 0 && lot->style < kStyles);
                ASSERT_TRUE(lot->blocks && lot->blocks->size() > 0);
                for (const BuildingFloor& f : lot->blocks->items)
                    ASSERT_TRUE(std::isfinite(f.size) && std::isfinite(f.pos));
            }
        }
    }
    // Guards the loop itself: if nothing was refused, the checks above could pass without the
    // refusing branch having run.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace savetest
