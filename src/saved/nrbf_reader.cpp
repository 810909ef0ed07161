// Reading buildings.fun: the stream is first read into flat tables of objects, then the city
// is taken from them by a walk of fixed depth that checks every object's kind.
#include "saved/nrbf_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "saved/nrbf_format.h"

namespace nrbf {
namespace {

// ---------------------------------------------------------------------------------------
// Stream model: every object record becomes an Object; member values and array entries
// become Values that name other objects by id. Nothing here follows a reference: the
// city is checked afterwards, by a walk of fixed depth over these tables.

enum class ValueKind : uint8_t { Null, Ref, Prim };

struct Value {
    ValueKind kind = ValueKind::Null;
    Primitive prim = Primitive::Null;
    int32_t ref = 0;    // Ref: the object id
    uint64_t bits = 0;  // Prim: the raw little-endian value (types of at most 8 bytes)
};

struct TypeInfo {
    BinaryType type = BinaryType::Object;
    Primitive prim = Primitive::Null;  // Primitive, PrimitiveArray
    std::string_view cls;              // SystemClass, Class
};

struct ClassMeta {
    std::string_view name;
    std::vector<std::string_view> members;
    std::vector<TypeInfo> types;  // one per member
    bool primitivesOnly = false;  // every member is a raw primitive (a floor, say)
    uint32_t fixedBytes = 0;      // primitivesOnly, all of a fixed width: their total bytes
};

struct Object {
    enum Kind : uint32_t { Class, Array, String } kind;
    uint32_t index = 0;  // Class: into metas; Array: into arrays
    uint32_t first = 0;  // Class: first of its member values
};

struct ArrayObj {
    int64_t length = 0;
    bool singleZeroBased = false;
    TypeInfo element;
    std::vector<std::pair<int64_t, Value>> entries;  // the non-null entries, by index
};

// An object whose members or entries are still being read.
struct Frame {
    uint32_t object;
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

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (s.size() > 80) out += "...";
    return out + "\"";
}

class Parser {
public:
    Parser(const uint8_t* data, size_t size)
        : begin_(data), p_(data), end_(data + size), denseLimit_(size + 16) {}

