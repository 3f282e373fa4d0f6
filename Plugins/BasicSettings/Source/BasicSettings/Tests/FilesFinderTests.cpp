/*
 * Exercises the file browser widget on a real folder tree with links, built anew for each test.
 * Tests move through it by clicking entries or calling the widget directly, then read the listed
 * names, the button captions and the current folder. What the widget sends out is caught: a
 * listener records opened files and cancels, and a launch handler records programs it asks to
 * start. TakeWidget has to come before UpdateFilesList, because building the widget empties the
 * lists.
 */
#include "FilesFinderWidget.h"
#include "HAL/PlatformProcess.h"
#include "SettingsTestFixture.h"
#include "Slate/SBox.h"
#include "Slate/SBoxPanel.h"
#include "Slate/SButton.h"
#include "Slate/STextBlock.h"
#include "TessaronTestPrinters.h"
#include "FinderRendererTestTypes.h"

#include <fstream>

namespace
{
namespace fs = std::filesystem;

// A browser over a tree this fixture builds in the saved folder:
//   Crests/Icons/x.png, "My Crests"/, old.saves/slot.sav, a.PNG, b.png, c.pngx, d,
//   inner.png (a link to b.png), and links that lead out: Out/ (to a folder beside the saved
//   folder), Crests/Escape/ (the same) and link.png (to a file there).
class FilesFinder : public FSettingsTest
{
protected:
    UFilesFinderWidget* Finder = nullptr;
    UFilesFinderTestListener* Listener = nullptr;
    // One request to start a program, as the launch handler received it.
    struct FLaunch
    {
        FString Program;
        TArray<FString> Arguments;
    };
    TArray<FLaunch> Launches;

