// Objects with class tags and owning object arrays, against bytes worked out by hand.
#include "TestSupport.h"

#include "platform/Archive.h"
#include "platform/ArchiveLists.h"
#include "platform/ObArray.h"
#include "platform/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// A class that cannot be created, as the common base of the lists below.
class CTestShape : public CObject {
    DECLARE_DYNAMIC(CTestShape)
};
// Registered without a creator, so CRuntimeClass::FromName does not find it and CreateObject gives
// null. The tests use it both as an element type of lists and as a class the archive must refuse.
IMPLEMENT_DYNAMIC(CTestShape, CObject)

class CTestItem : public CTestShape {
    DECLARE_SERIAL(CTestItem)
public:
    // Both counters move here alone. The other constructors of this class and of CTestSubItem end
    // up in this one, so each object is counted once.
    CTestItem()
    {
        ++s_live;
        ++s_created;
    }
    // Delegates so that the counters are raised; raising them here as well would count the object
    // twice.
    explicit CTestItem(std::int32_t value) : CTestItem() { m_value = value; }
    ~CTestItem() override { --s_live; }
    // Four bytes, low byte first: the value 7 is stored as 07 00 00 00. The class tag before it is
    // the archive's work, not this method's.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    std::int32_t m_value = 0;
    // Objects alive now. Tests compare it with a value taken earlier in the same test, so a leak
    // shows as a number that is too high and a double delete as one that is too low.
    static inline int s_live = 0;
    // Never goes down, so it reveals an object that was made and freed again, which s_live cannot
    // show.
    static inline int s_created = 0;
};
// The last argument is the schema, stored as the word after FF FF in a new class tag: 01 00 here.
// A record with another number is refused with badSchema.
IMPLEMENT_SERIAL(CTestItem, CTestShape, 1)

class CTestSubItem : public CTestItem {
    DECLARE_SERIAL(CTestSubItem)
public:
    CTestSubItem() = default;
    CTestSubItem(std::int32_t value, std::uint8_t flag) : CTestItem(value), m_flag(flag) {}
    // The base's part comes first in both directions, so value 9 with flag 1 is 09 00 00 00 01.
    // Changing the order would break the byte strings below.
    void Serialize(CArchive& ar) override
    {
        CTestItem::Serialize(ar);
        if (ar.IsStoring())
            ar << m_flag;
        else
            ar >> m_flag;
    }
    std::uint8_t m_flag = 0;
};
// Schema 2, different from its base's, so a mix-up of the two classes' schemas shows in the bytes.
IMPLEMENT_SERIAL(CTestSubItem, CTestItem, 2)

class CTestOther : public CObject {
    DECLARE_SERIAL(CTestOther)
};
// Derives from CObject directly, not from CTestShape, so it is creatable yet fits none of the item
// lists. It adds no data: its record is the class tag alone.
IMPLEMENT_SERIAL(CTestOther, CObject, 1)

// Owns one child object; a negative check word after it is refused.
class CTestHolder : public CObject {
    DECLARE_SERIAL(CTestHolder)
public:
    // Child first, check word second. By the time the check fails, the child has been read in full
    // and has its own place in the index map, which is the situation the tests of failed objects
    // need.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteObject(m_child.get());
            ar << m_check;
            return;
        }
        // No class is demanded of the child, and null is allowed. Ownership passes to m_child at
        // once, so the throw below does not leak it: destroying the holder frees the child.
        m_child.reset(ar.ReadObject(nullptr));
        ar >> m_check;
        if (m_check < 0)
            throw CArchiveException(CArchiveException::badValue);
    }
    std::unique_ptr<CObject> m_child;
    std::int32_t m_check = 0;
};
IMPLEMENT_SERIAL(CTestHolder, CObject, 1)

// Class names as stored.
#define NAME_CTESTITEM "43 54 65 73 74 49 74 65 6D"             /* "CTestItem", 9 */
#define NAME_CTESTSUBITEM "43 54 65 73 74 53 75 62 49 74 65 6D" /* "CTestSubItem", 12 */

