/*
 * Decides whether one family may declare war on another, explains a refusal in words, and starts
 * the war. GetCanDeclareWarWith gives the first reason against it, and GetCantDeclareWarText turns
 * that reason into text, repeating some tests to find the tradition to name. DeclareWar creates
 * the war through CreateWar and InitializeWar, which enter it in the game instance and in both
 * families, and then clears up alliances and delegations. DeclareWar repeats only a few of the
 * checks, so a caller that wants the full rules kept must ask CanDeclareWarWith first. Cooldowns
 * between families and events for wars that involve the player are handled here too.
 */
#include "Characters/CharacterBase.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/EnumsToText.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Prompts/ActionPromptManager.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object);
}

int32 TodayOf(const UFamilyBase* Family)
{
    const ATessaron_GameState* State = Family ? Family->GameState.Get() : nullptr;
    // Day 0 stands in when the family or its game state is missing.
    return State ? State->GetTotalDays() : 0;
}

const FWarScore* FindWarRow(const FDataTableRowHandle& InWarType, const TCHAR* Context)
{
    const UDataTable* Table = InWarType.DataTable;
    if (!Table || Table->GetRowStruct() != FWarScore::StaticStruct() || InWarType.RowName.IsNone())
    {
        return nullptr;
    }
    return Table->FindRow<FWarScore>(InWarType.RowName, Context, false);
}

bool IsVassalOf(const UFamilyBase* Lord, const UFamilyBase* Other)
{
    // Lord is dereferenced untested, so callers must pass a valid one.
    return Lord->Vassals.ContainsByPredicate([Other](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Other; });
}
} // namespace

// --- The declaration check ---------------------------------------------------------------------

