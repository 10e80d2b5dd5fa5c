// A small X session manager for the end-to-end test of a logout: it starts
// the program under it (SESSION_MANAGER set), waits for it to register and
// show its window, asks it to save as at a logout, and then ends the
// session (Die) or cancels the logout (ShutdownCancelled). It prints what
// the program answered and when, one line per event:
//   registered
//   save-done success=0|1 after-ms=N interact-requests=N cancel-shutdown=0|1
//   save-done none              (no answer within the wait)
//   alive pid=N                 (after ShutdownCancelled)
//   exited status=N after-ms=N  (after Die, or after SIGTERM once the file
//                                the environment variable GO names exists)
//   still running               (not ended within the wait)
// Usage: session_manager die|cancel PROGRAM [ARGUMENT...]

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Session {
  std::vector<IceListenObj> listeners;
  IceConn ice = nullptr;
  SmsConn client = nullptr;
  bool registered = false;
  bool saveDone = false;
  bool saved = false;
  int interactRequests = 0;
  bool cancelShutdown = false;
  bool closed = false;
};

Session session;

Bool AnyHost(char*) { return True; }

Status RegisterClient(SmsConn conn, SmPointer, char* previousId) {
  std::free(previousId);
  char* id = SmsGenerateClientID(conn);
  SmsRegisterClientReply(conn, id);
  std::free(id);
  session.registered = true;
  return 1;
}

void InteractRequest(SmsConn conn, SmPointer, int) {
  ++session.interactRequests;
  SmsInteract(conn);
}

void InteractDone(SmsConn, SmPointer, Bool cancel) { session.cancelShutdown = cancel; }

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void SaveYourselfPhase2Request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }

void SaveYourselfDone(SmsConn, SmPointer, Bool success) {
  session.saveDone = true;
  session.saved = success;
}

void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons) {
  SmFreeReasons(count, reasons);
  IceConn ice = SmsGetIceConnection(conn);
  SmsCleanUp(conn);
  IceSetShutdownNegotiation(ice, False);
  IceCloseConnection(ice);
  session.ice = nullptr;
  session.client = nullptr;
  session.closed = true;
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** props) {
  for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
  std::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i) std::free(names[i]);
  std::free(names);
}

void GetProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

Status NewClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* cb, char**) {
  session.client = conn;
  cb->register_client.callback = RegisterClient;
  cb->interact_request.callback = InteractRequest;
  cb->interact_done.callback = InteractDone;
  cb->save_yourself_request.callback = SaveYourselfRequest;
  cb->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
  cb->save_yourself_done.callback = SaveYourselfDone;
  cb->close_connection.callback = CloseConnection;
  cb->set_properties.callback = SetProperties;
  cb->delete_properties.callback = DeleteProperties;
  cb->get_properties.callback = GetProperties;
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  return 1;
}

// Handles the session's messages until done() holds or the time is up.
bool Serve(const std::function<bool()>& done, int milliseconds) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    std::vector<pollfd> fds;
    for (IceListenObj l : session.listeners)
      fds.push_back({IceGetListenConnectionNumber(l), POLLIN, 0});
    if (session.ice) fds.push_back({IceConnectionNumber(session.ice), POLLIN, 0});
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left, 50))) <= 0) {
      continue;
    }
    for (size_t i = 0; i < session.listeners.size(); ++i) {
      if (!(fds[i].revents & POLLIN) || session.ice) continue;
      IceAcceptStatus status;
      session.ice = IceAcceptConnection(session.listeners[i], &status);
      if (status != IceAcceptSuccess) session.ice = nullptr;
    }
    if (session.ice && fds.back().revents & (POLLIN | POLLHUP)) {
      if (IceProcessMessages(session.ice, nullptr, nullptr) == IceProcessMessagesIOError) {
        IceSetShutdownNegotiation(session.ice, False);
        IceCloseConnection(session.ice);
        session.ice = nullptr;
        session.client = nullptr;
        session.closed = true;
      }
    }
  }
  return true;
}

long long Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: session_manager die|cancel PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const std::string mode = argv[1];
  char error[256] = "";
  if (!SmsInitialize("varnelle-test", "1.0", NewClient, nullptr, AnyHost, sizeof error, error)) {
    std::fprintf(stderr, "SmsInitialize: %s\n", error);
    return 2;
  }
  int count = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
    std::fprintf(stderr, "IceListenForConnections: %s\n", error);
    return 2;
  }
  for (int i = 0; i < count; ++i) {
    IceSetHostBasedAuthProc(listeners[i], AnyHost);
    session.listeners.push_back(listeners[i]);
  }
  char* ids = IceComposeNetworkIdList(count, listeners);
  ::setenv("SESSION_MANAGER", ids, 1);
  std::free(ids);

  pid_t program = 0;
  if (posix_spawn(&program, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
    std::perror("posix_spawn");
    return 2;
  }
  int status = 0;
  const auto exited = [&] { return ::waitpid(program, &status, WNOHANG) == program; };
  if (!Serve([] { return session.registered; }, 10000)) {
    std::printf("not registered\n");
    ::kill(program, SIGKILL);
    return 1;
  }
  std::printf("registered\n");
  std::fflush(stdout);
  // Time for the window to come up and the first game to be drawn.
  Serve([] { return false; }, 1500);

  SmsSaveYourself(session.client, SmSaveBoth, True, SmInteractStyleErrors, False);
  const auto asked = Clock::now();
  if (Serve([] { return session.saveDone; }, 10000)) {
    std::printf("save-done success=%d after-ms=%lld interact-requests=%d cancel-shutdown=%d\n",
                session.saved ? 1 : 0, Since(asked), session.interactRequests,
                session.cancelShutdown ? 1 : 0);
  } else {
    std::printf("save-done none\n");
  }
  std::fflush(stdout);

  if (mode == "cancel") {
    // The desktop cancels the logout; the game goes on until the file the
    // environment names as GO exists, then it gets SIGTERM.
    if (session.client) SmsShutdownCancelled(session.client);
    Serve([] { return false; }, 1000);
    if (exited()) {
      std::printf("exited status=%d\n", WEXITSTATUS(status));
      return 0;
    }
    std::printf("alive pid=%d\n", static_cast<int>(program));
    std::fflush(stdout);
    const char* go = std::getenv("GO");
    Serve([&] { return go == nullptr || ::access(go, F_OK) == 0; }, 20000);
    ::kill(program, SIGTERM);
  } else {
    if (session.client) SmsDie(session.client);
  }
  const auto died = Clock::now();
  bool gone = false;
  Serve([&] { return gone = gone || exited(); }, 10000);
  if (gone) {
    std::printf("exited status=%d after-ms=%lld\n", WEXITSTATUS(status), Since(died));
  } else {
    std::printf("still running\n");
    ::kill(program, SIGKILL);
    ::waitpid(program, &status, 0);
  }
  return 0;
}
