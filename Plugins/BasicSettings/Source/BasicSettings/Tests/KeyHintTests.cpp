/*
 * Checks the widgets that show which key is bound to an input, together with the icon and font
 * helpers and the button widget beside them. Hints are set up with an action, added to the
 * viewport, and from then on have to follow the controller without being asked. The tests change
 * bindings, the device in use or the stored mappings through the controller and read what the test
 * widget recorded as shown. The helpers are static and are tried with missing or unfitting data as
 * well.
 */
#include "Components/TextBlock.h"
#include "InputSettings.h"
#include "PlayerInput.h"
#include "Texture.h"
#include "WidgetWorldFixture.h"

#include <functional>

namespace
{
// Hints in the viewport of a controller with a keyboard and a gamepad key for each input.
class KeyHint : public FWidgetWorldTest
{
protected:
    void SetUp() override
    {
        FWidgetWorldTest::SetUp();
        Controller->PlayerInput->ActionMappings = {
            FInputActionKeyMapping("Jump", EKeys::SpaceBar),
            FInputActionKeyMapping("Jump", EKeys::Gamepad_FaceButton_Bottom),
        };
        Controller->PlayerInput->AxisMappings = {
            FInputAxisKeyMapping("MoveForward", EKeys::W, 1.f),
            FInputAxisKeyMapping("MoveForward", EKeys::S, -1.f),
        };
    }
    // The properties are set before AddToViewport because construction already shows the key and
    // the size. An Axis of 1 or -1 names a direction of an axis, and 0 means an action.
    // KeepObjectsInMemory holds a reference, so garbage collection does not take the widget while
    // a test uses it.
    UKeyHintTestWidget* Hint(FName Action, int32 Axis = 0, bool bSetting = false, bool bGamepad = false)
    {
        UKeyHintTestWidget* Widget = MakeWidget<UKeyHintTestWidget>();
        Widget->ActionName = Action;
        Widget->Axis = Axis;
        Widget->IsSetting = bSetting;
        Widget->Gamepad = bGamepad;
        Widget->Size = 24.f;
        Widget->AddToViewport();
        Controller->KeepObjectsInMemory.Add(Widget);
        return Widget;
    }
};
} // namespace

TEST_F(KeyHint, EveryHintShowsItsKeyAgainAfterEachChangeOfABindingOrTheDevice)
{
    UKeyHintTestWidget* Jump = Hint("Jump");
    UKeyHintTestWidget* Forward = Hint("MoveForward", 1);
    UKeyHintTestWidget* Back = Hint("MoveForward", -1);
    // As a setting with Gamepad on, this hint keeps to the gamepad key whichever device is in use,
    // while the other three follow the device.
    UKeyHintTestWidget* PadOnScreen = Hint("Jump", 0, true, true);
    EXPECT_EQ(Jump->GameController.Get(), Controller);
    EXPECT_EQ(Jump->Sizes.Last(), 24.f);

    struct FStep
    {
        const char* What;
        std::function<void()> Change;
        FKey Jump;
        FKey Forward;
        FKey Back;
        FKey PadOnScreen;
    };
    // The steps build on each other. Jump goes from SpaceBar to E and is then unbound, so on
    // return from the gamepad it shows AnyKey, while forward shows Up from the third row.
    // MoveForward has no gamepad key, which is why both its hints show AnyKey in the gamepad row.
    const FStep Steps[] = {
        {"as constructed", [] {}, EKeys::SpaceBar, EKeys::W, EKeys::S, EKeys::Gamepad_FaceButton_Bottom},
        {"rebinding", [&] { Controller->SetActionKey("Jump", EKeys::E, false); }, EKeys::E, EKeys::W, EKeys::S,
         EKeys::Gamepad_FaceButton_Bottom},
        {"an axis", [&] { Controller->SetAxisKey("MoveForward", EKeys::Up, 1.f, false); }, EKeys::E, EKeys::Up, EKeys::S,
         EKeys::Gamepad_FaceButton_Bottom},
        {"unbinding", [&] { Controller->SetActionKey("Jump", EKeys::AnyKey, false); }, EKeys::AnyKey, EKeys::Up, EKeys::S,
         EKeys::Gamepad_FaceButton_Bottom},
        {"the gamepad", [&] { Controller->SetUsingGamepad(true, NAME_None); }, EKeys::Gamepad_FaceButton_Bottom, EKeys::AnyKey,
         EKeys::AnyKey, EKeys::Gamepad_FaceButton_Bottom},
        {"the mouse again", [&] { Controller->SetUsingGamepad(false, NAME_None); }, EKeys::AnyKey, EKeys::Up, EKeys::S,
         EKeys::Gamepad_FaceButton_Bottom},
        {"an axis unbound", [&] { Controller->SetAxisKey("MoveForward", EKeys::AnyKey, -1.f, false); }, EKeys::AnyKey, EKeys::Up,
         EKeys::AnyKey, EKeys::Gamepad_FaceButton_Bottom},
    };
    for (const FStep& Step : Steps)
    {
        SCOPED_TRACE(Step.What);
        Step.Change();
        EXPECT_EQ(Jump->ShownKey, Step.Jump);
        EXPECT_EQ(Jump->ShownBound, !(Step.Jump == EKeys::AnyKey));
        EXPECT_EQ(Forward->ShownKey, Step.Forward);
        EXPECT_EQ(Back->ShownKey, Step.Back);
        EXPECT_EQ(Back->ShownBound, !(Step.Back == EKeys::AnyKey));
        EXPECT_EQ(PadOnScreen->ShownKey, Step.PadOnScreen);
    }
    // The hint now looks for the keyboard key of Jump, which the fourth step unbound.
    PadOnScreen->SetGamepad(false);
    EXPECT_EQ(PadOnScreen->ShownKey, EKeys::AnyKey);
    EXPECT_FALSE(PadOnScreen->ShownBound);
}

