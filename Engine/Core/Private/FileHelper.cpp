/*
 * Loads and saves whole files, and converts text between UTF-8 in memory and the encodings on
 * disk. Loads funnel into LoadRegularFileToArray, which bounds the size, and text then passes
 * through BytesToText, which picks the decoder from the byte order mark. Saves funnel into
 * SaveArrayToFile, which creates the parent folder and then writes in place or through a temporary
 * file and a rename. After such a rename the folder is queued for a background thread to flush,
 * and WaitForFolderFlushes blocks until that queue has drained. Malformed text becomes U+FFFD
 * instead of failing the call.
 */
#include "Misc/FileHelper.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool EnsureParentDirectory(const FString& Filename)
{
    const FString Dir = FPaths::GetPath(Filename);
    // An empty path means a bare file name in the current directory, so there is nothing to
    // create.
    return Dir.IsEmpty() || IFileManager::Get().MakeDirectory(Dir, true);
}

// write may accept fewer bytes than asked, so the loop advances by what was taken until nothing is
// left. A signal that interrupts the call before any byte is written gives EINTR, which is retried
// and not treated as failure.
bool WriteAll(int Descriptor, const uint8* Data, int64 Count)
{
    while (Count > 0)
    {
        const ssize_t Written = ::write(Descriptor, Data, static_cast<size_t>(Count));
        if (Written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        Data += Written;
        Count -= Written;
    }
    return true;
}

bool WritePlain(const uint8* Data, int64 Count, const FString& Filename, bool bAppend)
{
    const int Flags = O_WRONLY | O_CREAT | O_CLOEXEC | (bAppend ? O_APPEND : O_TRUNC);
    const int Descriptor = ::open(*Filename, Flags, 0644);
    if (Descriptor < 0)
    {
        return false;
    }
    const bool bWritten = WriteAll(Descriptor, Data, Count);
    // close stands first in the condition so that the descriptor is released even when writing
    // failed; its own error also fails the save.
    return (::close(Descriptor) == 0) && bWritten;
}

void SyncDirectory(const std::string& Dir)
{
    // An empty folder name stands for the current directory. The flush is best effort: a folder
    // that cannot be opened is skipped and no error is reported.
    const int Descriptor = ::open(Dir.empty() ? "." : Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Descriptor >= 0)
    {
        ::fsync(Descriptor);
        ::close(Descriptor);
    }
}

// Flushes folders after renames on a thread of its own: the renamed file's bytes are already on
// disk, so until the folder's flush ends a crash leaves the old file or the new one, never half of
// one, and the writer does not wait for a second disk flush. A folder asked for again while it
// waits is flushed once, after the latest rename.
class FDirectorySyncQueue
{
public:
    static FDirectorySyncQueue& Get()
    {
        static FDirectorySyncQueue Queue;
        return Queue;
    }

    void Add(const FString& Dir)
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        Pending.insert(std::string(*Dir));
        // The thread starts with the first request, so a program that never saves atomically has
        // none. The check runs under the mutex, which keeps two callers from both starting one.
        if (!Worker.joinable())
        {
            Worker = std::thread([this] { Run(); });
        }
        Wake.notify_all();
    }

    void WaitUntilEmpty()
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        // Pending is emptied before its folders are flushed, so bSyncing must be tested too;
        // otherwise the wait could end in the middle of a batch. Folders added by other threads
        // during the wait extend it.
        Done.wait(Lock, [this] { return Pending.empty() && !bSyncing; });
    }

    ~FDirectorySyncQueue()
    {
        {
            std::lock_guard<std::mutex> Lock(Mutex);
            bStopping = true;
            Wake.notify_all();
        }
        // Joining here, before the members are destroyed, keeps the mutex and the conditions alive
        // for as long as Run uses them.
        if (Worker.joinable())
        {
            Worker.join();
        }
    }

