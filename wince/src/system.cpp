// Device profiles, metrics, version, hardware and display settings.
#include "wince/system.h"

#include <atomic>
#include <cstring>

#include "system_handles.h"
#include "wince/host/system.h"
#include "wince/text.h"

namespace {

// findDeviceProfile compares names exactly and with case, so "Smartphone" matches no entry.
constexpr wince::DeviceProfile kProfiles[] = {
    {"smartphone", 240, 320, 96, u"SmartPhone", u"Emulated Smartphone", 5, 2, 1235, 26, 26},
    {"pocketpc-vga", 480, 640, 192, u"PocketPC", u"Emulated Pocket PC VGA", 5, 2, 1235, 52, 52},
    {"pocketpc-qvga", 240, 320, 96, u"PocketPC", u"Emulated Pocket PC", 5, 2, 1235, 26, 26},
    {"smartphone-landscape", 320, 240, 96, u"SmartPhone", u"Emulated Smartphone Landscape", 5, 2, 1235, 26, 26},
};
// Null-terminated list for deviceProfileNames, in the same order as kProfiles; a profile added to
// one must be added to the other by hand.
constexpr const char* kProfileNames[] = {"smartphone", "pocketpc-vga", "pocketpc-qvga", "smartphone-landscape", nullptr};

// Until a profile is selected, the first entry ("smartphone") applies.
wince::DeviceProfile g_profile = kProfiles[0];

// Atomics, so the test setters and the API calls below can read and write them from different
// threads without a lock.
std::atomic<DWORD> g_orientation{DMDO_0};
std::atomic<bool> g_orientationQuery{true};
std::atomic<bool> g_rotatable{false};
std::atomic<BYTE> g_batteryFlag{BATTERY_FLAG_HIGH};
std::atomic<BYTE> g_batteryPercent{100};

// Each thread keeps its own last error, starting at 0.
thread_local DWORD t_lastError = 0;

// Scales a 96-dpi size to the profile's dpi, rounded to the nearest pixel by adding half of 96. At
// 96 dpi the value is unchanged; at 192 dpi, 13 gives (2496 + 48) / 96 = 26.
int scaled(int pixelsAt96) { return (pixelsAt96 * wince::deviceProfile().dpi + 48) / 96; }

// The size check counts the terminator: "PocketPC" needs 18 bytes, so a 16-byte buffer fails with
// ERROR_INSUFFICIENT_BUFFER. A null buffer fails the same way.
BOOL copyText(const WCHAR* text, UINT bufferBytes, void* buffer) {
  size_t bytes = (wcslen(text) + 1) * sizeof(WCHAR);
  if (!buffer || bytes > bufferBytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, text, bytes);
  return TRUE;
}

}  // namespace

namespace wince {

// The returned pointer points into the static table, so it stays valid for the whole program.
const DeviceProfile* findDeviceProfile(std::string_view name) {
  for (const DeviceProfile& p : kProfiles) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

// An unknown name returns false and leaves the current profile in place.
bool selectDeviceProfile(std::string_view name) {
  const DeviceProfile* p = findDeviceProfile(name);
  if (p) setDeviceProfile(*p);
  return p != nullptr;
}

// Selected before the program starts its threads; read-only afterwards.
void setDeviceProfile(const DeviceProfile& profile) { g_profile = profile; }

const DeviceProfile& deviceProfile() { return g_profile; }

const char* const* deviceProfileNames() { return kProfileNames; }

void setDisplayOrientationForTest(DWORD dmdo) { g_orientation = dmdo; }
void setOrientationQuerySupportedForTest(bool supported) { g_orientationQuery = supported; }
void setDisplayRotatableForTest(bool rotatable) { g_rotatable = rotatable; }

void setBatteryForTest(BYTE flag, BYTE lifePercent) {
  g_batteryFlag = flag;
  g_batteryPercent = lifePercent;
}

}  // namespace wince

namespace wince::detail {

// fetch_add keeps values distinct across threads; the shift makes them multiples of 16, so the
// first handles are 16, 32 and 48, and none is null.
HANDLE newHandleValue() {
  static std::atomic<uintptr_t> next{1};
  return reinterpret_cast<HANDLE>(next.fetch_add(1) << 4);
}

}  // namespace wince::detail

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

// Scroll-bar sizes give 13 at 96 dpi and 26 at 192 dpi. Borders, edges and dialog frames stay
// fixed at every dpi. An unknown index gives 0.
int GetSystemMetrics(int index) {
  const wince::DeviceProfile& p = wince::deviceProfile();
  switch (index) {
    case SM_CXSCREEN:
      return p.screenWidth;
    case SM_CYSCREEN:
      return p.screenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return scaled(13);
    case SM_CYCAPTION:
    case SM_CYMENU:
      return scaled(26);
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
      return scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON:
      return scaled(16);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return scaled(4);
    default:
      return 0;
  }
}

// Low word is the width unit, high word the height unit: 6 and 13 at 96 dpi, 12 and 26 at 192 dpi.
LONG GetDialogBaseUnits() { return MAKELONG(scaled(6), scaled(13)); }

// winIni is ignored. For the text actions, uiParam is the buffer size in bytes.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pv, UINT winIni) {
  const wince::DeviceProfile& p = wince::deviceProfile();
  switch (action) {
    // The work area spans the full width, from the bottom of the task bar down to the bottom of
    // the screen.
    case SPI_GETWORKAREA:
      if (!pv) break;
      *static_cast<RECT*>(pv) = RECT{0, p.taskBarHeight, p.screenWidth, p.screenHeight};
      return TRUE;
    case SPI_GETPLATFORMTYPE:
      return copyText(p.platformType, uiParam, pv);
    case SPI_GETOEMINFO:
      return copyText(p.oemInfo, uiParam, pv);
    default:
      break;
  }
  // Reached for any other action, and for the work area with a null pv.
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// dwOSVersionInfoSize is not read; the version numbers come from the profile, and the service-pack
// text is left empty.
BOOL GetVersionEx(LPOSVERSIONINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const wince::DeviceProfile& p = wince::deviceProfile();
  info->dwMajorVersion = p.osMajor;
  info->dwMinorVersion = p.osMinor;
  info->dwBuildNumber = p.osBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  info->szCSDVersion[0] = 0;
  return TRUE;
}

// Fills in a fixed single-processor description; info must not be null.
void GetSystemInfo(LPSYSTEM_INFO info) {
  std::memset(info, 0, sizeof *info);
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM;
  info->dwPageSize = 4096;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFFFFFF);
  info->dwActiveProcessorMask = 1;
  info->dwNumberOfProcessors = 1;
  info->dwProcessorType = PROCESSOR_STRONGARM;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 4;
}

