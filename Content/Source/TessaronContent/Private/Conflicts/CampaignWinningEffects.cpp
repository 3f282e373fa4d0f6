#include "Conflicts/CampaignWinningEffects.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void UHeadsRelationWinningEffect::OnPermanentEffect_Implementation(UFamilyBase* InFamily)
{
    UTessaron_GameInstance* Instance = IsValid(InFamily) ? InFamily->GameInstance.Get() : nullptr;
    UCharacterBase* WinnerHead = Instance ? InFamily->HeadOfFamily.Get() : nullptr;
    if (!WinnerHead || !Relation)
    {
        return;
    }
    for (UFamilyBase* Loser : GetLoserFamilies())
    {
        UCharacterBase* LoserHead = Loser->HeadOfFamily.Get();
        if (IsValid(LoserHead) && LoserHead != WinnerHead)
        {
            Instance->CreateRelation(Relation, {LoserHead, WinnerHead}, RelationDays, RelationValue, nullptr);
        }
    }
}
