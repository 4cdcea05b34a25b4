#include "SettingsDialog.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <system_error>

#include "SettingsDialogIds.h"
#include "SettingsStore.h"
#include "system/Diagnostics.h"

namespace {

// The frame-rate list: no limit, then each limit the settings offer.
const wchar_t* const kNoLimitChoice = L"As many as drawn";

std::wstring LimitChoice(std::uint64_t Limit) { return L"At most " + std::to_wstring(Limit); }

// The arrow keys move the slider by a step, Page Up and Page Down by a page, Home and End to the
// ends.
constexpr int kStepsAPage = 5;

void ShowPlantCount(HWND Dialog) {
  SetDlgItemInt(Dialog, IDC_PLANT_COUNT, static_cast<UINT>(SendDlgItemMessageW(Dialog, IDC_PLANTS, TBM_GETPOS, 0, 0)),
                FALSE);
}

void Show(HWND Dialog, const TSettings& Settings) {
  SendDlgItemMessageW(Dialog, IDC_PLANTS, TBM_SETPOS, TRUE, Settings.Plants);
  ShowPlantCount(Dialog);
  const auto limits = OfferedSettings().FrameRateLimits;
  WPARAM choice = 0;
  for (std::size_t i = 0; i < limits.size(); ++i)
    if (Settings.MaxFramesPerSecond && limits[i] == static_cast<std::uint64_t>(*Settings.MaxFramesPerSecond))
      choice = i + 1;
  SendDlgItemMessageW(Dialog, IDC_FRAME_RATE, CB_SETCURSEL, choice, 0);
}

TSettings Chosen(HWND Dialog) {
  TSettings settings;
  settings.Plants = static_cast<int>(SendDlgItemMessageW(Dialog, IDC_PLANTS, TBM_GETPOS, 0, 0));
  const auto limits = OfferedSettings().FrameRateLimits;
  const LRESULT choice = SendDlgItemMessageW(Dialog, IDC_FRAME_RATE, CB_GETCURSEL, 0, 0);
  if (choice > 0 && static_cast<std::size_t>(choice) <= limits.size())
    settings.MaxFramesPerSecond = static_cast<int>(limits[static_cast<std::size_t>(choice) - 1]);
  return settings;
}

// Centred on the work area of the owner's monitor, where the user is looking; without an owner,
// on the monitor under the pointer, where the user opened it from.
void PlaceOnOwnersMonitor(HWND Dialog, HWND Owner) {
  HMONITOR monitor = nullptr;
  if (Owner) {
    monitor = MonitorFromWindow(Owner, MONITOR_DEFAULTTONEAREST);
  } else {
    POINT pointer{};
    GetCursorPos(&pointer);
    monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
  }
  MONITORINFO info{};
  info.cbSize = sizeof info;
  RECT own{};
  if (!GetMonitorInfoW(monitor, &info) || !GetWindowRect(Dialog, &own)) return;
  const RECT& work = info.rcWork;
  const int x = work.left + ((work.right - work.left) - (own.right - own.left)) / 2;
  const int y = work.top + ((work.bottom - work.top) - (own.bottom - own.top)) / 2;
  SetWindowPos(Dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Prepare(HWND Dialog, HWND Owner) {
  const TOfferedSettings offered = OfferedSettings();
  SendDlgItemMessageW(Dialog, IDC_PLANTS, TBM_SETRANGEMIN, FALSE, offered.LeastPlants);
  SendDlgItemMessageW(Dialog, IDC_PLANTS, TBM_SETRANGEMAX, FALSE, offered.MostPlants);
  SendDlgItemMessageW(Dialog, IDC_PLANTS, TBM_SETLINESIZE, 0, offered.PlantsStep);
  const int page = offered.PlantsStep * kStepsAPage;
  SendDlgItemMessageW(Dialog, IDC_PLANTS, TBM_SETPAGESIZE, 0, page);
  SendDlgItemMessageW(Dialog, IDC_PLANTS, TBM_SETTICFREQ, static_cast<WPARAM>(page), 0);
  SendDlgItemMessageW(Dialog, IDC_FRAME_RATE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoLimitChoice));
  for (const std::uint64_t limit : offered.FrameRateLimits)
    SendDlgItemMessageW(Dialog, IDC_FRAME_RATE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LimitChoice(limit).c_str()));
  Show(Dialog, LoadSettings());
  PlaceOnOwnersMonitor(Dialog, Owner);
}

// OK closes the dialog only once the choice is kept; otherwise the user is told why, and may
// try again or cancel.
void Keep(HWND Dialog) {
  try {
    StoreSettings(Chosen(Dialog));
    EndDialog(Dialog, IDOK);
  } catch (const std::system_error& error) {
    const std::string text = std::string("Sylvaro could not keep its settings: ") + error.what();
    MessageBoxA(Dialog, text.c_str(), "Sylvaro", MB_OK | MB_ICONERROR);
  }
}

INT_PTR CALLBACK DialogProcedure(HWND Dialog, UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
    case WM_INITDIALOG:
      Prepare(Dialog, reinterpret_cast<HWND>(LParam));  // NOLINT(performance-no-int-to-ptr)
      return TRUE;
    case WM_HSCROLL:
      ShowPlantCount(Dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(WParam)) {
        case IDOK:
          Keep(Dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(Dialog, IDCANCEL);
          return TRUE;
        case IDC_DEFAULTS:
          Show(Dialog, DefaultSettings());
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

int ShowSettingsDialog(std::optional<std::uintptr_t> Owner) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
  // An owner that has gone, or never was, would keep the dialog from showing at all.
  HWND owner = Owner ? reinterpret_cast<HWND>(*Owner) : nullptr;  // NOLINT(performance-no-int-to-ptr)
  if (owner && !IsWindow(owner)) owner = nullptr;
  if (DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), owner, DialogProcedure,
                      reinterpret_cast<LPARAM>(owner)) <= 0) {
    framework::Report("cannot show the settings: " + std::system_category().message(static_cast<int>(GetLastError())));
    return 1;
  }
  return 0;
}
