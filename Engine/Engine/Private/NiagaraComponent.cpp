/*
 * Holds the state of an effect component: its asset, its active and paused flags, a count of
 * activations and named parameters. The FName setters forward to the string setters, so both
 * routes fill the same maps that the getters read. Starting goes through Activate, which
 * ResetSystem and SetAsset also reach. The two spawn functions at the end create a component, give
 * it its asset and transform, and only then activate it if asked.
 */
#include "NiagaraComponent.h"

#include "Actor.h"
#include "World.h"

UNiagaraComponent::UNiagaraComponent()
{
    bAutoActivate = true;
}

UObject* UNiagaraComponent::GetFXSystemAsset() const
{
    return Asset;
}

void UNiagaraComponent::SetFloatParameter(FName ParameterName, float Param)
{
    SetNiagaraVariableFloat(ParameterName.ToString(), Param);
}

void UNiagaraComponent::SetVectorParameter(FName ParameterName, FVector Param)
{
    SetNiagaraVariableVec3(ParameterName.ToString(), Param);
}

void UNiagaraComponent::SetColorParameter(FName ParameterName, FLinearColor Param)
{
    SetNiagaraVariableLinearColor(ParameterName.ToString(), Param);
}

void UNiagaraComponent::SetAsset(UNiagaraSystem* InAsset)
{
    if (InAsset == Asset)
    {
        // Setting the asset already in use returns here, so a running effect is not restarted for
        // nothing.
        return;
    }
    Asset = InAsset;
    // An inactive component just keeps the new asset; only an active one is restarted.
    if (IsActive())
    {
        ResetSystem();
    }
}

void UNiagaraComponent::Activate(bool bReset)
{
    // A repeated Activate(false) on an active component changes nothing: it neither unpauses it
    // nor raises ActivationCount.
    if (IsActive() && !bReset)
    {
        return;
    }
    bIsActive = true;
    bPaused = false;
    ++ActivationCount;
}

void UNiagaraComponent::Deactivate()
{
    bIsActive = false;
}

// Unlike Deactivate, this clears the pause flag as well; the next Activate that takes effect
// clears it in either case.
void UNiagaraComponent::DeactivateImmediate()
{
    bIsActive = false;
    bPaused = false;
}

// Ends in Activate(true), so a reset also unpauses, raises ActivationCount by one and leaves the
// component active even if it was inactive before.
void UNiagaraComponent::ResetSystem()
{
    bIsActive = false;
    Activate(true);
}

void UNiagaraComponent::SetNiagaraVariableFloat(const FString& InVariableName, float InValue)
{
    FloatParameters.Add(InVariableName, InValue);
}

void UNiagaraComponent::SetNiagaraVariableInt(const FString& InVariableName, int32 InValue)
{
    // Integers share the float map, so an integer and a float of the same name are one parameter.
    // Beyond 2^24 the conversion rounds: 16777217 is stored as 16777216.
    FloatParameters.Add(InVariableName, static_cast<float>(InValue));
}

void UNiagaraComponent::SetNiagaraVariableBool(const FString& InVariableName, bool InValue)
{
    // Flags live in the float map too: after setting true, GetFloatParameter yields 1.
    FloatParameters.Add(InVariableName, InValue ? 1.f : 0.f);
}

void UNiagaraComponent::SetNiagaraVariableVec3(const FString& InVariableName, FVector InValue)
{
    VectorParameters.Add(InVariableName, InValue);
}

void UNiagaraComponent::SetNiagaraVariableLinearColor(const FString& InVariableName, const FLinearColor& InValue)
{
    ColorParameters.Add(InVariableName, InValue);
}

// OutValue is written only when the name is found, so a caller may preset it with a fallback. The
// vector and color getters below keep the same rule.
bool UNiagaraComponent::GetFloatParameter(const FString& InVariableName, float& OutValue) const
{
    const float* Found = FloatParameters.Find(InVariableName);
    if (Found)
    {
        OutValue = *Found;
    }
    return Found != nullptr;
}

bool UNiagaraComponent::GetVectorParameter(const FString& InVariableName, FVector& OutValue) const
{
    const FVector* Found = VectorParameters.Find(InVariableName);
    if (Found)
    {
        OutValue = *Found;
    }
    return Found != nullptr;
}

bool UNiagaraComponent::GetColorParameter(const FString& InVariableName, FLinearColor& OutValue) const
{
    const FLinearColor* Found = ColorParameters.Find(InVariableName);
    if (Found)
    {
        OutValue = *Found;
    }
    return Found != nullptr;
}

UNiagaraComponent* UNiagaraFunctionLibrary::SpawnSystemAtLocation(const UObject* WorldContextObject,
                                                                  UNiagaraSystem* SystemTemplate, FVector Location,
                                                                  FRotator Rotation, FVector Scale, bool bAutoDestroy,
                                                                  bool bAutoActivate)
{
    // A null context object ends up as a null world, so one check below covers both cases.
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    if (!IsValid(SystemTemplate) || !World)
    {
        return nullptr;
    }
    UNiagaraComponent* Component = NewObject<UNiagaraComponent>(World);
    Component->Asset = SystemTemplate;
    Component->bAutoActivate = bAutoActivate;
    Component->SetWorldLocationAndRotation(Location, Rotation);
    Component->SetWorldScale3D(Scale);
    if (bAutoActivate)
    {
        Component->Activate(true);
    }
    return Component;
}

UNiagaraComponent* UNiagaraFunctionLibrary::SpawnSystemAttached(UNiagaraSystem* SystemTemplate,
                                                                USceneComponent* AttachToComponent, FName AttachPointName,
                                                                FVector Location, FRotator Rotation, bool bAutoDestroy,
                                                                bool bAutoActivate)
{
    if (!IsValid(SystemTemplate) || !IsValid(AttachToComponent))
    {
        return nullptr;
    }
    AActor* Owner = AttachToComponent->GetOwner();
    // The owning actor is preferred as the outer object; a parent component without an actor takes
    // that role itself. The cast gives both branches a common type.
    UNiagaraComponent* Component = NewObject<UNiagaraComponent>(Owner ? static_cast<UObject*>(Owner) : AttachToComponent);
    Component->Asset = SystemTemplate;
    Component->bAutoActivate = bAutoActivate;
    Component->AttachToComponent(AttachToComponent,
                                 FAttachmentTransformRules(EAttachmentRule::KeepRelative, false), AttachPointName);
    // Location and Rotation are offsets from the parent, so they are set after attaching, not as
    // world values.
    Component->SetRelativeLocationAndRotation(Location, Rotation);
    if (Owner)
    {
        Owner->AddOwnedComponent(Component);
        Component->RegisterComponent();
    }
    if (bAutoActivate)
    {
        Component->Activate(true);
    }
    return Component;
}
