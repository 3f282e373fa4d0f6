/*
 * Event scripts that change the life of one character: new acquaintances, betrothal, wedding,
 * pregnancy and experience. Each takes its subject from the front of the list, checks that the
 * step is possible and returns without any change when it is not. Ties are made through the game
 * instance's CreateRelation, with relation data that is either named by the script or found by
 * type among the loaded assets. A wedding builds on an existing betrothal, and a pregnancy on an
 * existing spouse.
 */
#include "Scripts/CharacterScripts.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Math/MathUtility.h"

namespace
{
// Only the first character counts. A dead or invalid one gives null, even if others follow in the
// list.
UCharacterBase* SubjectOf(const TArray<UCharacterBase*>& Characters)
{
    UCharacterBase* Subject = Characters.Num() > 0 ? Characters[0] : nullptr;
    return IsValid(Subject) && !Subject->Dead ? Subject : nullptr;
}

// Sees loaded assets only, so null can also mean that the relation is not in memory; the callers
// then give up.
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

// Does not check for null, so callers test the character first.
bool IsFree(const UCharacterBase* Character)
{
    return !Character->IsMarried() && !Character->IsBetrothed();
}

// A living adult of another normal family that passes the test, drawn at random; none when no
// one does.
template <typename FTest> UCharacterBase* RandomStranger(const UCharacterBase* Subject, FTest&& Test)
{
    const UTessaron_GameInstance* Instance = Subject->GameInstance.Get();
    const UFamilyBase* Family = Subject->GetFamily();
    TArray<UCharacterBase*> Candidates;
    for (UCharacterBase* Other : Instance ? Instance->Characters : TArray<UCharacterBase*>())
    {
        const UFamilyBase* OtherFamily = IsValid(Other) ? Other->GetFamily() : nullptr;
        // Test stands last, so the callers' conditions run only on valid, living adults. A subject
        // without a family may be matched with members of every normal family.
        if (OtherFamily && OtherFamily != Family && OtherFamily->GetFamilyType() == EFamilyType::Normal && !Other->Dead &&
            !Other->TemporaryCharacter && Other->IsAdultOrOlder() && Test(Other))
        {
            Candidates.Add(Other);
        }
    }
    // An empty list has no index 0, so it must be caught before the draw.
    return Candidates.IsEmpty() ? nullptr : Candidates[FMath::RandHelper(Candidates.Num())];
}
} // namespace

void URelateWithStrangerScript::OnActivate_Implementation(const TArray<UCharacterBase*>& Characters)
{
    UCharacterBase* Subject = SubjectOf(Characters);
    URelationData* Data = URelationData::LoadRelationData(Relation);
    if (!Subject || !Data || !Subject->IsAdultOrOlder() || (Courtship && Subject->IsMarried()))
    {
        return;
    }
    const ERelationType Kind = Data->Type;
    UCharacterBase* Other = RandomStranger(Subject, [this, Subject, Kind](const UCharacterBase* Candidate) {
        // A pair that already has this kind of relation is not given a second one. Gender and
        // marriage matter only for a courtship.
        return !Subject->HasRelationOfType(Candidate, Kind) && (!Courtship || (Subject->IsOppositeGender(Candidate) && !Candidate->IsMarried()));
    });
    if (Other)
    {
        Subject->GameInstance->CreateRelation(Data, {Subject, Other}, Length, Value, this);
    }
}

void UArrangeBetrothalScript::OnActivate_Implementation(const TArray<UCharacterBase*>& Characters)
{
    UCharacterBase* Subject = SubjectOf(Characters);
    URelationData* Data = FirstLoadedRelationOfType(ERelationType::Betrothed);
    if (!Subject || !Data || !Subject->IsAdultOrOlder() || !IsFree(Subject))
    {
        return;
    }
    UCharacterBase* Other = RandomStranger(Subject, [Subject](const UCharacterBase* Candidate) {
        // The stranger must be as free as the subject. Blood relation is tested as well because
        // relatives can belong to different families.
        return Subject->IsOppositeGender(Candidate) && IsFree(Candidate) && !Subject->IsBloodRelated(Candidate);
    });
    if (Other)
    {
        Subject->GameInstance->CreateRelation(Data, {Subject, Other}, 0, Value, this);
    }
}

