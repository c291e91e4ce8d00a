// The launcher: reads the command line, prepares the emulated device and runs
// the program's WinMain over the chosen back end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "backend.h"
#include "close_signals.h"
#include "device_screen.h"
#include "wince/audio.h"
#include "wince/clock.h"
#include "wince/host/audio.h"
#include "wince/host/clock.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/host/runtime.h"
#include "wince/host/shell.h"
#include "wince/host/system.h"
#include "wince/host/text.h"
#include "wince/host/window.h"
#include "wince/runtime.h"
#include "wince/shell.h"
#include "wince/system.h"
#include "wince/text.h"
#include "window_internal.h"

namespace wince {

namespace {

struct Options {
  bool help = false;
  bool headless = false;
  std::string script;
  int zoom = 0;  // 0: chosen for the display
  std::string root;
  std::string profile;
};

constexpr const char* kNoHome = "HOME is not set and XDG_DATA_HOME is not an absolute path";

std::string perUserRootText(const Program& program) {
  const std::filesystem::path root = defaultDeviceRoot(program.name);
  return root.empty() ? std::string("none: ") + kNoHome : root.string();
}

void usage(const Program& program, FILE* out) {
  std::fprintf(out,
               "Usage: %s [options]\n"
               "  --headless        run without a window (device screen in memory, virtual clock)\n"
               "  --script FILE     drive the program from a script, then end it\n"
               "  --zoom N          the first window's pixels per device pixel (1-8; default: the largest\n"
               "                    whose window fits the desktop's work area); the window can be resized\n"
               "                    and maximised\n"
               "  --root DIR        device root folder (default $WINCE_ROOT, else the per-user folder\n"
               "                    $XDG_DATA_HOME/wince/%s, by default ~/.local/share/wince/%s;\n"
               "                    here %s)\n"
               "  --profile NAME    device profile (default %s):",
               program.name, program.name, program.name, perUserRootText(program).c_str(), program.profile);
  for (const char* const* name = deviceProfileNames(); *name; ++name) std::fprintf(out, " %s", *name);
  std::fprintf(out, "\n  --help            this text\n\n");
  detail::printDesktopKeyMap(out);
}

// Parses argv into *opt; an error text, or "" on success.
std::string parseOptions(int argc, char** argv, Options* opt) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      opt->help = true;
    } else if (arg == "--headless") {
      opt->headless = true;
    } else if (arg == "--script") {
      if (!value(&opt->script) || opt->script.empty()) return "--script wants a file";
    } else if (arg == "--root") {
      if (!value(&opt->root)) return "--root wants a folder";
    } else if (arg == "--profile") {
      if (!value(&opt->profile)) return "--profile wants a name";
    } else if (arg == "--zoom") {
      char* end = nullptr;
      if (!value(&text)) return "--zoom wants a number";
      long zoom = std::strtol(text.c_str(), &end, 10);
      if (*end != '\0' || zoom < 1 || zoom > 8) return "--zoom wants a number from 1 to 8";
      opt->zoom = static_cast<int>(zoom);
    } else {
      return "unknown argument '" + std::string(arg) + "'";
    }
  }
  return "";
}

// The folder the program's data comes from: an installed program's
// share/<name> beside the bin folder it runs from, else the build's folder
// (named relative to the executable's folder).
std::filesystem::path dataFolder(const Program& program) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path here = fs::read_symlink("/proc/self/exe", error).parent_path();
  if (error) return program.dataFolder;
  const fs::path installed = here.parent_path() / "share" / program.name;
  if (fs::is_directory(installed, error)) return installed;
  return here / program.dataFolder;
}

void sayAlreadyRunning(const Program& program, const std::filesystem::path& root, bool raised) {
  std::fprintf(stderr, "%s: not started: it is already running with the device root %s (%s)\n", program.name,
               root.c_str(),
               raised ? "that window was asked to come to the front" : "it did not answer a request to come to the front");
}

// The device root: --root, else WINCE_ROOT, else the per-user folder; empty
// without any (no HOME and no absolute XDG_DATA_HOME: the games would go to
// a folder every user shares).
std::filesystem::path chosenRoot(const Program& program, const Options& opt) {
  if (!opt.root.empty()) return opt.root;
  const char* env = std::getenv("WINCE_ROOT");
  if (env && *env) return env;
  return defaultDeviceRoot(program.name);
}

