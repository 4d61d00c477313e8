#include "tools/delivery_overlap.h"

#include <map>

#include "archive/untar.h"
#include "core/codec_packs.h"
#include "core/pack_targets.h"

namespace kx::tools {

namespace {

struct Delivered {
  size_t item;
  bool folder;
  std::string shown;  // the path as the item names it
};

// What one pack leaves in the work directory: (path as named, is a folder).
std::vector<std::pair<std::string, bool>> PathsOf(const PackContents& pack) {
  if (!pack.holdsTar) {
    const std::string target = ExpansionTarget(pack.name);
    return {{CodecPackKindOf(pack.name) ? target : pack.name, false}};
  }
  std::vector<std::pair<std::string, bool>> paths;
  for (const TarItem& item : pack.items) {
    const std::string relative = TarRelativePath(item.name);
    const bool folder = !relative.empty() && relative.back() == '\\';
    // The folders on the way are made too.
    for (size_t cut = relative.find('\\'); cut != std::string::npos && cut + 1 < relative.size();
         cut = relative.find('\\', cut + 1))
      paths.emplace_back(relative.substr(0, cut + 1), true);
    paths.emplace_back(relative, folder);
  }
  return paths;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A path in the work directory as a tar names it.
std::string Shown(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return Quoted(path);
}

}  // namespace

OverlapVerdict FindOverlaps(const std::vector<DeliveredItem>& items) {
  OverlapVerdict verdict;
  std::map<std::string, Delivered> seen;  // by TarNameKey
  for (size_t i = 0; i < items.size(); ++i) {
    for (const auto& [path, folder] : PathsOf(items[i].contents)) {
      const std::string key = TarNameKey(path);
      if (key.empty()) continue;  // the work directory itself
      const auto [at, fresh] = seen.emplace(key, Delivered{i, folder, path});
      const Delivered& before = at->second;
      if (fresh || before.item == i || (folder && before.folder)) continue;
      const std::string both = Quoted(items[before.item].given) + " and " + Quoted(items[i].given);
      if (folder != before.folder) {
        verdict.conflicts.push_back(both + " deliver " + Shown(before.shown) + " and " + Shown(path) +
                                    ", one a file, the other a folder: the installer would stop there");
      } else {
        verdict.overlaps.push_back(both + " both deliver " + Shown(path) +
                                   " in the work directory; the installer leaves the one from " +
                                   Quoted(items[i].given));
      }
      at->second = Delivered{i, folder, path};
    }
  }
  return verdict;
}

}  // namespace kx::tools
