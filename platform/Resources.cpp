// The built-in resources: everything embedded under :/assets, indexed once by
// lower-case base name and kind.
#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <map>

#include "platform/Graphics.h"
#include "runtime/Runtime.h"

namespace {

// bytes points either into the resource data itself or into copy's buffer, so it is valid as long
// as the entry lives.
struct ResourceEntry {
  QByteArray copy;  // holds the bytes when the resource was stored compressed
  std::span<const std::uint8_t> bytes;
};

using ResourceKey = std::pair<int, QString>;

std::optional<TResourceKind> KindOf(const QString& suffix) {
  const QString s = suffix.toLower();
  if (s == "jpg" || s == "jpeg") return RT_RCDATA;
  if (s == "bmp") return RT_BITMAP;
  if (s == "wav") return RT_WAVE;
  if (s == "ico" || s == "png") return RT_ICON;
  return std::nullopt;
}

void AddFile(std::map<ResourceKey, ResourceEntry>& index, const QFileInfo& file) {
  const auto kind = KindOf(file.suffix());
  if (!kind) return;
  ResourceKey key{*kind, file.completeBaseName().toLower()};
  // The first file met under a key stays: the root and its subdirectories are walked in name
  // order, and a later file with the same base name and kind is skipped.
  if (index.count(key)) return;
  const QResource resource(file.filePath());
  if (!resource.isValid()) return;
  ResourceEntry& entry = index[key];
  if (resource.compressionAlgorithm() == QResource::NoCompression) {
    // Uncompressed resource data lives in the program image for its whole life.
    entry.bytes = {reinterpret_cast<const std::uint8_t*>(resource.data()),
                   std::size_t(resource.size())};
  } else {
    // Compressed data is unpacked once into copy, which the index keeps alive.
    entry.copy = resource.uncompressedData();
    entry.bytes = {reinterpret_cast<const std::uint8_t*>(entry.copy.constData()),
                   std::size_t(entry.copy.size())};
  }
}

std::map<ResourceKey, ResourceEntry> BuildIndex() {
  std::map<ResourceKey, ResourceEntry> index;
  const QDir root(":/assets");
  for (const QFileInfo& entry :
       root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!entry.isDir()) {
      AddFile(index, entry);
      continue;
    }
    // Only one level of subdirectories is searched; deeper ones are not indexed.
    for (const QFileInfo& inner : QDir(entry.filePath()).entryInfoList(QDir::Files, QDir::Name))
      AddFile(index, inner);
  }
  return index;
}

const ResourceEntry* Lookup(const std::string& name, TResourceKind kind) {
  // Built on the first lookup and kept for the program's life; the name is lower-cased like the
  // keys AddFile made, so lookups ignore case.
  static const std::map<ResourceKey, ResourceEntry> index = BuildIndex();
  const auto it = index.find({kind, QString::fromStdString(name).toLower()});
  return it == index.end() ? nullptr : &it->second;
}

}  // namespace

std::span<const std::uint8_t> FindResourceData(const std::string& name, TResourceKind kind) {
  const ResourceEntry* entry = Lookup(name, kind);
  // A missing resource raises EResNotFound; ResourceExists asks without raising.
  if (!entry) throw EResNotFound("Resource " + name + " not found");
  return entry->bytes;
}

bool ResourceExists(const std::string& name, TResourceKind kind) {
  return Lookup(name, kind) != nullptr;
}

TResourceStream::TResourceStream(const std::string& name, TResourceKind kind)
    : data_(FindResourceData(name, kind)) {}
