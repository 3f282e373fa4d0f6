/*
 * Lets the user browse folders under the project's saved directory, pick a file and announce it.
 * StartFolder and SelectedFile are kept relative to that root, and the header and footer labels
 * read them live. UpdateFilesList reads the disk and rebuilds the rows, whose buttons call back
 * through weak handlers into actions that change this state and, for folders, list again. Listing,
 * opening and exploring each check the path with StaysInside first. RebuildWidget makes empty
 * boxes, so UpdateFilesList has to run after it for rows to appear.
 */
#include "FilesFinderWidget.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"
#include "Slate/SBox.h"
#include "Slate/SBoxPanel.h"
#include "Slate/SButton.h"
#include "Slate/SScrollBox.h"
#include "Slate/STextBlock.h"

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// Path is Root or below it, compared part by part (a trailing separator of Root aside).
bool IsWithin(const fs::path& Root, const fs::path& Path)
{
    auto Part = Path.begin();
    for (const fs::path& RootPart : Root)
    {
        if (RootPart.empty())
        {
            continue;
        }
        // Comparing parts rather than characters keeps /a/bc out of the root /a/b, which a plain
        // prefix test would let in.
        if (Part == Path.end() || *Part != RootPart)
        {
            return false;
        }
        ++Part;
    }
    return true;
}

// Whether Path stays inside Root both as written (".." steps taken) and on disk (links
// resolved before any ".." is taken). Paths come from content and from folder names, so both
// readings must agree.
bool StaysInside(const FString& Root, const FString& Path)
{
    std::error_code Error;
    const fs::path FullRoot = fs::absolute(fs::path(Root.IsEmpty() ? std::string(".") : Root.ToStdString()), Error);
    const fs::path FullPath = fs::absolute(fs::path(Path.IsEmpty() ? std::string(".") : Path.ToStdString()), Error);
    // This reading catches ".." steps: Root/sub/../../x becomes an x beside Root and is refused.
    if (Error || !IsWithin(FullRoot.lexically_normal(), FullPath.lexically_normal()))
    {
        return false;
    }
    const fs::path RealRoot = fs::weakly_canonical(FullRoot, Error);
    if (Error)
    {
        return false;
    }
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file is judged
    // by the part that does. A link inside Root that points elsewhere passes the test above but
    // resolves outside Root here.
    const fs::path RealPath = fs::weakly_canonical(FullPath, Error);
    return !Error && IsWithin(RealRoot, RealPath);
}

TSharedRef<SButton> MakeTextButton(const FButtonStyle* ButtonStyle, TAttribute<FText> Caption,
                                   const FTextBlockStyle& TextStyle, FOnClicked OnClicked)
{
    TSharedRef<STextBlock> Text = SNew(STextBlock);
    Text->SetText(std::move(Caption));
    Text->SetTextStyle(TextStyle);
    TSharedRef<SButton> Button = SNew(SButton);
    Button->SetButtonStyle(ButtonStyle);
    Button->SetContent(Text);
    Button->SetOnClicked(std::move(OnClicked));
    return Button;
}
} // namespace

UFilesFinderWidget::UFilesFinderWidget()
    : ControlButtonStyle(FButtonStyle::GetDefault()), FileButtonStyle(FButtonStyle::GetDefault()),
      ControlButtonTextStyle(FTextBlockStyle::GetDefault()), FolderTextStyle(FTextBlockStyle::GetDefault()),
      FileTextStyle(FTextBlockStyle::GetDefault()), OpenFolderInBrowserTextStyle(FTextBlockStyle::GetDefault()),
      ScrollBarStyle(FScrollBarStyle::GetDefault())
{
}

FString UFilesFinderWidget::RootFolder()
{
    return FPaths::ProjectSavedDir();
}

FString UFilesFinderWidget::ChildPath(const FString& Name) const
{
    // The leading slash lets the result be appended straight to RootFolder(): "a" in the root
    // gives "/a", and "b" inside that gives "/a/b".
    return StartFolder.IsEmpty() ? "/" + Name : StartFolder + "/" + Name;
}

