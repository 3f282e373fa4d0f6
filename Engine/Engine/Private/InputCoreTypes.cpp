/*
 * Defines the key constants and a table that gives each one its flags and display names, then
 * answers the FKey questions from that table. A key is in effect a name: the flag tests, IsValid
 * and GetDisplayName all go through EKeys::GetKeyDetails, which finds the name in a map and
 * returns the matching array entry. The table is built on first use and not changed afterwards, so
 * the pointers handed out stay good until static objects are destroyed at exit. A new key needs
 * both a constant and a row. Text export and import carry the name alone.
 */
#include "InputCoreTypes.h"

#include "UObject/PropertyText.h"

#include <memory>

// Defined before the table below, which copies them.
const FKey EKeys::AnyKey("AnyKey");
// The table marks X and Y as Axis1D and Mouse2D as Axis2D. None of the three carries MouseButton,
// so IsMouseButton is false for them.
const FKey EKeys::MouseX("MouseX");
const FKey EKeys::MouseY("MouseY");
const FKey EKeys::Mouse2D("Mouse2D");
// The wheel is present in two forms: each scroll direction is a key flagged MouseButton, while
// MouseWheelAxis is an Axis1D key. IsMouseButton is therefore true for MouseScrollUp and false for
// MouseWheelAxis.
const FKey EKeys::MouseScrollUp("MouseScrollUp");
const FKey EKeys::MouseScrollDown("MouseScrollDown");
const FKey EKeys::MouseWheelAxis("MouseWheelAxis");
// This key and the next two have short names of their own: GetDisplayName(true) gives "Left Mouse
// Button" and GetDisplayName(false) gives "LMB".
const FKey EKeys::LeftMouseButton("LeftMouseButton");
const FKey EKeys::RightMouseButton("RightMouseButton");
const FKey EKeys::MiddleMouseButton("MiddleMouseButton");
const FKey EKeys::ThumbMouseButton("ThumbMouseButton");
const FKey EKeys::ThumbMouseButton2("ThumbMouseButton2");
// From here down to ScrollLock the rows carry EKeyFlags::None, so the flag tests are all false for
// these keys. IsValid is what tells them from an unknown name.
const FKey EKeys::Tab("Tab");
const FKey EKeys::Enter("Enter");
const FKey EKeys::Pause("Pause");
// Not flagged ModifierKey, and neither are NumLock and ScrollLock, so IsModifierKey is false for
// the lock keys.
const FKey EKeys::CapsLock("CapsLock");
const FKey EKeys::Escape("Escape");
const FKey EKeys::SpaceBar("SpaceBar");
const FKey EKeys::PageUp("PageUp");
const FKey EKeys::PageDown("PageDown");
const FKey EKeys::End("End");
const FKey EKeys::Home("Home");
// These four show as the bare words "Left", "Up", "Right" and "Down". The gamepad directions are
// separate keys further down.
const FKey EKeys::Left("Left");
const FKey EKeys::Up("Up");
const FKey EKeys::Right("Right");
const FKey EKeys::Down("Down");
const FKey EKeys::Insert("Insert");
// The table shows this key as "Backspace". Lookup goes by the key name and not by the display
// text, so the two may differ.
const FKey EKeys::BackSpace("BackSpace");
const FKey EKeys::Delete("Delete");
// Digits are named by word and shown as a figure: the name "Five" has the display name "5". Text
// import must therefore be given "Five"; the name "5" has no entry in the table.
const FKey EKeys::Zero("Zero");
const FKey EKeys::One("One");
const FKey EKeys::Two("Two");
const FKey EKeys::Three("Three");
const FKey EKeys::Four("Four");
const FKey EKeys::Five("Five");
const FKey EKeys::Six("Six");
const FKey EKeys::Seven("Seven");
const FKey EKeys::Eight("Eight");
const FKey EKeys::Nine("Nine");
// For the letters the name and the long display name are the same text. There is one key per
// letter, with no separate key for upper and lower case.
const FKey EKeys::A("A");
const FKey EKeys::B("B");
const FKey EKeys::C("C");
const FKey EKeys::D("D");
const FKey EKeys::E("E");
const FKey EKeys::F("F");
const FKey EKeys::G("G");
const FKey EKeys::H("H");
const FKey EKeys::I("I");
const FKey EKeys::J("J");
const FKey EKeys::K("K");
const FKey EKeys::L("L");
const FKey EKeys::M("M");
const FKey EKeys::N("N");
const FKey EKeys::O("O");
const FKey EKeys::P("P");
const FKey EKeys::Q("Q");
const FKey EKeys::R("R");
const FKey EKeys::S("S");
const FKey EKeys::T("T");
const FKey EKeys::U("U");
const FKey EKeys::V("V");
const FKey EKeys::W("W");
const FKey EKeys::X("X");
const FKey EKeys::Y("Y");
const FKey EKeys::Z("Z");
// The number pad has keys of its own, so a mapping can tell NumPadFive, shown as "Num 5", from
// Five, shown as "5".
const FKey EKeys::NumPadZero("NumPadZero");
const FKey EKeys::NumPadOne("NumPadOne");
const FKey EKeys::NumPadTwo("NumPadTwo");
const FKey EKeys::NumPadThree("NumPadThree");
const FKey EKeys::NumPadFour("NumPadFour");
const FKey EKeys::NumPadFive("NumPadFive");
const FKey EKeys::NumPadSix("NumPadSix");
const FKey EKeys::NumPadSeven("NumPadSeven");
const FKey EKeys::NumPadEight("NumPadEight");
const FKey EKeys::NumPadNine("NumPadNine");
// This key and the next four lack the NumPad prefix in their names but are shown as number pad
// keys: Multiply is "Num *" and Decimal is "Num .".
const FKey EKeys::Multiply("Multiply");
const FKey EKeys::Add("Add");
const FKey EKeys::Subtract("Subtract");
const FKey EKeys::Decimal("Decimal");
const FKey EKeys::Divide("Divide");
const FKey EKeys::F1("F1");
const FKey EKeys::F2("F2");
const FKey EKeys::F3("F3");
const FKey EKeys::F4("F4");
const FKey EKeys::F5("F5");
const FKey EKeys::F6("F6");
const FKey EKeys::F7("F7");
const FKey EKeys::F8("F8");
const FKey EKeys::F9("F9");
const FKey EKeys::F10("F10");
const FKey EKeys::F11("F11");
const FKey EKeys::F12("F12");
const FKey EKeys::NumLock("NumLock");
const FKey EKeys::ScrollLock("ScrollLock");
// The eight keys from here to RightCommand are the ones flagged ModifierKey. Left and right are
// apart and no key stands for both, so code that accepts either Shift has to test LeftShift and
// RightShift.
const FKey EKeys::LeftShift("LeftShift");
const FKey EKeys::RightShift("RightShift");
const FKey EKeys::LeftControl("LeftControl");
const FKey EKeys::RightControl("RightControl");
const FKey EKeys::LeftAlt("LeftAlt");
const FKey EKeys::RightAlt("RightAlt");
const FKey EKeys::LeftCommand("LeftCommand");
const FKey EKeys::RightCommand("RightCommand");
// Punctuation keys are named by word and shown as a character, for example Semicolon as ";". They
// carry no flags.
const FKey EKeys::Semicolon("Semicolon");
const FKey EKeys::Equals("Equals");
const FKey EKeys::Comma("Comma");
// A key separate from Hyphen, with "_" as its display name where Hyphen has "-".
const FKey EKeys::Underscore("Underscore");
const FKey EKeys::Hyphen("Hyphen");
const FKey EKeys::Period("Period");
const FKey EKeys::Slash("Slash");
// Shown as the backtick, which is what this key types without Shift on a US keyboard, and not as
// "~".
const FKey EKeys::Tilde("Tilde");
const FKey EKeys::LeftBracket("LeftBracket");
const FKey EKeys::Backslash("Backslash");
const FKey EKeys::RightBracket("RightBracket");
const FKey EKeys::Apostrophe("Apostrophe");
// The rows from here to the end all carry GamepadKey. The stick positions join an axis flag to it:
// Gamepad_Left2D has GamepadKey | Axis2D, and its X and Y keys have GamepadKey | Axis1D, so
// IsGamepadKey and an axis test both hold for them.
const FKey EKeys::Gamepad_Left2D("Gamepad_Left2D");
const FKey EKeys::Gamepad_LeftX("Gamepad_LeftX");
const FKey EKeys::Gamepad_LeftY("Gamepad_LeftY");
const FKey EKeys::Gamepad_Right2D("Gamepad_Right2D");
const FKey EKeys::Gamepad_RightX("Gamepad_RightX");
const FKey EKeys::Gamepad_RightY("Gamepad_RightY");
// Each trigger has two keys: this axis form with Axis1D, and Gamepad_LeftTrigger further down,
// which has GamepadKey alone. A mapping to one does not cover the other, as their names differ.
const FKey EKeys::Gamepad_LeftTriggerAxis("Gamepad_LeftTriggerAxis");
const FKey EKeys::Gamepad_RightTriggerAxis("Gamepad_RightTriggerAxis");
// The stick used as a button, shown as "Gamepad Left Thumbstick Button". It has no axis flag and
// is separate from the stick's axis and direction keys.
const FKey EKeys::Gamepad_LeftThumbstick("Gamepad_LeftThumbstick");
const FKey EKeys::Gamepad_RightThumbstick("Gamepad_RightThumbstick");
const FKey EKeys::Gamepad_Special_Left("Gamepad_Special_Left");
const FKey EKeys::Gamepad_Special_Right("Gamepad_Special_Right");
// Face buttons are named by position, since the label printed on them differs between makes of
// controller.
const FKey EKeys::Gamepad_FaceButton_Bottom("Gamepad_FaceButton_Bottom");
const FKey EKeys::Gamepad_FaceButton_Right("Gamepad_FaceButton_Right");
const FKey EKeys::Gamepad_FaceButton_Left("Gamepad_FaceButton_Left");
const FKey EKeys::Gamepad_FaceButton_Top("Gamepad_FaceButton_Top");
const FKey EKeys::Gamepad_LeftShoulder("Gamepad_LeftShoulder");
const FKey EKeys::Gamepad_RightShoulder("Gamepad_RightShoulder");
const FKey EKeys::Gamepad_LeftTrigger("Gamepad_LeftTrigger");
const FKey EKeys::Gamepad_RightTrigger("Gamepad_RightTrigger");
const FKey EKeys::Gamepad_DPad_Up("Gamepad_DPad_Up");
const FKey EKeys::Gamepad_DPad_Down("Gamepad_DPad_Down");
const FKey EKeys::Gamepad_DPad_Right("Gamepad_DPad_Right");
const FKey EKeys::Gamepad_DPad_Left("Gamepad_DPad_Left");
// Each stick direction is also a key of its own without an axis flag: IsAxis1D is false for
// Gamepad_LeftStick_Up but true for Gamepad_LeftY.
const FKey EKeys::Gamepad_LeftStick_Up("Gamepad_LeftStick_Up");
const FKey EKeys::Gamepad_LeftStick_Down("Gamepad_LeftStick_Down");
const FKey EKeys::Gamepad_LeftStick_Right("Gamepad_LeftStick_Right");
const FKey EKeys::Gamepad_LeftStick_Left("Gamepad_LeftStick_Left");
const FKey EKeys::Gamepad_RightStick_Up("Gamepad_RightStick_Up");
const FKey EKeys::Gamepad_RightStick_Down("Gamepad_RightStick_Down");
const FKey EKeys::Gamepad_RightStick_Right("Gamepad_RightStick_Right");
const FKey EKeys::Gamepad_RightStick_Left("Gamepad_RightStick_Left");

