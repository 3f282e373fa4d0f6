/*
 * Holds the settings that define a kind of delegation as a data asset, edited in the editor and
 * readable but not writable from Blueprint. Beside texts, icons, sounds and display flags it
 * carries three parallel sets of conditions: unprefixed ones, ones for the other character
 * (Other...) and ones for a third (Third...). The class does little work itself: small getters
 * hand out or combine fields, and a static loader turns a soft reference into an asset pointer. A
 * loaded asset is shared by its readers, so the state of a single running delegation does not
 * belong here.
 */
#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "Characters/DelegationTypes.h"
#include "Characters/SkillData.h"
#include "Families/DiplomacyTypes.h"
#include "Families/WarBase.h"
#include "GameplayTagContainer.h"
#include "Locations/LocationTypes.h"
#include "Strategy/StartingRelations.h"
#include "UObject/PrimaryAssetId.h"
#include "DelegationData.generated.h"

// Names alone are enough for these types, because the header uses them only through raw and soft
// pointers. Structs and enums held by value, such as FHouseRelation or EDelegationType, need their
// full definitions and so come from the includes.
class AStateBase;
class UDelegationBase;
class UMaterialInterface;
class USoundCue;
class UTraditionData;
class UWidget;

// One kind of delegation; listed by the asset manager as ("Delegation", the asset's own name).
// The requirements of the sending test and the widget flags are carried here; the code that
// reads them lives with eligibility and with the screens.
UCLASS(BlueprintType)
class UDelegationData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType DelegationAssetType;

    // The class of the running delegation made for this kind.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UDelegationBase> GameplayClass;
    // GetTitle returns this text alone, so the choice between it and NameIfNotPlayer has to be
    // made by the caller.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Name;
    // Shown for delegations that are not the player's; empty falls back to Name.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText NameIfNotPlayer;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EDelegationType DelegationType = EDelegationType::Diplomatic;
    // The initializers here are the class defaults. An asset saves only values that differ from
    // them, so changing a default also changes existing assets that left the field untouched.
    // Values are stored under the property name, so renaming a field loses them unless a redirect
    // is added.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowCancelling = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool HighPriorityDelegation = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IgnoreLocationVisited = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsTwoCharacterDelegation = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsMarriage = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsMarriageProposal = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool TemporaryDisabled = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DelegationSuccess;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DelegationFailure;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool DontShowOtherCharacter = false;
    // A soft pointer stores the asset's path and does not load it. Listing the delegation kinds
    // therefore does not pull every icon, sound and widget into memory, but the target must be
    // loaded before use, and Get returns null until then.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    // The confirmation panel shown before sending.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UWidget> ConfirmWidgetClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<AStateBase> ConfirmState;
    // Days in the target before the day-limit event; below 1 the event comes on the first day
    // there, and a negative value counts the days without end.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DayLimit = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> StartSound;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText SystemLogMessage;
    // Unlike the soft references to other kinds further down, this is a hard reference: loading
    // this asset loads the one it points to, and whatever that one references hard in turn. Null
    // by default.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UDelegationData* DelegationToGroupWith = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool OpenBigCharacterMenu = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AlwaysSendToCastle = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IgnoreOtherBusy = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IgnoreOtherNotHome = false;
    // Leaves GetCheckAtHome unchanged; only the fiefdom-wide flag below takes part in that result.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ShowEnemyList = false;
    // Also switches off the at-home check, since GetCheckAtHome returns false as soon as this is
    // set, whatever IgnoreOtherNotHome says.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ShowAllEnemiesInFiefdom = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowInOwnFiefdom = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowWithFiefdomsInWarWith = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EAllowedFeudalStatus AllowedFeudalStatus = EAllowedFeudalStatus::AnyFeudalStatus;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CanChangeTargetCharacter = false;
    // Kept separately from CanChangeTargetCharacter: setting one does not set the other, so a
    // reader has to look at both.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CanChangeTargetCharacterToRegentOnly = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CheckCanSendInBothWays = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> RequiredResources;
    // Hard references, so the listed traditions load together with this asset, and the property
    // keeps them from being garbage collected while it is alive.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UTraditionData*> RequiredTraditions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UTraditionData*> VisibilityTraditions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EMarriageStatus MarriageStatus = EMarriageStatus::Everyone;
    // Not a neutral default: a new asset starts with adults only, while the marriage, family head
    // and tax conditions around it start open to everyone. The Other and Third age fields begin
    // the same way.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EAllowedAges AllowedAges = EAllowedAges::AdultsOnly;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHeadOfTheFamily HeadOfTheFamilyRequirement = EHeadOfTheFamily::Anyone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ETaxRefusalStatus FamilyTaxPayingStatusRequirement = ETaxRefusalStatus::AnyTaxPayingStatus;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowSameTypeDelegationGoing = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowViceroyHeadOfFamily = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHasWarsRequirement WarsRequirement = EHasWarsRequirement::AnyWarRequirement;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool OnlyOnePerFamily = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FSkillValue> RequiredSkills;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequireTargetHasBurnedLocation = false;
    // Soft, so two kinds can name each other without forcing both to load. It can be compared with
    // another soft pointer by path, with no load needed.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UDelegationData> TargetMustBeInvolvedInDelegation;
    // Has no initializer here, so a new asset gets whatever the struct's own defaults are.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FHouseRelation HouseRelation;
    // Names a row by table and row name. The row is looked up by that name, so renaming it in the
    // table breaks the link without a compile error; an unset handle has no table and finds no
    // row.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FDataTableRowHandle BuildingToBuild;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequirePlayerHasSentMatchingDelegation = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EMarriageStatus OtherMarriageStatus = EMarriageStatus::Everyone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EAllowedAges OtherAllowedAges = EAllowedAges::AdultsOnly;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool OtherWillBeCustodian = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ERequiredGender OtherGenderRequirement = ERequiredGender::AnyGender;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FRequiredRelation> OtherRequiredRelations;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ERequiredBloodRelation OtherBloodRequirement = ERequiredBloodRelation::AnyBloodRelation;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHeadOfTheFamily OtherHeadOfTheFamilyRequirement = EHeadOfTheFamily::Anyone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ShowCharacterInHiddenLocation = false;
    // Empty by default. An empty container passed as the argument makes HasAll true and HasAny
    // false, so the choice of test decides what an unset field means.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer HiddenLocationTags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool HiddenLocationNotInOwnFiefdom = false;
    // The sender's feudal line becomes involved in the delegation.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AddFeudalLineAsInvolvedFamilies = false;
    // On by default, like the flag below it, although AddFeudalLineAsInvolvedFamilies starts off;
    // a new asset thus carries both restrictions until they are cleared.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool DisallowOtherDelegationsThatAddFeudalLine = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool DisallowInvolvedDelegationsThatAddFeudalLine = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsJoinFeudalAssembly = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool DisallowIfAnyoneOnFeudalLineIsInAssembly = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RankElectionRequirement = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EViceroyRequirement ViceroyRequirement = EViceroyRequirement::Anyone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UDelegationData>> OtherDisallowedDelegations;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UTraditionData*> OtherDisallowedTraditions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool OtherHasDefeatedBandints = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UDelegationData>> OtherAllowedDelegations;
    // Days the same sender may not send this kind to the same family again; below 1 no timer.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PerFamilyTimerInDays = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequireTargetInWar = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequireTargetInWarOrNoResources = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> RequireTargetNoResources;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequireThirdPartySelected = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ESimpleRelation RequiredTargetRelationToThirdParty = ESimpleRelation::NoRelationRequirmenent;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CanChangeThirdPerson = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText ThirdPartyDescription;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHeadOfTheFamily ThirdHeadOfTheFamilyRequirement = EHeadOfTheFamily::Anyone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EAllowedAges ThirdAllowedAges = EAllowedAges::AdultsOnly;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EMarriageStatus ThirdMarriageStatus = EMarriageStatus::Everyone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ERequiredGender ThirdGenderRequirement = ERequiredGender::AnyGender;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FRequiredRelation> OtherRelationsToThird;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FRequiredRelation> FirstRelationsToThird;
    // Null unless set, so test it before loading; the same holds for the demand variant below.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UDelegationData> CheckCanSendMediate;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UDelegationData> CheckCanSendDemandMediate;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Name.Text; }
    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }
    // Whether the other must be at home to be a target.
    UFUNCTION(BlueprintPure)
    bool GetCheckAtHome() const { return !IgnoreOtherNotHome && !ShowAllEnemiesInFiefdom; }
    // Static, so it can be called with only a soft reference in hand. The returned raw pointer
    // does not keep the asset alive by itself; code that holds it beyond the call should store it
    // in a UPROPERTY.
    UFUNCTION(BlueprintCallable)
    static UDelegationData* LoadDelegationData(const TSoftObjectPtr<UDelegationData>& DelegationData);

    // The analytics action of a delegation family.
    static FString GetAnalyticsTypeName(EDelegationType Type);
    // Hands back the soft pointer itself without loading the sound, so the caller decides when to
    // load. Not a UFUNCTION, so it is for C++ callers; Blueprint reads the property directly.
    TSoftObjectPtr<USoundCue> GetStartSound() const { return StartSound; }

    // Overrides the base class, which would take the type from the native class name, giving
    // "DelegationData" instead of "Delegation". Since the asset's name is the other half of the
    // id, renaming an asset changes its id, and two assets with the same name in different folders
    // would clash.
    FPrimaryAssetId GetPrimaryAssetId() const override;
};