    // Reads the whole stream into the tables below; false with error() set otherwise.
    bool parse() {
        // Room for a file of many small objects, the common case, without regrowing.
        objects_.reserve(std::min<size_t>(static_cast<size_t>(end_ - begin_) / 16, size_t(1) << 20));
        values_.reserve(objects_.capacity() * 2);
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

    uint32_t find(int32_t id) const {
        if (id > 0 && static_cast<uint64_t>(id) < denseLimit_)
            return static_cast<size_t>(id) < dense_.size() ? dense_[id] : kNone;
        auto it = sparse_.find(id);
        return it == sparse_.end() ? kNone : it->second;
    }
    const Object& object(uint32_t i) const { return objects_[i]; }
    const ClassMeta& meta(const Object& o) const { return metas_[o.index]; }
    const ArrayObj& array(const Object& o) const { return arrays_[o.index]; }
    const Value& member(const Object& o, size_t i) const { return values_[o.first + i]; }

private:
    // ---- bytes ---------------------------------------------------------------------------
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    size_t offset() const { return static_cast<size_t>(p_ - begin_); }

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
        const uint32_t u =
            uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        v = static_cast<int32_t>(u);
        p_ += 4;
        return true;
    }
    bool count(int32_t& v, const char* what) {
        if (!i32(v, what)) return false;
        if (v < 0) return fail(std::string("negative ") + what + " at byte " + std::to_string(offset() - 4));
        return true;
    }
    // Length-prefixed string: a 7-bit-group length of at most 5 bytes, then UTF-8 bytes.
    bool lps(std::string_view& s, const char* what) {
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
        s = std::string_view(reinterpret_cast<const char*>(p_), n);
        p_ += n;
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
        size_t n = 0;
        switch (t) {
            case Primitive::Null:
                return true;
            case Primitive::Decimal:
            case Primitive::String: {
                std::string_view s;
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
            case Primitive::Boolean:
            case Primitive::Byte:
            case Primitive::SByte:
                n = 1;
                break;
            case Primitive::Int16:
            case Primitive::UInt16:
                n = 2;
                break;
            case Primitive::Int32:
            case Primitive::UInt32:
            case Primitive::Single:
                n = 4;
                break;
            default:
                n = 8;
                break;  // Int64, UInt64, Double, TimeSpan, DateTime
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
        size_t width = 0;
        switch (t) {
            case Primitive::Boolean:
            case Primitive::Byte:
            case Primitive::SByte:
                width = 1;
                break;
            case Primitive::Int16:
            case Primitive::UInt16:
                width = 2;
                break;
            case Primitive::Int32:
            case Primitive::UInt32:
            case Primitive::Single:
                width = 4;
                break;
            case Primitive::Int64:
            case Primitive::UInt64:
            case Primitive::Double:
            case Primitive::TimeSpan:
            case Primitive::DateTime:
                width = 8;
                break;
            default:
                break;  // Char, Decimal: of varying size, one byte at least
        }
        if (width) {
            if (static_cast<uint64_t>(n) > left() / width) return need(left() + 1, "array elements");
            p_ += static_cast<size_t>(n) * width;
            return true;
        }
        if (static_cast<uint64_t>(n) > left()) return need(left() + 1, "array elements");
        for (int64_t i = 0; i < n; ++i) {
            Value v;
            if (!primitive(t, v)) return false;
        }
        return true;
    }

    // ---- tables ---------------------------------------------------------------------------
    bool addObject(int32_t id, Object::Kind kind, uint32_t what, uint32_t first, uint32_t& index) {
        if (id == 0) return fail("object id 0 at byte " + std::to_string(offset()));
        index = static_cast<uint32_t>(objects_.size());
        uint32_t* slot;
        if (id > 0 && static_cast<uint64_t>(id) < denseLimit_) {
            if (static_cast<size_t>(id) >= dense_.size()) dense_.resize(static_cast<size_t>(id) + 1, kNone);
            slot = &dense_[id];
        } else {
            slot = &sparse_.try_emplace(id, kNone).first->second;
        }
        if (*slot != kNone) return fail("object id " + std::to_string(id) + " used twice");
        *slot = index;
        objects_.push_back({kind, what, first});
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
            TypeInfo type;
        };
        static const Known building[] = {{"blocks", {BinaryType::SystemClass, Primitive::Null, {}}},
                                         {"pos", {BinaryType::Primitive, Primitive::Int32, {}}},
                                         {"style", {BinaryType::Primitive, Primitive::Int32, {}}}};
        static const Known list[] = {{"_items", {BinaryType::Class, Primitive::Null, {}}},
                                     {"_size", {BinaryType::Primitive, Primitive::Int32, {}}},
                                     {"_version", {BinaryType::Primitive, Primitive::Int32, {}}},
                                     {"_syncRoot", {BinaryType::Object, Primitive::Null, {}}}};
        static const Known floor[] = {{"size", {BinaryType::Primitive, Primitive::Single, {}}},
                                      {"pos", {BinaryType::Primitive, Primitive::Single, {}}}};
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
            while (k != end && k->member != m.members[i]) ++k;
            if (k == end)
                return fail("class " + quoted(m.name) +
                            " is written without member types and has an unknown member " +
                            quoted(m.members[i]));
            m.types[i] = k->type;
        }
        return true;
    }

