#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

// A first-in, first-out queue of work items run one at a time on a worker
// thread of its own.
class SerialQueue
{
public:
    explicit SerialQueue(const QString &label);
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    const QString &label() const { return m_label; }

    // Queues `work` and returns at once; allowed from any thread.
    void async(std::function<void()> work);

    // Blocks until every item queued before this call has run. Never call it
    // on the main thread while items wait for the main thread.
    void drain();

private:
    struct State;
    static void runLoop(std::shared_ptr<State> state);

    QString m_label;
    std::shared_ptr<State> m_state;
    std::thread m_worker;
};

} // namespace platform
