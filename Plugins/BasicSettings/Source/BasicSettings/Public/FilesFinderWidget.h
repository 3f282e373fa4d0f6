#pragma once

#include "AutoText.h"
#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Slate/SlateStyles.h"
#include "UObject/ScriptDelegates.h"

#include <functional>
#include "FilesFinderWidget.generated.h"

class SBox;
class SVerticalBox;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFilesFinderFileOpened, FString, Filename);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnFilesFinderCancel);

// A small file browser for picking a file below the game's saved-data folder (the root). It
// lists the sub-folders and matching files of one folder, walks down and back up, selects and
// opens a file, cancels, and shows the folder in the desktop's file explorer. Opening only
// reports the path; the file is not read.
//
// StartFolder and SelectedFile are relative to the root ("/Crests/Icons") and may come from
// content, names come from the disk: a folder or file that leads out of the root, as written
// or through a link, is neither listed, entered, opened nor shown.
UCLASS()
class UFilesFinderWidget : public UWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintAssignable)
    FOnFilesFinderFileOpened OnFileOpened;

    UPROPERTY(BlueprintAssignable)
    FOnFilesFinderCancel OnCancel;

    // The listed folder, relative to the root; empty is the root itself.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FString StartFolder;

    // Without the dot; empty lists every file.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FString FileExtension;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FString SelectedFile;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FButtonStyle ControlButtonStyle;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FButtonStyle FileButtonStyle;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FTextBlockStyle ControlButtonTextStyle;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FTextBlockStyle FolderTextStyle;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FTextBlockStyle FileTextStyle;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FTextBlockStyle OpenFolderInBrowserTextStyle;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FAutoText OpenFolderInBrowserText;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FAutoText OpenText;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FAutoText CancelText;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D DesiredSize = FVector2D(400.f, 400.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FScrollBarStyle ScrollBarStyle;

    UFilesFinderWidget();

    // Lists the current folder again; the lists stay empty until it runs.
    UFUNCTION(BlueprintCallable)
    void UpdateFilesList();
    UFUNCTION(BlueprintCallable)
    void SetDesiredSize(FVector2D InDesiredSize);

    // What the entries and buttons do.
    // Up cuts StartFolder before its first "/", so it goes back to the root from any folder
    // entered from the root.
    void GoUp();
    void EnterFolder(const FString& Name);
    // Selects the file, or opens it when it is selected already.
    void ClickFile(const FString& Name);
    // Reports the selected file's full path; nothing without a selection.
    void Open();
    void Cancel();
    void OpenFolderInBrowser();

    // The folder and file names of the last listing, as on disk, in listing order.
    const TArray<FString>& GetListedFolders() const { return ListedFolders; }
    const TArray<FString>& GetListedFiles() const { return ListedFiles; }
    // The built lists (the folder list starts with ".." below the root); null before building.
    const TSharedPtr<SVerticalBox>& GetFolderList() const { return FolderList; }
    const TSharedPtr<SVerticalBox>& GetFileList() const { return FileList; }

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    static FString RootFolder();
    // StartFolder + "/" + Name, or "/" + Name at the root.
    FString ChildPath(const FString& Name) const;
    void ApplyDesiredSize();
    // A button's click: the action on this widget while it lives, reported as handled.
    std::function<FReply()> Handler(void (UFilesFinderWidget::*Action)());
    std::function<FReply()> Handler(void (UFilesFinderWidget::*Action)(const FString&), const FString& Name);

    TArray<FString> ListedFolders;
    TArray<FString> ListedFiles;
    TSharedPtr<SBox> MySizeBox;
    TSharedPtr<SVerticalBox> FolderList;
    TSharedPtr<SVerticalBox> FileList;
};
