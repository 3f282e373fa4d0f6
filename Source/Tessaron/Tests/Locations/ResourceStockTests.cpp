/*
 * Tests how a location keeps its resource stocks: adding, setting, using, taxing and listing them.
 * Amounts are held in hundredths of a unit, in an array where the resource's own index picks the
 * entry, and a flag on many calls says whether a number is whole or internal. The town belongs to
 * a vassal who has an overlord, which the tax stock needs, and who is not the player, so the
 * allowance for missing resources applies. That allowance runs across days in
 * ResourcesCheatDurations, and UpdateResourceCheats closes each day.
 */
#include "EconomyFixture.h"
#include "Misc/FatalError.h"

#include <gtest/gtest.h>

namespace
{
class ResourceStocks : public FEconomyTest
{
protected:
    UFamilyBase* Lord = nullptr;
    UFamilyBase* Vassal = nullptr;
    AEconomyTestCenter* Town = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        Lord = MakeFamily("Lord");
        Vassal = MakeFamily("Vassal", false, Lord, 0.2f);
        Town = SpawnLocation("Town", Vassal);
        Start(Town);
    }
};
} // namespace

TEST(ResourceData, ClampsAndListQueries)
{
    UResourceData* Capped = NewObject<UResourceData>();
    // Max is in whole units while the stored value is in hundredths: 3 becomes 300 and is cut to 2
    // x 100 = 200. With ClampMax off the same call stores 300.
    Capped->Max = 2;
    Capped->ClampMax = true;
    FResourceValue Value{Capped, 0};
    UResourceData::SetResourceValue(Value, 3);
    EXPECT_EQ(Value.Value, 200);
    Capped->ClampMax = false;
    UResourceData::SetResourceValue(Value, 3);
    EXPECT_EQ(Value.Value, 300);
    UResourceData::SetResourceValue(Value, -3);
    EXPECT_EQ(Value.Value, 0) << "a new resource keeps its stocks at Min 0 or more";

    EXPECT_FALSE(UResourceData::DoesContainResource({}, Capped));
    // An entry with amount 0 still counts, as the search looks at the resource and not at the
    // amount.
    EXPECT_TRUE(UResourceData::DoesContainResource({FResourceValue{Capped, 0}}, Capped));
    EXPECT_TRUE(UResourceData::AreResourcesEmptyOrContain({}, Capped));
    // A list holding one null is not empty, so it does not get the pass that an empty list gets.
    EXPECT_FALSE(UResourceData::AreResourcesEmptyOrContain({nullptr}, Capped));
    // Both conversions cut towards zero: -1.239 gives -123 where flooring would give -124, and
    // -250 gives -2, not -3.
    EXPECT_EQ(UResourceData::FloatToInternalValue(-1.239f), -123);
    EXPECT_EQ(UResourceData::GetResourceValue(FResourceValue{Capped, -250}), -2);
}

