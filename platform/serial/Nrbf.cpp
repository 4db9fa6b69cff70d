/*
 * Writes one class instance with integer and integer-list members as a .NET BinaryFormatter
 * stream, and reads such a stream back. Reading takes two passes: the records are read in stream
 * order and their objects filed by id in `objects_`, then the root is looked up and its references
 * followed, because a member may refer to an object whose record comes later. Class layouts are
 * filed apart in `metadata_` so that later records can reuse them. Values the result has no use
 * for are still read past with the same bounds checks, which keeps the position right for what
 * follows. Failures are thrown as Error.
 */
#include "platform/serial/Nrbf.h"

#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>

namespace gd::nrbf {
namespace {

// The tag byte that opens a record. These values are what the stream itself holds, for reading and
// writing alike, so they cannot be renumbered.
enum Record : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// How the type of a member or array element is declared. Unknown codes are recognised by the test
// `> PrimitiveArray`, so that one has to keep the highest value.
enum BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Codes for the primitives. Code 4 has no name here, and ReadMemberTypes refuses it for a
// primitive member.
enum PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    PrimitiveString = 18,
};

// Object arrays may describe many elements in a few bytes (null runs); past this the input is
// taken as hostile rather than as a save.
constexpr int64_t kMaxObjectArrayElements = 1 << 20;
// Bounds the recursion ReadObjectRecord, ReadValues or ReadElements, ReadRecordValue and back,
// which goes one level down per inline object. Top-level records have depth 0, so depth 64 is
// still read and 65 is refused.
constexpr int kMaxDepth = 64;

// ---------------------------------------------------------------- writing

class Writer {
  public:
    void U8(uint8_t v) { out.push_back(v); }
    // Least significant byte first, whatever the host's own order: 258 goes out as 02 01 00 00.
    // The shift is done on the unsigned form so that negative values keep their bit pattern.
    void I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // The length in bytes comes first, seven bits at a time from the low end, with the top bit of
    // a byte set while more follow. A length of 300 is written AC 02: 300 & 0x7f is 2C, marked to
    // AC, and 300 >> 7 is 2. The do-while makes an empty text still write its single 00.
    void Str(const std::string& s) {
        if (s.size() > 0x7fffffffu)
            throw Error("a text of " + std::to_string(s.size()) + " bytes is too long");
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            out.push_back(b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> out;
};

// ---------------------------------------------------------------- reading

struct Ref {
    // May name an object that has not been read yet; FindObject checks it once the whole stream is
    // in.
    int32_t id;
};
struct NullValue {};
struct OtherPrimitive {
    // Its bytes are gone by then. The type is kept so that the value counts as neither an integer
    // nor a list when the root is resolved.
    uint8_t type;
};
// A member or element value: a 32-bit integer, another primitive (kept only by its type), a
// reference to an object of the stream, or null.
using Value = std::variant<NullValue, int32_t, OtherPrimitive, Ref>;

struct MemberType {
    uint8_t binaryType = Object;
    uint8_t primitive = 0;  // for Primitive and PrimitiveArray
};

struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::optional<std::vector<MemberType>> types;  // absent for the records without types
};

struct ClassNode {
    // Shared with `metadata_` and with other objects of the same layout, hence const.
    std::shared_ptr<const ClassInfo> info;
    // One value per name in info->memberNames, at the same index; Member and Resolve rely on that
    // pairing.
    std::vector<Value> values;
};
struct Int32ArrayNode {
    std::vector<int32_t> items;
};
struct OtherNode {
    std::string what;  // "a string", "an array of Double", ...
};
using Node = std::variant<ClassNode, Int32ArrayNode, OtherNode>;

class Reader {
  public:
    // Keeps a view and copies nothing, so the bytes must outlive the reader. The position and both
    // maps build up during Run, so a reader serves for one stream.
    explicit Reader(std::span<const uint8_t> bytes) : data_(bytes) {}