void UFilesFinderWidget::UpdateFilesList()
{
    // The old rows go before the check, so a refused folder leaves the lists empty instead of
    // showing the previous one.
    ListedFolders.Empty();
    ListedFiles.Empty();
    if (FolderList)
    {
        FolderList->ClearChildren();
    }
    if (FileList)
    {
        FileList->ClearChildren();
    }

    const FString Root = RootFolder();
    const FString Folder = Root + StartFolder;
    if (!StaysInside(Root, Folder))
    {
        return;
    }
    IFileManager::Get().IterateDirectory(Folder, [&](const FString& Path, bool bIsDirectory) {
        // Each entry is checked too, so a link that leads out of the root is not listed. Returning
        // true goes on to the next entry.
        if (!StaysInside(Root, Path))
        {
            return true;
        }
        const FString Name = FPaths::GetCleanFilename(Path);
        if (bIsDirectory)
        {
            ListedFolders.Add(Name);
        }
        else if (FileExtension.IsEmpty() || FPaths::GetExtension(Name).Equals(FileExtension, ESearchCase::IgnoreCase))
        {
            // An empty FileExtension lets every file through; otherwise case is ignored, so "txt"
            // also lists NOTES.TXT. Folders are not filtered.
            ListedFiles.Add(Name);
        }
        return true;
    });

    // Without the Slate boxes, before RebuildWidget or after ReleaseSlateResources, the names are
    // still collected but there is nowhere to put rows.
    if (!FolderList || !FileList)
    {
        return;
    }
    if (!StartFolder.IsEmpty())
    {
        FolderList->AddSlot().AutoHeight()[MakeTextButton(&FileButtonStyle, FText::FromString(".."), FolderTextStyle,
                                                          Handler(&UFilesFinderWidget::GoUp))];
    }
    for (const FString& Name : ListedFolders)
    {
        FolderList->AddSlot().AutoHeight()[MakeTextButton(&FileButtonStyle, FText::FromString(Name), FolderTextStyle,
                                                          Handler(&UFilesFinderWidget::EnterFolder, Name))];
    }
    for (const FString& Name : ListedFiles)
    {
        FileList->AddSlot().AutoHeight()[MakeTextButton(&FileButtonStyle, FText::FromString(Name), FileTextStyle,
                                                        Handler(&UFilesFinderWidget::ClickFile, Name))];
    }
}

std::function<FReply()> UFilesFinderWidget::Handler(void (UFilesFinderWidget::*Action)())
{
    // The pointer is weak because a button may outlive this widget: a click then does nothing but
    // is still reported as handled.
    return [Self = TWeakObjectPtr<UFilesFinderWidget>(this), Action] {
        // The action rebuilds the lists, which frees this handler: nothing of it is used after.
        if (UFilesFinderWidget* Widget = Self.Get())
        {
            (Widget->*Action)();
        }
        return FReply::Handled();
    };
}

std::function<FReply()> UFilesFinderWidget::Handler(void (UFilesFinderWidget::*Action)(const FString&),
                                                    const FString& Name)
{
    // Name is copied into the handler because it comes from ListedFolders or ListedFiles, which
    // the next update empties.
    return [Self = TWeakObjectPtr<UFilesFinderWidget>(this), Action, Name] {
        if (UFilesFinderWidget* Widget = Self.Get())
        {
            // A copy: the name dies with this handler when the lists are rebuilt.
            (Widget->*Action)(FString(Name));
        }
        return FReply::Handled();
    };
}

void UFilesFinderWidget::GoUp()
{
    const int32 Slash = StartFolder.Find("/");
    StartFolder = Slash == INDEX_NONE ? FString() : StartFolder.Left(Slash);
    UpdateFilesList();
}

void UFilesFinderWidget::EnterFolder(const FString& Name)
{
    StartFolder = ChildPath(Name);
    UpdateFilesList();
}

// The first click selects and a second click on the selected file opens it, with no time limit
// between them. The comparison uses the path from the root, so /a/x.txt and /b/x.txt are different
// files. Clicking x, y, x selects three times and opens nothing.
void UFilesFinderWidget::ClickFile(const FString& Name)
{
    const FString Candidate = ChildPath(Name);
    // Names differ by case on this file system: only the very file opens.
    if (Candidate.Equals(SelectedFile, ESearchCase::CaseSensitive))
    {
        Open();
        return;
    }
    SelectedFile = Candidate;
}

void UFilesFinderWidget::Open()
{
    if (SelectedFile.IsEmpty())
    {
        return;
    }
    // SelectedFile may be old by now, as changing folder does not clear it, so the path is checked
    // again here. Opening itself is left to the listeners of OnFileOpened.
    const FString Root = RootFolder();
    const FString Path = Root + SelectedFile;
    if (StaysInside(Root, Path))
    {
        OnFileOpened.Broadcast(Path);
    }
}

void UFilesFinderWidget::Cancel()
{
    OnCancel.Broadcast();
}

