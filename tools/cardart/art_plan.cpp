/*
 * Gathers the artwork's blob pictures and planes, writing each one as a PNG under outDir_/png as
 * soon as it is added. finish then writes the pack list and the resource manifest from the ids
 * gathered. Ids are checked for duplicates within each set and across all planes, landscape planes
 * included, and a failure leaves its reason in error_.
 */
#include "art_plan.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

bool ArtPlan::add(int setId, int blobId, Canvas& picture) {
  std::vector<int>& ids = sets_[setId];
  // The id is recorded before the PNG is written, so after a failed write it still counts as
  // given.
  if (std::find(ids.begin(), ids.end(), blobId) != ids.end()) {
    error_ = "blob " + std::to_string(blobId) + " given twice in set " + std::to_string(setId);
    return false;
  }
  ids.push_back(blobId);
  if (!picture.writePng(outDir_ + "/png/" + std::to_string(setId) + "-" + std::to_string(blobId) + ".png")) {
    error_ = "cannot write the picture of blob " + std::to_string(blobId);
    return false;
  }
  return true;
}

bool ArtPlan::addPlane(int planeId, Canvas& picture) {
  if (std::find(planes_.begin(), planes_.end(), planeId) != planes_.end()) {
    error_ = "plane " + std::to_string(planeId) + " given twice";
    return false;
  }
  planes_.push_back(planeId);
  if (!picture.writePng(outDir_ + "/png/plane-" + std::to_string(planeId) + ".png")) {
    error_ = "cannot write the picture of plane " + std::to_string(planeId);
    return false;
  }
  return true;
}

bool ArtPlan::addModePlane(int mode, int planeId, int resourceId, Canvas& picture) {
  // The resource id goes into the plane list, so it must not clash with any other plane id. The
  // mode entry is kept only once its PNG has been written.
  if (!addPlane(resourceId, picture)) return false;
  modePlanes_.push_back({mode, planeId, resourceId});
  return true;
}

namespace {

// Four hex digits of a 16-bit value.
std::string hex16(int value) {
  char text[8];
  // Only the low 16 bits are kept: a mode of 69 prints as 0045, and -1 prints as FFFF.
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value) & 0xFFFF);
  return text;
}

}  // namespace

bool ArtPlan::finish(const std::string& databaseName) const {
  std::ofstream pack(outDir_ + "/packlist.txt");
  std::ofstream manifest(outDir_ + "/art.txt");
  manifest << "# Generated: blob sets of the artwork.\nname " << databaseName << "\ntype ARES\ncreator QzSo\n";
  for (const auto& [setId, ids] : sets_) {
    pack << setId << " --direct";
    for (int id : ids) pack << ' ' << id;
    pack << '\n';
    manifest << "resource aBST " << setId << " file sets/" << setId << ".bst\n";
  }
  for (int planeId : planes_) {
    pack << "plane " << planeId << '\n';
    manifest << "resource aPLN " << planeId << " file sets/plane-" << planeId << ".pln\n";
  }
  if (!modePlanes_.empty()) {
    // The id map: a count and an entry size, then per entry the mode, the
    // type, the language (0: any), the id asked for and the id given.
    manifest << "resource aRIL 1 hex 0000 " << hex16(static_cast<int>(modePlanes_.size())) << " 000C";
    for (const ModePlane& m : modePlanes_) {
      manifest << "  " << hex16(m.mode) << " 6150 4C4E 0000 " << hex16(m.planeId) << ' ' << hex16(m.resourceId);
    }
    manifest << '\n';
  }
  // Returns false when either file could not be opened or written.
  return static_cast<bool>(pack) && static_cast<bool>(manifest);
}
