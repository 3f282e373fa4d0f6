/*
 * Plays music and ambience as two separate layers with the same code. Each layer has two audio
 * components that take turns, so one piece can fade out while the next fades in. The public
 * methods only pick the layer; PlayOnLayer and StopLayer do the work on its components and flags.
 */
#include "AudioComponent.h"
#include "BasicSettings_GameInstance.h"
#include "InputController.h"
#include "PersistentMusic.h"
#include "Sound.h"

AInputController::FSoundLayer AInputController::MusicLayer()
{
    return {MusicComponent1, MusicComponent2, CurrentMusic, IsPlayingMusic, IsPlayingPrimaryMusic};
}

AInputController::FSoundLayer AInputController::AmbienceLayer()
{
    return {AmbienceComponent1, AmbienceComponent2, CurrentAmbience, IsPlayingAmbience, IsPlayingPrimaryAmbience};
}

bool AInputController::PlayMusic(TSoftObjectPtr<USoundCue> Music, float FadeIn)
{
    return PlayOnLayer(MusicLayer(), Music, FadeIn, true);
}

bool AInputController::PlayAmbience(TSoftObjectPtr<USoundCue> Music, float FadeIn)
{
    return PlayOnLayer(AmbienceLayer(), Music, FadeIn, false);
}

bool AInputController::StopMusic(float FadeOut)
{
    return StopLayer(MusicLayer(), FadeOut);
}

bool AInputController::StopAmbience(float FadeOut)
{
    return StopLayer(AmbienceLayer(), FadeOut);
}

bool AInputController::PlayOnLayer(FSoundLayer Layer, const TSoftObjectPtr<USoundCue>& Piece, float FadeIn, bool TakeOverPersistentMusic)
{
    USoundCue* Cue = Piece.LoadSynchronous();
    // A cue that is already current is not restarted; the caller gets false, as it does for a
    // missing cue.
    if (!Cue || Cue == Layer.Current.Get())
    {
        return false;
    }
    // Only music has a counterpart that plays across levels, so ambience skips this step.
    if (TakeOverPersistentMusic && GameInstance.IsValid())
    {
        // What plays across levels already is left playing; anything else gives way.
        if (FPersistentMusic::IsPlaying(GameInstance->PersistentMusic, Cue))
        {
            return false;
        }
        GameInstance->StopPersistentMusic(FadeIn);
    }
    if (Layer.IsPlaying && Layer.CurrentComponent())
    {
        // The old piece fades out over the same time as the new one fades in.
        Layer.CurrentComponent()->FadeOut(FadeIn, 0.f);
    }
    UAudioComponent* Next = Layer.OtherComponent();
    if (!Next)
    {
        return false;
    }
    Layer.Current = Cue;
    Layer.IsPlaying = true;
    Next->SetSound(Cue);
    // Flipped only after Next was fetched, as the flag tells which component counts as the current
    // one.
    Layer.IsPlayingPrimary = !Layer.IsPlayingPrimary;
    Next->FadeIn(FadeIn, 1.f, 0.f);
    return true;
}

bool AInputController::StopLayer(FSoundLayer Layer, float FadeOut)
{
    UAudioComponent* Playing = Layer.IsPlaying ? Layer.CurrentComponent() : nullptr;
    if (!Playing)
    {
        return false;
    }
    // The primary flag stays, so the next piece starts on the other player.
    Layer.Current.Reset();
    // With Current cleared as well, the same cue can be played again, which PlayOnLayer would
    // otherwise refuse.
    Layer.IsPlaying = false;
    Playing->FadeOut(FadeOut, 0.f);
    return true;
}
