// One binary value of 64 KiB to 4 MiB written to the registry (the whole file
// saved, as after every change) and read back from a fresh start (the file
// read and parsed, then the value queried). The peer keeps the same bytes in
// GLib's key file: base64 text, saved in one step over the old file, loaded
// and decoded. Both sides report their bytes, so the time per byte shows
// whether the cost grows with the value's size and no faster.
//
// Both sides run with the C library's allocator keeping the memory it frees:
// by default it hands freed memory back to the kernel or keeps it depending
// on the sizes it has seen before in the process, and taking the memory
// again costs page faults, so either side could pay for them or not for
// reasons that have nothing to do with its own work.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/registry.h"
#include "wince/system.h"

namespace {

[[maybe_unused]] const bool kAllocatorKeepsMemory = [] {
  if (mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1 || mallopt(M_TRIM_THRESHOLD, 256 << 20) != 1) {
    std::fputs("the allocator cannot be set to keep the memory it frees\n", stderr);
    std::exit(1);
  }
  return true;
}();

constexpr const char16_t* kKey = u"SOFTWARE\\Bench\\prefs";
constexpr const char16_t* kName = u"savedGame";

// Bytes that look like a saved game: every value from 0 to 255, no long runs.
std::vector<BYTE> payload(size_t size) {
  std::vector<BYTE> bytes(size);
  uint32_t x = 2463534242u;
  for (BYTE& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<BYTE>(x);
  }
  return bytes;
}

// A fresh folder of this process under the temporary folder, removed with
// the object.
class Scratch {
 public:
  explicit Scratch(const char* name)
      : path_(std::filesystem::temp_directory_path() / (name + std::string("-") + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The registry of a fresh device root.
class FreshRegistry {
 public:
  FreshRegistry() : root_("wince_bench_registry") {
    wince::setDeviceRoot(root_.path());
    wince::reloadRegistry();
  }
  ~FreshRegistry() { wince::reloadRegistry(); }

 private:
  Scratch root_;
};

LONG setValue(const std::vector<BYTE>& bytes) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueEx(key, kName, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
  return status;
}

LONG queryValue(std::vector<BYTE>& out) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, 0, &key);
  if (status != ERROR_SUCCESS) return status;
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(out.size());
  status = RegQueryValueEx(key, kName, nullptr, &type, out.data(), &size);
  RegCloseKey(key);
  return status;
}

// A change through the whole value, so that it is saved and the registry
// writes the whole file (a change of a few bytes in a large file goes to its
// journal instead: the Carrowin save's benchmark measures that).
void Change(std::vector<BYTE>& bytes) {
  for (size_t i = 0; i < bytes.size(); i += 16) ++bytes[i];
}

void BM_RegistryWrite(benchmark::State& state) {
  FreshRegistry registry;
  std::vector<BYTE> bytes = payload(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    Change(bytes);
    if (setValue(bytes) != ERROR_SUCCESS) state.SkipWithError("the value was not saved");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RegistryRead(benchmark::State& state) {
  FreshRegistry registry;
  const std::vector<BYTE> bytes = payload(static_cast<size_t>(state.range(0)));
  if (setValue(bytes) != ERROR_SUCCESS) state.SkipWithError("the value was not saved");
  std::vector<BYTE> out(bytes.size());
  for (auto _ : state) {
    wince::reloadRegistry();  // the next call reads the file again
    if (queryValue(out) != ERROR_SUCCESS || out != bytes) state.SkipWithError("the value did not read back");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

bool saveKeyFile(const std::string& path, const std::vector<BYTE>& bytes) {
  GKeyFile* file = g_key_file_new();
  gchar* text = g_base64_encode(bytes.data(), bytes.size());
  g_key_file_set_string(file, "prefs", "savedGame", text);
  const gboolean saved = g_key_file_save_to_file(file, path.c_str(), nullptr);
  g_free(text);
  g_key_file_free(file);
  return saved;
}

bool loadKeyFile(const std::string& path, std::vector<BYTE>& out) {
  GKeyFile* file = g_key_file_new();
  bool ok = false;
  if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
    if (gchar* text = g_key_file_get_string(file, "prefs", "savedGame", nullptr)) {
      gsize size = 0;
      guchar* bytes = g_base64_decode(text, &size);
      ok = size == out.size();
      if (ok) std::copy(bytes, bytes + size, out.begin());
      g_free(bytes);
      g_free(text);
    }
  }
  g_key_file_free(file);
  return ok;
}

void BM_KeyFileWritePeer(benchmark::State& state) {
  Scratch folder("wince_bench_keyfile");
  const std::string path = (folder.path() / "prefs.ini").string();
  std::vector<BYTE> bytes = payload(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    Change(bytes);
    if (!saveKeyFile(path, bytes)) state.SkipWithError("the key file was not saved");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_KeyFileReadPeer(benchmark::State& state) {
  Scratch folder("wince_bench_keyfile");
  const std::string path = (folder.path() / "prefs.ini").string();
  const std::vector<BYTE> bytes = payload(static_cast<size_t>(state.range(0)));
  if (!saveKeyFile(path, bytes)) state.SkipWithError("the key file was not saved");
  std::vector<BYTE> out(bytes.size());
  for (auto _ : state) {
    if (!loadKeyFile(path, out) || out != bytes) state.SkipWithError("the key file did not read back");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// 64 KiB, 256 KiB, 1 MiB and 4 MiB.
void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t size = 64 << 10; size <= 4 << 20; size *= 4) b->Arg(size);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RegistryWrite)->Apply(sizes);
BENCHMARK(BM_RegistryRead)->Apply(sizes);
BENCHMARK(BM_KeyFileWritePeer)->Apply(sizes);
BENCHMARK(BM_KeyFileReadPeer)->Apply(sizes);

}  // namespace
