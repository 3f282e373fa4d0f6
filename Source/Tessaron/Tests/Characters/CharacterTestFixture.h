/*
 * Prepares a fresh game instance, world, game state and controller before each test and takes them
 * down again afterwards. Derived fixtures call this SetUp first, since the helpers need the game
 * instance and controller it creates. The helpers build a small data object with a gameplay class
 * and then go through the game instance's own creation functions, so the results are registered as
 * in play. Days are plain counts on one scale, shared by birthdays, deaths and today.
 */
#pragma once

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Characters/TraitBase.h"
#include "Engine.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

// A campaign world of the game's game instance on a calendar of twelve months of thirty days,
// with a campaign game state, a player controller (whose pool relations come from) and helpers
// that make families, characters and data the way the game does.
class FCharacterTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    AInputController* Controller = nullptr;
    // True only if this fixture created the engine. An engine that was there before SetUp is left
    // alive by TearDown.
    bool bOwnsEngine = false;

    void SetUp() override
    {
        if (!GEngine)
        {
            UEngine::CreateEngine();
            bOwnsEngine = true;
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        // Rooting keeps the garbage collector from taking the instance while only this fixture
        // points at it. TearDown has to undo it, and the same goes for the world.
        GameInstance->AddToRoot();
        UDaySettings* Days = UDaySettings::GetInstance(GameInstance);
        // Init takes the element first and the count second: twelve entries of 30. DaysInYears
        // relies on the resulting 360 days.
        Days->Months.Init(30, 12);
        // Each value is the first age of its group, so 5 is a child and 4 is not. The age, event
        // and succession tests have these numbers built into their expectations.
        Days->Gameplay_ChildAge = 5;
        Days->Gameplay_YoungAge = 10;
        Days->Gameplay_AdultAge = 16;
        Days->Gameplay_MiddleAge = 36;
        Days->Gameplay_Elderly = 51;
        // The counter outlives the single test, so each world made in this process gets its own
        // name.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/CharacterTest%d", ++Count));
        World->AddToRoot();
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        Controller = World->SpawnActor<AInputController>();
        ASSERT_TRUE(State && Controller);
        ASSERT_EQ(GameInstance->GetWorld(), World);
    }
    void TearDown() override
    {
        // The campaign data is cleared while the world still exists. Collection comes last, after
        // both objects have left the root set, because rooted objects would survive it.
        GameInstance->ClearDataOnNewGame();
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        if (bOwnsEngine)
        {
            UEngine::DestroyEngine();
        }
        CollectGarbage();
    }

    // Moves the total day count only. Months and Days of the state keep their values, so a test
    // about birthdays sets those itself.
    void SetToday(int32 Day) { State->TotalDays = FTessaronDate(Day); }

    UFamilyBase* MakeFamily(const FString& Name, EFamilyType Type = EFamilyType::Normal)
    {
        auto* Data = NewObject<UFamilyData>(GameInstance, FName(*("DA_" + Name + "_Family")));
        Data->FamilyType = Type;
        Data->GameplayClass = UFamilyBase::StaticClass();
        UFamilyBase* Family = GameInstance->CreateFamily(Controller, Data);
        Family->Surname = FText::FromString(Name);
        return Family;
    }
    // Birthday is an absolute day on the same count as SetToday, not a day within the year. With
    // today at year 60, DaysInYears(20) makes a character of 40.
    UCharacterBase* MakeCharacter(const FString& Name, UFamilyBase* Family, int32 Birthday = 0, ETextGender Gender = ETextGender::Masculine)
    {
        auto* Data = NewObject<UCharacterData>(GameInstance);
        Data->GameplayClass = UCharacterBase::StaticClass();
        return GameInstance->CreateCharacter(Data, Controller, Name, Family, Birthday, Gender, false);
    }
    URelationData* MakeRelationData(const FString& Name, ERelationType Type, bool Shared = false, bool KeepAfterDeath = false,
                                    UClass* Class = URelationBase::StaticClass())
    {
        auto* Data = NewObject<URelationData>(GameInstance, FName(*Name));
        Data->Type = Type;
        Data->Shared = Shared;
        Data->KeepAfterDeath = KeepAfterDeath;
        Data->GameplayClass = Class;
        return Data;
    }
    // Creates the relation from A to B through the game's entry; fails the test when refused.
    URelationBase* Relate(URelationData* Data, UCharacterBase* A, UCharacterBase* B, int32 Length = 0, int32 Value = 10)
    {
        EXPECT_TRUE(GameInstance->CreateRelation(Data, {A, B}, Length, Value, nullptr));
        // Family relation types are looked up in the list of A's family, others in A's own list.
        // The new relation is expected at the end, so the order of A and B matters to the caller.
        // A refusal is reported without stopping the test, and the last older entry, if there is
        // one, is then returned.
        const TArray<URelationBase*>& List = IsFamilyRelationType(Data->Type) ? A->GetFamily()->Relations : A->Relations;
        return List.IsEmpty() ? nullptr : List.Last();
    }
    UCharacterTraitData* MakeTrait(const FString& Name, int32 Duration = 0)
    {
        auto* Data = NewObject<UCharacterTraitData>(GameInstance, FName(*Name));
        Data->Duration = Duration;
        Data->Title.Text = FText::FromString(Name);
        return Data;
    }
    int32 DaysInYears(int32 Years) const { return Years * 360; }
};