// [A(7), A(8), B(9, flag 1), null, A(7) again]. The index map counts from 1 for classes and
// objects together: class CTestItem 1, first A 2, second A 3, class CTestSubItem 4, B 5.
const char* const kFiveHex = "05 00"                                // count
                             "FF FF 01 00 09 00 " NAME_CTESTITEM    // new class CTestItem, schema 1 -> 1
                             "07 00 00 00"                          // first A -> 2
                             "01 80 08 00 00 00"                    // class 1 again; second A -> 3
                             "FF FF 02 00 0C 00 " NAME_CTESTSUBITEM // new class CTestSubItem, schema 2 -> 4
                             "09 00 00 00 01"                       // B -> 5
                             "00 00"                                // null
                             "02 00";                               // object 2, the first A

// [A(7), B(9, flag 1)] as an owning list.
const char* const kPairHex = "02 00"
                             "FF FF 01 00 09 00 " NAME_CTESTITEM " 07 00 00 00"
                             "FF FF 02 00 0C 00 " NAME_CTESTSUBITEM " 09 00 00 00 01";

// The two readers of a list of items: the general one, and the one told that nearly every
// element is a CTestItem (made and read without asking its class).
using ItemList = std::vector<std::unique_ptr<CTestItem>>;
// Gives the template a plain signature so that it fits the function pointer in ListReader.
void ReadGeneral(CArchive& ar, ItemList& list)
{
    ReadObArray(ar, list);
}
void ReadUsual(CArchive& ar, ItemList& list)
{
    // The first argument is the usual class, the second the element type. The empty lambda is the
    // check made on each element; here it accepts everything.
    ReadObArrayOf<CTestItem, CTestItem>(ar, list, [](const CTestItem&) {});
}
struct ListReader {
    const char* name;
    void (*read)(CArchive&, ItemList&);
};
// Tests that loop over this table demand the same results, causes and clean-up from both readers.
// A further reader of items is covered by adding a row.
const ListReader kListReaders[] = {{"general reader", ReadGeneral}, {"reader of usual items", ReadUsual}};

TEST(ObjectArchive, WritesNewAndKnownClassesNullAndBackReference)
{
    // These objects live on the stack, so writing them must not take ownership.
    CTestItem a1(7), a2(8);
    CTestSubItem b(9, 1);
    CArchive out;
    out.WriteCount(5);
    // The casts give all five entries one type, which the braced list needs to be deduced; the
    // item types and a bare nullptr would not agree.
    for (const CObject* obj :
         {static_cast<const CObject*>(&a1), static_cast<const CObject*>(&a2), static_cast<const CObject*>(&b),
          static_cast<const CObject*>(nullptr), static_cast<const CObject*>(&a1)})
        out.WriteObject(obj);
    // The expected text goes through Hex and ToHex too, so both sides have the same spacing and a
    // mismatch prints as readable bytes.
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex(kFiveHex)));
}

TEST(ObjectArchive, ReadsNewAndKnownClassesNullAndBackReference)
{
    CArchive in(Hex(kFiveHex));
    ASSERT_EQ(in.ReadCount(2), 5u);
    std::vector<std::unique_ptr<CObject>> owned;
    std::vector<CObject*> read;
    for (int k = 0; k < 5; ++k) {
        // Asking for CTestItem also admits the derived CTestSubItem, a null and a reference to an
        // object read before.
        read.push_back(in.ReadObject(RUNTIME_CLASS(CTestItem)));
        // Only the first three entries are new objects. Entry 3 is null and entry 4 is the same
        // pointer as entry 0, so owning that one too would delete it twice.
        if (k < 3)
            owned.emplace_back(read.back());
    }
    EXPECT_TRUE(in.AtEnd());
    // ASSERT, not EXPECT: the casts below are valid only if the classes are right.
    ASSERT_EQ(read[0]->GetRuntimeClass(), RUNTIME_CLASS(CTestItem));
    ASSERT_EQ(read[1]->GetRuntimeClass(), RUNTIME_CLASS(CTestItem));
    ASSERT_EQ(read[2]->GetRuntimeClass(), RUNTIME_CLASS(CTestSubItem));
    EXPECT_EQ(static_cast<CTestItem*>(read[0])->m_value, 7);
    EXPECT_EQ(static_cast<CTestItem*>(read[1])->m_value, 8);
    EXPECT_EQ(static_cast<CTestSubItem*>(read[2])->m_value, 9);
    EXPECT_EQ(static_cast<CTestSubItem*>(read[2])->m_flag, 1);
    EXPECT_EQ(read[3], nullptr);
    // The same address, not merely an equal value: a back reference makes no second object.
    EXPECT_EQ(read[4], read[0]);
}

