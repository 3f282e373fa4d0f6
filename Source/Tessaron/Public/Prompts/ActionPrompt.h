#pragma once

#include "CoreMinimal.h"
#include "Prompts/PromptTypes.h"
#include "UObject/Object.h"
#include "ActionPrompt.generated.h"

class UActionPromptManager;
class UFamilyBase;
class UMaterialInterface;
class UTessaron_GameInstance;
class UUserWidget;

// One kind of prompt, made by the action-prompt manager.
UCLASS(Blueprintable)
class UActionPrompt : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EActionPromptType Type = EActionPromptType::Now;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool StartCollapsed = true;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowTargets = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CanBeClicked = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CanClickTargets = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveCharacter = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveFamily = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveResource = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveIncident = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveProfession = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveDelegation = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveDelegationType = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveObjective = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveAlly = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveAlliance = false;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsActive = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsNew = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsUnseen = false;

    UPROPERTY(BlueprintReadOnly, Transient)
    UUserWidget* Widget = nullptr;
    UPROPERTY(BlueprintReadOnly, Transient)
    UActionPromptManager* Manager = nullptr;
    UPROPERTY(BlueprintReadOnly, Transient)
    UFamilyBase* PlayerFamily = nullptr;
    UPROPERTY(BlueprintReadOnly, Transient)
    UTessaron_GameInstance* GameInstance = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* Icon = nullptr;
};
