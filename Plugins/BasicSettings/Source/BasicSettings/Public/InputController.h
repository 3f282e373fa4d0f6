#pragma once

#include "ArrowWidgetTypes.h"
#include "AutoText.h"
#include "CoreMinimal.h"
#include "DisplayDevice.h"
#include "InputCoreTypes.h"
#include "Internationalization/Text.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "PlayerController.h"
#include "SettingsTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

#include <functional>
#include "InputController.generated.h"

class UArrowWidget;
class UAudioComponent;
class UAudioSaving;
class UBaseWidget;
class UBasicSettings_GameInstance;
class UButtonBaseWidget;
class UDirectionalArrowWidget;
class UDragDropOperation;
class UGameplaySaving;
class UHostWidget;
class UInputSaving;
class UMainMenuWidget;
class UPanelWidget;
class URichTextBlockDecorator;
class USoundCue;
class UUserWidget;
class UWidget;

// The player-controller base of the game: start-up, the settings cache and the settings
// operations every screen uses, key binding, music, the main menu and the HUD flag, and the
// widget side: host widgets, widget and object pools, world-anchored widgets, hint arrows and
// a fake drag-and-drop. The start-up waits until the screen host widget has been laid out;
// without a host widget class there is nothing to wait for and it finishes at once.
//
// Pools: game widgets and helper objects are taken from the pools and handed back after use.
// Reuse is by exact class, the most recently pooled widget first. Whatever a pool hands out is
// held only until the controller's next tick, so callers store it in a reflected field.
UCLASS(config = Game)
class AInputController : public APlayerController
{
    GENERATED_BODY()

public:
    AInputController();

    // World-anchored widgets, in registration order (UBaseWidget::SetupBaseWidget).
    UPROPERTY()
    TArray<TWeakObjectPtr<UBaseWidget>> Widgets;

    UPROPERTY()
    bool WasInitialized = false;

    UPROPERTY()
    bool StartedWaiting = false;

    UPROPERTY()
    bool IsLoading = false;

    UPROPERTY()
    TWeakObjectPtr<UBasicSettings_GameInstance> GameInstance;

    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<UMainMenuWidget> MainMenuWidgetClass;

    // The open main menu; null while it is closed.
    UPROPERTY()
    UMainMenuWidget* MainMenuWidget = nullptr;

    UPROPERTY()
    ELanguage CurrentLanguage = ELanguage::English;

    UPROPERTY()
    bool CurrentDayNightCycle = true;

    UPROPERTY()
    float CurrentTooltipDespawnTime = 0.2f;

    UPROPERTY()
    float CurrentTooltipLockTime = 0.5f;

    UPROPERTY()
    bool CurrentTooltipSpawnTimeOverride = false;

    UPROPERTY()
    float CurrentTooltipSpawnTime = 0.2f;

    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<UHostWidget> HostWidgetClass;

    UPROPERTY()
    UHostWidget* HostWidget = nullptr;

    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<UHostWidget> MapHostWidgetClass;

    UPROPERTY()
    UHostWidget* MapHostWidget = nullptr;

    UPROPERTY(Transient)
    int32 PreviousWide = 0;

    UPROPERTY(Transient)
    int32 PreviousTall = 0;

    UPROPERTY(Transient)
    float PreviousScale = 0.f;

    UPROPERTY(Transient)
    float PreviousUIScale = 0.f;

    // The widget waiting for a key; key binding runs while it lives.
    UPROPERTY()
    TWeakObjectPtr<UUserWidget> BindingKeysWidget;

    // Keys held when key capture started; they are not captured until released.
    UPROPERTY()
    TArray<FKey> IgnoredKeys;

    UPROPERTY()
    bool UsingGamepad = false;

    UPROPERTY(EditDefaultsOnly)
    float MouseControlSpeed = 100.f;

    UPROPERTY(Transient)
    FVector2D MouseOffset = FVector2D(0.f, 0.f);

    UPROPERTY()
    EWindowMode LastConfirmedFullscreenMode = EWindowMode::Fullscreen;

