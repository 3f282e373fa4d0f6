#include "AI/AIPlan.h"
#include "AI/FamilyAIActionNode.h"
#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
#include "Characters/DelegationData.h"
#include "Characters/RelationBase.h"
#include "Characters/TraitBase.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "Families/FamilyData.h"
#include "EngineLoop.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "SaveGameFile.h"
#include "SaveGameSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectIdNames.h"
#include "World.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace
{
// The bundled campaign started in this process, its registries filled by hand with one or more
// objects of every saved kind, and saved; the main job then loads and resaves it in processes
// of its own.
class CampaignRoundTrip : public FBundledCampaignTest
{
protected:
    fs::path Saved = Scratch / "Saved";

    CampaignRoundTrip() : FBundledCampaignTest("Tessaron_CampaignRoundTrip", 3) {}

    template <typename T> static T* Make(UObject* Outer, const FString& Prefix)
    {
        T* Object = NewObject<T>(Outer);
        EXPECT_TRUE(RenameToUniqueIdName(Object, Prefix)) << *Prefix;
        return Object;
    }

    // Families, living, dead and run-time characters, caravans, units, a war, a delegation, a
    // queued system event and both kinds of rank, referring to each other and to content.
    void FillEveryRegistry()
    {
        auto* GameInstance = Cast<UTessaron_GameInstance>(GEngine->GameInstance);
        auto* Controller = GEngine->World->GetFirstPlayerController<AStrategyPlayerController>();
        ASSERT_TRUE(GameInstance && Controller);
        TArray<UFamilyData*> FamilyData;
        ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedFamilies(FamilyData));
        TArray<UFamilyBase*> Houses;
        for (UFamilyData* Data : FamilyData)
        {
            if (Data->FamilyType == EFamilyType::Normal && Houses.Num() < 2)
            {
                Houses.Add(GameInstance->CreateFamily(Controller, Data));
                ASSERT_NE(Houses.Last(), nullptr);
            }
        }
        ASSERT_EQ(Houses.Num(), 2);

        bool New = false;
        UCharacterData* Data = GameInstance->CreateCharacterData(TSoftClassPtr<UCharacterBase>(UCharacterBase::StaticClass()), Houses[0],
                                                                  ETextGender::Feminine, 10, New);
        ASSERT_TRUE(Data && New);
        ASSERT_TRUE(RenameToUniqueIdName(Data, "DA_Runtime"));
        UCharacterBase* Anna = GameInstance->CreateCharacter(Data, Controller, "Anna", Houses[0], 10, ETextGender::Feminine, false);
        UCharacterBase* Osric = GameInstance->CreateCharacter(Data, Controller, "Osric", Houses[1], 3, ETextGender::Masculine, false);
        ASSERT_TRUE(Anna && Osric);
        const int32 DeadBefore = GameInstance->DeadCharacters.Num();
        GameInstance->MarkAsDeadCharacter(Osric);
        ASSERT_EQ(GameInstance->DeadCharacters.Num(), DeadBefore + 1);
        // A character joins its family before it is placed at home; a load picks the regent
        // again, so it is picked here as the next change of members would.
        for (UFamilyBase* House : Houses)
        {
            House->RefreshRegent();
        }

        TArray<UResourceData*> Resources;
        ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedResources(Resources));
        auto* Cart = Make<UCaravanBase>(Controller, "Caravan_Cart");
        Cart->Family = Houses[0];
        Cart->CaravanType = ECaravanType::Resource;
        FResourceValue& Load = Cart->Resources.AddDefaulted_GetRef();
        Load.Resource = Resources[0];
        Load.Value = 250;
        Cart->CaravanLeader = Anna;
        // It stands at its family's seat: a caravan that stands nowhere is sent home on load.
        ASSERT_TRUE(Houses[0]->Fiefdom.IsValid());
        Cart->CurrentNode = Houses[0]->Fiefdom.Get();
        ASSERT_TRUE(GameInstance->AddCaravan(Cart));

        auto* Hound = Make<UCompanionBase>(GameInstance, "Hound");
        Hound->Families.Add(Houses[0]);
        GameInstance->Companions.Add(Hound);
        auto* Spears = Make<UMilitaryUnitBase>(GameInstance, "Spears");
        Spears->Families.Add(Houses[1]);
        Spears->Caravan = Cart;
        GameInstance->MilitaryUnits.Add(Spears);

        auto* War = Make<UWarBase>(GameInstance, "War");
        GameInstance->Wars.Add(War);
        auto* Embassy = Make<UDelegationBase>(GameInstance, "Delegation");
        Embassy->FamilyBase = Houses[0];
        Embassy->OtherFamilyBase = Houses[1];
        Embassy->CharacterBase = Anna;
        // A load ends a delegation of no kind, so it has the bundled one.
        Embassy->DelegationData = TSoftObjectPtr<UDelegationData>(
                                      FSoftObjectPath("/Game/Data/Delegations/DA_Delegation_CourtSummons.DA_Delegation_CourtSummons"))
                                      .LoadSynchronous();
        ASSERT_NE(Embassy->DelegationData, nullptr);
        Embassy->WarBase = War;
        Embassy->Caravan = Cart;
        Embassy->Duration = 12;
        GameInstance->Delegations.Add(Embassy);

        FSystemEvent Event;
        Event.Family = Houses[1];
        Event.Objects = {Anna, Embassy};
        GameInstance->SystemEvents.Add(Event);
        GameInstance->FamilyRanks.Add(Make<UFamilyRank>(GameInstance, "Crown"));
        GameInstance->CharacterRanks.Add(Make<UCharacterRank>(GameInstance, "Marshal"));

        // The bundled expansion plan hosts a plan of its own when it starts.
        UClass* Expand = TSoftClassPtr<UAIPlan>(FSoftObjectPath("/Game/AI/BP_Expand.BP_Expand_C")).LoadSynchronous();
        ASSERT_NE(Expand, nullptr);
        UAIPlan* Plan = Houses[0]->CreatePlanWithFamilyTarget(Expand, nullptr, Houses[1]);
        ASSERT_NE(Plan, nullptr);
        ASSERT_EQ(Houses[0]->Plans.Num(), 2);
        Plan->ActionsDoneCount = 2;
        Plan->UniqueActionsDone.Add(UFamilyAIActionNode::StaticClass());
        Houses[0]->LatestActionClass = UFamilyAIActionNode::StaticClass();
    }

    fs::path SlotFile(const std::string& Slot) const { return Saved / "SaveGames" / (Slot + ".sav"); }

    // The file's fields, each object name replaced by its place among the saved objects: two saves
    // of one campaign whose objects were renumbered read the same.
    static TArray<TPair<FString, FString>> FieldsByObjectPlace(const std::string& Bytes, const TArray<FName>& ObjectNames)
    {
        FSaveGameFileContents Contents;
        FString Error;
        EXPECT_TRUE(FSaveGameFile::Parse(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()), Contents, Error))
            << *Error;
        TArray<TPair<FString, int32>> Names;
        for (int32 Place = 0; Place < ObjectNames.Num(); ++Place)
        {
            Names.Add({ObjectNames[Place].ToString(), Place});
        }
        // Longer names first: one may end another ("X_ID12" in "X_ID123").
        std::sort(Names.begin(), Names.end(), [](const auto& A, const auto& B) { return A.Key.Len() > B.Key.Len(); });
        for (auto& [Field, Text] : Contents.Fields)
        {
            for (const auto& [Name, Place] : Names)
            {
                Text = Text.Replace(*Name, *FString::Printf("<object %d>", Place), ESearchCase::CaseSensitive);
            }
        }
        return Contents.Fields;
    }
    // The relations and traits the generated members and their families hold, each once: a shared
    // relation sits in both parties' lists.
    static int32 CountOwnedRelationsAndTraits(const UTessaron_GameInstance& GameInstance)
    {
        TSet<const UObject*> Owned;
        auto Add = [&Owned](const auto& Objects)
        {
            for (const UObject* Object : Objects)
            {
                Owned.Add(Object);
            }
        };
        for (const TArray<UCharacterBase*>* List : {&GameInstance.Characters, &GameInstance.DeadCharacters})
        {
            for (const UCharacterBase* Character : *List)
            {
                Add(Character->Relations);
                Add(Character->Traits);
            }
        }
        for (const UFamilyBase* Family : GameInstance.Families)
        {
            Add(Family->Relations);
            Add(Family->Traits);
        }
        return Owned.Num();
    }
    static int32 CountPlans(const UTessaron_GameInstance& GameInstance)
    {
        int32 Count = 0;
        for (const UFamilyBase* Family : GameInstance.Families)
        {
            Count += Family->Plans.Num();
        }
        return Count;
    }
    static TArray<FName> ObjectNamesOf(const std::string& Slot)
    {
        TArray<FName> Names;
        if (auto* Save = Cast<UTessaron_SaveGame>(FSaveGameSystem::LoadGameFromSlot(FString(Slot.c_str()), 0)))
        {
            for (const auto& [Name, Record] : Save->Objects)
            {
                Names.Add(Name);
            }
        }
        return Names;
    }
};
} // namespace