ECanDeclareWar UFamilyBase::GetCanDeclareWarWith(UFamilyBase* InFamily, FDataTableRowHandle InWarType) const
{
    // The order of the tests is part of the result: with several obstacles, the player is told
    // only of the first. The cheap tests on the target come before those that need the war type's
    // row.
    if (!IsLive(InFamily) || InFamily == this || InFamily->GetFamilyType() != EFamilyType::Normal)
    {
        return ECanDeclareWar::NoTarget;
    }
    if (HasAlliance(InFamily))
    {
        return ECanDeclareWar::HasAlliance;
    }
    if (Traditions.ContainsByPredicate([](const UTraditionData* Tradition) { return Tradition && Tradition->CantStartWars; }))
    {
        return ECanDeclareWar::TraditionBlocksDeclaration;
    }
    // The end day itself is free: a cooldown ending on day 100 blocks on day 99 and no longer on
    // day 100. FindWarCooldown also returns entries that have run out, hence the date test.
    if (const FWarCooldown* Cooldown = FindWarCooldown(InFamily); Cooldown && Cooldown->EndDate.DateInDays > TodayOf(this))
    {
        return ECanDeclareWar::WarCooldown;
    }
    const FWarScore* Row = FindWarRow(InWarType, TEXT("CanDeclareWarWith"));
    if (!Row)
    {
        return ECanDeclareWar::NoData;
    }
    // Both traditions are needed if set. GetCantDeclareWarText tests them in this same order to
    // name the missing one.
    if ((Row->RequiredTradition && !HasTradition(Row->RequiredTradition)) || (Row->VisibilityTradition && !HasTradition(Row->VisibilityTradition)))
    {
        return ECanDeclareWar::TraditionRequired;
    }
    // The levels are compared by enum order, and a family exactly at the required level passes.
    if (FeudalLevel < Row->RequiredFeudalLevel)
    {
        return ECanDeclareWar::FeudalLevelTooLow;
    }
    if (Row->RequireCanMakeVassal)
    {
        if (!RightToVassalize.ContainsByPredicate([InFamily](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == InFamily; }))
        {
            return ECanDeclareWar::NoRightToVassalize;
        }
        if (IsVassalOf(this, InFamily))
        {
            return ECanDeclareWar::AlreadyVassal;
        }
        // The target must stand strictly below this family; one of equal level cannot be made a
        // vassal. The reason given is the same as for a family too low for the war type.
        if (InFamily->FeudalLevel >= FeudalLevel)
        {
            return ECanDeclareWar::FeudalLevelTooLow;
        }
    }
    if (Row->Type == EWarType::Humiliate && IsVassalOf(this, InFamily))
    {
        return ECanDeclareWar::AlreadyVassal;
    }
    if (Row->Type == EWarType::CivilWar)
    {
        const ATessaron_GameState* State = GameState.Get();
        // An unknown game state counts as no civil war.
        if (!State || State->GetCivilWarState() != ECivilWarState::CivilWar)
        {
            return ECanDeclareWar::NotCivilWarTimeYet;
        }
    }
    if (Row->Type == EWarType::Independence && InFamily->FeudalLevel != EFeudalLevel::Viceroy)
    {
        return ECanDeclareWar::CanOnlyBeDeclaredOnViceroy;
    }
    UCharacterBase* MyHead = HeadOfFamily.Get();
    const UCharacterBase* TheirHead = InFamily->HeadOfFamily.Get();
    // The limit is the highest relation still allowed: with a limit of -20, a relation of -20
    // passes and -19 blocks. If either family lacks a valid head there is no relation to read, and
    // the test is skipped.
    if (IsLive(MyHead) && IsLive(TheirHead) && MyHead->GetRelationTotalValue(TheirHead, false) > Row->RequiredRelationLimit)
    {
        return ECanDeclareWar::RelationTooHigh;
    }
    if (Row->RequireCanClaimTitle)
    {
        // The claim counts whatever its end date.
        if (!ClaimToTitle.ContainsByPredicate([InFamily](const FClaimTitle& Claim) { return Claim.Family.Get() == InFamily; }))
        {
            return ECanDeclareWar::NoClaimToTitle;
        }
        // A title is claimed exactly one step up: a baron from a count, a count from a duke. An
        // attacker of another level gets NoTarget, whatever the claim.
        switch (FeudalLevel)
        {
        case EFeudalLevel::Baron:
            if (InFamily->FeudalLevel != EFeudalLevel::Count)
            {
                return ECanDeclareWar::TargetMustBeCount;
            }
            break;
        case EFeudalLevel::Count:
            if (InFamily->FeudalLevel != EFeudalLevel::Duke)
            {
                return ECanDeclareWar::TargetMustBeDuke;
            }
            break;
        default:
            return ECanDeclareWar::NoTarget;
        }
    }
    if (!CheckFeudalStatus(Row->RequiredFeudalStatus, InFamily))
    {
        return ECanDeclareWar::IncorrectFeudalStatus;
    }
    // The two tax tests look at different sides: this one at the target, the next one at the
    // family declaring war.
    if (Row->RequiredTaxRefusalStatus == ETaxRefusalStatus::TargetMustRefuseToPayTaxes && !InFamily->IsRefusingToPayTaxes)
    {
        return ECanDeclareWar::TargetMustRefuseToPayTaxes;
    }
    if (Row->RequiredTaxRefusalStatus == ETaxRefusalStatus::MustBePayingTaxes && IsRefusingToPayTaxes)
    {
        return ECanDeclareWar::MustBePayingTaxes;
    }
    return ECanDeclareWar::CanDeclare;
}

bool UFamilyBase::CanDeclareWarWith(UFamilyBase* InFamily, FDataTableRowHandle InWarType) const
{
    return GetCanDeclareWarWith(InFamily, InWarType) == ECanDeclareWar::CanDeclare;
}