// The same fixed figures on every call; dwLength is set by this function, not read.
void GlobalMemoryStatus(LPMEMORYSTATUS status) {
  const DWORD mb = 1024 * 1024;
  status->dwLength = sizeof *status;
  status->dwMemoryLoad = 62;
  status->dwTotalPhys = 64 * mb;
  status->dwAvailPhys = 24 * mb;
  status->dwTotalPageFile = 0;
  status->dwAvailPageFile = 0;
  status->dwTotalVirtual = 32 * mb;
  status->dwAvailVirtual = 24 * mb;
}

// `update` is ignored. The main battery comes from setBatteryForTest, while the AC line and the
// backup battery are fixed. Zeroing first clears the fields that are not set below.
BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL update) {
  if (!status) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memset(status, 0, sizeof *status);
  status->ACLineStatus = AC_LINE_ONLINE;
  status->BatteryFlag = g_batteryFlag;
  status->BatteryLifePercent = g_batteryPercent;
  status->BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BackupBatteryFlag = BATTERY_FLAG_HIGH;
  status->BackupBatteryLifePercent = 100;
  status->BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  return TRUE;
}

// Only the primary display (a null device) is handled, and a mode is required.
LONG ChangeDisplaySettingsEx(LPCWSTR device, LPDEVMODE mode, HWND hwnd, DWORD flags, LPVOID param) {
  if (device || !mode) return DISP_CHANGE_BADPARAM;
  // When queries are supported, the answer is always DMDO_0, whatever the current orientation.
  if (mode->dmFields & DM_DISPLAYQUERYORIENTATION) {
    if (!g_orientationQuery) return DISP_CHANGE_BADMODE;
    mode->dmDisplayOrientation = DMDO_0;
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (mode->dmFields & DM_DISPLAYORIENTATION) {
    // A test call copies the current orientation into the mode and changes nothing.
    if (flags & CDS_TEST) {
      mode->dmDisplayOrientation = g_orientation;
      return DISP_CHANGE_SUCCESSFUL;
    }
    const DWORD wanted = mode->dmDisplayOrientation;
    // Asking for the current orientation succeeds even on a display that cannot rotate.
    if (wanted == g_orientation) return DISP_CHANGE_SUCCESSFUL;
    const bool valid = wanted == DMDO_0 || wanted == DMDO_90 || wanted == DMDO_180 || wanted == DMDO_270;
    // With rotation off, asking for DMDO_90 from DMDO_0 gives DISP_CHANGE_BADMODE; an orientation
    // that is not one of the four is refused the same way.
    if (!g_rotatable || !valid) return DISP_CHANGE_BADMODE;
    g_orientation = wanted;
    return DISP_CHANGE_SUCCESSFUL;
  }
  // Neither orientation field flag was set.
  return DISP_CHANGE_BADPARAM;
}
