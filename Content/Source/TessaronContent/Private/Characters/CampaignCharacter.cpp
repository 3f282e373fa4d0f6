/*
 * Gives campaign characters their yearly risk by age, their overseer tables and their daily choice
 * of delegation. On a new day OnRunAI goes through summonses, accusations and ordinary delegations
 * in that order, and a family with its own AI tree leaves the last of these to the tree. Ordinary
 * kinds are narrowed by ChooseAIDelegations and then sent either as a trade or to a drawn host.
 * Accusation rolls, kind choices and host draws share one seeded stream per character, so adding
 * or moving a draw changes the ones after it.
 */
#include "Characters/CampaignCharacter.h"

#include "Characters/CampaignAccuseDelegation.h"
#include "Characters/CampaignTradeDelegation.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/ForcedDelegationSender.h"
#include "Families/FamilyBase.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"

float UCampaignCharacter::CalculateDeathProbability_Implementation() const
{
    return GetDeathChanceAtAge(GetAgeCallable());
}

float UCampaignCharacter::GetDeathChanceAtAge(int32 Age) const
{
    const int32 YearsPast = Age - DeathAgeStart;
    // Zero before DeathAgeStart, then the base chance plus a share for each year, up to
    // MaxDeathChance. With a start of 60, a base of 0.02 and 0.01 a year, age 59 gives 0, age 60
    // gives 0.02 and age 65 gives 0.07.
    return YearsPast >= 0 ? FMath::Min(MaxDeathChance, BaseDeathChance + static_cast<float>(YearsPast) * DeathChancePerYear) : 0.f;
}

UCampaignCharacter::UCampaignCharacter()
{
    for (const char* Kind : {"Visit", "MarriageProposal", "Journey", "SpyRecruit", "Trade", "CourtMember"})
    {
        // The asset name appears twice, as package and as object: "Visit" ends in
        // DA_Delegation_Visit.DA_Delegation_Visit. Only paths are kept here, and the assets are
        // loaded when first needed.
        AIDelegations.Add(TSoftObjectPtr<UDelegationData>(FSoftObjectPath(FString::Printf("/Game/Data/Delegations/DA_Delegation_%s.DA_Delegation_%s", Kind, Kind))));
    }
    AccuseDelegation = TSoftObjectPtr<UDelegationData>(FSoftObjectPath("/Game/Data/Delegations/DA_Delegation_Accuse.DA_Delegation_Accuse"));
    OverseerTables = TSoftObjectPtr<UOverseerEffectData>(FSoftObjectPath("/Game/Data/Skills/DA_OverseerTables.DA_OverseerTables"));
}

void UCampaignCharacter::InitializeCharacter(UTessaron_GameInstance* InGameInstance, UCharacterData* InCharacterData, UFamilyBase* InFamily,
                                             int32 InBirthday, ETextGender InGender, bool InRandomizeSkills)
{
    Super::InitializeCharacter(InGameInstance, InCharacterData, InFamily, InBirthday, InGender, InRandomizeSkills);
    GiveOverseerTables();
}

void UCampaignCharacter::OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    Super::OnPostRestored(InGameInstance, Controller);
    // Restoring does not pass through InitializeCharacter, so the tables are handed out here too.
    GiveOverseerTables();
}

void UCampaignCharacter::GiveOverseerTables()
{
    // Tables already present in the data are kept, so calling this repeatedly does no harm and
    // loads nothing more once they are set.
    if (CharacterData && !CharacterData->OverseerData && !OverseerTables.IsNull())
    {
        CharacterData->OverseerData = OverseerTables.LoadSynchronous();
    }
}

void UCampaignCharacter::OnRunAI_Implementation(bool DayChanged)
{
    // The envoy of an AI house answers its lord's summons before anything else.
    UFamilyBase* Own = GetFamily();
    // Several members may run on the same day, but only the one FindEnvoy names answers, and he
    // answers for the whole house.
    if (DayChanged && IsValid(Own) && !Own->bIsPlayer && !Own->ForcedDelegations.IsEmpty() && CampaignForcedDelegations::FindEnvoy(*Own) == this)
    {
        CampaignForcedDelegations::AnswerAll(*Own);
    }
    // Everything below needs a living adult at home who is not already on a delegation.
    if (!DayChanged || Dead || Delegation.IsValid() || AIDelegations.IsEmpty() || !IsAdultOrMiddleAged() || !IsAtHome())
    {
        return;
    }
    // A house holding an incident it may still lay at another accuses, tree or not: the time to
    // accuse is short, and the kind's target comes from the incident.
    if (IsValid(Own) && !Own->Incidents.IsEmpty() && GetSendStream().FRand() * 100.f < AccusationChancePerDay &&
        UCampaignAccuseDelegation::SendForAI(this, AccuseDelegation.LoadSynchronous()))
    {
        return;
    }
    // An AI family with a tree sends its other delegations through it.
    if (IsValid(Own) && !Own->bIsPlayer && Own->LoadedAITree)
    {
        // The daily roll below thus serves the families without a loaded tree, and members of the
        // player's family.
        return;
    }
    // The chance is in percent: at 25 a roll of 0.2 becomes 20 and sends, while 0.3 becomes 30 and
    // does not.
    if (GetSendStream().FRand() * 100.f < DelegationChancePerDay)
    {
        SendAIDelegation();
    }
}