    UPROPERTY()
    FIntPoint LastUserConfirmedResolutionSize = FIntPoint(0, 0);

    UPROPERTY()
    bool ShowHud = false;

    UPROPERTY()
    bool HasWantedResolution = false;

    UPROPERTY()
    FIntPoint WantedResolution = FIntPoint(0, 0);

    UPROPERTY()
    EWindowMode WantedMode = EWindowMode::Fullscreen;

    // Music and ambience each alternate between two players, so a new piece fades in while
    // the old one fades out. The primary flag says which player holds the current piece.
    UPROPERTY()
    UAudioComponent* MusicComponent1 = nullptr;

    UPROPERTY()
    UAudioComponent* MusicComponent2 = nullptr;

    UPROPERTY(Transient)
    TWeakObjectPtr<USoundCue> CurrentMusic;

    UPROPERTY(Transient)
    bool IsPlayingMusic = false;

    UPROPERTY(Transient)
    bool IsPlayingPrimaryMusic = false;

    UPROPERTY()
    UAudioComponent* AmbienceComponent1 = nullptr;

    UPROPERTY()
    UAudioComponent* AmbienceComponent2 = nullptr;

    UPROPERTY(Transient)
    TWeakObjectPtr<USoundCue> CurrentAmbience;

    UPROPERTY(Transient)
    bool IsPlayingAmbience = false;

    UPROPERTY(Transient)
    bool IsPlayingPrimaryAmbience = false;

    // What the pools handed out since the last tick; the tick empties it first thing.
    UPROPERTY()
    TArray<UObject*> CurrentlyCreatedObjects;

    UPROPERTY()
    TArray<UObject*> KeepObjectsInMemory;

    // Hint arrows, in creation order.
    UPROPERTY()
    TArray<TWeakObjectPtr<UArrowWidget>> ArrowWidgets;

    // A drag shown without a real mouse drag, and the extra widget shown with it.
    UPROPERTY()
    UDragDropOperation* FakeDragAndDrop = nullptr;

    UPROPERTY()
    UUserWidget* FakeDragDropWidget = nullptr;

    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<UUserWidget> FakeDragDropWidgetClass;

    // Shared by every rich-text block of this controller.
    UPROPERTY()
    TArray<URichTextBlockDecorator*> CreatedDecorators;

    UPROPERTY()
    TMap<EQualityOptionType, int32> LastCustomSettings;

    // Widgets free for reuse, and every widget CreateWidget made (only those may be pooled).
    UPROPERTY()
    TArray<UUserWidget*> WidgetPool;

    UPROPERTY()
    TArray<TWeakObjectPtr<UUserWidget>> CreatedWidgets;

    UPROPERTY(Transient)
    UInputSaving* InputSaving = nullptr;

    UPROPERTY(Transient)
    UAudioSaving* AudioSaving = nullptr;

    UPROPERTY(Transient)
    UGameplaySaving* GameplaySaving = nullptr;

    // Objects free for reuse, and one instance of every class ever asked of the object pool.
    UPROPERTY()
    TArray<UObject*> ObjectPool;

    UPROPERTY()
    TArray<UObject*> ObjectTypes;

    // Start-up and hooks.
    UFUNCTION(BlueprintPure)
    bool IsFullyInitialized() const;

    virtual bool IsGameplayController() const { return false; }
    virtual bool ShowCursor() const { return true; }
    // Loads the settings and starts the game side; false while it cannot (yet) or already ran.
    virtual bool InitializeController();
    // True when a subclass runs a loading phase of its own.
    virtual bool StartLoading() { return false; }
    virtual void FinishInitialization();
    virtual bool ShouldShowHud(bool IgnoreMainMenu) const;
    virtual void OnQualitySettingChanged(EQualityOptionType Setting) {}
    // Lets a subclass change where a gamepad cursor step goes (Position, in viewport pixels).
    virtual void AdjustMouseMove(FVector2D& Position, FVector2D ViewportSize, float Step) {}

