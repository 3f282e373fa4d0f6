#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "StateBase.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/ScriptDelegates.h"
#include "Tessaron_StateBase.generated.h"

class AFiefdom;
class ALocationBase;
class AMapManager;
class AProvince;
class AStrategyPlayerController;
class ATessaron_GameState;
class ATraderoute;
class UBuildingDetailsWidget;
class UCaravanBase;
class UCharacterBase;
class UDelegationBase;
class UDelegationData;
class UIncidentBase;
class UObjectiveTechNode;
class UProfessionData;
class UResourceData;
class UTessaron_StateWidget;
class UUnitBase;
class UWarBase;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTessaronStateEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTessaronStateCharacterEvent, UCharacterBase*, HoveredCharacter, UProfessionData*, InProfession);

// The base of every screen of the campaign: it holds the screen's selection context (what the
// player picked on it) and the screen's settings for the camera, the map and the lists. Every
// setter tells the screen's widget, the map and the other state widgets of a change; getters
// of the current selection look through the screens below, so a child screen sees its
// parent's selection.
UCLASS()
class ATessaron_StateBase : public AStateBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool DisableCameraZoom = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool DisableCameraChange = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool DisableMovingCamera = false;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStrategyPlayerController> StrategyController;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ATessaron_GameState> Tessaron_GameState;

    UPROPERTY(SaveGame, BlueprintReadOnly)
    TSoftObjectPtr<ALocationBase> Location;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UProfessionData> Building;
    // The previewed trade route; the state owns the actor.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ATraderoute> Traderoute;
    UPROPERTY(SaveGame, BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> Character;
    // The holders that keep Character selected (see IncreaseCharacterReference).
    UPROPERTY(SaveGame, BlueprintReadOnly)
    TArray<TWeakObjectPtr<UObject>> CharacterReferencingObjects;
    // Travel durations are those of army caravans.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool UseArmyCaravans = false;
    UPROPERTY(SaveGame, BlueprintReadOnly)
    TArray<TWeakObjectPtr<UCharacterBase>> Characters;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> OtherCharacter;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> ThirdCharacter;
    UPROPERTY(BlueprintReadOnly)
    UResourceData* Resource = nullptr;
    UPROPERTY(BlueprintReadOnly)
    UResourceData* OtherResource = nullptr;
    UPROPERTY(BlueprintReadOnly)
    TArray<UResourceData*> Resources;
    // The kind of delegation being prepared, and the running one shown.
    UPROPERTY(BlueprintReadOnly)
    UDelegationData* Delegation = nullptr;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UDelegationBase> DelegationBase;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCaravanBase> CaravanBase;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UIncidentBase> IncidentBase;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UWarBase> WarBase;
    // The two sides of a merge of units between caravans.
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<UUnitBase>> SourceUnits;
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<UUnitBase>> DestinationUnits;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UObjectiveTechNode> Objective;
    // Path length and travel time from the player's fiefdom to Location; all 0 without a path.
    UPROPERTY(BlueprintReadOnly)
    float DistanceToPlayerLocation = 0.f;
    UPROPERTY(BlueprintReadOnly)
    float DurationToPlayerLocation = 0.f;
    UPROPERTY(BlueprintReadOnly)
    int32 DurationMultiplier = 0;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UBuildingDetailsWidget> BuildingWidget;
    UPROPERTY(SaveGame, BlueprintReadOnly)
    int32 BuildingTabIndex = 0;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool AllowLocationAmbientSound = true;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShouldShowMapWidgets = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool AllowMoveUpDown = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool CanSelectRoadPosition = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowProvinces = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool AlwaysShowProvinces = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool CanSelectProvinces = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float InterpolationSpeed = 5.f;
    // The previewed trade route's class; ATraderoute when unset.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSubclassOf<ATraderoute> TradeRouteClass;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowCharacterListTitle = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowEnemyListOnRight = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowDragAndDropCharacters = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowControls = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowDefaultState = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowActionPrompt = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText CharacterListTitle;
    // Every province counts as seen on this screen.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowAllProvincesSeen = false;

    UPROPERTY(BlueprintAssignable)
    FTessaronStateEvent OnCharactersUpdated;
    UPROPERTY(BlueprintAssignable)
    FTessaronStateCharacterEvent OnCharacterHovered;

    // Selects a location and measures the way to it from the player's fiefdom.
    UFUNCTION(BlueprintCallable)
    void SetLocation(ALocationBase* InLocation, bool ForceUpdate);
    UFUNCTION(BlueprintCallable)
    void RemoveLocation();
    UFUNCTION(BlueprintCallable)
    void SetBuilding(UProfessionData* InBuilding, bool ForceUpdate);
    UFUNCTION(BlueprintCallable)
    void SetBuildingTabIndex(int32 InIndex) { BuildingTabIndex = InIndex; }
    UFUNCTION(BlueprintCallable)
    void SetBuildingWidget(UBuildingDetailsWidget* InWidget);
    // Shows a route between two locations; a route already shown stays.
    UFUNCTION(BlueprintCallable)
    void SetTraderoute(ALocationBase* InFrom, ALocationBase* InTo);
    UFUNCTION(BlueprintCallable)
    void SetCharacter(UCharacterBase* InCharacter, bool ForceUpdate);
    UFUNCTION(BlueprintCallable)
    void SetOtherCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void SetThirdCharacter(UCharacterBase* InCharacter);
    // With OnlyOneOfEachFamily, one character per Normal family: its head, else its oldest.
    UFUNCTION(BlueprintCallable)
    void SetCharacters(const TArray<UCharacterBase*>& InCharacters, bool OnlyOneOfEachFamily);
    UFUNCTION(BlueprintCallable)
    void AddCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void RemoveCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void ResetCharacters() { Characters.Empty(); }
    UFUNCTION(BlueprintCallable)
    void SetHoveredCharacter(UCharacterBase* InCharacter, UProfessionData* InProfession);
    UFUNCTION(BlueprintCallable)
    void SetResource(UResourceData* InResource);
    UFUNCTION(BlueprintCallable)
    void SetOtherResource(UResourceData* InResource);
    UFUNCTION(BlueprintCallable)
    void AddResource(UResourceData* InResource);
    UFUNCTION(BlueprintCallable)
    void RemoveResource(UResourceData* InResource);
    UFUNCTION(BlueprintCallable)
    void SetDelegation(UDelegationData* InDelegation);
    UFUNCTION(BlueprintCallable)
    void SetDelegationBase(UDelegationBase* InDelegation, bool ForceUpdate);
    UFUNCTION(BlueprintCallable)
    void SetCaravan(UCaravanBase* InCaravan);
    UFUNCTION(BlueprintCallable)
    void SetObjective(UObjectiveTechNode* InNode);
    UFUNCTION(BlueprintCallable)
    void SetIncident(UIncidentBase* InIncident);
    UFUNCTION(BlueprintCallable)
    void SetWarBase(UWarBase* InWarBase);
    // Only positive factors are taken.
    UFUNCTION(BlueprintCallable)
    void SetDurationMultiplier(int32 InDuration);
    UFUNCTION(BlueprintCallable)
    void SetCaravanVisualizersVisibility(bool Visible);
    UFUNCTION(BlueprintCallable)
    void AddMergeUnit(UUnitBase* InUnit, bool InDestination);
    UFUNCTION(BlueprintCallable)
    void RemoveMergeUnit(UUnitBase* InUnit, bool InDestination);
    UFUNCTION(BlueprintCallable)
    void SetMergeUnitsFromCaravan(UCaravanBase* InCaravan, bool InDestination);
    // Moves the units of both merge lists into their caravans under their leaders.
    UFUNCTION(BlueprintCallable)
    bool MergeUnits();
    // Counts the holders of the selected character; the last one to let go clears it.
    UFUNCTION(BlueprintCallable)
    bool IncreaseCharacterReference(UObject* InObject, bool InIncrease);

    UFUNCTION(BlueprintCallable)
    ALocationBase* GetCurrentLocation() const;
    UFUNCTION(BlueprintCallable)
    UProfessionData* GetCurrentBuilding() const;
    UFUNCTION(BlueprintCallable)
    UCharacterBase* GetCurrentCharacter() const;
    // Destroyed characters come back as null.
    UFUNCTION(BlueprintPure)
    TArray<UCharacterBase*> GetCharacters() const;
    UFUNCTION(BlueprintCallable)
    UBuildingDetailsWidget* GetBuildingWidget() const;
    UFUNCTION(BlueprintPure)
    float GetOneWayDuration() const { return DurationMultiplier * DurationToPlayerLocation; }
    UFUNCTION(BlueprintPure)
    float GetOneWayDurationNoMultiplier() const { return DurationToPlayerLocation; }
    UFUNCTION(BlueprintPure)
    float GetTwoWayDuration() const { return DurationMultiplier * DurationToPlayerLocation * 2.f; }
    UFUNCTION(BlueprintPure)
    float GetTwoWayDurationNoMultiplier() const { return DurationToPlayerLocation * 2.f; }
    UFUNCTION(BlueprintCallable)
    bool GetMergeUnits(bool InDestination, TArray<UUnitBase*>& OutUnits) const;
    // Entries that are not live characters: army units (destroyed entries count as well).
    UFUNCTION(BlueprintPure)
    int32 GetMergeArmyUnitNum(bool InDestination) const;
    UFUNCTION(BlueprintCallable)
    UUnitBase* GetMergeLeader(bool InDestination) const;
    UFUNCTION(BlueprintCallable)
    int32 CalculateMergeArmyMaxSize(bool InDestination) const;
    // True while this screen is current and the event manager chooses for the player.
    UFUNCTION(BlueprintCallable)
    bool CheckAutoclickButton() const;

    // The own Location only, without looking at the parents.
    ALocationBase* GetLocation() const;
    UDelegationData* GetDelegation() const { return Delegation; }
    UDelegationBase* GetDelegationBase() const;
    // The leader of a merge list: its first character, or the first later one that leads the
    // caravan it travels with.
    static UCharacterBase* FindMergeLeader(const TArray<TWeakObjectPtr<UUnitBase>>& Units, TArray<UCaravanBase*>& OutCaravans,
                                           TArray<UCharacterBase*>& OutCharacters);

    UFUNCTION(BlueprintNativeEvent)
    void OnCharacterChanged();
    // True when the screen handled the click itself.
    UFUNCTION(BlueprintNativeEvent)
    bool OnClickedOnLocation(ALocationBase* InLocation);
    UFUNCTION(BlueprintNativeEvent)
    void OnProvinceClicked(AProvince* InProvince);
    UFUNCTION(BlueprintNativeEvent)
    void OnResourceClicked(UResourceData* InResource);
    UFUNCTION(BlueprintNativeEvent)
    void OnRoadClicked(ALocationBase* InStart, ALocationBase* InEnd, float InDistance, FVector InPosition);
    UFUNCTION(BlueprintNativeEvent)
    bool OverrideRightMouse(bool Pressed);
    // True when the screen handled the time key itself.
    UFUNCTION(BlueprintNativeEvent)
    bool OnTimeControls(ECastrelTimeMode InTime);
    virtual bool OnTimeControls_Implementation(ECastrelTimeMode InTime) { return false; }
    // The province the map treats as selected on this screen.
    UFUNCTION(BlueprintNativeEvent)
    AProvince* OverrideSelectedProvince(AProvince* InProvince);
    UFUNCTION(BlueprintNativeEvent)
    bool CanSelectProvince(AProvince* InProvince);
    // How a province this screen lets the player pick is drawn; InState is what the map would show.
    UFUNCTION(BlueprintNativeEvent)
    EProvinceState OverrideProvinceState(AProvince* InProvince, EProvinceState InState, bool InSelected);
    // True when the screen takes the character dragged onto the fiefdom (or dropped, with InDropped).
    UFUNCTION(BlueprintNativeEvent)
    bool CheckCharacterDragAndDrop(AFiefdom* InFiefdom, UCharacterBase* InCharacter, bool InDropped);

    void SetupState(AVerdanholmStates_GameState* InGameState) override;
    void Deactivate() override;
    void OnWidgetCreated() override;

    // Keys and clicks the strategy controller offers the current screen first; true consumes them.
    virtual void SpacePressed();
    virtual bool ConfirmPressed();
    virtual bool MouseLeftPressed(FVector Origin, FVector Direction) { return false; }
    virtual bool MouseLeftReleased(FVector Origin, FVector Direction) { return false; }
    virtual bool MouseRightPressed() { return false; }
    virtual bool MouseRightReleased() { return false; }

protected:
    UTessaron_StateWidget* GetStateWidget() const;
    // The notifications of a change: the map's province overlay, the state widgets, the world
    // widgets' positions and the map's active selection.
    void RedrawMap() const;
    void RefreshStateWidgets() const;
    void UpdateWidgetPositions() const;
    void UpdateActiveSelection() const;
    // The strategy controller's map manager and the player's fiefdom.
    virtual AMapManager* GetMapManager() const;
    virtual AFiefdom* GetPlayerFiefdom() const;

private:
    void RemoveTraderoute();
    TArray<TWeakObjectPtr<UUnitBase>>& MergeList(bool InDestination) { return InDestination ? DestinationUnits : SourceUnits; }
    const TArray<TWeakObjectPtr<UUnitBase>>& MergeList(bool InDestination) const { return InDestination ? DestinationUnits : SourceUnits; }
};
