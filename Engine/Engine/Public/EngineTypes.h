#pragma once

#include "CoreMinimal.h"

// Small types shared by actors, components and the world.

enum ELevelTick
{
    LEVELTICK_TimeOnly = 0,
    LEVELTICK_ViewportsOnly = 1,
    LEVELTICK_All = 2,
    LEVELTICK_PauseTick = 3,
};

namespace EEndPlayReason
{
enum Type : uint8
{
    Destroyed,
    LevelTransition,
    EndPlayInEditor,
    RemovedFromWorld,
    Quit,
};
}

namespace EComponentMobility
{
enum Type : uint8
{
    Static,
    Stationary,
    Movable,
};
}

enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics,
};

enum class ESpawnActorCollisionHandlingMethod : uint8
{
    Undefined,
    AlwaysSpawn,
    AdjustIfPossibleButAlwaysSpawn,
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding,
};

enum class EAttachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
    SnapToTarget,
};

enum class EDetachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
};

struct FAttachmentTransformRules
{
    EAttachmentRule LocationRule;
    EAttachmentRule RotationRule;
    EAttachmentRule ScaleRule;
    bool bWeldSimulatedBodies;

    FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }
    FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule,
                              EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
        : LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule),
          bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }

    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

struct FDetachmentTransformRules
{
    EDetachmentRule LocationRule;
    EDetachmentRule RotationRule;
    EDetachmentRule ScaleRule;
    bool bCallModify;

    FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
    {
    }

    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;
};

// Whether and how something ticks. Actors and components each own one.
struct FTickFunction
{
    // Without it the object never ticks, whatever else is set.
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
    // Ticks while the game is paused; timers bound to the object keep running too.
    bool bTickEvenWhenPaused = false;
    // Seconds between ticks; 0 ticks every frame.
    float TickInterval = 0.f;

    void SetTickFunctionEnable(bool bInEnabled)
    {
        bEnabled = bInEnabled;
        bEnableChosen = true;
    }
    // Before registration this reports bStartWithTickEnabled unless a choice was made.
    bool IsTickFunctionEnabled() const { return bEnableChosen ? bEnabled : bStartWithTickEnabled; }
    bool IsTickFunctionRegistered() const { return bRegistered; }

    // The owner registers the function when it begins play and unregisters it when it ends.
    void RegisterTickFunction()
    {
        bEnabled = IsTickFunctionEnabled();
        bEnableChosen = true;
        bRegistered = true;
        TimeSinceLastTick = 0.f;
    }
    void UnRegisterTickFunction() { bRegistered = false; }
    // Whether it should tick now, given the pause state.
    bool ShouldTick(bool bGamePaused) const
    {
        return bCanEverTick && bRegistered && bEnabled && (!bGamePaused || bTickEvenWhenPaused);
    }

    // Time gathered towards the next tick when TickInterval is set.
    float TimeSinceLastTick = 0.f;

private:
    bool bEnabled = false;
    bool bEnableChosen = false;
    bool bRegistered = false;
};

struct FActorTickFunction : FTickFunction
{
};

struct FActorComponentTickFunction : FTickFunction
{
};
