/* Installs a Windows Installer package as a person would see it with msiexec /i PACKAGE /qb,
 * reading out what its message boxes say, which no log of Wine's msiexec keeps:
 *   msi_install.exe PACKAGE [PROPERTY=VALUE...]
 * prints the text of each message box on a line, answers it with its default button, and ends
 * with the installer's result (0, or 1603 where the package refused to install).
 * Built with mingw-w64 by the test that uses it. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>
#include <msi.h>

static wchar_t gPackage[MAX_PATH];
static wchar_t gProperties[4096];

static DWORD WINAPI Install(LPVOID unused) {
  (void)unused;
  return MsiInstallProductW(gPackage, gProperties);
}

/* A message box of this process's: its text, printed once, then its default button. */
static BOOL CALLBACK ReadOut(HWND window, LPARAM unused) {
  (void)unused;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t kind[16];
  if (process != GetCurrentProcessId() || !IsWindowVisible(window) || !GetClassNameW(window, kind, 16) ||
      wcscmp(kind, L"#32770") != 0)
    return TRUE;
  wchar_t text[2048];
  /* A message box's text is its static control 0xFFFF. */
  if (GetDlgItemTextW(window, 0xFFFF, text, 2048) > 0) {
    char utf8[8192];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL) > 0) printf("%s\n", utf8);
    fflush(stdout);
  }
  PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: msi_install PACKAGE [PROPERTY=VALUE...]\n");
    return 2;
  }
  wcsncpy(gPackage, argv[1], MAX_PATH - 1);
  for (int i = 2; i < argc; ++i) {
    /* A value with a space is quoted, as on msiexec's command line. */
    const wchar_t* equals = wcschr(argv[i], L'=');
    const size_t used = wcslen(gProperties);
    if (equals && wcschr(equals, L' '))
      _snwprintf(gProperties + used, 4095 - used, L" %.*ls\"%ls\"", (int)(equals - argv[i] + 1), argv[i], equals + 1);
    else
      _snwprintf(gProperties + used, 4095 - used, L" %ls", argv[i]);
  }
  MsiSetInternalUI(INSTALLUILEVEL_BASIC, NULL);
  HANDLE installing = CreateThread(NULL, 0, Install, NULL, 0, NULL);
  while (WaitForSingleObject(installing, 200) == WAIT_TIMEOUT) EnumWindows(ReadOut, 0);
  DWORD result = 1;
  GetExitCodeThread(installing, &result);
  return (int)result;
}
