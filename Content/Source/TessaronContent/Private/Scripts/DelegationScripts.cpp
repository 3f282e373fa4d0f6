/*
 * Lets the first character, as envoy, recruit a spy and place the spy in the fiefdom where the
 * envoy stands. That fiefdom must not belong to the envoy's own family, which needs a spy class
 * and room below MaxSpies.
 */
#include "Scripts/DelegationScripts.h"

#include "Characters/CharacterBase.h"
#include "Characters/SpyBase.h"
#include "Families/CampaignFamily.h"
#include "Locations/LocationBase.h"

void URecruitSpyScript::OnActivate_Implementation(const TArray<UCharacterBase*>& Characters)
{
    UCharacterBase* Envoy = Characters.IsEmpty() ? nullptr : Characters[0];
    auto* Family = IsValid(Envoy) ? Cast<UCampaignFamily>(Envoy->GetFamily()) : nullptr;
    auto* Seat = Family ? Cast<AFiefdom>(Envoy->CurrentNode.Get()) : nullptr;
    if (!IsValid(Seat) || Seat->OwnerFamilyBase.Get() == Family || Family->SpyClass.IsNull() || Family->Spies.Num() >= Family->MaxSpies)
    {
        return;
    }
    if (USpyBase* Spy = Family->CreateSpy(Family->SpyClass))
    {
        Spy->AssignToFiefdom(Seat);
    }
}
