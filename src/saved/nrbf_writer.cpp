// Writing buildings.fun: the city array in the serializer's own layout and object order.
#include "saved/nrbf_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "saved/nrbf_format.h"

namespace nrbf {

int32_t listCapacity(size_t count) {
    if (count == 0) return 0;
    size_t cap = 4;
    while (cap < count) cap *= 2;
    return static_cast<int32_t>(cap);
}

namespace {

// An output buffer written through a cursor: the file is about a megabyte of four-byte
// fields, so each write is a bounds check and a store.
class Out {
public:
    // Writes into `reuse`, whose memory is kept: bytes it already holds are not cleared.
    Out(size_t expected, std::vector<uint8_t> reuse) : bytes_(std::move(reuse)) {
        if (bytes_.size() < expected) bytes_.resize(expected);
    }

    std::vector<uint8_t> take() {
        bytes_.resize(used_);
        return std::move(bytes_);
    }

    void u8(uint8_t v) {
        room(1);
        bytes_[used_++] = v;
    }
    void record(Record r) { u8(static_cast<uint8_t>(r)); }
    void i32(int32_t v) {
        room(4);
        const uint32_t u = static_cast<uint32_t>(v);
        const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
        std::memcpy(&bytes_[used_], b, 4);
        used_ += 4;
    }
    void f32(float f) {
        int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        i32(bits);
    }
    // Length-prefixed string: the byte count in 7-bit groups, low group first.
    void str(std::string_view s) {
        size_t n = s.size();
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            u8(b);
        } while (n);
        room(s.size());
        std::memcpy(&bytes_[used_], s.data(), s.size());
        used_ += s.size();
    }
    void reference(int32_t id) {
        record(Record::MemberReference);
        i32(id);
    }
    // A run of null array entries, in the shortest form the serializer uses.
    void nulls(int32_t n) {
        if (n <= 0) return;
        if (n == 1) {
            record(Record::ObjectNull);
        } else if (n < 256) {
            record(Record::ObjectNullMultiple256);
            u8(static_cast<uint8_t>(n));
        } else {
            record(Record::ObjectNullMultiple);
            i32(n);
        }
    }
    // A single-dimensional, zero-based array whose elements are of a class of `library`.
    void classArray(int32_t id, int32_t length, std::string_view cls, int32_t library) {
        record(Record::BinaryArray);
        i32(id);
        u8(static_cast<uint8_t>(ArrayShape::Single));
        i32(1);  // rank
        i32(length);
        u8(static_cast<uint8_t>(BinaryType::Class));
        str(cls);
        i32(library);
    }
    void primitive(Primitive p) { u8(static_cast<uint8_t>(p)); }
    void type(BinaryType t) { u8(static_cast<uint8_t>(t)); }

private:
    void room(size_t n) {
        if (bytes_.size() - used_ < n) bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
    }

    std::vector<uint8_t> bytes_;
    size_t used_ = 0;
};

// Objects are written in the order they were first referenced; ids are handed out in
// that same order, after the root array (1) and the library (2).
class CityWriter {
public:
    CityWriter(const City& city, std::vector<uint8_t> reuse) : out_(expectedSize(city), std::move(reuse)) {}

    std::vector<uint8_t> write(const City& city) {
        constexpr int32_t rootId = 1;
        out_.record(Record::SerializedStreamHeader);
        out_.i32(rootId);
        out_.i32(-1);  // no header objects
        out_.i32(1);   // major version
        out_.i32(0);   // minor version
        out_.record(Record::BinaryLibrary);
        out_.i32(kLibrary);
        out_.str(kLibraryName);

        out_.classArray(rootId, kCityLots, kBuildingClass, kLibrary);
        int32_t run = 0;
        for (const BuildingPtr& b : city) {
            if (!b) {
                ++run;
                continue;
            }
            out_.nulls(run);
            run = 0;
            out_.reference(idOf(b.get()));
        }
        out_.nulls(run);

        // Breadth first: every object enqueues the objects it references. The graph comes
        // in layers (buildings, lists, arrays, floors) and floors reference nothing, so
        // they are the last layer: written after the queue, array by array.
        for (size_t i = 0; i < queue_.size(); ++i) {
            const Pending p = queue_[i];
            switch (p.kind) {
                case Pending::Building:
                    writeBuilding(p);
                    break;
                case Pending::List:
                    writeList(p);
                    break;
                case Pending::Array:
                    writeArray(p);
                    break;
            }
        }
        for (const FloorList* l : arrays_)
            for (const BuildingFloor& f : l->items) writeFloor(nextFloorId_++, f);
        out_.record(Record::MessageEnd);
        return out_.take();
    }

private:
    static constexpr int32_t kLibrary = 2;

    // The class records, plus per floor a reference and a short class record of 17 bytes.
    static size_t expectedSize(const City& city) {
        size_t floors = 0;
        for (const BuildingPtr& b : city)
            if (b && b->blocks) floors += b->blocks->size();
        return 1024 + floors * 22;
    }

