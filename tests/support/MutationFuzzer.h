#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <utility>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#if defined (__SANITIZE_ADDRESS__)
 #include <sanitizer/common_interface_defs.h>
#endif

//==============================================================================
/** A small mutation fuzzer for readers of bytes from disk or from a host, for
    compilers without libFuzzer.

    It feeds the target every corpus entry as it is, then copies of them changed
    by a few random edits at a time: bits flipped, bytes replaced, inserted or
    deleted, runs duplicated, pieces of two entries spliced together, tokens of a
    dictionary dropped in. The generator is seeded with a fixed value and the run
    tries a fixed number of inputs, so every run tries the same inputs, however
    fast or loaded the machine.

    It looks for faults the sanitizers or the target itself report; under
    AddressSanitizer the input that was running when the process died is printed
    in hex. A target that hangs is caught by the test runner's time-out.

    The test runs keep each target short. For a longer campaign by hand, run a
    test again and again with TENVARO_FUZZ_SEED set to other values: each seed is
    another repeatable sequence of edits, as many as the test asks for.

    @code
    MutationFuzzer::Options options;
    options.inputs = MutationFuzzer::inputsForThisBuild (20000);
    options.dictionary = { "VC2!", "<", "/>", "=\"" };
    MutationFuzzer::run (MutationFuzzer::loadCorpus (folder), [] (std::string_view bytes) { read (bytes); }, options);
    @endcode
*/
namespace MutationFuzzer
{
    /** How many inputs a run of this build tries for a run of `releaseInputs` in a
        release build: under the sanitizers, whose checks make each input ten to
        sixty times slower, a tenth of them (the first tenth, as the seed is the
        same), so that their suite stays quick.
    */
    constexpr long inputsForThisBuild (long releaseInputs)
    {
       #if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
        return releaseInputs / 10;
       #else
        return releaseInputs;
       #endif
    }

    struct Options
    {
        uint32_t seed = 20261212;

        /** How many inputs the run tries: every corpus entry as it is, then
            mutations of them until there are this many in all.
        */
        long inputs = inputsForThisBuild (10000);

        size_t maxSize = 4096;

        /** Up to this many edits are applied to one corpus entry for one input. */
        int maxEditsPerInput = 4;

        /** Tokens that the format gives meaning to; they speed up finding its paths. */
        std::vector<std::string> dictionary;
    };

    struct Result
    {
        long inputsRun = 0;
    };

    /** Every regular file in `folder`, in name order (so that a run is repeatable). */
    inline std::vector<std::string> loadCorpus (const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> paths;

        for (const auto& entry : std::filesystem::directory_iterator (folder))
            if (entry.is_regular_file())
                paths.push_back (entry.path());

        std::sort (paths.begin(), paths.end());
        std::vector<std::string> corpus;

        for (const auto& path : paths)
        {
            std::string bytes (std::filesystem::file_size (path), '\0');

            if (auto* file = std::fopen (path.string().c_str(), "rb"))
            {
                bytes.resize (std::fread (bytes.data(), 1, bytes.size(), file));
                std::fclose (file);
            }

            corpus.push_back (std::move (bytes));
        }

        return corpus;
    }

    namespace detail
    {
        /** `options` with the environment's seed for a campaign by hand. */
        inline Options withCampaignSeed (Options options)
        {
            if (const auto* seed = std::getenv ("TENVARO_FUZZ_SEED"))
                options.seed = (uint32_t) std::strtoul (seed, nullptr, 10);

            return options;
        }

        /** The input being run, for the report of a sanitizer that ends the process. */
        inline const std::string*& currentInput()
        {
            static const std::string* input = nullptr;
            return input;
        }

        inline void printCurrentInput()
        {
            if (const auto* input = currentInput())
            {
                std::fprintf (stderr, "MutationFuzzer: the input that was running (%zu bytes):\n", input->size());

                for (const auto c : *input)
                    std::fprintf (stderr, "%02x", (unsigned) (unsigned char) c);

                std::fprintf (stderr, "\n");
            }
        }

        class Mutator
        {
        public:
            Mutator (const std::vector<std::string>& c, const Options& o) : corpus (c), options (o), random (o.seed) {}

            std::string next()
            {
                auto input = corpus.empty() ? std::string() : corpus[below (corpus.size())];
                const auto edits = 1 + (int) below ((size_t) std::max (1, options.maxEditsPerInput));

                for (int i = 0; i < edits; ++i)
                    edit (input);

                if (input.size() > options.maxSize)
                    input.resize (options.maxSize);

                return input;
            }

        private:
            size_t below (size_t n)     { return n == 0 ? 0 : std::uniform_int_distribution<size_t> (0, n - 1) (random); }
            char anyByte()              { return (char) below (256); }

            void edit (std::string& s)
            {
                const auto at = below (s.size() + 1);

                switch (below (7))
                {
                    case 0:  if (at < s.size()) s[at] = (char) (s[at] ^ (1 << below (8))); break;
                    case 1:  if (at < s.size()) s[at] = anyByte(); break;
                    case 2:  s.insert (at, 1 + below (4), anyByte()); break;
                    case 3:  s.erase (at, 1 + below (16)); break;
                    case 4:  duplicate (s, at); break;
                    case 5:  splice (s, at); break;
                    default: insertToken (s, at); break;
                }
            }

            void duplicate (std::string& s, size_t at)
            {
                if (at < s.size())
                    s.insert (at, s.substr (at, 1 + below (32)));
            }

            /** The front of `s` up to `at`, then the back of another corpus entry. */
            void splice (std::string& s, size_t at)
            {
                if (corpus.empty())
                    return;

                const auto& other = corpus[below (corpus.size())];
                s = s.substr (0, at) + other.substr (below (other.size() + 1));
            }

            void insertToken (std::string& s, size_t at)
            {
                // Bytes that trouble readers of any format: a zero, lone UTF-8 lead
                // bytes, a byte order mark, the largest and smallest 32-bit values.
                static const std::string_view generic[] = { { "\0", 1 }, { "\xff", 1 }, { "\xc0", 1 }, { "\xef\xbb\xbf", 3 },
                                                            { "\xff\xff\xff\x7f", 4 }, { "\0\0\0\x80", 4 } };

                if (! options.dictionary.empty() && below (4) != 0)
                    s.insert (at, options.dictionary[below (options.dictionary.size())]);
                else
                    s.insert (at, generic[below (std::size (generic))]);
            }

            const std::vector<std::string>& corpus;
            const Options& options;
            std::mt19937 random;
        };
    }

    /** Runs `target` on each corpus entry and then on mutated inputs, until
        `options.inputs` inputs have run.
    */
    inline Result run (const std::vector<std::string>& corpus,
                       const std::function<void (std::string_view)>& target,
                       const Options& requested = {})
    {
        const auto options = detail::withCampaignSeed (requested);

       #if defined (__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback (detail::printCurrentInput);
       #endif

        Result result;

        const auto runOne = [&] (const std::string& input)
        {
            detail::currentInput() = &input;
            target (input);
            detail::currentInput() = nullptr;
            ++result.inputsRun;
        };

        for (const auto& entry : corpus)
            runOne (entry);

        detail::Mutator mutator (corpus, options);

        while (result.inputsRun < options.inputs)
            runOne (mutator.next());

        return result;
    }
}