    UFUNCTION(BlueprintNativeEvent)
    void OnInitialize();
    UFUNCTION(BlueprintNativeEvent)
    void OnAutoSave();
    UFUNCTION(BlueprintNativeEvent)
    void OnQuickSave();
    UFUNCTION(BlueprintNativeEvent)
    void OnQuickLoad();
    UFUNCTION(BlueprintNativeEvent)
    void OnBack();

    UFUNCTION(BlueprintCallable)
    virtual void ToggleHud();

    // Main menu: opening pauses the game and ends a fake drag-and-drop as cancelled; closing
    // unpauses. With the HUD hidden the menu stays collapsed until the HUD shows again.
    UFUNCTION(BlueprintPure)
    bool IsInMainMenu() const { return MainMenuWidget != nullptr; }
    UFUNCTION(BlueprintCallable)
    void SetMainMenu(bool Enable);
    // False when the open menu's override widget took the Back press (it is closed); else true.
    UFUNCTION(BlueprintCallable)
    bool CheckMainMenuOverrideBack();
    UFUNCTION(BlueprintNativeEvent)
    void OnMainMenu(bool InMainMenu);
    UMainMenuWidget* CreateMainMenuWidget();

    // Widget pool. A reused widget keeps its state (the caller sets it up again) and constructs
    // again when added. Only widgets this controller created are pooled; callers detach them
    // first, since a pooled widget still in the viewport or in a panel is not handed out.
    // (Inside the controller and its subclasses this name hides the engine's factory, which
    // is reached as ::CreateWidget.)
    UFUNCTION(BlueprintCallable)
    UUserWidget* CreateWidget(TSubclassOf<UUserWidget> InClass);
    UFUNCTION(BlueprintCallable)
    void AddWidgetToPool(UUserWidget* InWidget);
    UFUNCTION(BlueprintCallable)
    void RemoveWidgetFromPool(UUserWidget* InWidget);
    // Pools the panel's user widgets through its owning controller, then clears the panel.
    UFUNCTION(BlueprintCallable)
    static void DestroyChildren(UPanelWidget* InParent);
    UFUNCTION(BlueprintCallable)
    UButtonBaseWidget* CreateButtonWidget(TSubclassOf<UButtonBaseWidget> InClass, int32 InIndex, FText InText);

    // Object pool, by exact class. An unusable controller or a missing class is a programming
    // error and fatal. The first request of a class makes its type instance, which is also the
    // first object handed out.
    static UObject* CreateObjectFromPool(AInputController* Controller, UClass* Class);
    static UObject* FindOrCreateObjectType(AInputController* Controller, UClass* Class);
    // No duplicate check: pooling an object twice hands it out twice.
    static void AddObjectToPool(AInputController* Controller, UObject* Object);
    template <typename T> static T* CreateObjectFromPool(AInputController* Controller)
    {
        return static_cast<T*>(CreateObjectFromPool(Controller, T::StaticClass()));
    }

    // World-anchored widgets: RefreshAllWidgets decides again which show, UpdateWidgets places
    // the shown ones; the camera update places them every frame right after the camera moved.
    void RefreshAllWidgets();
    UFUNCTION(BlueprintCallable)
    void UpdateWidgets();
    void UpdateCameraManager(float DeltaSeconds) override;

    // The world ray under a point of the screen host widget's child panel (InAlignment times
    // its size plus InPosition, in its local units).
    UFUNCTION(BlueprintCallable)
    bool GetPositionFromHostWidget(FVector2D InAlignment, FVector2D InPosition, FVector& OutPosition, FVector& OutDirection);

    // Fake drag-and-drop: a new one cancels the running one first; its drag visual follows the
    // mouse every tick.
    UFUNCTION(BlueprintCallable)
    void AddFakeDragDrop(UDragDropOperation* InDragDrop);
    UFUNCTION(BlueprintCallable)
    void DestroyFakeDragDrop(bool Success);
    UFUNCTION(BlueprintPure)
    bool HasFakeDragDrop() const { return FakeDragAndDrop != nullptr; }

