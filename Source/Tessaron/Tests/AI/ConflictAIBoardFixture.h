#pragma once

#include "../Conflicts/BoardFixture.h"
#include "AI/ConflictAIActionNode.h"
#include "Conflicts/SpecialAbility.h"

// Boards for the battle AI: two families, Red on side A and Blue on side B.
class FConflictAIBoardTest : public FBoardTest
{
protected:
    void SetUp() override
    {
        FBoardTest::SetUp();
        Red = MakeSide("Red");
        Blue = MakeSide("Blue");
        Conflict->GetOrCreateTeam(Red);
        Conflict->GetOrCreateTeam(Blue);
    }

    // The unit standing on the slot as set-up places it.
    UMilitaryUnitBase* Stand(UFamilyBase* Family, UPlaygroundSlot* Slot)
    {
        UMilitaryUnitBase* Unit = Place(Family, nullptr);
        Slot->SetUnit(Unit, false);
        return Unit;
    }

    USpecialAbility* MakeAbility(EPlaygroundEffect Effect, EPlaygroundRanged Ranged)
    {
        auto* Ability = NewObject<USpecialAbility>(GameInstance);
        Ability->Effect = Effect;
        Ability->RangedAttack = Ranged;
        Ability->Strength = 20;
        return Ability;
    }

    static void GiveAbility(UUnitBase* Unit, USpecialAbility* Ability, int32 Ammo = 0)
    {
        Unit->PlaygroundSpecialAbilities.Add(Ability);
        Unit->PlaygroundSpecialAbilitiesAmmo.Add(Ammo);
    }

    UFamilyBase* Red = nullptr;
    UFamilyBase* Blue = nullptr;
};
