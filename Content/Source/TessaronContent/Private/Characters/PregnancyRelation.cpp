/*
 * Turns a pregnancy that runs its full time into a newborn character. GiveBirth makes the
 * character data, then the character, then the family relations, and picks the traits last, since
 * each step needs the one before. A dead or missing mother, or a failed creation, ends it with
 * null, while a missing father is allowed. The mother is expected first in Characters and the
 * father second.
 */
#include "Characters/PregnancyRelation.h"

#include "Characters/CharacterDataAssets.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraitInheritance.h"
#include "Strategy/StrategyPlayerController.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Math/MathUtility.h"

namespace
{
URelationData* FirstLoadedRelationOfType(ERelationType Type)
{
    TArray<URelationData*> Relations;
    UTessaron_AssetManager::GetAllLoadedRelations(Relations);
    for (URelationData* Relation : Relations)
    {
        if (Relation && Relation->Type == Type)
        {
            return Relation;
        }
    }
    return nullptr;
}

void Relate(UTessaron_GameInstance* Instance, ERelationType Type, UCharacterBase* From, UCharacterBase* To, int32 Value)
{
    // Without a loaded relation of this type the tie is left out and the birth goes on.
    if (URelationData* Data = FirstLoadedRelationOfType(Type); Data && IsValid(To))
    {
        // The order of the pair matters: From comes first. Parent and child are therefore related
        // by two calls, one in each direction with its own type.
        Instance->CreateRelation(Data, {From, To}, 0, Value, nullptr);
    }
}
} // namespace

void UPregnancyRelation::OnDeactivate(bool FromTimer)
{
    Super::OnDeactivate(FromTimer);
    // Only a relation that ends by its timer brings a child; one ended in another way does not.
    if (FromTimer)
    {
        GiveBirth();
    }
}

UCharacterBase* UPregnancyRelation::GiveBirth()
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    UCharacterBase* Mother = Characters.IsValidIndex(0) ? Characters[0].Get() : nullptr;
    UCharacterBase* Father = Characters.IsValidIndex(1) ? Characters[1].Get() : nullptr;
    UFamilyBase* Family = Mother ? Mother->GetFamily() : nullptr;
    if (!Instance || !IsValid(Mother) || Mother->Dead || !IsValid(Family))
    {
        return nullptr;
    }
    // RandHelper(2) gives 0 or 1, so both genders are equally likely.
    const ETextGender Gender = FMath::RandHelper(2) == 1 ? ETextGender::Feminine : ETextGender::Masculine;
    const int32 Today = Mother->GetToday();
    bool bNew = false;
    UCharacterData* Data = Instance->CreateCharacterData(Family->GetMemberClass(), Family, Gender, Today, bNew);
    if (!Data)
    {
        return nullptr;
    }
    const FString FirstName = Instance->GetRandomFirstName(Gender == ETextGender::Feminine, Family);
    // Only data reported as new is given an object name here; data that is reused keeps the name
    // it has.
    if (bNew)
    {
        TessaronObjectNames::GiveIdName(Data, FirstName + "_" + Family->Surname.ToString());
    }
    UCharacterBase* Child = Instance->CreateCharacter(Data, Family->Controller.Get(), FirstName, Family, Today, Gender, false);
    if (!Child)
    {
        return nullptr;
    }
    // Both directions of each tie start from the same value, which is 50 when the family has no
    // data asset.
    const int32 Value = Family->FamilyData ? Family->FamilyData->FamilyRelationValue : 50;
    // Used for the traits only. A father who has died still gets his relations below, but the
    // trait weights are built with null in his place.
    UCharacterBase* LivingFather = IsValid(Father) && !Father->Dead ? Father : nullptr;
    Relate(Instance, ERelationType::MyMother, Child, Mother, Value);
    Relate(Instance, ERelationType::MyChild, Mother, Child, Value);
    if (IsValid(Father))
    {
        // A father who died during the pregnancy is still the child's father.
        Relate(Instance, ERelationType::MyFather, Child, Father, Value);
        Relate(Instance, ERelationType::MyChild, Father, Child, Value);
    }
    TArray<UCharacterTraitData*> Traits;
    UTessaron_AssetManager::GetAllLoadedCharacterTraits(Traits);
    FTraitInheritance::PickWeightedTraits(Child, FTraitInheritance::BuildTraitWeights(Child, Traits, LivingFather, Mother, ETraitType::Personality), 3);
    return Child;
}
