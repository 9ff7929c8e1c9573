/*
 * Holds the selector table to what the host expects: order and names, where each request goes, the
 * lock rules and the one alias, and last the answers GetRoutineDescriptor gives inside and past
 * the table. The tests only read the table and share no state, so they can run in any order. An
 * entry's index, its selector and its letter in kHostRouting must agree, so a change of an entry's
 * kind may need a change of the string here.
 */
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

            // Aliases, constants and unserved selectors have no routine name of their own, so
            // their name must be null; the set then catches a name used by two entries.
            const bool hasName = entry.kind != ERoutineKind::kAlias && entry.kind != ERoutineKind::kConstant
                              && entry.kind != ERoutineKind::kUnserved;
            EXPECT_EQ (entry.name != nullptr, hasName) << "selector " << i;

            if (hasName)
            {
                EXPECT_TRUE (names.insert (entry.name).second) << entry.name << " twice";
            }
        }
    }

    /** Where the host engine's request of each selector goes, one letter per
        selector from 0: I to an instance, T to a type, B to every type, G to the
        group itself, S through a specifier record, A another selector's routine,
        0 answered at once, - not served.
    */
    constexpr char kHostRouting[] =
        "IIIIIGGBIIT-G-STBTBGG-BIIT-IIIIIII-GTASIIII0IIIIII"
        "IIIIII000T--IIIIIIGBGIBSSG000TIII00IIIIISBTGIISS0I"
        "IIIIII--TIIB00000000ISBGGBIIIIISITTIGTSIIIIIIIIIII"
        "IIIIIIIIIIIIIIIITTIIIIII";

    char routingLetter (ERoutineKind kind)
    {
        switch (kind)
        {
            case ERoutineKind::kInstance:
            case ERoutineKind::kInstanceByHand:   return 'I';
            case ERoutineKind::kType:
            case ERoutineKind::kTypeByHand:       return 'T';
            case ERoutineKind::kBroadcast:
            case ERoutineKind::kBroadcastByHand:  return 'B';
            case ERoutineKind::kGroup:            return 'G';
            case ERoutineKind::kSpecifier:        return 'S';
            case ERoutineKind::kAlias:            return 'A';
            case ERoutineKind::kConstant:         return '0';
            case ERoutineKind::kUnserved:         return '-';
        }

        // Reached only by a value outside the enumeration. The question mark does not occur in
        // kHostRouting, so such an entry fails the comparison.
        return '?';
    }

    TEST (RoutineSelectors, EverySelectorIsRoutedAsTheHostExpects)
    {
        // The extra 1 is the string's terminator: 174 letters take 175 bytes.
        static_assert (sizeof (kHostRouting) == kRoutineSelectorCount + 1, "one letter per selector");

        for (const auto& entry : kRoutineSelectorTable)
            EXPECT_EQ (routingLetter (entry.kind), kHostRouting[entry.selector]) << "selector " << entry.selector;
    }

    TEST (RoutineSelectors, LockRulesAndTheAliasAreThoseOfTheHostTable)
    {
        EXPECT_EQ (selectorsWithLock (kLockFrom99), (std::set<uint32_t> { 0, 47 }));
        EXPECT_EQ (selectorsWithLock (kLockFrom100), (std::set<uint32_t> { 75, 105, 144 }));

        EXPECT_EQ (kRoutineSelectorTable[37].aliasOf, 36u);
        // The alias entry has no name itself; resolving 37 leads to the entry of 36, whose name is
        // found here.
        EXPECT_STREQ (ResolveRoutineSelector (37).name, "GetHostWords");
    }

    TEST (RoutineSelectors, TheDescriptorAnswersARoutineForEveryServedSelector)
    {
        for (uint32_t selector = 0; selector < kRoutineSelectorCount + 3; ++selector)
        {
            RoutinePtr routine = &notARoutine;   // the descriptor must clear it when it has none
            const auto status = GetRoutineDescriptor (selector, &routine);
            // The bound is tested first, because the loop runs three selectors past the end, where
            // the table must not be read.
            const bool served = selector < kRoutineSelectorCount && kRoutineSelectorTable[selector].kind != ERoutineKind::kUnserved;

            EXPECT_EQ (status, served ? 0 : -9007) << "selector " << selector;
            EXPECT_EQ (routine != nullptr, served) << "selector " << selector;
        }

        // Both arguments are bad here, and -9013 instead of -9007 shows that the null pointer is
        // noticed before the selector is judged.
        EXPECT_EQ (GetRoutineDescriptor (0xFFFFFFFFu, nullptr), -9013);
    }
}
