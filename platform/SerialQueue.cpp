#include "platform/SerialQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>

namespace platform {

// Shared with the worker, so a worker still busy when the queue goes away can
// finish its item safely.
struct SerialQueue::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> items;
    bool busy = false;
    bool stopping = false;
};

SerialQueue::SerialQueue(const QString &label) : m_label(label), m_state(std::make_shared<State>())
{
    m_worker = std::thread(&SerialQueue::runLoop, m_state);
    // Thread names are limited to 15 bytes; the label helps in a debugger.
    pthread_setname_np(m_worker.native_handle(), label.left(15).toUtf8().constData());
}

SerialQueue::~SerialQueue()
{
    bool busy;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
        // Work still queued at exit is not waited for.
        m_state->items.clear();
        busy = m_state->busy;
    }
    m_state->wake.notify_all();
    // An item may be waiting for the thread that destroys us (the main
    // thread); joining it then would never return, so let it end on its own.
    if (busy)
        m_worker.detach();
    else
        m_worker.join();
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->stopping)
            return;
        m_state->items.push_back(std::move(work));
    }
    m_state->wake.notify_one();
}

void SerialQueue::runLoop(std::shared_ptr<State> state)
{
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->stopping || !state->items.empty(); });
        if (state->stopping)
            break;
        std::function<void()> work = std::move(state->items.front());
        state->items.pop_front();
        state->busy = true;
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        state->busy = false;
    }
}

} // namespace platform
