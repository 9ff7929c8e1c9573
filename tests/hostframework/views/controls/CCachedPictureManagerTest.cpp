/*
 * Tests a use-counted picture cache against a simulated host that records resource lookups, draws
 * and live handles. Each fixture test starts with two pictures, 128 and 129, and checks what
 * acquiring, exchanging and releasing them does to the cache. Counts alone would not show that the
 * right image survived, so several tests also compare the bytes the host was asked to draw. Failed
 * loads are expected to surface as status -7400 and to leave earlier pictures and their counts
 * untouched.
 */
#include "views/controls/CCachedPictureManager.h"

#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "host_extension/SimulatedResources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    constexpr HostExt::Rect kFrame { 0, 0, 32, 48 };
    constexpr int16_t kMissing = 300;

    const HostExtensionSimulation::Resource kPictureA = HostExtensionSimulation::PictureResource (128, kFrame, "picture A");
    const HostExtensionSimulation::Resource kPictureB = HostExtensionSimulation::PictureResource (129, kFrame, "picture B");

    // GoogleTest destroys the fixture after TearDown, so pictures a test leaves in the manager are
    // disposed of only after the simulation has been reset.
    class CCachedPictureManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { UsePlugInResources ({ kPictureA, kPictureB }); }
        void TearDown() override { HostExtensionSimulation::Reset(); }

        /** The data the picture had the host draw. */
        static std::vector<uint8_t> Drawn (const CCachedPicture& picture)
        {
            // The earlier draw count tells a picture that drew nothing from one that drew: without
            // it, the last entry of a previous draw would be returned instead of an empty vector.
            const auto before = HostExtensionSimulation::GetPictureDraws().size();
            picture.Draw ({ 1, 2, 3, 4 });
            const auto draws = HostExtensionSimulation::GetPictureDraws();
            return draws.size() > before ? draws.back().picture : std::vector<uint8_t>();
        }

        CCachedPictureManager manager;
    };

    TEST_F (CCachedPictureManagerTest, APictureIsLoadedOnceSharedByIdAndDestroyedByItsLastRelease)
    {
        EXPECT_EQ (manager.GetCount(), 0);

        auto* first = manager.AcquireLoaded (128);
        auto* second = manager.AcquireLoaded (128);
        ASSERT_EQ (first, second);
        EXPECT_EQ (first->GetUseCount(), 2);
        EXPECT_EQ (manager.GetCount(), 1);
        EXPECT_EQ (Drawn (*first), kPictureA.bytes);
        EXPECT_TRUE (ResourceLookupsRestored());

        const auto lookups = HostExtensionSimulation::GetCallLog();
        // Two acquires but one resource lookup: the second was served from the cache.
        EXPECT_EQ (std::count (lookups.begin(), lookups.end(), HostExt::kOrdinalGetResource), 1);

        manager.Release (first);
        // The count of uses falls from 2 to 1 here, so the entry and its handle must remain for
        // the second holder.
        EXPECT_EQ (manager.GetCount(), 1);
        EXPECT_EQ (Drawn (*second), kPictureA.bytes);

        manager.Release (second);
        EXPECT_EQ (manager.GetCount(), 0);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
    }

    TEST_F (CCachedPictureManagerTest, AMissingPictureStaysUnloadedUnsharedAndDrawsNothing)
    {
        auto* missing = manager.AcquireLoaded (kMissing);
        EXPECT_EQ (missing->GetResourceId(), -1);
        EXPECT_EQ (missing->GetHandle(), nullptr);
        EXPECT_TRUE (Drawn (*missing).empty());
        EXPECT_TRUE (ResourceLookupsRestored());

        auto* again = manager.AcquireLoaded (kMissing);
        // An entry that failed to load keeps id -1, so a second request for 300 finds no match and
        // adds another entry.
        EXPECT_NE (again, missing);
        EXPECT_EQ (manager.GetCount(), 2);
        // Two entries carry -1 at this point, yet the search must not return either, or unrelated
        // failed pictures would become shared.
        EXPECT_EQ (manager.FindById (-1), nullptr);
    }

    /** Two views share picture A; one of them changes to B. The other still shows A. */
    TEST_F (CCachedPictureManagerTest, ChangingOneUsersPictureLeavesTheOtherUsersPictureIntact)
    {
        auto* viewOne = manager.Exchange (nullptr, 128);
        auto* viewTwo = manager.Exchange (nullptr, 128);
        ASSERT_EQ (viewOne, viewTwo);

        // The result must replace the old pointer, because the exchange gives up that use: picture
        // A drops from 2 uses to 1.
        viewTwo = manager.Exchange (viewTwo, 129);
        EXPECT_NE (viewTwo, viewOne);
        EXPECT_EQ (viewOne->GetResourceId(), 128);
        EXPECT_EQ (viewOne->GetUseCount(), 1);
        EXPECT_EQ (Drawn (*viewOne), kPictureA.bytes);
        EXPECT_EQ (Drawn (*viewTwo), kPictureB.bytes);

        // Exchanging a picture for its own id gives back the same object with its count still 1.
        EXPECT_EQ (manager.Exchange (viewTwo, 129), viewTwo);
        EXPECT_EQ (viewTwo->GetUseCount(), 1);

        // Id -1 means no picture: B loses its last use and leaves the cache, so only A is still
        // listed.
        EXPECT_EQ (manager.Exchange (viewTwo, -1), nullptr);
        EXPECT_EQ (manager.GetCount(), 1);
    }

    TEST_F (CCachedPictureManagerTest, ASharedPictureIsNeverLoadedAgainInPlace)
    {
        auto* picture = manager.AcquireLoaded (128);
        // The returned pointer is not needed; the call raises the count to 2, which makes the
        // picture shared.
        manager.AcquireLoaded (128);
        const auto handle = picture->GetHandle();

        picture->Load (128);
        EXPECT_EQ (picture->GetHandle(), handle);
        // Loading the same id again is harmless, but another id would change the image under the
        // second user, so it throws.
        EXPECT_EQ (ThrownStatus ([&] { picture->Load (129); }), -7400);
        EXPECT_EQ (picture->GetResourceId(), 128);
        EXPECT_EQ (Drawn (*picture), kPictureA.bytes);
    }

    TEST_F (CCachedPictureManagerTest, ReleaseIgnoresStrangersAndRemovesAListedPictureWithoutUsers)
    {
        CCachedPicture stranger;
        stranger.AddUse();
        manager.Release (&stranger);
        manager.Release (nullptr);
        EXPECT_EQ (stranger.GetUseCount(), 1);

        auto* picture = manager.AcquireLoaded (128);
        manager.Release (&stranger);
        EXPECT_EQ (picture->GetUseCount(), 1);

        // Dropping the use directly bypasses the manager, so the picture stays listed with 0 uses.
        // A further removal stays at 0 rather than going negative, and Release must still remove
        // the entry.
        picture->RemoveUse();
        EXPECT_EQ (picture->RemoveUse(), 0);
        manager.Release (picture);
        EXPECT_EQ (manager.GetCount(), 0);
    }

    TEST_F (CCachedPictureManagerTest, AFailedLoadGivesItsUseBack)
    {
        auto* picture = manager.AcquireLoaded (128);

        HostExt::FSSpec nowhere {};
        // Picture 128 is loaded before the file spec is blanked, since every load after this point
        // fails.
        SetPlugInFileSpec (nowhere);
        EXPECT_EQ (ThrownStatus ([&] { manager.AcquireLoaded (129); }), -7400);
        // The throw skips the assignment, so picture still points to 128. That is only valid if
        // the exchange acquires the new picture before it releases the old one.
        EXPECT_EQ (ThrownStatus ([&] { picture = manager.Exchange (picture, 129); }), -7400);

        EXPECT_EQ (manager.GetCount(), 1);
        EXPECT_EQ (picture->GetUseCount(), 1);
        EXPECT_EQ (picture->GetResourceId(), 128);
    }

    TEST_F (CCachedPictureManagerTest, TheUseCountRefusesToOverflow)
    {
        CCachedPicture picture;

        // 32767 is the largest signed 16-bit value; the next use must throw and leave the count
        // there instead of wrapping to a negative number.
        for (int use = 0; use < 32767; ++use)
            picture.AddUse();

        EXPECT_EQ (ThrownStatus ([&] { picture.AddUse(); }), -7400);
        EXPECT_EQ (picture.GetUseCount(), 32767);
    }

    TEST_F (CCachedPictureManagerTest, PicturesStillCachedAreDisposedOfWithTheManager)
    {
        {
            // A local manager lets its destructor run before the final handle check, with both
            // pictures still in use.
            CCachedPictureManager scoped;
            scoped.AcquireLoaded (128);
            scoped.AcquireLoaded (129);
            EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 2u);
        }

        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
    }

    /** The shared manager lives while any holder keeps it, pictures or none. */
    TEST_F (CCachedPictureManagerTest, TheSharedManagerLivesWhileAnyHolderKeepsIt)
    {
        auto viewOne = CCachedPictureManager::GetShared();
        auto viewTwo = CCachedPictureManager::GetShared();
        ASSERT_EQ (viewOne, viewTwo);

        auto* picture = viewOne->AcquireLoaded (128);
        viewOne->Release (picture);
        viewOne.reset();

        // A weak pointer adds no owner, so it can show when the manager dies without keeping it
        // alive.
        const std::weak_ptr<CCachedPictureManager> watch = viewTwo;
        ASSERT_FALSE (watch.expired());
        EXPECT_EQ (viewTwo->GetCount(), 0);
        EXPECT_EQ (CCachedPictureManager::GetShared(), viewTwo);

        viewTwo.reset();
        EXPECT_TRUE (watch.expired());
    }
}
