/*
 * Keeps the settings as values under one registry key of the current user. Loading reports no
 * failure: an unreadable value becomes an empty optional, for which SettingsFromStored puts the
 * default. Storing throws at the first call that fails.
 */
#include <windows.h>

#include <cstdint>
#include <system_error>

#include "SettingsStore.h"

namespace {

const wchar_t* const kKey = L"Software\\Sylvaro";
// The names the first version gave them, which users' registries hold.
const wchar_t* const kPlantsValue = L"Blades";
const wchar_t* const kMaxFramesPerSecondValue = L"MaxFramesPerSecond";

// A value of another type or size is as good as none.
std::optional<std::uint32_t> ReadDword(HKEY Key, const wchar_t* Name) {
  DWORD type = 0;
  DWORD value = 0;
  // Goes in as the room in value and comes back as the size of the stored data: a longer value
  // fails the call, a shorter one the size test.
  DWORD size = sizeof value;
  if (RegQueryValueExW(Key, Name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return {};
  return value;
}

void WriteDword(HKEY Key, const wchar_t* Name, std::uint32_t Value) {
  const DWORD value = Value;
  // Registry functions return their error code rather than leave it to GetLastError, so status
  // itself goes into the exception.
  if (const LSTATUS status =
          RegSetValueExW(Key, Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
      status != ERROR_SUCCESS)
    throw std::system_error(static_cast<int>(status), std::system_category());
}

}  // namespace

TSettings LoadSettings() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return DefaultSettings();
  const TSettings settings = SettingsFromStored(ReadDword(key, kPlantsValue), ReadDword(key, kMaxFramesPerSecondValue));
  RegCloseKey(key);
  return settings;
}

void StoreSettings(const TSettings& Settings) {
  HKEY key = nullptr;
  if (const LSTATUS status =
          RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
      status != ERROR_SUCCESS)
    throw std::system_error(static_cast<int>(status), std::system_category());
  // WriteDword may throw while the key is open, so the key is closed before the exception goes on.
  // Should the second write fail, the new number of plants has already been stored.
  try {
    WriteDword(key, kPlantsValue, static_cast<std::uint32_t>(Settings.Plants));
    WriteDword(key, kMaxFramesPerSecondValue, StoredMaxFramesPerSecond(Settings));
  } catch (...) {
    RegCloseKey(key);
    throw;
  }
  RegCloseKey(key);
}