FText ATessaron_GameState::GetCantDeclareWarText(ECanDeclareWar InReason, UFamilyBase* InAttacker, UFamilyBase* InVictim,
                                                 FDataTableRowHandle InWarType) const
{
    if (!EnumsToText)
    {
        return FText::GetEmpty();
    }
    const FAutoText* Entry = EnumsToText->CantDeclareWarReasons.Find(InReason);
    if (!Entry)
    {
        // A reason without an entry shows its number instead of an empty text, so the gap in the
        // table can be noticed.
        return FText::FromString(FString::Printf("Unlocalized text in CantDeclareWarReason: %d!", static_cast<int32>(InReason)));
    }
    const FWarScore* Row = FindWarRow(InWarType, TEXT("CanDeclareWarWith"));
    // This comes before the switch, so without a row the answer is the same text for each reason
    // that has an entry, even those that need nothing from the row.
    if (!Row)
    {
        return FText::FromString("No data!");
    }
    FFormatNamedArguments Arguments;
    switch (InReason)
    {
    case ECanDeclareWar::TraditionBlocksDeclaration:
    {
        // The predicate must stay the same as in GetCanDeclareWarWith, so that the tradition named
        // is the one that blocked.
        const UTraditionData* const* Found =
            InAttacker ? InAttacker->Traditions.FindByPredicate([](const UTraditionData* Tradition) { return Tradition && Tradition->CantStartWars; })
                       : nullptr;
        if (!Found)
        {
            return Entry->Text;
        }
        Arguments.Add("Tradition", (*Found)->Title.Text);
        break;
    }
    case ECanDeclareWar::TraditionRequired:
    {
        // A null attacker counts as having no tradition. If neither turns out to be missing, the
        // text goes back unformatted.
        const UTraditionData* Missing = nullptr;
        if (Row->RequiredTradition && !(InAttacker && InAttacker->HasTradition(Row->RequiredTradition)))
        {
            Missing = Row->RequiredTradition;
        }
        else if (Row->VisibilityTradition && !(InAttacker && InAttacker->HasTradition(Row->VisibilityTradition)))
        {
            Missing = Row->VisibilityTradition;
        }
        if (!Missing)
        {
            return Entry->Text;
        }
        Arguments.Add("Tradition", Missing->Title.Text);
        break;
    }
    case ECanDeclareWar::WarCooldown:
        Arguments.Add("Cooldown", FText::AsNumber(InAttacker ? InAttacker->GetWarCooldown(InVictim) : 0));
        break;
    default:
        // The remaining reasons take no arguments, so their text is returned as it stands.
        return Entry->Text;
    }
    return FText::Format(Entry->Text, Arguments);
}

// --- Declaring -----------------------------------------------------------------------------------

bool UFamilyBase::DeclareWar(UFamilyBase* InFamily, FDataTableRowHandle InWarType, float RelationStrength)
{
    // Nothing has been changed yet when this returns false, and the same holds if CreateWar
    // refuses.
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!IsLive(InFamily) || InFamily == this || IsInAWarWith(InFamily) || !Instance)
    {
        return false;
    }
    UWarBase* War = UWarBase::CreateWar(Instance->WarClass, Instance, this, InFamily, InWarType);
    if (!IsLive(War))
    {
        return false;
    }
    StopAlliance(InFamily);
    CancelAllDelegationsToFamily(InFamily);
    // Delegations are cancelled from both sides, since each family can have handed some to the
    // other.
    InFamily->CancelAllDelegationsToFamily(this);
    // The bonuses of all the defender's traditions add up: 5 and 10 give one entry of 15. If they
    // cancel out to 0, no score entry is made.
    int32 DefenderBonus = 0;
    for (const UTraditionData* Tradition : InFamily->Traditions)
    {
        DefenderBonus += Tradition ? Tradition->WarBonusIfDidntDeclareWar : 0;
    }
    if (DefenderBonus != 0)
    {
        War->AddWarscore(InFamily, DefenderBonus, false);
    }
    if (AStrategyPlayerController* Strategy = Controller.Get())
    {
        if (AMapManager* Map = Strategy->MapManager.Get())
        {
            Map->OnZoomLevelChanged(Map->PreviousZoomLevel);
        }
        if (Strategy->ActionPromptManager)
        {
            Strategy->ActionPromptManager->Update(false);
        }
    }
    if (ATessaron_GameState* State = GameState.Get(); State && State->NotificationsSystem)
    {
        State->NotificationsSystem->AddSystemLogMessageWithTwoNames(State->NotificationsSystem->WarDeclared.Text, Surname, InFamily->Surname,
                                                                    ESystemLogCategory::War, HeadOfFamily.Get(), InFamily->HeadOfFamily.Get(), true);
    }
    // Counted last, so refused declarations do not show up in the counter.
    ++Instance->WarCounters.Declared;
    return true;
}