// The expected values are single-precision results worked out apart from the code.
TEST_F(ResourceStocks, TheAddRuleFloorsWholeUnitsAndTruncatesInternalOnes)
{
    struct FCase
    {
        const char* Name;
        int32 Start;
        int32 Value;
        float Multiplier;
        float Tax;
        bool Internal;
        int32 Stock;
    };
    // A whole-unit amount is turned into hundredths and then floored: -1 x 0.333 x 100 = -33.3
    // becomes -34, leaving 66. An internal amount loses its fraction: 999 x 0.5 = 499.5 becomes
    // 499. Tax takes its share before the rest is stored: 10 x 0.75 = 7.5 units, or 750.
    const FCase Cases[] = {
        {"half a unit", 0, 1, 0.5f, 0.f, false, 50},
        {"a third of a unit away removes 34", 100, -1, 0.333f, 0.f, false, 66},
        {"a quarter to taxes", 0, 10, 1.f, 0.25f, false, 750},
        {"internal with a fifth to taxes", 0, 1000, 1.f, 0.2f, true, 800},
        {"internal truncates", 0, 999, 0.5f, 0.f, true, 499},
        {"never below Min", 100, -5, 1.f, 0.f, false, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Gives each case its own starting stock, so no result carries over to the next.
        Town->SetResource(Food, Case.Start, 1.f, true);
        Town->AddResource(Food, Case.Value, Case.Multiplier, Case.Tax, Case.Internal);
        EXPECT_EQ(Town->GetResourceAsInternalValue(Food), Case.Stock);
    }
    Town->AddResource(Tools, 25, 1.f, 0.f, false);
    EXPECT_EQ(Town->GetResourceAsInternalValue(Tools), 1000) << "Max 10 caps the stock";
    // Switched off only after the table has run, because its last case needs the lower limit: 100
    // - 500 would otherwise leave -400.
    Food->ClampMin = false;
    Town->SetResource(Food, 0, 1.f, true);
    Town->AddResource(Food, -3, 1.f, 0.f, false);
    EXPECT_EQ(Town->GetResource(Food), -3) << "without the flags a stock may go negative";
}

TEST_F(ResourceStocks, TaxesGoToTheTaxStockOnlyUnderAnOverlord)
{
    // On paper 1000 x 0.2 is 200, but the computed rate falls just under 0.2 and the fraction is
    // cut, giving 199. AddResource keeps 800 of the same 1000, so the two parts need not add up to
    // the input.
    Town->AddTaxResource(Food, 1000, 1.f, 0.2f, true);
    Town->AddTaxResource(Wood, 10, 1.f, 0.25f, false);
    EXPECT_EQ(Town->TaxResources[0].Value, 199) << "1 - (1 - 0.2) in single precision";
    EXPECT_EQ(Town->GetTaxResource(Wood), 2);
    EXPECT_EQ(Town->TaxResources[2].Value, 250);
    EXPECT_TRUE(Town->HasTaxResources());

    // Losing the overlord stops new taxes but leaves the 199 already stored, until
    // ResetTaxResources clears it.
    Vassal->Overlord = nullptr;
    Town->AddTaxResource(Food, 1000, 1.f, 0.2f, true);
    EXPECT_EQ(Town->TaxResources[0].Value, 199);
    Town->ResetTaxResources();
    EXPECT_FALSE(Town->HasTaxResources());
}

TEST_F(ResourceStocks, AnEntryHoldingAnotherResourceReadsNothingAndIsRemadeByAWrite)
{
    // Index 2 belongs to Wood, so position and resource now disagree. Reads go by the resource and
    // give 0; the write replaces the entry with 200, where adding would give 900.
    Town->Resources[2] = FResourceValue{Food, 700};
    EXPECT_EQ(Town->GetResource(Wood), 0);
    EXPECT_FALSE(Town->CheckHasEnoughResource(Wood, 1, 1.f));
    Town->AddResource(Wood, 2, 1.f, 0.f, false);
    EXPECT_EQ(Town->Resources[2].Resource, Wood);
    EXPECT_EQ(Town->GetResource(Wood), 2) << "set, not added to the other resource's 700";
    EXPECT_TRUE(Town->CheckHasEnoughResource(Wood, 2, 1.f));
    EXPECT_FALSE(Town->CheckHasEnoughResource(Wood, 3, 1.f));
}

TEST_F(ResourceStocks, SetWritesAtTheResourcesIndexEvenWithAFreeEntryBeforeIt)
{
    // Set before the location is spawned. Without Food entry 0 stays null, while Wood keeps index
    // 2, hence three entries for two resources. A write into the first free entry would land in 0,
    // where a read by index would miss it.
    GEconomyTestResources = {Wealth, Wood};
    AEconomyTestCenter* Sparse = SpawnLocation("Sparse", Vassal);
    Start(Sparse);
    ASSERT_EQ(Sparse->Resources.Num(), 3);
    ASSERT_EQ(Sparse->Resources[0].Resource, nullptr);

    Sparse->SetResource(Wood, 5, 1.f, false);
    EXPECT_EQ(Sparse->Resources[0].Resource, nullptr);
    EXPECT_EQ(Sparse->GetResourceAsInternalValue(Wood), 500);
    Sparse->SetResourceValue("Wood", 1.5f);
    EXPECT_EQ(Sparse->GetResourceAsInternalValue(Wood), 150);
    // -1 is a marker: an unknown name leaves the output untouched, so a caller must give it a
    // value first.
    float Read = -1.f;
    Sparse->GetResourceValue("Nothing", Read);
    EXPECT_EQ(Read, -1.f);
    Sparse->GetResourceValue("Wood", Read);
    EXPECT_FLOAT_EQ(Read, 1.5f);
}

TEST_F(ResourceStocks, UseGrantsThePlayerWhatIsThere)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    AEconomyTestCenter* Home = SpawnLocation("Home", Player);
    Start(Home);
    struct FCase
    {
        const char* Name;
        int32 Stock;
        int32 Asked;
        bool Use;
        int32 Granted;
        int32 Left;
    };
    // The player gets no more than the stock holds, 200 of the 300 asked. A probe, with Use false,
    // gives the same answer but leaves the 200 in place.
    const FCase Cases[] = {
        {"short, used", 200, 300, true, 200, 0},
        {"short, probed", 200, 300, false, 200, 200},
        {"enough", 500, 300, true, 300, 200},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Home->SetResource(Wood, Case.Stock, 1.f, true);
        EXPECT_EQ(Home->TryUseResource(Wood, Case.Asked, Case.Use, true, true), Case.Granted);
        EXPECT_EQ(Home->GetResourceAsInternalValue(Wood), Case.Left);
    }
    EXPECT_TRUE(Home->ResourcesCheatedToday.IsEmpty());
}

