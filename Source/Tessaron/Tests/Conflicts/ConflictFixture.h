/*
 * Extends the diplomacy fixture into a small world in which conflicts can run without any assets.
 * SetUp links the game state to its controller and game instance, gives the controller the two
 * state data objects that name the battle and set-up classes, and registers the gameplay tags. The
 * helpers then build units, playgrounds and families in memory, most of them owned by the game
 * instance. A derived fixture has to call this SetUp before it uses a helper, and TearDown clears
 * the experience settings that tests write into the battle class default.
 */
#pragma once

#include "../Diplomacy/DiplomacyFixture.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/CompanionBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Conflicts/ConflictResolutionSetup.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/SpecialAbility.h"
#include "Conflicts/WinningEffect.h"
#include "GameInstance/SavedObjectClasses.h"
#include "GameplayTagsManager.h"
#include "StateData.h"

#include <initializer_list>
#include <string>

// The family world with the conflict pieces: tags, unit kinds, playgrounds and a set-up state.
class FConflictTest : public FDiplomacyTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it supplies State, Controller, GameInstance and World,
        // which everything below uses.
        FDiplomacyTest::SetUp();
        State->StrategyPlayerController = Controller;
        State->CastrelGameInstance = GameInstance;
        ConflictData = NewObject<UStateData>(GameInstance);
        ConflictData->StateClass = AConflictResolutionState::StaticClass();
        SetupData = NewObject<UStateData>(GameInstance);
        SetupData->StateClass = AConflictResolutionSetup::StaticClass();
        Controller->ConflictResolutionData = ConflictData;
        Controller->ConflictResolutionSetupData = SetupData;
        // RequestGameplayTag finds only registered tags, so a test that needs a new name in Tag or
        // Tags has to add it to this list.
        for (const char* Name : {"Playground.Military.Field", "Playground.Military.Siege", "Playground.Social.Court", "Unit.Cavalry",
                                 "Unit.Infantry", "Unit.Archer", "Companion.Court.Bard"})
        {
            FGameplayTagsManager::Get().AddTag(Name);
        }
    }

    void TearDown() override
    {
        // The simulation reads its experience settings from the class default.
        AConflictResolutionState* Defaults = GetMutableDefault<AConflictResolutionState>();
        // The class default outlives each test. Entries left here would carry one test's skill
        // objects into the next test's simulation.
        for (TMap<USkillData*, int32>* Map : {&Defaults->LeadArmyToLostBattle, &Defaults->LeadArmyToWonBattle, &Defaults->KillAnUnit,
                                              &Defaults->ParticipateInSocialConflict, &Defaults->WinAPlayfieldInSocialConflict})
        {
            Map->Empty();
        }
        FDiplomacyTest::TearDown();
    }

    // A base level counts as well as experience, so a gain still shows if the points have been
    // turned into a level. Null and units that are no characters give false. Use a skill the
    // character did not have before, or the answer is true without any gain.
    static bool Gained(UUnitBase* Unit, USkillData* Skill)
    {
        const UCharacterBase* Character = Cast<UCharacterBase>(Unit);
        return Character && (Character->SkillXP.FindRef(Skill) > 0 || Character->GetSkillBase(Skill) > 0);
    }

    // Kept as members so that tests can name the state classes through them and put ConflictData
    // back after clearing the controller's field.
    UStateData* ConflictData = nullptr;
    UStateData* SetupData = nullptr;

    static FGameplayTag Tag(const char* Name) { return FGameplayTag::RequestGameplayTag(Name); }
    static FGameplayTagContainer Tags(std::initializer_list<const char*> Names)
    {
        FGameplayTagContainer Out;
        for (const char* Name : Names)
        {
            Out.AddTag(Tag(Name));
        }
        return Out;
    }

    // A layout with one slot per listed type.
    UPlaygroundTemplate* MakeTemplate(std::initializer_list<EPlaygroundSlotType> Types)
    {
        auto* Template = NewObject<UPlaygroundTemplate>(GameInstance);
        for (EPlaygroundSlotType Type : Types)
        {
            auto* Slot = NewObject<UPlaygroundSlot>(Template);
            Slot->Type = Type;
            Template->Slots.Add(Slot);
        }
        return Template;
    }

    UPlaygroundData* MakePlayground(const char* Name, EPlaygroundType Type, FGameplayTagContainer InTags,
                                    std::initializer_list<UPlaygroundTemplate*> Templates)
    {
        auto* Data = NewObject<UPlaygroundData>(GameInstance, FName(Name));
        Data->Type = Type;
        Data->Tags = InTags;
        for (UPlaygroundTemplate* Template : Templates)
        {
            // The soft pointer wraps a template that is already in memory, so nothing has to be
            // loaded from disk; it does not keep the template alive by itself.
            Data->Templates.Add(TSoftObjectPtr<UPlaygroundTemplate>(Template));
        }
        return Data;
    }

    // The default figures make units of different kinds equal apart from their health, so a test
    // names only the values that should decide its fight.
    UMilitaryUnitData* MakeUnitKind(const char* Name, int32 Health, float Attack = 25.f, float Defense = 20.f, float Delay = 0.8f)
    {
        auto* Data = NewObject<UMilitaryUnitData>(GameInstance, FName(Name));
        Data->PlaygroundHealth = Health;
        Data->PlaygroundAttack = Attack;
        Data->PlaygroundDefense = Defense;
        Data->PlaygroundAttackDelay = Delay;
        return Data;
    }

    UMilitaryUnitBase* MakeUnit(UMilitaryUnitData* Kind, UFamilyBase* Family)
    {
        UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Kind, Family);
        // A new unit starts at full strength: a kind with 50 health gives a unit at 50. A test
        // that wants a weak or dead unit must lower Health after this call.
        Unit->Health = Unit->GetPlaygroundStartingHealth();
        return Unit;
    }

    UCompanionData* MakeCompanionKind(const char* Name, int32 Tier, FGameplayTagContainer InTags, bool BigIcon = true)
    {
        auto* Data = NewObject<UCompanionData>(GameInstance, FName(Name));
        Data->Tier = Tier;
        Data->PlaygroundTags = InTags;
        if (BigIcon)
        {
            // Just a path is stored; passing false leaves the icon unset.
            Data->BigIcon = TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath("/Game/UI/Icons/Companion.Companion"));
        }
        return Data;
    }

    AConflictResolutionSetup* SpawnSetup()
    {
        auto* Setup = World->SpawnActor<AConflictResolutionSetup>();
        // The actor is spawned directly and not pushed on the state stack, so its links to the
        // game state and controller are set by hand.
        Setup->Tessaron_GameState = State;
        Setup->StrategyController = Controller;
        return Setup;
    }

    // A family whose head can fight: data with 100 health and stamina, and at full health.
    UFamilyBase* MakeSide(const char* Name, EFamilyType Type = EFamilyType::Normal)
    {
        UFamilyBase* Family = MakeHeadedFamily(Name, Type);
        UCharacterBase* Head = Family->HeadOfFamily.Get();
        Head->GameInstance = GameInstance;
        // The side's name is part of the object name because the data of all sides shares one
        // outer; two sides in a test need different names.
        Head->CharacterData = NewObject<UCharacterData>(GameInstance, FName(std::string(Name) + "_HeadData"));
        Head->CharacterData->PlaygroundHealth = 100;
        Head->CharacterData->PlaygroundSocialStamina = 100;
        Head->Health = 100.f;
        Head->SocialStamina = 100.f;
        return Family;
    }

    // The flag on the family and the controller's pointer must agree, so set them together here.
    // Use it for one family per test, as it does not clear the flag of an earlier one.
    void MakePlayer(UFamilyBase* Family)
    {
        Family->bIsPlayer = true;
        Controller->PlayerFamilyBase = Family;
    }
};