    void SetUp() override
    {
        // The base goes first, since the paths below are built from SavedDir.
        FSettingsTest::SetUp();
        const fs::path Outside = SavedDir.parent_path() / (SavedDir.filename().string() + "_Outside");
        // The folder lies beside the saved folder, so leftovers of an earlier run are removed
        // here.
        fs::remove_all(Outside);
        fs::create_directories(Outside);
        Touch(Outside / "secret.png");
        fs::create_directories(SavedDir / "Crests" / "Icons");
        fs::create_directories(SavedDir / "My Crests");
        fs::create_directories(SavedDir / "old.saves");
        for (const char* File : {"Crests/Icons/x.png", "old.saves/slot.sav", "a.PNG", "b.png", "c.pngx", "d"})
        {
            Touch(SavedDir / File);
        }
        // This link stays inside the saved folder and has to be listed; the three after it lead
        // out and must not be.
        fs::create_symlink(SavedDir / "b.png", SavedDir / "inner.png");
        fs::create_directory_symlink(Outside, SavedDir / "Out");
        fs::create_directory_symlink(Outside, SavedDir / "Crests" / "Escape");
        fs::create_symlink(Outside / "secret.png", SavedDir / "link.png");

        Finder = NewObject<UFilesFinderWidget>();
        Listener = NewObject<UFilesFinderTestListener>();
        Finder->OnFileOpened.AddDynamic(Listener, &UFilesFinderTestListener::OnFileOpened);
        Finder->OnCancel.AddDynamic(Listener, &UFilesFinderTestListener::OnCancel);
        // Nothing is started: the call is recorded and reported as a success.
        FPlatformProcess::SetLaunchHandler([this](const FString& Program, const TArray<FString>& Arguments) {
            Launches.Add({Program, Arguments});
            return true;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        FPlatformProcess::SetLaunchHandler(nullptr);
        FSettingsTest::TearDown();
    }
    // The parent folder must exist already, as the stream creates only the file.
    static void Touch(const fs::path& Path) { std::ofstream(Path) << "x"; }
    static FString Root() { return FPaths::ProjectSavedDir(); }

    // The captions of a built list's buttons, in order.
    static TArray<FString> Captions(const TSharedPtr<SVerticalBox>& List)
    {
        TArray<FString> Result;
        for (int32 i = 0; i < List->NumSlots(); ++i)
        {
            const TSharedRef<SWidget> Button = List->GetSlot(i).GetWidget();
            // Relies on each entry being a button whose first child is its text block; the casts
            // here and in ClickEntry are unchecked.
            const TSharedRef<SWidget> Text = Button->GetChildren()->GetChildAt(0);
            Result.Add(static_cast<STextBlock&>(*Text).GetText().ToString());
        }
        return Result;
    }
    // Clicks the entry of that caption, holding the button as the interface does while it routes
    // a click (the click rebuilds the list).
    static void ClickEntry(const TSharedPtr<SVerticalBox>& List, const FString& Caption)
    {
        const int32 Index = Captions(List).Find(Caption);
        // Leaves only this helper, so a missing caption fails the test without stopping it.
        ASSERT_NE(Index, INDEX_NONE) << Caption;
        // This reference keeps the button alive until Click returns, even when the list drops it
        // meanwhile.
        const TSharedRef<SWidget> Button = List->GetSlot(Index).GetWidget();
        static_cast<SButton&>(*Button).Click();
    }
};

TEST_F(FilesFinder, ListsFoldersAndMatchingFilesByTheirNamesOnDisk)
{
    struct FCase
    {
        const char* Extension;
        TArray<FString> Files;
    };
    // The extension is compared whole and without regard to case, so "png" takes a.PNG but not
    // c.pngx. An empty one takes every file, even d without an extension. "sav" finds nothing
    // because slot.sav is one level down, and folders are listed whatever the extension.
    const FCase Cases[] = {
        {"png", {"a.PNG", "b.png", "inner.png"}},
        {"PNG", {"a.PNG", "b.png", "inner.png"}},
        {"", {"a.PNG", "b.png", "c.pngx", "d", "inner.png"}},
        {"sav", {}},
    };
    Finder->TakeWidget();
    for (const FCase& Case : Cases)
    {
        Finder->FileExtension = Case.Extension;
        Finder->UpdateFilesList();
        EXPECT_EQ(Finder->GetListedFolders(), (TArray<FString>{"Crests", "My Crests", "old.saves"})) << Case.Extension;
        EXPECT_EQ(Finder->GetListedFiles(), Case.Files) << Case.Extension;
        EXPECT_EQ(Captions(Finder->GetFolderList()), Finder->GetListedFolders()) << "no \"..\" at the root";
        EXPECT_EQ(Captions(Finder->GetFileList()), Case.Files);
    }
}

TEST_F(FilesFinder, BuildingLeavesTheListsEmptyUntilTheyAreUpdated)
{
    // Filled before building, to show that TakeWidget clears what was listed.
    Finder->UpdateFilesList();
    EXPECT_FALSE(Finder->GetListedFolders().IsEmpty());
    const TSharedRef<SWidget> Built = Finder->TakeWidget();
    EXPECT_EQ(Finder->GetFolderList()->NumSlots(), 0);
    EXPECT_EQ(Finder->GetFileList()->NumSlots(), 0);
    EXPECT_TRUE(Finder->GetListedFolders().IsEmpty());

    // The root of the built widget is the size box, 400 by 400 unless set otherwise. Built keeps
    // it alive, so a later size change can be read from it.
    SBox& SizeBox = static_cast<SBox&>(*Built);
    EXPECT_EQ(SizeBox.GetWidthOverride(), 400.f);
    EXPECT_EQ(SizeBox.GetHeightOverride(), 400.f);
    Finder->SetDesiredSize(FVector2D(320.f, 240.f));
    EXPECT_EQ(SizeBox.GetWidthOverride(), 320.f);
    EXPECT_EQ(SizeBox.GetHeightOverride(), 240.f);

    // Releasing drops the list widgets, so the pointers to them become null.
    Finder->ReleaseSlateResources(true);
    EXPECT_EQ(Finder->GetFolderList(), nullptr);
    Finder->SetDesiredSize(FVector2D(10.f, 10.f)); // nothing built: only stored
    EXPECT_EQ(Finder->DesiredSize, FVector2D(10.f, 10.f));
}

TEST_F(FilesFinder, FoldersAreEnteredByTheirEntriesAndLeftByDotDot)
{
    Finder->TakeWidget();
    Finder->UpdateFilesList();
    ClickEntry(Finder->GetFolderList(), "Crests");
    // Entering a folder appends a separator and its name, so paths below the root start with a
    // slash.
    EXPECT_EQ(Finder->StartFolder, FString("/Crests"));
    EXPECT_EQ(Captions(Finder->GetFolderList()), (TArray<FString>{"..", "Icons"})) << "the link out is not listed";
    ClickEntry(Finder->GetFolderList(), "Icons");
    EXPECT_EQ(Finder->StartFolder, FString("/Crests/Icons"));
    EXPECT_EQ(Finder->GetListedFiles(), (TArray<FString>{"x.png"}));
    // The cut is at the first separator that has something to its right on the way down from the
    // root: "/Crests/Icons" becomes empty, so one step leads back to the root.
    ClickEntry(Finder->GetFolderList(), "..");
    EXPECT_EQ(Finder->StartFolder, FString()) << "up cuts before the first separator";
    EXPECT_EQ(Captions(Finder->GetFolderList()), (TArray<FString>{"Crests", "My Crests", "old.saves"}));

    // A dotted folder keeps its whole name and can be entered.
    ClickEntry(Finder->GetFolderList(), "old.saves");
    EXPECT_EQ(Finder->StartFolder, FString("/old.saves"));
    EXPECT_EQ(Finder->GetListedFiles(), (TArray<FString>{"slot.sav"}));

    // Without a leading slash the same cut leaves "Crests". The folder Old does not exist, which
    // does not matter: going up works on the text, then refreshes the lists itself.
    Finder->StartFolder = "Crests/Icons/Old";
    Finder->GoUp();
    EXPECT_EQ(Finder->StartFolder, FString("Crests"));
    EXPECT_EQ(Finder->GetListedFolders(), (TArray<FString>{"Icons"}));
}

TEST_F(FilesFinder, ASecondClickOnTheSelectedFileOpensIt)
{
    Finder->TakeWidget();
    Finder->FileExtension = "png";
    Finder->UpdateFilesList();
    Finder->Open();
    EXPECT_TRUE(Listener->Opened.IsEmpty()) << "nothing selected, nothing opened";

    // The first click only selects. Clicking another file moves the selection, and only a click on
    // the file already selected opens it.
    ClickEntry(Finder->GetFileList(), "b.png");
    EXPECT_EQ(Finder->SelectedFile, FString("/b.png"));
    ClickEntry(Finder->GetFileList(), "a.PNG");
    EXPECT_EQ(Finder->SelectedFile, FString("/a.PNG"));
    EXPECT_TRUE(Listener->Opened.IsEmpty());
    ClickEntry(Finder->GetFileList(), "a.PNG");
    EXPECT_EQ(Listener->Opened, (TArray<FString>{Root() + "/a.PNG"}));

    Finder->EnterFolder("Crests");
    Finder->EnterFolder("Icons");
    // One click and then Open does the same as two clicks. The reported path is the saved folder,
    // the folders entered and the file.
    Finder->ClickFile("x.png");
    Finder->Open();
    EXPECT_EQ(Listener->Opened.Last(), Root() + "/Crests/Icons/x.png");
    Finder->Cancel();
    EXPECT_EQ(Listener->Cancels, 1);
    // Still the two files opened above; cancelling reports no file.
    EXPECT_EQ(Listener->Opened.Num(), 2);
}

TEST_F(FilesFinder, NothingOutsideTheSavedFolderIsListedOpenedOrShown)
{
    Finder->TakeWidget();
    // Both the text of the path and the links in it count. "/Crests/Escape/.." reads like Crests,
    // but on disk it is the parent of the link's target, outside the saved folder.
    // "/Nowhere/../../x" climbs out through a folder that does not exist.
    for (const char* Folder :
         {"/..", "/../", "..", "/Crests/../..", "/Out", "/Crests/Escape", "/Crests/Escape/..", "/Nowhere/../../x"})
    {
        Finder->StartFolder = Folder;
        Finder->UpdateFilesList();
        EXPECT_TRUE(Finder->GetListedFolders().IsEmpty()) << Folder;
        EXPECT_TRUE(Finder->GetListedFiles().IsEmpty()) << Folder;
        EXPECT_EQ(Finder->GetFolderList()->NumSlots(), 0) << Folder;
        EXPECT_EQ(Finder->GetFileList()->NumSlots(), 0) << Folder;
        // The refusal covers the explorer too, so no launch may be recorded for these folders.
        Finder->OpenFolderInBrowser();
    }
    EXPECT_TRUE(Launches.IsEmpty());

    // Steps back, a link to a file, links to folders on the way, and the parent folder itself.
    for (const char* File : {"/../secret.png", "/link.png", "/Out/secret.png", "/Crests/Escape/secret.png", "/.."})
    {
        Finder->SelectedFile = File;
        Finder->Open();
    }
    EXPECT_TRUE(Listener->Opened.IsEmpty());

    // Steps back that stay inside are fine.
    Finder->StartFolder = "/Crests/../Crests";
    Finder->UpdateFilesList();
    EXPECT_EQ(Finder->GetListedFolders(), (TArray<FString>{"Icons"}));
    // The selection is relative to the saved folder, not to StartFolder. It is reported as
    // written, with its ".." left in.
    Finder->SelectedFile = "/Crests/../b.png";
    Finder->Open();
    EXPECT_EQ(Listener->Opened, (TArray<FString>{Root() + "/Crests/../b.png"}));
}

TEST_F(FilesFinder, TheExplorerGetsTheFullFolderAsOneArgument)
{
    Finder->TakeWidget();
    Finder->OpenFolderInBrowser();
    // The space in the name shows whether the path is passed whole or split into two arguments.
    Finder->EnterFolder("My Crests");
    Finder->OpenFolderInBrowser();
    ASSERT_EQ(Launches.Num(), 2);
    for (const FLaunch& Launch : Launches)
    {
        EXPECT_EQ(Launch.Program, FString("xdg-open"));
        ASSERT_EQ(Launch.Arguments.Num(), 1);
        EXPECT_FALSE(FPaths::IsRelative(Launch.Arguments[0])) << Launch.Arguments[0];
    }
    // Compares the folders on disk, so another spelling of the same path is accepted.
    EXPECT_TRUE(fs::equivalent(Launches[0].Arguments[0].ToStdString(), SavedDir)) << Launches[0].Arguments[0];
    EXPECT_TRUE(fs::equivalent(Launches[1].Arguments[0].ToStdString(), SavedDir / "My Crests"))
        << Launches[1].Arguments[0];

    // The header's button asks for it too.
    const TSharedRef<SWidget> Rows = Finder->GetCachedWidget()->GetChildren()->GetChildAt(0);
    const TSharedRef<SWidget> Header = Rows->GetChildren()->GetChildAt(0);
    static_cast<SButton&>(*Header->GetChildren()->GetChildAt(0)).Click();
    EXPECT_EQ(Launches.Num(), 3);
}
} // namespace
