/*
 * Checks how a character's age, age group and birthday follow from the campaign clock. The tests
 * create people with a birth day, move the clock through the fixture and read the answers back
 * from the character. Two clocks matter: age comes from the total day count, while the birthday
 * check reads the month and day fields of the game state, and SetToday moves only the first. The
 * last test joins both, running the daily update and looking at the system events that the game
 * instance has queued.
 */
#include "CharacterTestFixture.h"
#include "EENM_EventCollection.h"

TEST_F(FCharacterTest, AgeIsWholeYearsToTodayOrToTheDayOfDeath)
{
    UFamilyBase* Family = MakeFamily("Harlow");
    UCharacterBase* Anna = MakeCharacter("Anna", Family, 100);
    const struct
    {
        // Anna is born on day 100 and a year has 360 days, so day 459 is 359 days later and still
        // age 0, while day 460 completes the first year.
        int32 Today;
        int32 Age;
    } Cases[] = {{100, 0}, {459, 0}, {460, 1}, {100 + DaysInYears(16) - 1, 15}, {100 + DaysInYears(16), 16}};
    for (const auto& Case : Cases)
    {
        SetToday(Case.Today);
        EXPECT_EQ(Anna->GetAgeCallable(), Case.Age) << Case.Today;
    }
    SetToday(100 + DaysInYears(40));
    // Today stays at year 40 of her life, so an age of 20 can only come from DeathDay. The 5 extra
    // days are a begun year and do not count.
    Anna->Dead = true;
    Anna->DeathDay = 100 + DaysInYears(20) + 5;
    EXPECT_EQ(Anna->GetAgeCallable(), 20);
    EXPECT_EQ(Anna->GetAgeGroup(), EAgeGroup::Adult) << "the dead keep the group of their last age";
}

TEST_F(FCharacterTest, AThresholdAgeBelongsToTheOlderGroup)
{
    UCharacterBase* Anna = MakeCharacter("Anna", MakeFamily("Harlow"), 0);
    const struct
    {
        // The rows take both sides of a threshold, such as 4 and 5 or 50 and 51.
        // IsAdultOrMiddleAged turns false again at 51, while IsAdultOrOlder stays true.
        int32 Age;
        EAgeGroup Group;
        bool AdultOrOlder;
        bool AdultOrMiddle;
    } Cases[] = {
        {0, EAgeGroup::Toddler, false, false},   {4, EAgeGroup::Toddler, false, false}, {5, EAgeGroup::Child, false, false},
        {10, EAgeGroup::Youth, false, false},    {15, EAgeGroup::Youth, false, false},  {16, EAgeGroup::Adult, true, true},
        {36, EAgeGroup::MiddleAged, true, true}, {50, EAgeGroup::MiddleAged, true, true}, {51, EAgeGroup::Elder, true, false},
    };
    for (const auto& Case : Cases)
    {
        SetToday(DaysInYears(Case.Age));
        EXPECT_EQ(Anna->GetAgeGroup(), Case.Group) << Case.Age;
        EXPECT_EQ(Anna->IsAdultOrOlder(), Case.AdultOrOlder) << Case.Age;
        EXPECT_EQ(Anna->IsAdultOrMiddleAged(), Case.AdultOrMiddle) << Case.Age;
        // The order matters: the test at index i belongs to the group whose enum value is i + 1,
        // so exactly one of the six may be true for an age. Reordering the enum or this list
        // breaks the comparison.
        const bool Tests[] = {Anna->IsToddler(), Anna->IsChild(), Anna->IsYouth(), Anna->IsAdult(), Anna->IsMiddleAge(), Anna->IsElderly()};
        for (int32 Index = 0; Index < 6; ++Index)
        {
            EXPECT_EQ(Tests[Index], Index + 1 == static_cast<int32>(Case.Group)) << Case.Age << " test " << Index;
        }
    }
}

TEST_F(FCharacterTest, ABirthdayIsTheOneBasedMonthAndDayOfTheClock)
{
    UCharacterBase* Anna = MakeCharacter("Anna", MakeFamily("Harlow"), 0);
    // Day 34 is one full month of 30 days plus 4, which matches Months 1 and Days 4 below.
    UCharacterBase* Bert = MakeCharacter("Bert", Anna->GetFamily(), 30 + 4);
    State->Months = 0;
    State->Days = 0;
    EXPECT_TRUE(Anna->GetIsBirthday());
    EXPECT_FALSE(Bert->GetIsBirthday());
    State->Months = 1;
    State->Days = 4;
    EXPECT_FALSE(Anna->GetIsBirthday());
    EXPECT_TRUE(Bert->GetIsBirthday());
}

TEST_F(FCharacterTest, ABirthdayThatReachesAnAgeGroupQueuesItsEventForTheCharacter)
{
    auto* Collection = NewObject<UEENM_EventCollection>(GameInstance);
    const char* Groups[] = {"Child", "Young", "Adult", "MiddleAged", "Elderly"};
    FEENM_CollectionSelector* Selectors[] = {&State->CharacterBecameChild, &State->CharacterBecameYoung, &State->CharacterBecameAdult,
                                             &State->CharacterBecameMiddleAged, &State->CharacterBecameElderly};
    for (int32 Index = 0; Index < 5; ++Index)
    {
        // The selectors share one collection and differ only in SubCategory, so the subcategory of
        // a queued event tells which selector was used.
        Selectors[Index]->EventCollection = Collection;
        Selectors[Index]->SubCategory = Groups[Index];
    }
    UFamilyBase* Family = MakeFamily("Harlow");
    UCharacterBase* Anna = MakeCharacter("Anna", Family, 0);
    State->Months = 0;
    State->Days = 0;
    const struct
    {
        int32 Age;
        const char* Group;
    } Cases[] = {{5, "Child"}, {10, "Young"}, {16, "Adult"}, {17, nullptr}, {36, "MiddleAged"}, {51, "Elderly"}};
    for (const auto& Case : Cases)
    {
        // Events of the previous age would otherwise still be in the queue and spoil the count of
        // one.
        GameInstance->SystemEvents.Empty();
        SetToday(DaysInYears(Case.Age));
        Anna->RunDailyUpdate(true);
        // At 17 it is her birthday, but she was an adult already at 16, so nothing may be queued.
        if (!Case.Group)
        {
            EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty()) << Case.Age;
            continue;
        }
        ASSERT_EQ(GameInstance->SystemEvents.Num(), 1) << Case.Age;
        EXPECT_EQ(GameInstance->SystemEvents[0].Event.SubCategory, FName(Case.Group));
        EXPECT_EQ(GameInstance->SystemEvents[0].Objects[0].Get(), Anna);
        EXPECT_EQ(GameInstance->SystemEvents[0].Family.Get(), Family);
    }
    // Only on the birthday, and only on a new day.
    GameInstance->SystemEvents.Empty();
    SetToday(DaysInYears(16));
    // Each call drops one condition. Here age 16 and the birthday both hold but the new-day flag
    // is false; the next call passes true with Days at 3, which is not her birthday.
    Anna->RunDailyUpdate(false);
    State->Days = 3;
    Anna->RunDailyUpdate(true);
    EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());
}
