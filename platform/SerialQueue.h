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

private:
    struct State;
    static void runLoop(std::shared_ptr<State> state);

    QString m_label;
    std::shared_ptr<State> m_state;
    std::thread m_worker;
};

} // namespace platform