TEST_F(KeyHint, ResettingOrLoadingTheMappingsRefreshesTheHints)
{
    // This is the class default object, shared by the whole process. Its mappings are copied first
    // and put back at the end, or later tests would start from J.
    UInputSettings* Defaults = GetMutableDefault<UInputSettings>();
    const TArray<FInputActionKeyMapping> Saved = Defaults->ActionMappings;
    Defaults->ActionMappings = {FInputActionKeyMapping("Jump", EKeys::J)};
    UKeyHintTestWidget* Jump = Hint("Jump");
    EXPECT_EQ(Jump->ShownKey, EKeys::SpaceBar);
    Controller->ResetInputSettings();
    EXPECT_EQ(Jump->ShownKey, EKeys::J);

    // K is saved, and L replaces it only in the live mappings. Loading therefore has to bring back
    // K and tell the hint exactly once.
    Controller->SetActionKey("Jump", EKeys::K, false);
    Controller->SaveInputSettings();
    Controller->SetActionKey("Jump", EKeys::L, false);
    const int32 Before = Jump->Actions;
    Controller->LoadInputSettings();
    EXPECT_EQ(Jump->ShownKey, EKeys::K);
    EXPECT_EQ(Jump->Actions, Before + 1);
    Defaults->ActionMappings = Saved;
}

TEST_F(KeyHint, WithoutAControllerNoKeyIsBound)
{
    // Owned by the game instance, so there is no controller to ask. The shown key is then an
    // invalid FKey and not AnyKey, which stands for an input that exists without a key.
    UKeyHintTestWidget* Lone = NewObject<UKeyHintTestWidget>(GameInstance);
    Lone->SetAction("Jump", 0);
    EXPECT_FALSE(Lone->ShownKey.IsValid());
    EXPECT_FALSE(Lone->ShownBound);
    Lone->SetSize(12.f);
    EXPECT_EQ(Lone->Sizes.Last(), 12.f);
    EXPECT_EQ(Lone->Size, 12.f);
}