TEST_F(ResourceStocks, AnAILocationMayUseWhatItLacksForARunOfDays)
{
    // Wood: two days for anything, three more for eating.
    struct FCase
    {
        const char* Name;
        bool Eating;
        TArray<int32> Granted;
    };
    // Town has no wood, so these grants all go beyond its stock. The earlier days of the run
    // decide: 0, 1 and 2 pass for any use and 3 is refused, while for eating 5 still passes and 6
    // is refused. A limit of two days thus gives three grants, and one of five gives six.
    const FCase Cases[] = {
        {"any use", false, {300, 300, 300, 0}},
        {"eating", true, {300, 300, 300, 300, 300, 300, 0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Town->ResourcesCheatDurations.Empty();
        for (int32 Day = 0; Day < Case.Granted.Num(); ++Day)
        {
            EXPECT_EQ(Town->TryUseResource(Wood, 300, true, Case.Eating, true), Case.Granted[Day]) << "day " << Day + 1;
            // Closes the day: a use recorded since the last call lengthens the run, and a day
            // without one ends it.
            Town->UpdateResourceCheats();
        }
    }
    EXPECT_TRUE(Town->ResourcesCheatDurations.IsEmpty()) << "the refused day ended the run";
    // A run of 4 is past the limit of 2 for any use but within the 5 for eating, so step 2 holds
    // and step 1 does not.
    Town->ResourcesCheatDurations.Add(Wood, 4);
    EXPECT_TRUE(Town->IsResourceCheatStep2(Wood));
    EXPECT_FALSE(Town->IsResourceCheatStep1(Wood));

    // A day without a recorded use ends the run; a probe records nothing.
    Town->UpdateResourceCheats();
    EXPECT_TRUE(Town->ResourcesCheatDurations.IsEmpty());
    // A grant counts towards the run when the use is real and the last flag is set. These two
    // calls each lack one of the two; the later one has both and starts a run.
    EXPECT_EQ(Town->TryUseResource(Wood, 300, false, false, true), 300);
    EXPECT_EQ(Town->TryUseResource(Wood, 300, true, false, false), 300) << "granted, but not counted";
    Town->UpdateResourceCheats();
    EXPECT_TRUE(Town->ResourcesCheatDurations.IsEmpty());
    Town->TryUseResource(Wood, 300, true, false, true);
    Town->UpdateResourceCheats();
    EXPECT_TRUE(Town->IsResourceCheatStep1(Wood));
    EXPECT_EQ(Town->TryUseResource(Food, 300, true, true, true), 0) << "no cheat days for food";
}

TEST_F(ResourceStocks, BadResourcesAreFatal)
{
    FScopedFatalErrorCatcher Catcher;
    UResourceData* Stray = MakeResource("Stray", 9);
    // Runs a call and returns its fatal message, or a text that matches none of the expected ones
    // if the call ends normally. It relies on the catcher above, which makes the fatal error an
    // exception.
    const auto MessageOf = [](auto&& Call) {
        try
        {
            Call();
        }
        catch (const FFatalErrorException& Error)
        {
            return FString(Error.Message);
        }
        return FString("no fatal error");
    };
    EXPECT_TRUE(MessageOf([&] { Town->AddResource(nullptr, 1, 1.f, 0.f, false); }).StartsWith("Null resource! Callstack:"));
    EXPECT_EQ(MessageOf([&] { Town->GetResource(Stray); }), "Resource Stray with index of 9 does not have valid index in resource array of 4");
    EXPECT_TRUE(MessageOf([&] { Town->TryUseResource(nullptr, 1, true, false, false); }).StartsWith("Null resource!"));
    // Index 9 lies outside the four entries, and the tax stock and writes must refuse it just as
    // reads do.
    EXPECT_TRUE(MessageOf([&] { Town->GetTaxResource(Stray); }).StartsWith("Resource Stray"));
    EXPECT_TRUE(MessageOf([&] { Town->SetResource(Stray, 1, 1.f, false); }).StartsWith("Resource Stray"));
}

TEST_F(ResourceStocks, ListsLeaveOutEmptyStocksThatAskToBeLeftOut)
{
    // Wood alone is told to stay listed at zero, so it makes up the whole first list.
    Wood->RemoveFromLocationIfZero = false;
    Food->ResourceGroup = 1;
    Tools->ResourcePriority = 5;
    TArray<UResourceData*> Listed;
    EXPECT_TRUE(Town->GetResources(Listed, true, false));
    EXPECT_EQ(Listed, (TArray<UResourceData*>{Wood}));
    Town->AddResource(Tools, 1, 1.f, 0.f, false);
    Town->AddResource(Food, 1, 1.f, 0.f, false);
    Town->GetResources(Listed, true, false);
    // By index Wood would come before Tools, but ResourcePriority 5 puts Tools ahead of it. Food,
    // in group 1, still stands before both.
    EXPECT_EQ(Listed, (TArray<UResourceData*>{Food, Tools, Wood}));
    Town->GetSortedResources(Listed);
    EXPECT_EQ(Listed.Num(), 4);
    // 30 x 0.5 = 15 units is 1500, cut to the Max of 10 units. A null resource has no limits to
    // apply, so 3 x 0.5 stays 150.
    EXPECT_EQ(ALocationBase::CreateResourceValue(Tools, 30, 0.5f).Value, 1000) << "clamped";
    EXPECT_EQ(ALocationBase::CreateResourceValue(nullptr, 3, 0.5f).Value, 150);
}