    // Checks the header, reads records until the end record, and resolves the root after that,
    // when its lists and their arrays have been filed. Bytes after the end record are not looked
    // at.
    ClassRecord Run() {
        if (Remaining() == 0) throw Error("the file is empty");
        if (U8() != SerializedStreamHeader)
            Fail(0, "the data does not start with a serialization header");
        const int32_t rootId = I32();
        I32();  // header id
        const int32_t major = I32(), minor = I32();
        if (major != 1 || minor != 0)
            Fail(pos_, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                           " is not 1.0");
        // The loop leaves through the end record; running out of bytes first is an error, so a
        // stream cut off between two records is not taken as complete.
        while (true) {
            if (Remaining() == 0) Fail(pos_, "the data ends before its end record");
            const size_t at = pos_;
            const uint8_t type = U8();
            if (type == MessageEnd) break;
            if (type == BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            ReadObjectRecord(type, at, 0);
        }
        return Resolve(rootId);
    }

  private:
    [[noreturn]] void Fail(size_t at, const std::string& what) const {
        throw Error("byte " + std::to_string(at) + ": " + what);
    }
    size_t Remaining() const { return data_.size() - pos_; }
    void Need(size_t n, const char* what) const {
        // Compares with what is left instead of adding n to the position, so a huge n cannot
        // overflow the sum. The position moves past bytes only after this test, which is why
        // Remaining cannot go below zero.
        if (n > Remaining())
            Fail(pos_, std::string("the data ends inside ") + what + " (" + std::to_string(n) +
                           " bytes needed, " + std::to_string(Remaining()) + " left)");
    }
    uint8_t U8() {
        Need(1, "a record");
        return data_[pos_++];
    }
    // The counterpart of Writer::I32: the bytes are joined by shifts in an unsigned value, so
    // neither the host's byte order nor the sign bit matters.
    int32_t I32() {
        Need(4, "a 32-bit value");
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(u);
    }
    void Skip(size_t n, const char* what) {
        Need(n, what);
        pos_ += n;
    }
    // Undoes the length coding of Writer::Str: AC 02 gives 2C + (2 << 7) = 300. The length is
    // checked against the remaining bytes before the string is allocated.
    std::string Str() {
        const size_t at = pos_;
        uint32_t n = 0;
        for (int i = 0;; ++i) {
            // Five groups of seven bits are enough for 32 bits; a sixth byte would shift by 35,
            // which is undefined for a 32-bit value.
            if (i == 5) Fail(at, "a text length takes more than five bytes");
            const uint8_t b = U8();
            n |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (n > 0x7fffffffu) Fail(at, "a text length is negative");
        Need(n, "a text");
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    // A count or length that must not be negative. Callers cast the result to size_t, where -1
    // would turn into an enormous size.
    int32_t Count(const char* what) {
        const size_t at = pos_;
        const int32_t n = I32();
        if (n < 0) Fail(at, std::string("negative ") + what);
        return n;
    }

    // Moves past a primitive without keeping it. The width has to be exact, since the next record
    // is found just by where this one ends.
    void SkipPrimitive(uint8_t type) {
        switch (type) {
            case Boolean:
            case Byte:
            case SByte:
                Skip(1, "a primitive");
                return;
            case Int16:
            case UInt16:
                Skip(2, "a primitive");
                return;
            case Int32:
            case UInt32:
            case Single:
                Skip(4, "a primitive");
                return;
            case Int64:
            case UInt64:
            case Double:
            case TimeSpan:
            case DateTime:
                Skip(8, "a primitive");
                return;
            // A character is stored as UTF-8, so its first byte tells how many follow: E2 falls in
            // the 0xe0 case and skips two more, 41 skips none.
            case Char: {
                const uint8_t lead = U8();
                const size_t extra = lead < 0x80    ? 0
                                     : lead >= 0xf0 ? 3
                                     : lead >= 0xe0 ? 2
                                     : lead >= 0xc0 ? 1
                                                    : 0;
                Skip(extra, "a character");
                return;
            }
            // These two are stored as length-prefixed text, so reading a text and dropping it
            // moves the position correctly.
            case Decimal:
            case PrimitiveString:
                Str();
                return;
            case Null:
                return;
            default:
                Fail(pos_, "unknown primitive type " + std::to_string(type));
        }
    }
    // Int32 is the one primitive whose value is kept, since the result holds nothing but 32-bit
    // integers.
    Value ReadPrimitive(uint8_t type) {
        if (type == Int32) return I32();
        SkipPrimitive(type);
        return OtherPrimitive{type};
    }
    // The widths must agree with SkipPrimitive, which steps over the same types one at a time;
    // this one lets a whole array be skipped in a single move.
    static size_t PrimitiveSize(uint8_t type) {
        switch (type) {
            case Boolean:
            case Byte:
            case SByte:
                return 1;
            case Int16:
            case UInt16:
                return 2;
            case Int32:
            case UInt32:
            case Single:
                return 4;
            case Int64:
            case UInt64:
            case Double:
            case TimeSpan:
            case DateTime:
                return 8;
            default:
                return 0;  // variable size
        }
    }

    // Both the library id and its name are dropped: nothing in the result is looked up by library.
    void ReadLibrary() {
        I32();
        Str();
    }

    // Ids are unique within a stream. Keeping the first of two objects would leave references to
    // that id ambiguous, so a repeat is an error, placed at the start of the second record.
    void AddObject(int32_t id, size_t at, Node node) {
        if (!objects_.emplace(id, std::move(node)).second)
            Fail(at, "object id " + std::to_string(id) + " appears twice");
    }

    std::shared_ptr<ClassInfo> ReadClassInfo() {
        auto info = std::make_shared<ClassInfo>();
        info->name = Str();
        const int32_t n = Count("member count");
        // Checked before reserve, so a count of two billion in a short input is refused instead of
        // allocated.
        Need(static_cast<size_t>(n), "the member names");  // each name takes at least one byte
        info->memberNames.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) info->memberNames.push_back(Str());
        return info;
    }

    // The declarations come in two runs, not in pairs: first the type code of every member, then
    // the extra details of those members that have some. For an integer followed by a list that is
    // Primitive, SystemClass, then Int32, then the list's class name. Hence the two loops, which
    // cannot be merged.
    void ReadMemberTypes(ClassInfo& info) {
        const size_t n = info.memberNames.size();
        Need(n, "the member types");
        std::vector<MemberType> types(n);
        for (auto& t : types) {
            t.binaryType = U8();
            if (t.binaryType > PrimitiveArray)
                Fail(pos_ - 1, "unknown member type " + std::to_string(t.binaryType));
        }
        for (auto& t : types) {
            switch (t.binaryType) {
                case Primitive:
                case PrimitiveArray:
                    // Both kinds carry a primitive code, but just a Primitive member has its value
                    // inline and read by it. An array member's value is a record that brings its
                    // own code, so this one is stored unchecked.
                    t.primitive = U8();
                    if (t.binaryType == Primitive &&
                        (t.primitive == Null || t.primitive == PrimitiveString ||
                         t.primitive == 0 || t.primitive == 4 || t.primitive > 18))
                        Fail(pos_ - 1, "member of primitive type " + std::to_string(t.primitive));
                    break;
                case SystemClass:
                    Str();
                    break;
                case Class:
                    Str();
                    I32();
                    break;
                default:
                    break;
            }
        }
        info.types = std::move(types);
    }

    // One value where the stream holds a record: a reference, null, an inline object or a
    // primitive tagged with its type. `nulls` carries the rest of a null run.
    Value ReadRecordValue(int32_t& nulls, int depth) {
        // A run of nulls is one record that stands for several values. The caller owns `nulls` and
        // passes it to each call for the same object, so the rest of the run is handed out here
        // before another byte is read.
        if (nulls > 0) {
            --nulls;
            return NullValue{};
        }
        while (true) {
            const size_t at = pos_;
            const uint8_t type = U8();
            switch (type) {
                case MemberReference:
                    return Ref{I32()};
                case ObjectNull:
                    return NullValue{};
                case ObjectNullMultiple256:
                    // A run of 3 sets `nulls` to 3; the code after the switch takes one for this
                    // value, and the next two calls return null from the 2 left over.
                    nulls = U8();
                    break;
                case ObjectNullMultiple:
                    nulls = Count("null run");
                    break;
                case MemberPrimitiveTyped:
                    return ReadPrimitive(U8());
                case BinaryLibrary:
                    // A library record may stand in front of the object that needs it and is no
                    // value itself, so the loop goes on to the next tag.
                    ReadLibrary();
                    continue;
                default:
                    // An object written in place is filed under its id like a top-level one, and
                    // the value becomes a reference to it. Resolving then sees no difference
                    // between inline and separate objects.
                    return Ref{ReadObjectRecord(type, at, depth + 1)};
            }
            // Tested before the decrement: a run of 0 would stand for no value at all, yet one has
            // to be returned here, and the count would drop to -1.
            if (nulls == 0) Fail(at, "an empty null run");
            --nulls;
            return NullValue{};
        }
    }

    // Fills one value per member name. A member declared Primitive is stored as bare bytes without
    // a tag; the others, and all members of a layout without types, begin with a record tag.
    void ReadValues(ClassNode& node, int depth) {
        const ClassInfo& info = *node.info;
        int32_t nulls = 0;
        node.values.reserve(info.memberNames.size());
        for (size_t i = 0; i < info.memberNames.size(); ++i) {
            if (info.types && (*info.types)[i].binaryType == Primitive) {
                // A primitive member has bytes of its own in the stream, so a run that reaches it
                // does not fit the layout.
                if (nulls > 0)
                    Fail(pos_, "a null run covers the primitive member " + info.memberNames[i]);
                node.values.push_back(ReadPrimitive((*info.types)[i].primitive));
            } else
                node.values.push_back(ReadRecordValue(nulls, depth));
        }
        // What is left of a run belongs to no member, and `nulls` does not outlive this call, so
        // it is refused instead of dropped.
        if (nulls > 0) Fail(pos_, "a null run runs past the last member of " + info.name);
    }

    // The elements themselves are thrown away, but they must be read: objects written inside the
    // array get filed in `objects_`, and other members may refer to them.
    void ReadElements(int32_t length, int depth) {
        if (length > kMaxObjectArrayElements)
            Fail(pos_,
                 "an array of " + std::to_string(length) + " objects is larger than a save can be");
        int32_t nulls = 0;
        for (int32_t i = 0; i < length; ++i) ReadRecordValue(nulls, depth);
        if (nulls > 0) Fail(pos_, "a null run runs past the end of its array");
    }

    Node ReadPrimitiveElements(int32_t length, uint8_t primitive) {
        const size_t size = PrimitiveSize(primitive);
        if (primitive == Int32) {
            // Tested for the whole array at once, before reserve, so the declared length cannot
            // ask for more memory than the input backs with bytes.
            Need(static_cast<size_t>(length) * 4, "an array");
            Int32ArrayNode node;
            node.items.reserve(static_cast<size_t>(length));
            for (int32_t i = 0; i < length; ++i) node.items.push_back(I32());
            return node;
        }
        if (size) {
            Skip(static_cast<size_t>(length) * size, "an array");
        } else {
            // Size 0 also comes back for unknown codes and for Null. Null elements take no bytes,
            // so the one-byte minimum below would not hold for them.
            if (primitive != Char && primitive != Decimal && primitive != PrimitiveString)
                Fail(pos_, "an array of primitive type " + std::to_string(primitive));
            Need(static_cast<size_t>(length), "an array");  // at least one byte each
            for (int32_t i = 0; i < length; ++i) SkipPrimitive(primitive);
        }
        return OtherNode{"an array of primitive type " + std::to_string(primitive)};
    }

    // Reads the object record of `type` (its tag already read at `at`) and returns its id.
    int32_t ReadObjectRecord(uint8_t type, size_t at, int depth) {
        if (depth > kMaxDepth) Fail(at, "objects nested deeper than " + std::to_string(kMaxDepth));
        switch (type) {
            case ClassWithId: {
                const int32_t id = I32();
                const int32_t metadataId = I32();
                // The id must be that of an object that spelled out its layout. An object that
                // itself reused one is not entered in `metadata_`.
                auto it = metadata_.find(metadataId);
                if (it == metadata_.end())
                    Fail(at, "object " + std::to_string(id) + " reuses the layout of object " +
                                 std::to_string(metadataId) + ", which has not appeared");
                ClassNode node{it->second, {}};
                ReadValues(node, depth);
                AddObject(id, at, std::move(node));
                return id;
            }
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes: {
                const int32_t id = I32();
                auto info = ReadClassInfo();
                if (type == SystemClassWithMembersAndTypes || type == ClassWithMembersAndTypes)
                    ReadMemberTypes(*info);
                if (type == ClassWithMembers || type == ClassWithMembersAndTypes)
                    I32();  // library id
                // Filed before the values are read, because an object nested in those values may
                // already reuse this layout. The object itself is filed after them, once complete.
                metadata_[id] = info;
                ClassNode node{info, {}};
                ReadValues(node, depth);
                AddObject(id, at, std::move(node));
                return id;
            }
            case BinaryObjectString: {
                const int32_t id = I32();
                Str();
                AddObject(id, at, OtherNode{"a text"});
                return id;
            }
            case ArraySinglePrimitive: {
                const int32_t id = I32();
                const int32_t length = Count("array length");
                const uint8_t primitive = U8();
                AddObject(id, at, ReadPrimitiveElements(length, primitive));
                return id;
            }
            case ArraySingleObject:
            case ArraySingleString: {
                const int32_t id = I32();
                const int32_t length = Count("array length");
                ReadElements(length, depth);
                AddObject(id, at, OtherNode{"an array of objects"});
                return id;
            }
            case BinaryArray: {
                const int32_t id = I32();
                const uint8_t arrayType = U8();
                const int32_t rank = I32();
                // More dimensions would bring one length for each, and the kinds let through are
                // those whose layout the next lines can follow.
                if (rank != 1 || (arrayType != 0 && arrayType != 3))
                    Fail(at, "only single-dimension arrays are read (rank " + std::to_string(rank) +
                                 ", kind " + std::to_string(arrayType) + ")");
                const int32_t length = Count("array length");
                // Kind 3 has a lower bound after the length. It is read to stay in step and then
                // ignored.
                if (arrayType == 3) I32();  // lower bound
                MemberType t;
                t.binaryType = U8();
                if (t.binaryType == Primitive || t.binaryType == PrimitiveArray)
                    t.primitive = U8();
                else if (t.binaryType == SystemClass)
                    Str();
                else if (t.binaryType == Class) {
                    Str();
                    I32();
                } else if (t.binaryType > PrimitiveArray)
                    Fail(pos_ - 1, "unknown element type " + std::to_string(t.binaryType));
                // Primitive elements are packed without tags. Elements of the other types, arrays
                // of primitives included, are records, so `t.primitive` has no further use for
                // them.
                if (t.binaryType == Primitive) {
                    AddObject(id, at, ReadPrimitiveElements(length, t.primitive));
                } else {
                    ReadElements(length, depth);
                    AddObject(id, at, OtherNode{"an array of objects"});
                }
                return id;
            }
            case SerializedStreamHeader:
                Fail(at, "a second serialization header");
            case MessageEnd:
                Fail(at, "an end record where a value belongs");
            default:
                Fail(at, "unknown record type " + std::to_string(type));
        }
    }

    // ------------------------------------------------------------ resolving

    const Node& FindObject(int32_t id, const std::string& where) const {
        auto it = objects_.find(id);
        if (it == objects_.end())
            throw Error(where + " refers to object " + std::to_string(id) +
                        ", which the data does not contain");
        return it->second;
    }

    // Finds a member by name, so the order of _items and _size in the stream does not matter. Null
    // when there is none.
    static const Value* Member(const ClassNode& node, const std::string& name) {
        for (size_t i = 0; i < node.info->memberNames.size(); ++i)
            if (node.info->memberNames[i] == name) return &node.values[i];
        return nullptr;
    }

    // Follows two references: from the member to the List object, and from its _items to the array
    // that stores the numbers. `where` names the member in errors, as byte positions are no longer
    // known at this stage.
    std::vector<int32_t> ResolveList(const Value& v, const std::string& where) const {
        if (std::holds_alternative<NullValue>(v))
            return {};  // a list that was never created reads as empty
        if (!std::holds_alternative<Ref>(v))
            throw Error(where + " is neither a whole number nor a list of them");
        const Node& node = FindObject(std::get<Ref>(v).id, where);
        const auto* list = std::get_if<ClassNode>(&node);
        // Compares the start of the name, as the assembly details after the comma may differ
        // between runtimes. The comma itself closes the type name, so a longer name that begins
        // with System.Int32 does not match.
        if (!list ||
            list->info->name.rfind("System.Collections.Generic.List`1[[System.Int32,", 0) != 0)
            throw Error(where + " is neither a whole number nor a list of them");
        const Value* items = Member(*list, "_items");
        const Value* size = Member(*list, "_size");
        if (!items || !size || !std::holds_alternative<int32_t>(*size))
            throw Error(where + ": the list lacks its _items or _size");
        const int32_t n = std::get<int32_t>(*size);
        // A list without storage is accepted as long as it also claims no items.
        if (std::holds_alternative<NullValue>(*items)) {
            if (n != 0)
                throw Error(where + ": the list has " + std::to_string(n) +
                            " items but no storage");
            return {};
        }
        if (!std::holds_alternative<Ref>(*items))
            throw Error(where + ": the list's _items is not an array");
        const auto* array =
            std::get_if<Int32ArrayNode>(&FindObject(std::get<Ref>(*items).id, where + "._items"));
        if (!array) throw Error(where + ": the list's _items is not an array of Int32");
        // The storage may be larger than the list, as a List grows its array ahead of need: 4
        // stored numbers with _size 3 give the first 3. The negative test comes first, so the cast
        // sees no negative size.
        if (n < 0 || static_cast<size_t>(n) > array->items.size())
            throw Error(where + ": the list's size " + std::to_string(n) +
                        " is outside its storage of " + std::to_string(array->items.size()));
        return {array->items.begin(), array->items.begin() + n};
    }

    // Builds the result from the root's members in stream order. Integers are taken as they are,
    // and anything else must resolve to a list, so a Boolean or a text member fails here with its
    // name. The library name is not filled in.
    ClassRecord Resolve(int32_t rootId) const {
        const auto* root = std::get_if<ClassNode>(&FindObject(rootId, "the header"));
        if (!root) throw Error("the root object is not a class instance");
        ClassRecord out;
        out.className = root->info->name;
        for (size_t i = 0; i < root->values.size(); ++i) {
            const std::string& name = root->info->memberNames[i];
            const Value& v = root->values[i];
            if (const auto* n = std::get_if<int32_t>(&v))
                out.members.push_back({name, *n});
            else
                out.members.push_back({name, ResolveList(v, "member " + name)});
        }
        return out;
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    std::unordered_map<int32_t, Node> objects_;
    std::unordered_map<int32_t, std::shared_ptr<const ClassInfo>> metadata_;
};

}  // namespace

// Writes the header, the library, the root object, then the List objects and last their arrays.
// The root and the lists point forward by id, so the ids worked out here must match the order in
// which the later loops write.
std::vector<uint8_t> Encode(const ClassRecord& record) {
    constexpr int32_t kRoot = 1, kLibrary = 2;
    Writer w;
    w.U8(SerializedStreamHeader);
    w.I32(kRoot);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    w.U8(BinaryLibrary);
    w.I32(kLibrary);
    w.Str(record.libraryName);

    w.U8(ClassWithMembersAndTypes);
    w.I32(kRoot);
    w.Str(record.className);
    w.I32(static_cast<int32_t>(record.members.size()));
    for (const auto& m : record.members) w.Str(m.name);
    // All type codes go first and the details after them in a second loop, the order in which
    // ReadMemberTypes takes them. An integer's detail is its primitive code, a list's is its class
    // name.
    for (const auto& m : record.members)
        w.U8(std::holds_alternative<int32_t>(m.value) ? Primitive : SystemClass);
    for (const auto& m : record.members) {
        if (std::holds_alternative<int32_t>(m.value))
            w.U8(Int32);
        else
            w.Str(kInt32ListClass);
    }
    w.I32(kLibrary);

    // Objects are numbered as BinaryFormatter numbers them: the lists after the library, then
    // their arrays, each in member order.
    std::vector<const std::vector<int32_t>*> lists;
    // Holds pointers into `record`, which stays unchanged during the call. An index in `lists`
    // gives both the id of a List object and that of its array.
    for (const auto& m : record.members)
        if (const auto* l = std::get_if<std::vector<int32_t>>(&m.value)) lists.push_back(l);
    const auto listCount = static_cast<int32_t>(lists.size());
    int32_t listId = kLibrary + 1;
    // An integer was declared Primitive, so its four bytes stand without a tag; a list becomes a
    // tagged reference to an object still to come.
    for (const auto& m : record.members) {
        if (const auto* n = std::get_if<int32_t>(&m.value)) {
            w.I32(*n);
        } else {
            w.U8(MemberReference);
            w.I32(listId++);
        }
    }
    // The first list spells out the List layout and the others reuse it by naming the first one's
    // id, kLibrary + 1. The three values after that are the same for both forms: a reference for
    // _items, then bare integers for _size and _version.
    for (int32_t i = 0; i < listCount; ++i) {
        const int32_t id = kLibrary + 1 + i;
        if (i == 0) {
            w.U8(SystemClassWithMembersAndTypes);
            w.I32(id);
            w.Str(kInt32ListClass);
            w.I32(3);
            w.Str("_items");
            w.Str("_size");
            w.Str("_version");
            w.U8(PrimitiveArray);
            w.U8(Primitive);
            w.U8(Primitive);
            w.U8(Int32);
            w.U8(Int32);
            w.U8(Int32);
        } else {
            w.U8(ClassWithId);
            w.I32(id);
            w.I32(kLibrary + 1);
        }
        w.U8(MemberReference);
        // The arrays are numbered right after the lists. With two lists the List objects are 3 and
        // 4 and their arrays 5 and 6, so list 3 refers to 3 + 2 = 5.
        w.I32(id + listCount);
        w.I32(static_cast<int32_t>(lists[i]->size()));
        w.I32(0);
    }
    // Written in the order of the lists, so that array i gets the id its list referred to. An
    // empty list still gets an array, of length 0, and its reference stays valid.
    for (int32_t i = 0; i < listCount; ++i) {
        w.U8(ArraySinglePrimitive);
        w.I32(kLibrary + 1 + listCount + i);
        w.I32(static_cast<int32_t>(lists[i]->size()));
        w.U8(Int32);
        for (int32_t v : *lists[i]) w.I32(v);
    }
    w.U8(MessageEnd);
    // `out` is a member of a local and not a local itself, so without std::move the bytes would be
    // copied.
    return std::move(w.out);
}

// The result owns its names and numbers, so the bytes need to live no longer than this call.
ClassRecord Decode(std::span<const uint8_t> bytes) {
    return Reader(bytes).Run();
}

}  // namespace gd::nrbf
