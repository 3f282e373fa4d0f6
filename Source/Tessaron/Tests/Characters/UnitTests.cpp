/*
 * Checks that companions and military units made from data assets take their values from them,
 * that their end removes them from the game instance's lists, and that fractions over a zero
 * maximum come out as zero. Each test makes a family and a data asset, lets the game instance
 * create the unit from both, then reads the unit or the registry. The data stays linked to the
 * unit, so changing it after creation changes what the unit reports.
 */
#include "CharacterTestFixture.h"
#include "Characters/CompanionBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"

TEST_F(FCharacterTest, CompanionsAreNamedByDataAndEndThroughTheRegistry)
{
    UFamilyBase* Family = MakeFamily("Harlow");
    auto* Data = NewObject<UCompanionData>(GameInstance, FName("DA_Hound"));
    UCharacterTraitData* Loyal = MakeTrait("Loyal");
    Data->Traits.Add(Loyal);
    UCompanionBase* First = GameInstance->CreateCompanion(Data, Family);
    UCompanionBase* Second = GameInstance->CreateCompanion(Data, Family);
    ASSERT_TRUE(First && Second);
    // The unique ID in the name keeps two companions of the same data apart.
    EXPECT_EQ(First->GetName(), FString::Printf("DA_Hound_ID%d", First->GetUniqueID()));
    EXPECT_NE(First->GetName(), Second->GetName());
    EXPECT_TRUE(First->HasTrait(Loyal));
    EXPECT_FALSE(First->HasTrait(MakeTrait("Wild")));
    EXPECT_TRUE(First->GetLastName().IsEmpty());
    EXPECT_EQ(First->GetFamily(), Family);
    // AddCompanion puts both in the family's own list, so the kill has an entry to remove there as
    // well as in the registry.
    Family->AddCompanion(First);
    Family->AddCompanion(Second);
    First->KillCompanion();
    EXPECT_EQ(GameInstance->Companions, (TArray<UCompanionBase*>{Second}));
    TArray<UCompanionBase*> Kept;
    Family->GetCompanions(Kept);
    EXPECT_EQ(Kept, (TArray<UCompanionBase*>{Second})) << "the family lets the ended companion go too";
    EXPECT_FALSE(First->IsRooted());
    // A class that is no companion class makes none.
    Data->GameplayClass = UCharacterBase::StaticClass();
    EXPECT_EQ(GameInstance->CreateCompanion(Data, Family), nullptr);
}

TEST_F(FCharacterTest, AMilitaryUnitsDeathLeavesTheRegistry)
{
    UFamilyBase* Family = MakeFamily("Harlow");
    auto* Data = NewObject<UMilitaryUnitData>(GameInstance, FName("DA_Pikemen"));
    Data->PlaygroundHealth = 150;
    UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Data, Family);
    ASSERT_NE(Unit, nullptr);
    EXPECT_FLOAT_EQ(Unit->Health, 150.f);
    EXPECT_EQ(Data->GetPrimaryAssetId(), FPrimaryAssetId("MilitaryUnit", "DA_Pikemen"));
    Unit->Death();
    EXPECT_TRUE(GameInstance->MilitaryUnits.IsEmpty());
}

TEST_F(FCharacterTest, FractionsOfANothingMaximumAreZero)
{
    UFamilyBase* Family = MakeFamily("Harlow");
    auto* Data = NewObject<UMilitaryUnitData>(GameInstance, FName("DA_Ghosts"));
    Data->PlaygroundHealth = 0;
    Data->PlaygroundMorale = 0;
    UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Data, Family);
    ASSERT_NE(Unit, nullptr);
    // Values above zero show that the zero results come from the empty maximum.
    Unit->Health = 50.f;
    Unit->Morale = 3;
    EXPECT_EQ(Unit->GetHealthFraction(), 0.f);
    EXPECT_EQ(Unit->GetHealthFractionSelect(false), 0.f);
    EXPECT_EQ(Unit->GetPastHealthFraction(), 0.f);
    EXPECT_EQ(Unit->GetMoraleFraction(), 0.f);
    EXPECT_EQ(Unit->GetPlaygroundMovementFraction(), 0.f) << "StateLength is 0 after every placement";
    Data->PlaygroundHealth = 200;
    // 300 of 200 is 1.5: the plain fraction is held at 1, while passing false lets the excess
    // through.
    Unit->Health = 300.f;
    EXPECT_EQ(Unit->GetHealthFraction(), 1.f);
    EXPECT_FLOAT_EQ(Unit->GetHealthFractionSelect(false), 1.5f);
}
