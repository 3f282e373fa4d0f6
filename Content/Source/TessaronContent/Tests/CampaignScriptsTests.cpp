/*
 * Checks the campaign's diplomacy scripts from two sides. The first test loads the bundled events,
 * walks their outcomes and script selectors to collect the script classes, and then reads the
 * wedding cost table; it starts the content itself and shuts it down at the end. The second needs
 * no content: it builds two families in memory under a rooted game instance and activates the
 * scripts on them directly.
 */
#include "ContentStartup.h"
#include "EENM_Event.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "Scripts/DiplomacyScripts.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The bundled diplomacy events carry the campaign's family scripts, each on the event's subject.
TEST(CampaignScripts, TheDiplomacyEventsRunFamilyScriptsOnTheirSubject)
{
    // Drops the content and mount point that an earlier test in the same process may have left, so
    // Initialize starts from nothing.
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignScripts_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    std::set<std::string> Classes;
    for (const char* Path : {"/Game/Events/E_Life_Alliance.E_Life_Alliance", "/Game/Events/E_Life_Crown.E_Life_Crown", "/Game/Events/E_Life_Claim.E_Life_Claim"})
    {
        const auto* Event = Cast<UEENM_Event>(FSoftObjectPath(Path).TryLoad());
        ASSERT_TRUE(Event) << Path;
        for (const FEENM_Outcome& Outcome : Event->Outcomes)
        {
            for (const FEENM_ScriptSelector& Script : Outcome.Scripts)
            {
                ASSERT_TRUE(Cast<UFamilyScript>(Script.ScriptInstance)) << Path;
                EXPECT_EQ(Script.Targets, TArray<FName>({FName("Subject")})) << Path;
                // A set, so a class used by several outcomes counts once, and the comparison below
                // fails on an extra class as well as on a missing one.
                Classes.insert(*Script.ScriptInstance->GetClass()->GetName());
            }
        }
    }
    EXPECT_EQ(Classes, std::set<std::string>({"SeekAllianceScript", "EndAllianceScript", "TaxExemptionScript", "ToggleTaxRefusalScript",
                                              "ClaimOverlordTitleScript"}));

    // Every level finds a wedding row with an empty population centre.
    const auto* Weddings = Cast<UDataTable>(FSoftObjectPath("/Game/Data/Weddings/DT_WeddingCosts.DT_WeddingCosts").TryLoad());
    ASSERT_TRUE(Weddings);
    std::set<int> LevelsAtZero;
    for (const FName& Name : Weddings->GetRowNames())
    {
        const FWeddingCost* Row = Weddings->FindRow<FWeddingCost>(Name, TEXT("test"));
        ASSERT_TRUE(Row);
        ASSERT_EQ(Row->Cost.Num(), 1) << *Name.ToString();
        EXPECT_TRUE(Row->Cost[0].Resource) << *Name.ToString();
        // Rows that need people are passed over; levels 1 to 4 must each have at least one row
        // that needs 0.
        if (Row->RequiredPopulation == 0)
        {
            LevelsAtZero.insert(static_cast<int>(Row->RequiredFeudalLevel));
        }
    }
    EXPECT_EQ(LevelsAtZero, std::set<int>({1, 2, 3, 4}));
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
}

TEST(CampaignScripts, AlliesArePartedAndRefusalsToggle)
{
    auto* Instance = NewObject<UTessaron_GameInstance>();
    Instance->AddToRoot();
    auto MakeFamily = [Instance](const char* Name)
    {
        auto* Family = NewObject<UFamilyBase>(Instance, Name);
        Family->FamilyData = NewObject<UFamilyData>(Instance);
        Family->GameInstance = Instance;
        Instance->Families.Add(Family);
        return Family;
    };
    UFamilyBase* First = MakeFamily("First");
    UFamilyBase* Second = MakeFamily("Second");
    // Only First is handed over, and Second is the one other family in the instance, so the
    // alliance has to form between these two.
    NewObject<USeekAllianceScript>(Instance)->OnActivate({First});
    EXPECT_TRUE(First->HasAlliance(Second));
    EXPECT_TRUE(Second->HasAlliance(First));
    // Ended from Second's side and checked from First's, so the parting has to reach both
    // families.
    NewObject<UEndAllianceScript>(Instance)->OnActivate({Second});
    EXPECT_FALSE(First->HasAlliance(Second));

    First->CrownAuthority = ECrownAuthority::LimitedAuthority;
    auto* Toggle = NewObject<UToggleTaxRefusalScript>(Instance);
    Toggle->OnActivate({First});
    EXPECT_TRUE(First->GetIsRefusingToPayTaxes());
    // The same script object runs twice: the first run sets the refusal, the second lifts it, and
    // the crown authority must come out as it went in.
    Toggle->OnActivate({First});
    EXPECT_FALSE(First->GetIsRefusingToPayTaxes());
    EXPECT_EQ(First->CrownAuthority, ECrownAuthority::LimitedAuthority);
    Instance->RemoveFromRoot();
    CollectGarbage();
}
