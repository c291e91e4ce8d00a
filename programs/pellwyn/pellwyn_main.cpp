// The pellwyn program: the platform layer's start-up with Pellwyn's
// application object.
#include <filesystem>
#include <string>
#include <vector>

#include "app_application.h"
#include "base/whole_file.h"
#include "qz_app_bridge.h"
#include "qz_database_file.h"
#include "qz_song.h"
#include "qz_startup.h"
#include "qzf_graphics.h"
#include "wince/runtime.h"
#include "window_icon.h"

namespace {

void dumpState(std::string& out) {
  out += "main_window=" + std::string(QZGetMainWindow() ? "yes" : "no") + "\n";
  out += "frame_interval=" + std::to_string(QZGetFrameInterval()) + "\n";
  if (const auto* app = dynamic_cast<const CAppApplication*>(QZGetApplication())) app->describe(out);
}

int WINAPI winMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
  QZSetApplicationHooks(AppApplicationHooks());
  wince::setStateDumpHook(dumpState);
  return QZWinMain(instance, previous, commandLine, showCommand);
}

// An installed database reads when its header and directory check against
// its length and its header names it (the file's own name) as the game's
// data (its type and the game's creator); the title song reads as a module.
bool installedFileReads(const char* hostPath) {
  const std::filesystem::path path(hostPath);
  const bool database = path.extension() == ".pdb";
  if (!database && path.extension() != ".s3m") return true;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!base::readWholeFile(path, 0xFFFFFFFFu, bytes, error)) return false;
  if (!database) return AuScreamTrackerSong().loadImage(std::move(bytes)) == 0;
  QZDatabaseHeader header;
  std::vector<QZDatabaseEntry> entries;
  const std::u16string name = path.stem().u16string();
  return QZParseDatabase(bytes.data(), bytes.size(), bytes.size(), QZDatabaseKind::Resource, header, entries) ==
             QZ_OK &&
         header.type == QZFourCC("ARES") && header.creator == CAppApplication::kCreator &&
         QZDatabaseNameMatches(header.name, name.c_str());
}

// What the installer sets up: the data the build made goes into the install
// folder, which the registry names together with the folder for saved files.
const wince::InstallValue kInstallValues[] = {
    {u"InstallDir", u"\\Program Files\\Pellwyn"},
    {u"SaveDir", u"\\My Documents\\Pellwyn"},
};

}  // namespace

const wince::Program wince::kProgram = {
    "pellwyn",
    "Pellwyn",
    "smartphone",
    winMain,
    dumpState,
    PELLWYN_INSTALL_DATA,
    u"\\Program Files\\Pellwyn",
    u"SOFTWARE\\Apps\\Pellwyn",
    kInstallValues,
    std::size(kInstallValues),
    kWindowIcon,
    kWindowIconSize,
    installedFileReads,
};
