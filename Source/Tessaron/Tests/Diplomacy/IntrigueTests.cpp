#include "DiplomacyFixture.h"

#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Families/IntrigueSettings.h"
#include "Families/TraditionData.h"
#include "Map/Province.h"
#include "Strategy/DaySettings.h"

// Spy family A and target family F, whose fiefdom lies in one province.
class FIntrigueTest : public FDiplomacyTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* F = nullptr;
    AProvince* Province = nullptr;
    UDelegationData* Court = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        A = MakeHeadedFamily("A");
        F = MakeHeadedFamily("F");
        A->MaxIntrigueLevel = 10;
        auto* Seat = World->SpawnActor<AFiefdom>();
        Seat->OwnerFamilyBase = F;
        F->Fiefdom = Seat;
        Province = World->SpawnActor<AProvince>();
        Province->Fiefdom = Seat;
        Court = NewObject<UDelegationData>(GameInstance, "CourtMember");
        A->CourtMemberDelegation = Court;
        SetToday(40 * UDaySettings::GetDaysInYear(GameInstance));
    }

    UCharacterBase* LivingThere(const char* Name, int32 Age)
    {
        UCharacterBase* Member = MakeMember(Name, A);
        Member->GameState = State;
        Member->Birthday = FTessaronDate(State->GetTotalDays() - Age * UDaySettings::GetDaysInYear(GameInstance));
        Member->CurrentProvince = Province;
        return Member;
    }

    void AtCourt(UCharacterBase* Member)
    {
        auto* Delegation = NewObject<UDelegationBase>(GameInstance);
        Delegation->DelegationData = Court;
        Delegation->OtherFamilyBase = F;
        Delegation->TriggeredDayLimitReached = true;
        Member->Delegation = Delegation;
    }

    UTraditionData* Tradition(int32 ToSelf, int32 ToOthers)
    {
        auto* Data = NewObject<UTraditionData>(GameInstance);
        Data->IntrigueModifierToSelf = ToSelf;
        Data->IntrigueModifierToOthers = ToOthers;
        return Data;
    }
};

TEST_F(FIntrigueTest, MembersInTheProvinceAndAnAdultCourtMemberCountOneAndThree)
{
    LivingThere("Resident", 30);
    AtCourt(LivingThere("Courtier", 30));
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->GetIntrigue(F), 4);

    AtCourt(LivingThere("Page", 8));
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->GetIntrigue(F), 6) << "a child at court counts two";
    ASSERT_EQ(A->Intrigue.Num(), 1) << "the entry is updated, not added again";
}

TEST_F(FIntrigueTest, TheStoredLevelStaysWithinItsBounds)
{
    auto* Wider = Tradition(0, 0);
    A->MaxIntrigueLevel = 3;
    A->MaxIntrigueLevelTraditions = {Wider};
    A->Traditions = {Wider, Tradition(0, 5)};
    EXPECT_EQ(A->GetMaxIntrigueLevel(), 4);
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->Intrigue[0].IntrigueLevel, 4);

    A->Traditions = {Tradition(0, -2)};
    F->Traditions = {Tradition(-1, 0)};
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->Intrigue[0].IntrigueLevel, 0);
}

TEST_F(FIntrigueTest, NoEntryMeansNoIntrigueAndTheFamilyItselfIsLeftAlone)
{
    LivingThere("Resident", 30);
    EXPECT_EQ(A->GetIntrigue(F), 0) << "never updated";
    EXPECT_EQ(A->GetIntrigue(nullptr), 0);
    A->UpdateIntrigue(A);
    EXPECT_TRUE(A->Intrigue.IsEmpty());
    EXPECT_EQ(A->FindIntrigueIndex(F->FamilyData), INDEX_NONE);
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->FindIntrigueIndex(F->FamilyData), 0);
}

TEST_F(FIntrigueTest, FearOfFamiliesWithoutFiefdomsAndItsDayCache)
{
    UFamilyBase* Landless = MakeHeadedFamily("Landless");
    EXPECT_EQ(A->GetFear(Landless), 100) << "a family without fiefdom is feared at most";
    EXPECT_EQ(A->GetFear(F), -100) << "a family without its own fiefdom fears least";

    auto* Seat = World->SpawnActor<AFiefdom>();
    A->Fiefdom = Seat;
    EXPECT_EQ(A->GetFear(F), -100) << "cached for the day";
    A->CachedFearValues.Empty();
    A->Fear_Base = 250.f;
    EXPECT_EQ(A->GetFear(F), 100) << "the sum is capped";
    A->CachedFearValues.Empty();
    A->Fear_Base = 12.9f;
    EXPECT_EQ(A->GetFear(F), 12) << "truncated towards zero";
}

TEST_F(FIntrigueTest, FearTraditionTermsAddTheirValues)
{
    A->Fiefdom = World->SpawnActor<AFiefdom>();
    auto* Fierce = Tradition(0, 0);
    auto* Timid = Tradition(0, 0);
    F->Traditions = {Fierce};
    A->Traditions = {Timid};
    A->Fear_OthersTraditions = {{Fierce, 15.f}};
    A->Fear_MyTraditions = {{Timid, 5.f}};
    EXPECT_EQ(A->CalculateFear(F), 20);
}

TEST(IntrigueSettings, OneObjectForTheRun)
{
    UIntrigueSettings* First = UIntrigueSettings::GetIntrigueSettings();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(UIntrigueSettings::GetIntrigueSettings(), First);
}
