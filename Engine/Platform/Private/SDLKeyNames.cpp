#include "SDLKeyNames.h"

#include <SDL.h>

#include <unordered_map>

namespace
{
// SDL names that differ from the engine's; every other SDL name ("A", "F1", "Tab", "Escape",
// "Left") is the engine's name already.
const std::unordered_map<std::string, const char*>& RenamedKeys()
{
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

FKey KnownKey(const FString& Name)
{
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
    const auto Found = RenamedKeys().find(SDLKeyName.ToStdString());
    return Found != RenamedKeys().end() ? FString(Found->second) : SDLKeyName;
}

FKey KeyOfKeycode(int32 Keycode)
{
    // Needs no video: SDL names keys from its own tables.
    return KnownKey(EngineNameOf(FString(SDL_GetKeyName(static_cast<SDL_Keycode>(Keycode)))));
}

FKey KeyOfMouseButton(int32 Button)
{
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
} // namespace SDLKeyNames
