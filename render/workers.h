#pragma once
// A few threads kept for drawing that splits into independent pieces: a big
// move writes pixels spread over a picture much larger than the cache, and
// one core waits on memory for most of that time. Several cores waiting
// together finish it sooner.

#include <cstddef>
#include <functional>
#include <memory>

namespace varnelle {

class Workers {
 public:
  // threads run beside the caller's own; with none, Run runs everything on
  // the caller's thread. Where the platform has no threads there are none.
  explicit Workers(int threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int Threads() const;

  // Runs piece(i) once for each i in [0, count), on the workers and on the
  // calling thread, in no set order; returns when every piece is done. The
  // calling thread calls between() after each piece it runs, again and
  // again while it waits for the others, and once when all are done:
  // whatever must happen on this thread while the pieces run.
  void Run(size_t count, const std::function<void(size_t)>& piece,
           const std::function<void()>& between);

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace varnelle
