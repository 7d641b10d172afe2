/*
 * Maps four renderer records to and from Lua tables of numeric fields. Texture parameters and mesh
 * vertex attributes go straight through the shared lenient field reader and number-table pusher.
 * Uniforms and vertex attributes add a "name" text through the two local helpers, which read the
 * numbers first and then the name from the same table. Each reader checks only its out pointer
 * itself and leaves the table check to read_lenient_fields.
 */
#include "lua-host/conversions/RendererRecordConversions.h"

#include <lua.h>

#include <string>

#include "engine/3d/MeshVertexAttrib.h"
#include "engine/renderer/TexParams.h"
#include "engine/renderer/Uniform.h"
#include "engine/renderer/VertexAttrib.h"
#include "lua-host/conversions/ConversionSupport.h"

using namespace cocos2d;
using namespace lua_conversion;

namespace {

// The three numeric fields, then "name" (a string or number, else empty).
bool read_named_record(lua_State* L, int index, std::initializer_list<NumberField> numbers, std::string* name) {
    // A false answer returns here, before *name is touched.
    if (!read_lenient_fields(L, index, numbers))
        return false;
    // The index is passed through existing_index so that a relative index still names the record's
    // table after Field pushes the name value onto the stack.
    Field value(L, existing_index(L, index), "name");
    *name = value.text();
    return true;
}

// A table of the numeric entries followed by "name".
void push_named_record(lua_State* L, std::initializer_list<NumberEntry> numbers, const std::string& name) {
    // The public pushers have already checked L, so the helper does not test it again. "name" is
    // set on the table that push_number_table leaves on top.
    push_number_table(L, numbers);
    set_text_field(L, "name", name);
}

} // namespace

// GL enum values pass through as plain numbers; any number is accepted for the filter and wrap
// fields.
bool read_tex_params(lua_State* L, int index, TexParams* out, const char*) {
    return out && read_lenient_fields(L, index,
                                      {{"minFilter", &out->minFilter},
                                       {"magFilter", &out->magFilter},
                                       {"wrapS", &out->wrapS},
                                       {"wrapT", &out->wrapT}});
}

void push_tex_params(lua_State* L, const TexParams& params) {
    if (L)
        push_number_table(L, {{"minFilter", params.minFilter},
                              {"magFilter", params.magFilter},
                              {"wrapS", params.wrapS},
                              {"wrapT", params.wrapT}});
}

// out->name is always rewritten on a table, so an absent name clears an earlier one to the empty
// text.
bool read_uniform(lua_State* L, int index, Uniform* out, const char*) {
    return out && read_named_record(
                      L, index, {{"location", &out->location}, {"size", &out->size}, {"type", &out->type}}, &out->name);
}

void push_uniform(lua_State* L, const Uniform& uniform) {
    if (L)
        push_named_record(L, {{"location", uniform.location}, {"size", uniform.size}, {"type", uniform.type}},
                          uniform.name);
}

bool read_vertex_attrib(lua_State* L, int index, VertexAttrib* out, const char*) {
    return out && read_named_record(L, index, {{"index", &out->index}, {"size", &out->size}, {"type", &out->type}},
                                    &out->name);
}

void push_vertex_attrib(lua_State* L, const VertexAttrib& attrib) {
    if (L)
        push_named_record(L, {{"index", attrib.index}, {"size", attrib.size}, {"type", attrib.type}}, attrib.name);
}

// The same four keys are used in both directions, so a table pushed by push_mesh_vertex_attrib
// reads back under the keys it was written with.
bool read_mesh_vertex_attrib(lua_State* L, int index, MeshVertexAttrib* out, const char*) {
    return out && read_lenient_fields(L, index,
                                      {{"size", &out->size},
                                       {"type", &out->type},
                                       {"vertexAttrib", &out->vertexAttrib},
                                       {"attribSizeBytes", &out->attribSizeBytes}});
}

void push_mesh_vertex_attrib(lua_State* L, const MeshVertexAttrib& attrib) {
    if (L)
        push_number_table(L, {{"size", attrib.size},
                              {"type", attrib.type},
                              {"vertexAttrib", attrib.vertexAttrib},
                              {"attribSizeBytes", attrib.attribSizeBytes}});
}