namespace
{
// One source line of the table. Rows exist only while the table is being built; the key is copied
// and the names become FText, so the finished table does not refer back to them.
struct FKeyRow
{
    // Refers to an EKeys constant, which has to be constructed before the row is read.
    const FKey& Key;
    // EKeyFlags bits joined with |, or EKeyFlags::None for a key that belongs to no special class.
    uint32 Flags;
    const char* LongName;
    // Empty: the long name.
    const char* ShortName;
};

// The finished lookup. Both members are filled together, and each index in the map must be a valid
// position in Details, since GetKeyDetails uses it unchecked.
struct FKeyTable
{
    // Kept in row order, which is also the order GetAllKeys returns.
    TArray<FKeyDetails> Details;
    // Holds positions rather than pointers because Details grows while the map is being filled,
    // and growing can move its elements.
    TMap<FName, int32> IndexByName;
};

// Gives the one shared table, building it on the first call.
const FKeyTable& GetKeyTable()
{
    // A function-local static is initialized once, even if two threads arrive together. The first
    // call must come after the key constants above are constructed, so a static initializer in
    // another source file must not ask for key details: it could copy keys that are not set up
    // yet.
    static const std::unique_ptr<FKeyTable> Table = []
    {
        // Each key should have exactly one row. Without a row IsValid is false for it and it shows
        // under its raw name; with two rows GetAllKeys would list it twice, while the map would
        // keep only the later index.
        const FKeyRow Rows[] = {
        {EKeys::AnyKey, EKeyFlags::None, "Any Key", ""},
        {EKeys::MouseX, EKeyFlags::Axis1D, "Mouse X", ""},
        {EKeys::MouseY, EKeyFlags::Axis1D, "Mouse Y", ""},
        {EKeys::Mouse2D, EKeyFlags::Axis2D, "Mouse XY 2D-Axis", ""},
        {EKeys::MouseScrollUp, EKeyFlags::MouseButton, "Mouse Wheel Up", ""},
        {EKeys::MouseScrollDown, EKeyFlags::MouseButton, "Mouse Wheel Down", ""},
        {EKeys::MouseWheelAxis, EKeyFlags::Axis1D, "Mouse Wheel Axis", ""},
        {EKeys::LeftMouseButton, EKeyFlags::MouseButton, "Left Mouse Button", "LMB"},
        {EKeys::RightMouseButton, EKeyFlags::MouseButton, "Right Mouse Button", "RMB"},
        {EKeys::MiddleMouseButton, EKeyFlags::MouseButton, "Middle Mouse Button", "MMB"},
        {EKeys::ThumbMouseButton, EKeyFlags::MouseButton, "Thumb Mouse Button", ""},
        {EKeys::ThumbMouseButton2, EKeyFlags::MouseButton, "Thumb Mouse Button 2", ""},
        {EKeys::Tab, EKeyFlags::None, "Tab", ""},
        {EKeys::Enter, EKeyFlags::None, "Enter", ""},
        {EKeys::Pause, EKeyFlags::None, "Pause", ""},
        {EKeys::CapsLock, EKeyFlags::None, "Caps Lock", "Caps"},
        {EKeys::Escape, EKeyFlags::None, "Escape", "Esc"},
        {EKeys::SpaceBar, EKeyFlags::None, "Space Bar", "Space"},
        {EKeys::PageUp, EKeyFlags::None, "Page Up", "PgUp"},
        {EKeys::PageDown, EKeyFlags::None, "Page Down", "PgDn"},
        {EKeys::End, EKeyFlags::None, "End", ""},
        {EKeys::Home, EKeyFlags::None, "Home", ""},
        {EKeys::Left, EKeyFlags::None, "Left", ""},
        {EKeys::Up, EKeyFlags::None, "Up", ""},
        {EKeys::Right, EKeyFlags::None, "Right", ""},
        {EKeys::Down, EKeyFlags::None, "Down", ""},
        {EKeys::Insert, EKeyFlags::None, "Insert", "Ins"},
        {EKeys::BackSpace, EKeyFlags::None, "Backspace", ""},
        {EKeys::Delete, EKeyFlags::None, "Delete", "Del"},
        {EKeys::Zero, EKeyFlags::None, "0", ""},
        {EKeys::One, EKeyFlags::None, "1", ""},
        {EKeys::Two, EKeyFlags::None, "2", ""},
        {EKeys::Three, EKeyFlags::None, "3", ""},
        {EKeys::Four, EKeyFlags::None, "4", ""},
        {EKeys::Five, EKeyFlags::None, "5", ""},
        {EKeys::Six, EKeyFlags::None, "6", ""},
        {EKeys::Seven, EKeyFlags::None, "7", ""},
        {EKeys::Eight, EKeyFlags::None, "8", ""},
        {EKeys::Nine, EKeyFlags::None, "9", ""},
        {EKeys::A, EKeyFlags::None, "A", ""},
        {EKeys::B, EKeyFlags::None, "B", ""},
        {EKeys::C, EKeyFlags::None, "C", ""},
        {EKeys::D, EKeyFlags::None, "D", ""},
        {EKeys::E, EKeyFlags::None, "E", ""},
        {EKeys::F, EKeyFlags::None, "F", ""},
        {EKeys::G, EKeyFlags::None, "G", ""},
        {EKeys::H, EKeyFlags::None, "H", ""},
        {EKeys::I, EKeyFlags::None, "I", ""},
        {EKeys::J, EKeyFlags::None, "J", ""},
        {EKeys::K, EKeyFlags::None, "K", ""},
        {EKeys::L, EKeyFlags::None, "L", ""},
        {EKeys::M, EKeyFlags::None, "M", ""},
        {EKeys::N, EKeyFlags::None, "N", ""},
        {EKeys::O, EKeyFlags::None, "O", ""},
        {EKeys::P, EKeyFlags::None, "P", ""},
        {EKeys::Q, EKeyFlags::None, "Q", ""},
        {EKeys::R, EKeyFlags::None, "R", ""},
        {EKeys::S, EKeyFlags::None, "S", ""},
        {EKeys::T, EKeyFlags::None, "T", ""},
        {EKeys::U, EKeyFlags::None, "U", ""},
        {EKeys::V, EKeyFlags::None, "V", ""},
        {EKeys::W, EKeyFlags::None, "W", ""},
        {EKeys::X, EKeyFlags::None, "X", ""},
        {EKeys::Y, EKeyFlags::None, "Y", ""},
        {EKeys::Z, EKeyFlags::None, "Z", ""},
        {EKeys::NumPadZero, EKeyFlags::None, "Num 0", ""},
        {EKeys::NumPadOne, EKeyFlags::None, "Num 1", ""},
        {EKeys::NumPadTwo, EKeyFlags::None, "Num 2", ""},
        {EKeys::NumPadThree, EKeyFlags::None, "Num 3", ""},
        {EKeys::NumPadFour, EKeyFlags::None, "Num 4", ""},
        {EKeys::NumPadFive, EKeyFlags::None, "Num 5", ""},
        {EKeys::NumPadSix, EKeyFlags::None, "Num 6", ""},
        {EKeys::NumPadSeven, EKeyFlags::None, "Num 7", ""},
        {EKeys::NumPadEight, EKeyFlags::None, "Num 8", ""},
        {EKeys::NumPadNine, EKeyFlags::None, "Num 9", ""},
        {EKeys::Multiply, EKeyFlags::None, "Num *", ""},
        {EKeys::Add, EKeyFlags::None, "Num +", ""},
        {EKeys::Subtract, EKeyFlags::None, "Num -", ""},
        {EKeys::Decimal, EKeyFlags::None, "Num .", ""},
        {EKeys::Divide, EKeyFlags::None, "Num /", ""},
        {EKeys::F1, EKeyFlags::None, "F1", ""},
        {EKeys::F2, EKeyFlags::None, "F2", ""},
        {EKeys::F3, EKeyFlags::None, "F3", ""},
        {EKeys::F4, EKeyFlags::None, "F4", ""},
        {EKeys::F5, EKeyFlags::None, "F5", ""},
        {EKeys::F6, EKeyFlags::None, "F6", ""},
        {EKeys::F7, EKeyFlags::None, "F7", ""},
        {EKeys::F8, EKeyFlags::None, "F8", ""},
        {EKeys::F9, EKeyFlags::None, "F9", ""},
        {EKeys::F10, EKeyFlags::None, "F10", ""},
        {EKeys::F11, EKeyFlags::None, "F11", ""},
        {EKeys::F12, EKeyFlags::None, "F12", ""},
        {EKeys::NumLock, EKeyFlags::None, "Num Lock", ""},
        {EKeys::ScrollLock, EKeyFlags::None, "Scroll Lock", ""},
        {EKeys::LeftShift, EKeyFlags::ModifierKey, "Left Shift", ""},
        {EKeys::RightShift, EKeyFlags::ModifierKey, "Right Shift", ""},
        {EKeys::LeftControl, EKeyFlags::ModifierKey, "Left Ctrl", ""},
        {EKeys::RightControl, EKeyFlags::ModifierKey, "Right Ctrl", ""},
        {EKeys::LeftAlt, EKeyFlags::ModifierKey, "Left Alt", ""},
        {EKeys::RightAlt, EKeyFlags::ModifierKey, "Right Alt", ""},
        {EKeys::LeftCommand, EKeyFlags::ModifierKey, "Left Cmd", ""},
        {EKeys::RightCommand, EKeyFlags::ModifierKey, "Right Cmd", ""},
        {EKeys::Semicolon, EKeyFlags::None, ";", ""},
        {EKeys::Equals, EKeyFlags::None, "=", ""},
        {EKeys::Comma, EKeyFlags::None, ",", ""},
        {EKeys::Underscore, EKeyFlags::None, "_", ""},
        {EKeys::Hyphen, EKeyFlags::None, "-", ""},
        {EKeys::Period, EKeyFlags::None, ".", ""},
        {EKeys::Slash, EKeyFlags::None, "/", ""},
        {EKeys::Tilde, EKeyFlags::None, "`", ""},
        {EKeys::LeftBracket, EKeyFlags::None, "[", ""},
        {EKeys::Backslash, EKeyFlags::None, "\\", ""},
        {EKeys::RightBracket, EKeyFlags::None, "]", ""},
        {EKeys::Apostrophe, EKeyFlags::None, "'", ""},
        {EKeys::Gamepad_Left2D, EKeyFlags::GamepadKey | EKeyFlags::Axis2D, "Gamepad Left Thumbstick 2D-Axis", ""},
        {EKeys::Gamepad_LeftX, EKeyFlags::GamepadKey | EKeyFlags::Axis1D, "Gamepad Left Thumbstick X-Axis", "Gamepad Left X"},
        {EKeys::Gamepad_LeftY, EKeyFlags::GamepadKey | EKeyFlags::Axis1D, "Gamepad Left Thumbstick Y-Axis", "Gamepad Left Y"},
        {EKeys::Gamepad_Right2D, EKeyFlags::GamepadKey | EKeyFlags::Axis2D, "Gamepad Right Thumbstick 2D-Axis", ""},
        {EKeys::Gamepad_RightX, EKeyFlags::GamepadKey | EKeyFlags::Axis1D, "Gamepad Right Thumbstick X-Axis", "Gamepad Right X"},
        {EKeys::Gamepad_RightY, EKeyFlags::GamepadKey | EKeyFlags::Axis1D, "Gamepad Right Thumbstick Y-Axis", "Gamepad Right Y"},
        {EKeys::Gamepad_LeftTriggerAxis, EKeyFlags::GamepadKey | EKeyFlags::Axis1D, "Gamepad Left Trigger Axis", ""},
        {EKeys::Gamepad_RightTriggerAxis, EKeyFlags::GamepadKey | EKeyFlags::Axis1D, "Gamepad Right Trigger Axis", ""},
        {EKeys::Gamepad_LeftThumbstick, EKeyFlags::GamepadKey, "Gamepad Left Thumbstick Button", ""},
        {EKeys::Gamepad_RightThumbstick, EKeyFlags::GamepadKey, "Gamepad Right Thumbstick Button", ""},
        {EKeys::Gamepad_Special_Left, EKeyFlags::GamepadKey, "Gamepad Special Left", ""},
        {EKeys::Gamepad_Special_Right, EKeyFlags::GamepadKey, "Gamepad Special Right", ""},
        {EKeys::Gamepad_FaceButton_Bottom, EKeyFlags::GamepadKey, "Gamepad Face Button Bottom", ""},
        {EKeys::Gamepad_FaceButton_Right, EKeyFlags::GamepadKey, "Gamepad Face Button Right", ""},
        {EKeys::Gamepad_FaceButton_Left, EKeyFlags::GamepadKey, "Gamepad Face Button Left", ""},
        {EKeys::Gamepad_FaceButton_Top, EKeyFlags::GamepadKey, "Gamepad Face Button Top", ""},
        {EKeys::Gamepad_LeftShoulder, EKeyFlags::GamepadKey, "Gamepad Left Shoulder", ""},
        {EKeys::Gamepad_RightShoulder, EKeyFlags::GamepadKey, "Gamepad Right Shoulder", ""},
        {EKeys::Gamepad_LeftTrigger, EKeyFlags::GamepadKey, "Gamepad Left Trigger", ""},
        {EKeys::Gamepad_RightTrigger, EKeyFlags::GamepadKey, "Gamepad Right Trigger", ""},
        {EKeys::Gamepad_DPad_Up, EKeyFlags::GamepadKey, "Gamepad D-pad Up", ""},
        {EKeys::Gamepad_DPad_Down, EKeyFlags::GamepadKey, "Gamepad D-pad Down", ""},
        {EKeys::Gamepad_DPad_Right, EKeyFlags::GamepadKey, "Gamepad D-pad Right", ""},
        {EKeys::Gamepad_DPad_Left, EKeyFlags::GamepadKey, "Gamepad D-pad Left", ""},
        {EKeys::Gamepad_LeftStick_Up, EKeyFlags::GamepadKey, "Gamepad Left Thumbstick Up", ""},
        {EKeys::Gamepad_LeftStick_Down, EKeyFlags::GamepadKey, "Gamepad Left Thumbstick Down", ""},
        {EKeys::Gamepad_LeftStick_Right, EKeyFlags::GamepadKey, "Gamepad Left Thumbstick Right", ""},
        {EKeys::Gamepad_LeftStick_Left, EKeyFlags::GamepadKey, "Gamepad Left Thumbstick Left", ""},
        {EKeys::Gamepad_RightStick_Up, EKeyFlags::GamepadKey, "Gamepad Right Thumbstick Up", ""},
        {EKeys::Gamepad_RightStick_Down, EKeyFlags::GamepadKey, "Gamepad Right Thumbstick Down", ""},
        {EKeys::Gamepad_RightStick_Right, EKeyFlags::GamepadKey, "Gamepad Right Thumbstick Right", ""},
        {EKeys::Gamepad_RightStick_Left, EKeyFlags::GamepadKey, "Gamepad Right Thumbstick Left", ""},
        };
        auto Result = std::make_unique<FKeyTable>();
        for (const FKeyRow& Row : Rows)
        {
            // This reference is used only within the current pass, because the next append may
            // move the array.
            FKeyDetails& Details = Result->Details.AddDefaulted_GetRef();
            Details.Key = Row.Key;
            Details.KeyFlags = Row.Flags;
            // Culture-invariant text is not translated, so key names read the same in each
            // language.
            Details.LongDisplayName = FText::AsCultureInvariant(Row.LongName);
            // Looks at the first character, so ShortName may be empty but must not be null. Escape
            // gets "Esc" here; a row with an empty short name gets its long name in both forms.
            Details.ShortDisplayName = FText::AsCultureInvariant(*Row.ShortName ? Row.ShortName : Row.LongName);
            // The entry has just been appended, so its index is Num() - 1: 0 for AnyKey, 1 for
            // MouseX.
            Result->IndexByName.Add(Row.Key.GetFName(), Result->Details.Num() - 1);
        }
        return Result;
    }();
    return *Table;
}

// Shared by the flag tests of FKey. A key with no table entry gives false, just like a known key
// without the flag. If Flag held several bits, one match would be enough.
bool HasFlag(const FKey& Key, uint32 Flag)
{
    const FKeyDetails* Details = EKeys::GetKeyDetails(Key);
    return Details && (Details->KeyFlags & Flag) != 0;
}
} // namespace

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
    // Earlier contents of the caller's array are dropped. The result holds the whole table, AnyKey
    // included.
    OutKeys.Reset();
    for (const FKeyDetails& Details : GetKeyTable().Details)
    {
        OutKeys.Add(Details.Key);
    }
}