    struct Pending {
        enum Kind : uint8_t { Building, List, Array } kind;
        int32_t id;
        const void* object;  // Building* or FloorList*
    };

    int32_t idOf(const Building* b) {
        auto [it, fresh] = buildingIds_.try_emplace(b, nextId_);
        if (fresh) queue_.push_back({Pending::Building, nextId_++, b});
        return it->second;
    }
    int32_t idOf(const FloorList* l) {
        auto [it, fresh] = listIds_.try_emplace(l, nextId_);
        if (fresh) queue_.push_back({Pending::List, nextId_++, l});
        return it->second;
    }

    // The first object of a class carries its member names and types; later ones name
    // the id of that first object instead.
    bool classWithId(int32_t id, int32_t& first) {
        if (first == 0) {
            first = id;
            return false;
        }
        out_.record(Record::ClassWithId);
        out_.i32(id);
        out_.i32(first);
        return true;
    }

    void writeBuilding(const Pending& p) {
        const auto* b = static_cast<const Building*>(p.object);
        if (!classWithId(p.id, firstBuilding_)) {
            out_.record(Record::ClassWithMembersAndTypes);
            out_.i32(p.id);
            out_.str(kBuildingClass);
            out_.i32(3);
            out_.str("blocks");
            out_.str("pos");
            out_.str("style");
            out_.type(BinaryType::SystemClass);
            out_.type(BinaryType::Primitive);
            out_.type(BinaryType::Primitive);
            out_.str(kFloorListClass);
            out_.primitive(Primitive::Int32);
            out_.primitive(Primitive::Int32);
            out_.i32(kLibrary);
        }
        if (b->blocks)
            out_.reference(idOf(b->blocks.get()));
        else
            out_.record(Record::ObjectNull);
        out_.i32(b->pos);
        out_.i32(b->style);
    }

    void writeList(const Pending& p) {
        const auto* l = static_cast<const FloorList*>(p.object);
        if (!classWithId(p.id, firstList_)) {
            out_.record(Record::SystemClassWithMembersAndTypes);
            out_.i32(p.id);
            out_.str(kFloorListClass);
            out_.i32(3);
            out_.str("_items");
            out_.str("_size");
            out_.str("_version");
            out_.type(BinaryType::Class);
            out_.type(BinaryType::Primitive);
            out_.type(BinaryType::Primitive);
            out_.str(kFloorArrayClass);
            out_.i32(kLibrary);
            out_.primitive(Primitive::Int32);
            out_.primitive(Primitive::Int32);
        }
        // Every empty list shares the platform's one empty array.
        if (l->items.empty() && emptyArray_ != 0) {
            out_.reference(emptyArray_);
        } else {
            const int32_t arrayId = nextId_++;
            if (l->items.empty()) emptyArray_ = arrayId;
            out_.reference(arrayId);
            queue_.push_back({Pending::Array, arrayId, l});
        }
        out_.i32(static_cast<int32_t>(l->items.size()));
        out_.i32(l->version);
    }

    void writeArray(const Pending& p) {
        const auto* l = static_cast<const FloorList*>(p.object);
        const auto count = static_cast<int32_t>(l->items.size());
        const int32_t capacity = listCapacity(l->items.size());
        out_.classArray(p.id, capacity, kFloorClass, kLibrary);
        if (count && arrays_.empty()) nextFloorId_ = nextId_;
        for (int32_t i = 0; i < count; ++i) out_.reference(nextId_++);
        if (count) arrays_.push_back(l);
        out_.nulls(capacity - count);
    }

    void writeFloor(int32_t id, const BuildingFloor& f) {
        if (!classWithId(id, firstFloor_)) {
            out_.record(Record::ClassWithMembersAndTypes);
            out_.i32(id);
            out_.str(kFloorClass);
            out_.i32(2);
            out_.str("size");
            out_.str("pos");
            out_.type(BinaryType::Primitive);
            out_.type(BinaryType::Primitive);
            out_.primitive(Primitive::Single);
            out_.primitive(Primitive::Single);
            out_.i32(kLibrary);
        }
        out_.f32(f.size);
        out_.f32(f.pos);
    }

    Out out_;
    std::vector<Pending> queue_;
    std::vector<const FloorList*> arrays_;  // whose floors follow the queue, in this order
    int32_t nextFloorId_ = 0;
    std::unordered_map<const Building*, int32_t> buildingIds_;
    std::unordered_map<const FloorList*, int32_t> listIds_;
    int32_t nextId_ = 3;
    int32_t firstBuilding_ = 0, firstList_ = 0, firstFloor_ = 0;
    int32_t emptyArray_ = 0;
};

}  // namespace
}  // namespace nrbf

std::vector<uint8_t> writeCity(const City& city, std::vector<uint8_t> reuse) {
    return nrbf::CityWriter(city, std::move(reuse)).write(city);
}
