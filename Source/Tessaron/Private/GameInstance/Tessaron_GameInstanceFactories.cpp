/*
 * Creates the strategy game's families, characters, companions, military units, caravans and log
 * records. Most factories check their input, build or reuse an object, enter it in a list of the
 * game instance and only then run its set-up. Root-set membership keeps the long-lived objects
 * from the garbage collector until the registry code clears them. Caravans take another path:
 * CreateCaravan hands out a spare from CaravanPool or a new object, and the CreateCaravanFor
 * functions register it through AddCaravan before they fill it. Unusable input mostly gives null,
 * while a missing controller during caravan creation stops the program.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/MilitaryUnitData.h"
#include "Characters/CompanionBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/TessaronObjectNames.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"
#include "MaterialInterface.h"

namespace
{
// The controller's list takes an entry for every call, duplicates included. A missing controller
// ends the program, so callers that prefer a null result have to test it first, as CreateCharacter
// does.
void KeepInController(AInputController* Controller, UObject* Object)
{
    if (!IsValid(Controller))
    {
        LowLevelFatalError("No controller!");
    }
    Controller->CurrentlyCreatedObjects.Add(Object);
}

// Falls back to "Unknown" when there is no family or the family has no data, so a readable object
// name can still be put together.
FString FamilyPartOfCharacterName(const UFamilyBase* Family)
{
    return Family && Family->FamilyData ? TessaronObjectNames::FamilyPartOfDataName(Family->FamilyData->GetName()) : FString("Unknown");
}
} // namespace

UFamilyBase* UTessaron_GameInstance::CreateFamily(AInputController* InController, UFamilyData* FamilyData)
{
    if (!IsValid(FamilyData))
    {
        return nullptr;
    }
    // One family per data asset: a repeated call returns the listed family and neither creates nor
    // initializes anything, whatever controller is passed.
    if (UFamilyBase* Existing = FindFamily(FamilyData))
    {
        return Existing;
    }
    UFamilyBase* Family = UFamilyBase::CreateFamilyObject(this, InController, FamilyData);
    if (!Family)
    {
        return nullptr;
    }
    // Listed and rooted before Initialize, so set-up code that walks Families already sees the new
    // family and a garbage collection during the set-up cannot take it. ClearFamilies undoes both.
    Families.Add(Family);
    Family->AddToRoot();
    Family->Initialize(this, FamilyData);
    return Family;
}

// Picks the first loaded family data of the wanted type and leaves the rest to CreateFamily, so
// asking again while that data still comes first returns the same family. Normal is refused
// because many families share that type and the first match would be arbitrary.
UFamilyBase* UTessaron_GameInstance::CreateFamilyOfType(AInputController* InController, EFamilyType InType)
{
    if (InType == EFamilyType::Normal)
    {
        LowLevelFatalError("Don't use CreateFamilyType for regular families. Use CreateFamily instead!");
    }
    // The loaded family data in the asset manager's order.
    TArray<UObject*> Loaded;
    // Only data already in memory is searched. Without an asset manager the list stays empty and
    // the function ends in null.
    if (const UAssetManager* Manager = UAssetManager::GetIfValid())
    {
        Manager->GetPrimaryAssetObjectList(UFamilyData::FamilyAssetType, Loaded);
    }
    for (UObject* Object : Loaded)
    {
        auto* FamilyData = Cast<UFamilyData>(Object);
        if (FamilyData && FamilyData->FamilyType == InType)
        {
            return CreateFamily(InController, FamilyData);
        }
    }
    return nullptr;
}

// Builds a character from its data, or returns the living one for a designer-made character. That
// lookup comes before the controller test, so an existing character can be fetched without a
// controller. InFamily goes on to InitializeCharacter just as it was given, null included.
UCharacterBase* UTessaron_GameInstance::CreateCharacter(UCharacterData* CharacterData, AInputController* InController, const FString& FirstName,
                                                        UFamilyBase* InFamily, int32 InBirthday, ETextGender InGender, bool RandomizeSkills)
{
    if (!IsValid(CharacterData))
    {
        return nullptr;
    }
    // Either source of a family is enough: the argument may be null as long as the data refers to
    // a live one.
    if (!IsValid(InFamily) && !IsValid(CharacterData->Family.Get()))
    {
        return nullptr;
    }
    // A designer-made character exists once.
    if (CharacterData->CustomCharacterType != ECustomCharacterType::None)
    {
        if (UCharacterBase* Existing = FindCustomCharacter(CharacterData))
        {
            return Existing;
        }
    }
    if (!IsValid(InController))
    {
        return nullptr;
    }
    // Blocks until the class is loaded. The class comes from data, so it is checked against
    // UCharacterBase before NewObject may rely on it.
    UClass* GameplayClass = CharacterData->GameplayClass.LoadSynchronous();
    if (!GameplayClass || !GameplayClass->IsChildOf(UCharacterBase::StaticClass()))
    {
        return nullptr;
    }
    UCharacterBase* Character = NewObject<UCharacterBase>(this, GameplayClass);
    KeepInController(InController, Character);
    // Without a first name the data's own name, cut before its id, is used. For "Anna" and no
    // InFamily the text handed on is "Anna_Unknown", even when the data has a family of its own.
    const FString Readable = FirstName.IsEmpty() ? TessaronObjectNames::CutBeforeId(CharacterData->GetName()) : FirstName;
    TessaronObjectNames::GiveIdName(Character, Readable + "_" + FamilyPartOfCharacterName(IsValid(InFamily) ? InFamily : nullptr));

    Characters.Add(Character);
    Character->AddToRoot();
    const FText GivenName = FText::FromString(FirstName);
    // Set before the set-up so that InitializeCharacter already runs with the given name; the
    // second call below puts it back if the set-up replaced it.
    if (!FirstName.IsEmpty())
    {
        Character->SetName(GivenName, true);
    }
    Character->InitializeCharacter(this, CharacterData, InFamily, InBirthday, InGender, RandomizeSkills);
    // The set-up may choose a name of its own; a given one wins.
    if (!FirstName.IsEmpty())
    {
        Character->SetName(GivenName, true);
    }
    return Character;
}

// Returns the family's character template when it has one that loads, otherwise fresh data
// initialized from the arguments. New tells the two apart: false means shared data that other
// characters of the family may use too, true means data made for this call. On a null result New
// is left untouched.
UCharacterData* UTessaron_GameInstance::CreateCharacterData(const TSoftClassPtr<UCharacterBase>& InCharacterBase, UFamilyBase* InFamily,
                                                            ETextGender InGender, int32 InBirthday, bool& New)
{
    if (InCharacterBase.IsNull() || !IsValid(InFamily))
    {
        return nullptr;
    }
    if (InFamily->FamilyData && !InFamily->FamilyData->CharacterTemplate.IsNull())
    {
        if (UCharacterData* Template = InFamily->FamilyData->CharacterTemplate.LoadSynchronous())
        {
            New = false;
            return Template;
        }
    }
    // The new data lives in the same outer as the family object, and DynamicCharacters records it
    // until ClearCharacters.
    UCharacterData* Data = NewObject<UCharacterData>(InFamily->GetOuter());
    DynamicCharacters.Add(Data);
    New = true;
    Data->Initialize(InCharacterBase, InFamily, InGender, InBirthday);
    return Data;
}

// Unlike CreateCharacter, this accepts no missing family. The companion is rooted and listed
// before its set-up runs, and ClearCompanions later unbinds and releases it.
UCompanionBase* UTessaron_GameInstance::CreateCompanion(UCompanionData* CompanionData, UFamilyBase* Family)
{
    if (!IsValid(CompanionData) || !IsValid(Family))
    {
        return nullptr;
    }
    UCompanionBase* Companion = UCompanionBase::CreateCompanion(this, CompanionData, Family);
    if (!Companion)
    {
        return nullptr;
    }
    Companion->AddToRoot();
    Companions.Add(Companion);
    Companion->InitializeFromData(this, CompanionData, Family);
    return Companion;
}

// The family is not part of the construction here; it reaches the unit only through
// InitializeFromData, so the unit should not be used before that call.
UMilitaryUnitBase* UTessaron_GameInstance::CreateMilitaryUnit(UMilitaryUnitData* MilitaryUnitData, UFamilyBase* Family)
{
    if (!IsValid(MilitaryUnitData) || !IsValid(Family))
    {
        return nullptr;
    }
    UMilitaryUnitBase* Unit = UMilitaryUnitBase::CreateMilitaryUnit(this, MilitaryUnitData);
    if (!Unit)
    {
        return nullptr;
    }
    Unit->AddToRoot();
    MilitaryUnits.Add(Unit);
    Unit->InitializeFromData(this, MilitaryUnitData, Family);
    return Unit;
}

// Hands out an initialized caravan that is not yet in Caravans; the caller registers it with
// AddCaravan. Start node, game instance and family must all be valid and the family must supply a
// caravan class, otherwise the result is null and the pool stays as it was.
UCaravanBase* UTessaron_GameInstance::CreateCaravan(ANodeBase* StartNode, UTessaron_GameInstance* GameInstance, UFamilyBase* Family)
{
    if (!IsValid(StartNode) || !IsValid(GameInstance) || !IsValid(Family))
    {
        return nullptr;
    }
    UClass* CaravanClass = Family->GetCaravanClass();
    if (!CaravanClass)
    {
        return nullptr;
    }
    AInputController* Controller = StartNode->StrategyController.Get();
    UCaravanBase* Caravan = nullptr;
    TArray<UCaravanBase*>& Pool = GameInstance->CaravanPool;
    // Walking from the end keeps the remaining indexes right when an entry is removed. Spares that
    // have died are dropped on the way, and a chosen spare leaves the pool so that it cannot be
    // handed out twice.
    for (int32 Index = Pool.Num() - 1; Index >= 0; --Index)
    {
        UCaravanBase* Spare = Pool[Index];
        if (!IsValid(Spare))
        {
            Pool.RemoveAt(Index);
            continue;
        }
        // Reuse by exact class: a subclass may carry state its parent's set-up does not reset.
        if (Spare->GetClass() == CaravanClass)
        {
            Pool.RemoveAt(Index);
            Caravan = Spare;
            break;
        }
    }
    if (!Caravan)
    {
        // Tested before NewObject because the controller becomes the outer of the new caravan. A
        // reused caravan meets the same test in KeepInController.
        if (!IsValid(Controller))
        {
            LowLevelFatalError("No controller!");
        }
        Caravan = NewObject<UCaravanBase>(Controller, CaravanClass);
    }
    // A reused caravan goes in again: the list may hold one caravan several times.
    KeepInController(Controller, Caravan);
    TessaronObjectNames::GiveIdName(Caravan, "Caravan_" + TessaronObjectNames::CutBeforeId(Family->GetName()));
    // DestroyCaravan puts a caravan into the pool without resetting it, so this call is what
    // prepares a reused one for its new family and start node.
    Caravan->Initialize(StartNode, GameInstance, Family);
    return Caravan;
}

// Stocks the pool ahead of time. The caravan is neither initialized nor rooted here; CreateCaravan
// does the set-up when it takes the spare, and only for a family whose caravan class is exactly
// the same.
void UTessaron_GameInstance::CreatePooledCaravan(AInputController* Controller, UTessaron_GameInstance* GameInstance, UFamilyBase* Family)
{
    if (!IsValid(GameInstance) || !IsValid(Family))
    {
        return;
    }
    UClass* CaravanClass = Family->GetCaravanClass();
    if (!CaravanClass)
    {
        return;
    }
    if (!IsValid(Controller))
    {
        LowLevelFatalError("No controller!");
    }
    UCaravanBase* Caravan = NewObject<UCaravanBase>(Controller, CaravanClass);
    KeepInController(Controller, Caravan);
    if (Caravan)
    {
        GameInstance->CaravanPool.Add(Caravan);
    }
}

UCaravanBase* UTessaron_GameInstance::CreateCaravanForProfession(ANodeBase* StartNode, UFamilyBase* InFamily)
{
    UCaravanBase* Caravan = CreateCaravan(StartNode, this, InFamily);
    if (!Caravan)
    {
        return nullptr;
    }
    AddCaravan(Caravan);
    Caravan->SetCaravanType(ECaravanType::Profession);
    return Caravan;
}

// An empty resource list is turned away before CreateCaravan runs, so no spare is taken from the
// pool for a caravan that would carry nothing.
UCaravanBase* UTessaron_GameInstance::CreateCaravanForResources(ANodeBase* StartNode, UFamilyBase* InFamily, const TArray<FResourceValue>& Resources)
{
    if (Resources.IsEmpty())
    {
        return nullptr;
    }
    UCaravanBase* Caravan = CreateCaravan(StartNode, this, InFamily);
    if (!Caravan)
    {
        return nullptr;
    }
    AddCaravan(Caravan);
    Caravan->SetCaravanType(ECaravanType::Resource);
    for (const FResourceValue& Entry : Resources)
    {
        Caravan->AddResource(Entry.Resource, Entry.Value, 1.f, false, true);
    }
    return Caravan;
}

// Works like CreateCaravanForResources, but the caravan shows the family's icon and surname.
// InFamily can be read without a test of its own, since CreateCaravan returns null for an invalid
// family.
UCaravanBase* UTessaron_GameInstance::CreateCaravanForTaxes(ANodeBase* StartNode, UFamilyBase* InFamily, const TArray<FResourceValue>& Resources)
{
    if (Resources.IsEmpty())
    {
        return nullptr;
    }
    UCaravanBase* Caravan = CreateCaravan(StartNode, this, InFamily);
    if (!Caravan)
    {
        return nullptr;
    }
    AddCaravan(Caravan);
    Caravan->SetCaravanType(ECaravanType::Taxes);
    Caravan->SetIcon(InFamily->FamilyData ? InFamily->FamilyData->Icon.Get() : nullptr);
    Caravan->SetTitle(InFamily->Surname);
    for (const FResourceValue& Entry : Resources)
    {
        Caravan->AddResource(Entry.Resource, Entry.Value, 1.f, false, true);
    }
    return Caravan;
}

// Start node and family come from the character. If either is missing, CreateCaravan returns null
// and the character stays where it is.
UCaravanBase* UTessaron_GameInstance::CreateCaravanForCharacter(UCharacterBase* InCharacter)
{
    if (!IsValid(InCharacter))
    {
        return nullptr;
    }
    UCaravanBase* Caravan = CreateCaravan(InCharacter->CurrentNode.Get(), this, InCharacter->GetFamily());
    if (!Caravan)
    {
        return nullptr;
    }
    AddCaravan(Caravan);
    Caravan->SetTitle(InCharacter->GetTitle());
    Caravan->SetIcon(InCharacter->CaravanIcon);
    Caravan->SetCaravanType(ECaravanType::Character);
    InCharacter->AddToCaravan(Caravan, true);
    return Caravan;
}

// The first unit and the first character must be valid, as the first unit decides the army's
// family and icon. Later entries in both lists may be invalid and are skipped in the loops.
UCaravanBase* UTessaron_GameInstance::CreateCaravanForArmy(ANodeBase* StartNode, const TArray<UCharacterBase*>& InCharacters,
                                                           const TArray<UMilitaryUnitBase*>& InUnits, UMaterialInterface* InOverrideFamilyIcon)
{
    if (InUnits.IsEmpty() || !IsValid(InUnits[0]) || InCharacters.IsEmpty() || !IsValid(InCharacters[0]))
    {
        return nullptr;
    }
    UFamilyBase* Family = InUnits[0]->GetFamily();
    if (!Family)
    {
        LowLevelFatalError("No family!");
    }
    UCaravanBase* Caravan = CreateCaravan(StartNode, this, Family);
    if (!Caravan)
    {
        return nullptr;
    }
    AddCaravan(Caravan);
    Caravan->SetCaravanType(ECaravanType::Army);
    Caravan->OverrideFamilyIcon = InOverrideFamilyIcon;
    for (UCharacterBase* Character : InCharacters)
    {
        if (IsValid(Character))
        {
            Character->AddToCaravan(Caravan, true);
        }
    }
    for (UMilitaryUnitBase* Unit : InUnits)
    {
        if (IsValid(Unit))
        {
            Unit->AddToCaravan(Caravan, true);
        }
    }
    // A unit without an icon leaves the caravan's icon as it is instead of clearing it.
    if (UMaterialInterface* Icon = InUnits[0]->GetIcon())
    {
        Caravan->SetIcon(Icon);
    }
    // Localizable, so that content names its armies in the player's language.
    Caravan->SetTitle(NSLOCTEXT("Caravans", "ArmyTitle", "Army (NOT LOCALIZED)"));
    // Follows the joining of the members and the setting of icon and title, so the visualizer is
    // updated from the finished army. The fiefdom hears of it last for the same reason.
    Caravan->UpdateVisualizer();
    if (AFiefdom* Fiefdom = Family->Fiefdom.Get())
    {
        Fiefdom->OnCreatedSiegeDefenderArmy();
    }
    return Caravan;
}

// The first character supplies the start node and the family for the whole group; the others join
// without their own node or family being compared.
UCaravanBase* UTessaron_GameInstance::CreateCaravanForCharacters(const TArray<UCharacterBase*>& InCharacters)
{
    if (InCharacters.IsEmpty() || !IsValid(InCharacters[0]))
    {
        return nullptr;
    }
    UCaravanBase* Caravan = CreateCaravan(InCharacters[0]->CurrentNode.Get(), this, InCharacters[0]->GetFamily());
    if (!Caravan)
    {
        return nullptr;
    }
    AddCaravan(Caravan);
    Caravan->SetCaravanType(ECaravanType::Character);
    for (UCharacterBase* Character : InCharacters)
    {
        if (IsValid(Character))
        {
            Character->AddToCaravan(Caravan, true);
        }
    }
    return Caravan;
}

// Gives the delegation a caravan to travel with. When its character is already in one, that
// caravan is reused as it stands and nothing is created or registered.
UCaravanBase* UTessaron_GameInstance::CreateCaravanForDelegation(UDelegationBase* InDelegation)
{
    if (!IsValid(InDelegation))
    {
        return nullptr;
    }
    const UCharacterBase* Character = InDelegation->CharacterBase.Get();
    if (UCaravanBase* Travelling = Character ? Character->Caravan.Get() : nullptr)
    {
        InDelegation->SetCaravan(Travelling);
        return Travelling;
    }
    UCaravanBase* Caravan = CreateCaravan(InDelegation->CurrentNode.Get(), this, InDelegation->FamilyBase.Get());
    if (!Caravan)
    {
        return nullptr;
    }
    AddCaravan(Caravan);
    // Caravan and delegation refer to each other, so both sides are set together.
    Caravan->SetDelegation(InDelegation);
    InDelegation->SetCaravan(Caravan);
    if (InDelegation->IsPlayerDelegation())
    {
        Caravan->ZoomCameraToCaravan();
    }
    return Caravan;
}

// The record has the game instance as its outer but is neither rooted nor listed here, so the
// caller has to store it to keep it alive.
UTimelineLogData* UTessaron_GameInstance::CreateTimelineLogData(ETimelineLogCategory Category, const FAutoText& Description,
                                                                ALocationBase* Location, FTessaronDate StartDate, FTessaronDate EndDate)
{
    UTimelineLogData* Record = NewObject<UTimelineLogData>(this);
    Record->Category = Category;
    Record->Description = Description;
    Record->Location = Location;
    Record->StartDate = StartDate;
    Record->EndDate = EndDate;
    return Record;
}
