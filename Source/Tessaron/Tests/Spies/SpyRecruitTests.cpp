/*
 * Checks which events a delegation raises when it recruits a spy, and who answers them. The
 * sender's family gets the recruitment event; if the recruited character is one of the player's
 * people and the sender is not the player, the player also gets the disguised one. AI answers are
 * read from the choice log and the player's event from ActiveEvents, so both are emptied before
 * each case.
 */
#include "SpyTestFixture.h"

#include "Characters/DelegationBase.h"
#include "Map/CaravanBase.h"

namespace
{
class FSpyRecruitTest : public FSpyTest
{
protected:
    UEENM_Event* Recruit = nullptr;
    UEENM_Event* Disguise = nullptr;
    FEENM_CollectionSelector Spies;
    FEENM_CollectionSelector Disguised;

    void SetUp() override
    {
        FSpyTest::SetUp();
        // Five slots each, matching the five targets checked below.
        Recruit = MakeEvent("E_Recruit", "Recruit", "Recruit", 5);
        Disguise = MakeEvent("E_Disguise", "Disguise", "Disguise", 5);
        Spies = MakeCollection("EC_Recruit", Recruit);
        Disguised = MakeCollection("EC_Disguise", Disguise);
    }

    // Wires up by hand what TriggerSpyRecruitEvent works with. The sender's head leads the
    // delegation, and Other needs a family already, since it is read here.
    UDelegationBase* Recruiting(UFamilyBase* Sender, UCharacterBase* Other)
    {
        auto* Delegation = NewObject<UDelegationBase>(GameInstance);
        Delegation->GameInstance = GameInstance;
        Delegation->EventManager = Manager;
        Delegation->FamilyBase = Sender;
        Delegation->CharacterBase = Sender->HeadOfFamily.Get();
        Delegation->OtherCharacter = Other;
        Delegation->OtherFamilyBase = Other->GetFamily();
        Delegation->Caravan = NewObject<UCaravanBase>(GameInstance);
        return Delegation;
    }
};

TEST_F(FSpyRecruitTest, TheSendersEventAndForThePlayersPeopleTheDisguisedOne)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    struct FCase
    {
        const char* Name;
        UFamilyBase* Sender;
        UFamilyBase* Recruited;
        bool bSpyEvents;
        std::vector<std::string> AIChoices;
        UEENM_Event* LeftForThePlayer;
    };
    // In the third case one call makes two events: A's AI answers E_Recruit and E_Disguise is left
    // for the player. In the fourth the recruited man is again the player's, yet without a
    // recruitment event there is no disguised one either.
    const FCase Cases[] = {
        {"the player recruits", Player, F, true, {}, Recruit},
        {"an AI family recruits an AI family's man", A, F, true, {"E_Recruit"}, nullptr},
        {"an AI family recruits the player's man", A, Player, true, {"E_Recruit"}, Disguise},
        {"no recruitment event fits", A, Player, false, {}, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        Choices->Events.Reset();
        Manager->ClearAllActiveEvents();
        UDelegationBase* Delegation = Recruiting(Case.Sender, Case.Recruited->HeadOfFamily.Get());
        FEENM_CollectionSelector SpyEvents = Spies;
        if (!Case.bSpyEvents)
        {
            // The collection is still there, but no entry has this subcategory. The call returns
            // false because nothing fits, unlike the missing collections in the next test.
            SpyEvents.SubCategory = "Nothing";
        }
        EXPECT_EQ(Delegation->TriggerSpyRecruitEvent(SpyEvents, Disguised), Case.bSpyEvents) << Case.Name;
        // Copied into standard strings so that the list can be compared with AIChoices.
        std::vector<std::string> Made;
        for (const FString& Event : Choices->Events)
        {
            Made.emplace_back(*Event);
        }
        EXPECT_EQ(Made, Case.AIChoices) << Case.Name;
        UEENM_Event* Left = Manager->ActiveEvents.IsEmpty() ? nullptr : Manager->ActiveEvents[0].Event;
        EXPECT_EQ(Left, Case.LeftForThePlayer) << Case.Name;
        if (Left)
        {
            EXPECT_TRUE(Manager->ActiveEvents[0].IsPlayerEvent) << Case.Name;
            EXPECT_EQ(Manager->ActiveEvents[0].CallbackTarget.Get(), Delegation) << Case.Name;
            const TArray<UObject*> Expected = {Case.Sender->HeadOfFamily.Get(), Delegation, Delegation->Caravan.Get(), nullptr,
                                               Case.Recruited->HeadOfFamily.Get()};
            TArray<UObject*> Targets = ActiveTargets();
            // The fourth slot is left out of the comparison: it is blanked here to match the null
            // in Expected.
            Targets[3] = nullptr;
            EXPECT_EQ(Targets, Expected) << Case.Name;
        }
        // The balancer must not keep a category object after the call, whether or not an event was
        // made.
        EXPECT_EQ(Manager->Balancer->GetCurrentCategoryObject(), nullptr) << Case.Name;
    }
}

TEST_F(FSpyRecruitTest, EitherCollectionMissingIsReported)
{
    UDelegationBase* Delegation = Recruiting(A, F->HeadOfFamily.Get());
    EXPECT_FALSE(Delegation->TriggerSpyRecruitEvent(FEENM_CollectionSelector(), Disguised));
    // The recruitment events are valid here, and between two AI families the disguised one would
    // not be used. Still no event may be made, so both selectors are checked before the first is
    // raised.
    EXPECT_FALSE(Delegation->TriggerSpyRecruitEvent(Spies, FEENM_CollectionSelector()));
    EXPECT_TRUE(Choices->Events.IsEmpty());
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("Delegation has null event collection in Trigger Spy Recruit Event!"));
}
} // namespace
