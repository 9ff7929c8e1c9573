// How long the saved state's reader takes over texts far larger than any state
// the plug-in writes: 2 MB of many attributes, and 2 MB of one value full of '&'.
// Both once took minutes; read in one pass, each takes milliseconds.

#include "state/StateElement.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
    constexpr size_t textBytes = 2'000'000;
    constexpr int numAttributes = 200'000;

    /** A short distinct name for each number: its digits in base 36. */
    std::string nameOf (int number)
    {
        std::string digits;

        do
        {
            digits.insert (digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36]);
            number /= 36;
        }
        while (number > 0);

        return "a" + digits;
    }

    /** 200,000 attributes of distinct names, padded to 2 MB in all. */
    std::string manyAttributes()
    {
        std::string text = "<1413764178";

        for (int i = 0; i < numAttributes; ++i)
            text += " " + nameOf (i) + "=\"&\"";

        return text + std::string (textBytes - text.size() - 2, ' ') + "/>";
    }

    /** One attribute whose value is 2 MB of '&' with no ';' anywhere. */
    std::string ampersands()
    {
        const std::string start = "<1413764178 fxBypass=\"";
        return start + std::string (textBytes - start.size() - 3, '&') + "\"/>";
    }

    void parseCase (benchmark::State& state, const std::string& text, int expectedAttributes)
    {
        for (auto _ : state)
        {
            const auto element = StateElement::parse (text);

            if (! element || element->getNumAttributes() != expectedAttributes)
                state.SkipWithError ("the text did not parse as expected");

            benchmark::DoNotOptimize (element);
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
    }

    void manyAttributesCase (benchmark::State& state)   { parseCase (state, manyAttributes(), numAttributes); }
    void ampersandsCase (benchmark::State& state)       { parseCase (state, ampersands(), 1); }
}

BENCHMARK (manyAttributesCase)->Name ("StateParse/2MB/200000-attributes")->Unit (benchmark::kMillisecond);
BENCHMARK (ampersandsCase)->Name ("StateParse/2MB/one-value-of-ampersands")->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