TEST_F(KeyHint, IconsAndTheirAspectRatio)
{
    struct FCase
    {
        int32 Width;
        int32 Height;
        float Ratio;
    };
    // The ratio is width over height, for example 64 / 100 = 0.64. A height of 0 gives 1 instead
    // of a division by zero.
    const FCase Cases[] = {{300, 100, 3.f}, {64, 100, 0.64f}, {100, 0, 1.f}};
    for (const FCase& Case : Cases)
    {
        UTexture2D* Texture = NewObject<UTexture2D>();
        Texture->PlatformData = new FTexturePlatformData();
        Texture->PlatformData->SizeX = Case.Width;
        Texture->PlatformData->SizeY = Case.Height;
        EXPECT_FLOAT_EQ(UKeyHintBase::GetIconAspectRatio(Texture), Case.Ratio) << Case.Width << " x " << Case.Height;
    }
    EXPECT_EQ(UKeyHintBase::GetIconAspectRatio(nullptr), 1.f);
    EXPECT_EQ(UKeyHintBase::GetIconAspectRatio(NewObject<UTexture2D>()), 1.f); // no platform data

    UTexture2D* SpaceIcon = UTexture2D::CreateTransient(64, 32);
    UTexture2D* OtherIcon = UTexture2D::CreateTransient(32, 32);
    // Rooted so that garbage collection leaves the icons alone until the lookups are done; the
    // matching RemoveFromRoot calls let them go again.
    SpaceIcon->AddToRoot();
    OtherIcon->AddToRoot();
    UDataTable* Table = NewObject<UDataTable>(GameInstance);
    Table->RowStruct = FKeyIcon::StaticStruct();
    FKeyIcon Row;
    Row.Key = EKeys::E;
    Row.Icon = OtherIcon;
    Table->AddRow("E", Row);
    Row.Key = EKeys::SpaceBar;
    Row.Icon = SpaceIcon;
    Table->AddRow("Space", Row);
    // Row still holds SpaceBar, so this adds a second row for the same key with a different icon.
    // The lookup has to return the icon of the first one.
    Row.Icon = OtherIcon;
    Table->AddRow("SpaceAgain", Row);
    EXPECT_EQ(UKeyHintBase::GetKeyIcon(Table, EKeys::SpaceBar), SpaceIcon);
    EXPECT_EQ(UKeyHintBase::GetKeyIcon(Table, EKeys::Q), nullptr);
    // The rows of this table would not be FKeyIcon, so the lookup must answer null and not read
    // them as such.
    UDataTable* Other = NewObject<UDataTable>(GameInstance);
    Other->RowStruct = FTableRowBase::StaticStruct();
    EXPECT_EQ(UKeyHintBase::GetKeyIcon(Other, EKeys::SpaceBar), nullptr);
    EXPECT_EQ(UKeyHintBase::GetKeyIcon(nullptr, EKeys::SpaceBar), nullptr);
    SpaceIcon->RemoveFromRoot();
    OtherIcon->RemoveFromRoot();

    UTextBlock* Text = NewObject<UTextBlock>(GameInstance);
    UKeyHintBase::SetFontSize(Text, 31);
    EXPECT_EQ(Text->Font.Size, 31);
    UKeyHintBase::SetFontSize(nullptr, 31);
}

TEST_F(KeyHint, ButtonsShowTheirTextClickWithTheirIndexAndFollowTheMouse)
{
    UButtonTestWidget* Button = MakeWidget<UButtonTestWidget>();
    Controller->KeepObjectsInMemory.Add(Button);
    Button->TextToUpper = true;
    // Upper case applies only to what is shown; GetText still returns the text as it was set.
    Button->SetText(FText::FromString("Continue"));
    EXPECT_EQ(Button->GetText().ToString(), "Continue");
    EXPECT_EQ(Button->Shown.Last(), "CONTINUE");
    Button->AddToViewport();
    EXPECT_EQ(Button->Shown.Num(), 2); // shown again before construction
    EXPECT_EQ(Button->InputController.Get(), Controller);

    Button->Index = 3;
    Button->OnClick.AddDynamic(Button, &UButtonTestWidget::HearClick);
    Button->Click();
    EXPECT_EQ(Button->Clicks, 1);
    // The index set on the button travels with the click, which lets one handler serve several
    // buttons.
    EXPECT_EQ(Button->Broadcasts, TArray<int32>{3});

    Button->SetPositionInViewport(FVector2D(100, 100));
    Button->SetDesiredSizeInViewport(FVector2D(50, 50));
    Button->SetVisibility(ESlateVisibility::Visible);
    // The frame lays the button out over 100 to 150 on both axes. Without it the pointer at 120
    // would have nothing to hit.
    Driver.AdvanceFrames(1);
    Driver.MovePointer(FVector2D(120, 120));
    EXPECT_TRUE(Button->IsMouseHovering);
    Driver.MovePointer(FVector2D(400, 400));
    EXPECT_FALSE(Button->IsMouseHovering);

    // A class is returned only if it derives from UButtonBaseWidget; the pool widget does not, so
    // it gives null.
    EXPECT_EQ(UButtonBaseWidget::LoadButtonBaseWidget(UButtonTestWidget::StaticClass()), UButtonTestWidget::StaticClass());
    EXPECT_EQ(UButtonBaseWidget::LoadButtonBaseWidget(TSoftClassPtr<UButtonBaseWidget>(UPoolTestWidget::StaticClass())), nullptr);
}
