// Points, sizes, rectangles, colours, blend functions, transforms, matrices and vertices
// between Lua tables and the engine's value types.

#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "tests/lua-host/ConversionTestKit.h"

using namespace cocos2d;

namespace {

// (Lua literal) -> (answer, the fields as text).
struct KeyedCase {
    // Null means that no Lua value is given to the reader at all.
    const char* lua;
    // The expected return value of the reader.
    bool answer;
    // The expected text from the case's show function, given in the order that function joins the
    // fields.
    const char* fields;
};

// Each reader takes the state, a stack index, the output and a name that is used in error
// messages.
template <class T>
using Reader = bool (*)(lua_State*, int, T*, const char*);

class GeometryConversions : public ConversionTest {
protected:
    // Each case starts from `untouched`; `show` gives the fields as text.
    template <class T, class Show>
    void expectKeyed(Reader<T> reader, T untouched, Show show, std::initializer_list<KeyedCase> cases) {
        for (const KeyedCase& c : cases) {
            // Each case starts from a fresh copy of `untouched`, so a reader that writes nothing
            // shows those values (9 in the tests below) rather than what an earlier case left
            // behind.
            T out = untouched;
            // The lambda gets the stack index of the value built from the case's literal and
            // passes it on to the reader.
            const bool answer = readLua(c.lua, [&](int index) { return reader(L, index, &out, "test"); });
            EXPECT_EQ(c.answer, answer) << (c.lua ? c.lua : "(none)");
            EXPECT_EQ(c.fields, show(out)) << (c.lua ? c.lua : "(none)");
        }
    }
};

// std::to_string gives six decimal places; trailing zeros and then a bare point are removed. For
// example 2.5 gives "2.500000", then "2.5", and 9 gives "9.000000", then "9.", then "9".
std::string text(float value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

template <class... Fields>
std::string join(Fields... fields) {
    std::string result;
    ((result += (result.empty() ? "" : " ") + text(static_cast<float>(fields))), ...);
    return result;
}

// Keyed readers accept any table: a missing key or a value that is not a number reads as 0, a
// numeric string such as '2.5' is converted, and only input that is not a table returns false and
// leaves out untouched.
TEST_F(GeometryConversions, LenientKeyedReaders) {
    auto showVec2 = [](const Vec2& v) { return join(v.x, v.y); };
    expectKeyed<Vec2>(read_vec2, Vec2(9, 9), showVec2,
                      {{"{x = 1}", true, "1 0"},
                       {"{x = '2.5', y = 'abc'}", true, "2.5 0"},
                       {"{x = true, y = {}}", true, "0 0"},
                       {"{}", true, "0 0"},
                       {"nil", false, "9 9"},
                       {"'x'", false, "9 9"},
                       {"3", false, "9 9"},
                       {nullptr, false, "9 9"}});
    expectKeyed<Vec3>(read_vec3, Vec3(9, 9, 9), [](const Vec3& v) { return join(v.x, v.y, v.z); },
                      {{"{z = -1.5}", true, "0 0 -1.5"}, {"nil", false, "9 9 9"}});
    expectKeyed<Vec4>(read_vec4, Vec4(9, 9, 9, 9), [](const Vec4& v) { return join(v.x, v.y, v.z, v.w); },
                      {{"{w = 4, x = 1}", true, "1 0 0 4"}});
    expectKeyed<Quaternion>(read_quaternion, Quaternion(9, 9, 9, 9),
                            [](const Quaternion& q) { return join(q.x, q.y, q.z, q.w); },
                            {{"{}", true, "0 0 0 0"}, {"{y = 1, w = 0.5}", true, "0 1 0 0.5"}});
    expectKeyed<Size>(read_size, Size(9, 9), [](const Size& s) { return join(s.width, s.height); },
                      {{"{width = 3}", true, "3 0"}, {"{x = 3}", true, "0 0"}});
    expectKeyed<Rect>(read_rect, Rect(9, 9, 9, 9),
                      [](const Rect& r) { return join(r.origin.x, r.origin.y, r.size.width, r.size.height); },
                      {{"{x = 1, y = 2, width = 3, height = 4}", true, "1 2 3 4"}, {"{height = 1}", true, "0 0 0 1"}});
    expectKeyed<Tex2F>(read_tex2f, Tex2F(9, 9), [](const Tex2F& t) { return join(t.u, t.v); },
                       {{"{u = 0.25}", true, "0.25 0"}});
    // The BlendFunc fields are shown with std::to_string, because join's cast to float could not
    // show 4294967295 exactly; -1 wraps round to that value and 1.9 is truncated to 1.
    expectKeyed<BlendFunc>(read_blend_func, BlendFunc{9, 9},
                           [](const BlendFunc& b) { return std::to_string(b.src) + " " + std::to_string(b.dst); },
                           {{"{src = 770, dst = 771}", true, "770 771"},
                            {"{src = -1, dst = 1.9}", true, "4294967295 1"},
                            {"{}", true, "0 0"}});
}

// Channel values wrap modulo 256 after truncation: 256 gives 0, -1 gives 255, 1.9 gives 1 and 511
// gives 255. A missing alpha reads as 255 for Color4B but as 0 for Color4F, whose channels are not
// scaled, so r = 255 stays 255.
TEST_F(GeometryConversions, ColoursTruncateBytesAndDefaultAlphaDifferently) {
    auto show3 = [](const Color3B& c) { return join(c.r, c.g, c.b); };
    expectKeyed<Color3B>(read_color3b, Color3B(9, 9, 9), show3,
                         {{"{r = 256, g = -1, b = 1.9}", true, "0 255 1"},
                          {"{r = '255', g = 511}", true, "255 255 0"},
                          {"{r = 1e300}", true, "0 0 0"},
                          {"nil", false, "9 9 9"}});
    expectKeyed<Color4B>(read_color4b, Color4B(9, 9, 9, 9), [](const Color4B& c) { return join(c.r, c.g, c.b, c.a); },
                         {{"{r = 255, g = 0, b = 0}", true, "255 0 0 255"}, {"{a = 0}", true, "0 0 0 0"}});
    expectKeyed<Color4F>(read_color4f, Color4F(9, 9, 9, 9), [](const Color4F& c) { return join(c.r, c.g, c.b, c.a); },
                         {{"{r = 255, g = 0, b = 0}", true, "255 0 0 0"}, {"{r = 0.5, a = 1}", true, "0.5 0 0 1"}});
}

// All six keys are needed, and reading stops at the first missing one after the earlier fields are
// written: without ty the fields a to tx are set and ty stays 9; without b only a is set. A key
// holding 'x' counts as present and reads as 0.
TEST_F(GeometryConversions, AffineTransformNeedsEveryKey) {
    auto show = [](const AffineTransform& t) { return join(t.a, t.b, t.c, t.d, t.tx, t.ty); };
    const AffineTransform untouched{9, 9, 9, 9, 9, 9};
    expectKeyed<AffineTransform>(read_affine_transform, untouched, show,
                                 {{"{a = 1, b = 2, c = 3, d = 4, tx = 5, ty = 6}", true, "1 2 3 4 5 6"},
                                  {"{a = 1, b = 2, c = 3, d = 4, tx = 5}", false, "1 2 3 4 5 9"},
                                  {"{a = 1, c = 3, d = 4, tx = 5, ty = 6}", false, "1 9 9 9 9 9"},
                                  {"{a = 'x', b = 0, c = 0, d = 0, tx = 0, ty = 0}", true, "0 0 0 0 0 0"},
                                  {"{}", false, "9 9 9 9 9 9"},
                                  {"nil", false, "9 9 9 9 9 9"}});
}

// Only a table of exactly 16 elements is read. With 15 or 17 elements nothing is written, so m[0]
// keeps 42; in a table of 16, 'x' reads as 0 and '16' as 16.
TEST_F(GeometryConversions, Mat4NeedsSixteenElements) {
    Mat4 out;
    out.setZero();
    out.m[0] = 42;
    EXPECT_FALSE(readLua("{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15}", [&](int i) { return read_mat4(L, i, &out, "t"); }));
    EXPECT_FALSE(
        readLua("{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17}", [&](int i) { return read_mat4(L, i, &out, "t"); }));
    EXPECT_EQ(42, out.m[0]) << "nothing read";
    EXPECT_TRUE(
        readLua("{1,2,3,4,'x',6,7,8,9,10,11,12,13,14,15,'16'}", [&](int i) { return read_mat4(L, i, &out, "t"); }));
    EXPECT_EQ(1, out.m[0]);
    EXPECT_EQ(0, out.m[4]) << "a non-numeric element reads as 0";
    EXPECT_EQ(16, out.m[15]);
    for (const char* notATable : {"'1,2,3'", "16", "nil", "true"})
        EXPECT_FALSE(readLua(notATable, [&](int i) { return read_mat4(L, i, &out, "t"); })) << notATable;
    EXPECT_FALSE(readLua(nullptr, [&](int i) { return read_mat4(L, i, &out, "t"); }));

    Mat4 translation;
    // createTranslation puts x into m[12], so finding 1 at index 12 after the round trip shows
    // that the pushed table follows the order of m.
    Mat4::createTranslation(1, 2, 3, &translation);
    Mat4 back;
    push_mat4(L, translation);
    EXPECT_EQ(16u, lua_objlen(L, -1));
    EXPECT_TRUE(read_mat4(L, -1, &back, "t"));
    lua_pop(L, 1);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(translation.m[k], back.m[k]) << k;
    EXPECT_EQ(1, back.m[12]) << "storage order";
}

// An empty table returns true but allocates nothing and leaves both outputs alone. An element that
// is not a table, or input that is not a table, returns false and leaves the outputs unchanged.
TEST_F(GeometryConversions, PointArrays) {
    Vec2 sentinel;
    Vec2* points = &sentinel;
    int count = -1;
    EXPECT_TRUE(readLua("{}", [&](int i) { return read_point_array(L, i, &points, &count, "t"); }));
    EXPECT_EQ(&sentinel, points) << "an empty table leaves the outputs";
    EXPECT_EQ(-1, count);
    EXPECT_FALSE(readLua("{{x = 1, y = 2}, 5}", [&](int i) { return read_point_array(L, i, &points, &count, "t"); }));
    EXPECT_FALSE(readLua("nil", [&](int i) { return read_point_array(L, i, &points, &count, "t"); }));
    EXPECT_EQ(&sentinel, points);

    // On success the reader points `points` at a new array of `count` elements; the caller
    // releases it with delete[] below. Missing keys in an element read as 0.
    EXPECT_TRUE(
        readLua("{{x = 1, y = 2}, {y = 3}, {}}", [&](int i) { return read_point_array(L, i, &points, &count, "t"); }));
    ASSERT_EQ(3, count);
    EXPECT_EQ(Vec2(1, 2), points[0]);
    EXPECT_EQ(Vec2(0, 3), points[1]);
    EXPECT_EQ(Vec2(0, 0), points[2]);

    EXPECT_EQ("{[1]={x=1,y=2},[2]={x=0,y=3},[3]={x=0,y=0}}", pushed([&] { push_point_array(L, points, count); }));
    delete[] points;
    // A null array or a negative count gives an empty table.
    EXPECT_EQ("{}", pushed([&] { push_point_array(L, nullptr, 0); }));
    EXPECT_EQ("{}", pushed([&] { push_point_array(L, &sentinel, -3); }));
}

// The three subtables are all required and must be tables; inside them the lenient keyed rules
// apply, so a missing colour alpha becomes 255.
TEST_F(GeometryConversions, TexturedVertices) {
    V3F_C4B_T2F vertex;
    EXPECT_TRUE(readLua("{vertices = {x = 1, z = 3}, colors = {r = 10}, texCoords = {v = 0.5}}",
                        [&](int i) { return read_v3f_c4b_t2f(L, i, &vertex, "t"); }));
    EXPECT_EQ(Vec3(1, 0, 3), vertex.vertices);
    EXPECT_EQ(Color4B(10, 0, 0, 255), vertex.colors) << "alpha defaults to 255";
    EXPECT_EQ(0.5f, vertex.texCoords.v);
    for (const char* missing : {"{colors = {}, texCoords = {}}", "{vertices = {}, texCoords = {}}",
                                "{vertices = {}, colors = {}}", "{vertices = 1, colors = {}, texCoords = {}}", "nil"})
        EXPECT_FALSE(readLua(missing, [&](int i) { return read_v3f_c4b_t2f(L, i, &vertex, "t"); })) << missing;
}

// Elements that are not tables are skipped and the vector is appended to. For vertex vectors an
// element missing a subtable ends the read with false, and later elements are not appended.
TEST_F(GeometryConversions, VectorsSkipNonTablesAndStopAppendingAfterAFailure) {
    std::vector<Vec3> vec3s;
    EXPECT_TRUE(readLua("{{x = 1}, 'skip', {y = 2}}", [&](int i) { return read_vec3_vector(L, i, &vec3s, "t"); }));
    EXPECT_EQ((std::vector<Vec3>{Vec3(1, 0, 0), Vec3(0, 2, 0)}), vec3s);

    std::vector<Vec2> vec2s{Vec2(7, 7)};
    EXPECT_TRUE(readLua("{{x = 1}, {}}", [&](int i) { return read_vec2_vector(L, i, &vec2s, "t"); }));
    EXPECT_EQ((std::vector<Vec2>{Vec2(7, 7), Vec2(1, 0), Vec2(0, 0)}), vec2s) << "appended, not cleared";
    // The literal gives the number 1, not a table, so the read fails.
    EXPECT_FALSE(readLua("({x = 1}).x", [&](int i) { return read_vec2_vector(L, i, &vec2s, "t"); }));
    EXPECT_FALSE(readLua(nullptr, [&](int i) { return read_vec2_vector(L, i, &vec2s, "t"); }));

    const char* good = "{vertices = {}, colors = {}, texCoords = {}}";
    std::vector<V3F_C4B_T2F> vertices;
    const std::string mixed = std::string("{") + good + ", {vertices = {}}, " + good + "}";
    EXPECT_FALSE(readLua(mixed.c_str(), [&](int i) { return read_v3f_c4b_t2f_vector(L, i, &vertices, "t"); }));
    EXPECT_EQ(1u, vertices.size()) << "nothing appended after the failing element";
}

// The expected text lists keys in alphabetical order for every type, whatever order the fields
// come in.
TEST_F(GeometryConversions, PushersUseTheirKeys) {
    EXPECT_EQ("{x=1.5,y=-2}", pushed([&] { push_vec2(L, Vec2(1.5f, -2)); }));
    EXPECT_EQ("{x=1,y=2,z=3}", pushed([&] { push_vec3(L, Vec3(1, 2, 3)); }));
    EXPECT_EQ("{w=4,x=1,y=2,z=3}", pushed([&] { push_vec4(L, Vec4(1, 2, 3, 4)); }));
    EXPECT_EQ("{w=1,x=0,y=0,z=0}", pushed([&] { push_quaternion(L, Quaternion()); }));
    EXPECT_EQ("{height=2,width=1}", pushed([&] { push_size(L, Size(1, 2)); }));
    EXPECT_EQ("{height=4,width=3,x=1,y=2}", pushed([&] { push_rect(L, Rect(1, 2, 3, 4)); }));
    EXPECT_EQ("{b=3,g=2,r=1}", pushed([&] { push_color3b(L, Color3B(1, 2, 3)); }));
    EXPECT_EQ("{a=255,b=0,g=0,r=255}", pushed([&] { push_color4b(L, Color4B(255, 0, 0, 255)); }));
    EXPECT_EQ("{a=0.5,b=0,g=0,r=1}", pushed([&] { push_color4f(L, Color4F(1, 0, 0, 0.5f)); }));
    // 0xFFFFFFFF is pushed as the number 4294967295, not as -1.
    EXPECT_EQ("{dst=4294967295,src=770}", pushed([&] { push_blend_func(L, BlendFunc{770, 0xFFFFFFFFu}); }));
    EXPECT_EQ("{a=1,b=2,c=3,d=4,tx=5,ty=6}", pushed([&] {
                  push_affine_transform(L, AffineTransform{1, 2, 3, 4, 5, 6});
              }));
    EXPECT_EQ("{}", pushed([&] { push_vec3_vector(L, {}); }));
    EXPECT_EQ("{[1]={x=1,y=0,z=0}}", pushed([&] { push_vec3_vector(L, {Vec3(1, 0, 0)}); }));
}

TEST_F(GeometryConversions, RoundTrips) {
    const Rect rect(1.5f, -2, 30, 40);
    const Color4B color(1, 2, 3, 4);
    const AffineTransform transform{1, 0.5f, -0.5f, 1, 10, 20};
    // The three tables end up at -3, -2 and -1, in the order they were pushed.
    push_rect(L, rect);
    push_color4b(L, color);
    push_affine_transform(L, transform);
    Rect rectBack;
    Color4B colorBack;
    AffineTransform transformBack{};
    EXPECT_TRUE(read_rect(L, -3, &rectBack, "t"));
    EXPECT_TRUE(read_color4b(L, -2, &colorBack, "t"));
    EXPECT_TRUE(read_affine_transform(L, -1, &transformBack, "t"));
    lua_pop(L, 3);
    EXPECT_TRUE(rect.equals(rectBack));
    EXPECT_EQ(color, colorBack);
    EXPECT_EQ(transform.tx, transformBack.tx);
    EXPECT_EQ(transform.c, transformBack.c);
}

// The push functions do nothing when given a null state, and the read functions return false for a
// null out or a null state without touching the stack.
TEST_F(GeometryConversions, NullStateOrOut) {
    const int before = lua_gettop(L);
    push_vec2(nullptr, Vec2());
    push_mat4(nullptr, Mat4());
    push_point_array(nullptr, nullptr, 0);
    EXPECT_EQ(before, lua_gettop(L));
    lua_newtable(L);
    EXPECT_FALSE(read_vec2(L, -1, nullptr, "t"));
    EXPECT_FALSE(read_mat4(L, -1, nullptr, "t"));
    Vec2 v;
    EXPECT_FALSE(read_vec2(nullptr, 1, &v, "t"));
    lua_pop(L, 1);
}

} // namespace