// Indices from 0x7FFF on go behind the escape word 0x7FFF and a u32, for objects and classes.
TEST(ObjectArchive, LargeIndicesUseTheEscape)
{
    // Class CTestItem takes index 1 and items[k] index k + 2, up to 0x8000.
    std::vector<std::unique_ptr<CTestItem>> items;
    // 0x7FFF items: the last, k = 0x7FFE, gets index 0x8000, so the indices cross the limit of the
    // short form.
    for (int k = 0; k < 0x7FFF; ++k)
        items.push_back(std::make_unique<CTestItem>(k));
    CTestSubItem sub1(1, 0), sub2(2, 1);

    CArchive out;
    for (const auto& item : items)
        out.WriteObject(item.get());
    // The largest index that still fits in one word: FE 7F.
    out.WriteObject(items[0x7FFC].get()); // index 0x7FFE
    // As a plain word this index would look like the escape itself, so it is written as FF 7F and
    // then the u32 FF 7F 00 00.
    out.WriteObject(items[0x7FFD].get()); // index 0x7FFF
    out.WriteObject(&sub1);               // class 0x8001, object 0x8002
    // The class is known now, but its index is too large for a short tag. In the u32 the top bit
    // marks a class, as 0x8000 does in the short word: 0x80008001 is stored as 01 80 00 80.
    out.WriteObject(&sub2);               // object 0x8003
    out.WriteObject(&sub1);

    // The first item carries the new class tag, 2 + 2 + 2 + 9 bytes, and its value 0, 19 bytes in
    // all. The second needs the short tag 01 80 and its value 1, 6 bytes.
    const QByteArray head = Hex("FF FF 01 00 09 00 " NAME_CTESTITEM " 00 00 00 00"
                                "01 80 01 00 00 00");
    const QByteArray tail = Hex("FE 7F"
                                "FF 7F FF 7F 00 00"
                                "FF FF 02 00 0C 00 " NAME_CTESTSUBITEM " 01 00 00 00 00"
                                "FF 7F 01 80 00 80  02 00 00 00 01"
                                "FF 7F 02 80 00 00");
    const QByteArray& bytes = out.Buffer();
    // One item of 19 bytes, then 0x7FFE items of 6. With the size fixed, comparing only the two
    // ends leaves no room for a longer or shorter middle.
    ASSERT_EQ(bytes.size(), 19 + 0x7FFE * 6 + tail.size());
    EXPECT_EQ(ToHex(bytes.left(head.size())), ToHex(head));
    EXPECT_EQ(ToHex(bytes.right(tail.size())), ToHex(tail));

    CArchive in(bytes);
    std::vector<std::unique_ptr<CObject>> read;
    for (int k = 0; k < 0x7FFF; ++k)
        read.emplace_back(in.ReadObject(RUNTIME_CLASS(CTestItem)));
    EXPECT_EQ(static_cast<CTestItem*>(read[0x7FFE].get())->m_value, 0x7FFE);
    // References return pointers to objects that read already owns, so they are compared and not
    // kept.
    EXPECT_EQ(in.ReadObject(nullptr), read[0x7FFC].get());
    EXPECT_EQ(in.ReadObject(nullptr), read[0x7FFD].get());
    std::unique_ptr<CObject> s1(in.ReadObject(RUNTIME_CLASS(CTestSubItem)));
    std::unique_ptr<CObject> s2(in.ReadObject(RUNTIME_CLASS(CTestSubItem)));
    EXPECT_EQ(static_cast<CTestSubItem*>(s2.get())->m_flag, 1);
    EXPECT_EQ(in.ReadObject(nullptr), s1.get());
    EXPECT_TRUE(in.AtEnd());
}

