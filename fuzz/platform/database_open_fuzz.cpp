// Opens arbitrary bytes as resource and record database files, complete and
// on demand (the complete one by its file name whatever its header says),
// reads every entry, its twins and its bytes to the end of the file.
#include <cstdint>
#include <vector>

#include "fuzz_folder.h"
#include "qz_database_file.h"
#include "qz_record_database.h"
#include "qz_resource_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeFuzzFile("Fuzz", data, size);
  QZDatabaseHeader header;
  std::vector<QZDatabaseEntry> entries;
  const bool resources = QZParseDatabase(data, size, size, QZDatabaseKind::Resource, header, entries) == QZ_OK;
  QZSalvage salvage;
  std::vector<QZDatabaseEntry> salvaged;
  if (QZSalvageDatabase(data, size, QZDatabaseKind::Resource, header, salvaged, salvage) == QZ_OK) {
    for (const QZDatabaseEntry& e : salvaged) {
      if (e.size > 0) (void)data[e.offset + e.size - 1];
    }
  }
  const uint32_t type = header.type;
  const uint32_t creator = header.creator;
  for (bool onDemand : {false, true}) {
    CQZResourceDatabaseWin32 db;
    if (db.open(u"Fuzz", creator, type, onDemand, true) != QZ_OK) continue;
    for (const QZDatabaseEntry& e : onDemand ? entries : salvaged) {
      const uint8_t* bytes = db.getResource(e.type, e.id);
      if (bytes != nullptr && e.size > 0) (void)bytes[e.size - 1];
      uint32_t twinSize = 0;
      for (uint16_t n = 0; (bytes = db.getResourceTwin(e.type, e.id, n, twinSize)) != nullptr; ++n) {
        if (twinSize > 0) (void)bytes[twinSize - 1];
      }
      (void)db.readResourceReach(e.type, e.id);
    }
    db.loadAllResources();
    if (!onDemand) {
      db.discard();  // the fuzz file stays as it is
      continue;
    }
    db.unloadAllResources();  // partial: closing writes nothing
  }
  CQZRecordDatabaseWin32 records;
  if (records.open(u"Fuzz", creator, type, true) == QZ_OK) {
    for (uint16_t i = 0; i < records.getRecordCount(); ++i) {
      const uint8_t* bytes = records.getRecord(i);
      if (records.getRecordSize(i) > 0) (void)bytes[records.getRecordSize(i) - 1];
    }
    records.deleteDatabase();
  }
  (void)resources;
  return 0;
}