void UFilesFinderWidget::OpenFolderInBrowser()
{
    const FString Root = RootFolder();
    const FString Folder = Root + StartFolder;
    if (StaysInside(Root, Folder))
    {
        // A full path does not depend on the working directory, which the file browser need not
        // share.
        FPlatformProcess::ExploreFolder(FPaths::ConvertRelativePathToFull(Folder));
    }
}

void UFilesFinderWidget::SetDesiredSize(FVector2D InDesiredSize)
{
    DesiredSize = InDesiredSize;
    ApplyDesiredSize();
}

// Does nothing until RebuildWidget has made the box; DesiredSize keeps the value until then.
void UFilesFinderWidget::ApplyDesiredSize()
{
    if (MySizeBox)
    {
        MySizeBox->SetWidthOverride(DesiredSize.X);
        MySizeBox->SetHeightOverride(DesiredSize.Y);
    }
}

TSharedRef<SWidget> UFilesFinderWidget::RebuildWidget()
{
    const TWeakObjectPtr<UFilesFinderWidget> Self(this);
    // Makes a label text that reads the field anew at each evaluation, so the labels follow
    // StartFolder and SelectedFile without being told. Once the widget is gone it yields empty
    // text.
    auto Bound = [Self](FString UFilesFinderWidget::*Field) {
        return TAttribute<FText>::Create([Self, Field] {
            const UFilesFinderWidget* Widget = Self.Get();
            return FText::FromString(Widget ? Widget->*Field : FString());
        });
    };

    ListedFolders.Empty();
    ListedFiles.Empty();
    FolderList = SNew(SVerticalBox);
    FileList = SNew(SVerticalBox);

    TSharedRef<SHorizontalBox> Header = SNew(SHorizontalBox);
    Header->AddSlot()
        .AutoWidth()[MakeTextButton(&ControlButtonStyle, OpenFolderInBrowserText.Text, OpenFolderInBrowserTextStyle,
                                    Handler(&UFilesFinderWidget::OpenFolderInBrowser))];
    TSharedRef<STextBlock> FolderLabel = SNew(STextBlock);
    FolderLabel->SetText(Bound(&UFilesFinderWidget::StartFolder));
    FolderLabel->SetTextStyle(FolderTextStyle);
    Header->AddSlot().AutoWidth()[FolderLabel];

    TSharedRef<SScrollBox> List = SNew(SScrollBox);
    List->SetScrollBarStyle(&ScrollBarStyle);
    List->SetScrollBarThickness(FVector2D(10.f, 10.f));
    List->AddSlot()[FolderList.ToSharedRef()];
    List->AddSlot()[FileList.ToSharedRef()];

    TSharedRef<SHorizontalBox> Footer = SNew(SHorizontalBox);
    TSharedRef<STextBlock> SelectedLabel = SNew(STextBlock);
    SelectedLabel->SetText(Bound(&UFilesFinderWidget::SelectedFile));
    SelectedLabel->SetTextStyle(OpenFolderInBrowserTextStyle);
    Footer->AddSlot().AutoWidth().Padding(FMargin(2.f))[SelectedLabel];
    Footer->AddSlot().AutoWidth().Padding(FMargin(4.f))[MakeTextButton(
        &ControlButtonStyle, OpenText.Text, ControlButtonTextStyle, Handler(&UFilesFinderWidget::Open))];
    Footer->AddSlot().AutoWidth().Padding(FMargin(4.f))[MakeTextButton(
        &ControlButtonStyle, CancelText.Text, ControlButtonTextStyle, Handler(&UFilesFinderWidget::Cancel))];

    TSharedRef<SVerticalBox> Rows = SNew(SVerticalBox);
    Rows->AddSlot().AutoHeight()[Header];
    // The list takes the height left over by the header and footer, so a long listing scrolls
    // while the buttons keep their place.
    Rows->AddSlot().FillHeight(1.f)[List];
    Rows->AddSlot().AutoHeight()[Footer];

    MySizeBox = SNew(SBox);
    MySizeBox->SetContent(Rows);
    ApplyDesiredSize();
    return MySizeBox.ToSharedRef();
}

void UFilesFinderWidget::SynchronizeProperties()
{
    Super::SynchronizeProperties();
    ApplyDesiredSize();
}

void UFilesFinderWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    Super::ReleaseSlateResources(bReleaseChildren);
    // Dropping these references lets the Slate widgets be freed; ApplyDesiredSize and
    // UpdateFilesList test for null and skip them until the next RebuildWidget.
    MySizeBox.Reset();
    FolderList.Reset();
    FileList.Reset();
}
