/*
 * Turns SDL key codes, mouse buttons, controller buttons and controller axes into the engine's
 * keys. Keyboard input goes by name: SDL's name for the code is looked up in a rename table,
 * passes unchanged when it is not there, and becomes a key only if the engine knows it. Mouse and
 * controller input goes through switches on SDL's constants instead. Input without a counterpart
 * comes out as an empty FKey, so callers test the key rather than an error code. The only state is
 * the table, built on first use and only read afterwards.
 */
#include "SDLKeyNames.h"

#include <SDL.h>

#include <unordered_map>

namespace
{
// SDL names that differ from the engine's; every other SDL name ("A", "F1", "Tab", "Escape",
// "Left") is the engine's name already.
const std::unordered_map<std::string, const char*>& RenamedKeys()
{
    // The values are string literals, so the stored pointers stay good for the whole run. "Return"
    // and "Keypad Enter" both lead to "Enter", so a binding cannot tell the two apart.
    static const std::unordered_map<std::string, const char*> Names = {
        {"Return", "Enter"},         {"Space", "SpaceBar"},         {"Backspace", "BackSpace"},
        {"Left Shift", "LeftShift"}, {"Right Shift", "RightShift"}, {"Left Ctrl", "LeftControl"},
        {"Right Ctrl", "RightControl"}, {"Left Alt", "LeftAlt"},    {"Right Alt", "RightAlt"},
        {"Left GUI", "LeftCommand"}, {"Right GUI", "RightCommand"}, {"Numlock", "NumLock"},
        {"0", "Zero"},               {"1", "One"},                  {"2", "Two"},
        {"3", "Three"},              {"4", "Four"},                 {"5", "Five"},
        {"6", "Six"},                {"7", "Seven"},                {"8", "Eight"},
        {"9", "Nine"},               {"Keypad 0", "NumPadZero"},    {"Keypad 1", "NumPadOne"},
        {"Keypad 2", "NumPadTwo"},   {"Keypad 3", "NumPadThree"},   {"Keypad 4", "NumPadFour"},
        {"Keypad 5", "NumPadFive"},  {"Keypad 6", "NumPadSix"},     {"Keypad 7", "NumPadSeven"},
        {"Keypad 8", "NumPadEight"}, {"Keypad 9", "NumPadNine"},    {"Keypad *", "Multiply"},
        {"Keypad +", "Add"},         {"Keypad -", "Subtract"},      {"Keypad .", "Decimal"},
        {"Keypad /", "Divide"},      {"Keypad Enter", "Enter"},     {";", "Semicolon"},
        {"=", "Equals"},             {",", "Comma"},                {"-", "Hyphen"},
        {".", "Period"},             {"/", "Slash"},                {"`", "Tilde"},
        {"[", "LeftBracket"},        {"\\", "Backslash"},           {"]", "RightBracket"},
        {"'", "Apostrophe"},
    };
    return Names;
}

// The last filter after renaming: a name the engine has no key for is swapped for a default FKey,
// so callers do not get a key that carries an unknown name.
FKey KnownKey(const FString& Name)
{
    // SDL names a code it does not know with an empty string, so this case does occur.
    if (Name.IsEmpty())
    {
        return FKey();
    }
    const FKey Key(*Name);
    return Key.IsValid() ? Key : FKey();
}
} // namespace