    // Hint arrows, placed every tick beside their parent widgets.
    UFUNCTION(BlueprintCallable)
    bool CreateArrowWidget(TSoftClassPtr<UArrowWidget> InClass, FAutoText InTitle, FAutoText InDescription, EArrowWidgetSetting InSetting,
                           FName InOptionalID, UWidget* InParentWidget, FVector2D InAlignment, bool InUseAlignment);
    UFUNCTION(BlueprintCallable)
    bool CreateDirectionalArrowWidget(TSoftClassPtr<UDirectionalArrowWidget> InClass, FName InOptionalID, UWidget* InParentWidget,
                                      UWidget* InSecondaryWidget);
    UFUNCTION(BlueprintCallable)
    void RemoveArrowWidgetByID(FName InID);
    UFUNCTION(BlueprintCallable)
    void RemoveArrowWidgets();
    void UpdateArrowWidgets();

    // The first live widget of exactly the class in this world, with an object reference to
    // InRelatedObject when one is given. The class is never loaded here.
    UFUNCTION(BlueprintCallable)
    UWidget* FindWidgetOfClass(TSoftClassPtr<UWidget> InClass, UObject* InRelatedObject);

    // Live, in a running world and not being destroyed.
    bool IsUsable() const;

    // Adds a widget to the screen (or map) host widget, which is made first when missing.
    // Returns Widget, also when there is no host widget to add it to.
    UFUNCTION(BlueprintCallable)
    UUserWidget* AddToHostWidget(UUserWidget* Widget, int32 zOrder);
    UFUNCTION(BlueprintCallable)
    UUserWidget* AddToMapHostWidget(UUserWidget* Widget, int32 zOrder);
    UHostWidget* CreateHostWidget();
    UHostWidget* CreateMapHostWidget();

    // Input actions; they act only once the start-up has finished. During a key capture Back
    // cancels the capture and the saves do nothing.
    void OnBackPressed();
    void OnQuickSavePressed();
    void OnQuickLoadPressed();
    // The stick moves the cursor; using it also tells whether the player is on the gamepad.
    void OnMoveMouseX(float Value);
    void OnMoveMouseY(float Value);
    // Requests a screenshot with the interface; AcceptScreenshot writes it.
    void OnScreenshotPressed();
    // Writes the pixels as Screenshots/ScreenshotNNNNN.png under the saved folder, with the
    // first free number from 1 to 99999.
    static void AcceptScreenshot(int32 InSizeX, int32 InSizeY, const TArray<FColor>& InImageData);

    // Music and ambience: false when the piece is no sound cue, already current (or, for
    // music, what the game instance plays across levels), or a player is missing.
    // The controller's music ends the game instance's persistent music.
    UFUNCTION(BlueprintCallable)
    bool PlayMusic(TSoftObjectPtr<USoundCue> Music, float FadeIn);
    UFUNCTION(BlueprintCallable)
    bool PlayAmbience(TSoftObjectPtr<USoundCue> Music, float FadeIn);
    UFUNCTION(BlueprintCallable)
    bool StopMusic(float FadeOut);
    UFUNCTION(BlueprintCallable)
    bool StopAmbience(float FadeOut);

    UFUNCTION(BlueprintCallable)
    bool CalculateCameraEndPosition(FVector InOrigin, FVector InDirection, float Height, FVector& OutEnd);

