/*
 * Keeps the registry hives of one folder in memory and on disk, one `.reg` text file per hive, and
 * hands out key handles over them. `Registry` and every `RegistryKey` it opens share one
 * `RegistryStore`. Each read goes through `RegistryStore::Read`, which reloads the hive file and
 * parses it again only when its bytes changed. Each write goes through `Modify`: it takes the
 * in-process mutex, then the folder's `flock`, reloads the hive, runs the change, and writes the
 * formatted text back. Key paths are split by `SplitKeyPath` on every call, and nodes are found
 * fresh each time, so a handle never holds a pointer into the tree.
 */
#include "Platform/win/Registry.h"

#include "Platform/win/AtomicFile.h"
#include "Platform/win/RegistryText.h"
#include "Platform/win/TextConv.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform::win {
namespace {

// `HiveName` builds the hive file names from this table, as in `HKEY_CURRENT_USER.reg`.
// `ApplyChanges` walks the hives in this order, so the order also fixes the order in which an
// import writes hive files.
constexpr std::array<std::pair<Hive, std::string_view>, 4> kHiveNames{{
    {Hive::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {Hive::CurrentUser, "HKEY_CURRENT_USER"},
    {Hive::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {Hive::Users, "HKEY_USERS"},
}};
// Only `ParseHiveName` accepts these short forms. Files and messages always use the full names.
constexpr std::array<std::pair<Hive, std::string_view>, 4> kHiveShortNames{{
    {Hive::LocalMachine, "HKLM"},
    {Hive::CurrentUser, "HKCU"},
    {Hive::ClassesRoot, "HKCR"},
    {Hive::Users, "HKU"},
}};

// Used both for the hive files and for the `.lock` file, so they stay owner-only.
constexpr mode_t kHiveMode = 0600;

// Builds the message prefix shared by every failed write, with the value name quoted.
std::string FailedToSet(std::string_view name) {
  return "Failed to set data for '" + std::string(name) + "'";
}

// Rejects any byte below 0x20 in a value name before the disk is touched. DEL (0x7F) is not
// rejected here.
void CheckValueName(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20)
      throw RegistryError(FailedToSet(name) + ": invalid name");
  }
}

// Holds the advisory lock that serialises writers of one registry folder across processes.
class FolderLock {
 public:
  // Creates `.lock` if it is missing. `LOCK_EX` without `LOCK_NB` blocks until any other holder
  // releases the lock.
  explicit FolderLock(const std::filesystem::path& folder) {
    const auto file = folder / ".lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kHiveMode);
    if (fd_ < 0)
      throw std::system_error(errno, std::generic_category(),
                              "cannot open '" + file.string() + "'");
    // A signal can interrupt the blocking `flock` with `EINTR`. That case is retried; any other
    // error gives up.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        // `errno` is saved first because `close` may overwrite it.
        const int error = errno;
        ::close(fd_);
        throw std::system_error(error, std::generic_category(),
                                "cannot lock '" + file.string() + "'");
      }
    }
  }
  // Closing the descriptor releases the `flock`, so the lock lasts exactly as long as this object.
  ~FolderLock() { ::close(fd_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace

// Returns an empty string for a value outside the table.
std::string HiveName(Hive hive) {
  for (const auto& [h, name] : kHiveNames) {
    if (h == hive) return std::string(name);
  }
  return {};
}

// Tries the full names first, then the short ones; the match ignores case. For example, "hkcu"
// gives `CurrentUser` and "HKEY_Users" gives `Users`.
std::optional<Hive> ParseHiveName(std::string_view name) {
  for (const auto* table : {&kHiveNames, &kHiveShortNames}) {
    for (const auto& [hive, text] : *table) {
      if (EqualsIgnoreCase(text, name)) return hive;
    }
  }
  return std::nullopt;
}

// The hives of one folder, as last read from disk. Every access re-reads the hive file (they
// are small) and parses it again only when its bytes changed, so writes of other processes are
// seen at once.
class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& Folder() const { return folder_; }

  // A hive this user may not read (another user's, as after a run as root) reads as empty: as
  // for a Windows user without rights, no value is found. A damaged hive still fails.
  void Read(Hive hive, const std::function<void(RegistryNode&)>& reader) {
    // `mutex_` is a plain `std::mutex` and is held while `reader` runs. `reader` must therefore
    // not call back into `Read` or `Modify` of the same store, or the thread deadlocks.
    std::lock_guard guard(mutex_);
    reader(Refresh(hive, true));
  }

  // Runs `change` on the current hive under the folder lock; when it returns true the hive is
  // written back. std::system_error when the disk refuses.
  void Modify(Hive hive, const std::function<bool(RegistryNode&)>& change) {
    // The mutex serialises threads of this process, and `FolderLock` serialises processes. The
    // hive is refreshed only after both are held, so `change` always starts from the latest bytes
    // on disk and cannot overwrite another process's write.
    std::lock_guard guard(mutex_);
    std::error_code ignored;
    // The folder is created only on the first write. `owner_all` gives it mode 0700.
    if (!std::filesystem::exists(folder_, ignored)) {
      std::filesystem::create_directories(folder_);
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    FolderLock lock(folder_);
    RegistryNode& root = Refresh(hive, false);  // never write an empty hive over one we cannot read
    State& state = states_[Index(hive)];
    // A `RegistryError` thrown by `change` itself, such as "key has been deleted", also goes
    // through this handler.
    try {
      if (!change(root)) return;
      std::string text = FormatRegistryText(hive, {}, root, "\n");
      // Values written again as they stand leave the file alone: no rewrite, no sync.
      if (state.text && *state.text == text) return;
      // Only new bytes reach the disk. `state.text` is updated after the write succeeds, so the
      // cache matches what the file now holds.
      WriteFileAtomically(HivePath(hive), text, kHiveMode);
      state.text = std::move(text);
    } catch (...) {
      state.text.reset();  // memory may differ from disk now: read again next time
      throw;
    }
  }

  // Answers whether a write could succeed, without writing. It may create the folder as a side
  // effect. It returns true when the folder can be written and entered, and the hive file either
  // does not exist yet (it can then be created) or is writable.
  bool CanWrite(Hive hive) {
    std::error_code error;
    if (!std::filesystem::exists(folder_, error)) {
      std::filesystem::create_directories(folder_, error);
      if (error) return false;
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, error);
    }
    if (::access(folder_.c_str(), W_OK | X_OK) != 0) return false;
    const auto file = HivePath(hive);
    return ::access(file.c_str(), F_OK) != 0 || ::access(file.c_str(), W_OK) == 0;
  }

 private:
  // One cached hive: the parsed tree and the exact file bytes it came from.
  struct State {
    // When this is empty, the next `Refresh` must parse the file again.
    std::optional<std::string> text;  // the bytes `root` was parsed from
    RegistryNode root;
  };

  // The four `Hive` enumerators 0 to 3 index `states_` directly.
  static size_t Index(Hive hive) { return static_cast<size_t>(hive); }

  std::filesystem::path HivePath(Hive hive) const { return folder_ / (HiveName(hive) + ".reg"); }

  // Reads the whole hive file on every call and parses it only when the bytes differ from
  // `state.text`. A permission error counts as an empty hive only when `unreadableIsEmpty` is set.
  // Any other read error, or a change naming another hive, raises `RegistryError`.
  RegistryNode& Refresh(Hive hive, bool unreadableIsEmpty) {
    State& state = states_[Index(hive)];
    const auto path = HivePath(hive);
    std::optional<std::string> text;
    try {
      text = ReadWholeFile(path);
    } catch (const std::system_error& e) {
      if (!unreadableIsEmpty || e.code() != std::errc::permission_denied)
        throw RegistryError(e.what());
    }
    // When no text comes back, the hive is treated as empty text. An empty file then parses to an
    // empty root.
    if (!text) text.emplace();
    if (state.text && *state.text == *text) return state.root;
    RegistryNode root;
    // Empty text skips parsing, because `ParseRegistryText` rejects text without a header line.
    if (!text->empty()) {
      for (const auto& change : ParseRegistryText(*text, path.string())) {
        if (change.hive != hive) {
          throw RegistryError(path.string() + ": holds a key of " + HiveName(change.hive));
        }
        ApplyRegistryChange(root, change);
      }
    }
    // The cache is replaced only after the whole file has parsed. A parse error therefore leaves
    // the previous tree and bytes in place.
    state.root = std::move(root);
    state.text = std::move(text);
    return state.root;
  }

  std::filesystem::path folder_;
  std::mutex mutex_;
  std::array<State, 4> states_;
};

namespace {

// Walks `path` one case-insensitive child at a time. An empty path returns `root` itself, and any
// missing step returns null.
RegistryNode* FindNode(RegistryNode& root, const std::vector<std::string>& path) {
  RegistryNode* node = &root;
  for (const auto& part : path) {
    node = node->FindChild(part);
    if (!node) return nullptr;
  }
  return node;
}

}  // namespace

RegistryKey::RegistryKey(std::shared_ptr<RegistryStore> store, Hive hive, std::string path,
                         bool writable)
    : store_(std::move(store)), hive_(hive), path_(std::move(path)), writable_(writable) {}

namespace {

// Runs `reader` on the key's node, or does nothing when the key is gone.
void ReadKey(RegistryStore& store, Hive hive, const std::string& path,
             const std::function<void(RegistryNode&)>& reader) {
  // The path is split on every call, so an invalid stored path throws here rather than at
  // construction.
  const auto parts = SplitKeyPath(path);
  store.Read(hive, [&](RegistryNode& root) {
    if (RegistryNode* node = FindNode(root, parts)) reader(*node);
  });
}

// Finds a value and checks its type against `types`. A missing value gives null when `required` is
// false and throws when it is true. A present value of the wrong type always throws.
const RegistryValue* TypedValue(RegistryNode& node, std::string_view name,
                                std::initializer_list<RegistryValueType> types, bool required) {
  const RegistryValue* value = node.FindValue(name);
  if (!value) {
    if (required) throw RegistryError("Invalid data type for '" + std::string(name) + "'");
    return nullptr;
  }
  for (auto type : types) {
    if (value->type == static_cast<std::uint32_t>(type)) return value;
  }
  throw RegistryError("Invalid data type for '" + std::string(name) + "'");
}

}  // namespace

bool RegistryKey::ValueExists(std::string_view name) const {
  bool found = false;
  ReadKey(*store_, hive_, path_,
          [&](RegistryNode& node) { found = node.FindValue(name) != nullptr; });
  return found;
}

std::optional<RegistryValueType> RegistryKey::ValueType(std::string_view name) const {
  std::optional<RegistryValueType> type;
  ReadKey(*store_, hive_, path_, [&](RegistryNode& node) {
    if (const RegistryValue* value = node.FindValue(name)) {
      // Only the five type codes named in `RegistryValueType` are reported. Any other stored code,
      // such as one imported as `hex(0):`, leaves the result empty.
      switch (static_cast<RegistryValueType>(value->type)) {
        case RegistryValueType::String:
        case RegistryValueType::ExpandString:
        case RegistryValueType::Binary:
        case RegistryValueType::Dword:
        case RegistryValueType::MultiString:
          type = static_cast<RegistryValueType>(value->type);
          break;
      }
    }
  });
  return type;
}

std::vector<std::string> RegistryKey::ValueNames() const {
  std::vector<std::string> names;
  ReadKey(*store_, hive_, path_, [&](RegistryNode& node) {
    // Names are returned in stored order and with their stored spelling.
    for (const auto& value : node.values) names.push_back(value.name);
  });
  return names;
}

std::vector<std::string> RegistryKey::SubKeyNames() const {
  std::vector<std::string> names;
  ReadKey(*store_, hive_, path_, [&](RegistryNode& node) { names = node.ChildNames(); });
  return names;
}

// `required` is false, so a missing value or key gives "", while a value of another type throws.
std::string RegistryKey::ReadString(std::string_view name) const {
  std::string text;
  ReadKey(*store_, hive_, path_, [&](RegistryNode& node) {
    if (auto* value = TypedValue(
            node, name, {RegistryValueType::String, RegistryValueType::ExpandString}, false)) {
      text = DecodeStringData(value->data);
    }
  });
  return text;
}

// Assembles a little-endian 32-bit number. For example, bytes 78 56 34 12 give 0x12345678, and FF
// FF FF FF gives -1. Dword data of any length other than 4 is refused.
std::int32_t RegistryKey::ReadInt(std::string_view name) const {
  std::optional<std::int32_t> result;
  ReadKey(*store_, hive_, path_, [&](RegistryNode& node) {
    const auto* value = TypedValue(node, name, {RegistryValueType::Dword}, true);
    if (value->data.size() != 4)
      throw RegistryError("Invalid data type for '" + std::string(name) + "'");
    const auto& d = value->data;
    result = static_cast<std::int32_t>(d[0] | d[1] << 8 | d[2] << 16 |
                                       static_cast<std::uint32_t>(d[3]) << 24);
  });
  // `result` stays empty only when the key itself is gone, because `ReadKey` then never calls the
  // lambda.
  if (!result) throw RegistryError("Invalid data type for '" + std::string(name) + "'");
  return *result;
}

std::vector<std::uint8_t> RegistryKey::ReadBinary(std::string_view name) const {
  std::optional<std::vector<std::uint8_t>> result;
  ReadKey(*store_, hive_, path_, [&](RegistryNode& node) {
    // The `required` flag makes `TypedValue` throw on a missing value, so the `->data` access
    // never sees null.
    result = TypedValue(node, name, {RegistryValueType::Binary}, true)->data;
  });
  if (!result) throw RegistryError("Invalid data type for '" + std::string(name) + "'");
  return *result;
}

std::vector<std::string> RegistryKey::ReadMultiString(std::string_view name) const {
  std::optional<std::vector<std::string>> result;
  ReadKey(*store_, hive_, path_, [&](RegistryNode& node) {
    result =
        DecodeMultiStringData(TypedValue(node, name, {RegistryValueType::MultiString}, true)->data);
  });
  if (!result) throw RegistryError("Invalid data type for '" + std::string(name) + "'");
  return *result;
}

namespace {

// Runs `change` on the key's node inside `RegistryStore::Modify`. The read-only check comes before
// any disk access. The node is looked up again under the locks, because another handle or process
// may have deleted the key since it was opened.
void ChangeKey(RegistryStore& store, Hive hive, const std::string& path, bool writable,
               std::string_view name, const std::function<bool(RegistryNode&)>& change) {
  if (!writable) throw RegistryError(FailedToSet(name) + ": the key is open for reading only");
  const auto parts = SplitKeyPath(path);
  try {
    store.Modify(hive, [&](RegistryNode& root) {
      RegistryNode* node = FindNode(root, parts);
      if (!node) throw RegistryError(FailedToSet(name) + ": the key has been deleted");
      return change(*node);
    });
  } catch (const std::system_error& e) {
    // Disk failures become `RegistryError` under the "Failed to set data" prefix. A
    // `RegistryError` thrown inside `change` passes through unchanged.
    throw RegistryError(FailedToSet(name) + ": " + e.what());
  }
}

void SetValue(RegistryStore& store, Hive hive, const std::string& path, bool writable,
              std::string_view name, RegistryValueType type, std::vector<std::uint8_t> data) {
  CheckValueName(name);
  ChangeKey(store, hive, path, writable, name, [&](RegistryNode& node) {
    node.SetValue(
        RegistryValue{std::string(name), static_cast<std::uint32_t>(type), std::move(data)});
    // Always asks for a write. `Modify` still skips the disk when the formatted hive text is
    // unchanged.
    return true;
  });
}

}  // namespace

void RegistryKey::WriteString(std::string_view name, std::string_view value) {
  SetValue(*store_, hive_, path_, writable_, name, RegistryValueType::String,
           EncodeStringData(value));
}

void RegistryKey::WriteExpandString(std::string_view name, std::string_view value) {
  SetValue(*store_, hive_, path_, writable_, name, RegistryValueType::ExpandString,
           EncodeStringData(value));
}

void RegistryKey::WriteInt(std::string_view name, std::int32_t value) {
  const auto n = static_cast<std::uint32_t>(value);
  // Stores the value little-endian. For example, 42 is written as 2a 00 00 00, and -1 as ff ff ff
  // ff.
  SetValue(*store_, hive_, path_, writable_, name, RegistryValueType::Dword,
           {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)});
}

