/*
 * Splits a job into numbered pieces that the calling thread and a set of waiting threads claim
 * from one shared counter, so a faster thread simply takes more. Run publishes the job under the
 * mutex, wakes the threads, claims pieces itself and returns only once each thread has reported
 * out. Calls to Run must not overlap, as they share the job's fields. Without thread support the
 * pieces run in a plain loop.
 */
#include "render/workers.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define VARNELLE_THREADS 1
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#endif

namespace varnelle {

#ifdef VARNELLE_THREADS

struct Workers::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  uint64_t job = 0;  // counts the Runs; a worker starts when it moves on
  bool stop = false;
  const std::function<void(size_t)>* piece = nullptr;
  size_t count = 0;
  std::atomic<size_t> next{0};
  std::atomic<int> busy{0};  // workers still inside the current Run
  std::vector<std::thread> threads;

  // Takes pieces until none is left.
  void Take() {
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) (*piece)(i);
  }

  void Work() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex);
        // Comparing job with seen lets a thread that gets here after notify_all still join the
        // Run.
        wake.wait(lock, [&] { return stop || job != seen; });
        if (stop) return;
        seen = job;
      }
      Take();
      // Pairs with the acquire load in Run: once busy reads 0, the caller sees what the pieces
      // wrote.
      busy.fetch_sub(1, std::memory_order_release);
    }
  }
};

Workers::Workers(int threads) : shared_(std::make_unique<Shared>()) {
  for (int i = 0; i < threads; ++i)
    shared_->threads.emplace_back([s = shared_.get()] { s->Work(); });
}

Workers::~Workers() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->wake.notify_all();
  // The threads hold a bare pointer to Shared, so they must end before it is freed.
  for (std::thread& t : shared_->threads) t.join();
}

int Workers::Threads() const { return static_cast<int>(shared_->threads.size()); }

void Workers::Run(size_t count, const std::function<void(size_t)>& piece,
                  const std::function<void()>& between) {
  Shared& s = *shared_;
  if (s.threads.empty() || count < 2) {
    for (size_t i = 0; i < count; ++i) {
      piece(i);
      between();
    }
    return;
  }
  {
    std::lock_guard lock(s.mutex);
    s.piece = &piece;
    s.count = count;
    s.next.store(0, std::memory_order_relaxed);
    // Counts every worker, even one that wakes too late to get a piece: it still reads count and
    // next, which must not change under it.
    s.busy.store(static_cast<int>(s.threads.size()), std::memory_order_relaxed);
    ++s.job;
  }
  s.wake.notify_all();
  for (size_t i; (i = s.next.fetch_add(1, std::memory_order_relaxed)) < count;) {
    piece(i);
    between();
  }
  // The workers still drawing finish within a piece's time: wait awake.
  while (s.busy.load(std::memory_order_acquire) > 0) {
    between();
    std::this_thread::yield();
  }
  between();
}

#else

struct Workers::Shared {};

Workers::Workers(int) : shared_(std::make_unique<Shared>()) {}
Workers::~Workers() = default;
int Workers::Threads() const { return 0; }

void Workers::Run(size_t count, const std::function<void(size_t)>& piece,
                  const std::function<void()>& between) {
  for (size_t i = 0; i < count; ++i) {
    piece(i);
    between();
  }
}

#endif

}  // namespace varnelle