    // Key binding. AnyKey stands for no key throughout.
    UFUNCTION(BlueprintPure)
    FKey FindActionKey(FName ActionName, bool GamepadKey) const;
    UFUNCTION(BlueprintPure)
    FKey FindAxisKey(FName AxisName, float Scale, bool GamepadKey) const;
    UFUNCTION(BlueprintCallable)
    void SetActionKey(FName ActionName, FKey Key, bool GamepadKey);
    UFUNCTION(BlueprintCallable)
    void SetActionKeyIfNotBound(FName ActionName, FKey Key, bool GamepadKey);
    UFUNCTION(BlueprintCallable)
    void SetAxisKey(FName AxisName, FKey Key, float Scale, bool GamepadKey);
    UFUNCTION(BlueprintCallable)
    void SetAxisKeyIfNotBound(FName ActionName, FKey Key, float Scale, bool GamepadKey);
    UFUNCTION(BlueprintPure)
    bool IsKeyboundToActionOrAxis(FKey Key) const;
    UFUNCTION(BlueprintPure)
    bool IsPressingKeyForAction(FName ActionName) const;
    // Key capture by a widget: keys held now are ignored until released.
    UFUNCTION(BlueprintCallable)
    void SetBindingKeys(UUserWidget* Widget, bool Gamepad);
    UFUNCTION(BlueprintCallable)
    void ClearBindingKeys();
    UFUNCTION(BlueprintPure)
    bool IsBindingKeys() const;
    UFUNCTION(BlueprintPure)
    bool GetAllPressed(TArray<FKey>& Keys, bool Gamepad) const;
    UFUNCTION(BlueprintCallable)
    bool GetFirstPressedAction(FKey& Key, bool Gamepad, bool AllowAxis);
    UFUNCTION(BlueprintCallable)
    bool GetFirstPressedAxis(FKey& Key, float& Axis, bool Gamepad, bool SecondaryKey);
    UFUNCTION(BlueprintPure)
    static FText GetKeyDisplayName(FKey Key);
    UFUNCTION(BlueprintPure)
    bool IsPressingGamepadKey(FName ActionName) const;
    UFUNCTION(BlueprintCallable)
    void UpdatePressingGamepadKey(FName ActionName);
    UFUNCTION(BlueprintCallable)
    void SetUsingGamepad(bool UseGamepad, FName ActionName);
    UFUNCTION(BlueprintPure)
    bool GetUsingGamepad() const { return UsingGamepad; }

    UFUNCTION(BlueprintNativeEvent)
    void OnGamepadChanged();

    // Audio.
    UFUNCTION(BlueprintCallable)
    void LoadAudioSettings();
    UFUNCTION(BlueprintCallable)
    void SaveAudioSettings();

    // Gameplay and language.
    UFUNCTION(BlueprintCallable)
    void LoadGameplaySettings();
    UFUNCTION(BlueprintCallable)
    void SaveGameplaySettings();
    UFUNCTION(BlueprintCallable)
    void ResetGameplaySettings();
    UFUNCTION(BlueprintPure)
    bool GetGameplayBooleanSetting(EGameplayOptionType Setting) const;
    UFUNCTION(BlueprintPure)
    float GetGameplayFloatSetting(EGameplayOptionType Setting) const;
    UFUNCTION(BlueprintCallable)
    void SetGameplaySetting(EGameplayOptionType Setting, float FloatValue, bool BoolValue);
    UFUNCTION(BlueprintCallable)
    void SetLanguage(ELanguage Language);

    // Input mappings.
    UFUNCTION(BlueprintCallable)
    void LoadInputSettings();
    UFUNCTION(BlueprintCallable)
    void SaveInputSettings();
    UFUNCTION(BlueprintCallable)
    void ResetInputSettings();