namespace SDLKeyNames
{
FString EngineNameOf(const FString& SDLKeyName)
{
    // The match is exact, case and spaces included: "Left Shift" becomes "LeftShift", while "F1"
    // is not in the table and comes back as it was.
    const auto Found = RenamedKeys().find(SDLKeyName.ToStdString());
    return Found != RenamedKeys().end() ? FString(Found->second) : SDLKeyName;
}

// SDLK_7 is named "7" by SDL, renamed to "Seven" and then looked up as that key. Keycodes follow
// the keyboard layout, unlike scancodes, so one physical key can give different engine keys under
// different layouts.
FKey KeyOfKeycode(int32 Keycode)
{
    // Needs no video: SDL names keys from its own tables.
    return KnownKey(EngineNameOf(FString(SDL_GetKeyName(static_cast<SDL_Keycode>(Keycode)))));
}

FKey KeyOfMouseButton(int32 Button)
{
    // SDL numbers the middle button 2 and the right one 3, so go by the constants and not by the
    // order of the cases.
    switch (Button)
    {
    case SDL_BUTTON_LEFT:
        return EKeys::LeftMouseButton;
    case SDL_BUTTON_RIGHT:
        return EKeys::RightMouseButton;
    case SDL_BUTTON_MIDDLE:
        return EKeys::MiddleMouseButton;
    case SDL_BUTTON_X1:
        return EKeys::ThumbMouseButton;
    case SDL_BUTTON_X2:
        return EKeys::ThumbMouseButton2;
    default:
        return FKey();
    }
}

// Face buttons are matched by their place on the pad, A being the bottom one, and not by the
// letter printed on them.
FKey KeyOfControllerButton(int32 Button)
{
    switch (Button)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return EKeys::Gamepad_FaceButton_Bottom;
    case SDL_CONTROLLER_BUTTON_B:
        return EKeys::Gamepad_FaceButton_Right;
    case SDL_CONTROLLER_BUTTON_X:
        return EKeys::Gamepad_FaceButton_Left;
    case SDL_CONTROLLER_BUTTON_Y:
        return EKeys::Gamepad_FaceButton_Top;
    case SDL_CONTROLLER_BUTTON_BACK:
        return EKeys::Gamepad_Special_Left;
    case SDL_CONTROLLER_BUTTON_START:
        return EKeys::Gamepad_Special_Right;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return EKeys::Gamepad_LeftThumbstick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return EKeys::Gamepad_RightThumbstick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return EKeys::Gamepad_LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return EKeys::Gamepad_RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return EKeys::Gamepad_DPad_Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return EKeys::Gamepad_DPad_Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return EKeys::Gamepad_DPad_Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return EKeys::Gamepad_DPad_Right;
    // Buttons without an engine key here, such as the guide button, end up empty.
    default:
        return FKey();
    }
}

// Names the axis only: the value and its sign stay with the caller, and Y is not flipped here.
FKey AxisOfControllerAxis(int32 Axis)
{
    switch (Axis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return EKeys::Gamepad_LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return EKeys::Gamepad_LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return EKeys::Gamepad_RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return EKeys::Gamepad_RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return EKeys::Gamepad_LeftTriggerAxis;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return EKeys::Gamepad_RightTriggerAxis;
    default:
        return FKey();
    }
}

void DirectionKeysOfControllerAxis(int32 Axis, FKey& OutNegative, FKey& OutPositive)
{
    // Both are cleared first, so an unknown axis leaves two empty keys and a trigger leaves
    // OutNegative empty, whatever the caller passed in.
    OutNegative = FKey();
    OutPositive = FKey();
    switch (Axis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        OutNegative = EKeys::Gamepad_LeftStick_Left;
        OutPositive = EKeys::Gamepad_LeftStick_Right;
        break;
    // Pushing a stick up gives negative values in SDL, so Up is the negative key; swapping these
    // two would turn the direction keys upside down.
    case SDL_CONTROLLER_AXIS_LEFTY:
        OutNegative = EKeys::Gamepad_LeftStick_Up;
        OutPositive = EKeys::Gamepad_LeftStick_Down;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        OutNegative = EKeys::Gamepad_RightStick_Left;
        OutPositive = EKeys::Gamepad_RightStick_Right;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        OutNegative = EKeys::Gamepad_RightStick_Up;
        OutPositive = EKeys::Gamepad_RightStick_Down;
        break;
    // A trigger rests at 0 and runs up to 32767, so there is no negative end to name.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        OutPositive = EKeys::Gamepad_LeftTrigger;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        OutPositive = EKeys::Gamepad_RightTrigger;
        break;
    default:
        break;
    }
}
} // namespace SDLKeyNames
