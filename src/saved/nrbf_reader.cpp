// Reading buildings.fun: the stream is first read into flat tables of objects, then the city
// is taken from them by a walk of fixed depth that checks every object's kind. The tables
// are lean, since a city holds its floors by the hundred thousand: an object of primitives
// of fixed size (a floor) is only where its bytes are in the file, member values are kept
// for the city's own classes alone, and array entries only for arrays that can hold the
// city's objects. The floors are decoded from the file straight into their lists.
#include "saved/nrbf_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "saved/nrbf_format.h"

namespace nrbf {
namespace {

// ---------------------------------------------------------------------------------------
// Stream model: every object record becomes an Object, found by its id; member values and
// array entries name other objects by id. Nothing here follows a reference: the city is
// checked afterwards, by a walk of fixed depth over these tables.

enum class ValueKind : uint8_t { Null, Ref, Prim };

struct Value {
    ValueKind kind = ValueKind::Null;
    Primitive prim = Primitive::Null;
    int32_t ref = 0;    // Ref: the object id
    uint64_t bits = 0;  // Prim: the raw little-endian value (types of at most 8 bytes)
};

// A run of bytes of the file (a name), by place.
struct Span {
    uint32_t at = 0, size = 0;
};

struct TypeInfo {
    BinaryType type = BinaryType::Object;
    Primitive prim = Primitive::Null;  // Primitive, PrimitiveArray
    Span cls;                          // SystemClass, Class
};

struct ClassMeta {
    std::string_view name;
    std::vector<Span> members;
    std::vector<TypeInfo> types;  // one per member
    bool primitivesOnly = false;  // every member is a raw primitive (a floor, say)
    uint32_t fixedBytes = 0;      // primitivesOnly, all of a fixed width: their total bytes
    std::vector<uint32_t> at;     // fixedBytes: where each member's bytes start
    bool kept = false;            // a class of the city: its objects' members are kept
};

struct Object {
    enum Kind : uint8_t {
        None,
        Class,   // members kept as values, from `at`
        Packed,  // members of fixed size, in the file's bytes at `at`
        Bare,    // members read and let go (a class that is none of the city's)
        Array,   // `at`: its array
        String,
    };
    uint32_t at;
    uint32_t meta : 28;  // the classes: their class
    Kind kind : 4;
};

// Entries of an array that holds objects: `count` references to ids one after the other
// in slots one after the other (as the serializer writes a list's floors), or a primitive
// value where an object belongs (its type in place of the id).
struct Entries {
    uint32_t slot;  // the top bit set: a primitive
    int32_t ref;
    uint32_t count;
    static constexpr uint32_t kPrimitive = 0x80000000u;
    int64_t first() const { return int64_t(slot & ~kPrimitive); }
    bool primitive() const { return (slot & kPrimitive) != 0; }
};

// Objects of one class of fixed size written back to back with ids one after the other
// (a list's floors, as the serializer writes them): the place of each follows from its id.
struct PackedRun {
    int32_t firstId;
    uint32_t count;
    uint32_t firstAt;  // where the members of the first one start
    uint32_t stride;   // bytes from one to the next
    uint32_t meta;
    bool holds(int32_t id) const { return id >= firstId && int64_t(id) - firstId < int64_t(count); }
    uint32_t at(int32_t id) const { return firstAt + uint32_t(id - firstId) * stride; }
};

struct ArrayObj {
    int64_t length = 0;
    bool singleZeroBased = false;
    TypeInfo element;
    bool kept = false;             // one-dimensional, of objects: its entries are kept
    std::vector<Entries> entries;  // the non-null entries, by index
};

// An object whose members or entries are still being read.
struct Frame {
    uint32_t at;    // class: its first value, or kNone when not kept; array: its array
    uint32_t meta;  // class: its class
    bool array;
    int64_t next;
    int64_t count;
};

constexpr uint32_t kNone = 0xffffffffu;

// "System.Collections.Generic.List`1[[BuildingFloor, <any library>]]".
bool isFloorList(std::string_view name) {
    return name.size() > kFloorListPrefix.size() &&
           name.substr(0, kFloorListPrefix.size()) == kFloorListPrefix &&
           (name[kFloorListPrefix.size()] == ',' || name[kFloorListPrefix.size()] == ']');
}

bool isPrimitiveCode(uint8_t b) { return b >= 1 && b <= 18 && b != 4; }

// Bytes of a primitive of fixed size; 0 for those of varying size (Char, Decimal, String).
uint32_t fixedWidth(Primitive p) {
    switch (p) {
        case Primitive::Boolean:
        case Primitive::Byte:
        case Primitive::SByte:
            return 1;
        case Primitive::Int16:
        case Primitive::UInt16:
            return 2;
        case Primitive::Int32:
        case Primitive::UInt32:
        case Primitive::Single:
            return 4;
        case Primitive::Int64:
        case Primitive::UInt64:
        case Primitive::Double:
        case Primitive::TimeSpan:
        case Primitive::DateTime:
            return 8;
        default:
            return 0;
    }
}

const char* primitiveName(Primitive p) {
    switch (p) {
        case Primitive::Boolean:
            return "Boolean";
        case Primitive::Byte:
            return "Byte";
        case Primitive::Char:
            return "Char";
        case Primitive::Decimal:
            return "Decimal";
        case Primitive::Double:
            return "Double";
        case Primitive::Int16:
            return "Int16";
        case Primitive::Int32:
            return "Int32";
        case Primitive::Int64:
            return "Int64";
        case Primitive::SByte:
            return "SByte";
        case Primitive::Single:
            return "Single";
        case Primitive::TimeSpan:
            return "TimeSpan";
        case Primitive::DateTime:
            return "DateTime";
        case Primitive::UInt16:
            return "UInt16";
        case Primitive::UInt32:
            return "UInt32";
        case Primitive::UInt64:
            return "UInt64";
        case Primitive::Null:
            return "Null";
        case Primitive::String:
            return "String";
    }
    return "?";
}

bool isClass(const Object& o) {
    return o.kind == Object::Class || o.kind == Object::Packed || o.kind == Object::Bare;
}

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (s.size() > 80) out += "...";
    return out + "\"";
}

class Parser {
public:
    Parser(const uint8_t* data, size_t size)
        : begin_(data), p_(data), end_(data + size), denseLimit_(size / 4 + 16) {}