// One copy of the program per device: the claim comes before anything
// under the root is read or written (the registry, the install).
bool prepareDevice(const Program& program, const Options& opt) {
  const char* profile = opt.profile.empty() ? program.profile : opt.profile.c_str();
  if (!selectDeviceProfile(profile)) {
    std::fprintf(stderr, "%s: unknown device profile '%s' (see --help)\n", program.name, profile);
    return false;
  }
  const std::filesystem::path root = chosenRoot(program, opt);
  if (root.empty()) {
    std::fprintf(stderr, "%s: no device root folder: %s; give one with --root DIR\n", program.name, kNoHome);
    return false;
  }
  if (const win::DeviceClaim claim = win::claimDevice(root, program.name, opt.headless);
      claim != win::DeviceClaim::kTaken) {
    sayAlreadyRunning(program, root, claim == win::DeviceClaim::kHeldAndRaised);
    return false;
  }
  if (std::string why; !setDeviceRoot(root, &why)) {
    std::fprintf(stderr, "%s: cannot use the device root folder %s: %s\n", program.name, root.c_str(), why.c_str());
    return false;
  }
  // A registry file that fails to read (twice) is not damage: the start
  // ends and leaves it, and everything else, as it is.
  std::string unread;
  if (!loadRegistry(&unread)) {
    std::fprintf(stderr, "%s: %s; the program cannot start, and no file was changed (try again when the storage reads)\n",
                 program.name, unread.c_str());
    return false;
  }
  if (program.installDir) {
    std::u16string module = std::u16string(program.installDir) + u"\\" + utf8ToWide(program.name) + u".exe";
    setModuleFileName(module.c_str());
    std::filesystem::path damaged;
    // A read the storage failed once (the copies are compared by their
    // bytes) is tried again with the whole install.
    const auto install = [&] {
      return installProgram(program.dataFolder ? dataFolder(program) : std::filesystem::path(), program.installDir,
                            program.registryKey, program.installValues, program.installValueCount,
                            program.installedFileReads, &damaged);
    };
    if (!install() && !install()) {
      if (!damaged.empty()) {
        std::fprintf(stderr, "%s: the installed file %s is damaged and no sound copy of it could be put back\n",
                     program.name, damaged.c_str());
      } else {
        std::fprintf(stderr, "%s: cannot install the program's data into %s\n", program.name, root.c_str());
      }
      return false;
    }
  }
  const DeviceProfile& p = deviceProfile();
  detail::resizeDeviceScreen(p.screenWidth, p.screenHeight);
  return true;
}

std::unique_ptr<detail::Backend> makeBackend(const Program& program, const Options& opt) {
  std::vector<detail::ScriptCommand> script;
  std::string error;
  if (!opt.script.empty() && !detail::loadScript(opt.script, &script, &error)) {
    std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
    return nullptr;
  }
  if (opt.headless) {
    useVirtualClock();
    // No sound card is asked for: headless runs play into the silent device.
    selectWaveOutBackend(WaveOutBackend::Silent);
    return detail::makeHeadlessBackend(std::move(script));
  }
  const detail::WindowLook look{program.title, program.windowIcon, program.windowIconSize};
  auto backend = detail::makeSdlBackend(look, opt.zoom, std::move(script), &error);
  if (!backend) {
    std::fprintf(stderr,
                 "%s: cannot open a window (%s).\n"
                 "Without a display, run it headless, driven by a script:\n"
                 "  %s --headless --script FILE\n",
                 program.name, error.c_str(), program.name);
  }
  return backend;
}

}  // namespace

int runProgram(const Program& program, int argc, char** argv) {
  Options opt;
  std::string error = parseOptions(argc, argv, &opt);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
    usage(program, stderr);
    return 2;
  }
  if (opt.help) {
    usage(program, stdout);
    return 0;
  }
  resetShell();
  // The device is let go when the run ends, however it ends.
  struct DeviceRelease {
    ~DeviceRelease() { win::releaseDevice(); }
  } release;
  if (!prepareDevice(program, opt)) return 1;
  std::unique_ptr<detail::Backend> backend = makeBackend(program, opt);
  if (!backend) return 1;
  setStateDumpHook(program.dumpState);
  detail::installBackend(std::move(backend));

  WCHAR commandLine[1] = {0};
  win::beginStartCheck();
  detail::startClosingOnSignals();
  int code = program.winMain(programInstance(), nullptr, commandLine, SW_SHOW);
  compactRegistry();
  detail::stopClosingOnSignals();
  const bool displayLost = detail::activeBackend()->displayLost();
  bool scriptFailed = detail::activeBackend()->scriptFailed();
  const bool refused = win::startWasRefused();
  resetWindowing();
  detail::installBackend(nullptr);
  setStateDumpHook(nullptr);
  if (opt.headless) useRealClock();
  if (displayLost) {
    std::fprintf(stderr,
                 "%s: the connection to the display was lost; the program was closed as if its window had been "
                 "closed\n",
                 program.name);
    return 1;
  }
  if (refused) {
    sayAlreadyRunning(program, deviceRoot(), true);
    return 1;
  }
  return scriptFailed ? 3 : code;
}

}  // namespace wince
