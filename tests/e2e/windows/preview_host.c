/* Stands in for the screensaver settings dialog under Wine: a window with a small child, the
 * preview, whose HWND it prints in decimal, as Windows hands it to "Sylvaro.scr /p HWND".
 * Then it takes commands on standard input, one a line:
 *   size W H   makes the preview W x H pixels
 *   close      closes the dialog, which destroys the preview with it (so does the end of input)
 * Built with mingw-w64 by the test that uses it. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

enum { kResize = WM_APP, kClose };

static HWND gDialog;
static HWND gPreview;

static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kResize:
      SetWindowPos(gPreview, NULL, 0, 0, (int)wparam, (int)lparam, SWP_NOMOVE | SWP_NOZORDER);
      return 0;
    case kClose:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

static DWORD WINAPI ReadCommands(void* unused) {
  char line[64];
  int width, height;
  (void)unused;
  while (fgets(line, sizeof line, stdin)) {
    if (sscanf(line, "size %d %d", &width, &height) == 2)
      PostMessageW(gDialog, kResize, (WPARAM)width, (LPARAM)height);
    else if (strncmp(line, "close", 5) == 0)
      break;
  }
  PostMessageW(gDialog, kClose, 0, 0);
  return 0;
}

int main(void) {
  WNDCLASSW dialogClass = {0};
  MSG message;
  dialogClass.lpfnWndProc = DialogProc;
  dialogClass.hInstance = GetModuleHandleW(NULL);
  dialogClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  dialogClass.lpszClassName = L"SylvaroPreviewHost";
  RegisterClassW(&dialogClass);
  gDialog = CreateWindowW(L"SylvaroPreviewHost", L"Sylvaro preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 480,
                          360, NULL, NULL, dialogClass.hInstance, NULL);
  /* Windows' own preview is a static control of the dialog. */
  gPreview = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 20, 200, 150, gDialog, NULL,
                           dialogClass.hInstance, NULL);
  if (!gDialog || !gPreview) return 1;
  /* Handles of windows carry 32 bits on every Windows, as the system hands them to screensavers. */
  printf("%lu\n", HandleToUlong(gPreview));
  fflush(stdout);
  CreateThread(NULL, 0, ReadCommands, NULL, 0, NULL);
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
