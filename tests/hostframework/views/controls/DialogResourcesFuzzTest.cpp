/*
 * Feeds mutated bytes to the dialog item list reader and the dialog record reader. Valid resources
 * built in memory seed the fuzzer, and its callback gives each input to both readers and counts
 * the reads that succeed. The final checks on that count make sure that the run met both accepted
 * and refused input.
 */
#include "views/controls/DialogItemList.h"
#include "views/controls/DialogRecord.h"

#include "MutationFuzzer.h"
#include "host_extension/DialogItemListBuilder.h"
#include "host_extension/SimulatedResources.h"
#include "util/CEngineError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using Builder = HostExtensionSimulation::DialogItemListBuilder;

    std::string AsText (const std::vector<uint8_t>& bytes)
    {
        return { bytes.begin(), bytes.end() };
    }

    /** Lists and dialogs read from mutated bytes: each is read or refused with -7400,
        and the sanitizers see any read beyond the exact copy.
    */
    TEST (DialogResourcesFuzzTest, MutatedListsAndDialogsAreReadOrRefused)
    {
        const HostExt::Rect rect { 4, 8, 24, 108 };
        // The seeds are an empty list, a short one, one that mixes further item kinds, and a
        // dialog record. Starting from well-formed bytes lets mutations get past the first checks
        // of a reader.
        const std::vector<std::string> corpus =
        {
            AsText (Builder().GetBytes()),
            AsText (Builder().Add (Builder::kButton, rect, "OK").Add (Builder::kStaticText, rect, "abc").GetBytes()),
            AsText (Builder().AddWithId (Builder::kIcon, rect, 260).AddWithId (Builder::kPicture, rect, 128)
                             .AddWithId (Builder::kResourceControl, rect, 500).Add (Builder::kEditText | Builder::kNotClickable, rect, "!Picture(normal 5)")
                             .Add (Builder::kCheckBox, rect, "x").Add (Builder::kPlain, rect).GetBytes()),
            AsText (HostExtensionSimulation::DialogResource (1, rect, 200).bytes),
        };

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (200000);
        options.maxSize = 512;
        options.dictionary = { std::string (1, '\x84'), std::string (1, '\x07'), std::string (1, '\x40'), std::string ("\xff\xff", 2) };

        long read = 0;
        const auto result = MutationFuzzer::run (corpus, [&read] (std::string_view input)
        {
            const std::vector<uint8_t> exact (input.begin(), input.end());

            // Both readers see the same bytes whatever the seed was, so one input can raise the
            // count by 0, 1 or 2.
            for (const bool asList : { true, false })
            {
                try
                {
                    if (asList)
                        ReadDialogItemList (exact.data(), exact.size());
                    else
                        ReadDialogRecord (exact.data(), exact.size());

                    // Reached only when the reader returned without throwing.
                    ++read;
                }
                catch (const CEngineError& error)
                {
                    // An error of another type is not caught here and leaves the callback. A wrong
                    // status ends this callback call at once, so a failure in the list reader
                    // skips the record reader for that input.
                    ASSERT_EQ (error.GetStatus(), -7400);
                }
            }
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        EXPECT_GT (read, 0) << "the run reaches the reading side";
        // With two attempts per input, a count of exactly twice the inputs would mean that nothing
        // was refused.
        EXPECT_LT (read, 2 * result.inputsRun) << "the run reaches the refusing side";
    }
}
