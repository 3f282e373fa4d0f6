#include "SDLKeyNames.h"

#include <SDL.h>

#include <gtest/gtest.h>

// Bindings in the ini name engine keys, so every SDL key a binding can use must land on the
// key of that name.
TEST(SDLKeyNames, KeysMapByName)
{
    const struct
    {
        SDL_Keycode Keycode;
        const char* Engine;
    } Cases[] = {
        {SDLK_a, "A"},           {SDLK_z, "Z"},           {SDLK_0, "Zero"},         {SDLK_9, "Nine"},
        {SDLK_RETURN, "Enter"},  {SDLK_KP_ENTER, "Enter"}, {SDLK_SPACE, "SpaceBar"}, {SDLK_BACKSPACE, "BackSpace"},
        {SDLK_ESCAPE, "Escape"}, {SDLK_TAB, "Tab"},        {SDLK_F1, "F1"},          {SDLK_F12, "F12"},
        {SDLK_LEFT, "Left"},     {SDLK_PAGEDOWN, "PageDown"}, {SDLK_DELETE, "Delete"}, {SDLK_LSHIFT, "LeftShift"},
        {SDLK_RCTRL, "RightControl"}, {SDLK_LALT, "LeftAlt"}, {SDLK_LGUI, "LeftCommand"}, {SDLK_KP_5, "NumPadFive"},
        {SDLK_KP_PLUS, "Add"},   {SDLK_KP_DIVIDE, "Divide"}, {SDLK_NUMLOCKCLEAR, "NumLock"}, {SDLK_SCROLLLOCK, "ScrollLock"},
        {SDLK_SEMICOLON, "Semicolon"}, {SDLK_MINUS, "Hyphen"}, {SDLK_BACKQUOTE, "Tilde"}, {SDLK_BACKSLASH, "Backslash"},
        {SDLK_QUOTE, "Apostrophe"}, {SDLK_CAPSLOCK, "CapsLock"}, {SDLK_PAUSE, "Pause"},
    };
    for (const auto& Case : Cases)
    {
        const FKey Key = SDLKeyNames::KeyOfKeycode(Case.Keycode);
        EXPECT_TRUE(Key.IsValid()) << SDL_GetKeyName(Case.Keycode);
        EXPECT_EQ(Key, FKey(Case.Engine)) << SDL_GetKeyName(Case.Keycode) << " gave " << *Key.ToString();
    }
}

// A key the engine has no name for is dropped, not passed on under a made-up name.
TEST(SDLKeyNames, UnknownKeysAndButtonsAreEmpty)
{
    const SDL_Keycode Unknown[] = {SDLK_UNKNOWN, SDLK_MUTE, SDLK_F24, SDLK_AUDIOPLAY, static_cast<SDL_Keycode>(0x7fffffff)};
    for (const SDL_Keycode Keycode : Unknown)
    {
        EXPECT_FALSE(SDLKeyNames::KeyOfKeycode(Keycode).IsValid()) << SDL_GetKeyName(Keycode);
    }
    EXPECT_EQ(SDLKeyNames::KeyOfMouseButton(SDL_BUTTON_LEFT), EKeys::LeftMouseButton);
    EXPECT_EQ(SDLKeyNames::KeyOfMouseButton(SDL_BUTTON_RIGHT), EKeys::RightMouseButton);
    EXPECT_EQ(SDLKeyNames::KeyOfMouseButton(SDL_BUTTON_X2), EKeys::ThumbMouseButton2);
    EXPECT_FALSE(SDLKeyNames::KeyOfMouseButton(9).IsValid());
}
