// Reading a settings hive with many keys: in sorted order and in reverse order, side
// by side. Target: 400,000 keys in reverse order read within twice the time of the
// same keys sorted (reading was once quadratic in keys out of order).
#include "platform/RegistryHive.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

constexpr int kKeys = 400000;

std::string hiveText(bool reversed)
{
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    for (int n = 0; n < kKeys; ++n) {
        const int i = reversed ? kKeys - 1 - n : n;
        text += "[HKEY_CURRENT_USER\\Software\\Key" + std::to_string(1000000 + i) +
                "]\n\"v\"=dword:00000001\n\n";
    }
    return text;
}

void readHive(benchmark::State &state, bool reversed)
{
    const std::string text = hiveText(reversed);
    for (auto _ : state) {
        HiveKey root;
        HiveParseError error;
        if (!parseHive(text, "HKEY_CURRENT_USER", root, error))
            state.SkipWithError(error.message.c_str());
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReadHiveSorted(benchmark::State &state)
{
    readHive(state, false);
}
void BM_ReadHiveReversed(benchmark::State &state)
{
    readHive(state, true);
}

BENCHMARK(BM_ReadHiveSorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHiveReversed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