    // ---- records --------------------------------------------------------------------------
    bool beginObject(Record r, int32_t& id) {
        switch (r) {
            case Record::BinaryObjectString: {
                std::string_view s;
                uint32_t index;
                return i32(id, "a string record") && lps(s, "a string") &&
                       addObject(id, Object::String, 0, 0, index);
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

    // The common record of a city, by the ten thousand: a floor that takes its members from
    // one read before it, all primitives of fixed size. Read in one go; false (with nothing
    // consumed) leaves it to the general path, which also reports every error.
    bool quickClassWithId(int32_t& id) {
        if (left() < 8) return false;
        const uint32_t metaObject = find(le32(p_ + 4));
        if (metaObject == kNone || objects_[metaObject].kind != Object::Class) return false;
        const uint32_t metaIndex = objects_[metaObject].index;
        const ClassMeta& meta = metas_[metaIndex];
        if (!meta.fixedBytes || left() < 8 + size_t(meta.fixedBytes)) return false;
        const int32_t newId = static_cast<int32_t>(le32(p_));
        if (newId == 0) return false;
        const auto first = static_cast<uint32_t>(values_.size());
        const size_t memberCount = meta.types.size();
        values_.resize(values_.size() + memberCount);
        uint32_t index;
        if (!addObject(newId, Object::Class, metaIndex, first, index)) return false;
        id = newId;
        const uint8_t* cursor = p_ + 8;
        for (size_t i = 0; i < memberCount; ++i) {
            const Primitive t = meta.types[i].prim;
            const uint32_t width = fixedWidth(t);
            uint64_t bits = 0;
            for (uint32_t b = 0; b < width; ++b) bits |= uint64_t(cursor[b]) << (8 * b);
            Value& v = values_[first + i];
            v.kind = ValueKind::Prim;
            v.prim = t;
            v.bits = bits;
            cursor += width;
        }
        p_ = cursor;
        return true;
    }
    static uint32_t le32(const uint8_t* q) {
        return uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
    }

    bool beginClass(Record r, int32_t& id) {
        if (r == Record::ClassWithId && quickClassWithId(id)) return true;
        uint32_t metaIndex;
        if (r == Record::ClassWithId) {
            int32_t metaId;
            if (!i32(id, "a class record") || !i32(metaId, "a class record")) return false;
            const uint32_t metaObject = find(metaId);
            if (metaObject == kNone || objects_[metaObject].kind != Object::Class)
                return fail("object " + std::to_string(id) + " takes its members from object " +
                            std::to_string(metaId) + ", which is no class read before it");
            metaIndex = objects_[metaObject].index;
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
            declared.primitivesOnly = true;
            for (const TypeInfo& t : declared.types)
                declared.primitivesOnly = declared.primitivesOnly && t.type == BinaryType::Primitive;
            if (declared.primitivesOnly) {
                for (const TypeInfo& t : declared.types) {
                    const uint32_t width = fixedWidth(t.prim);
                    if (!width) {
                        declared.fixedBytes = 0;
                        break;
                    }
                    declared.fixedBytes += width;
                }
            }
            metaIndex = static_cast<uint32_t>(metas_.size());
            metas_.push_back(std::move(declared));
        }
        // Every member takes at least one byte, so this bounds what is allocated.
        const size_t memberCount = metas_[metaIndex].members.size();
        if (memberCount > left())
            return fail("object " + std::to_string(id) + " has " + std::to_string(memberCount) +
                        " members, more than the bytes left");
        const auto first = static_cast<uint32_t>(values_.size());
        values_.resize(values_.size() + memberCount);
        uint32_t index;
        if (!addObject(id, Object::Class, metaIndex, first, index)) return false;
        const ClassMeta& meta = metas_[metaIndex];
        if (meta.primitivesOnly) {  // read at once, without opening a frame
            for (size_t i = 0; i < memberCount; ++i)
                if (!primitive(meta.types[i].prim, values_[first + i])) return false;
            return true;
        }
        if (memberCount) frames_.push_back({index, false, 0, static_cast<int64_t>(memberCount)});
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
        const int64_t length = a.length;
        const TypeInfo element = a.element;
        uint32_t index;
        if (!addObject(id, Object::Array, static_cast<uint32_t>(arrays_.size()), 0, index)) return false;
        arrays_.push_back(std::move(a));
        if (element.type == BinaryType::Primitive) return skipPrimitives(element.prim, length);
        if (length) frames_.push_back({index, true, 0, length});
        return true;
    }

    void store(uint32_t object, bool array, int64_t slot, const Value& v) {
        const Object& o = objects_[object];
        if (array) {
            if (v.kind != ValueKind::Null) arrays_[o.index].entries.emplace_back(slot, v);
        } else {
            values_[o.first + static_cast<size_t>(slot)] = v;
        }
    }

    // Reads what fills the next member or entry of the innermost open object.
    bool step() {
        Frame& f = frames_.back();
        if (f.next == f.count) {
            frames_.pop_back();
            return true;
        }
        const uint32_t object = f.object;
        const bool array = f.array;
        const int64_t slot = f.next;
        if (!array) {
            const Object& o = objects_[object];
            const ClassMeta& m = metas_[o.index];
            if (m.types[static_cast<size_t>(slot)].type == BinaryType::Primitive) {
                Value v;
                if (!primitive(m.types[static_cast<size_t>(slot)].prim, v)) return false;
                values_[o.first + static_cast<size_t>(slot)] = v;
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
                if (!array) return fail("a run of nulls inside a class at byte " + std::to_string(at));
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
                store(object, array, slot, v);
                return true;
            case Record::MemberPrimitiveTyped: {
                Primitive p;
                if (!primitiveCode(p, false, "a primitive member") || !primitive(p, v)) return false;
                ++f.next;
                store(object, array, slot, v);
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
                store(object, array, slot, v);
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

    // Ids from 1 up to the file's size (every object takes several bytes, so dense ids
    // stay below it) index a vector; others go to a map.
    uint64_t denseLimit_;
    std::vector<uint32_t> dense_;
    std::unordered_map<int32_t, uint32_t> sparse_;

    std::vector<Object> objects_;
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
        const uint32_t root = p_.find(p_.rootId());
        if (root == kNone)
            return fail("the root object " + std::to_string(p_.rootId()) + " is not in the file");
        const Object& o = p_.object(root);
        if (o.kind != Object::Array) return fail("the root is " + describe(o) + ", not an array of Building");
        const ArrayObj& a = p_.array(o);
        if (!a.singleZeroBased || !holds(a, kBuildingClass))
            return fail("the root is " + describe(o) + ", not an array of Building");
        if (a.length != kCityLots)
            return fail("the city has " + std::to_string(a.length) + " lots instead of " +
                        std::to_string(kCityLots));
        for (const auto& [slot, v] : a.entries) {
            lot_ = "lot " + std::to_string(slot) + ": ";
            const Object* b = classTarget(v, kBuildingClass, "the slot");
            if (!b) return false;
            BuildingPtr building = std::make_shared<Building>();
            if (!int32Member(*b, "pos", building->pos) || !int32Member(*b, "style", building->style))
                return false;
            if (building->pos != slot)
                return fail(lot_ + "holds the building of lot " + std::to_string(building->pos));
            if (building->style < 0 || building->style >= styleCount_)
                return fail(lot_ + "style " + std::to_string(building->style) + " is outside 0.." +
                            std::to_string(styleCount_ - 1));
            if (!floorList(*b, building->blocks)) return false;
            city[static_cast<size_t>(slot)] = std::move(building);
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    // Whether an array's declared elements can be objects of class `cls`.
    static bool holds(const ArrayObj& a, std::string_view cls) {
        return a.element.type == BinaryType::Object ||
               (a.element.type == BinaryType::Class && a.element.cls == cls);
    }

    std::string describe(const Object& o) const {
        switch (o.kind) {
            case Object::String:
                return "a string";
            case Object::Class:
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
                        of = quoted(a.element.cls);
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

    // The object a member or an entry refers to; its kind is for the caller to check.
    const Object* target(const Value& v, const std::string& what) {
        if (v.kind == ValueKind::Null) {
            fail(lot_ + what + " is null");
            return nullptr;
        }
        if (v.kind == ValueKind::Prim) {
            fail(lot_ + what + " is a " + primitiveName(v.prim) + " value, not an object");
            return nullptr;
        }
        const uint32_t i = p_.find(v.ref);
        if (i == kNone) {
            fail(lot_ + what + " refers to object " + std::to_string(v.ref) + ", which is not in the file");
            return nullptr;
        }
        return &p_.object(i);
    }
    const Object* classTarget(const Value& v, std::string_view cls, const std::string& what) {
        const Object* o = target(v, what);
        if (o && !(o->kind == Object::Class && p_.meta(*o).name == cls)) {
            fail(lot_ + what + " is " + describe(*o) + ", not a " + std::string(cls));
            return nullptr;
        }
        return o;
    }

    const Value* member(const Object& o, std::string_view name) {
        const ClassMeta& m = p_.meta(o);
        for (size_t i = 0; i < m.members.size(); ++i)
            if (m.members[i] == name) return &p_.member(o, i);
        fail(lot_ + "class " + quoted(m.name) + " has no member \"" + std::string(name) + "\"");
        return nullptr;
    }

    bool primitiveMember(const Object& o, std::string_view name, Primitive want, uint64_t& bits) {
        const Value* v = member(o, name);
        if (!v) return false;
        if (v->kind != ValueKind::Prim || v->prim != want)
            return fail(lot_ + std::string(name) + " is " +
                        (v->kind == ValueKind::Prim   ? std::string("a ") + primitiveName(v->prim)
                         : v->kind == ValueKind::Null ? std::string("null")
                                                      : std::string("an object")) +
                        ", not a" + (want == Primitive::Int32 ? "n " : " ") + primitiveName(want));
        bits = v->bits;
        return true;
    }
    bool int32Member(const Object& o, std::string_view name, int32_t& out) {
        uint64_t bits;
        if (!primitiveMember(o, name, Primitive::Int32, bits)) return false;
        out = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }
    // Floors are many and nearly always share one class record: its member slots are
    // looked up once.
    bool readFloor(const Object& f, int32_t index, BuildingFloor& out) {
        const ClassMeta* m = &p_.meta(f);
        if (m != floorMeta_) {
            const Value* size = member(f, "size");
            const Value* pos = member(f, "pos");
            if (!size || !pos) return false;
            floorMeta_ = m;
            floorSize_ = static_cast<size_t>(size - &p_.member(f, 0));
            floorPos_ = static_cast<size_t>(pos - &p_.member(f, 0));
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
        const Value* blocks = member(building, "blocks");
        if (!blocks) return false;
        if (blocks->kind == ValueKind::Null) return fail(lot_ + "the building has no floor list");
        const Object* list = target(*blocks, "blocks");
        if (!list) return false;
        if (list->kind != Object::Class || !isFloorList(p_.meta(*list).name))
            return fail(lot_ + "blocks is " + describe(*list) + ", not a list of BuildingFloor");
        // A list shared by two buildings stays one list.
        auto known = lists_.find(list);
        if (known != lists_.end()) {
            out = known->second;
            return true;
        }
        int32_t size, version;
        if (!int32Member(*list, "_size", size) || !int32Member(*list, "_version", version)) return false;
        if (size <= 0) return fail(lot_ + "the building has no floors");
        const Value* itemsValue = member(*list, "_items");
        if (!itemsValue) return false;
        const Object* items = target(*itemsValue, "the list's _items");
        if (!items) return false;
        if (items->kind != Object::Array || !p_.array(*items).singleZeroBased ||
            !holds(p_.array(*items), kFloorClass))
            return fail(lot_ + "the list's _items is " + describe(*items) +
                        ", not an array of BuildingFloor");
        const ArrayObj& a = p_.array(*items);
        if (a.length < size)
            return fail(lot_ + "the list counts " + std::to_string(size) +
                        " floors but its array has room for " + std::to_string(a.length));
        auto floors = std::make_shared<FloorList>();
        floors->version = version;
        if (a.entries.size() < static_cast<size_t>(size) ||
            a.entries[static_cast<size_t>(size) - 1].first != size - 1) {
            // Entries are kept in index order, so a gap below _size is a null floor.
            int64_t missing = 0;
            while (static_cast<size_t>(missing) < a.entries.size() &&
                   a.entries[static_cast<size_t>(missing)].first == missing)
                ++missing;
            return fail(lot_ + "floor " + std::to_string(missing) + " is null");
        }
        floors->items.resize(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i) {
            const Value& v = a.entries[static_cast<size_t>(i)].second;
            const uint32_t at = v.kind == ValueKind::Ref ? p_.find(v.ref) : kNone;
            const Object* f = at == kNone ? nullptr : &p_.object(at);
            if (!f || f->kind != Object::Class ||
                (&p_.meta(*f) != floorMeta_ && p_.meta(*f).name != kFloorClass)) {
                classTarget(v, kFloorClass, "floor " + std::to_string(i));  // says why
                return false;
            }
            if (!readFloor(*f, i, floors->items[static_cast<size_t>(i)])) return false;
        }
        lists_.emplace(list, floors);
        out = std::move(floors);
        return true;
    }

    const Parser& p_;
    const int styleCount_;
    std::string lot_;
    std::string error_;
    std::unordered_map<const Object*, std::shared_ptr<FloorList>> lists_;
    const ClassMeta* floorMeta_ = nullptr;
    size_t floorSize_ = 0, floorPos_ = 0;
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