// Finds the entry by name, so an FKey made from text matches the constant of that name. Returns
// null for an unknown key, which callers have to check. The entry belongs to the table and must
// not be freed.
const FKeyDetails* EKeys::GetKeyDetails(const FKey& Key)
{
    const FKeyTable& Table = GetKeyTable();
    const int32* Index = Table.IndexByName.Find(Key.GetFName());
    return Index ? &Table.Details[*Index] : nullptr;
}

bool FKey::IsValid() const
{
    // A key can hold a name that the table does not know, for example after a text import, so a
    // name that is set is not enough. The None test settles an unset key without a lookup.
    return !KeyName.IsNone() && EKeys::GetKeyDetails(*this) != nullptr;
}

bool FKey::IsGamepadKey() const
{
    return HasFlag(*this, EKeyFlags::GamepadKey);
}

// Also true for MouseScrollUp and MouseScrollDown, which carry the same flag as the real buttons.
bool FKey::IsMouseButton() const
{
    return HasFlag(*this, EKeyFlags::MouseButton);
}

bool FKey::IsModifierKey() const
{
    return HasFlag(*this, EKeyFlags::ModifierKey);
}

// Holds for single-value keys such as Gamepad_LeftX. Gamepad_Left2D is marked Axis2D instead, so
// code that accepts both kinds has to ask both questions.
bool FKey::IsAxis1D() const
{
    return HasFlag(*this, EKeyFlags::Axis1D);
}

