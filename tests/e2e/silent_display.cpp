// silent_display: an X server that has frozen. Listens where X clients connect to a display over
// TCP, takes every client and never answers it. Prints the display's name (127.0.0.1:N) on its
// first line, then "accepted" on a line of its own for each client, so that a test knows when
// the program is waiting on it. The system picks the port, so that no two runs clash.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// X clients reach display N at this port plus N.
constexpr int kFirstDisplayPort = 6000;

int Fail(const char* what) {
  std::fprintf(stderr, "silent_display: %s: %s\n", what, std::strerror(errno));
  return 1;
}

}  // namespace

int main() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  if (server < 0 || bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(server, SOMAXCONN) != 0 || getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return Fail("cannot listen");
  const int port = ntohs(address.sin_port);
  if (port < kFirstDisplayPort) return Fail("the system gave a port below any display's");
  std::printf("127.0.0.1:%d\n", port - kFirstDisplayPort);
  std::fflush(stdout);
  // Connections stay open: closing one would tell the client that the server has gone.
  std::vector<int> clients;
  for (;;) {
    const int client = accept(server, nullptr, nullptr);
    if (client < 0) {
      if (errno == EINTR) continue;
      return Fail("accept");
    }
    clients.push_back(client);
    std::printf("accepted\n");
    std::fflush(stdout);
  }
}
