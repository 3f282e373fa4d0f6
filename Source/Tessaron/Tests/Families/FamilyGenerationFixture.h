/*
 * Sets up a small running campaign for each family generation test and takes it down again
 * afterwards. SetUp loads the test content and roots each asset, then builds the game instance,
 * the world and its actors, and links them to one another before it sets the date and the random
 * seed. Tests then create families through the game instance and look up assets by short names.
 * Teardown releases everything in a set order and collects garbage last, when nothing is rooted by
 * the fixture any more.
 */
#pragma once

#include "AssetManager.h"
#include "AssetRegistry.h"
#include "ContentStartup.h"
#include "PackageName.h"
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "EENM_EventCollection.h"
#include "Engine.h"
#include "Events/Tessaron_EventManager.h"
#include "FamiliesTestTypes.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestDirs.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

// A campaign of the family test content (calendar of twelve months of thirty days from year
// 1000, trait weights, five kinship relation kinds, eight traits over three kinds, names, a
// designer-made head of the Vey family, normal, emperor and bandit family data), every asset in
// memory, on day 0 of the campaign, the C library generator at a fixed seed.
class FFamilyGenerationTest : public ::testing::Test
{
protected:
    static FString ContentDir() { return FString(TessaronTest::SourceDir()) + "/Source/Tessaron/Tests/Families/Content"; }
    FTessaronTestProject Project{ContentDir(), "TessaronFamilies"};
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    ATessaron_EventManager* Manager = nullptr;
    // Set only when SetUp had to create the engine, so that TearDown destroys no engine it did not
    // make.
    bool bOwnsEngine = false;
    // Plain pointers that the garbage collector does not follow. Each entry is rooted in SetUp and
    // must be unrooted in TearDown.
    TArray<UObject*> Assets;

    // Twelve months of thirty days give 360, so the start day below is 1000 * 360 = 360000.
    static constexpr int32 DaysPerYear = 360;
    static constexpr int32 StartDay = 1000 * DaysPerYear;

    void SetUp() override
    {
        if (!GEngine)
        {
            UEngine::CreateEngine();
            bOwnsEngine = true;
        }
        // Content startup and the /Game/ mount are process-wide, so what an earlier test left
        // there goes before this content is mounted.
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("Families_Project").string());
        Options.ContentDir = ContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
        TArray<FAssetData> Found;
        IAssetRegistry::Get().GetAllAssets(Found);
        for (const FAssetData& Data : Found)
        {
            if (UObject* Asset = Data.GetAsset())
            {
                Asset->AddToRoot();
                Assets.Add(Asset);
            }
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance);
        // The static counter gives each world in the process its own package name:
        // FamilyGeneration1, then FamilyGeneration2 and so on.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/FamilyGeneration%d", ++Count));
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<ATessaron_EventManager>();
        // The lines below dereference all three actors, so a failed spawn has to end the setup
        // here.
        ASSERT_TRUE(State && Controller && Manager);
        Controller->EventManager = Manager;
        State->CastrelGameInstance = GameInstance;
        State->EventManager = Manager;
        State->StrategyPlayerController = Controller;
        // Today and the start day are the same, so no day of the campaign has passed yet.
        State->TotalDays = FTessaronDate(StartDay);
        State->StartTotalDays = StartDay;
        FMath::RandInit(7);
    }

    void TearDown() override
    {
        // Campaign data is cleared while the world and the engine's pointers to it are still in
        // place; the world is cleaned up only after that.
        GameInstance->ClearDataOnNewGame();
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        for (UObject* Asset : Assets)
        {
            Asset->RemoveFromRoot();
        }
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        if (bOwnsEngine)
        {
            UEngine::DestroyEngine();
        }
        // Collection comes after the last RemoveFromRoot, otherwise the objects of this test would
        // outlive it.
        CollectGarbage();
    }

    // Returns the first asset with exactly this name. A missing name records a failure but lets
    // the test go on with null; an asset of another type also gives null, through Cast, without a
    // failure of its own.
    template <typename T> T* Asset(const FString& Name) const
    {
        for (UObject* Object : Assets)
        {
            if (Object->GetName() == Name)
            {
                return Cast<T>(Object);
            }
        }
        ADD_FAILURE() << "no asset " << *Name;
        return nullptr;
    }
    // Data("Harlow") finds DA_Harlow_Family. It is the loaded asset itself, so a change made
    // through the pointer is seen by every later lookup in the test.
    UFamilyData* Data(const FString& Surname) const { return Asset<UFamilyData>("DA_" + Surname + "_Family"); }
    UCharacterTraitData* Trait(const FString& Name) const { return Asset<UCharacterTraitData>("DA_Trait_" + Name); }
    UFamilyBase* Create(const FString& Surname) { return GameInstance->CreateFamily(Controller, Data(Surname)); }

    static TArray<UCharacterBase*> Living(const UFamilyBase* Family)
    {
        TArray<UCharacterBase*> Result;
        Family->GetFamilyMembers(Result);
        return Result;
    }
    static TArray<UCharacterBase*> Dead(const UFamilyBase* Family)
    {
        TArray<UCharacterBase*> Result;
        Family->GetDeadFamilyMembers(Result);
        return Result;
    }
    // A character without character data counts as None, the same as one whose data says None.
    static ECustomCharacterType KindOf(const UCharacterBase* Character)
    {
        return Character->CharacterData ? Character->CharacterData->CustomCharacterType : ECustomCharacterType::None;
    }
    // Filtering keeps the order of the list, which lets tests pair the first spouse with the first
    // child.
    static TArray<UCharacterBase*> OfKind(const TArray<UCharacterBase*>& List, ECustomCharacterType Kind)
    {
        return List.FilterByPredicate([Kind](const UCharacterBase* Character) { return KindOf(Character) == Kind; });
    }
    // A member of the test class, born the given number of years before today.
    UFamilyTestCharacter* MakeMember(UFamilyBase* Family, int32 Age, ETextGender Gender = ETextGender::Masculine)
    {
        // The gameplay class in the data is what asks CreateCharacter for the test class; the cast
        // below gives null if another class comes back.
        auto* CharacterData = NewObject<UCharacterData>(GameInstance);
        CharacterData->GameplayClass = UFamilyTestCharacter::StaticClass();
        // The birthday is counted back from today in whole years: on day 360000, age 40 gives
        // 360000 - 40 * 360 = 345600.
        return Cast<UFamilyTestCharacter>(
            GameInstance->CreateCharacter(CharacterData, Controller, "Member", Family, State->GetTotalDays() - Age * DaysPerYear, Gender, false));
    }
};
