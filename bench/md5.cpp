// MD5 throughput on a 64 MB buffer: the updater's own digest against OpenSSL's EVP MD5, in one
// run. Prints the throughput ratio (ours / OpenSSL).
#include "client/updater/Md5.h"
#include "bench/RatioReporter.h"

#include <openssl/evp.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

const size_t kBufferSize = 64 * 1024 * 1024;

const std::vector<unsigned char>& buffer() {
    // Filled once, on first use, from a fixed seed, so every run hashes the same bytes; each byte
    // keeps the low 8 bits of a draw.
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> data(kBufferSize);
        std::mt19937 random(1);
        for (unsigned char& byte : data)
            byte = static_cast<unsigned char>(random());
        return data;
    }();
    return bytes;
}

void BM_OpenSslMd5(benchmark::State& state) {
    const std::vector<unsigned char>& data = buffer();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        // EVP_Digest returns 1 on success; any other value marks the benchmark as failed and
        // skipped.
        if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1)
            state.SkipWithError("EVP_Digest failed");
        benchmark::DoNotOptimize(digest);
    }
    // Lets the console show bytes per second beside the time per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

void BM_ZantMd5(benchmark::State& state) {
    const std::vector<unsigned char>& data = buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(zant::md5Hex(data.data(), data.size(), true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

// A minimum of one second per benchmark, since one pass over the 64 MB takes only milliseconds;
// times are reported in milliseconds.
BENCHMARK(BM_OpenSslMd5)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ZantMd5)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    // The check below is the first call to buffer(), so the cost of filling the 64 MB falls
    // outside every timed loop.
    benchmark::Initialize(&argc, argv);
    // Both digests of the same bytes must agree before their speeds mean anything.
    const std::vector<unsigned char>& data = buffer();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    char openssl[33];
    // Each of the 16 bytes becomes two uppercase hex digits; a size of 3 leaves room for the
    // terminator, so the 33-byte array ends with a NUL.
    for (int i = 0; i < 16; ++i)
        std::snprintf(openssl + 2 * i, 3, "%02X", digest[i]);
    if (zant::md5Hex(data.data(), data.size(), true) != openssl) {
        std::printf("digests differ: not measured\n");
        return 1;
    }

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double theirs = reporter.timeOf("BM_OpenSslMd5");
    const double ours = reporter.timeOf("BM_ZantMd5");
    if (theirs <= 0 || ours <= 0) {
        std::printf("ratio: not measured (both benchmarks must run)\n");
        return 1;
    }
    // timeOf gives milliseconds per pass, so theirs / ours is our throughput over theirs: 20 ms
    // for OpenSSL and 25 ms for ours prints 0.80x, with 64 / 0.025 = 2560 MB/s for ours.
    std::printf("MD5 throughput, ours / OpenSSL EVP: %.2fx (target >= 0.90x); %.0f MB/s vs %.0f MB/s\n", theirs / ours,
                64.0 / (ours / 1000.0), 64.0 / (theirs / 1000.0));
    return 0;
}
