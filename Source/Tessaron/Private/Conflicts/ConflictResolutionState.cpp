#include "Conflicts/ConflictResolutionState.h"

#include "Characters/CharacterBase.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "Math/RandomNumbers.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

AConflictResolutionState::AConflictResolutionState()
{
    DisallowBackButton = true;
}

int32 AConflictResolutionState::EvaluateFocusModifier(UObject* InCallbackObject, UFamilyBase* InFamily, EPlaygroundSlotType InTeamSlotType,
                                                      const TArray<UUnitBase*>& InParticipants, UPlaygroundBase* InPlayground,
                                                      const FPlaygroundFocusModifier& InModifier, int32 InPlaygroundId, int32 InPosition) const
{
    if (!IsValid(InFamily))
    {
        return 0;
    }
    bool Holds = false;
    switch (InModifier.Type)
    {
    case EPlaygroundFocusType::Base:
        Holds = true;
        break;
    case EPlaygroundFocusType::Random:
    {
        // Seeded from what a save keeps, so a continued campaign draws as a straight one.
        const uint32 Seed = ConflictParticipants::GetStableId(InFamily->FamilyData) + static_cast<uint32>(InPlaygroundId) + static_cast<uint32>(InPosition);
        FScopedGlobalSeed Scope(static_cast<int32>(Seed));
        Holds = FMath::SRand() >= 0.5f;
        break;
    }
    case EPlaygroundFocusType::IsEmperor:
        Holds = InFamily->IsEmperor();
        break;
    case EPlaygroundFocusType::IsViceroy:
        Holds = InFamily->FeudalLevel == EFeudalLevel::Viceroy;
        break;
    case EPlaygroundFocusType::IsCivilWarAntagonist:
    {
        const ATessaron_GameState* Campaign = Tessaron_GameState.Get();
        if (!Campaign)
        {
            const UWorld* World = InFamily->GetWorld();
            Campaign = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
        }
        Holds = Campaign && Campaign->CivilWarAntagonist.Get() == InFamily;
        break;
    }
    case EPlaygroundFocusType::HasPlanForResource:
        Holds = InFamily->HasPlanForResource(InModifier.Resource);
        break;
    case EPlaygroundFocusType::CharacterHasTrait:
        Holds = InModifier.CharacterTrait && InParticipants.ContainsByPredicate(
                                                 [&InModifier, InFamily](const UUnitBase* Unit)
                                                 {
                                                     const UCharacterBase* Character = Cast<UCharacterBase>(Unit);
                                                     return Character && Character->GetFamily() == InFamily && Character->HasTrait(InModifier.CharacterTrait);
                                                 });
        break;
    case EPlaygroundFocusType::FamilyHasTradition:
        Holds = InFamily->HasTradition(InModifier.FamilyTradition);
        break;
    default:
        // Board conditions need a fought playground; trade, stock and plan conditions need the
        // economy's forecasts and the family AI's plans.
        Holds = false;
        break;
    }
    return Holds ? InModifier.Value : 0;
}

void AConflictResolutionState::NotifyUnitsOfSlotChange(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, bool Started)
{
    if (!IsValid(InUnit) || !IsValid(InOldSlot) || !IsValid(InNewSlot))
    {
        return;
    }
    const bool InSetup = State != EConflictResolutionState::Conflict;
    for (UUnitBase* Participant : TArray<UUnitBase*>(Participants))
    {
        if (IsValid(Participant) && Participant->Health > 0.f && !HumiliatedParticipants.Contains(Participant))
        {
            Participant->OnUnitMovedInPlayground(this, InUnit, InOldSlot, InNewSlot, Started, InSetup);
        }
    }
}
