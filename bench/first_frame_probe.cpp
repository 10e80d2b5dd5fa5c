// Loaded with LD_PRELOAD into a Qt program on the xcb platform: at the
// first flush that sends window pixels to the X server it waits for the
// server to take them, then writes to the file named by
// VARNELLE_FIRST_FRAME_OUT the monotonic clock in nanoseconds, the
// resident memory in KiB and how many audio libraries are mapped, and ends
// the program. Used by startup_bench; works the same for any program.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

extern "C" {
struct xcb_connection_t;
struct xcb_void_cookie_t {
  unsigned int sequence;
};
struct xcb_get_input_focus_cookie_t {
  unsigned int sequence;
};
}

namespace {

bool pixelsSent = false;
bool done = false;

// The real function: next in the global scope, or in its library, which Qt
// may have loaded only into its platform plugin's own scope.
template <typename F>
F Next(const char* name, const char* library = "libxcb.so.1") {
  if (void* f = dlsym(RTLD_NEXT, name)) return reinterpret_cast<F>(f);
  void* handle = dlopen(library, RTLD_NOW);
  return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

int AudioLibraries() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  int count = 0;
  for (const char* name : {"libSDL2", "libasound", "libpulse", "libopenal", "libsndfile"}) {
    maps.clear();
    maps.seekg(0);
    while (std::getline(maps, line)) {
      if (line.find(name) != std::string::npos) {
        ++count;
        break;
      }
    }
  }
  return count;
}

void Report(xcb_connection_t* c) {
  using Focus = xcb_get_input_focus_cookie_t (*)(xcb_connection_t*);
  using FocusReply = void* (*)(xcb_connection_t*, xcb_get_input_focus_cookie_t, void**);
  static auto focus = Next<Focus>("xcb_get_input_focus");
  static auto reply = Next<FocusReply>("xcb_get_input_focus_reply");
  if (focus && reply) free(reply(c, focus(c), nullptr));  // the server has the pixels
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long rss = ResidentKiB();
  const int audio = AudioLibraries();
  if (const char* out = getenv("VARNELLE_FIRST_FRAME_OUT")) {
    if (FILE* f = fopen(out, "w")) {
      fprintf(f, "%lld %ld %d\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
              rss, audio);
      fclose(f);
    }
  }
  _exit(0);
}

}  // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, uint32_t drawable, uint32_t gc,
                                    uint16_t totalWidth, uint16_t totalHeight, uint16_t srcX,
                                    uint16_t srcY, uint16_t srcWidth, uint16_t srcHeight,
                                    int16_t dstX, int16_t dstY, uint8_t depth, uint8_t format,
                                    uint8_t sendEvent, uint32_t shmseg, uint32_t offset) {
  using F = xcb_void_cookie_t (*)(xcb_connection_t*, uint32_t, uint32_t, uint16_t, uint16_t,
                                  uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t,
                                  uint8_t, uint8_t, uint32_t, uint32_t);
  static auto next = Next<F>("xcb_shm_put_image", "libxcb-shm.so.0");
  pixelsSent = true;
  return next(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY,
              depth, format, sendEvent, shmseg, offset);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, uint32_t drawable, uint32_t gc,
                                uint16_t width, uint16_t height, int16_t dstX, int16_t dstY,
                                uint8_t leftPad, uint8_t depth, uint32_t length,
                                const uint8_t* data) {
  using F =
      xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t,
                            int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*);
  static auto next = Next<F>("xcb_put_image");
  pixelsSent = true;
  return next(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, length, data);
}

// The backing store flushes the connection once the whole frame is sent.
int xcb_flush(xcb_connection_t* c) {
  using F = int (*)(xcb_connection_t*);
  static auto next = Next<F>("xcb_flush");
  const int result = next(c);
  if (pixelsSent && !done) {
    done = true;
    Report(c);
  }
  return result;
}
}
