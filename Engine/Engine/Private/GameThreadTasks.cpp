/*
 * Queues functions under a mutex so that other threads can post work, which runs on the thread
 * that calls RunPending.
 */
#include "GameThreadTasks.h"

#include <deque>
#include <mutex>

namespace
{
std::mutex& QueueMutex()
{
    static std::mutex Mutex;
    return Mutex;
}

std::deque<std::function<void()>>& Queue()
{
    static std::deque<std::function<void()>> Tasks;
    return Tasks;
}
} // namespace

void FGameThreadTasks::Post(std::function<void()> Task)
{
    if (!Task)
    {
        return;
    }
    std::lock_guard<std::mutex> Lock(QueueMutex());
    Queue().push_back(std::move(Task));
}

int32 FGameThreadTasks::RunPending()
{
    std::deque<std::function<void()>> Batch;
    {
        std::lock_guard<std::mutex> Lock(QueueMutex());
        // Taking the whole queue lets tasks run unlocked. A task may therefore call Post without
        // deadlock; its new task waits for the next RunPending.
        Batch.swap(Queue());
    }
    for (std::function<void()>& Task : Batch)
    {
        Task();
    }
    return static_cast<int32>(Batch.size());
}

int32 FGameThreadTasks::NumPending()
{
    std::lock_guard<std::mutex> Lock(QueueMutex());
    return static_cast<int32>(Queue().size());
}

void FGameThreadTasks::DiscardAll()
{
    // Dropped outlives the lock, so destructors of captured objects may post too.
    std::deque<std::function<void()>> Dropped;
    {
        std::lock_guard<std::mutex> Lock(QueueMutex());
        Dropped.swap(Queue());
    }
}
