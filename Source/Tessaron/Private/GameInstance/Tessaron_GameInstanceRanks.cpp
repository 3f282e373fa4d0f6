/*
 * Creates the family and character ranks and decides who holds them. InitializeRanks rebuilds both
 * lists from the rank data. After that, contesters stand in a rank's slots, the select functions
 * give the rank to the strongest one, and the reset functions clear the slots for the next
 * contest.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/RankBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"

URankBase* UTessaron_GameInstance::CreateRank(URankData* InRankData)
{
    // The class is not loaded here: rank data whose class is not in memory gives null, and
    // InitializeRanks skips it.
    UClass* Class = InRankData ? InRankData->RankClass.Get() : nullptr;
    if (!Class || !Class->IsChildOf(URankBase::StaticClass()))
    {
        return nullptr;
    }
    auto* Rank = NewObject<URankBase>(this, Class);
    Rank->AddToRoot();
    // The unique id keeps names apart when ranks share a data asset: "Duke" with id 512 becomes
    // "Duke_ID512". The null argument leaves the outer unchanged.
    Rank->Rename(*FString::Printf("%s_ID%d", *InRankData->GetName(), Rank->GetUniqueID()), nullptr);
    Rank->Initialize(this, InRankData);
    return Rank;
}

void UTessaron_GameInstance::InitializeRanks()
{
    // Clearing first lets this run again without doubling the ranks.
    ClearRanks();
    TArray<URankData*> Data;
    UTessaron_AssetManager::GetAllFamilyRanks(Data);
    for (URankData* Entry : Data)
    {
        if (auto* Rank = Cast<UFamilyRank>(CreateRank(Entry)))
        {
            FamilyRanks.Add(Rank);
        }
    }
    UTessaron_AssetManager::GetAllCharacterRanks(Data);
    for (URankData* Entry : Data)
    {
        if (auto* Rank = Cast<UCharacterRank>(CreateRank(Entry)))
        {
            CharacterRanks.Add(Rank);
        }
    }
}

void UTessaron_GameInstance::ResetFamilyRankContesters()
{
    for (UFamilyRank* Rank : FamilyRanks)
    {
        if (IsValid(Rank))
        {
            Rank->ClearSlots();
        }
    }
}

void UTessaron_GameInstance::ResetCharacterRankContesters()
{
    for (UCharacterRank* Rank : CharacterRanks)
    {
        if (IsValid(Rank))
        {
            Rank->ClearSlots();
        }
    }
}

namespace
{
// The first strongest holder of the kind in the slots takes the rank; any power counts.
template <typename HolderType, typename RankType> void SelectOwners(const TArray<RankType*>& Ranks)
{
    for (RankType* Rank : Ranks)
    {
        // A rank nobody contests keeps its current owner.
        if (!IsValid(Rank) || Rank->GetNumSlots() == 0)
        {
            continue;
        }
        HolderType* Winner = nullptr;
        int32 Best = 0;
        for (int32 Index = 0; Index < Rank->GetNumSlots(); ++Index)
        {
            auto* Holder = Cast<HolderType>(Rank->GetSlotObject(Index));
            const int32 Power = Rank->GetSlotPower(Index);
            // The first holder is taken whatever its power, even a negative one; later ones must
            // be strictly stronger. With powers 3, 7 and 7 the second slot wins.
            if (Holder && (!Winner || Power > Best))
            {
                Winner = Holder;
                Best = Power;
            }
        }
        if (Winner)
        {
            Rank->SetCurrentOwner(Winner);
        }
    }
}
} // namespace

void UTessaron_GameInstance::SelectFamilyRankOwners()
{
    SelectOwners<UFamilyBase>(FamilyRanks);
}

void UTessaron_GameInstance::SelectCharacterRankOwners()
{
    SelectOwners<UCharacterBase>(CharacterRanks);
}

bool UTessaron_GameInstance::GetFamilyRanks(TArray<UFamilyRank*>& OutRank) const
{
    // The caller gets a copy of the list, though the ranks in it are the shared objects.
    OutRank = FamilyRanks;
    return !OutRank.IsEmpty();
}