UWarBase* UWarBase::CreateWar(TSubclassOf<UWarBase> InWarClass, UTessaron_GameInstance* InGameInstance, UFamilyBase* InAttacker,
                              UFamilyBase* InDefender, const FDataTableRowHandle& InWarType)
{
    UClass* Class = InWarClass.Get();
    // All inputs are tested before the object is made, so a refusal leaves no war in the list and
    // no family touched. The class may come from data, hence the IsChildOf test.
    if (!IsLive(InGameInstance) || !IsLive(InAttacker) || !IsLive(InDefender) || !Class || !Class->IsChildOf(UWarBase::StaticClass()))
    {
        return nullptr;
    }
    auto* War = NewObject<UWarBase>(InGameInstance, Class);
    if (!War || InGameInstance->Wars.Contains(War))
    {
        return nullptr;
    }
    InGameInstance->Wars.Add(War);
    // Relations read the wars, so every member's cached relations are stale now.
    InAttacker->ClearMembersRelationCaches();
    InDefender->ClearMembersRelationCaches();
    War->InitializeWar(InGameInstance, InAttacker, InDefender, InWarType);
    return War;
}

void UWarBase::InitializeWar(UTessaron_GameInstance* InGameInstance, UFamilyBase* InAttacker, UFamilyBase* InDefender,
                             const FDataTableRowHandle& InWarType)
{
    // Makes a second call harmless; it would otherwise append the two families to the teams again.
    if (IsActive)
    {
        return;
    }
    IsActive = true;
    GameInstance = InGameInstance;
    // The teams must be filled before AddWar runs. AddWar asks IsTeam1 to choose between the
    // offensive and the defensive counter, and with empty teams the attacker would be counted as a
    // defender. Being added first also makes these two the main families, since slot 0 decides
    // that.
    Team1.Add({InAttacker, 0.f});
    Team2.Add({InDefender, 0.f});
    InAttacker->AddWar(this);
    InDefender->AddWar(this);
    WarType = InWarType;
    InAttacker->UpdateAttitudeTowardsEmperor();
    InDefender->UpdateAttitudeTowardsEmperor();
    // GetDurationInDays measures from this day.
    StartDay = TodayOf(InAttacker);
    LocationBurners.Reset();
}

void UFamilyBase::AddWar(UWarBase* InWar)
{
    // The duplicate test also protects the counters below, which would otherwise count one war
    // twice.
    if (!IsValid(InWar) || Wars.ContainsByPredicate([InWar](const TWeakObjectPtr<UWarBase>& Entry) { return Entry.Get() == InWar; }))
    {
        return;
    }
    Wars.Add(InWar);
    if (InWar->IsTeam1(this))
    {
        ++RankOffensiveWarsParticipated;
    }
    else
    {
        ++RankDefensiveWarsParticipated;
    }
    if (ATessaron_GameState* State = GameState.Get(); State && bIsPlayer)
    {
        State->OnPlayerWarChanged.Broadcast(this, InWar->GetOpposite(this));
    }
}

