/*
 * Checks what a state's content asset supplies: its asset id, the state class it loads, the
 * looping music and the widget class. Each test makes transient assets by hand, and the later ones
 * attach them to states that already stand on the stack of the running test world. Log output is
 * checked through a scoped capture that listens to a single category.
 */
#include "Logging/Log.h"
#include "Pawn.h"
#include "Sound.h"
#include "StateData.h"
#include "StatesWorldFixture.h"

#include <gmock/gmock.h>

namespace
{
// The lines of one log category while alive.
class FLogCapture final : public FOutputDevice
{
public:
    // Category is set in the initialiser list, before the body registers the object, so the first
    // message that arrives already meets a valid filter.
    explicit FLogCapture(const char* InCategory) : Category(InCategory) { FLog::AddOutputDevice(this); }
    // The output device list holds a pointer to this object, so it has to be taken out before the
    // object dies.
    ~FLogCapture() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity Verbosity, FName InCategory) override
    {
        if (InCategory == Category)
        {
            Lines.Add(Message);
        }
    }
    TArray<FString> Lines;

private:
    FName Category;
};
} // namespace

using StatesData = FStatesWorldTest;

TEST_F(StatesData, AnAssetIsListedAsAStateByItsOwnName)
{
    UStateData* Data = NewObject<UStateData>(GetTransientPackage(), UStateData::StaticClass(), FName("MapScreen"));
    EXPECT_EQ(Data->GetPrimaryAssetId(), FPrimaryAssetId(FPrimaryAssetType("State"), FName("MapScreen")));
}

TEST_F(StatesData, AnAssetWithoutAUsableStateClassIsReportedOnceAndSkipped)
{
    UStateData* Empty = NewObject<UStateData>(GetTransientPackage(), UStateData::StaticClass(), FName("ModStateEmpty"));
    UStateData* Foreign = NewObject<UStateData>(GetTransientPackage(), UStateData::StaticClass(), FName("ModStatePawn"));
    // The soft path names a pawn class, which is no AStateBase, so the mismatch can only show when
    // the class is loaded.
    Foreign->StateClass = TSoftClassPtr<AStateBase>(FSoftObjectPath(APawn::StaticClass()));
    UStateData* Good = NewObject<UStateData>(GetTransientPackage(), UStateData::StaticClass(), FName("GoodState"));
    Good->StateClass = AStatesTestScreen::StaticClass();

    // The capture starts after the assets are made, so Lines holds just what the four loads below
    // report.
    FLogCapture Log("LogVerdanholmStates");
    EXPECT_EQ(Empty->LoadStateClass(), nullptr);
    EXPECT_EQ(Foreign->LoadStateClass(), nullptr);
    EXPECT_EQ(Empty->LoadStateClass(), nullptr);
    EXPECT_EQ(Good->LoadStateClass(), AStatesTestScreen::StaticClass());
    // Three loads fail but two lines appear: one for each bad asset, with nothing added by the
    // second load of Empty or by the good one.
    ASSERT_EQ(Log.Lines.Num(), 2);
    EXPECT_EQ(Log.Lines[0], "State with NULL class: ModStateEmpty");
    EXPECT_EQ(Log.Lines[1], "State with NULL class: ModStatePawn");
}

TEST_F(StatesData, TheTopStatesMusicPlaysWhenTheMainMenuChanges)
{
    USoundCue* Calm = NewObject<USoundCue>(GetTransientPackage(), USoundCue::StaticClass(), FName("CalmMusic"));
    USoundCue* Bell = NewObject<USoundCue>(GetTransientPackage(), USoundCue::StaticClass(), FName("BellSound"));
    UStateData* Data = NewObject<UStateData>(GetTransientPackage(), UStateData::StaticClass(), FName("MusicState"));
    Data->LoopingMusic.Add("Calm", Calm);
    Data->Sound.Add("Bell", Bell);

    ASSERT_TRUE(States->SetCurrentState(AStatesTestScreen::StaticClass(), false));
    AStatesTestState* Screen = Find<AStatesTestScreen>();
    EXPECT_TRUE(States->GetCurrentLoopingMusic().IsNull()); // no content
    // Music needs both the asset and a name that is a key in its LoopingMusic map, so the two are
    // supplied one at a time.
    Screen->StateData = Data;
    EXPECT_TRUE(States->GetCurrentLoopingMusic().IsNull()); // no name
    Screen->MusicName = "Calm";
    EXPECT_EQ(States->GetCurrentLoopingMusic().Get(), Calm);
    EXPECT_EQ(Screen->GetLoopingMusic().Get(), Calm);
    EXPECT_TRUE(Screen->GetLoopingAmbience().IsNull());
    EXPECT_TRUE(Screen->GetSound().IsNull()); // the sound name event says None

    // Entering the menu makes the controller take up the top state's music, without a frame in
    // between.
    Controller->SetMainMenu(true);
    EXPECT_EQ(Controller->CurrentMusic.Get(), Calm);
    Controller->SetMainMenu(false);
}

TEST_F(StatesData, TheContentAssetNamesTheWidgetInPlaceOfTheState)
{
    UStateData* Named = NewObject<UStateData>(GetTransientPackage(), UStateData::StaticClass(), FName("NamedWidget"));
    Named->WidgetClass = UStatesTestDataWidget::StaticClass();
    UStateData* Unnamed = NewObject<UStateData>(GetTransientPackage(), UStateData::StaticClass(), FName("NoWidget"));

    States->SetCurrentState(AStatesTestScreen::StaticClass(), false);
    States->SetCurrentState(AStatesTestOther::StaticClass(), false);
    Find<AStatesTestScreen>()->StateData = Named;
    Find<AStatesTestOther>()->StateData = Unnamed;
    // The assets must be attached before this frame, because the frame builds the widgets and
    // picks their class.
    Frame();
    ASSERT_TRUE(Find<AStatesTestScreen>()->Widget);
    EXPECT_EQ(Find<AStatesTestScreen>()->Widget->GetClass(), UStatesTestDataWidget::StaticClass());
    EXPECT_EQ(Find<AStatesTestOther>()->Widget, nullptr); // its own widget class is not used
}