void RegistryKey::WriteBinary(std::string_view name, std::span<const std::uint8_t> value) {
  SetValue(*store_, hive_, path_, writable_, name, RegistryValueType::Binary,
           {value.begin(), value.end()});
}

void RegistryKey::WriteMultiString(std::string_view name, const std::vector<std::string>& value) {
  SetValue(*store_, hive_, path_, writable_, name, RegistryValueType::MultiString,
           EncodeMultiStringData(value));
}

// `change` returns `removed`, so a missing value causes no write. The result stays false if the
// key was not found.
bool RegistryKey::DeleteValue(std::string_view name) {
  bool removed = false;
  ChangeKey(*store_, hive_, path_, writable_, name, [&](RegistryNode& node) {
    removed = node.RemoveValue(name);
    return removed;
  });
  return removed;
}

Registry::Registry(std::filesystem::path folder)
    : store_(std::make_shared<RegistryStore>(std::move(folder))) {}

Registry::~Registry() = default;

// An empty variable counts as unset.
std::filesystem::path Registry::FolderFromEnvironment() {
  const char* folder = std::getenv("ROUTELYNX_REGISTRY");
  return folder && *folder ? std::filesystem::path(folder)
                           : std::filesystem::path("/var/lib/routelynx/registry");
}

const std::filesystem::path& Registry::Folder() const { return store_->Folder(); }