    // Reads the whole stream into the tables below; false with error() set otherwise.
    bool parse() {
        uint8_t first;
        if (!u8(first, "the stream header")) return false;
        if (first != static_cast<uint8_t>(Record::SerializedStreamHeader))
            return fail("not a serialization stream (first byte " + std::to_string(first) + ")");
        int32_t headerId, major, minor;
        if (!i32(rootId_, "the stream header") || !i32(headerId, "the stream header") ||
            !i32(major, "the stream header") || !i32(minor, "the stream header"))
            return false;
        if (major != 1 || minor != 0)
            return fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));

        for (;;) {
            if (!frames_.empty()) {
                if (!step()) return false;
                continue;
            }
            if (quickFloor()) continue;
            const size_t at = offset();
            uint8_t rt;
            if (!u8(rt, "the next record")) return false;
            switch (static_cast<Record>(rt)) {
                case Record::MessageEnd:
                    return checkLibraries();
                case Record::BinaryLibrary:
                    if (!readLibrary()) return false;
                    break;
                case Record::ClassWithId:
                case Record::SystemClassWithMembers:
                case Record::ClassWithMembers:
                case Record::SystemClassWithMembersAndTypes:
                case Record::ClassWithMembersAndTypes:
                case Record::BinaryObjectString:
                case Record::BinaryArray:
                case Record::ArraySinglePrimitive:
                case Record::ArraySingleObject:
                case Record::ArraySingleString: {
                    int32_t id;
                    if (!beginObject(static_cast<Record>(rt), id)) return false;
                    break;
                }
                case Record::MethodCall:
                case Record::MethodReturn:
                    return fail("a remoting message, not a saved object (byte " + std::to_string(at) + ")");
                default:
                    return fail("unexpected record type " + std::to_string(rt) + " at byte " +
                                std::to_string(at));
            }
        }
    }

    const std::string& error() const { return error_; }
    int32_t rootId() const { return rootId_; }

    // The object with that id; of kind None when there is none.
    Object find(int32_t id) const {
        if (id > 0 && static_cast<size_t>(id) < denseSize_ &&
            dense_[static_cast<size_t>(id)].kind != Object::None)
            return dense_[static_cast<size_t>(id)];
        if (const PackedRun* r = runOf(id)) return {r->at(id), r->meta, Object::Packed};
        if (id > 0 && static_cast<uint64_t>(id) < denseLimit_) return {0, 0, Object::None};
        auto it = sparse_.find(id);
        return it == sparse_.end() ? Object{0, 0, Object::None} : it->second;
    }
    // The run that holds an id, or null. Runs are made with ids above all before them, so
    // they are in the order of their ids.
    const PackedRun* runOf(int32_t id) const {
        auto it = std::upper_bound(runs_.begin(), runs_.end(), id,
                                   [](int32_t v, const PackedRun& r) { return v < r.firstId; });
        if (it == runs_.begin()) return nullptr;
        --it;
        return it->holds(id) ? &*it : nullptr;
    }
    const ClassMeta& meta(const Object& o) const { return metas_[o.meta]; }
    const ArrayObj& array(const Object& o) const { return arrays_[o.at]; }
    const uint8_t* bytes(uint32_t at) const { return begin_ + at; }
    std::string_view text(Span s) const { return {reinterpret_cast<const char*>(begin_) + s.at, s.size}; }
    // Member i of a class object, however its values were kept (null for a class of no use
    // to the city, whose values are not kept).
    Value member(const Object& o, size_t i) const {
        if (o.kind == Object::Class) return values_[o.at + i];
        Value v;
        if (o.kind != Object::Packed) return v;
        const ClassMeta& m = metas_[o.meta];
        v.kind = ValueKind::Prim;
        v.prim = m.types[i].prim;
        const uint8_t* q = begin_ + o.at + m.at[i];
        for (uint32_t b = 0, n = fixedWidth(v.prim); b < n; ++b) v.bits |= uint64_t(q[b]) << (8 * b);
        return v;
    }
    // A Single member of a packed object, straight from the file.
    float packedSingle(const Object& o, size_t i) const {
        const uint32_t u = le32(begin_ + o.at + metas_[o.meta].at[i]);
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }

private:
    // ---- bytes ---------------------------------------------------------------------------
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    size_t offset() const { return static_cast<size_t>(p_ - begin_); }
    static uint32_t le32(const uint8_t* q) {
        return uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
    }

    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    bool need(size_t n, const char* what) { return left() >= n || truncated(n, what); }
    [[gnu::noinline]] bool truncated(size_t n, const char* what) {
        return fail(std::string("truncated at byte ") + std::to_string(offset()) + " (reading " + what +
                    ": " + std::to_string(n) + " bytes needed, " + std::to_string(left()) + " left)");
    }
    bool u8(uint8_t& v, const char* what) {
        if (!need(1, what)) return false;
        v = *p_++;
        return true;
    }
    bool i32(int32_t& v, const char* what) {
        if (!need(4, what)) return false;
        v = static_cast<int32_t>(le32(p_));
        p_ += 4;
        return true;
    }
    bool count(int32_t& v, const char* what) {
        if (!i32(v, what)) return false;
        if (v < 0) return fail(std::string("negative ") + what + " at byte " + std::to_string(offset() - 4));
        return true;
    }
    // Length-prefixed string: a 7-bit-group length of at most 5 bytes, then UTF-8 bytes.
    bool lps(Span& s, const char* what) {
        uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b;
            if (!u8(b, what)) return false;
            if (shift == 28 && b > 0x07)
                return fail(std::string("bad string length in ") + what + " at byte " +
                            std::to_string(offset() - 1));
            n |= uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (!need(n, what)) return false;
        s = {static_cast<uint32_t>(offset()), n};
        p_ += n;
        return true;
    }
    bool lps(std::string_view& s, const char* what) {
        Span span;
        if (!lps(span, what)) return false;
        s = text(span);
        return true;
    }

    bool primitiveCode(Primitive& p, bool allowNullOrString, const char* what) {
        uint8_t b;
        if (!u8(b, what)) return false;
        if (!isPrimitiveCode(b) ||
            (!allowNullOrString && (b == uint8_t(Primitive::Null) || b == uint8_t(Primitive::String))))
            return fail(std::string("bad primitive type ") + std::to_string(b) + " in " + what + " at byte " +
                        std::to_string(offset() - 1));
        p = static_cast<Primitive>(b);
        return true;
    }

    // One primitive value in its raw form.
    bool primitive(Primitive t, Value& v) {
        v.kind = ValueKind::Prim;
        v.prim = t;
        size_t n = fixedWidth(t);
        switch (t) {
            case Primitive::Null:
                return true;
            case Primitive::Decimal:
            case Primitive::String: {
                Span s;
                return lps(s, "a primitive value");
            }
            case Primitive::Char: {  // one UTF-8 encoded character
                if (!need(1, "a Char")) return false;
                const uint8_t lead = *p_;
                if (lead < 0x80)
                    n = 1;
                else if (lead >= 0xc0 && lead < 0xe0)
                    n = 2;
                else if (lead >= 0xe0 && lead < 0xf0)
                    n = 3;
                else if (lead >= 0xf0 && lead < 0xf8)
                    n = 4;
                else
                    return fail("bad Char at byte " + std::to_string(offset()));
                break;
            }
            default:
                break;
        }
        if (!need(n, primitiveName(t))) return false;
        uint64_t bits = 0;
        for (size_t i = 0; i < n; ++i) bits |= uint64_t(p_[i]) << (8 * i);
        v.bits = bits;
        p_ += n;
        return true;
    }

    // The elements of an array of primitives: checked against the bytes left, then skipped.
    bool skipPrimitives(Primitive t, int64_t n) {
        const size_t width = fixedWidth(t);
        if (width) {
            if (static_cast<uint64_t>(n) > left() / width) return need(left() + 1, "array elements");
            p_ += static_cast<size_t>(n) * width;
            return true;
        }
        // Char, Decimal: of varying size, one byte at least.
        if (static_cast<uint64_t>(n) > left()) return need(left() + 1, "array elements");
        for (int64_t i = 0; i < n; ++i) {
            Value v;
            if (!primitive(t, v)) return false;
        }
        return true;
    }

    // ---- tables ---------------------------------------------------------------------------
    // The place of a new object with that id; null (and the reason) when it cannot have one.
    Object* addObject(int32_t id) {
        if (id == 0) {
            fail("object id 0 at byte " + std::to_string(offset()));
            return nullptr;
        }
        if (id <= maxId_ && runOf(id)) {
            fail("object id " + std::to_string(id) + " used twice");
            return nullptr;
        }
        maxId_ = std::max(maxId_, id);
        Object* slot;
        if (id > 0 && static_cast<uint64_t>(id) < denseLimit_) {
            slot = &denseSlot(static_cast<size_t>(id));
        } else {
            slot = &sparse_.try_emplace(id, Object{0, 0, Object::None}).first->second;
        }
        if (slot->kind != Object::None) {
            fail("object id " + std::to_string(id) + " used twice");
            return nullptr;
        }
        return slot;
    }
    bool addObject(int32_t id, Object::Kind kind, uint32_t at, uint32_t meta = 0) {
        Object* o = addObject(id);
        if (!o) return false;
        *o = {at, meta, kind};
        return true;
    }

    bool readLibrary() {
        int32_t id;
        std::string_view name;
        if (!i32(id, "a library record") || !lps(name, "a library name")) return false;
        if (!libraries_.emplace(id, name).second)
            return fail("library id " + std::to_string(id) + " declared twice");
        return true;
    }
    bool checkLibraries() {
        for (int32_t id : librariesUsed_)
            if (!libraries_.count(id)) return fail("library id " + std::to_string(id) + " is never declared");
        return true;
    }

    bool binaryType(BinaryType& t, const char* what) {
        uint8_t b;
        if (!u8(b, what)) return false;
        if (b > uint8_t(BinaryType::PrimitiveArray))
            return fail("bad member type " + std::to_string(b) + " at byte " + std::to_string(offset() - 1));
        t = static_cast<BinaryType>(b);
        return true;
    }
    bool additionalInfo(TypeInfo& t) {
        switch (t.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return primitiveCode(t.prim, false, "a member type");
            case BinaryType::SystemClass:
                return lps(t.cls, "a class name");
            case BinaryType::Class: {
                int32_t lib;
                if (!lps(t.cls, "a class name") || !i32(lib, "a library id")) return false;
                librariesUsed_.push_back(lib);
                return true;
            }
            default:
                return true;
        }
    }

    // A class written without member types (the serializer's "types when needed" style)
    // leaves primitive members in their raw form, readable only by whoever knows the
    // class. These are the classes of the city; any other is refused.
    bool knownMemberTypes(ClassMeta& m) {
        struct Known {
            std::string_view member;
            BinaryType type;
            Primitive prim;
        };
        static const Known building[] = {{"blocks", BinaryType::SystemClass, Primitive::Null},
                                         {"pos", BinaryType::Primitive, Primitive::Int32},
                                         {"style", BinaryType::Primitive, Primitive::Int32}};
        static const Known list[] = {{"_items", BinaryType::Class, Primitive::Null},
                                     {"_size", BinaryType::Primitive, Primitive::Int32},
                                     {"_version", BinaryType::Primitive, Primitive::Int32},
                                     {"_syncRoot", BinaryType::Object, Primitive::Null}};
        static const Known floor[] = {{"size", BinaryType::Primitive, Primitive::Single},
                                      {"pos", BinaryType::Primitive, Primitive::Single}};
        const Known* begin;
        const Known* end;
        if (m.name == kBuildingClass) {
            begin = std::begin(building), end = std::end(building);
        } else if (m.name == kFloorClass) {
            begin = std::begin(floor), end = std::end(floor);
        } else if (isFloorList(m.name)) {
            begin = std::begin(list), end = std::end(list);
        } else {
            return fail("class " + quoted(m.name) +
                        " is written without member types, and it is no class of the city");
        }
        m.types.resize(m.members.size());
        for (size_t i = 0; i < m.members.size(); ++i) {
            const Known* k = begin;
            while (k != end && k->member != text(m.members[i])) ++k;
            if (k == end)
                return fail("class " + quoted(m.name) +
                            " is written without member types and has an unknown member " +
                            quoted(text(m.members[i])));
            m.types[i].type = k->type;
            m.types[i].prim = k->prim;
        }
        return true;
    }

    // ---- records --------------------------------------------------------------------------
    bool beginObject(Record r, int32_t& id) {
        switch (r) {
            case Record::BinaryObjectString: {
                Span s;
                return i32(id, "a string record") && lps(s, "a string") && addObject(id, Object::String, 0);
            }
            case Record::BinaryArray:
            case Record::ArraySinglePrimitive:
            case Record::ArraySingleObject:
            case Record::ArraySingleString:
                return beginArray(r, id);
            default:
                return beginClass(r, id);
        }
    }

    // The common record of a city, by the hundred thousand: a floor that takes its members
    // from the class the one before it took them from, all of them primitives of fixed size,
    // with an id of the dense range not used yet. Taken in one go; false (with nothing read)
    // leaves the record to the general path, which also says what is wrong with it.
    bool quickFloor() {
        if (lastMeta_ == 0 || left() < 9 || *p_ != uint8_t(Record::ClassWithId)) return false;
        const int32_t id = static_cast<int32_t>(le32(p_ + 1));
        if (static_cast<int32_t>(le32(p_ + 5)) != lastMetaId_) return false;
        const uint32_t meta = lastMeta_ - 1;
        const uint32_t bytes = metas_[meta].fixedBytes;
        if (!bytes || left() - 9 < bytes || id <= maxId_) return false;
        // Above every id so far: the next of the last run, or the first of a new one.
        const auto at = static_cast<uint32_t>(offset() + 9);
        PackedRun* run = runs_.empty() ? nullptr : &runs_.back();
        if (run && run->meta == meta && int64_t(id) == int64_t(run->firstId) + run->count &&
            at == run->at(run->firstId) + run->count * run->stride) {
            ++run->count;
        } else if (runs_.size() < kMaxRuns) {
            runs_.push_back({id, 1, at, 9 + bytes, meta});
        } else {
            return false;
        }
        maxId_ = id;
        p_ += 9 + bytes;
        return true;
    }
    // The dense table's slot of an id below its limit. The table grows twice as large each
    // time it is too small, and only the slots up to the highest id are ever written.
    Object& denseSlot(size_t id) {
        if (id >= denseSize_) {
            if (id >= denseCapacity_) {
                const size_t capacity = std::min<size_t>(std::max(id + 1, denseCapacity_ * 2), denseLimit_);
                std::unique_ptr<Object[]> grown(new Object[capacity]);
                std::copy(dense_.get(), dense_.get() + denseSize_, grown.get());
                dense_ = std::move(grown);
                denseCapacity_ = capacity;
            }
            std::fill(dense_.get() + denseSize_, dense_.get() + id + 1, Object{0, 0, Object::None});
            denseSize_ = id + 1;
        }
        return dense_[id];
    }

    // The class whose members an object takes (ClassWithId), by the id of an object read
    // before it; the last one is remembered, since a city's floors all name the same.
    bool classOf(int32_t metaId, uint32_t& meta) {
        if (lastMeta_ == 0 || metaId != lastMetaId_) {
            const Object o = find(metaId);
            if (!isClass(o)) return false;
            lastMetaId_ = metaId;
            lastMeta_ = o.meta + 1;
        }
        meta = lastMeta_ - 1;
        return true;
    }

    bool beginClass(Record r, int32_t& id) {
        uint32_t metaIndex;
        if (r == Record::ClassWithId) {
            int32_t metaId;
            if (!i32(id, "a class record") || !i32(metaId, "a class record")) return false;
            if (!classOf(metaId, metaIndex))
                return fail("object " + std::to_string(id) + " takes its members from object " +
                            std::to_string(metaId) + ", which is no class read before it");
        } else {
            ClassMeta declared;
            int32_t memberCount;
            if (!i32(id, "a class record") || !lps(declared.name, "a class name") ||
                !count(memberCount, "member count"))
                return false;
            if (static_cast<size_t>(memberCount) > left())
                return fail("class " + quoted(declared.name) + " declares " + std::to_string(memberCount) +
                            " members, more than the bytes left");
            declared.members.resize(static_cast<size_t>(memberCount));
            for (auto& name : declared.members)
                if (!lps(name, "a member name")) return false;
            const bool typed =
                r == Record::ClassWithMembersAndTypes || r == Record::SystemClassWithMembersAndTypes;
            if (!typed) {
                if (!knownMemberTypes(declared)) return false;
            } else {
                if (!need(static_cast<size_t>(memberCount), "member types")) return false;
                declared.types.resize(static_cast<size_t>(memberCount));
                for (auto& t : declared.types)
                    if (!binaryType(t.type, "member types")) return false;
                for (auto& t : declared.types)
                    if (!additionalInfo(t)) return false;
            }
            if (r == Record::ClassWithMembers || r == Record::ClassWithMembersAndTypes) {
                int32_t lib;
                if (!i32(lib, "a library id")) return false;
                librariesUsed_.push_back(lib);
            }
            declared.kept =
                declared.name == kBuildingClass || declared.name == kFloorClass || isFloorList(declared.name);
            declared.primitivesOnly = true;
            for (const TypeInfo& t : declared.types)
                declared.primitivesOnly = declared.primitivesOnly && t.type == BinaryType::Primitive;
            if (declared.primitivesOnly) {
                for (const TypeInfo& t : declared.types) {
                    const uint32_t width = fixedWidth(t.prim);
                    if (!width) {
                        declared.fixedBytes = 0;
                        declared.at.clear();
                        break;
                    }
                    declared.at.push_back(declared.fixedBytes);
                    declared.fixedBytes += width;
                }
            }
            metaIndex = static_cast<uint32_t>(metas_.size());
            metas_.push_back(std::move(declared));
        }
        // The common record of a city, by the hundred thousand: a floor, all of its members
        // primitives of fixed size. Where its bytes are is all that is kept.
        if (const uint32_t fixed = metas_[metaIndex].fixedBytes) {
            if (!need(fixed, "a class record's members")) return false;
            if (!addObject(id, Object::Packed, static_cast<uint32_t>(offset()), metaIndex)) return false;
            p_ += fixed;
            return true;
        }
        // Every member takes at least one byte, so this bounds what is allocated.
        const ClassMeta& meta = metas_[metaIndex];
        const size_t memberCount = meta.members.size();
        if (memberCount > left())
            return fail("object " + std::to_string(id) + " has " + std::to_string(memberCount) +
                        " members, more than the bytes left");
        uint32_t first = kNone;
        if (meta.kept) {
            first = static_cast<uint32_t>(values_.size());
            values_.resize(values_.size() + memberCount);
        }
        if (!addObject(id, meta.kept ? Object::Class : Object::Bare, first == kNone ? 0 : first, metaIndex))
            return false;
        if (meta.primitivesOnly) {  // read at once, without opening a frame
            for (size_t i = 0; i < memberCount; ++i) {
                Value v;
                if (!primitive(metas_[metaIndex].types[i].prim, v)) return false;
                if (first != kNone) values_[first + i] = v;
            }
            return true;
        }
        if (memberCount) frames_.push_back({first, metaIndex, false, 0, static_cast<int64_t>(memberCount)});
        return true;
    }

    bool beginArray(Record r, int32_t& id) {
        ArrayObj a;
        if (r == Record::BinaryArray) {
            uint8_t shape;
            int32_t rank;
            if (!i32(id, "an array record") || !u8(shape, "an array record") || !count(rank, "array rank"))
                return false;
            if (shape > uint8_t(ArrayShape::RectangularOffset))
                return fail("bad array shape " + std::to_string(shape) + " at byte " +
                            std::to_string(offset() - 5));
            const bool offsets = shape >= uint8_t(ArrayShape::SingleOffset);
            if (rank == 0 || static_cast<size_t>(rank) > left() / (offsets ? 8 : 4))
                return fail("array " + std::to_string(id) + " has a rank of " + std::to_string(rank));
            int64_t total = 1;
            for (int32_t i = 0; i < rank; ++i) {
                int32_t len;
                if (!count(len, "array length")) return false;
                total = len == 0 || total == 0 ? 0 : total * len;
                if (total > (int64_t(1) << 62) / int64_t(INT32_MAX))  // keeps the next product in range
                    return fail("array " + std::to_string(id) + " is too large");
            }
            bool zeroBased = true;
            if (offsets) {
                for (int32_t i = 0; i < rank; ++i) {
                    int32_t lower;
                    if (!i32(lower, "array lower bound")) return false;
                    zeroBased = zeroBased && lower == 0;
                }
            }
            const bool single =
                shape == uint8_t(ArrayShape::Single) || shape == uint8_t(ArrayShape::SingleOffset);
            a.singleZeroBased = single && rank == 1 && zeroBased;
            a.length = total;
            if (!binaryType(a.element.type, "array element type") || !additionalInfo(a.element)) return false;
        } else {
            int32_t len;
            if (!i32(id, "an array record") || !count(len, "array length")) return false;
            a.length = len;
            a.singleZeroBased = true;
            if (r == Record::ArraySinglePrimitive) {
                a.element.type = BinaryType::Primitive;
                if (!primitiveCode(a.element.prim, false, "an array record")) return false;
            } else {
                a.element.type = r == Record::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        // Only a one-dimensional array that can hold objects can be the city or a list's floors.
        a.kept = a.singleZeroBased &&
                 (a.element.type == BinaryType::Object || a.element.type == BinaryType::Class);
        const int64_t length = a.length;
        const TypeInfo element = a.element;
        const auto index = static_cast<uint32_t>(arrays_.size());
        if (!addObject(id, Object::Array, index)) return false;
        arrays_.push_back(std::move(a));
        if (element.type == BinaryType::Primitive) return skipPrimitives(element.prim, length);
        if (length) frames_.push_back({index, 0, true, 0, length});
        return true;
    }

    void store(const Frame& f, int64_t slot, const Value& v) {
        if (f.array) {
            ArrayObj& a = arrays_[f.at];
            if (!a.kept || v.kind == ValueKind::Null) return;
            if (v.kind == ValueKind::Ref)
                addEntry(a, static_cast<uint32_t>(slot), v.ref);
            else
                a.entries.push_back({static_cast<uint32_t>(slot) | Entries::kPrimitive, int32_t(v.prim), 1});
        } else if (f.at != kNone) {
            values_[f.at + static_cast<size_t>(slot)] = v;
        }
    }

    static void addEntry(ArrayObj& a, uint32_t slot, int32_t ref) {
        if (!a.entries.empty()) {
            Entries& last = a.entries.back();
            if (!last.primitive() && int64_t(slot) == last.first() + last.count &&
                int64_t(ref) == int64_t(last.ref) + last.count) {
                ++last.count;
                return;
            }
        }
        a.entries.push_back({slot, ref, 1});
    }

    // The entries of an array of objects as a city writes them: references and runs of
    // nulls, read in one go; stops at anything else (which the general step reads).
    void quickEntries(Frame& f) {
        ArrayObj& a = arrays_[f.at];
        const uint8_t* q = p_;
        int64_t next = f.next;
        while (next < f.count && end_ - q >= 5) {
            if (*q == uint8_t(Record::MemberReference)) {
                const int32_t ref = static_cast<int32_t>(le32(q + 1));
                if (a.kept) addEntry(a, static_cast<uint32_t>(next), ref);
                q += 5;
                ++next;
            } else if (*q == uint8_t(Record::ObjectNull)) {
                q += 1;
                ++next;
            } else {
                break;
            }
        }
        p_ = q;
        f.next = next;
    }

    // Reads what fills the next member or entry of the innermost open object.
    bool step() {
        Frame& f = frames_.back();
        if (f.array && f.next < f.count) quickEntries(f);
        if (f.next == f.count) {
            frames_.pop_back();
            return true;
        }
        const Frame fr = f;  // the frame may move when an object opens one of its own
        const int64_t slot = f.next;
        if (!fr.array) {
            const TypeInfo& t = metas_[fr.meta].types[static_cast<size_t>(slot)];
            if (t.type == BinaryType::Primitive) {
                Value v;
                if (!primitive(t.prim, v)) return false;
                store(fr, slot, v);
                ++f.next;
                return true;
            }
        }
        const size_t at = offset();
        uint8_t rt;
        if (!u8(rt, "a member value")) return false;
        Value v;
        switch (static_cast<Record>(rt)) {
            case Record::BinaryLibrary:
                return readLibrary();
            case Record::ObjectNull:
                ++f.next;
                return true;
            case Record::ObjectNullMultiple256:
            case Record::ObjectNullMultiple: {
                int32_t nulls;
                if (rt == uint8_t(Record::ObjectNullMultiple256)) {
                    uint8_t b;
                    if (!u8(b, "a null run")) return false;
                    nulls = b;
                } else if (!count(nulls, "null run")) {
                    return false;
                }
                if (!fr.array) return fail("a run of nulls inside a class at byte " + std::to_string(at));
                if (nulls > f.count - f.next)
                    return fail("a run of " + std::to_string(nulls) + " nulls overruns its array at byte " +
                                std::to_string(at));
                f.next += nulls;
                return true;
            }
            case Record::MemberReference:
                if (!i32(v.ref, "a reference")) return false;
                v.kind = ValueKind::Ref;
                ++f.next;
                store(fr, slot, v);
                return true;
            case Record::MemberPrimitiveTyped: {
                Primitive p;
                if (!primitiveCode(p, false, "a primitive member") || !primitive(p, v)) return false;
                ++f.next;
                store(fr, slot, v);
                return true;
            }
            case Record::ClassWithId:
            case Record::SystemClassWithMembers:
            case Record::ClassWithMembers:
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes:
            case Record::BinaryObjectString:
            case Record::BinaryArray:
            case Record::ArraySinglePrimitive:
            case Record::ArraySingleObject:
            case Record::ArraySingleString: {
                // An object written in place of a reference; it may open a frame of its own.
                ++f.next;
                int32_t id;
                if (!beginObject(static_cast<Record>(rt), id)) return false;
                v.kind = ValueKind::Ref;
                v.ref = id;
                store(fr, slot, v);
                return true;
            }
            default:
                return fail("unexpected record type " + std::to_string(rt) + " inside an object at byte " +
                            std::to_string(at));
        }
    }

    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
    std::string error_;
    int32_t rootId_ = 0;

    // Ids from 1 up to a quarter of the file's size (every object takes several bytes, so
    // the ids of a file written in order stay below it) index a vector; others go to a map.
    uint64_t denseLimit_;
    std::unique_ptr<Object[]> dense_;
    size_t denseSize_ = 0, denseCapacity_ = 0;
    std::unordered_map<int32_t, Object> sparse_;
    std::vector<PackedRun> runs_;
    static constexpr size_t kMaxRuns = 4096;
    int32_t maxId_ = 0;  // the highest id so far
    int32_t lastMetaId_ = 0;
    uint32_t lastMeta_ = 0;  // its class + 1; 0: none yet

    std::vector<ClassMeta> metas_;
    std::vector<ArrayObj> arrays_;
    std::vector<Value> values_;
    std::vector<Frame> frames_;
    std::unordered_map<int32_t, std::string_view> libraries_;
    std::vector<int32_t> librariesUsed_;
};

// ---------------------------------------------------------------------------------------
// The city: a walk of fixed depth (array, buildings, lists, backing arrays, floors) that
// checks each object's kind before it looks inside, so a reference that points back up
// the graph simply finds an object of the wrong kind.

class CityBuilder {
public:
    CityBuilder(const Parser& p, int styleCount) : p_(p), styleCount_(styleCount) {}

    bool build(City& city) {
        const Object o = p_.find(p_.rootId());
        if (o.kind == Object::None)
            return fail("the root object " + std::to_string(p_.rootId()) + " is not in the file");
        if (o.kind != Object::Array) return fail("the root is " + describe(o) + ", not an array of Building");
        const ArrayObj& a = p_.array(o);
        if (!a.singleZeroBased || !holds(a, kBuildingClass))
            return fail("the root is " + describe(o) + ", not an array of Building");
        if (a.length != kCityLots)
            return fail("the city has " + std::to_string(a.length) + " lots instead of " +
                        std::to_string(kCityLots));
        for (const Entries& e : a.entries)
            for (uint32_t k = 0; k < e.count; ++k)
                if (!lot(city, e.first() + k, entry(e, k))) return false;
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    bool lot(City& city, int64_t slot, const Value& v) {
        lot_ = "lot " + std::to_string(slot) + ": ";
        const Object b = classTarget(v, kBuildingClass, "the slot");
        if (b.kind == Object::None) return false;
        BuildingPtr building = std::make_shared<Building>();
        if (!int32Member(b, "pos", building->pos) || !int32Member(b, "style", building->style)) return false;
        if (building->pos != slot)
            return fail(lot_ + "holds the building of lot " + std::to_string(building->pos));
        if (building->style < 0 || building->style >= styleCount_)
            return fail(lot_ + "style " + std::to_string(building->style) + " is outside 0.." +
                        std::to_string(styleCount_ - 1));
        if (!floorList(b, building->blocks)) return false;
        city[static_cast<size_t>(slot)] = std::move(building);
        return true;
    }

    // Whether an array's declared elements can be objects of class `cls`.
    bool holds(const ArrayObj& a, std::string_view cls) const {
        return a.element.type == BinaryType::Object ||
               (a.element.type == BinaryType::Class && p_.text(a.element.cls) == cls);
    }

    std::string describe(const Object& o) const {
        switch (o.kind) {
            case Object::None:
                break;
            case Object::String:
                return "a string";
            case Object::Class:
            case Object::Packed:
            case Object::Bare:
                return "an object of class " + quoted(p_.meta(o).name);
            case Object::Array: {
                const ArrayObj& a = p_.array(o);
                std::string of;
                switch (a.element.type) {
                    case BinaryType::Primitive:
                        of = primitiveName(a.element.prim);
                        break;
                    case BinaryType::String:
                        of = "String";
                        break;
                    case BinaryType::Object:
                        of = "Object";
                        break;
                    case BinaryType::SystemClass:
                    case BinaryType::Class:
                        of = quoted(p_.text(a.element.cls));
                        break;
                    default:
                        of = "arrays";
                        break;
                }
                return std::string(a.singleZeroBased ? "an array" : "a multi-dimensional or offset array") +
                       " of " + of;
            }
        }
        return "?";
    }

    static constexpr Object kMissing{0, 0, Object::None};

    // The object a member or an entry refers to (of kind None, with the reason, when there
    // is none); its kind is for the caller to check.
    Object target(const Value& v, const std::string& what) {
        if (v.kind == ValueKind::Null) {
            fail(lot_ + what + " is null");
            return kMissing;
        }
        if (v.kind == ValueKind::Prim) {
            fail(lot_ + what + " is a " + primitiveName(v.prim) + " value, not an object");
            return kMissing;
        }
        const Object o = p_.find(v.ref);
        if (o.kind == Object::None)
            fail(lot_ + what + " refers to object " + std::to_string(v.ref) + ", which is not in the file");
        return o;
    }
    // Entry k of a run of entries.
    static Value entry(const Entries& e, uint32_t k) {
        Value v;
        if (e.primitive()) {
            v.kind = ValueKind::Prim;
            v.prim = static_cast<Primitive>(e.ref);
        } else {
            v.kind = ValueKind::Ref;
            v.ref = static_cast<int32_t>(int64_t(e.ref) + k);
        }
        return v;
    }
    Object classTarget(const Value& v, std::string_view cls, const std::string& what) {
        const Object o = target(v, what);
        if (o.kind != Object::None && !(isClass(o) && p_.meta(o).name == cls)) {
            fail(lot_ + what + " is " + describe(o) + ", not a " + std::string(cls));
            return kMissing;
        }
        return o;
    }

    // The index of a class's member by name, or none (with the reason).
    bool memberIndex(const Object& o, std::string_view name, size_t& index) {
        const ClassMeta& m = p_.meta(o);
        for (size_t i = 0; i < m.members.size(); ++i)
            if (p_.text(m.members[i]) == name) {
                index = i;
                return true;
            }
        return fail(lot_ + "class " + quoted(m.name) + " has no member \"" + std::string(name) + "\"");
    }
    bool member(const Object& o, std::string_view name, Value& v) {
        size_t i;
        if (!memberIndex(o, name, i)) return false;
        v = p_.member(o, i);
        return true;
    }

    bool primitiveMember(const Object& o, std::string_view name, Primitive want, uint64_t& bits) {
        Value v;
        if (!member(o, name, v)) return false;
        if (v.kind != ValueKind::Prim || v.prim != want)
            return fail(lot_ + std::string(name) + " is " +
                        (v.kind == ValueKind::Prim   ? std::string("a ") + primitiveName(v.prim)
                         : v.kind == ValueKind::Null ? std::string("null")
                                                     : std::string("an object")) +
                        ", not a" + (want == Primitive::Int32 ? "n " : " ") + primitiveName(want));
        bits = v.bits;
        return true;
    }
    bool int32Member(const Object& o, std::string_view name, int32_t& out) {
        uint64_t bits;
        if (!primitiveMember(o, name, Primitive::Int32, bits)) return false;
        out = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }
    // Floors are many and nearly always share one class record: its member slots are
    // looked up once, and a floor of two packed Singles is read straight from the file.
    bool readFloor(const Object& f, int32_t index, BuildingFloor& out) {
        if (!isFloor(f)) return false;
        if (floorPacked_ && f.kind == Object::Packed) {
            out.size = p_.packedSingle(f, floorSize_);
            out.pos = p_.packedSingle(f, floorPos_);
            if (std::isfinite(out.size) && std::isfinite(out.pos)) return true;
        }
        return floatValue(p_.member(f, floorSize_), index, "size", out.size) &&
               floatValue(p_.member(f, floorPos_), index, "pos", out.pos);
    }
    bool floatValue(const Value& v, int32_t index, const char* name, float& out) {
        if (v.kind != ValueKind::Prim || v.prim != Primitive::Single)
            return fail(lot_ + "floor " + std::to_string(index) + ": " + name + " is " +
                        (v.kind == ValueKind::Prim   ? std::string("a ") + primitiveName(v.prim)
                         : v.kind == ValueKind::Null ? std::string("null")
                                                     : std::string("an object")) +
                        ", not a Single");
        const auto u = static_cast<uint32_t>(v.bits);
        std::memcpy(&out, &u, sizeof out);
        if (!std::isfinite(out))
            return fail(lot_ + "floor " + std::to_string(index) + ": " + name + " is not a finite number");
        return true;
    }

    bool floorList(const Object& building, std::shared_ptr<FloorList>& out) {
        Value blocks;
        if (!member(building, "blocks", blocks)) return false;
        if (blocks.kind == ValueKind::Null) return fail(lot_ + "the building has no floor list");
        const Object list = target(blocks, "blocks");
        if (list.kind == Object::None) return false;
        if (!isClass(list) || !isFloorList(p_.meta(list).name))
            return fail(lot_ + "blocks is " + describe(list) + ", not a list of BuildingFloor");
        // A list shared by two buildings stays one list.
        auto known = lists_.find(blocks.ref);
        if (known != lists_.end()) {
            out = known->second;
            return true;
        }
        int32_t size, version;
        if (!int32Member(list, "_size", size) || !int32Member(list, "_version", version)) return false;
        if (size <= 0) return fail(lot_ + "the building has no floors");
        Value itemsValue;
        if (!member(list, "_items", itemsValue)) return false;
        const Object items = target(itemsValue, "the list's _items");
        if (items.kind == Object::None) return false;
        if (items.kind != Object::Array || !p_.array(items).singleZeroBased ||
            !holds(p_.array(items), kFloorClass))
            return fail(lot_ + "the list's _items is " + describe(items) + ", not an array of BuildingFloor");
        const ArrayObj& a = p_.array(items);
        if (a.length < size)
            return fail(lot_ + "the list counts " + std::to_string(size) +
                        " floors but its array has room for " + std::to_string(a.length));
        // Entries are kept in index order, so a gap below _size is a null floor.
        int64_t covered = 0;
        for (const Entries& e : a.entries) {
            if (covered >= size || e.first() != covered) break;
            covered += e.count;
        }
        if (covered < size) return fail(lot_ + "floor " + std::to_string(covered) + " is null");
        auto floors = std::make_shared<FloorList>();
        floors->version = version;
        floors->items.resize(static_cast<size_t>(size));
        BuildingFloor* to = floors->items.data();
        int32_t i = 0;
        for (const Entries& e : a.entries) {
            const auto n = static_cast<uint32_t>(std::min<int64_t>(e.count, int64_t(size) - i));
            if (!readFloors(e, n, i, to)) return false;
            i += static_cast<int32_t>(n);
            if (i == size) break;
        }
        lists_.emplace(blocks.ref, floors);
        out = std::move(floors);
        return true;
    }

    // n floors from a run of entries. Those that name a run of packed floors of two Singles
    // are decoded from the file straight into the list; any other one by one.
    bool readFloors(const Entries& e, uint32_t n, int32_t index, BuildingFloor* to) {
        uint32_t k = 0;
        while (k < n) {
            const Value v = entry(e, k);
            const PackedRun* run = v.kind == ValueKind::Ref ? p_.runOf(v.ref) : nullptr;
            if (run) {
                const auto m = static_cast<uint32_t>(
                    std::min<int64_t>(n - k, int64_t(run->firstId) + run->count - v.ref));
                if (packedFloors(*run, v.ref, m, index + int32_t(k), to)) {
                    k += m;
                    continue;
                }
            }
            const int32_t i = index + int32_t(k);
            const Object f = v.kind == ValueKind::Ref ? p_.find(v.ref) : kMissing;
            if (!isClass(f) || p_.meta(f).name != kFloorClass) {
                classTarget(v, kFloorClass, "floor " + std::to_string(i));  // says why
                return false;
            }
            if (!readFloor(f, i, to[i])) return false;
            ++k;
        }
        return true;
    }
    // m floors of a run of packed objects from id `ref` on, when they are floors of two
    // Singles with finite values; false leaves them to be read one by one.
    bool packedFloors(const PackedRun& run, int32_t ref, uint32_t m, int32_t index, BuildingFloor* to) {
        const Object first = p_.find(ref);
        if (!isFloor(first) || !floorPacked_) return false;
        const uint8_t* q = p_.bytes(run.at(ref));
        const uint32_t sizeAt = p_.meta(first).at[floorSize_], posAt = p_.meta(first).at[floorPos_];
        for (uint32_t k = 0; k < m; ++k, q += run.stride) {
            BuildingFloor& f = to[index + int32_t(k)];
            f.size = singleAt(q + sizeAt);
            f.pos = singleAt(q + posAt);
            if (!std::isfinite(f.size) || !std::isfinite(f.pos)) return false;
        }
        return true;
    }
    static float singleAt(const uint8_t* q) {
        const uint32_t u = uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    // Whether an object is a floor (and its class's members are looked up).
    bool isFloor(const Object& f) {
        if (!isClass(f)) return false;
        const ClassMeta* m = &p_.meta(f);
        if (m == floorMeta_) return true;
        if (m->name != kFloorClass) return false;
        size_t size, pos;
        if (!memberIndex(f, "size", size) || !memberIndex(f, "pos", pos)) return false;
        floorMeta_ = m;
        floorSize_ = size;
        floorPos_ = pos;
        floorPacked_ = m->fixedBytes && m->types[size].prim == Primitive::Single &&
                       m->types[pos].prim == Primitive::Single;
        return true;
    }
    const Parser& p_;
    const int styleCount_;
    std::string lot_;
    std::string error_;
    std::unordered_map<int32_t, std::shared_ptr<FloorList>> lists_;  // by the list's id
    const ClassMeta* floorMeta_ = nullptr;
    size_t floorSize_ = 0, floorPos_ = 0;
    bool floorPacked_ = false;
};

}  // namespace
}  // namespace nrbf

CityReadResult readCity(const uint8_t* data, size_t size, int styleCount) {
    CityReadResult result;
    // Far beyond any city; keeps every count and index of the tables within 32 bits.
    constexpr size_t kMaxSize = size_t(1) << 30;
    if (size > kMaxSize) {
        result.error = "the file is " + std::to_string(size) + " bytes long, more than a city can take";
        return result;
    }
    nrbf::Parser parser(data, size);
    if (!parser.parse()) {
        result.error = parser.error();
        return result;
    }
    City city;
    nrbf::CityBuilder builder(parser, styleCount);
    if (!builder.build(city)) {
        result.error = builder.error();
        return result;
    }
    result.city = std::move(city);
    return result;
}
