/* A reader at the other end of a Windows named pipe, for the program to write an output into:
 *   pipe_reader.exe NAME FILE
 * makes the pipe \\.\pipe\NAME, prints "ready" once a writer may open it, and copies what one
 * writer writes into FILE until it closes its end.
 * Built with mingw-w64 by the test that uses it. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: pipe_reader NAME FILE\n");
    return 2;
  }
  char name[MAX_PATH];
  snprintf(name, sizeof name, "\\\\.\\pipe\\%s", argv[1]);
  const HANDLE pipe = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 65536, 0, NULL);
  if (pipe == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "cannot make %s: error %lu\n", name, GetLastError());
    return 1;
  }
  FILE* out = fopen(argv[2], "wb");
  if (!out) return 1;
  printf("ready\n");
  fflush(stdout);
  if (!ConnectNamedPipe(pipe, NULL) && GetLastError() != ERROR_PIPE_CONNECTED) return 1;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &read, NULL) && read > 0) fwrite(buffer, 1, read, out);
  fclose(out);
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : 1;
}