TEST(ObjectArchive, RefusesBrokenRecords)
{
    // 65 is 0x41, the length word 41 00 in the record below.
    const QByteArray longName = QByteArray(65, 'A').toHex(' ');
    const std::string tooLong = "FF FF 01 00 41 00 " + longName.toStdString();
    struct Case {
        const char* name;
        std::string hex;
        // Reads that set up the index map. After itemA, index 1 is a class and index 2 an object,
        // so 02 80 asks for a class at an object's index and 01 00 for an object at a class's
        // index.
        int readsBefore; // objects read successfully first
        // Null lets a record of any class pass, so the refusal then comes from the record itself.
        const CRuntimeClass* expected;
        CArchiveException::Cause cause;
    };
    const std::string itemA = "FF FF 01 00 09 00 " NAME_CTESTITEM " 07 00 00 00"; // class 1, object 2
    const Case cases[] = {
        {"unknown class", "FF FF 01 00 04 00 43 4E 6F 70", 0, nullptr, CArchiveException::badClass},
        {"wrong schema", "FF FF 02 00 09 00 " NAME_CTESTITEM " 07 00 00 00", 0, nullptr, CArchiveException::badSchema},
        {"name too long", tooLong, 0, nullptr, CArchiveException::badClass},
        {"class that cannot be created", "FF FF FF FF 0A 00 43 54 65 73 74 53 68 61 70 65", 0, nullptr,
         CArchiveException::badClass},
        {"object never read", "05 00", 0, nullptr, CArchiveException::badIndex},
        {"class never read", "01 80 07 00 00 00", 0, nullptr, CArchiveException::badIndex},
        {"escaped object never read", "FF 7F 05 00 00 00", 0, nullptr, CArchiveException::badIndex},
        {"escaped class never read", "FF 7F 01 00 00 80", 0, nullptr, CArchiveException::badIndex},
        {"class tag naming an object", itemA + "02 80 07 00 00 00", 1, nullptr, CArchiveException::badIndex},
        {"object tag naming a class", itemA + "01 00", 1, nullptr, CArchiveException::badIndex},
        {"other class than expected", "FF FF 01 00 0A 00 43 54 65 73 74 4F 74 68 65 72", 0, RUNTIME_CLASS(CTestItem),
         CArchiveException::badClass},
        {"base class where derived expected", itemA, 0, RUNTIME_CLASS(CTestSubItem), CArchiveException::badClass},
        {"reference of another class", itemA + "02 00", 1, RUNTIME_CLASS(CTestOther), CArchiveException::badClass},
        {"data cut short", "FF FF 01 00 09 00 " NAME_CTESTITEM " 07 00 00", 0, nullptr, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(Hex(c.hex.c_str()));
        std::vector<std::unique_ptr<CObject>> owned;
        for (int k = 0; k < c.readsBefore; ++k)
            owned.emplace_back(in.ReadObject(nullptr));
        // Taken after the preparatory reads, so the comparisons below measure the refused read
        // alone.
        const int created = CTestItem::s_created;
        const int live = CTestItem::s_live;
        EXPECT_EQ(CauseOf([&] { owned.emplace_back(in.ReadObject(c.expected)); }), c.cause);
        // A class refused by its tag is refused before an object is made.
        if (c.cause == CArchiveException::badClass) {
            EXPECT_EQ(CTestItem::s_created, created);
        }
        // Holds for the other causes too: with the data cut short, the value has three of its four
        // bytes, and an object already made for it must be freed again.
        EXPECT_EQ(CTestItem::s_live, live);
    }
}

TEST(ObjectArchive, FailedObjectIsFreedAndCannotBeReferredTo)
{
    const int live = CTestItem::s_live;
    // Class CTestHolder 1, the holder 2, class CTestItem 3, its child 4; the check word -1
    // fails the holder. Then references to the child and to the holder.
    CArchive in(Hex("FF FF 01 00 0B 00 43 54 65 73 74 48 6F 6C 64 65 72"
                    "FF FF 01 00 09 00 " NAME_CTESTITEM " 05 00 00 00"
                    "FF FF FF FF"
                    "04 00"
                    "02 00"));
    // The delete matters only if the read wrongly succeeds; it keeps that failure from leaking as
    // well.
    EXPECT_EQ(CauseOf([&] { delete in.ReadObject(nullptr); }), CArchiveException::badValue);
    // The count covers the child only, but the child is owned by the holder, so an unchanged
    // number shows that the holder was destroyed too.
    EXPECT_EQ(CTestItem::s_live, live);
    // The failure came after the check word was consumed, so reading goes on at the two reference
    // words: first the child 4, then the holder 2.
    EXPECT_EQ(CauseOf([&] { in.ReadObject(nullptr); }), CArchiveException::badIndex);
    EXPECT_EQ(CauseOf([&] { in.ReadObject(nullptr); }), CArchiveException::badIndex);
}

TEST(ObjectArchive, AFailedObjectOfTheUsualClassIsFreedAndCannotBeReferredTo)
{
    const int live = CTestItem::s_live;
    // Class CTestHolder 1, a good holder 2 (no child); then the class named by its short tag,
    // a holder 3 whose child (class CTestItem 4, object 5) is read before its check word -1
    // fails it. Then references to the child and to both holders.
    CArchive in(Hex("FF FF 01 00 0B 00 43 54 65 73 74 48 6F 6C 64 65 72"
                    "00 00 01 00 00 00"
                    "01 80"
                    "FF FF 01 00 09 00 " NAME_CTESTITEM " 05 00 00 00"
                    "FF FF FF FF"
                    "05 00 03 00 02 00"));
    // The template argument names the usual class, the second argument the class demanded. The
    // record has a null child, 00 00, and the check word 1, so it passes.
    const auto good = ReadOwnedObjectOf<CTestHolder>(in, RUNTIME_CLASS(CObject));
    ASSERT_EQ(good->GetRuntimeClass(), RUNTIME_CLASS(CTestHolder));
    EXPECT_EQ(CauseOf([&] { ReadOwnedObjectOf<CTestHolder>(in, RUNTIME_CLASS(CObject)); }),
              CArchiveException::badValue);
    EXPECT_EQ(CTestItem::s_live, live);
    // The references are 5, 3 and 2. The last names the good holder, which is still alive here:
    // after a failure even objects read successfully before it can no longer be referred to.
    for (int reference = 0; reference < 3; ++reference)
        EXPECT_EQ(CauseOf([&] { in.ReadObject(nullptr); }), CArchiveException::badIndex) << reference;
}

TEST(ObjectArchive, StoringAClassThatCannotBeCreatedIsRefused)
{
    CTestShape shape;
    CArchive out;
    // Refused while writing, because a record of such a class could not be read back: the reader
    // refuses it with badClass.
    EXPECT_EQ(CauseOf([&] { out.WriteObject(&shape); }), CArchiveException::badClass);
}

TEST(ObjectArchive, RegistryAndClassChain)
{
    // Classes are compared by the address of their CRuntimeClass, so the lookup must return the
    // very object that RUNTIME_CLASS names.
    EXPECT_EQ(CRuntimeClass::FromName("CTestSubItem"), RUNTIME_CLASS(CTestSubItem));
    EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), nullptr);
    // One letter short of CTestItem: a name must match whole, not as a prefix.
    EXPECT_EQ(CRuntimeClass::FromName("CTestIte"), nullptr);
    EXPECT_TRUE(RUNTIME_CLASS(CTestSubItem)->IsDerivedFrom(RUNTIME_CLASS(CTestShape)));
    EXPECT_TRUE(RUNTIME_CLASS(CTestSubItem)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CTestItem)->IsDerivedFrom(RUNTIME_CLASS(CTestSubItem)));
    EXPECT_FALSE(RUNTIME_CLASS(CTestOther)->IsDerivedFrom(RUNTIME_CLASS(CTestShape)));
    EXPECT_EQ(RUNTIME_CLASS(CTestShape)->CreateObject(), nullptr);
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CTestSubItem)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CTestItem)));
}