void UCelebrateWeddingScript::OnActivate_Implementation(const TArray<UCharacterBase*>& Characters)
{
    UCharacterBase* Subject = SubjectOf(Characters);
    URelationData* Data = FirstLoadedRelationOfType(ERelationType::Married);
    if (!Subject || !Data || Subject->IsMarried())
    {
        return;
    }
    UCharacterBase* Partner = nullptr;
    for (URelationBase* Relation : Subject->Relations)
    {
        // Takes the first betrothed who is still alive and unmarried; a betrothal to anyone else
        // is passed over.
        UCharacterBase* Other = IsValid(Relation) && Relation->GetType() == ERelationType::Betrothed ? Relation->GetOtherCallable(Subject) : nullptr;
        if (IsValid(Other) && !Other->Dead && !Other->IsMarried())
        {
            Partner = Other;
            break;
        }
    }
    // This check comes before the betrothal is touched, so a couple held back by a head of family
    // stays betrothed.
    if (!Partner || Subject->IsHeadOfTheFamily() || Partner->IsHeadOfTheFamily())
    {
        return;
    }
    // The betrothal is removed from both sides before the marriage takes its place.
    Subject->RemoveRelationOfType(Partner, ERelationType::Betrothed);
    Partner->RemoveRelationOfType(Subject, ERelationType::Betrothed);
    // Only the subject's gender is read: a female subject makes the partner the groom and herself
    // the bride.
    UCharacterBase* Groom = Subject->IsMale() ? Subject : Partner;
    UCharacterBase* Bride = Groom == Subject ? Partner : Subject;
    if (!Subject->GameInstance->CreateRelation(Data, {Groom, Bride}, 0, Value, this))
    {
        return;
    }
    // The bride joins the groom's family only once the marriage exists. Nothing moves if he has no
    // family or they already share one.
    if (UFamilyBase* Family = Groom->GetFamily(); Family && Bride->GetFamily() != Family)
    {
        Bride->AddToFamily(Family);
    }
}

void UConceiveChildScript::OnActivate_Implementation(const TArray<UCharacterBase*>& Characters)
{
    UCharacterBase* Subject = SubjectOf(Characters);
    UCharacterBase* Spouse = Subject ? Subject->GetSpouse() : nullptr;
    URelationData* Data = FirstLoadedRelationOfType(ERelationType::Pregnant);
    // A missing subject is caught here too, since it leaves Spouse null.
    if (!Spouse || Spouse->Dead || !Data || !Subject->IsOppositeGender(Spouse))
    {
        return;
    }
    // The opposite-gender check above means one of the two is the mother, whichever of them the
    // event picked.
    UCharacterBase* Mother = Subject->IsFemale() ? Subject : Spouse;
    UCharacterBase* Father = Mother == Subject ? Spouse : Subject;
    // The limit is inclusive: a mother exactly at LastFertileAge can still conceive.
    if (Mother->IsPregnant() || !Mother->IsAdultOrOlder() || Mother->GetAgeCallable() > LastFertileAge)
    {
        return;
    }
    Subject->GameInstance->CreateRelation(Data, {Mother, Father}, Days, 0, this);
}

void UGainExperienceScript::OnActivate_Implementation(const TArray<UCharacterBase*>& Characters)
{
    UCharacterBase* Subject = SubjectOf(Characters);
    if (!Subject || Subject->Skills.IsEmpty())
    {
        return;
    }
    // Every skill the subject has is equally likely to be drawn, whatever its level.
    Subject->GainXP(Subject->Skills[FMath::RandHelper(Subject->Skills.Num())].Skill, XP);
}
