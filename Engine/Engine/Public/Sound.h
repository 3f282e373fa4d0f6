#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Sound.generated.h"

class USoundClass;

// Length a looping sound reports.
inline constexpr float INDEFINITELY_LOOPING_DURATION = 10000.f;

// A playable sound. No samples are kept: a sound is its length, its loop flag and its class.
UCLASS(Abstract)
class USoundBase : public UObject
{
    GENERATED_BODY()

public:
    // Seconds of one play; a sound that does not loop ends when its play time reaches it.
    UPROPERTY()
    float Duration = 0.f;

    UPROPERTY()
    bool bLooping = false;

    UPROPERTY()
    float Volume = 1.f;

    UPROPERTY()
    USoundClass* SoundClassObject = nullptr;

    virtual bool IsLooping() const { return bLooping; }
    virtual float GetDuration() const { return IsLooping() ? INDEFINITELY_LOOPING_DURATION : Duration; }
    USoundClass* GetSoundClass() const { return SoundClassObject; }
};

// A sound from a file: a WAV or an OGG Vorbis file named relative to the content folder in
// SourceFile, played by a window run's audio output (a headless run only keeps the state).
UCLASS()
class USoundWave : public USoundBase
{
    GENERATED_BODY()

public:
    UPROPERTY()
    FString SourceFile;

    // The file's full path; empty without a file, and empty with the reason for a path that
    // leaves the content folder.
    FString GetSourceFilePath(FString& OutError) const;
};

UCLASS()
class USoundCue : public USoundBase
{
    GENERATED_BODY()

public:
    UPROPERTY()
    float VolumeMultiplier = 0.75f;

    UPROPERTY()
    float PitchMultiplier = 1.f;
};

USTRUCT()
struct FSoundClassProperties
{
    GENERATED_BODY()

    UPROPERTY()
    float Volume = 1.f;

    UPROPERTY()
    float Pitch = 1.f;
};

// A group of sounds whose volume is set together; a class's volume multiplies its parents'.
UCLASS()
class USoundClass : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    FSoundClassProperties Properties;

    UPROPERTY()
    TArray<USoundClass*> ChildClasses;

    UPROPERTY()
    USoundClass* ParentClass = nullptr;

    bool IsChildOf(const USoundClass* Other) const;
};

USTRUCT()
struct FSoundClassAdjuster
{
    GENERATED_BODY()

    UPROPERTY()
    USoundClass* SoundClassObject = nullptr;

    UPROPERTY()
    float VolumeAdjuster = 1.f;

    UPROPERTY()
    float PitchAdjuster = 1.f;

    // The adjustment reaches the class's children too.
    UPROPERTY()
    bool bApplyToChildren = false;
};

// A set of class adjustments that applies while the mix is pushed.
UCLASS()
class USoundMix : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<FSoundClassAdjuster> SoundClassEffects;

    UPROPERTY()
    float FadeInTime = 0.2f;

    UPROPERTY()
    float FadeOutTime = 0.2f;
};
