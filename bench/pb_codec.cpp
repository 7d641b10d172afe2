// Varint and zig-zag coding through the Lua "pb" module (as the game's scripts call it: one
// encoder call with a writer function, one decoder call, per value) against protobuf's own C++
// CodedOutputStream / CodedInputStream on the same values, in one run. Prints the ratio.

#include <benchmark/benchmark.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>
#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/RatioReporter.h"
#include "client/services/PbModule.h"

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

namespace {

// Values coded per iteration; the C++ buffer holds ten bytes for each, ten being the longest
// 64-bit varint.
constexpr int kValues = 1024;

// Signed values of every varint length that a Lua number holds exactly.
std::vector<std::int64_t> makeValues() {
    std::mt19937_64 random(2024);
    std::vector<std::int64_t> values;
    for (int i = 0; i < kValues; ++i) {
        // bits runs from 1 to 52, so every magnitude is below 2^52 and stays exact as a double;
        // with bits 3, for example, the mask 0b111 leaves 0 to 7.
        const int bits = 1 + static_cast<int>(random() % 52);
        const auto magnitude = static_cast<std::int64_t>(random() & ((1ull << bits) - 1));
        values.push_back(random() % 2 ? -magnitude : magnitude);
    }
    return values;
}

const std::vector<std::int64_t>& values() {
    // Built once, so both benchmarks and expectedSum see the same 1024 values.
    static const std::vector<std::int64_t> all = makeValues();
    return all;
}

// Runs once to return the round function; the pb functions are copied into locals so each call
// skips a table lookup, and writer keeps the last bytes encoded, which the decoder then reads from
// offset 0.
const char* const kLuaRound = R"(
    local pb = pb
    local encode64, decode64 = pb.zig_zag_encode64, pb.zig_zag_decode64
    local varint_encoder, varint_decoder = pb.varint_encoder, pb.varint_decoder
    local written
    local function writer(bytes) written = bytes end
    return function(values)
        local sum = 0
        for i = 1, #values do
            varint_encoder(writer, encode64(values[i]))
            local value = varint_decoder(written, 0)
            sum = sum + decode64(value)
        end
        return sum
    end
)";

struct LuaFixture {
    lua_State* L = luaL_newstate();
    int round = 0;
    int valuesTable = 0;

    LuaFixture() {
        luaL_openlibs(L);
        zant::openPbModule(L);
        lua_settop(L, 0);
        // The returned function is left on top of the emptied stack, where luaL_ref pops it into
        // the registry.
        luaL_dostring(L, kLuaRound);
        round = luaL_ref(L, LUA_REGISTRYINDEX);
        // The array part is sized for kValues up front; Lua tables count from 1, hence i + 1.
        lua_createtable(L, kValues, 0);
        for (int i = 0; i < kValues; ++i) {
            lua_pushnumber(L, static_cast<lua_Number>(values()[i]));
            lua_rawseti(L, -2, i + 1);
        }
        valuesTable = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    // lua_close also frees the two tables the registry refers to.
    ~LuaFixture() { lua_close(L); }
};

// Adds in the same order and in doubles, as the Lua loop does, so the sums match exactly when
// every value survives the round trip.
double expectedSum() {
    double sum = 0;
    for (std::int64_t value : values())
        sum += static_cast<double>(value);
    return sum;
}

void BM_ProtobufCodedStreams(benchmark::State& state) {
    std::uint8_t buffer[kValues * 10];
    for (auto _ : state) {
        std::uint8_t* end = buffer;
        for (std::int64_t value : values())
            end = CodedOutputStream::WriteVarint64ToArray(WireFormatLite::ZigZagEncode64(value), end);
        CodedInputStream in(buffer, static_cast<int>(end - buffer));
        std::int64_t sum = 0;
        std::uint64_t raw = 0;
        // ReadVarint64 returns false once the buffer is used up, ending the loop after the last
        // value written.
        while (in.ReadVarint64(&raw))
            sum += WireFormatLite::ZigZagDecode64(raw);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_LuaPbModule(benchmark::State& state) {
    // The Lua state is made on the first call and kept for every later repetition.
    static LuaFixture fixture;
    lua_State* L = fixture.L;
    const double expected = expectedSum();
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fixture.round);
        lua_rawgeti(L, LUA_REGISTRYINDEX, fixture.valuesTable);
        // The check runs in each iteration, so its cost is part of the Lua time; break stops the
        // loop once it is marked skipped.
        if (lua_pcall(L, 1, 1, 0) != 0 || lua_tonumber(L, -1) != expected) {
            state.SkipWithError("the Lua round trip failed or changed a value");
            break;
        }
        lua_pop(L, 1);
    }
    // Items per second then reads as values coded per second.
    state.SetItemsProcessed(state.iterations() * kValues);
}

BENCHMARK(BM_ProtobufCodedStreams);
BENCHMARK(BM_LuaPbModule);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double native = reporter.timeOf("BM_ProtobufCodedStreams");
    const double lua = reporter.timeOf("BM_LuaPbModule");
    if (native <= 0 || lua <= 0) {
        std::printf("ratio: not measured (both benchmarks must run)\n");
        return 1;
    }
    // With times in nanoseconds, 51200 for Lua against 5120 native prints 10.0x and 50.0 ns vs 5.0
    // ns per value.
    std::printf("pb module from Lua / protobuf C++ coded streams: %.1fx for %d zig-zag varints encoded and "
                "decoded (%.1f ns vs %.1f ns per value)\n",
                lua / native, kValues, lua / kValues, native / kValues);
    return 0;
}