void UFamilyBase::UpdateAttitudeTowardsEmperor()
{
    RestoreAttitudeFromWars();
}

// --- Cooldowns -----------------------------------------------------------------------------------

const FWarCooldown* UFamilyBase::FindWarCooldown(const UFamilyBase* InFamily) const
{
    // An entry whose family no longer exists resolves to null, and a null query would match it.
    if (!InFamily)
    {
        return nullptr;
    }
    return WarCooldowns.FindByPredicate([InFamily](const FWarCooldown& Entry) { return Entry.Family.Get() == InFamily; });
}

bool UFamilyBase::AddWarCooldown(UFamilyBase* InFamily, int32 InDurationInDays)
{
    if (!IsLive(InFamily))
    {
        return false;
    }
    // A cooldown can be extended but not shortened. Say one ends on day 400 and today is day 200:
    // adding 100 days gives 300, so 400 stays and the result is false; adding 300 gives 500, which
    // replaces it and returns true.
    const int32 EndDate = TodayOf(this) + InDurationInDays;
    // The look-up is const, but the entry belongs to this non-const family, so writing to it is
    // allowed.
    if (FWarCooldown* Entry = const_cast<FWarCooldown*>(FindWarCooldown(InFamily)))
    {
        if (Entry->EndDate.DateInDays > EndDate)
        {
            return false;
        }
        Entry->EndDate = FTessaronDate(EndDate);
        return true;
    }
    FWarCooldown& Added = WarCooldowns.AddDefaulted_GetRef();
    Added.Family = InFamily;
    Added.EndDate = FTessaronDate(EndDate);
    return true;
}

int32 UFamilyBase::GetWarCooldown(UFamilyBase* InFamily) const
{
    const FWarCooldown* Entry = FindWarCooldown(InFamily);
    // Entries are not removed when they run out, so the result can be negative: an end on day 100
    // gives -5 on day 105. Use HasWarCooldown to ask whether one still holds.
    return Entry ? Entry->EndDate.DateInDays - TodayOf(this) : 0;
}

bool UFamilyBase::HasWarCooldown(UFamilyBase* InFamily) const
{
    const FWarCooldown* Entry = FindWarCooldown(InFamily);
    return Entry && TodayOf(this) < Entry->EndDate.DateInDays;
}

// --- War events ----------------------------------------------------------------------------------

bool UFamilyBase::TriggerWarEvent(UFamilyBase* OtherFamily, FEENM_CollectionSelector Collection)
{
    // One of the two families has to be the player's; wars among others raise no events here.
    if (Collection.EventCollection.IsNull() || !IsLive(OtherFamily) || (!bIsPlayer && !OtherFamily->bIsPlayer))
    {
        return false;
    }
    // Sorted by player and other, not by caller, so the event gets the same target order whichever
    // family triggered it: the player's head and fiefdom first, then the other's. Any of the four
    // may be null.
    UFamilyBase* Player = bIsPlayer ? this : OtherFamily;
    UFamilyBase* Other = bIsPlayer ? OtherFamily : this;
    auto* Manager = Cast<ATessaron_EventManager>(AEENM_EventManager::FindEventManager(this));
    if (!Manager || !Manager->Balancer)
    {
        return false;
    }
    TArray<UObject*> Targets = {Player->HeadOfFamily.Get(), Player->Fiefdom.Get(), Other->HeadOfFamily.Get(), Other->Fiefdom.Get()};
    // The category object applies to this one selection. It is reset straight afterwards, whether
    // or not an event was found, so that later selections do not run with this family still set.
    Manager->Balancer->SetCategoryObject(Player, true);
    const bool bSelected = Manager->SelectEventFromCollection(Collection.EventCollection, Collection.SubCategory, Targets, nullptr);
    Manager->Balancer->SetCategoryObject(nullptr, false);
    if (bSelected)
    {
        Manager->AnswerForHeadlessPlayer(Player);
    }
    return bSelected;
}