private:
    FDirectorySyncQueue() = default;

    void Run()
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        for (;;)
        {
            Wake.wait(Lock, [this] { return bStopping || !Pending.empty(); });
            // Pending can be empty here just when stopping. Folders still queued at shutdown are
            // therefore flushed first, and the thread leaves on a later pass.
            if (Pending.empty())
            {
                return;
            }
            std::set<std::string> Batch;
            Batch.swap(Pending);
            bSyncing = true;
            // Flushing can be slow, so it runs unlocked and Add does not wait for the disk. A
            // folder added again meanwhile goes into the fresh Pending set and gets another flush,
            // which covers a rename that came after the current one.
            Lock.unlock();
            for (const std::string& Dir : Batch)
            {
                SyncDirectory(Dir);
            }
            Lock.lock();
            bSyncing = false;
            Done.notify_all();
        }
    }

    std::mutex Mutex;
    std::condition_variable Wake;
    std::condition_variable Done;
    std::set<std::string> Pending;
    bool bSyncing = false;
    bool bStopping = false;
    std::thread Worker;
};

// Writes a temporary file beside the target and renames it over the target, so readers see either
// the old content or the new. On failure the temporary file is removed and the target stays as it
// was. True means the bytes were flushed and the rename succeeded, while the folder flush may
// still be pending.
bool WriteAtomic(const uint8* Data, int64 Count, const FString& Filename)
{
    static std::atomic<uint32> Counter{0};
    // The process id and the counter keep simultaneous saves of one file, from several processes
    // or threads, out of each other's temporary file. Sharing the target's folder keeps the rename
    // within one file system.
    const FString Temp = FString::Printf("%s.tmp%d_%u", *Filename, static_cast<int>(::getpid()), Counter.fetch_add(1));
    const int Descriptor = ::open(*Temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Descriptor < 0)
    {
        return false;
    }
    bool bOk = WriteAll(Descriptor, Data, Count);
    // The bytes must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete content. Each call comes before "&& bOk" so that it runs even after
    // an earlier failure.
    bOk = (::fsync(Descriptor) == 0) && bOk;
    bOk = (::close(Descriptor) == 0) && bOk;
    if (!bOk || ::rename(*Temp, *Filename) != 0)
    {
        ::unlink(*Temp);
        return false;
    }
    FDirectorySyncQueue::Get().Add(FPaths::GetPath(Filename));
    return true;
}