TEST(ObArray, ReadsAndWritesTheHandWrittenList)
{
    // The element type is the base that cannot be created; the objects made are of the classes
    // named in the bytes.
    std::vector<std::unique_ptr<CTestShape>> list;
    CArchive in(Hex(kPairHex));
    ReadObArray(in, list);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[0]->GetRuntimeClass(), RUNTIME_CLASS(CTestItem));
    ASSERT_EQ(list[1]->GetRuntimeClass(), RUNTIME_CLASS(CTestSubItem));
    EXPECT_EQ(static_cast<CTestItem*>(list[0].get())->m_value, 7);
    EXPECT_EQ(static_cast<CTestSubItem*>(list[1].get())->m_flag, 1);

    CArchive out;
    // A fresh archive numbers classes and objects from 1 again, which is why the output can equal
    // the input byte for byte.
    WriteObArray(out, list);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex(kPairHex)));
}

TEST(ObArray, AListReadForItsUsualClassHoldsWhatTheGeneralReaderReadsAndMapsItsObjects)
{
    // [A(7), A(8), B(9, flag 1), A(10), B(11, flag 0)]: class CTestItem 1, A 2, A 3, class
    // CTestSubItem 4, B 5, A 6, B 7; then references to objects 3 and 7 after the list.
    const QByteArray bytes = Hex("05 00"
                                 "FF FF 01 00 09 00 " NAME_CTESTITEM " 07 00 00 00"
                                 "01 80 08 00 00 00"
                                 "FF FF 02 00 0C 00 " NAME_CTESTSUBITEM " 09 00 00 00 01"
                                 "01 80 0A 00 00 00"
                                 "04 80 0B 00 00 00 00"
                                 "03 00 07 00");
    // The third and fifth elements are not of the usual class, and the fourth is again. The reader
    // of usual items must therefore leave its short path and return to it without losing count of
    // the indices.
    for (const ListReader& reader : kListReaders) {
        SCOPED_TRACE(reader.name);
        ItemList list;
        CArchive in(bytes);
        reader.read(in, list);
        ASSERT_EQ(list.size(), 5u);
        std::vector<std::int32_t> values;
        std::vector<const CRuntimeClass*> classes;
        for (const auto& item : list) {
            values.push_back(item->m_value);
            classes.push_back(item->GetRuntimeClass());
        }
        EXPECT_EQ(values, (std::vector<std::int32_t>{7, 8, 9, 10, 11}));
        const CRuntimeClass* a = RUNTIME_CLASS(CTestItem);
        const CRuntimeClass* b = RUNTIME_CLASS(CTestSubItem);
        EXPECT_EQ(classes, (std::vector<const CRuntimeClass*>{a, a, b, a, b}));
        EXPECT_EQ(static_cast<CTestSubItem*>(list[2].get())->m_flag, 1);
        // Every element holds its place in the index map, in the order read.
        EXPECT_EQ(in.ReadObject(nullptr), list[1].get());
        EXPECT_EQ(in.ReadObject(nullptr), list[4].get());
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ObArray, RefusesEntriesThatBreakOwnershipOrClass)
{
    const std::string itemA = "FF FF 01 00 09 00 " NAME_CTESTITEM " 07 00 00 00";
    struct Case {
        const char* name;
        std::string hex;
        CArchiveException::Cause cause;
    };
    // A null or repeated element is legal for ReadObject but not here: each entry must be an
    // object of its own, since two owners of object 2 would free it twice. In the count case,
    // substr(0, 5) keeps the text FF FF, so a count of 3 meets only two bytes.
    const Case cases[] = {
        {"null element", "02 00 " + itemA + " 00 00", CArchiveException::badValue},
        {"element listed twice", "02 00 " + itemA + " 02 00", CArchiveException::badValue},
        {"element of another class", "01 00 FF FF 01 00 0A 00 43 54 65 73 74 4F 74 68 65 72",
         CArchiveException::badClass},
        {"count beyond the bytes left", "03 00 " + itemA.substr(0, 5), CArchiveException::badValue},
        {"unknown class after a good element", "02 00 " + itemA + " FF FF 01 00 03 00 43 4E 6F",
         CArchiveException::badClass},
    };
    // Taken before the list gets its first item. The later comparison therefore also proves that
    // this old item was freed.
    const int live = CTestItem::s_live;
    for (const ListReader& reader : kListReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.name);
            ItemList list;
            list.push_back(std::make_unique<CTestItem>(1)); // replaced by the read, even a failed one
            CArchive in(Hex(c.hex.c_str()));
            EXPECT_EQ(CauseOf([&] { reader.read(in, list); }), c.cause);
            EXPECT_TRUE(list.empty());
            EXPECT_EQ(CTestItem::s_live, live);
        }
    }
    // A list of the derived class refuses an element of its base.
    std::vector<std::unique_ptr<CTestSubItem>> subs;
    CArchive in(Hex(kPairHex));
    // The first element is a plain CTestItem, so the read stops there, although the second would
    // have fitted.
    EXPECT_EQ(CauseOf([&] { ReadObArray(in, subs); }), CArchiveException::badClass);
    EXPECT_EQ(CTestItem::s_live, live);
}

