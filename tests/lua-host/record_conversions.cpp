// Records passed as tables: font definition, TTF configuration, texture parameters, shader
// uniforms and attributes, mesh attributes and the physics records.

#include <string>

#include "engine/2d/FontDefinition.h"
#include "engine/2d/TTFConfig.h"
#include "engine/3d/MeshVertexAttrib.h"
#include "engine/physics/PhysicsContactData.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsRayCastInfo.h"
#include "engine/physics/PhysicsShapeSolid.h"
#include "engine/renderer/TexParams.h"
#include "engine/renderer/Uniform.h"
#include "engine/renderer/VertexAttrib.h"
#include "lua-host/conversions/PhysicsRecordConversions.h"
#include "lua-host/conversions/RendererRecordConversions.h"
#include "lua-host/conversions/TextRecordConversions.h"
#include "tests/lua-host/ConversionTestKit.h"

using namespace cocos2d;

namespace {

// Fixture built on ConversionTest's readLua, which hands a reader the index of a Lua literal (or
// of no value for null), and pushed, which renders the table a pusher leaves as text with its keys
// sorted, as the expected strings show.
class RecordConversions : public ConversionTest {
protected:
    // A definition with every field away from what a read would set.
    static FontDefinition dirtyDefinition() {
        FontDefinition definition;
        definition._fontName = "dirty";
        definition._fontSize = 99;
        definition._fontFillColor = Color3B(1, 2, 3);
        definition._fontAlpha = 7;
        // The aggregates run enabled, offset, blur, opacity for the shadow and enabled, colour,
        // alpha, size for the stroke, as the tests below bear out; 9 and 8 are values no read
        // sets.
        definition._shadow = {true, Size(9, 9), 9, 9};
        definition._stroke = {true, Color3B(4, 5, 6), 8, 9};
        return definition;
    }