bool FKey::IsAxis2D() const
{
    return HasFlag(*this, EKeyFlags::Axis2D);
}

// No row in the table sets Axis3D at present, so a key that should answer true here needs a row
// with that flag.
bool FKey::IsAxis3D() const
{
    return HasFlag(*this, EKeyFlags::Axis3D);
}

FText FKey::GetDisplayName(bool bLongDisplayName) const
{
    const FKeyDetails* Details = EKeys::GetKeyDetails(*this);
    if (!Details)
    {
        // A key outside the table still gets readable text, its raw name, whichever length was
        // asked for.
        return FText::AsCultureInvariant(KeyName.ToString());
    }
    return bLongDisplayName ? Details->LongDisplayName : Details->ShortDisplayName;
}

// Appends to ValueStr without clearing it, so the caller can build a longer text around the key.
// Writes the key name and not the display name, since that is what ImportTextItem reads back.
bool FKey::ExportTextItem(FString& ValueStr, uint32 PortFlags) const
{
    ValueStr += KeyName.ToString();
    return true;
}

// Reads one token as the key name. Buffer and KeyName change only on success, so after a failure
// the caller still has the old key and the old position.
bool FKey::ImportTextItem(const TCHAR*& Buffer, uint32 PortFlags, FString* OutError)
{
    FString Name;
    FString Error;
    const TCHAR* End = FPropertyText::ReadToken(FPropertyText::SkipBlanks(Buffer), Name, Error);
    // A null End means the token could not be read. An empty token is refused too, although
    // reading it may have raised no error, which is why a default message is needed below.
    if (!End || Name.IsEmpty())
    {
        // The caller may pass null when it does not want the reason.
        if (OutError)
        {
            *OutError = Error.IsEmpty() ? FString("a key name was expected") : Error;
        }
        return false;
    }
    // The name is not checked against the table, so an unknown key imports without an error;
    // IsValid tells them apart afterwards.
    KeyName = FName(Name);
    // Leaves the caller just behind the token, ready to read what follows.
    Buffer = End;
    return true;
}