TEST(ObArray, EachElementIsCheckedAsItIsReadAndARefusalFreesTheList)
{
    std::vector<std::int32_t> seen;
    // Notes the value before it may throw, so the refused element appears in seen as well.
    const auto refuseNine = [&seen](const CTestItem& item) {
        seen.push_back(item.m_value);
        if (item.m_value == 9)
            throw CArchiveException(CArchiveException::badValue);
    };
    const int live = CTestItem::s_live;
    std::vector<std::unique_ptr<CTestItem>> list;
    // The two bytes added after the list are a reference to object 2, used once the list has been
    // refused.
    CArchive in(Hex(kPairHex) + Hex("02 00"));
    EXPECT_EQ(CauseOf([&] { ReadObArray(in, list, refuseNine); }), CArchiveException::badValue);
    // The check runs after each element is read, in stored order, and the refused 9 is the last
    // one seen.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{7, 9}));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(CTestItem::s_live, live);
    // The objects read before the refusal can no longer be referred to: object 2 is the A.
    EXPECT_EQ(CauseOf([&] { in.ReadObject(nullptr); }), CArchiveException::badIndex);

    seen.clear();
    CArchive again(Hex(kPairHex));
    // The same bytes with a check that only records: nothing is refused, and the list emptied by
    // the failure is filled again.
    ReadObArray(again, list, [&seen](const CTestItem& item) { seen.push_back(item.m_value); });
    EXPECT_EQ(seen, (std::vector<std::int32_t>{7, 9}));
    EXPECT_EQ(list.size(), 2u);
}