    FontDefinition readFont(const char* lua, bool expectedAnswer = true) {
        // Starting dirty makes every field a read sets visible, and the definition is returned
        // even when the read refuses, so a test can check that nothing was written.
        FontDefinition definition = dirtyDefinition();
        EXPECT_EQ(expectedAnswer, readLua(lua, [&](int i) { return read_font_definition(L, i, &definition, "t"); }))
            << (lua ? lua : "(none)");
        return definition;
    }
};

TEST_F(RecordConversions, FontDefinitionDefaults) {
    // An empty table resets the name, the size, both alignments, the fill colour and both
    // switches, while fontAlpha and strokeAlpha keep the dirty 7 and 8.
    const FontDefinition font = readFont("{}");
    EXPECT_EQ("Arial", font._fontName);
    EXPECT_EQ(32, font._fontSize);
    EXPECT_EQ(TextHAlignment::LEFT, font._alignment);
    EXPECT_EQ(TextVAlignment::TOP, font._vertAlignment);
    EXPECT_EQ(Color3B::WHITE, font._fontFillColor);
    EXPECT_FALSE(font._shadow._shadowEnabled);
    EXPECT_FALSE(font._stroke._strokeEnabled);
    EXPECT_EQ(7, font._fontAlpha) << "no key names the font alpha";
    EXPECT_EQ(8, font._stroke._strokeAlpha);
}

TEST_F(RecordConversions, FontDefinitionFields) {
    // Values are converted where they can be: the number 12 becomes '12', the string '20.9'
    // truncates to 20, and 1.5 truncates to 1; a colour with only r fills g and b with 0.
    FontDefinition font = readFont("{fontName = 12, fontSize = '20.9', fontAlignmentH = 2, fontAlignmentV = 1.5,"
                                   " fontFillColor = {r = 10}, fontDimensions = {width = 100, height = 50}}");
    EXPECT_EQ("12", font._fontName);
    EXPECT_EQ(20, font._fontSize);
    EXPECT_EQ(TextHAlignment::RIGHT, font._alignment);
    EXPECT_EQ(TextVAlignment::CENTER, font._vertAlignment);
    EXPECT_EQ(Color3B(10, 0, 0), font._fontFillColor);
    EXPECT_EQ(Size(100, 50), font._dimensions);
    // Values that do not convert give the empty name, size 0 and the white default colour.
    EXPECT_EQ("", readFont("{fontName = true}")._fontName);
    EXPECT_EQ(0, readFont("{fontSize = 'big'}")._fontSize);
    EXPECT_EQ(Color3B::WHITE, readFont("{fontFillColor = 'red'}")._fontFillColor);
}

TEST_F(RecordConversions, FontDefinitionShadowAndStrokeSwitches) {
    // shadowEnabled alone fills offset (5, 5), blur 1 and opacity 1; a partial offset leaves the
    // missing height at 0.
    FontDefinition font = readFont("{shadowEnabled = true}");
    EXPECT_TRUE(font._shadow._shadowEnabled);
    EXPECT_EQ(Size(5, 5), font._shadow._shadowOffset);
    EXPECT_EQ(1, font._shadow._shadowBlur);
    EXPECT_EQ(1, font._shadow._shadowOpacity);

    font = readFont("{shadowEnabled = true, shadowOffset = {width = 2}, shadowBlur = 3, shadowOpacity = 0.5}");
    EXPECT_EQ(Size(2, 0), font._shadow._shadowOffset);
    EXPECT_EQ(3, font._shadow._shadowBlur);
    EXPECT_EQ(0.5f, font._shadow._shadowOpacity);

    font = readFont("{shadowEnabled = false, shadowBlur = 4}");
    EXPECT_FALSE(font._shadow._shadowEnabled);
    EXPECT_EQ(4, font._shadow._shadowBlur) << "the shadow keys are read whenever shadowEnabled is present";
    EXPECT_EQ(9, readFont("{shadowBlur = 4}")._shadow._shadowBlur) << "and only then";

    // Unlike the shadow keys, the stroke keys need strokeEnabled to be true; once it is on, the
    // size defaults to 1 and the colour to blue, and a partial colour fills the rest with 0.
    font = readFont("{strokeEnabled = false, strokeSize = 9}");
    EXPECT_FALSE(font._stroke._strokeEnabled);
    EXPECT_EQ(9, font._stroke._strokeSize) << "not read: the size keeps its value";
    font = readFont("{strokeEnabled = true}");
    EXPECT_TRUE(font._stroke._strokeEnabled);
    EXPECT_EQ(1, font._stroke._strokeSize);
    EXPECT_EQ(Color3B::BLUE, font._stroke._strokeColor);
    font = readFont("{strokeEnabled = true, strokeColor = {g = 255}, strokeSize = 2.5}");
    EXPECT_EQ(Color3B(0, 255, 0), font._stroke._strokeColor);
    EXPECT_EQ(2.5f, font._stroke._strokeSize);
    EXPECT_FALSE(readFont("{strokeEnabled = 1}")._stroke._strokeEnabled) << "not a boolean: stays off";
}

TEST_F(RecordConversions, FontDefinitionNeedsATable) {
    // Each value that is not a table, no value at all included, must be refused with the dirty
    // name kept.
    for (const char* notATable : {"nil", "'Arial'", "32", "true", static_cast<const char*>(nullptr)}) {
        const FontDefinition font = readFont(notATable, false);
        EXPECT_EQ("dirty", font._fontName) << "nothing written";
    }
    FontDefinition font;
    // A null state or a null out is refused too.
    EXPECT_FALSE(read_font_definition(nullptr, 1, &font, "t"));
    lua_newtable(L);
    EXPECT_FALSE(read_font_definition(L, -1, nullptr, "t"));
    lua_pop(L, 1);
}

TEST_F(RecordConversions, FontDefinitionPushAndRoundTrip) {
    FontDefinition font;
    font._fontName = "Serif";
    font._fontSize = 18;
    font._alignment = TextHAlignment::CENTER;
    font._shadow = {true, Size(1, 2), 3, 0.5f};
    font._stroke = {false, Color3B(1, 1, 1), 255, 2};
    // Every field is pushed, the disabled stroke's colour and size included, but neither alpha has
    // a key.
    EXPECT_EQ("{fontAlignmentH=1,fontAlignmentV=0,fontDimensions={height=0,width=0},"
              "fontFillColor={b=255,g=255,r=255},fontName=\"Serif\",fontSize=18,shadowBlur=3,"
              "shadowEnabled=true,shadowOffset={height=2,width=1},shadowOpacity=0.5,"
              "strokeColor={b=1,g=1,r=1},strokeEnabled=false,strokeSize=2}",
              pushed([&] { push_font_definition(L, font); }));
    // Each of the four switch combinations must survive a push and a read back into a dirty
    // definition.
    for (bool shadow : {false, true}) {
        for (bool stroke : {false, true}) {
            font._shadow._shadowEnabled = shadow;
            font._stroke._strokeEnabled = stroke;
            push_font_definition(L, font);
            FontDefinition back = dirtyDefinition();
            EXPECT_TRUE(read_font_definition(L, -1, &back, "t"));
            lua_pop(L, 1);
            EXPECT_EQ(shadow, back._shadow._shadowEnabled);
            EXPECT_EQ(stroke, back._stroke._strokeEnabled);
            EXPECT_EQ("Serif", back._fontName);
            EXPECT_EQ(Size(1, 2), back._shadow._shadowOffset)
                << "shadowEnabled is always pushed, so the offset is read";
        }
    }
}

TEST_F(RecordConversions, TtfConfig) {
    TTFConfig config;
    config.fontSize = 5;
    // An empty table resets every field, so fontSize goes from 5 to 0 and glyphs to NEHE.
    EXPECT_TRUE(readLua("{}", [&](int i) { return read_ttf_config(L, i, &config, "t"); }));
    EXPECT_EQ("", config.fontFilePath);
    EXPECT_EQ(0, config.fontSize);
    EXPECT_EQ(GlyphCollection::NEHE, config.glyphs);
    EXPECT_EQ("", config.customGlyphs);
    EXPECT_FALSE(config.distanceFieldEnabled);
    EXPECT_EQ(0, config.outlineSize);

    // The string '14' is accepted for the size, glyphs 3 gives CUSTOM, and an outlineSize of 2.7
    // truncates to 2.
    EXPECT_TRUE(readLua("{fontFilePath = 'f.ttf', fontSize = '14', glyphs = 3, customGlyphs = 'abc' .. 'def',"
                        " distanceFieldEnabled = true, outlineSize = 2.7}",
                        [&](int i) { return read_ttf_config(L, i, &config, "t"); }));
    EXPECT_EQ("f.ttf", config.fontFilePath);
    EXPECT_EQ(14, config.fontSize);
    EXPECT_EQ(GlyphCollection::CUSTOM, config.glyphs);
    EXPECT_TRUE(config.distanceFieldEnabled);
    EXPECT_EQ(2, config.outlineSize);
    // After collection the concatenated Lua string is no longer referenced, so the value read must
    // not depend on it.
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ("abcdef", config.customGlyphs) << "the configuration owns its glyphs";

    // Strings are refused for glyphs and outlineSize, a number for customGlyphs and 1 for the
    // switch, each leaving the field at its default, unlike fontSize above, which takes '14'.
    EXPECT_TRUE(readLua("{glyphs = '2', outlineSize = '3', customGlyphs = 5, distanceFieldEnabled = 1}",
                        [&](int i) { return read_ttf_config(L, i, &config, "t"); }));
    EXPECT_EQ(GlyphCollection::NEHE, config.glyphs) << "glyphs must be a number";
    EXPECT_EQ(0, config.outlineSize);
    EXPECT_EQ("", config.customGlyphs);
    EXPECT_FALSE(config.distanceFieldEnabled);
    EXPECT_FALSE(readLua("'f.ttf'", [&](int i) { return read_ttf_config(L, i, &config, "t"); }));

    config = TTFConfig();
    config.fontFilePath = "a.ttf";
    // A default TTFConfig pushes fontSize 12 and glyphs 0.
    EXPECT_EQ(
        "{customGlyphs=\"\",distanceFieldEnabled=false,fontFilePath=\"a.ttf\",fontSize=12,glyphs=0,outlineSize=0}",
        pushed([&] { push_ttf_config(L, config); }));
}

TEST_F(RecordConversions, RendererRecords) {
    // 9 in every field shows which fields the read resets.
    TexParams params{9, 9, 9, 9};
    EXPECT_TRUE(readLua("{minFilter = 9729, wrapS = -1, wrapT = '33071'}",
                        [&](int i) { return read_tex_params(L, i, &params, "t"); }));
    EXPECT_EQ(9729u, params.minFilter);
    EXPECT_EQ(0u, params.magFilter);
    EXPECT_EQ(4294967295u, params.wrapS);
    EXPECT_EQ(33071u, params.wrapT);
    EXPECT_EQ("{magFilter=0,minFilter=9729,wrapS=4294967295,wrapT=33071}", pushed([&] { push_tex_params(L, params); }));

    Uniform uniform;
    // location accepts the string '3', size 2.9 truncates to 2, and the number 5 becomes the name
    // '5'; a table name and a non-numeric size read as '' and 0, and the missing location as 0.
    EXPECT_TRUE(readLua("{location = '3', size = 2.9, type = 35676, name = 5}",
                        [&](int i) { return read_uniform(L, i, &uniform, "t"); }));
    EXPECT_EQ(3, uniform.location);
    EXPECT_EQ(2, uniform.size);
    EXPECT_EQ(35676u, uniform.type);
    EXPECT_EQ("5", uniform.name);
    EXPECT_TRUE(readLua("{name = {}, size = 'x'}", [&](int i) { return read_uniform(L, i, &uniform, "t"); }));
    EXPECT_EQ("", uniform.name);
    EXPECT_EQ(0, uniform.size);
    EXPECT_EQ(0, uniform.location);
    uniform = {1, 1, 5126, "u_color"};
    EXPECT_EQ("{location=1,name=\"u_color\",size=1,type=5126}", pushed([&] { push_uniform(L, uniform); }));

    VertexAttrib attrib;
    EXPECT_TRUE(readLua("{index = 2, size = 4, type = 5121, name = 'a_color'}",
                        [&](int i) { return read_vertex_attrib(L, i, &attrib, "t"); }));
    EXPECT_EQ(2u, attrib.index);
    EXPECT_EQ("a_color", attrib.name);
    EXPECT_EQ("{index=2,name=\"a_color\",size=4,type=5121}", pushed([&] { push_vertex_attrib(L, attrib); }));
    // nil is not a table, so the read is refused.
    EXPECT_FALSE(readLua("nil", [&](int i) { return read_vertex_attrib(L, i, &attrib, "t"); }));

    MeshVertexAttrib mesh;
    // vertexAttrib accepts '1', while the non-numeric attribSizeBytes reads as 0; no value at all
    // is refused.
    EXPECT_TRUE(readLua("{size = 3, type = 5126, vertexAttrib = '1', attribSizeBytes = 'x'}",
                        [&](int i) { return read_mesh_vertex_attrib(L, i, &mesh, "t"); }));
    EXPECT_EQ(3, mesh.size);
    EXPECT_EQ(5126u, mesh.type);
    EXPECT_EQ(1, mesh.vertexAttrib);
    EXPECT_EQ(0, mesh.attribSizeBytes);
    EXPECT_EQ("{attribSizeBytes=0,size=3,type=5126,vertexAttrib=1}", pushed([&] { push_mesh_vertex_attrib(L, mesh); }));
    EXPECT_FALSE(readLua(nullptr, [&](int i) { return read_mesh_vertex_attrib(L, i, &mesh, "t"); }));
}

TEST_F(RecordConversions, PhysicsRecords) {
    PhysicsMaterial material(9, 9, 9);
    // Starting from 9 everywhere, the missing restitution becomes 0 and friction accepts the
    // string '0.5'; a number in place of a table is refused.
    EXPECT_TRUE(
        readLua("{density = 2, friction = '0.5'}", [&](int i) { return read_physics_material(L, i, &material, "t"); }));
    EXPECT_EQ(2, material.density);
    EXPECT_EQ(0, material.restitution);
    EXPECT_EQ(0.5f, material.friction);
    EXPECT_EQ("{density=2,friction=0.5,restitution=0}", pushed([&] { push_physics_material(L, material); }));
    EXPECT_FALSE(readLua("2", [&](int i) { return read_physics_material(L, i, &material, "t"); }));

    PhysicsContactData contact;
    contact.points[0] = Vec2(1, 2);
    contact.points[1] = Vec2(3, 4);
    contact.count = 2;
    contact.normal = Vec2(0, 1);
    // points holds count entries keyed from 1, and POINT_MAX comes along as a field.
    EXPECT_EQ("{POINT_MAX=4,normal={x=0,y=1},points={[1]={x=1,y=2},[2]={x=3,y=4}}}",
              pushed([&] { push_physics_contact_data(L, &contact); }));
    // A count above POINT_MAX is limited to 4, so the two unset points show as zero vectors.
    contact.count = 9;
    EXPECT_EQ("{POINT_MAX=4,normal={x=0,y=1},points={[1]={x=1,y=2},[2]={x=3,y=4},[3]={x=0,y=0},[4]={x=0,y=0}}}",
              pushed([&] { push_physics_contact_data(L, &contact); }))
        << "never past the array";
    const int before = lua_gettop(L);
    // A null record pushes nothing, leaving the stack height as it was.
    push_physics_contact_data(L, nullptr);
    EXPECT_EQ(before, lua_gettop(L));
}

TEST_F(RecordConversions, RayCastInfo) {
    PhysicsRayCastInfo info;
    info.start = Vec2(0, 0);
    info.end = Vec2(10, 0);
    info.contact = Vec2(5, 0);
    info.normal = Vec2(-1, 0);
    info.fraction = 0.5f;
    // The end point is pushed under the key 'ended'.
    EXPECT_EQ("{contact={x=5,y=0},ended={x=10,y=0},fraction=0.5,normal={x=-1,y=0},start={x=0,y=0}}",
              pushed([&] { push_physics_raycast_info(L, info); }))
        << "no shape: no shape field";
    // Once shape is set, it is pushed under its most derived registered name,
    // cc.PhysicsShapeCircle.
    info.shape = PhysicsShapeCircle::create(1);
    EXPECT_EQ("{contact={x=5,y=0},ended={x=10,y=0},fraction=0.5,normal={x=-1,y=0},shape=<cc.PhysicsShapeCircle>,start={"
              "x=0,y=0}}",
              pushed([&] { push_physics_raycast_info(L, info); }));
}

} // namespace
