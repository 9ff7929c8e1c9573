/*
 * Checks that picture views share their pictures through one cache and show the right one for
 * their state. The fixture supplies a few simulated picture resources; the tests set pictures by
 * look and id, then read use counts, the cache's count and the recorded draws. The cache is shared
 * by the views alive at the time, so some tests put views in an inner scope and look at the cache
 * once they are gone.
 */
#include "views/controls/CPictureView.h"

#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "ViewTestSupport.h"
#include "host_extension/SimulatedResources.h"

namespace
{
    using HostExtensionSimulation::PictureResource;

    constexpr HostExt::Rect kFrame { 0, 0, 20, 20 };

    class CPictureViewTest : public ViewTest
    {
    protected:
        // The ids matter: 10128 is 128 + 10000 and so the companion of 128, while 129 and 130 have
        // none. Loading 128 therefore adds two pictures to the cache, the others one.
        void SetUp() override
        {
            ViewTest::SetUp();
            UsePlugInResources ({ PictureResource (128, kFrame, "A"), PictureResource (10128, kFrame, "A lit"),
                                  PictureResource (129, kFrame, "B"), PictureResource (130, kFrame, "C") });
        }

        // Counts companions too. It is also called with no view alive, so GetShared must hand out
        // a manager even then.
        static int32_t CachedCount()
        {
            return CCachedPictureManager::GetShared()->GetCount();
        }
    };

    //==============================================================================
    TEST_F (CPictureViewTest, ViewsShowingOnePictureShareItAndTheLastReleaseFreesIt)
    {
        {
            // The inner scope destroys both views before the checks on the cache and the live
            // handles below.
            CPictureView one, two;
            one.SetPicture (CPictureView::kNormal, 128);
            two.SetPicture (CPictureView::kNormal, 128);

            ASSERT_NE (one.GetCurrentPicture(), nullptr);
            EXPECT_EQ (one.GetCurrentPicture(), two.GetCurrentPicture());
            EXPECT_EQ (one.GetCurrentPicture()->GetUseCount(), 2);
            EXPECT_EQ (one.GetCompanionPicture (CPictureView::kNormal)->GetResourceId(), 10128);
            EXPECT_EQ (CachedCount(), 2) << "the picture and its companion, each once";

            // Setting no picture gives back this view's share, so the use count drops from 2 to 1
            // and the picture stays for the other view.
            one.SetPicture (CPictureView::kNormal, CPictureView::kNoPicture);
            EXPECT_EQ (one.GetCurrentPicture(), nullptr);
            EXPECT_EQ (two.GetCurrentPicture()->GetUseCount(), 1);
        }

        EXPECT_EQ (CachedCount(), 0);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
        EXPECT_TRUE (ResourceLookupsRestored());
    }

    /** The other view must go on drawing A: a shared picture is never loaded again in place. */
    TEST_F (CPictureViewTest, ChangingOneOfTwoViewsSharingAPictureLeavesTheOthersPictureIntact)
    {
        CPictureView one, two;
        one.SetPicture (CPictureView::kNormal, 128);
        two.SetPicture (CPictureView::kNormal, 128);
        // A plain pointer that adds no use; it stays valid below because the second view keeps its
        // share.
        auto* shared = two.GetCurrentPicture();

        one.SetPicture (CPictureView::kNormal, 129);
        EXPECT_EQ (one.GetPictureId (CPictureView::kNormal), 129);
        EXPECT_EQ (one.GetCompanionPicture (CPictureView::kNormal), nullptr) << "129 has no companion";
        EXPECT_EQ (two.GetCurrentPicture(), shared);
        EXPECT_EQ (two.GetPictureId (CPictureView::kNormal), 128);
        EXPECT_EQ (shared->GetUseCount(), 1);

        one.SetPort (NewWindowPort ("port"));
        two.SetPort (one.GetPort());
        one.Invalidate (nullptr);
        two.Invalidate (nullptr);
        // The draws are listed in the order of the two Invalidate calls, which is how index 0
        // belongs to the first view.
        const auto draws = HostExtensionSimulation::GetPictureDraws();
        ASSERT_EQ (draws.size(), 2u);
        EXPECT_EQ (draws[0].picture, PictureResource (129, kFrame, "B").bytes);
        EXPECT_EQ (draws[1].picture, PictureResource (128, kFrame, "A").bytes);
        one.SetPort (nullptr);
        two.SetPort (nullptr);
    }