TEST(ObArray, EveryPrefixOfAListThrowsAndFreesWhatWasRead)
{
    // [A(7), A(8), B(9, flag 1)]: the first three elements of the five-entry list.
    QByteArray list = Hex(kFiveHex);
    // The low byte of the count word; the high byte is already 0, so the count becomes 3.
    list[0] = 3;
    // Count 2, first A with its new class tag 19, second A with a short tag 6, B with its new
    // class tag 2 + 2 + 2 + 12 + 4 + 1 = 23: 50 bytes.
    list.truncate(2 + 19 + 6 + 23);
    {
        // Shows first that the uncut list is good, so the failures below come from the cut. The
        // block frees these objects before the live count is taken.
        std::vector<std::unique_ptr<CTestItem>> whole;
        CArchive in(list);
        ReadObArray(in, whole);
        ASSERT_EQ(whole.size(), 3u);
        EXPECT_TRUE(in.AtEnd());
    }
    const int live = CTestItem::s_live;
    for (const ListReader& reader : kListReaders) {
        // Stops one short of the full length, which would succeed; the lengths run from 0 to 49.
        for (qsizetype len = 0; len < list.size(); ++len) {
            SCOPED_TRACE(std::string(reader.name) + ", bytes " + std::to_string(len));
            ItemList read;
            CArchive in(list.left(len));
            const auto cause = CauseOf([&] { reader.read(in, read); });
            // Either cause is right, depending on the cut: a count too large for the bytes left
            // gives badValue, and data ending inside an element gives endOfFile.
            EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badValue) << cause;
            EXPECT_TRUE(read.empty());
            EXPECT_EQ(CTestItem::s_live, live);
        }
    }
}

} // namespace