// Checks write access first, so a user who cannot write the hive gets null even for a key that
// exists.
std::unique_ptr<RegistryKey> Registry::Open(Hive hive, std::string_view path, bool create) {
  const auto parts = SplitKeyPath(path);
  if (!store_->CanWrite(hive)) return nullptr;
  if (!create) {
    if (!KeyExists(hive, path)) return nullptr;
    return std::make_unique<RegistryKey>(store_, hive, std::string(path), true);
  }
  store_->Read(hive,
               [](RegistryNode&) {});  // a damaged hive is reported, not hidden as "no rights"
  try {
    store_->Modify(hive, [&](RegistryNode& root) {
      bool created = false;
      RegistryNode* node = &root;
      for (const auto& part : parts) {
        if (RegistryNode* child = node->FindChild(part)) {
          node = child;
        } else {
          node = &node->Child(part);
          created = true;
        }
      }
      // Only a newly created key asks for a write. Opening an existing path leaves the file
      // untouched.
      return created;
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return std::make_unique<RegistryKey>(store_, hive, std::string(path), true);
}

// No write check is made; the handle refuses writes through `writable_` being false.
std::unique_ptr<RegistryKey> Registry::OpenReadOnly(Hive hive, std::string_view path) {
  if (!KeyExists(hive, path)) return nullptr;
  return std::make_unique<RegistryKey>(store_, hive, std::string(path), false);
}

bool Registry::KeyExists(Hive hive, std::string_view path) {
  const auto parts = SplitKeyPath(path);
  bool exists = false;
  store_->Read(hive, [&](RegistryNode& root) { exists = FindNode(root, parts) != nullptr; });
  return exists;
}

std::vector<std::string> Registry::SubKeys(Hive hive, std::string_view path) {
  const auto parts = SplitKeyPath(path);
  std::vector<std::string> names;
  store_->Read(hive, [&](RegistryNode& root) {
    if (RegistryNode* node = FindNode(root, parts)) names = node->ChildNames();
  });
  return names;
}

// The hive root can never be deleted. A missing key returns false before write access is checked.
bool Registry::DeleteKey(Hive hive, std::string_view path) {
  const auto parts = SplitKeyPath(path);
  const std::string what =
      "Failed to delete key '" + HiveName(hive) + "\\" + std::string(path) + "'";
  if (parts.empty()) throw RegistryError(what + ": a hive cannot be deleted");
  if (!KeyExists(hive, path)) return false;
  if (!store_->CanWrite(hive)) throw RegistryError(what + ": no write access");
  bool removed = false;
  try {
    store_->Modify(hive, [&](RegistryNode& root) {
      // The parent is looked up again under the locks. If another process removed the key in the
      // meantime, `removed` stays false and nothing is written.
      RegistryNode* parent = FindNode(root, {parts.begin(), parts.end() - 1});
      removed = parent && parent->children.erase(FoldCase(parts.back())) > 0;
      return removed;
    });
  } catch (const std::system_error& e) {
    throw RegistryError(what + ": " + e.what());
  }
  return removed;
}

// Collects each key's stored spelling on the way down, so the export header keeps the case it was
// created with rather than the caller's. Exports use "\r\n" line ends, while hive files use "\n".
std::string Registry::ExportText(Hive hive, std::string_view path) {
  const auto parts = SplitKeyPath(path);
  std::optional<std::string> text;
  store_->Read(hive, [&](RegistryNode& root) {
    std::vector<std::string> storedNames;
    RegistryNode* node = &root;
    for (const auto& part : parts) {
      node = node->FindChild(part);
      // Returning here leaves `text` empty, which becomes the "no such key" error below.
      if (!node) return;
      storedNames.push_back(node->name);
    }
    text = FormatRegistryText(hive, storedNames, *node, "\r\n");
  });
  if (!text)
    throw RegistryError("Cannot export '" + HiveName(hive) + "\\" + std::string(path) +
                        "': no such key");
  return *text;
}

void Registry::ExportKey(Hive hive, std::string_view path, const std::filesystem::path& file) {
  const std::string text = ExportText(hive, path);
  try {
    WriteFileAtomically(file, text, 0600);
  } catch (const std::system_error& e) {
    throw RegistryError(std::string("Cannot export: ") + e.what());
  }
}

void Registry::ImportFile(const std::filesystem::path& file) {
  ImportText(ReadExistingFile<RegistryError>(file), file.string());
}

void Registry::ImportText(std::string_view text, std::string_view origin) {
  // The whole text is parsed before `ApplyChanges` runs, so a syntax error on any line applies
  // nothing.
  ApplyChanges(ParseRegistryText(text, origin), origin);
}

// Writes each touched hive once, checking write access just before writing it. Within a hive, the
// changes are applied in the order they appear in `changes`.
void Registry::ApplyChanges(const std::vector<RegistryChange>& changes, std::string_view origin) {
  for (const auto& [hive, name] : kHiveNames) {
    const bool touched =
        std::any_of(changes.begin(), changes.end(),
                    [hive = hive](const RegistryChange& c) { return c.hive == hive; });
    if (!touched) continue;
    const std::string what =
        "Cannot import '" + std::string(origin) + "' into " + std::string(name);
    if (!store_->CanWrite(hive)) throw RegistryError(what + ": no write access");
    try {
      store_->Modify(hive, [&, hive = hive](RegistryNode& root) {
        for (const auto& change : changes) {
          if (change.hive == hive) ApplyRegistryChange(root, change);
        }
        // Always asks for a write; `Modify` still skips it when the resulting text matches the
        // file.
        return true;
      });
    } catch (const std::system_error& e) {
      throw RegistryError(what + ": " + e.what());
    }
  }
}

// A function-local static: C++ builds it once, on the first call, even when several threads call
// at the same time.
Registry& DefaultRegistry() {
  static Registry registry(Registry::FolderFromEnvironment());
  return registry;
}

}  // namespace platform::win
