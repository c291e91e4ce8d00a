// artsheet DATABASE.pdb OUTDIR [SCALE]
// Writes a contact sheet of every blob set of a resource database
// (OUTDIR/set-ID.png) and one of all blobs of each size across the sets
// (OUTDIR/size-WxH.png, in set order) and one of each raw plane
// (OUTDIR/plane-ID.png), enlarged SCALE times (3 by default),
// for review.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "art_database.h"
#include "contact_sheet.h"
#include "tool_number.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: artsheet DATABASE.pdb OUTDIR [SCALE]\n");
    return 2;
  }
  std::string error;
  uint64_t scale = 3;
  if (argc == 4 && !tools::parseNumber("SCALE", argv[3], 1, 8, scale, error)) {
    std::fprintf(stderr, "artsheet: %s\n", error.c_str());
    return 2;
  }
  ArtDatabase database;
  if (!readArtDatabase(argv[1], database, error)) {
    std::fprintf(stderr, "artsheet: %s\n", error.c_str());
    return 1;
  }
  SheetLayout layout;
  layout.scale = static_cast<int>(scale);
  std::filesystem::create_directories(argv[2]);
  std::map<std::string, std::vector<BlobPicture>> bySize;
  std::map<std::string, std::vector<BlobPicture>> sheets;
  for (const auto& [setId, blobs] : database.sets) {
    sheets["set-" + std::to_string(setId)] = blobs;
    for (const BlobPicture& blob : blobs) {
      bySize["size-" + std::to_string(blob.width) + "x" + std::to_string(blob.height)].push_back(blob);
    }
  }
  sheets.insert(bySize.begin(), bySize.end());
  for (const auto& [planeId, plane] : database.planes) sheets["plane-" + std::to_string(planeId)] = {plane};
  for (const auto& [name, blobs] : sheets) {
    const std::string path = std::string(argv[2]) + "/" + name + ".png";
    if (!writeContactSheet(blobs, layout, path)) {
      std::fprintf(stderr, "artsheet: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
