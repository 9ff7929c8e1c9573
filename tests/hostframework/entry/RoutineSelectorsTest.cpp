#include "abi/RoutineSelectors.h"
#include "entry/RoutineDescriptor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
    void notARoutine() {}

    template <typename Condition>
    std::set<uint32_t> selectorsWhere (Condition condition)
    {
        std::set<uint32_t> selectors;

        for (const auto& entry : kRoutineSelectorTable)
            if (condition (entry))
                selectors.insert (entry.selector);

        return selectors;
    }

    std::set<uint32_t> selectorsOfKind (ERoutineKind kind)
    {
        return selectorsWhere ([kind] (const RoutineSelectorEntry& entry) { return entry.kind == kind; });
    }

    std::set<uint32_t> selectorsWithLock (ELockRule lock)
    {
        return selectorsWhere ([lock] (const RoutineSelectorEntry& entry) { return entry.lock == lock; });
    }

    TEST (RoutineSelectors, TheTableHoldsEverySelectorOnceInOrder)
    {
        std::set<std::string> names;

        for (uint32_t i = 0; i < kRoutineSelectorCount; ++i)
        {
            const auto& entry = kRoutineSelectorTable[i];
            EXPECT_EQ (entry.selector, i);

            const bool hasName = entry.kind != ERoutineKind::kAlias && entry.kind != ERoutineKind::kConstant
                              && entry.kind != ERoutineKind::kUnserved;
            EXPECT_EQ (entry.name != nullptr, hasName) << "selector " << i;

            if (hasName)
            {
                EXPECT_TRUE (names.insert (entry.name).second) << entry.name << " twice";
            }
        }
    }

    TEST (RoutineSelectors, KindsAndLockRulesAreThoseOfTheHostTable)
    {
        EXPECT_EQ (selectorsOfKind (ERoutineKind::kUnserved), (std::set<uint32_t> { 11, 13, 21, 26, 34, 60, 61, 106, 107 }));
        EXPECT_EQ (selectorsOfKind (ERoutineKind::kConstant),
                   (std::set<uint32_t> { 43, 56, 57, 58, 76, 77, 78, 83, 84, 98, 112, 113, 114, 115, 116, 117, 118, 119 }));
        EXPECT_EQ (selectorsOfKind (ERoutineKind::kSpecifier),
                   (std::set<uint32_t> { 14, 38, 73, 74, 90, 96, 97, 121, 131, 138 }));
        EXPECT_EQ (selectorsWithLock (kLockFrom99), (std::set<uint32_t> { 0, 47 }));
        EXPECT_EQ (selectorsWithLock (kLockFrom100), (std::set<uint32_t> { 75, 105, 144 }));

        EXPECT_EQ (kRoutineSelectorTable[37].aliasOf, 36u);
        EXPECT_STREQ (ResolveRoutineSelector (37).name, "GetHostWords");
    }

    TEST (RoutineSelectors, TheDescriptorAnswersARoutineForEveryServedSelector)
    {
        for (uint32_t selector = 0; selector < kRoutineSelectorCount + 3; ++selector)
        {
            RoutinePtr routine = &notARoutine;   // the descriptor must clear it when it has none
            const auto status = GetRoutineDescriptor (selector, &routine);
            const bool served = selector < kRoutineSelectorCount && kRoutineSelectorTable[selector].kind != ERoutineKind::kUnserved;

            EXPECT_EQ (status, served ? 0 : -9007) << "selector " << selector;
            EXPECT_EQ (routine != nullptr, served) << "selector " << selector;
        }

        EXPECT_EQ (GetRoutineDescriptor (0xFFFFFFFFu, nullptr), -9013);
    }
}
