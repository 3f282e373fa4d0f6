#pragma once

#include "CoreMinimal.h"
#include "Characters/UnitBase.h"
#include "Internationalization/Text.h"
#include "PIL_PortraitPiece.h"
#include "Strategy/StrategyTypes.h"
#include "CharacterBase.generated.h"

class AHiddenLocation;
class UDelegationBase;
class ANodeBase;
class UCharacterData;
class UMaterialInterface;
class UDelegationData;
class UProfessionData;
class UTessaron_GameInstance;
class UTextureRenderTarget2D;

// A character of the campaign. For now it holds what its portrait icon needs: the four chosen
// portrait pieces, the render target the icon is drawn into and the dates its age comes from,
// and the daily steps and queries the campaign calls, which the character subsystem fills.
UCLASS(Blueprintable)
class UCharacterBase : public UUnitBase
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> HeadPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> BodyPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> HatHairPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> BackgroundPiece;

    // The rendered portrait; made again after a load.
    UPROPERTY(Transient)
    UTextureRenderTarget2D* SavedIcon = nullptr;

    // The data the character was made from.
    UPROPERTY(SaveGame)
    UCharacterData* CharacterData = nullptr;
    // A character made outside the family's generation (an incident army's leader): it leaves no
    // trace among the dead.
    UPROPERTY(SaveGame)
    bool TemporaryCharacter = false;
    // Where the character stands.
    UPROPERTY(SaveGame)
    TSoftObjectPtr<ANodeBase> CurrentNode;
    // The icon of the caravans the character travels with alone.
    UPROPERTY(Transient)
    UMaterialInterface* CaravanIcon = nullptr;
    // The delegation the character leads, or none.
    UPROPERTY(SaveGame)
    TWeakObjectPtr<UDelegationBase> Delegation;

    UPROPERTY(SaveGame)
    FTessaronDate Birthday;
    UPROPERTY(SaveGame)
    bool Dead = false;
    // The campaign day of death.
    UPROPERTY(SaveGame)
    int32 DeathDay = 0;

    // When set, the next request for the icon rebuilds it.
    UPROPERTY(SaveGame)
    bool ForceIconUpdate = false;

    // Whole years from the birthday to the day of death; the living are 0 until the campaign
    // clock exists.
    UFUNCTION(BlueprintPure)
    int32 GetAgeCallable() const;

    // Native: the engine's text genders are not a reflected enum.
    ETextGender Gender = ETextGender::Masculine;

    // The largest number of units the character can lead as an army.
    UFUNCTION(BlueprintNativeEvent)
    int32 CalculateArmyMaxSize() const;

    // The first daily step, before the day is announced: birthday, age group, portrait and the
    // day of a delegation the character leads.
    UFUNCTION(BlueprintCallable)
    virtual void RunDailyUpdate(bool NewDay) {}
    // The second daily step, after the day is announced.
    UFUNCTION(BlueprintCallable)
    virtual void DailyUpdate() {}

    UFUNCTION(BlueprintPure)
    virtual bool IsAtHome() const { return false; }
    // The building the character oversees, or none.
    UFUNCTION(BlueprintPure)
    virtual UProfessionData* GetAssignedBuilding() const { return nullptr; }

    // Starts a delegation of the character to the hidden location when it may go; none when refused.
    UFUNCTION(BlueprintCallable)
    virtual UDelegationBase* SendDelegationToHiddenLocation(AHiddenLocation* InLocation, UDelegationData* InDelegation, bool TriggerStartEvent)
    {
        return nullptr;
    }

    // The set-up after creation. The base takes the data, birthday and gender and joins the
    // family; the character subsystem builds the rest.
    virtual void InitializeCharacter(UTessaron_GameInstance* GameInstance, UCharacterData* InCharacterData, UFamilyBase* InFamily,
                                     int32 InBirthday, ETextGender InGender, bool InRandomizeSkills);
    // Leaves node, building, relations and delegations when the character is discarded.
    virtual void CleanUpOnDelete() {}

    // Makes SavedIcon once: a render target owned by the character with four 8-bit channels,
    // cleared to opaque black, of the full portrait size.
    void CreateSavedIcon();
};
