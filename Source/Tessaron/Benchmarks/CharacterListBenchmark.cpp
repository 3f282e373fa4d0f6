// Cost of reconciling a character list of 300 cards in a built panel: the same input again, one
// character more than the cards shown, and the input in reversed order (every card re-added).
#include "Blueprint/InterfaceFrame.h"
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Components/BoxPanels.h"
#include "DisplayDevice.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Logging/Log.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/CharacterDetailsWidget.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 Cards = 300;

// One world shared by the three benchmarks and kept until the process ends. The list keeps
// whatever it was last shown, so a benchmark has to put up its own starting cards first.
struct FCharacterListWorld
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    UVerticalBox* Panel = nullptr;
    UCharacterDetailsList* List = nullptr;
    // Sorted in the character order; one more than the cards the list starts with.
    TArray<UCharacterBase*> Characters;

    // The window size and the interface come first, as the player, panel and list made further
    // down belong to that interface.
    FCharacterListWorld()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Warning);
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        FString Error;
        GameInstance->CreateInitialPlayer(Error);
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/CharacterListBenchmark");
        World->AddToRoot();
        ATessaron_GameState* State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Controller->AddToRoot();
        Controller->SetPlayer(GameInstance->GetFirstGamePlayer());
        Controller->GameState = State;
        UCharacterData* Data = NewObject<UCharacterData>(GameInstance);
        UFamilyBase* Family = NewObject<UFamilyBase>(GameInstance);
        // Runs up to and including Cards, which gives 301 characters: 300 for the starting list
        // and one to add.
        for (int32 Index = 0; Index <= Cards; ++Index)
        {
            UCharacterBase* Character = NewObject<UCharacterBase>(GameInstance);
            Character->CharacterData = Data;
            // Birthdays 0 to 300 are all different, so no two characters tie on age and the order
            // is fixed.
            Character->Birthday = FTessaronDate(Index);
            Character->Families.Add(Family);
            Characters.Add(Character);
        }
        // The head is also the one with the earliest birthday, so naming a head does not disturb
        // the sorted order.
        Family->HeadOfFamily = Characters[0];
        Panel = NewObject<UVerticalBox>(Controller);
        Panel->TakeWidget();
        List = CreateWidget<UCharacterDetailsList>(Controller, UCharacterDetailsList::StaticClass());
    }

    // Built on the first call, which each benchmark makes ahead of its loop, so the construction
    // is not timed.
    static FCharacterListWorld& Get()
    {
        static FCharacterListWorld Game;
        return Game;
    }

    // The flags and the card class are the same for all callers, so the benchmarks differ only in
    // the characters they pass.
    void Show(const TArray<UCharacterBase*>& Input)
    {
        List->CreateList(Panel, TSoftClassPtr<UCharacterDetailsWidget>(UCharacterDetailsWidget::StaticClass()), Input, false, false, true);
    }
    // Copies the first Count characters in sorted order. Count may be at most 301, as it is not
    // checked against the array; 0 gives an empty list.
    TArray<UCharacterBase*> First(int32 Count) const
    {
        TArray<UCharacterBase*> Out;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Out.Add(Characters[Index]);
        }
        return Out;
    }
};

// The list is shown once before the loop, so even the first timed call finds the same 300 cards
// already in place.
void BM_CharacterListUnchanged(benchmark::State& State)
{
    FCharacterListWorld& Game = FCharacterListWorld::Get();
    const TArray<UCharacterBase*> Input = Game.First(Cards);
    Game.Show(Input);
    for (auto _ : State)
    {
        Game.Show(Input);
    }
}
BENCHMARK(BM_CharacterListUnchanged)->Unit(benchmark::kMicrosecond);

void BM_CharacterListOneAdded(benchmark::State& State)
{
    FCharacterListWorld& Game = FCharacterListWorld::Get();
    const TArray<UCharacterBase*> Shown = Game.First(Cards);
    const TArray<UCharacterBase*> Grown = Game.First(Cards + 1);
    for (auto _ : State)
    {
        // Back to 300 cards with the clock stopped. Without this step only the first iteration
        // would add a card, and the rest would time an unchanged list of 301.
        State.PauseTiming();
        Game.Show(Shown);
        State.ResumeTiming();
        Game.Show(Grown);
    }
}
BENCHMARK(BM_CharacterListOneAdded)->Unit(benchmark::kMicrosecond);

void BM_CharacterListReversed(benchmark::State& State)
{
    FCharacterListWorld& Game = FCharacterListWorld::Get();
    TArray<UCharacterBase*> Reversed = Game.First(Cards);
    // Reverses a local copy, so the shared characters stay sorted for the other benchmarks.
    // Character 299 now comes first and character 0 last.
    std::reverse(Reversed.begin(), Reversed.end());
    Game.Show(Game.First(Cards));
    for (auto _ : State)
    {
        Game.Show(Reversed);
    }
}
BENCHMARK(BM_CharacterListReversed)->Unit(benchmark::kMicrosecond);
} // namespace