// Returns at most two kinds in the order to try them: a trade when the seat is short, then one
// other at random. With Visit, Trade and Journey all open, a short seat gets Trade followed by
// Visit or Journey; a seat with no shortage gets only one of the latter two.
TArray<UDelegationData*> UCampaignCharacter::ChooseAIDelegations(UCharacterBase& Sender, const TArray<UDelegationData*>& Kinds, bool SeatIsShort,
                                                                  FRandomStream& Stream)
{
    TArray<UDelegationData*> Trades;
    TArray<UDelegationData*> Others;
    for (UDelegationData* Kind : Kinds)
    {
        if (!Kind || Sender.GetCanSendToDelegation(Kind, nullptr, false) != ECanSendToDelegation::CanSend)
        {
            continue;
        }
        UClass* Class = Kind->GameplayClass.LoadSynchronous();
        // A trade is recognised by its gameplay class, so derived trade classes count as well, and
        // a kind without a class falls among the others.
        const bool IsTrade = Class && Class->IsChildOf(UCampaignTradeDelegation::StaticClass());
        (IsTrade ? Trades : Others).Add(Kind);
    }
    TArray<UDelegationData*> Chosen;
    if (SeatIsShort && !Trades.IsEmpty())
    {
        Chosen.Add(Trades[0]);
    }
    if (!Others.IsEmpty())
    {
        // RandRange includes both ends, so the upper bound is one less than the count.
        Chosen.Add(Others[Stream.RandRange(0, Others.Num() - 1)]);
    }
    return Chosen;
}

void UCampaignCharacter::SendAIDelegation()
{
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    const UFamilyBase* Own = GetFamily();
    if (!Instance || !Own)
    {
        return;
    }
    TArray<UDelegationData*> Kinds;
    for (const TSoftObjectPtr<UDelegationData>& Entry : AIDelegations)
    {
        Kinds.Add(Entry.LoadSynchronous());
    }
    TArray<UResourceData*> Short;
    const ALocationBase* Seat = Own->Fiefdom.Get();
    const bool SeatIsShort = IsValid(Seat) && Seat->GetResourcesShortage(Short, false);
    // The first kind that is really sent ends the loop. The second is a fallback for a trade that
    // finds no deal, so no more than one delegation leaves.
    for (UDelegationData* Kind : ChooseAIDelegations(*this, Kinds, SeatIsShort, GetSendStream()))
    {
        // A trade goes to the partner with the best deal, not to a house drawn at random.
        UClass* Class = Kind->GameplayClass.LoadSynchronous();
        if (Class && Class->IsChildOf(UCampaignTradeDelegation::StaticClass()) ? UCampaignTradeDelegation::SendForAI(this, Kind) != nullptr
                                                                                : SendToAnotherHouse(Kind))
        {
            return;
        }
    }
}

// Gathers the possible hosts of all other normal houses into one list and draws once. Houses with
// more eligible members weigh more in a proposal. The game instance is used unchecked, since
// SendAIDelegation has tested it.
bool UCampaignCharacter::SendToAnotherHouse(UDelegationData* Kind)
{
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    const UFamilyBase* Own = GetFamily();
    // A proposal asks for someone free to marry; the other kinds go to the head of the house.
    TArray<UCharacterBase*> Hosts;
    for (const UFamilyBase* Family : Instance->Families)
    {
        if (!IsValid(Family) || Family == Own || Family->GetFamilyType() != EFamilyType::Normal)
        {
            continue;
        }
        TArray<UCharacterBase*> Members;
        if (Kind->IsMarriageProposal)
        {
            Family->GetFamilyMembers(Members);
        }
        else
        {
            Members.Add(Family->HeadOfFamily.Get());
        }
        for (UCharacterBase* Member : Members)
        {
            // The head of a house may be null and is added without a test; he is dropped here.
            if (IsValid(Member) && !Member->Dead && Member->CanMarryForDelegation(Kind))
            {
                Hosts.Add(Member);
            }
        }
    }
    if (Hosts.IsEmpty())
    {
        return false;
    }
    UCharacterBase* Host = Hosts[GetSendStream().RandRange(0, Hosts.Num() - 1)];
    // Permission is tested only for the drawn host. If he cannot be visited, the attempt fails
    // without a second draw.
    return GetCanSendToDelegationWithOther(Kind, Host, true) == ECanSendToDelegation::CanSend &&
           SendDelegationToCharacter(Host, Kind, nullptr, nullptr, true) != nullptr;
}

// Seeded on first use instead of in the constructor, because the birthday is not known that early.
// Later calls continue the same sequence.
FRandomStream& UCampaignCharacter::GetSendStream()
{
    if (!SendStreamSeeded)
    {
        // The run's seed made the character, so his name and birthday seed the stream as well;
        // not the object id the name ends with, which moves with whatever the process made before.
        const FString Readable = TessaronObjectNames::CutBeforeId(GetName());
        // The birthday keeps two characters with the same readable name from drawing the same
        // sequence, unless they were born on the same day.
        SendStream.Initialize(static_cast<int32>(HashCombine(GetTypeHash(Readable), static_cast<uint32>(Birthday.DateInDays))));
        SendStreamSeeded = true;
    }
    return SendStream;
}
