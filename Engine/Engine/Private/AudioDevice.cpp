/*
 * Keeps the list of playing components and the state of the sound mixes, and moves both on in
 * Update. Components enter and leave the list themselves as they start and stop, so loops that may
 * stop one run over a copy. A mix counts its pushes and may carry overrides per sound class, each
 * with its own fade. Components ask for the volume of their sound class, which joins the class
 * hierarchy with the pushed mixes.
 */
#include "AudioDevice.h"

#include "AudioComponent.h"
#include "Sound.h"
#include "UObject/GarbageCollection.h"

FAudioDevice& FAudioDevice::Get()
{
    static FAudioDevice Device;
    return Device;
}

FAudioDevice::FAudioDevice()
{
    // A playing sound is kept alive by the device, as a fire-and-forget sound has no other holder.
    FGCRootRegistry::AddProvider(
        [](TArray<UObject*>& OutRoots)
        {
            // The list holds weak pointers, which alone would not keep a component alive. Get() is
            // called when roots are collected; running this inside the constructor would re-enter
            // the initialisation of the static device.
            for (const TWeakObjectPtr<UAudioComponent>& Component : Get().ActiveComponents)
            {
                if (UAudioComponent* Live = Component.Get())
                {
                    OutRoots.Add(Live);
                }
            }
        });
}

void FAudioDevice::Update(float DeltaTime)
{
    // The negated test also turns away NaN, which would otherwise spoil AudioTime for good.
    if (!(DeltaTime > 0.f))
    {
        return;
    }
    AudioTime += DeltaTime;
    for (FMixState& State : Mixes)
    {
        for (FClassOverride& Override : State.Overrides)
        {
            Override.Volume.Update(DeltaTime);
        }
        // A cleared override stays until its fade back has ended, so the volume does not jump.
        State.Overrides.RemoveAll([](const FClassOverride& O) { return O.bClearing && !O.Volume.IsFading(); });
    }
    // A mix without pushes is kept while it has overrides, so that they are still there at the
    // next push.
    Mixes.RemoveAll([](const FMixState& S) { return !S.Mix.IsValid() || (S.PushCount == 0 && S.Overrides.IsEmpty()); });

    // Components may stop, destroy themselves or start others while advancing.
    const TArray<TWeakObjectPtr<UAudioComponent>> Playing = ActiveComponents;
    // A component stopped by an earlier one is still in the copy, but AdvanceAudio returns at once
    // for it. One that newly joins the list is first advanced in the next Update.
    for (const TWeakObjectPtr<UAudioComponent>& Component : Playing)
    {
        if (UAudioComponent* Live = Component.Get())
        {
            Live->AdvanceAudio(DeltaTime);
        }
    }
    ActiveComponents.RemoveAll([](const TWeakObjectPtr<UAudioComponent>& C) { return !C.IsValid(); });
}

// Stops the sounds of one world through Stop, so their listeners are told. Those marked
// bIgnoreForFlushing play on.
void FAudioDevice::OnWorldCleanup(UWorld* World)
{
    const TArray<TWeakObjectPtr<UAudioComponent>> Playing = ActiveComponents;
    for (const TWeakObjectPtr<UAudioComponent>& Component : Playing)
    {
        UAudioComponent* Live = Component.Get();
        if (Live && !Live->bIgnoreForFlushing && Live->GetWorld() == World)
        {
            Live->Stop();
        }
    }
}

TArray<UAudioComponent*> FAudioDevice::GetActiveComponents() const
{
    TArray<UAudioComponent*> Live;
    for (const TWeakObjectPtr<UAudioComponent>& Component : ActiveComponents)
    {
        if (UAudioComponent* Playing = Component.Get())
        {
            Live.Add(Playing);
        }
    }
    return Live;
}

void FAudioDevice::AddActiveComponent(UAudioComponent* Component)
{
    // A component listed twice would be advanced twice in one Update and run at double speed.
    if (Component && !ActiveComponents.Contains(Component))
    {
        ActiveComponents.Add(Component);
    }
}

void FAudioDevice::RemoveActiveComponent(UAudioComponent* Component)
{
    const FWeakObjectPtr Weak(Component);
    ActiveComponents.RemoveAll([&](const TWeakObjectPtr<UAudioComponent>& C) { return C == Weak; });
}

int32 FAudioDevice::NumActiveComponents() const
{
    int32 Count = 0;
    for (const TWeakObjectPtr<UAudioComponent>& Component : ActiveComponents)
    {
        // Entries of destroyed components stay until the next Update, so they are left out of the
        // count.
        Count += Component.IsValid() ? 1 : 0;
    }
    return Count;
}

FAudioDevice::FMixState* FAudioDevice::FindMix(const USoundMix* Mix)
{
    // The test of Mix matters: a state whose mix is gone also yields null, and a null argument
    // would match it.
    return Mixes.FindByPredicate([&](const FMixState& S) { return Mix && S.Mix.Get() == Mix; });
}

const FAudioDevice::FMixState* FAudioDevice::FindMix(const USoundMix* Mix) const
{
    return Mixes.FindByPredicate([&](const FMixState& S) { return Mix && S.Mix.Get() == Mix; });
}

// The reference points into Mixes and holds only until that array is next changed.
FAudioDevice::FMixState& FAudioDevice::FindOrAddMix(USoundMix* Mix)
{
    if (FMixState* Found = FindMix(Mix))
    {
        return *Found;
    }
    FMixState& State = Mixes.AddDefaulted_GetRef();
    State.Mix = Mix;
    return State;
}

