#pragma once

#include "ledger/book/book.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>
#include <memory>

// A pass over the ledger run on another thread, so a window keeps answering over a large
// ledger. The pass runs under a Ledger::ReadLock: a change to the ledger waits for it, and asks
// it to stop (see ForEachEntry). `finished` is told on the GUI thread, with `current` true only
// when the pass went through on the ledger as it still stands; a stale result is for dropping
// and computing again.
template <typename Result>
class BackgroundPass {
public:
    using Work = std::function<bool(const Ledger&, const std::atomic<bool>& cancel, Result& out)>;
    using Finished = std::function<void(Result&& result, bool current)>;

    BackgroundPass(const Ledger& ledger, Finished finished) : m_ledger(ledger), m_finished(std::move(finished)) {
        QObject::connect(&m_watcher, &QFutureWatcherBase::finished, &m_watcher, [this] { deliver(); });
    }
    ~BackgroundPass() { cancel(); }
    BackgroundPass(const BackgroundPass&) = delete;
    BackgroundPass& operator=(const BackgroundPass&) = delete;

    // True from start() until `finished` has been told or the pass was cancelled.
    bool isRunning() const { return m_busy; }

    void start(Work work) {
        cancel();
        m_cancel = std::make_shared<std::atomic<bool>>(false);
        m_busy = true;
        // The thread holds the ledger (which outlives every window) and its own cancel flag.
        m_watcher.setFuture(QtConcurrent::run([&ledger = m_ledger, cancel = m_cancel, work = std::move(work)] {
            Outcome outcome;
            const Ledger::ReadLock lock(ledger);
            outcome.revision = ledger.revision();
            outcome.whole = work(ledger, *cancel, outcome.result);
            return outcome;
        }));
    }

    // Stops a running pass and waits for it; its result is never told.
    void cancel() {
        if (!m_busy)
            return;
        m_busy = false;
        m_cancel->store(true, std::memory_order_relaxed);
        m_watcher.waitForFinished();
    }

private:
    struct Outcome {
        Result result;
        quint64 revision = 0;
        bool whole = false;
    };

    void deliver() {
        if (!m_busy || m_watcher.isCanceled())
            return; // cancelled; or an older pass's notice
        m_busy = false;
        Outcome outcome = m_watcher.result();
        m_finished(std::move(outcome.result), outcome.whole && outcome.revision == m_ledger.revision());
    }

    const Ledger& m_ledger;
    Finished m_finished;
    QFutureWatcher<Outcome> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    bool m_busy = false;
};
