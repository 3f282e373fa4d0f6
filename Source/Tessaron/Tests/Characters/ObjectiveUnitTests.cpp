/*
 * Pins the default values of a newly created objective data asset and checks how an objective
 * exposes that asset as its unit data. A changed default in the class will fail here and needs the
 * matching number updated.
 */
#include "Characters/ObjectiveUnit.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(ObjectiveUnit, ANewObjectiveStartsFromTheUnitDefaults)
{
    auto* Data = NewObject<UObjectiveData>(GetTransientPackage(), "Banner");
    EXPECT_EQ(Data->PlaygroundHealth, 200);
    EXPECT_EQ(Data->PlaygroundSocialStamina, 200);
    EXPECT_EQ(Data->PlaygroundMorale, 10);
    EXPECT_FLOAT_EQ(Data->PlaygroundAttack, 25.f);
    EXPECT_FLOAT_EQ(Data->PlaygroundDefense, 20.f);
    EXPECT_FLOAT_EQ(Data->PlaygroundMovementSpeed, 2.f);
    EXPECT_FLOAT_EQ(Data->PlaygroundAttackDelay, 0.8f);
    EXPECT_EQ(Data->PlaygroundAttacksToTarget, 10);
    EXPECT_FLOAT_EQ(Data->WaitBeforeMovingTime, 2.f);
    EXPECT_EQ(Data->MechanicalDescription.Text.ToString(), "PLACEHOLDER MECHANICAL DESCRIPTION");
    EXPECT_EQ(Data->LoreText.Text.ToString(), "PLACEHOLDER LORE TEXT");
    // The asset id takes its name from the object, which is why Data is created with an explicit
    // one.
    EXPECT_EQ(Data->GetPrimaryAssetId(), FPrimaryAssetId(FPrimaryAssetType("Objective"), "Banner"));

    auto* Objective = NewObject<UObjectiveBase>(GetTransientPackage());
    // Without data assigned the getter returns null, so callers have to check for it.
    EXPECT_EQ(Objective->GetUnitData(), nullptr);
    Objective->ObjectiveData = Data;
    EXPECT_EQ(Objective->GetUnitData(), Data);
    Data->MarkPendingKill();
    Objective->MarkPendingKill();
}
