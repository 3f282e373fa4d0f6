/*
 * Answers questions about a profession from the table rows behind its Buildings list and from
 * runtime state such as BuiltBuildings, Delegations and CachedLocation. Row accessors fetch one
 * row by building index and fall back to a neutral value when there is none. Unlock queries reset
 * their output array, fill it through shared helpers and report whether it ended up non-empty. The
 * event section settles who speaks for the profession and turns that into text substitutions. Soft
 * references are loaded synchronously where they are used, so such a call can block.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/MilitaryUnitData.h"
#include "EENM_TextFormatting.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Locations/WorkEffortData.h"
#include "Misc/FatalError.h"

namespace
{
// Null is accepted: IsValid rejects it before the member call is reached.
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// The cast is the filter: TUnit decides which of the row's unlocks are kept. Results are appended,
// not replaced, so callers reset the array first and can then feed several rows into it. AddUnique
// works across those calls, so a unit unlocked by two buildings is listed once.
template <class TUnit> void AddUnitsOf(const FBuildingSettings* Row, TArray<TUnit*>& OutUnits)
{
    // A missing row becomes an empty temporary array, so the loop body does not run and no
    // separate null check is needed.
    for (UUnitData* Unit : Row ? Row->Upgrading.Unlocks : TArray<UUnitData*>())
    {
        if (TUnit* Typed = Cast<TUnit>(Unit))
        {
            OutUnits.AddUnique(Typed);
        }
    }
}

// Returns null for an unset reference, a failed load or a class outside UProfessionData. Callers
// rely on the last check when they cast the default object and use it without testing the cast.
UClass* LoadProfessionClass(const TSoftClassPtr<UProfessionData>& Profession)
{
    UClass* Loaded = Profession.IsNull() ? nullptr : Profession.LoadSynchronous();
    return Loaded && Loaded->IsChildOf(UProfessionData::StaticClass()) ? Loaded : nullptr;
}
} // namespace

// IDs come out in Buildings order with duplicates kept, so a position in IDs is also the building
// index.
bool UProfessionData::GetBuildingIDs(TArray<FName>& IDs) const
{
    IDs.Reset();
    for (const FDataTableRowHandle& Handle : Buildings)
    {
        IDs.Add(Handle.RowName);
    }
    return !IDs.IsEmpty();
}

// --- Row accessors -----------------------------------------------------------------------------

FText UProfessionData::GetBuildingDescription(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Upgrading.UpgradeDescription.Text : FText::GetEmpty();
}

// The names are copied in row order without filtering; a missing row gives an empty list.
TArray<FName> UProfessionData::GetBuildingBuildingRequirements(int32 BuildingIndex) const
{
    TArray<FName> IDs;
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    for (const FBuildingRequirement& Requirement : Row ? Row->Upgrading.BuildingRequirements : TArray<FBuildingRequirement>())
    {
        IDs.Add(Requirement.BuildingRequirement);
    }
    return IDs;
}

UTraditionData* UProfessionData::GetBuildingTraditionRequirement(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Upgrading.TraditionRequirement : nullptr;
}

// OutUnlockRow is written only when the row exists. On false it still holds whatever the caller
// put there, so check the result before reading it.
bool UProfessionData::GetBuildingUnlockRow(int32 BuildingIndex, EUnlockRow& OutUnlockRow) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    if (Row)
    {
        OutUnlockRow = Row->Upgrading.UnlockRow;
    }
    return Row != nullptr;
}

float UProfessionData::GetBuildingSafetyProductionPerPopulation(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Upgrading.SafetyProductionPerPopulation : 0.f;
}

// OutIncrease is written in every case, with 0 for a missing row. The result is true only for a
// positive increase, so a row holding 0 reads the same as no row.
bool UProfessionData::GetProfessionMaxPopulationIncreaseFromBuilding(int32 BuildingIndex, int32& OutIncrease) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    OutIncrease = Row ? Row->Upgrading.MaxPopulationIncrease : 0;
    return OutIncrease > 0;
}

// Same contract as the profession variant, but taken from the row's separate fiefdom figure.
bool UProfessionData::GetFiefdomMaxPopulationIncreaseFromBuilding(int32 BuildingIndex, int32& OutIncrease) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    OutIncrease = Row ? Row->Upgrading.MaxFiefdomPopulationIncrease : 0;
    return OutIncrease > 0;
}

// The list is returned by value, so a caller can edit it without changing the table row.
TArray<FResourceMultiplier> UProfessionData::GetResourceProductionMultipliersFromBuilding(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Upgrading.ResourceProductionMultipliers : TArray<FResourceMultiplier>();
}

TArray<FResourceMultiplier> UProfessionData::GetResourceProductionConsumptionMultipliersFromBuilding(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Upgrading.ProductionConsumptionMultipliers : TArray<FResourceMultiplier>();
}

// Hands back the row's list as it stands, without the cast and AddUnique of AddUnitsOf, so null
// entries and duplicates survive here.
TArray<UUnitData*> UProfessionData::GetBuildingsUnlockedUnits(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Upgrading.Unlocks : TArray<UUnitData*>();
}

FText UProfessionData::GetProductionName(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Production.ProductionName.Text : FText::GetEmpty();
}

FText UProfessionData::GetProductionDescription(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Production.ProductionDescription.Text : FText::GetEmpty();
}

UMaterialInterface* UProfessionData::GetProductionIcon(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    // The null test on the soft pointer comes before the load, so a row without an icon costs no
    // load attempt.
    return Row && !Row->Production.ProductionIcon.IsNull() ? Row->Production.ProductionIcon.LoadSynchronous() : nullptr;
}

// --- Unlock queries ----------------------------------------------------------------------------

bool UProfessionData::GetProfessionsUnlockedBy(int32 BuildingIndex, TArray<UClass*>& OutProfessions) const
{
    OutProfessions.Reset();
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    for (const TSoftClassPtr<UProfessionData>& Profession : Row ? Row->UnlockProfessions : TArray<TSoftClassPtr<UProfessionData>>())
    {
        // A class that can't be loaded is added as null, which keeps each position aligned with
        // UnlockProfessions. Callers have to check each entry.
        OutProfessions.Add(LoadProfessionClass(Profession));
    }
    return !OutProfessions.IsEmpty();
}

bool UProfessionData::GetBuildingProfessionUnlockTitles(int32 BuildingIndex, TArray<FText>& OutProfessions) const
{
    OutProfessions.Reset();
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    for (const TSoftClassPtr<UProfessionData>& Profession : Row ? Row->UnlockProfessions : TArray<TSoftClassPtr<UProfessionData>>())
    {
        // Failed loads are skipped here, so the titles can be fewer than the entries in
        // UnlockProfessions and their positions need not match. The title is read from the class
        // default object, which needs no instance of the profession.
        if (UClass* Loaded = LoadProfessionClass(Profession))
        {
            OutProfessions.Add(Cast<UProfessionData>(Loaded->GetDefaultObject())->GetTitle());
        }
    }
    return !OutProfessions.IsEmpty();
}

// Reverse lookup: finds the building that unlocks this profession. The table comes from the first
// building handle and all of its rows are searched, not just the ones listed in Buildings. The
// first row that names this class decides the answer, even if the location then fails to find that
// building. Without a table or a location the outputs stay untouched.
bool UProfessionData::GetProfessionUnlockBuilding(UProfessionData*& OutProfession, int32& OutBuildingIndex) const
{
    const UDataTable* Table = Buildings.IsEmpty() ? nullptr : Buildings[0].DataTable;
    ALocationBase* Location = CachedLocation.Get();
    if (!Table || !Location)
    {
        return false;
    }
    // Comparing paths instead of classes lets the search run over the whole table without loading
    // the professions it mentions.
    const FSoftObjectPath Own(GetClass());
    for (const auto& [RowName, RowData] : Table->GetRowMap())
    {
        // The row map stores untyped bytes, so this cast depends on the table using
        // FBuildingSettings as its row struct.
        const auto* Row = reinterpret_cast<const FBuildingSettings*>(RowData);
        const bool Unlocks = Row->UnlockProfessions.ContainsByPredicate(
            [&Own](const TSoftClassPtr<UProfessionData>& Profession) { return Profession.ToSoftObjectPath() == Own; });
        if (Unlocks)
        {
            return Location->FindBuildingWithID(RowName, OutProfession, OutBuildingIndex);
        }
    }
    return false;
}

bool UProfessionData::GetAllCompanionsUnlockedBy(int32 BuildingIndex, TArray<UCompanionData*>& OutUnits) const
{
    OutUnits.Reset();
    // TUnit is deduced from the element type of OutUnits, so the parameter type alone selects
    // companions here and military units in the next method.
    AddUnitsOf(GetSettings(BuildingIndex), OutUnits);
    return !OutUnits.IsEmpty();
}

bool UProfessionData::GetAllMilitaryUnitsUnlockedBy(int32 BuildingIndex, TArray<UMilitaryUnitData*>& OutUnits) const
{
    OutUnits.Reset();
    AddUnitsOf(GetSettings(BuildingIndex), OutUnits);
    return !OutUnits.IsEmpty();
}

bool UProfessionData::GetAllUnlockedCompanions(TArray<UCompanionData*>& OutUnits) const
{
    OutUnits.Reset();
    // BuiltBuildings holds building indices, not IDs. If buildings 0 and 2 are built and both
    // unlock the same companion, it appears once, at the place where it was first met.
    for (const int32 Built : BuiltBuildings)
    {
        AddUnitsOf(GetSettings(Built), OutUnits);
    }
    return !OutUnits.IsEmpty();
}

bool UProfessionData::GetAllUnlockedMilitaryUnits(TArray<UMilitaryUnitData*>& OutUnits) const
{
    OutUnits.Reset();
    for (const int32 Built : BuiltBuildings)
    {
        AddUnitsOf(GetSettings(Built), OutUnits);
    }
    return !OutUnits.IsEmpty();
}

bool UProfessionData::GetAllUnlockedUnits(TArray<UUnitData*>& OutUnits) const
{
    OutUnits.Reset();
    for (const int32 Built : BuiltBuildings)
    {
        // With UUnitData as the element type the cast lets each unit kind through and drops only
        // null entries.
        AddUnitsOf(GetSettings(Built), OutUnits);
    }
    return !OutUnits.IsEmpty();
}

bool UProfessionData::GetAllMilitaryUnits(TArray<UMilitaryUnitData*>& OutUnits) const
{
    OutUnits.Reset();
    // Goes through the whole Buildings list, so units of buildings not yet built are included,
    // unlike GetAllUnlockedMilitaryUnits.
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        AddUnitsOf(GetSettings(Index), OutUnits);
    }
    return !OutUnits.IsEmpty();
}

// The level is the position of the building's ID in UnlockWorkEffort: an ID stored in the third
// entry gives 2. The first match wins, and INDEX_NONE (-1) means the building has no entry.
int32 UProfessionData::GetWorkEffortUnlockLevel(int32 BuildingID) const
{
    const FName ID = GetBuildingID(BuildingID);
    return UnlockWorkEffort.IndexOfByPredicate([ID](const FBuildingRequirement& Entry) { return Entry.BuildingRequirement == ID; });
}

UMaterialInterface* UProfessionData::GetUnlockWorkEffortIcon(int32 InLevel) const
{
    // The index check also rejects the -1 that GetWorkEffortUnlockLevel gives for no match, so its
    // result can be passed straight in.
    return UnlockWorkEffortIcons.IsValidIndex(InLevel) ? UnlockWorkEffortIcons[InLevel].LoadSynchronous() : nullptr;
}

// --- Identity ----------------------------------------------------------------------------------

UMaterialInterface* UProfessionData::GetIcon() const
{
    return Icon.IsNull() ? nullptr : Icon.LoadSynchronous();
}

UMaterialInterface* UProfessionData::GetArt() const
{
    return Material.IsNull() ? nullptr : Material.LoadSynchronous();
}

// Ownership is judged by comparing family pointers on the owning population center. Any other kind
// of owner fails the cast and gives false, as does a dead character.
bool UProfessionData::DoesCharacterFamilyOwnBuilding(UCharacterBase* InCharacter) const
{
    if (!IsLive(InCharacter) || InCharacter->IsCharacterDead())
    {
        return false;
    }
    const UFamilyBase* Family = InCharacter->GetFamily();
    const auto* Center = Cast<APopulationCenter>(GetOwner());
    return IsValid(Family) && Center && Center->OwnerFamilyBase.Get() == Family;
}

bool UProfessionData::DoesFamilyHaveDelegation(UFamilyBase* InFamily) const
{
    // The null test matters because an expired weak entry also yields null from Get and would
    // otherwise match a null family.
    return InFamily && Delegations.ContainsByPredicate([InFamily](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == InFamily; });
}

bool UProfessionData::IsDelegationIn(UCharacterBase* InCharacter) const
{
    // A character without a family needs no extra check, since DoesFamilyHaveDelegation turns null
    // away.
    return IsLive(InCharacter) && DoesFamilyHaveDelegation(InCharacter->GetFamily());
}

bool UProfessionData::GetDelegationsCallable(TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    const ALocationBase* Location = CachedLocation.Get();
    if (!Location || !Location->GameInstance.IsValid())
    {
        return false;
    }
    // Delegations keeps weak references, so families that have since gone are left out here
    // without changing the stored list.
    for (const TWeakObjectPtr<UFamilyBase>& Family : Delegations)
    {
        if (UFamilyBase* Live = Family.Get(); IsLive(Live))
        {
            OutFamilies.Add(Live);
        }
    }
    return !OutFamilies.IsEmpty();
}

bool UProfessionData::ProfessionPassesRelevancy(ERelevantProfession InRelevantProfessions) const
{
    // With 4 buildings of which 2 are built, the unbuilt-profession case fails while the
    // unbuilt-buildings and built-profession cases both pass. An enumerator without a case falls
    // through to the fatal error, so a new one must be added here.
    switch (InRelevantProfessions)
    {
    case ERelevantProfession::DontCheckMultipliers:
    case ERelevantProfession::CompareToAnyProfession:
        return true;
    case ERelevantProfession::CompareToOnlyUnbuiltProfessions:
        return BuiltBuildings.IsEmpty();
    case ERelevantProfession::CompareToOnlyProfessionsWithUnbuiltBuildings:
        return BuiltBuildings.Num() < Buildings.Num();
    case ERelevantProfession::CompareToOnlyBuiltProfessions:
        return !BuiltBuildings.IsEmpty();
    }
    LowLevelFatalError("Value %d not implemented!", static_cast<int32>(InRelevantProfessions));
    return false;
}

FText UProfessionData::GetProfessionTitle(TSoftClassPtr<UProfessionData> InProfession)
{
    UClass* Loaded = LoadProfessionClass(InProfession);
    return Loaded ? Cast<UProfessionData>(Loaded->GetDefaultObject())->GetTitle() : FText::FromString("Failed to load profession");
}

// The result has one entry per input, null where the reference is unset or fails to load. Unlike
// LoadProfessionClass, the base class is not checked.
TArray<UClass*> UProfessionData::LoadBuildings(const TArray<TSoftClassPtr<UProfessionData>>& InBuildings)
{
    TArray<UClass*> Loaded;
    for (const TSoftClassPtr<UProfessionData>& Building : InBuildings)
    {
        Loaded.Add(Building.IsNull() ? nullptr : Building.LoadSynchronous());
    }
    return Loaded;
}

// An empty filter list means no restriction, not that nothing matches.
bool UProfessionData::AreBuildingsEmptyOrContain(const TArray<UClass*>& InBuildings, UClass* Building)
{
    return InBuildings.IsEmpty() || InBuildings.Contains(Building);
}

// An empty list passes before the profession is looked at, so even a null profession passes then.
// Otherwise only row names are compared; the table in each handle plays no part.
bool UProfessionData::PassesAllowedBuildingID(const TArray<FDataTableRowHandle>& InBuildings, UProfessionData* InProfession, int32 Index)
{
    if (InBuildings.IsEmpty())
    {
        return true;
    }
    if (!IsLive(InProfession) || InProfession->IsBeingDestroyed())
    {
        return false;
    }
    const FName ID = InProfession->GetBuildingID(Index);
    return InBuildings.ContainsByPredicate([ID](const FDataTableRowHandle& Handle) { return Handle.RowName == ID; });
}

// --- Event target ------------------------------------------------------------------------------

UCharacterBase* UProfessionData::GetOverseerOrHeadOfFamilyCallable() const
{
    const ALocationBase* Location = CachedLocation.Get();
    if (!Location || !Location->GameInstance.IsValid())
    {
        return nullptr;
    }
    // A live overseer takes precedence and is returned without asking whether they are at home.
    if (UCharacterBase* Overseer = Character.Get(); IsLive(Overseer))
    {
        return Overseer;
    }
    const auto* Center = Cast<APopulationCenter>(Location);
    const UFamilyBase* Family = Center ? Center->OwnerFamilyBase.Get() : nullptr;
    if (!IsLive(Family))
    {
        return nullptr;
    }
    UCharacterBase* Head = Family->HeadOfFamily.Get();
    UCharacterBase* Regent = Family->Regent.Get();
    // The regent stands in only when the head is live but away and the regent is live too. In all
    // other cases the head is returned as is, possibly null, so callers have to test the result.
    if (IsLive(Head) && !Head->IsAtHome() && IsLive(Regent))
    {
        return Regent;
    }
    return Head;
}

// Each key is added even when its source is missing, with empty text or, for the product, a
// fallback text. Substitution therefore finds the same set of keys in any state.
void UProfessionData::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    const ALocationBase* Location = CachedLocation.Get();
    const UFamilyBase* Family = GetFamily();
    if (!IsLive(Family))
    {
        // Dropping a dying family to null here lets the lines below use a plain pointer test.
        Family = nullptr;
    }
    const UCharacterBase* Head = Family ? Family->HeadOfFamily.Get() : nullptr;
    const UCharacterBase* Overseer = GetOverseerOrHeadOfFamilyCallable();
    CustomTitles.Add("Family", Family ? Family->Surname : FText());
    FText FamilyIcon;
    if (Family && Family->FamilyData)
    {
        FamilyIcon = FText::AsCultureInvariant(GetIconRichText(Family->FamilyData->Icon));
    }
    CustomTitles.Add("FamilyIcon", FamilyIcon);
    CustomTitles.Add("FamilyHead", IsLive(Head) ? Head->GetTitle() : FText());
    CustomTitles.Add("Location", Location ? Location->GetTitle() : FText());
    CustomTitles.Add("Overseer", IsLive(Overseer) ? Overseer->GetTitle() : FText());
    // Printf inserts no digit grouping, so 1200 workers read as 1200 in any culture.
    CustomTitles.Add("Workers", FText::FromString(FString::Printf("%d", Population)));
    UResourceData* Product = nullptr;
    // GetProducedResource fills Product by reference, and the && makes sure that has happened
    // before Product is tested.
    CustomTitles.Add("Product", GetProducedResource(Product) && Product ? Product->GetTitle() : ProducesNothingText.Text);
}