TEST_F(CampaignRoundTrip, EveryRegistryResavesToTheSameBytesInFreshProcesses)
{
    FillEveryRegistry();
    ASSERT_TRUE(UTessaron_SaveGame::SaveGame(GEngine->World, "Full", false));
    const TArray<FName> FullNames = ObjectNamesOf("Full");
    const auto* GameInstance = Cast<UTessaron_GameInstance>(GEngine->GameInstance);
    const int32 Registered = GameInstance->Families.Num() + GameInstance->Characters.Num() + GameInstance->DeadCharacters.Num() +
                             GameInstance->DynamicCharacters.Num() + GameInstance->Caravans.Num() + GameInstance->Companions.Num() +
                             GameInstance->MilitaryUnits.Num() + GameInstance->Wars.Num() + GameInstance->Delegations.Num() +
                             GameInstance->FamilyRanks.Num() + GameInstance->CharacterRanks.Num() + CountOwnedRelationsAndTraits(*GameInstance) +
                             CountPlans(*GameInstance);
    ASSERT_EQ(FullNames.Num(), Registered) << "every registered object is in the file, once";

    int Runs = 0;
    for (const char* Copy : {"CopyA", "CopyB"})
    {
        const FRun Result = RunMainJob({"--headless", "--load", "Full", "--days", "0", "--save", Copy}, BundledContent(), Saved, Scratch,
                                       Runs++);
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    }
    const std::string CopyA = ReadFile(SlotFile("CopyA"));
    ASSERT_FALSE(CopyA.empty());
    EXPECT_EQ(CopyA, ReadFile(SlotFile("CopyB"))) << "start-up and restore are deterministic";

    // Every record of the first file is in the copy under the object's new name, and nothing else.
    const TArray<FName> CopyNames = ObjectNamesOf("CopyA");
    ASSERT_EQ(CopyNames.Num(), FullNames.Num());
    for (int32 Place = 0; Place < FullNames.Num(); ++Place)
    {
        EXPECT_NE(CopyNames[Place], FullNames[Place]) << "a restored object is renumbered";
    }
    const TArray<TPair<FString, FString>> Full = FieldsByObjectPlace(ReadFile(SlotFile("Full")), FullNames);
    const TArray<TPair<FString, FString>> Copy = FieldsByObjectPlace(CopyA, CopyNames);
    ASSERT_EQ(Copy.Num(), Full.Num());
    for (int32 Index = 0; Index < Full.Num(); ++Index)
    {
        EXPECT_EQ(Copy[Index].Key, Full[Index].Key);
        EXPECT_EQ(Copy[Index].Value, Full[Index].Value) << *Full[Index].Key;
    }
}
