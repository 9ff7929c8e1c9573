#include "views/editors/CTextPopupControlEditor.h"
#include "views/editors/CViewPopupControlEditor.h"

#include "util/CEngineError.h"

#include "EditorTestSupport.h"
#include "MutationFuzzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
    /** Pop-up descriptions as a dialog's items carry them: each is read and either
        builds its editor or is refused, never more.
    */
    TEST (PopupDescriptionFuzzTest, MutatedDescriptionsBuildTheirEditorOrAreRefused)
    {
        const std::vector<std::string> corpus {
            "!ViewPopup(('popu') ('ctrl') (500 'sldr' 'labl' 'dial' 'text'))",
            "!ViewPopup(('popu' plate 2) ('NONE') (-3))",
            "!TextPopup(('text') ('ctrl'))",
        };
        MutationFuzzer::Options options;
        options.maxSize = 255;
        options.maxSeconds = 1.0;
        options.dictionary = { "!ViewPopup", "!TextPopup", "(", ")", "'", "plate", "reverse", "32767", "-32768", "70000" };
        int accepted = 0;

        MutationFuzzer::run (corpus, [&accepted] (std::string_view bytes)
        {
            const auto size = std::min<std::size_t> (bytes.size(), 255);
            const SViewItem item { { 0, 0, 20, 100 }, 0, reinterpret_cast<const uint8_t*> (bytes.data()), static_cast<uint8_t> (size) };
            bool ok = false;

            // A kind whose class cannot be made throws its status to the caller.
            try
            {
                const std::unique_ptr<CCustomView> view (CCustomView::CreateFromDescription (&item, &ok));
                accepted += view != nullptr ? 1 : 0;
            }
            catch (const CEngineError&) {}
        }, options);

        EXPECT_GT (accepted, 0);
    }
}
