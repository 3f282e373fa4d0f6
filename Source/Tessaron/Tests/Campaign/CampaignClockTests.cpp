/*
 * Plays the bundled campaign headless, with a fixed seed, and checks its calendar, data, map,
 * interface and saves. The fixture starts the engine loop and opens a run of 400 days, and its
 * teardown stops the loop, then the content, then collects garbage. Time passes only when a test
 * ticks the loop, directly or through the interface driver, so a test decides how far the world
 * has moved before it looks. Tests reach the world through the global engine object, and those
 * that need the campaign under way first tick until the day run reports that it is running.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/NamesDataAsset.h"
#include "Characters/SkillData.h"
#include "Characters/TraitData.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Families/FamilyBase.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "SaveGameSystem.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/Province.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "Slate/SlateApplication.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/CampaignMainMenuWidget.h"
#include "Widgets/CampaignMapStateWidget.h"
#include "ProceduralMeshComponent.h"
#include "SplineComponent.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// The bundled campaign in this process, through the engine loop and the game instance's hooks
// for a run of days, frame by frame.
class CampaignClock : public ::testing::Test
{
protected:
    // Declared before the loop, so it is constructed first and destroyed last: the project
    // outlives the loop that runs on it.
    FTessaronTestProject Project{FString(TessaronTest::SourceDir()) + "/Content", "Tessaron_CampaignClock"};
    FEngineLoop Loop;

    // A failed assertion here makes gtest skip the test body but still call TearDown, so the
    // teardown can meet a loop whose Init did not succeed.
    void SetUp() override
    {
        FLaunchOptions Options;
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        Options.SavedDir = FString(TessaronTest::MakeScratchDir("Tessaron_CampaignClock_Saved").string());
        Options.bHeadless = true;
        // The fixed seed gives each test the same starting conditions from one run to the next.
        Options.bHasSeed = true;
        Options.Seed = 5;
        // Twelve months of thirty days make 360 days, so a run of 400 crosses a year boundary
        // whatever day it starts on.
        Options.Days = 400;
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        ASSERT_TRUE(GEngine->GameInstance->BeginDaysRun(Options, Error)) << *Error;
    }

    // Frames until the campaign stands and its days run.
    void RunUntilTheCampaignStands()
    {
        UGameInstance* GameInstance = GEngine->GameInstance;
        FString Message;
        // The state is asked before each tick, so no frame is spent once the run has left
        // Starting. The cap of 1000 frames turns a campaign that never comes up into a failure
        // instead of a hang.
        for (int32 Frame = 0; Frame < 1000 && GameInstance->TickDaysRun(Message) == EDaysRunState::Starting; ++Frame)
        {
            FString Error;
            ASSERT_TRUE(Loop.Tick(GameInstance->GetDaysRunFrameSeconds(), Error)) << *Error;
        }
        // Asks once more, because the loop also ends at its frame cap or on a state other than
        // Running. The message filled by this call explains the failure.
        ASSERT_EQ(GameInstance->TickDaysRun(Message), EDaysRunState::Running) << *Message;
    }

    void TearDown() override
    {
        // The loop goes first, while the content it uses is still up. Collecting garbage last
        // frees what both have let go, before the next test starts its own engine.
        Loop.Exit();
        FContentStartup::Shutdown();
        CollectGarbage();
    }
};
} // namespace

// Plays the whole run and notes the frame at which the day, the month and the year first differ
// from their starting values. Order and spacing are then judged on those frame numbers after the
// run is over.
TEST_F(CampaignClock, TheFirstDayMonthAndYearComeInOrder)
{
    UGameInstance* GameInstance = GEngine->GameInstance;
    const float FrameTime = GameInstance->GetDaysRunFrameSeconds();
    ASSERT_GT(FrameTime, 0.f);
    int32 Frame = 0;
    // Minus one means not yet taken, here and in the three frame numbers below. Each is written
    // once, so later days, months and years do not overwrite the first change.
    int32 StartDay = -1;
    int32 StartMonths = 0;
    int32 StartYear = 0;
    int32 FirstDayFrame = -1;
    int32 FirstMonthFrame = -1;
    int32 FirstYearFrame = -1;
    // There is no frame cap: the loop ends when the run reports Done, or through an assertion when
    // the state is anything but Starting or Running.
    for (;; ++Frame)
    {
        FString Message;
        const EDaysRunState State = GameInstance->TickDaysRun(Message);
        if (State == EDaysRunState::Done)
        {
            break;
        }
        ASSERT_TRUE(State == EDaysRunState::Starting || State == EDaysRunState::Running) << *Message;
        // Fetched anew each frame, so no pointer to the game state is held across a tick.
        const ATessaron_GameState* GameState = GEngine->World->GetGameState<ATessaron_GameState>();
        ASSERT_NE(GameState, nullptr);
        if (State == EDaysRunState::Running)
        {
            // The first Running frame gives the baseline. Frames spent in Starting still count in
            // Frame, which does no harm because only differences between frame numbers are
            // measured below.
            if (StartDay < 0)
            {
                StartDay = GameState->GetTotalDays();
                StartMonths = GameState->GetTotalMonths();
                StartYear = GameState->Years;
                EXPECT_EQ(GameState->TimeMode, ECastrelTimeMode::FourTimes) << "the clock is set to full speed";
            }
            // The frame time is one in-game hour at this speed: a day never comes sooner than 24 frames.
            if (FirstDayFrame < 0 && GameState->GetTotalDays() != StartDay)
            {
                FirstDayFrame = Frame;
            }
            if (FirstMonthFrame < 0 && GameState->GetTotalMonths() != StartMonths)
            {
                FirstMonthFrame = Frame;
            }
            if (FirstYearFrame < 0 && GameState->Years != StartYear)
            {
                FirstYearFrame = Frame;
            }
        }
        FString Error;
        ASSERT_TRUE(Loop.Tick(FrameTime, Error)) << *Error;
    }
    EXPECT_EQ(GameInstance->GetDaysRunDaysPlayed(), 400);
    // Checking the day alone is enough: a month or year that never came stays at -1 and fails the
    // strict comparisons that follow.
    ASSERT_GE(FirstDayFrame, 0);
    EXPECT_LT(FirstDayFrame, FirstMonthFrame);
    EXPECT_LT(FirstMonthFrame, FirstYearFrame);
    // Thirty-day months and twelve of them: the boundaries are 29 and 330 days after the first.
    EXPECT_GE(FirstMonthFrame - FirstDayFrame, 29 * 24);
    // Both spacings are lower bounds, at 24 frames a day: 29 * 24 is 696 frames and 330 * 24 is
    // 7920. Extra frames pass, while a clock that skips ahead fails.
    EXPECT_GE(FirstYearFrame - FirstMonthFrame, 330 * 24);
}

// The data the bundled campaign loads: every relation of a kind, traits whose opposites name
// them back, skills whose starting range fits their bounds, and names of every sort.
TEST_F(CampaignClock, TheBundledDataIsOfOnePiece)
{
    // An assertion inside the helper returns from the helper alone. This wrapper ends the test as
    // well, so nothing below runs on a campaign that did not come up.
    ASSERT_NO_FATAL_FAILURE(RunUntilTheCampaignStands());

    TArray<URelationData*> Relations;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedRelations(Relations));
    // A set, since several relations may share a kind: the check below asks that each listed kind
    // occurs at least once, not how often.
    TSet<ERelationType> Kinds;
    for (const URelationData* Relation : Relations)
    {
        EXPECT_NE(Relation->Type, ERelationType::None) << *Relation->GetName();
        EXPECT_FALSE(Relation->GameplayClass.IsNull()) << *Relation->GetName();
        Kinds.Add(Relation->Type);
    }
    for (ERelationType Kind : {ERelationType::MyFather, ERelationType::MyMother, ERelationType::MyChild, ERelationType::Married,
                               ERelationType::Betrothed, ERelationType::Alliance, ERelationType::War, ERelationType::Family})
    {
        EXPECT_TRUE(Kinds.Contains(Kind)) << static_cast<int32>(Kind);
    }

    TArray<UTraitDataBase*> Traits;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedTraits(Traits));
    TArray<UFamilyTraitData*> FamilyTraits;
    EXPECT_TRUE(UTessaron_AssetManager::GetAllLoadedFamilyTraits(FamilyTraits));
    for (const UTraitDataBase* Trait : Traits)
    {
        EXPECT_FALSE(Trait->OppositeTraits.IsEmpty()) << *Trait->GetName();
        for (const TSoftObjectPtr<UTraitDataBase>& Opposite : Trait->OppositeTraits)
        {
            // Get resolves the soft pointer without loading anything, so an opposite that is named
            // but not in memory gives null and fails the next line.
            const UTraitDataBase* Other = Opposite.Get();
            ASSERT_TRUE(Other) << *Trait->GetName() << " names " << *Opposite.ToSoftObjectPath().ToString();
            EXPECT_TRUE(Other->ListsAsOpposite(Trait)) << *Other->GetName() << " does not name " << *Trait->GetName();
            // The classes must match exactly, so a family trait cannot stand opposite a trait of
            // another class.
            EXPECT_EQ(Other->GetClass(), Trait->GetClass()) << *Trait->GetName();
        }
    }

    TArray<USkillData*> Skills;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedSkills(Skills));
    for (const USkillData* Skill : Skills)
    {
        // Together the three checks order the values as Min, DefaultMinValue, DefaultMaxValue,
        // Max. Equal neighbours pass: bounds of 0 and 10 with a starting range of 0 to 10 are
        // accepted.
        EXPECT_LE(Skill->Min, Skill->DefaultMinValue) << *Skill->GetName();
        EXPECT_LE(Skill->DefaultMinValue, Skill->DefaultMaxValue) << *Skill->GetName();
        EXPECT_LE(Skill->DefaultMaxValue, Skill->Max) << *Skill->GetName();
    }

    TArray<UNamesDataAsset*> Names;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedNames(Names));
    for (const UNamesDataAsset* List : Names)
    {
        EXPECT_FALSE(List->Surnames.IsEmpty() || List->FemaleFirstNames.IsEmpty() || List->MaleFirstNames.IsEmpty()) << *List->GetName();
    }
}

// Walks the families of the game instance just after the campaign comes up, and asks of each
// living member who is not travelling whether it is at home.
TEST_F(CampaignClock, EveryMemberOfASeatedFamilyStartsAtItsSeat)
{
    UGameInstance* GameInstance = GEngine->GameInstance;
    ASSERT_NO_FATAL_FAILURE(RunUntilTheCampaignStands());

    const auto* Instance = Cast<UTessaron_GameInstance>(GameInstance);
    ASSERT_TRUE(Instance);
    int32 Seated = 0;
    for (const UFamilyBase* Family : Instance->Families)
    {
        // Validity is tested first, since the other two conditions read the family. The emperor's
        // family and families without a valid fiefdom are left out, having no seat to check
        // against here.
        if (!IsValid(Family) || Family->IsEmperor() || !Family->Fiefdom.IsValid())
        {
            continue;
        }
        TArray<UCharacterBase*> Members;
        Family->GetFamilyMembers(Members);
        for (const UCharacterBase* Member : Members)
        {
            if (IsValid(Member) && !Member->Dead && !Member->IsTravelling())
            {
                EXPECT_TRUE(Member->IsAtHome()) << *Member->GetName() << " of " << *Family->GetName();
                // Counts the members checked, whether or not the check passed.
                ++Seated;
            }
        }
    }
    // Without this the test would pass when every family or member had been skipped.
    EXPECT_GT(Seated, 0);
}

// A province's outline is the one stored with the map, not the square its constructor starts
// with: the point test and the drawn outline both follow it.
TEST_F(CampaignClock, ProvincesKeepTheOutlinesStoredWithTheMap)
{
    // Found by its full object path right after SetUp, with no tick in between, so the map is
    // already in memory once the days run has begun.
    AProvince* Aldmoor = FindObject<AProvince>(nullptr, TEXT("/Game/Maps/Campaign.Campaign:PersistentLevel.Province_Aldmoor"));
    ASSERT_NE(Aldmoor, nullptr);
    EXPECT_NEAR(Aldmoor->SplineComponent->GetSplineLength(), 72000.f, 1.f);
    EXPECT_TRUE(Aldmoor->IsVectorInside(FVector(5000.f, 5000.f, 0.f)));
    // The same two ground positions serve again for the pointer test below, so the outline and the
    // mesh made from it are held to the same boundary.
    EXPECT_FALSE(Aldmoor->IsVectorInside(FVector(9500.f, 0.f, 0.f)));
    EXPECT_NE(Aldmoor->SplineComponent->GetSceneProxy(), nullptr) << "the outline is drawn";

    // The map stores no area mesh: showing a state makes one from the outline, in the state's
    // colour, which the pointer meets inside the outline only.
    const FVector Down(0.f, 0.f, -1.f);
    Aldmoor->UpdateProvinceState(nullptr, nullptr);
    ASSERT_EQ(Aldmoor->State, EProvinceState::Normal);
    ASSERT_EQ(Aldmoor->ProceduralMesh->GetNumSections(), 1);
    EXPECT_NE(Aldmoor->ProceduralMesh->GetSceneProxy(), nullptr);
    // The ray starts 20000 units above the ground position and points straight down, so it can
    // meet the area only if the mesh covers that position.
    EXPECT_TRUE(Aldmoor->IsHovered(FVector(5000.f, 5000.f, 20000.f), Down));
    EXPECT_FALSE(Aldmoor->IsHovered(FVector(9500.f, 0.f, 20000.f), Down));
    // Copied by value, because ShowState may rebuild or recolour the section and the old colour is
    // still needed for comparison.
    const FColor Normal = Aldmoor->ProceduralMesh->GetProcMeshSection(0)->ProcVertexBuffer[0].Color;
    Aldmoor->ShowState(EProvinceState::MapMode_Red, false);
    const FColor Red = Aldmoor->ProceduralMesh->GetProcMeshSection(0)->ProcVertexBuffer[0].Color;
    EXPECT_NE(Red, Normal);
    EXPECT_GT(Red.R, Red.G);
    Aldmoor->ShowState(EProvinceState::MapMode_Red, true);
    // Lightness is read from the green channel, which is low in the plain red and so has room to
    // rise when the province is selected.
    EXPECT_GT(Aldmoor->ProceduralMesh->GetProcMeshSection(0)->ProcVertexBuffer[0].Color.G, Red.G) << "selected is lighter";
}

// The map screen of the campaign shows every province's area, not only the hovered one: with no
// map mode active the screen's own flags decide, and an area left hidden leaves the map black.
TEST_F(CampaignClock, TheMapScreenShowsEveryProvinceFilled)
{
    ASSERT_NO_FATAL_FAILURE(RunUntilTheCampaignStands());
    const ATessaron_GameState* GameState = GEngine->World->GetGameState<ATessaron_GameState>();
    ASSERT_NE(GameState, nullptr);
    EXPECT_TRUE(GameState->ShouldAlwaysShowProvinces());

    int32 Filled = 0;
    for (const AActor* Actor : GEngine->World->GetActors())
    {
        const auto* Province = Cast<AProvince>(Actor);
        if (!Province)
        {
            continue;
        }
        EXPECT_FALSE(Province->ProceduralMesh->bHiddenInGame) << *Province->GetName();
        EXPECT_EQ(Province->ProceduralMesh->GetNumSections(), 1) << *Province->GetName();
        // A scene proxy means the mesh has been handed over for drawing, which neither the hidden
        // flag nor the section count shows.
        Filled += Province->ProceduralMesh->GetSceneProxy() != nullptr ? 1 : 0;
    }
    // The exact count also keeps the checks above from passing on a world without provinces. It
    // has to change whenever the bundled map gains or loses one.
    EXPECT_EQ(Filled, 8);
}

// The map screen's interface: the date, the clock's speed and buttons that do what the time keys
// do, and a button per living member of the player's house whose click selects that member.
TEST_F(CampaignClock, TheMapScreenShowsTheClockAndTheHouseAndSelectsAMember)
{
    UGameInstance* GameInstance = GEngine->GameInstance;
    ASSERT_NO_FATAL_FAILURE(RunUntilTheCampaignStands());
    ATessaron_GameState* GameState = GEngine->World->GetGameState<ATessaron_GameState>();
    ASSERT_NE(GameState, nullptr);
    auto* Map = Cast<ATessaron_StateBase>(GameState->GetCurrentState());
    ASSERT_NE(Map, nullptr);
    // The state makes its widget on a tick of its own.
    for (int32 Frame = 0; Frame < 10 && !Map->Widget; ++Frame)
    {
        FString Error;
        ASSERT_TRUE(Loop.Tick(GameInstance->GetDaysRunFrameSeconds(), Error)) << *Error;
    }
    auto* Screen = Cast<UCampaignMapStateWidget>(Map->Widget);
    ASSERT_NE(Screen, nullptr) << "the map state has its interface";
    EXPECT_NE(Screen->GetParent(), nullptr) << "on the screen host";

    FText Today;
    GameState->GetTessaronDateFormat(GameState->TotalDays, Today);
    ASSERT_FALSE(Today.IsEmpty());
    const auto* Date = Cast<UTextBlock>(Screen->GetWidgetFromName("DateText"));
    ASSERT_NE(Date, nullptr);
    // No tick lies between formatting the date and reading the label, so the clock cannot move on
    // and make the two differ.
    EXPECT_EQ(Date->GetText().ToString(), Today.ToString());

    // Each button pressed after the one before, as a player would.
    struct FSpeedCase
    {
        const char* Button;
        ECastrelTimeMode Expected;
    };
    // The order matters, as each press starts from the mode the last one left. NormalButton gives
    // Normal after FourTimes, but pressed again at Normal it gives Paused. DoubleButton then
    // starts the clock from the pause, and the last press leaves it paused for the rest of the
    // test.
    const FSpeedCase Cases[] = {{"DoubleButton", ECastrelTimeMode::TwoTimes},
                                {"FourfoldButton", ECastrelTimeMode::FourTimes},
                                {"NormalButton", ECastrelTimeMode::Normal},
                                {"NormalButton", ECastrelTimeMode::Paused},
                                {"DoubleButton", ECastrelTimeMode::TwoTimes},
                                {"PauseButton", ECastrelTimeMode::Paused}};
    const auto* Speed = Cast<UTextBlock>(Screen->GetWidgetFromName("SpeedText"));
    ASSERT_NE(Speed, nullptr);
    for (const FSpeedCase& Case : Cases)
    {
        auto* Button = Cast<UButton>(Screen->GetWidgetFromName(Case.Button));
        ASSERT_NE(Button, nullptr) << Case.Button;
        // Fires the click handler directly, without pointer or frame, so the mode and the speed
        // label must both have changed by the time the call returns.
        Button->OnClicked.Broadcast();
        EXPECT_EQ(GameState->TimeMode, Case.Expected) << Case.Button;
        EXPECT_EQ(Speed->GetText().ToString(), UCampaignMapStateWidget::SpeedText(Case.Expected, false).ToString()) << Case.Button;
    }

    const auto* Controller = Cast<AStrategyPlayerController>(Screen->StrategyController.Get());
    ASSERT_NE(Controller, nullptr);
    TArray<UCharacterBase*> Living;
    Controller->GetPlayerFamilyBase()->GetFamilyMembers(Living);
    // Filters the list the way the screen is expected to, and keeps the order of the remaining
    // members, on which the comparison by index below relies.
    Living.RemoveAll([](const UCharacterBase* Member) { return !IsValid(Member) || Member->Dead; });
    // The second member is clicked further down, so one living member would not do.
    ASSERT_GE(Living.Num(), 2);
    const auto* Members = Cast<UPanelWidget>(Screen->GetWidgetFromName("FamilyMembers"));
    ASSERT_NE(Members, nullptr);
    ASSERT_EQ(Members->GetChildrenCount(), Living.Num());
    ASSERT_EQ(Screen->ShownMembers.Num(), Living.Num());
    for (int32 Index = 0; Index < Living.Num(); ++Index)
    {
        EXPECT_EQ(Screen->ShownMembers[Index].Get(), Living[Index]);
    }

    FInterfaceTestDriver Driver(&Loop, GameInstance->GetDaysRunFrameSeconds());
    // Cached geometry comes from the last layout, so a frame has to pass before positions on the
    // screen can be used.
    Driver.AdvanceFrames(1);
    // The mouse over the map stays where it was put: its motion is no stick moving a cursor.
    Driver.MovePointer(FVector2D(960.f, 700.f));
    Driver.AdvanceFrames(3);
    EXPECT_EQ(FSlateApplication::Get().GetCursorPos(), FVector2D(960.f, 700.f));
    const FGeometry& Second = Members->GetChildAt(1)->GetCachedGeometry();
    // Aims at the middle of the button: one at (100, 200) with a size of 80 by 20 would be clicked
    // at (140, 210).
    Driver.Click(Second.GetAbsolutePosition() + Second.GetAbsoluteSize() * 0.5f);
    EXPECT_EQ(Map->Character.Get(), Living[1]) << "a click on the second button selects the second member";
    // Relies on each member's button holding its name as a text block in its first child.
    const auto NameOf = [Members](int32 Index) { return Cast<UTextBlock>(Cast<UButton>(Members->GetChildAt(Index))->GetChildAt(0)); };
    EXPECT_EQ(NameOf(1)->ColorAndOpacity, Screen->SelectedColor);
    EXPECT_EQ(NameOf(0)->ColorAndOpacity, Screen->TextColor);
    // One past the last valid index: with two living members these are 0 and 1, and 2 is refused.
    EXPECT_FALSE(Screen->SelectMember(Living.Num()));
    EXPECT_EQ(Map->Character.Get(), Living[1]) << "no member there, the selection stays";
}

// Escape opens the main menu over a paused campaign; its Save writes the controller's slot, Escape
// closes it and the clock runs on; its Load brings the saved day back, and the loaded campaign
// opens its menu again on Escape.
TEST_F(CampaignClock, TheMainMenuSavesAndLoadsTheCampaign)
{
    UGameInstance* GameInstance = GEngine->GameInstance;
    ASSERT_NO_FATAL_FAILURE(RunUntilTheCampaignStands());
    FInterfaceTestDriver Driver(&Loop, GameInstance->GetDaysRunFrameSeconds());
    Driver.AdvanceFrames(10);
    auto* Controller = Cast<AStrategyPlayerController>(UGameplayStatics::GetPlayerController(GEngine->World, 0));
    ASSERT_NE(Controller, nullptr);
    ASSERT_TRUE(Controller->IsFullyInitialized());
    // The controller hears a key on its next tick.
    const auto Escape = [&Driver]
    {
        Driver.TapKey(EKeys::Escape);
        Driver.AdvanceFrames(2);
    };
    const auto ClickOn = [&Driver](UCampaignMainMenuWidget* Menu, const char* Name)
    {
        const UWidget* Button = Menu->GetWidgetFromName(Name);
        // Inside the lambda this leaves the lambda only. The test goes on, and the checks after
        // the call fail in turn.
        ASSERT_NE(Button, nullptr) << Name;
        const FGeometry& Where = Button->GetCachedGeometry();
        Driver.Click(Where.GetAbsolutePosition() + Where.GetAbsoluteSize() * 0.5f);
    };

    Escape();
    auto* Menu = Cast<UCampaignMainMenuWidget>(Controller->MainMenuWidget);
    ASSERT_NE(Menu, nullptr) << "Escape opens the campaign's main menu";
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(Controller));
    auto* GameState = GEngine->World->GetGameState<ATessaron_GameState>();
    // Read while the menu has the game paused, so this is still the day when Save is clicked.
    const int32 SavedDay = GameState->TotalDays.DateInDays;
    // Clears what an earlier run may have left. Load then has to fail, and the slot found after
    // Save must come from that click.
    FSaveGameSystem::DeleteGameInSlot(Controller->SaveFile, 0);
    ClickOn(Menu, "LoadButton");
    EXPECT_EQ(Controller->MainMenuWidget, Menu) << "a slot that is not there leaves the menu open";
    const auto* Status = Cast<UTextBlock>(Menu->GetWidgetFromName("StatusText"));
    ASSERT_NE(Status, nullptr);
    EXPECT_NE(Status->GetText().ToString().Find(*Controller->SaveFile), INDEX_NONE) << "the reason names the slot";
    ClickOn(Menu, "SaveButton");
    ASSERT_TRUE(FSaveGameSystem::DoesSaveGameExist(Controller->SaveFile, 0)) << "Save writes the slot";
    EXPECT_EQ(Controller->MainMenuWidget, Menu) << "the menu stays open after a save";

    Escape();
    EXPECT_EQ(Controller->MainMenuWidget, nullptr) << "Escape closes the menu of a paused game";
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Controller));
    // The game's pause and the clock's own mode are separate: with the clock set to Paused the
    // loop below would use up its frames without a new day.
    ASSERT_NE(GameState->TimeMode, ECastrelTimeMode::Paused);
    // Runs until at least two days past the save: saved on day 10, it stops on day 12. The loaded
    // day can then be told from the day on which Load was clicked.
    for (int32 Frame = 0; Frame < 3000 && GameState->TotalDays.DateInDays <= SavedDay + 1; ++Frame)
    {
        Driver.AdvanceFrames(1);
    }
    ASSERT_GT(GameState->TotalDays.DateInDays, SavedDay + 1) << "the clock runs once the menu is closed";

    Escape();
    Menu = Cast<UCampaignMainMenuWidget>(Controller->MainMenuWidget);
    ASSERT_NE(Menu, nullptr);
    // Weak, since the loaded controller may be made where the old one was freed.
    const TWeakObjectPtr<AStrategyPlayerController> Before(Controller);
    ClickOn(Menu, "LoadButton");
    AStrategyPlayerController* Loaded = nullptr;
    // The level opens on tasks of other threads: a busy machine takes more frames, not more steps.
    const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Loaded must exist, differ from the old controller and be fully initialised. Once the old one
    // is gone, Before gives null, and a new controller at the same address still counts as
    // different.
    while (!(Loaded && Loaded != Before.Get() && Loaded->IsFullyInitialized()) && std::chrono::steady_clock::now() < GiveUp)
    {
        Driver.AdvanceFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Looked up through the engine's current world each time, since loading replaces the
        // controller.
        Loaded = Cast<AStrategyPlayerController>(UGameplayStatics::GetPlayerController(GEngine->World, 0));
    }
    ASSERT_TRUE(Loaded && Loaded != Before.Get() && Loaded->IsFullyInitialized()) << "the saved campaign comes up";
    // The earlier pointer belongs to the campaign that was replaced, so it must not be used after
    // the load.
    GameState = GEngine->World->GetGameState<ATessaron_GameState>();
    ASSERT_NE(GameState, nullptr);
    EXPECT_EQ(GameState->TotalDays.DateInDays, SavedDay);
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Loaded));
    Escape();
    Menu = Cast<UCampaignMainMenuWidget>(Loaded->MainMenuWidget);
    ASSERT_NE(Menu, nullptr) << "the loaded campaign takes keys";
    // The quit request is a static flag of the loop, so it is checked before the click to show
    // that the button is what sets it.
    EXPECT_FALSE(FEngineLoop::IsQuitRequested());
    ClickOn(Menu, "QuitButton");
    EXPECT_TRUE(FEngineLoop::IsQuitRequested()) << "Quit asks the loop to end";
}