// Pushes are counted: after two pushes and one pop the mix is still active.
void FAudioDevice::PushSoundMixModifier(USoundMix* Mix)
{
    if (IsValid(Mix))
    {
        ++FindOrAddMix(Mix).PushCount;
    }
}

void FAudioDevice::PopSoundMixModifier(USoundMix* Mix)
{
    if (FMixState* State = FindMix(Mix))
    {
        // Surplus pops stop at zero, so they do not cancel a later push. The state itself is left
        // for Update to remove.
        State->PushCount = FMath::Max(0, State->PushCount - 1);
    }
}

// Overrides are kept, but have no effect until their mix is pushed again.
void FAudioDevice::ClearSoundMixModifiers()
{
    for (FMixState& State : Mixes)
    {
        State.PushCount = 0;
    }
}

bool FAudioDevice::IsSoundMixActive(const USoundMix* Mix) const
{
    const FMixState* State = FindMix(Mix);
    return State && State->PushCount > 0;
}

// Works on a mix that is not pushed too; the override is then stored and fades, but is heard only
// once the mix is active.
void FAudioDevice::SetSoundMixClassOverride(USoundMix* Mix, USoundClass* SoundClass, float Volume, float Pitch,
                                            float FadeInTime, bool bApplyToChildren)
{
    if (!IsValid(Mix) || !IsValid(SoundClass))
    {
        return;
    }
    FMixState& State = FindOrAddMix(Mix);
    FClassOverride* Override =
        State.Overrides.FindByPredicate([&](const FClassOverride& O) { return O.SoundClass.Get() == SoundClass; });
    if (!Override)
    {
        Override = &State.Overrides.AddDefaulted_GetRef();
        Override->SoundClass = SoundClass;
        const FSoundClassAdjuster* Adjuster = Mix->SoundClassEffects.FindByPredicate(
            [&](const FSoundClassAdjuster& A) { return A.SoundClassObject == SoundClass; });
        // A new override starts at the level the mix already gives this class. With an adjuster of
        // 0.5 and a target of 0.2, the fade runs from 0.5 to 0.2 and not from 1.
        Override->Volume.SetVolume(Adjuster ? Adjuster->VolumeAdjuster : 1.f);
    }
    Override->Volume.StartFade(Volume, FadeInTime);
    Override->Pitch = Pitch;
    Override->bApplyToChildren = bApplyToChildren;
    // Takes back a clear still in progress, which would otherwise remove the override when the
    // fade ends.
    Override->bClearing = false;
}

void FAudioDevice::ClearSoundMixClassOverride(USoundMix* Mix, USoundClass* SoundClass, float FadeOutTime)
{
    FMixState* State = FindMix(Mix);
    if (!State)
    {
        return;
    }
    for (FClassOverride& Override : State->Overrides)
    {
        if (Override.SoundClass.Get() == SoundClass)
        {
            const FSoundClassAdjuster* Adjuster = Mix->SoundClassEffects.FindByPredicate(
                [&](const FSoundClassAdjuster& A) { return A.SoundClassObject == SoundClass; });
            // Fades to the level that holds once the override is gone, so the adjuster takes over
            // without a step.
            Override.Volume.StartFade(Adjuster ? Adjuster->VolumeAdjuster : 1.f, FadeOutTime);
            Override.bClearing = true;
        }
    }
    // With no fade left to wait for, the override goes now rather than at the next Update.
    State->Overrides.RemoveAll([](const FClassOverride& O) { return O.bClearing && !O.Volume.IsFading(); });
}

float FAudioDevice::GetSoundClassVolume(const USoundClass* SoundClass) const
{
    if (!SoundClass)
    {
        return 1.f;
    }
    float Volume = 1.f;
    const USoundClass* Class = SoundClass;
    // The limit ends the walk even if the parent links form a circle.
    for (int32 Depth = 0; Class && Depth < 64; ++Depth, Class = Class->ParentClass)
    {
        Volume *= Class->Properties.Volume;
    }
    auto Applies = [&](const USoundClass* Target, bool bChildren)
    { return Target && (Target == SoundClass || (bChildren && SoundClass->IsChildOf(Target))); };
    for (const FMixState& State : Mixes)
    {
        const USoundMix* Mix = State.Mix.Get();
        if (!Mix || State.PushCount == 0)
        {
            continue;
        }
        for (const FSoundClassAdjuster& Adjuster : Mix->SoundClassEffects)
        {
            // An override takes the place of the adjuster for the same class, so the two are not
            // multiplied. The adjuster then drops out for child classes too, even when the
            // override does not apply to them.
            const bool bOverridden = State.Overrides.ContainsByPredicate(
                [&](const FClassOverride& O) { return O.SoundClass.Get() == Adjuster.SoundClassObject; });
            if (!bOverridden && Applies(Adjuster.SoundClassObject, Adjuster.bApplyToChildren))
            {
                Volume *= Adjuster.VolumeAdjuster;
            }
        }
        for (const FClassOverride& Override : State.Overrides)
        {
            if (Applies(Override.SoundClass.Get(), Override.bApplyToChildren))
            {
                Volume *= Override.Volume.GetVolume();
            }
        }
    }
    return Volume;
}

void FAudioDevice::Reset()
{
    const TArray<TWeakObjectPtr<UAudioComponent>> Playing = ActiveComponents;
    // Emptied before the components stop, with the loop running on the copy. Stop still tells
    // listeners, who may start other sounds; the second Reset below takes those off the list.
    ActiveComponents.Reset();
    for (const TWeakObjectPtr<UAudioComponent>& Component : Playing)
    {
        if (UAudioComponent* Live = Component.Get())
        {
            Live->Stop();
        }
    }
    ActiveComponents.Reset();
    Mixes.Reset();
    AudioTime = 0.0;
}