// Appends a code point as one to four UTF-8 bytes, six payload bits in each continuation byte.
// U+20AC falls in the three-byte range: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
// Callers must pass a valid code point, as surrogates and values above U+10FFFF are not checked
// here.
void AppendCodePoint(FString& Out, uint32 CodePoint)
{
    if (CodePoint < 0x80)
    {
        Out += static_cast<char>(CodePoint);
    }
    else if (CodePoint < 0x800)
    {
        Out += static_cast<char>(0xC0 | (CodePoint >> 6));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
    else if (CodePoint < 0x10000)
    {
        Out += static_cast<char>(0xE0 | (CodePoint >> 12));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
    else
    {
        Out += static_cast<char>(0xF0 | (CodePoint >> 18));
        Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

constexpr uint32 ReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at Text[Index]; advances Index. Malformed input gives U+FFFD for one byte.
uint32 DecodeUtf8(const std::string& Text, size_t& Index)
{
    // Index must be below Text.size(). Each path moves it forward by at least one, which is what
    // ends the callers' loops.
    const uint8 Lead = static_cast<uint8>(Text[Index]);
    int32 Extra = 0;
    uint32 CodePoint = 0;
    if (Lead < 0x80)
    {
        ++Index;
        return Lead;
    }
    if ((Lead & 0xE0) == 0xC0)
    {
        Extra = 1;
        CodePoint = Lead & 0x1F;
    }
    else if ((Lead & 0xF0) == 0xE0)
    {
        Extra = 2;
        CodePoint = Lead & 0x0F;
    }
    else if ((Lead & 0xF8) == 0xF0)
    {
        Extra = 3;
        CodePoint = Lead & 0x07;
    }
    else
    {
        ++Index;
        return ReplacementCharacter;
    }
    // A sequence cut off by the end of the text gives up its lead byte alone, and the bytes after
    // it are decoded afresh.
    if (Index + static_cast<size_t>(Extra) >= Text.size())
    {
        ++Index;
        return ReplacementCharacter;
    }
    for (int32 i = 1; i <= Extra; ++i)
    {
        const uint8 Next = static_cast<uint8>(Text[Index + static_cast<size_t>(i)]);
        if ((Next & 0xC0) != 0x80)
        {
            ++Index;
            return ReplacementCharacter;
        }
        CodePoint = (CodePoint << 6) | (Next & 0x3F);
    }
    Index += static_cast<size_t>(Extra) + 1;
    // Indexed by the number of continuation bytes, this rejects overlong forms: C0 80 decodes to
    // 0, below the 0x80 minimum for two bytes. Index is already past the whole sequence, so such a
    // form yields one replacement, not one per byte.
    static const uint32 MinimumForLength[] = {0, 0x80, 0x800, 0x10000};
    if (CodePoint < MinimumForLength[Extra] || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
    {
        return ReplacementCharacter;
    }
    return CodePoint;
}

bool IsAllAscii(const FString& Text)
{
    for (const char C : Text.View())
    {
        if (static_cast<uint8>(C) >= 0x80)
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const FString& Filename)
{
    return LoadRegularFileToArray(Result, Filename, MaxWholeFileBytes);
}

// Reads a regular file of at most MaxBytes, itself capped by MaxWholeFileBytes. Bytes gather in a
// local array that is moved into Result at the end, so a refusal leaves Result untouched and puts
// the reason in OutError if given.
bool FFileHelper::LoadRegularFileToArray(TArray<uint8>& Result, const FString& Filename, int64 MaxBytes, FString* OutError)
{
    auto Refuse = [OutError](const FString& Reason)
    {
        if (OutError)
        {
            *OutError = Reason;
        }
        return false;
    };
    MaxBytes = std::min(MaxBytes, MaxWholeFileBytes);
    // Non-blocking, so that opening a FIFO with no writer returns at once; regular files ignore it.
    const int Descriptor = ::open(*Filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Descriptor < 0)
    {
        return Refuse(FString::Printf("it cannot be opened (%s)", std::strerror(errno)));
    }
    struct stat Status = {};
    // The check uses the open descriptor, not the name, so the file examined is the very one read
    // below even if the path is replaced meanwhile.
    if (::fstat(Descriptor, &Status) != 0 || !S_ISREG(Status.st_mode))
    {
        ::close(Descriptor);
        return Refuse("it is not a regular file");
    }
    if (Status.st_size > MaxBytes)
    {
        ::close(Descriptor);
        return Refuse(FString::Printf("it is larger than %lld bytes", static_cast<long long>(MaxBytes)));
    }
    // The file may grow while it is read: one byte past the bound shows that.
    TArray<uint8> Read;
    std::vector<uint8>& Bytes = Read.GetStdVector();
    // The spare byte lets a file of unchanged size reach end of file with the buffer not yet full,
    // so it is never enlarged. It also keeps the buffer of an empty file from having zero length,
    // which read would answer with 0.
    Bytes.resize(static_cast<size_t>(Status.st_size) + 1);
    size_t Filled = 0;
    while (true)
    {
        if (Filled == Bytes.size())
        {
            if (static_cast<int64>(Filled) > MaxBytes)
            {
                ::close(Descriptor);
                return Refuse(FString::Printf("it is larger than %lld bytes", static_cast<long long>(MaxBytes)));
            }
            // Doubling stops at one byte past the bound. With MaxBytes 100 and a file first seen
            // as 60 bytes, the buffer goes from 61 to 101; filling all 101 proves the file too
            // large.
            Bytes.resize(std::min<size_t>(Bytes.size() * 2, static_cast<size_t>(MaxBytes) + 1));
        }
        const ssize_t Count = ::read(Descriptor, Bytes.data() + Filled, Bytes.size() - Filled);
        if (Count < 0 && errno == EINTR)
        {
            continue;
        }
        if (Count < 0)
        {
            ::close(Descriptor);
            return Refuse(FString::Printf("it cannot be read (%s)", std::strerror(errno)));
        }
        if (Count == 0)
        {
            break;
        }
        Filled += static_cast<size_t>(Count);
    }
    ::close(Descriptor);
    Bytes.resize(Filled);
    Result = std::move(Read);
    return true;
}

bool FFileHelper::LoadFileToString(FString& Result, const FString& Filename)
{
    TArray<uint8> Bytes;
    if (!LoadFileToArray(Bytes, Filename))
    {
        return false;
    }
    Result = BytesToText(Bytes.GetData(), Bytes.Num());
    return true;
}

// Splits at "\n" and drops one "\r" before it, so "a\r\nb\n" gives "a" and "b". A final newline
// adds no empty line, while empty lines in between are kept. Result is left alone if loading
// fails.
bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const FString& Filename)
{
    FString Text;
    if (!LoadFileToString(Text, Filename))
    {
        return false;
    }
    Result.Reset();
    FString Line;
    for (const char C : Text.View())
    {
        if (C == '\n')
        {
            if (Line.EndsWith("\r", ESearchCase::CaseSensitive))
            {
                Line.LeftChopInline(1);
            }
            Result.Add(Line);
            Line.Empty();
        }
        else
        {
            Line += C;
        }
    }
    if (!Line.IsEmpty())
    {
        if (Line.EndsWith("\r", ESearchCase::CaseSensitive))
        {
            Line.LeftChopInline(1);
        }
        Result.Add(Line);
    }
    return true;
}

void FFileHelper::WaitForFolderFlushes()
{
    FDirectorySyncQueue::Get().WaitUntilEmpty();
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const FString& Filename, EFileWrite Flags)
{
    if (Filename.IsEmpty() || !EnsureParentDirectory(Filename))
    {
        return false;
    }
    if (Flags == EFileWrite::Atomic)
    {
        return WriteAtomic(Array.GetData(), Array.Num(), Filename);
    }
    return WritePlain(Array.GetData(), Array.Num(), Filename, Flags == EFileWrite::Append);
}

// Encodes the text in memory, then saves it. AutoDetect writes pure ASCII without a mark and
// anything else as UTF-16; encodings not singled out below write the UTF-8 bytes unchanged, with a
// mark for ForceUTF8 alone.
bool FFileHelper::SaveStringToFile(const FString& String, const FString& Filename, EEncodingOptions Encoding, EFileWrite Flags)
{
    TArray<uint8> Bytes;
    const bool bUnicode = Encoding == EEncodingOptions::ForceUnicode || (Encoding == EEncodingOptions::AutoDetect && !IsAllAscii(String));
    if (bUnicode)
    {
        const TArray<uint16> Units = Utf8ToUtf16(String);
        Bytes.Reserve(2 + Units.Num() * 2);
        // FF FE marks little-endian UTF-16, matching the low byte first order of the loop below
        // and the test in BytesToText.
        Bytes.Add(0xFF);
        Bytes.Add(0xFE);
        for (const uint16 Unit : Units)
        {
            Bytes.Add(static_cast<uint8>(Unit & 0xFF));
            Bytes.Add(static_cast<uint8>(Unit >> 8));
        }
    }
    else if (Encoding == EEncodingOptions::ForceAnsi)
    {
        // One byte a character; characters beyond Latin-1 become '?'.
        const std::string& Text = String.ToStdString();
        for (size_t i = 0; i < Text.size();)
        {
            const uint32 CodePoint = DecodeUtf8(Text, i);
            Bytes.Add(CodePoint < 0x100 ? static_cast<uint8>(CodePoint) : static_cast<uint8>('?'));
        }
    }
    else
    {
        if (Encoding == EEncodingOptions::ForceUTF8)
        {
            Bytes.Append({0xEF, 0xBB, 0xBF});
        }
        const std::string& Text = String.ToStdString();
        Bytes.GetStdVector().insert(Bytes.GetStdVector().end(), Text.begin(), Text.end());
    }
    return SaveArrayToFile(Bytes, Filename, Flags);
}

FString FFileHelper::BytesToText(const uint8* Bytes, int64 Count)
{
    if (Count >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF)
    {
        return FString(reinterpret_cast<const char*>(Bytes + 3), static_cast<int32>(Count - 3));
    }
    const bool bLittle = Count >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE;
    const bool bBig = Count >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF;
    if (!bLittle && !bBig)
    {
        // Without a mark the bytes are taken as they are, with no check that they form valid
        // UTF-8.
        return FString(reinterpret_cast<const char*>(Bytes), static_cast<int32>(Count));
    }
    TArray<uint16> Units;
    Units.Reserve(static_cast<int32>((Count - 2) / 2));
    for (int64 i = 2; i + 1 < Count; i += 2)
    {
        // The mark decides which byte is the high one: 41 00 is U+0041 in little-endian order, and
        // 00 41 is the same in big-endian.
        Units.Add(bLittle ? static_cast<uint16>(Bytes[i] | (Bytes[i + 1] << 8)) : static_cast<uint16>((Bytes[i] << 8) | Bytes[i + 1]));
    }
    FString Text = Utf16ToUtf8(Units.GetData(), Units.Num());
    if ((Count - 2) % 2 != 0)
    {
        // A dangling odd byte cannot be a whole code unit.
        AppendCodePoint(Text, ReplacementCharacter);
    }
    return Text;
}

TArray<uint16> FFileHelper::Utf8ToUtf16(const FString& Text)
{
    TArray<uint16> Units;
    const std::string& Bytes = Text.ToStdString();
    for (size_t i = 0; i < Bytes.size();)
    {
        const uint32 CodePoint = DecodeUtf8(Bytes, i);
        if (CodePoint >= 0x10000)
        {
            // Code points past U+FFFF need a surrogate pair. U+1F600 leaves offset 0xF600, whose
            // upper bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            const uint32 Offset = CodePoint - 0x10000;
            Units.Add(static_cast<uint16>(0xD800 + (Offset >> 10)));
            Units.Add(static_cast<uint16>(0xDC00 + (Offset & 0x3FF)));
        }
        else
        {
            Units.Add(static_cast<uint16>(CodePoint));
        }
    }
    return Units;
}

FString FFileHelper::Utf16ToUtf8(const uint16* Units, int64 Count)
{
    FString Text;
    for (int64 i = 0; i < Count; ++i)
    {
        const uint32 Unit = Units[i];
        if (Unit >= 0xD800 && Unit <= 0xDBFF)
        {
            // A high surrogate counts only with a low one right after it; then both units are
            // consumed. If unpaired, it alone is replaced and the next unit is decoded normally.
            if (i + 1 < Count && Units[i + 1] >= 0xDC00 && Units[i + 1] <= 0xDFFF)
            {
                AppendCodePoint(Text, 0x10000 + ((Unit - 0xD800) << 10) + (Units[i + 1] - 0xDC00));
                ++i;
            }
            else
            {
                AppendCodePoint(Text, ReplacementCharacter);
            }
        }
        else if (Unit >= 0xDC00 && Unit <= 0xDFFF)
        {
            AppendCodePoint(Text, ReplacementCharacter);
        }
        else
        {
            AppendCodePoint(Text, Unit);
        }
    }
    return Text;
}
