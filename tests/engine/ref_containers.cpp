/*
 * Tests how the engine containers (Vector, Map, the legacy __Array and __Dictionary) and the boxed
 * scalar and __String types keep reference counts on the objects they hold. Each test owns two
 * Probe objects through a Pair, whose destructor expects both to be back at exactly one reference,
 * so every container holding them must be emptied or destroyed before the Pair goes out of scope.
 * Table cases (RefCase) pair an operation with the expected content string and counts, and run it
 * against a fresh container per row. Legacy objects come back autoreleased, so drainPool must run
 * before the Pair's checks. AssertRecorder turns failed assertions into a count so tests on bad
 * arguments can keep running.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/base/data/Map.h"
#include "engine/base/data/Vector.h"
#include "tests/kit/TestFiles.h"

using namespace cocos2d;

namespace {

// A Ref that can run a check from its destructor.
class Probe : public Ref {
public:
    // The destroy hook is optional; an empty std::function means the destructor does nothing
    // extra.
    explicit Probe(std::function<void()> onDestroy = {}) : _onDestroy(std::move(onDestroy)) {}
    ~Probe() override {
        // The hook runs inside the destructor, so it sees the state of the world at the moment the
        // last reference went away.
        if (_onDestroy)
            _onDestroy();
    }

private:
    std::function<void()> _onDestroy;
};

// Counts failed engine assertions instead of letting the default handler act, for the lifetime of
// the object.
class AssertRecorder {
public:
    // setAssertFailureHandler returns the handler it replaces, which is kept so the destructor can
    // put it back; the lambda captures this and so must not outlive the recorder.
    AssertRecorder() : _previous(setAssertFailureHandler([this](const AssertFailure&) { ++count; })) {}
    ~AssertRecorder() { setAssertFailureHandler(_previous); }
    int count = 0;

private:
    AssertFailureHandler _previous;
};

// Clears the current autorelease pool, which releases every object created through a create()
// factory since the last drain, together with the references those containers hold.
void drainPool() {
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Two probes owned by the test (one reference each), named for the content strings.
struct Pair {
    // A freshly made Probe starts at one reference, which is the one the Pair owns and later
    // releases.
    Probe* a = new Probe();
    Probe* b = new Probe();
    // Both probes must be at one reference here: a higher count means some container still holds
    // them, a lower one means a container released more than it retained.
    ~Pair() {
        EXPECT_EQ(a->getReferenceCount(), 1u) << "a leaked or over-released";
        EXPECT_EQ(b->getReferenceCount(), 1u) << "b leaked or over-released";
        a->release();
        b->release();
    }
    // Maps each element to a letter, so a container of {a, b, b} reads "abb" and an unknown object
    // shows as '?'.
    template <typename Range>
    std::string names(Range& range) const {
        std::string out;
        for (Ref* object : range)
            out += object == a ? 'a' : object == b ? 'b' : '?';
        return out;
    }
};

// content is compared only by the tests that call names(); the Map table leaves it empty. refA and
// refB include the Pair's own reference.
struct RefCase {
    const char* name;
    std::function<void(Pair&)> op;
    const char* content;
    unsigned int refA;
    unsigned int refB;
};

} // namespace

// Every row starts from {a, b, b}, so a is at 2 and b at 3; for example "pushBack itself" appends
// the three entries again, giving "abbabb" with a at 3 and b at 5.
TEST(Vector, ReferenceCountsFollowTheEntries) {
    using V = Vector<Probe*>;
    // The lambdas are built before any vector exists, so they reach the current row's vector
    // through this pointer, which is reset for each row.
    V* v = nullptr;
    const RefCase cases[] = {
        {"start", [](Pair&) {}, "abb", 2, 3},
        {"pushBack", [&](Pair& p) { v->pushBack(p.a); }, "abba", 3, 3},
        {"pushBack itself", [&](Pair&) { v->pushBack(*v); }, "abbabb", 3, 5},
        {"insert front", [&](Pair& p) { v->insert(0, p.b); }, "babb", 2, 4},
        {"erase index", [&](Pair&) { v->erase(0); }, "bb", 1, 3},
        {"erase range", [&](Pair&) { v->erase(v->begin() + 1, v->end()); }, "a", 2, 1},
        {"eraseObject first", [&](Pair& p) { v->eraseObject(p.b); }, "ab", 2, 2},
        {"eraseObject all", [&](Pair& p) { v->eraseObject(p.b, true); }, "a", 2, 1},
        {"popBack", [&](Pair&) { v->popBack(); }, "ab", 2, 2},
        {"clear", [&](Pair&) { v->clear(); }, "", 1, 1},
        {"replace", [&](Pair& p) { v->replace(0, p.b); }, "bbb", 1, 4},
        {"replace with same", [&](Pair& p) { v->replace(1, p.b); }, "abb", 2, 3},
        {"swap indices", [&](Pair&) { v->swap(0, 2); }, "bba", 2, 3},
        {"reverse", [&](Pair&) { v->reverse(); }, "bba", 2, 3},
        {"copy assign from empty", [&](Pair&) { *v = V(); }, "", 1, 1},
        {"move assign", [&](Pair& p) { *v = V{p.a}; }, "a", 2, 1},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Pair per row keeps counts from one row leaking into the next.
        Pair p;
        {
            // The inner block destroys the vector before the Pair, so the Pair's destructor sees
            // only its own reference.
            V vector{p.a, p.b, p.b};
            v = &vector;
            c.op(p);
            EXPECT_EQ(p.names(vector), c.content);
            EXPECT_EQ(p.a->getReferenceCount(), c.refA);
            EXPECT_EQ(p.b->getReferenceCount(), c.refB);
        }
    }
}

// first holds one reference of each, a copy adds one more, a move hands over the copy's references
// without retaining, and self-assignment leaves counts unchanged.
TEST(Vector, CopiesRetainAndMovesTransfer) {
    Pair p;
    Vector<Probe*> first{p.a, p.b};
    {
        Vector<Probe*> copy(first);
        EXPECT_EQ(p.a->getReferenceCount(), 3u);
        Vector<Probe*> moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(p.a->getReferenceCount(), 3u);
        const Vector<Probe*>& same = first;
        first = same;
        EXPECT_EQ(p.a->getReferenceCount(), 3u);
        EXPECT_EQ(first.getIndex(p.b), 1);
        // A stack Probe never placed in the container, used to check the not-found results.
        Probe stranger;
        EXPECT_EQ(first.getIndex(&stranger), -1);
        EXPECT_FALSE(first.contains(&stranger));
    }
    // Leaving the block destroyed copy and moved, each releasing its references, so only first's
    // remain.
    EXPECT_EQ(p.a->getReferenceCount(), 2u);
    first.clear();
}

// The vector is made the only owner, then the probe is replaced by itself, which must not let the
// count reach zero partway; erasing the entry finally destroys it.
TEST(Vector, SoleOwnerKeepsObjectsAliveAcrossReplaceAndDropsThemAfterwards) {
    bool destroyed = false;
    Vector<Probe*> v;
    auto* probe = new Probe([&] {
        destroyed = true;
        // The entry is gone before the object is.
        EXPECT_TRUE(v.empty());
    });
    v.pushBack(probe);
    // After this release the vector's reference is the only one left, at count 1.
    probe->release();
    v.replace(0, probe);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    // The destroy hook checks that the entry is already out of storage when the object dies.
    v.erase(0);
    EXPECT_TRUE(destroyed);
}

// Five calls with out-of-range indices or a null object each fire one assertion and leave the
// vector as it was, b never retained.
TEST(Vector, BadIndicesAssertAndChangeNothing) {
    AssertRecorder asserts;
    Pair p;
    Vector<Probe*> v{p.a};
    EXPECT_EQ(v.at(1), nullptr);
    v.insert(2, p.b);
    v.replace(-1, p.b);
    v.pushBack(nullptr);
    EXPECT_EQ(v.erase(5), v.end());
    EXPECT_EQ(asserts.count, 5);
    EXPECT_EQ(p.names(v), "a");
    EXPECT_EQ(p.b->getReferenceCount(), 1u);
    // Releases a before the Pair checks it.
    v.clear();
}

// Every row starts with key "a" holding a and "b" holding b, both at 2; for example "insert
// replaces" puts b under "a", so a drops to 1 and b rises to 3.
TEST(Map, ReferenceCountsFollowTheValues) {
    using M = Map<std::string, Probe*>;
    // Same pointer scheme as the Vector table, since the map is built per row after the lambdas
    // exist.
    M* m = nullptr;
    const RefCase cases[] = {
        {"start", [](Pair&) {}, "", 2, 2},
        {"insert new key", [&](Pair& p) { m->insert("c", p.a); }, "", 3, 2},
        {"insert replaces", [&](Pair& p) { m->insert("a", p.b); }, "", 1, 3},
        {"insert same", [&](Pair& p) { m->insert("a", p.a); }, "", 2, 2},
        {"erase key", [&](Pair&) { EXPECT_EQ(m->erase("a"), 1u); }, "", 1, 2},
        {"erase missing", [&](Pair&) { EXPECT_EQ(m->erase("zz"), 0u); }, "", 2, 2},
        {"erase keys",
         [&](Pair&) {
             // Missing keys in the list are skipped; only "a" and "b" are released.
             m->erase(std::vector<std::string>{"a", "b", "zz"});
         },
         "", 1, 1},
        {"erase iterator", [&](Pair&) { m->erase(m->find("b")); }, "", 2, 1},
        {"clear", [&](Pair&) { m->clear(); }, "", 1, 1},
        {"copy",
         [&](Pair&) {
             // The copy retains a a third time and releases it when it goes out of scope, so the
             // row ends back at 2.
             M copy(*m);
             EXPECT_EQ(copy.at("a")->getReferenceCount(), 3u);
         },
         "", 2, 2},
        {"move assign",
         [&](Pair& p) {
             // other retains b, and moving it into the map releases the map's old a and b while
             // b's reference from other carries over, leaving a at 1 and b at 2.
             M other;
             other.insert("x", p.b);
             *m = std::move(other);
         },
         "", 1, 2},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        {
            // Destroyed at the end of the block, releasing its values before the Pair's checks.
            M map;
            map.insert("a", p.a);
            map.insert("b", p.b);
            m = &map;
            c.op(p);
            EXPECT_EQ(p.a->getReferenceCount(), c.refA);
            EXPECT_EQ(p.b->getReferenceCount(), c.refB);
        }
    }
}

// a is stored under two keys; keys(value) returns the keys holding that object in no fixed order,
// hence the sort.
TEST(Map, LooksUpKeysAndValues) {
    Pair p;
    Map<int, Probe*> map;
    map.insert(1, p.a);
    map.insert(2, p.b);
    map.insert(3, p.a);
    EXPECT_EQ(map.at(2), p.b);
    // A missing key yields nullptr rather than failing.
    EXPECT_EQ(map.at(9), nullptr);
    std::vector<int> keys = map.keys(p.a);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{1, 3}));
    EXPECT_EQ(map.keys().size(), 3u);
    EXPECT_NE(map.getRandomObject(), nullptr);
    map.clear();
    // getRandomObject on an empty map yields nullptr.
    EXPECT_EQ(map.getRandomObject(), nullptr);
}

// Same table scheme for __Array, starting from "abb" with a at 2 and b at 3; the array itself is
// autoreleased and lives until the drain ending each row.
TEST(LegacyArray, ReferenceCountsFollowTheEntries) {
    __Array* arr = nullptr;
    const RefCase cases[] = {
        {"start", [](Pair&) {}, "abb", 2, 3},
        {"addObject", [&](Pair& p) { arr->addObject(p.a); }, "abba", 3, 3},
        {"insertObject", [&](Pair& p) { arr->insertObject(p.a, 1); }, "aabb", 3, 3},
        {"removeObject first", [&](Pair& p) { arr->removeObject(p.b); }, "ab", 2, 2},
        {"removeObjectAtIndex", [&](Pair&) { arr->removeObjectAtIndex(0); }, "bb", 1, 3},
        {"removeLastObject", [&](Pair&) { arr->removeLastObject(); }, "ab", 2, 2},
        {"removeAllObjects", [&](Pair&) { arr->removeAllObjects(); }, "", 1, 1},
        {"setObject", [&](Pair& p) { arr->setObject(p.a, 2); }, "aba", 3, 2},
        {"replaceObjectAtIndex", [&](Pair& p) { arr->replaceObjectAtIndex(1, p.a); }, "aab", 3, 2},
        {"exchangeObject", [&](Pair& p) { arr->exchangeObject(p.a, p.b); }, "bab", 2, 3},
        {"reverseObjects", [&](Pair&) { arr->reverseObjects(); }, "bba", 2, 3},
        {"fastRemoveObjectAtIndex", [&](Pair&) { arr->fastRemoveObjectAtIndex(0); }, "bb", 1, 3},
        {"addObjectsFromArray itself", [&](Pair&) { arr->addObjectsFromArray(arr); }, "abbabb", 3, 5},
        // The argument array holds one reference of each until the pool drains.
        {"removeObjectsInArray", [&](Pair& p) { arr->removeObjectsInArray(__Array::create(p.b, p.a, nullptr)); }, "b",
         2, 3},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        // create() takes a null-terminated list of objects.
        arr = __Array::create(p.a, p.b, p.b, nullptr);
        c.op(p);
        EXPECT_EQ(p.names(*arr), c.content);
        EXPECT_EQ(p.a->getReferenceCount(), c.refA);
        EXPECT_EQ(p.b->getReferenceCount(), c.refB);
        // Destroys this row's arrays, releasing their entries before the Pair at the top of the
        // loop body is destroyed.
        drainPool();
    }
}

// Passing false for release removes or replaces an entry without releasing it, so the reference
// the array held becomes the caller's to release.
TEST(LegacyArray, RemovingWithoutReleaseHandsTheReferenceToTheCaller) {
    Pair p;
    __Array* arr = __Array::createWithObject(p.a);
    arr->removeObject(p.a, false);
    EXPECT_EQ(arr->count(), 0);
    // The Pair's reference plus the one the array gave up.
    EXPECT_EQ(p.a->getReferenceCount(), 2u);
    p.a->release();

    arr->addObject(p.a);
    arr->replaceObjectAtIndex(0, p.b, false);
    // a was not released on being replaced by b, so the caller releases it here.
    EXPECT_EQ(p.a->getReferenceCount(), 2u);
    p.a->release();
    drainPool();
}

// Four calls with bad indices or a null object each fire one assertion and leave the two entries
// in place.
TEST(LegacyArray, QueriesAndBadIndices) {
    AssertRecorder asserts;
    Pair p;
    __Array* arr = __Array::createWithCapacity(4);
    EXPECT_EQ(arr->lastObject(), nullptr);
    EXPECT_EQ(arr->getRandomObject(), nullptr);
    arr->addObject(p.a);
    arr->addObject(p.b);
    EXPECT_EQ(arr->getIndexOfObject(p.b), 1);
    // An object not in the array, here the array itself, reports -1.
    EXPECT_EQ(arr->indexOfObject(arr), -1);
    EXPECT_TRUE(arr->containsObject(p.a));
    EXPECT_EQ(arr->lastObject(), p.b);
    EXPECT_TRUE(arr->isEqualToArray(__Array::createWithArray(arr)));
    Ref* seen = nullptr;
    std::string walk;
    // CCARRAY_FOREACH assigns each entry to seen in index order.
    CCARRAY_FOREACH(arr, seen) {
        walk += seen == p.a ? 'a' : 'b';
    }
    EXPECT_EQ(walk, "ab");

    EXPECT_EQ(arr->getObjectAtIndex(2), nullptr);
    arr->insertObject(p.a, 3);
    arr->addObject(nullptr);
    arr->removeObjectAtIndex(-1);
    EXPECT_EQ(asserts.count, 4);
    EXPECT_EQ(arr->count(), 2);
    drainPool();
}

// A __Dictionary keyed by text retains each value it stores; the keys come back in insertion
// order, and replacing a key's value moves that key to the end.
TEST(LegacyDictionary, TextKeysRetainValuesInInsertionOrder) {
    Pair p;
    __Dictionary* dict = __Dictionary::create();
    dict->setObject(p.a, "x");
    dict->setObject(p.b, "y");
    EXPECT_EQ(p.a->getReferenceCount(), 2u);
    dict->setObject(p.b, "x"); // replaces and moves "x" last
    // a was released when b took over key "x", and b is now held under two keys plus the Pair.
    EXPECT_EQ(p.a->getReferenceCount(), 1u);
    EXPECT_EQ(p.b->getReferenceCount(), 3u);
    EXPECT_EQ(dict->count(), 2u);

    __Array* keys = dict->allKeys();
    ASSERT_EQ(keys->count(), 2);
    EXPECT_STREQ(static_cast<__String*>(keys->getObjectAtIndex(0))->getCString(), "y");
    EXPECT_STREQ(static_cast<__String*>(keys->getObjectAtIndex(1))->getCString(), "x");
    EXPECT_EQ(dict->allKeysForObject(p.b)->count(), 2);
    // No key holds a, and that is reported as nullptr rather than an empty array.
    EXPECT_EQ(dict->allKeysForObject(p.a), nullptr);

    EXPECT_EQ(dict->objectForKey("x"), p.b);
    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
    dict->setObject(__String::create("hello"), "greeting");
    EXPECT_STREQ(dict->valueForKey("greeting")->getCString(), "hello");
    // "x" holds a Probe, not a __String, and valueForKey answers with an empty string rather than
    // null.
    EXPECT_STREQ(dict->valueForKey("x")->getCString(), "");

    dict->removeObjectForKey("x");
    EXPECT_EQ(p.b->getReferenceCount(), 2u);
    // Keys to remove are given as an array of __String objects.
    dict->removeObjectsForKeys(__Array::create(__String::create("y"), nullptr));
    EXPECT_EQ(p.b->getReferenceCount(), 1u);

    dict->setObject(p.a, "z");
    __Dictionary* copy = __Dictionary::createWithDictionary(dict);
    EXPECT_EQ(copy->objectForKey("z"), p.a);
    // The copied dictionary retains its values too: the Pair, dict and copy each hold a.
    EXPECT_EQ(p.a->getReferenceCount(), 3u);
    drainPool();
}

// The first key's kind (integer here) fixes the dictionary's key kind; a text key afterwards fires
// one assertion and leaves both the dictionary and b untouched.
TEST(LegacyDictionary, IntegerKeysAndKeyKindIsFixedByTheFirstKey) {
    AssertRecorder asserts;
    Pair p;
    __Dictionary* dict = __Dictionary::create();
    // An empty dictionary answers allKeys with nullptr.
    EXPECT_EQ(dict->allKeys(), nullptr);
    dict->setObject(p.a, 7);
    dict->setObject(p.b, "text"); // wrong key kind: refused
    EXPECT_EQ(asserts.count, 1);
    EXPECT_EQ(dict->count(), 1u);
    EXPECT_EQ(p.b->getReferenceCount(), 1u);
    EXPECT_EQ(dict->objectForKey(7), p.a);
    EXPECT_EQ(static_cast<__Integer*>(dict->allKeys()->getObjectAtIndex(0))->getValue(), 7);

    DictElement* element = nullptr;
    int visited = 0;
    // CCDICT_FOREACH assigns each DictElement in turn; there is exactly one here.
    CCDICT_FOREACH(dict, element) {
        EXPECT_EQ(element->getIntKey(), 7);
        EXPECT_EQ(element->getObject(), p.a);
        ++visited;
    }
    EXPECT_EQ(visited, 1);
    // Removing by element releases the value like removal by key.
    dict->removeObjectForElememt(dict->elementAt(0));
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_EQ(p.a->getReferenceCount(), 1u);
    drainPool();
}

// Factory-made boxes are autoreleased: a count of 1 that the pool owns.
TEST(LegacyBoxes, ScalarsAndStrings) {
    EXPECT_TRUE(__Bool::create(true)->getValue());
    EXPECT_EQ(__Integer::create(-4)->getValue(), -4);
    EXPECT_FLOAT_EQ(__Float::create(2.5f)->getValue(), 2.5f);
    EXPECT_DOUBLE_EQ(__Double::create(0.1)->getValue(), 0.1);
    __Integer* boxed = __Integer::create(1);
    EXPECT_EQ(boxed->getReferenceCount(), 1u);
    EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(boxed));

    // "%d-%s-%.1f" with 12, "ab" and 0.5 gives "12-ab-0.5", nine characters, whose leading integer
    // is 12.
    __String* s = __String::createWithFormat("%d-%s-%.1f", 12, "ab", 0.5);
    EXPECT_STREQ(s->getCString(), "12-ab-0.5");
    EXPECT_EQ(s->length(), 9);
    EXPECT_EQ(s->intValue(), 12);
    EXPECT_EQ(s->compare("12-ab-0.5"), 0);
    // Comparison is by characters, so "12-..." sorts before "2" because '1' < '2'.
    EXPECT_LT(s->compare("2"), 0);
    EXPECT_TRUE(s->isEqual(__String::create("12-ab-0.5")));
    EXPECT_FALSE(s->isEqual(__Integer::create(12)));
    s->appendWithFormat("/%u", 3u);
    EXPECT_STREQ(s->getCString(), "12-ab-0.5/3");

    // A formatted result of 5000 characters must come back at full length.
    const std::string longText(5000, 'x');
    EXPECT_EQ(__String::createWithFormat("%s", longText.c_str())->length(), 5000);

    struct Truth {
        const char* text;
        bool value;
    };
    // Only "", "0" and "false" read as false; any other text, "no" included, reads as true.
    for (const Truth& t :
         {Truth{"", false}, Truth{"0", false}, Truth{"false", false}, Truth{"no", true}, Truth{"1", true}})
        EXPECT_EQ(__String(t.text).boolValue(), t.value) << t.text;

    // Each character of ",;" acts as a separator and empty pieces are dropped, so ",a,,b;c,"
    // yields a, b and c.
    __Array* parts = __String::create(",a,,b;c,")->componentsSeparatedByString(",;");
    std::string joined;
    Ref* part = nullptr;
    CCARRAY_FOREACH(parts, part) {
        joined += static_cast<__String*>(part)->_string + "|";
    }
    EXPECT_EQ(joined, "a|b|c|");
    drainPool();
}

// Loading a file keeps all 22 bytes, including those after the embedded NUL; a missing file yields
// an empty string, not null.
TEST(LegacyBoxes, StringFromFileContents) {
    testkit::TempFolder folder;
    const std::string path = folder.write("note.txt", std::string("line one\nline two\0tail", 22));
    EXPECT_EQ(__String::createWithContentsOfFile(path)->_string, std::string("line one\nline two\0tail", 22));
    EXPECT_EQ(__String::createWithContentsOfFile(folder.path() + "missing.txt")->length(), 0);
    drainPool();
}