    TEST_F (CPictureViewTest, TheCacheLivesAsLongAsAnyPictureViewEvenOneWithoutPictures)
    {
        // A weak pointer, so that the test itself does not keep the cache alive; the views must do
        // that.
        std::weak_ptr<CCachedPictureManager> cache;
        {
            CPictureView empty;
            cache = CCachedPictureManager::GetShared();
            {
                CPictureView holder;
                holder.SetPicture (CPictureView::kNormal, 128);
            }

            ASSERT_FALSE (cache.expired()) << "the last picture went, a view still lives";
            // 130 has no companion, so the count is 1. Reading it through the weak pointer shows
            // the view still uses the same cache.
            empty.SetPicture (CPictureView::kClicked, 130);
            EXPECT_EQ (cache.lock()->GetCount(), 1);
        }

        EXPECT_TRUE (cache.expired());
    }

    TEST_F (CPictureViewTest, TheLookFollowsClickabilityAndPressAndALookOutsideTheThreeIsRefused)
    {
        CPictureView view;
        view.SetClickable (true);
        view.SetPicture (CPictureView::kNormal, 128);
        EXPECT_EQ (view.GetCurrentPicture()->GetResourceId(), 128);

        // A view that is not clickable takes the disabled look, and falls back to the normal
        // picture until that look has one.
        view.SetClickable (false);
        EXPECT_EQ (view.GetCurrentPicture()->GetResourceId(), 128) << "no disabled picture: the normal one";
        view.SetPicture (CPictureView::kDisabled, 129);
        EXPECT_EQ (view.GetCurrentPicture()->GetResourceId(), 129);

        view.SetClickable (true);
        view.SetPressed (true);
        EXPECT_EQ (view.GetCurrentPicture()->GetResourceId(), 128) << "no clicked picture: the normal one";
        view.SetPicture (CPictureView::kClicked, 130);
        EXPECT_EQ (view.GetCurrentPicture()->GetResourceId(), 130);

        // No resource has id 300. The failed load still replaces 130, which leaves 128, 10128 and
        // 129 in the cache.
        view.SetPicture (CPictureView::kClicked, 300);
        EXPECT_EQ (view.GetPictureId (CPictureView::kClicked), CPictureView::kNoPicture) << "a missing picture is none";
        EXPECT_EQ (CachedCount(), 3);

        // The values just below and just above the three looks: setting one throws, asking for one
        // merely answers no picture.
        for (const auto look : { int16_t { -1 }, int16_t { 3 } })
        {
            EXPECT_EQ (ThrownStatus ([&] { view.SetPicture (look, 100); }), -7400);
            EXPECT_EQ (view.GetPictureId (look), CPictureView::kNoPicture);
        }
    }

    TEST_F (CPictureViewTest, ACompanionIdThatWouldOverflowNamesNoPicture)
    {
        // The companion is id + 10000 if that fits 16 bits: 22767 gives 32767, the largest, while
        // 22768 would give 32768 and so yields -1. An id of -1 stays -1 instead of becoming 9999.
        const struct { int16_t id; int16_t companion; } cases[] = {
            { -1, -1 }, { 128, 10128 }, { -5, 9995 }, { 22767, 32767 }, { 22768, -1 }, { 32767, -1 } };

        for (const auto& c : cases)
            EXPECT_EQ (CPictureView::CompanionId (c.id), c.companion) << c.id;
    }

    TEST_F (CPictureViewTest, TheDescriptionSetsPicturesPerLookAndIgnoresNamedOnes)
    {
        // The list is read as pairs of look and id; a quoted name in place of an id is accepted
        // and sets nothing.
        const auto view = Describe ("!Picture(('pict') (normal 128 clicked \"lit\" disabled 129))");
        auto* picture = dynamic_cast<CPictureView*> (view.get());
        ASSERT_NE (picture, nullptr);
        EXPECT_EQ (picture->GetPictureId (CPictureView::kNormal), 128);
        EXPECT_EQ (picture->GetPictureId (CPictureView::kClicked), CPictureView::kNoPicture);
        EXPECT_EQ (picture->GetPictureId (CPictureView::kDisabled), 129);

        // In turn: a look without an id, an unknown look, a fraction, a pair the wrong way round,
        // and a good pair followed by a bad one. The last must not leave 130 behind, or the count
        // below would be 4 instead of the 3 held by the first view.
        for (const char* faulty : { "!Picture(('pict') (normal))", "!Picture(('pict') (left 128))", "!Picture(('pict') (normal 1.5))",
                                    "!Picture(('pict') (128 normal))", "!Picture(('pict') (normal 130 left 1))" })
            EXPECT_EQ (Describe (faulty), nullptr) << faulty;

        EXPECT_EQ (CachedCount(), 3) << "a refused description gives its pictures back";
    }
}