    // Video.
    UFUNCTION(BlueprintCallable)
    void LoadUserSettings();
    UFUNCTION(BlueprintCallable)
    void SaveUserSettings();
    UFUNCTION(BlueprintCallable)
    void ResetUserSettings();
    UFUNCTION(BlueprintPure)
    EWindowMode GetScreenResolution(int32& Wide, int32& Tall) const;
    UFUNCTION(BlueprintCallable)
    void SetFullscreenResolution(int32 Wide, int32 Tall, EWindowMode Mode);
    UFUNCTION(BlueprintPure)
    EWindowMode GetWantedResolution(int32& Wide, int32& Tall) const;
    UFUNCTION(BlueprintCallable)
    void SetWantedResolution(int32 Wide, int32 Tall, EWindowMode Mode);
    UFUNCTION(BlueprintCallable)
    void ConfirmFullscreenResolution();
    UFUNCTION(BlueprintCallable)
    void RevertFullscreenResolution();
    UFUNCTION(BlueprintCallable)
    void GetWindowedResolutions(TArray<FIntPoint>& Resolutions) const;
    UFUNCTION(BlueprintPure)
    float GetResolutionScale() const;
    UFUNCTION(BlueprintCallable)
    void SetResolutionScale(float Scale);
    UFUNCTION(BlueprintPure)
    bool GetVSync() const;
    UFUNCTION(BlueprintCallable)
    void SetVSync(bool Enable);
    UFUNCTION(BlueprintPure)
    float GetFrameRateLimit() const;
    UFUNCTION(BlueprintCallable)
    void SetFrameRateLimit(float Limit);

    // Quality.
    UFUNCTION(BlueprintPure)
    int32 GetQualitySetting(EQualityOptionType Setting) const;
    UFUNCTION(BlueprintCallable)
    void SetQualitySetting(EQualityOptionType Setting, int32 Value);
    UFUNCTION(BlueprintCallable)
    void UpdateLastCustomSettings();
    UFUNCTION(BlueprintCallable)
    void ApplyLastCustomSettings();

    void BeginPlay() override;
    void OnPossess(APawn* InPawn) override;
    void SetupInputComponent() override;
    void PlayerTick(float DeltaTime) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

private:
    // Makes a host widget of Class into Slot at ZOrder of the viewport and tells it the display.
    UHostWidget* MakeHostWidget(const TSoftClassPtr<UHostWidget>& Class, UHostWidget*& Slot, int32 ZOrder);
    // What the host widgets are told: the resolution (the window's size when windowed) and
    // the resolution and interface scales.
    void ReadDisplay(int32& Wide, int32& Tall, EWindowMode& Mode, float& Scale, float& UIScale) const;
    void FollowDisplay();
    // Raises UpdateWidget on each host widget there is.
    void UpdateHostWidgets(int32 Wide, int32 Tall, float Scale, float UIScale);
    void ReleaseControllerWidgets();
    // Ends the running fake drag-and-drop: its visual leaves its parent and it hears of the end.
    void EndFakeDragDrop(bool Success);
    void FollowMouseWithFakeDragVisual();
    // Every live key hint shows its key again (after a binding or the device changed).
    static void RefreshKeyHints();

    // Removes every action and axis mapping that uses the key.
    void UnbindKey(const FKey& Key);
    // Offers every pressed key of the kind, in the engine's order, to Take until it takes one;
    // keys held since the capture started are skipped until released.
    bool TakeFirstPressedKey(bool Gamepad, const std::function<bool(const FKey&)>& Take);
    void MoveMouseByAxis(FName AxisName, float Value, FVector2D Direction);
    // SetFullscreenResolution; false when the resolution and mode were already set.
    bool ChangeFullscreenResolution(int32 Wide, int32 Tall, EWindowMode Mode);
    void ApplyResolution(int32 Wide, int32 Tall, EWindowMode Mode);

    // One of the two sound layers, as references to its fields.
    struct FSoundLayer
    {
        UAudioComponent* Component1;
        UAudioComponent* Component2;
        TWeakObjectPtr<USoundCue>& Current;
        bool& IsPlaying;
        bool& IsPlayingPrimary;

        UAudioComponent* CurrentComponent() const { return IsPlayingPrimary ? Component1 : Component2; }
        UAudioComponent* OtherComponent() const { return IsPlayingPrimary ? Component2 : Component1; }
    };
    FSoundLayer MusicLayer();
    FSoundLayer AmbienceLayer();
    bool PlayOnLayer(FSoundLayer Layer, const TSoftObjectPtr<USoundCue>& Piece, float FadeIn, bool TakeOverPersistentMusic);
    static bool StopLayer(FSoundLayer Layer, float FadeOut);
};
