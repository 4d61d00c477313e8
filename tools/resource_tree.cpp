/*
 * Parses a PE resource section into a ResourceNode tree, and lays a tree out again as section
 * bytes. Reader walks directories depth first from offset 0 and checks every read against the
 * section's bounds. It remembers each directory offset, so a directory reached twice fails the
 * parse. It turns each data entry's loaded address back into a section offset. Layout plans the
 * written section first: all directory tables breadth first, then the 16-byte data entries, then
 * the names, then each data block aligned to 8. Only then does WriteResourceTree fill in the
 * bytes, so every offset is known when an entry refers to it.
 */
#include "tools/resource_tree.h"

#include <algorithm>
#include <set>

#include "tools/le_fields.h"

namespace kx::tools {

namespace {

constexpr uint32_t kHighBit = 0x80000000u;
// Type, name and language: a directory at a fourth level is refused.
constexpr int kMostLevels = 3;

class Reader {
 public:
  Reader(const std::string& section, uint32_t rva) : s_(section), rva_(rva) {}

  bool Directory(size_t at, int level, ResourceNode& node) {
    // The visited set fails a loop, and also a directory that two entries share.
    if (level >= kMostLevels || !visited_.insert(at).second || !Has(at, 16)) return false;
    node.characteristics = U32(at);
    node.timeStamp = U32(at + 4);
    node.majorVersion = static_cast<uint16_t>(U16(at + 8));
    node.minorVersion = static_cast<uint16_t>(U16(at + 10));
    // The named and numbered counts are each 16-bit; their sum is taken in size_t.
    const size_t count = size_t{U16(at + 12)} + U16(at + 14);
    if (!Has(at + 16, 8 * count)) return false;
    for (size_t i = 0; i < count; ++i) {
      ResourceNode child;
      // Any entry that fails fails the whole parse.
      if (!Entry(at + 16 + 8 * i, level, child)) return false;
      node.children.push_back(std::move(child));
    }
    return true;
  }

 private:
  bool Entry(size_t at, int level, ResourceNode& child) {
    const uint32_t name = U32(at), where = U32(at + 4);
    child.key.named = (name & kHighBit) != 0;
    if (child.key.named && !Name(name & ~kHighBit, child.key.name)) return false;
    if (!child.key.named) child.key.id = name;
    // The high bit of `where` marks a subdirectory, which is read one level deeper; otherwise
    // `where` is a data entry's offset.
    if (where & kHighBit) return Directory(where & ~kHighBit, level + 1, child);
    return Data(where, child);
  }

  bool Name(size_t at, std::u16string& name) {
    // Both the length field and the characters it counts must lie inside the section.
    if (!Has(at, 2) || !Has(at + 2, 2 * size_t{U16(at)})) return false;
    for (size_t i = 0; i < U16(at); ++i) name.push_back(static_cast<char16_t>(U16(at + 2 + 2 * i)));
    return true;
  }

  bool Data(size_t at, ResourceNode& leaf) {
    if (!Has(at, 16)) return false;
    const uint32_t rva = U32(at), size = U32(at + 4);
    // The data's address is a loaded address. With rva_ 0x3000, a data address of 0x3120 is
    // section offset 0x120. Addresses before the section, or data running past its end, fail.
    if (rva < rva_ || !Has(rva - rva_, size)) return false;
    leaf.leaf = true;
    leaf.data = s_.substr(rva - rva_, size);
    leaf.codePage = U32(at + 8);
    return true;
  }

  // Tests `at` against the size first, so the subtraction cannot wrap.
  bool Has(size_t at, size_t count) const { return at <= s_.size() && count <= s_.size() - at; }
  uint32_t U16(size_t at) const { return Le16(s_, at); }
  uint32_t U32(size_t at) const { return Le32(s_, at); }

  const std::string& s_;
  uint32_t rva_;
  std::set<size_t> visited_;
};

// Rounds up to a multiple of `to`: Align(13, 8) is 16, and Align(16, 8) stays 16.
size_t Align(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Named entries first, by their names' UTF-16 units, then numbered ones.
bool SearchOrder(const ResourceNode* a, const ResourceNode* b) {
  if (a->key.named != b->key.named) return a->key.named;
  return a->key.named ? a->key.name < b->key.name : a->key.id < b->key.id;
}

std::vector<const ResourceNode*> Sorted(const ResourceNode& dir) {
  std::vector<const ResourceNode*> out;
  for (const ResourceNode& c : dir.children) out.push_back(&c);
  // The sort is stable, so entries with equal keys keep the order they were parsed in.
  std::stable_sort(out.begin(), out.end(), SearchOrder);
  return out;
}

// Where everything goes, worked out before anything is written.
struct Layout {
  std::vector<const ResourceNode*> directories;  // breadth first
  std::vector<const ResourceNode*> leaves;
  std::vector<const ResourceKey*> names;
  std::vector<size_t> directoryAt, leafAt, nameAt, dataAt;
  size_t size = 0;

  explicit Layout(const ResourceNode& root) {
    directories.push_back(&root);
    // Indexing rather than iterating lets the list grow while it is walked, which gives
    // breadth-first order. Leaves and names are collected in that same order.
    for (size_t i = 0; i < directories.size(); ++i)
      for (const ResourceNode* c : Sorted(*directories[i])) {
        if (c->key.named) names.push_back(&c->key);
        (c->leaf ? leaves : directories).push_back(c);
      }
    for (const ResourceNode* d : directories) Place(directoryAt, 16 + 8 * d->children.size());
    for (size_t i = 0; i < leaves.size(); ++i) Place(leafAt, 16);
    for (const ResourceKey* n : names) Place(nameAt, 2 + 2 * n->name.size());
    // Each data block starts on an 8-byte boundary, the first one included after the names.
    for (const ResourceNode* l : leaves) {
      size = Align(size, 8);
      Place(dataAt, l->data.size());
    }
  }

  void Place(std::vector<size_t>& at, size_t bytes) {
    at.push_back(size);
    size += bytes;
  }
  // A linear search by pointer. An item not in the list yields the list's size, so each caller
  // passes an item taken from the same list.
  template <class T>
  static size_t IndexOf(const std::vector<const T*>& list, const T* item) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), item) - list.begin());
  }
};

}  // namespace

ResourceNode* ResourceNode::Child(const ResourceKey& k) {
  for (ResourceNode& c : children)
    if (c.key == k) return &c;
  return nullptr;
}

const ResourceNode* ResourceNode::Child(const ResourceKey& k) const {
  // The const overload reuses the non-const one, which only searches and changes nothing.
  return const_cast<ResourceNode*>(this)->Child(k);
}

std::optional<ResourceNode> ParseResourceTree(const std::string& section, uint32_t sectionRva) {
  ResourceNode root;
  Reader reader(section, sectionRva);
  if (!reader.Directory(0, 0, root)) return std::nullopt;
  return root;
}

std::string WriteResourceTree(const ResourceNode& root, uint32_t sectionRva) {
  const Layout l(root);
  // Zero-filled, so each data entry's reserved field and the padding before data blocks stay 0.
  std::string s(l.size, '\0');
  for (size_t d = 0; d < l.directories.size(); ++d) {
    const ResourceNode& dir = *l.directories[d];
    const size_t at = l.directoryAt[d];
    PutLe32(s, at, dir.characteristics);
    PutLe32(s, at + 4, dir.timeStamp);
    PutLe16(s, at + 8, dir.majorVersion);
    PutLe16(s, at + 10, dir.minorVersion);
    // Uses the same Sorted order as Layout, so each entry lines up with the offsets planned for
    // it.
    const std::vector<const ResourceNode*> entries = Sorted(dir);
    const auto named = std::count_if(entries.begin(), entries.end(),
                                     [](const ResourceNode* c) { return c->key.named; });
    PutLe16(s, at + 12, static_cast<uint32_t>(named));
    PutLe16(s, at + 14, static_cast<uint32_t>(entries.size() - static_cast<size_t>(named)));
    for (size_t i = 0; i < entries.size(); ++i) {
      const ResourceNode* c = entries[i];
      const size_t entry = at + 16 + 8 * i;
      PutLe32(s, entry, c->key.named ? kHighBit | l.nameAt[Layout::IndexOf(l.names, &c->key)]
                                   : c->key.id);
      PutLe32(s, entry + 4,
            c->leaf ? l.leafAt[Layout::IndexOf(l.leaves, c)]
                    : kHighBit | l.directoryAt[Layout::IndexOf(l.directories, c)]);
    }
  }
  for (size_t i = 0; i < l.leaves.size(); ++i) {
    // A data entry holds the loaded address. With sectionRva 0x5000 and dataAt 0x1A8, it holds
    // 0x51A8.
    PutLe32(s, l.leafAt[i], sectionRva + static_cast<uint32_t>(l.dataAt[i]));
    PutLe32(s, l.leafAt[i] + 4, static_cast<uint32_t>(l.leaves[i]->data.size()));
    PutLe32(s, l.leafAt[i] + 8, l.leaves[i]->codePage);
    s.replace(l.dataAt[i], l.leaves[i]->data.size(), l.leaves[i]->data);
  }
  for (size_t i = 0; i < l.names.size(); ++i) {
    const std::u16string& name = l.names[i]->name;
    PutLe16(s, l.nameAt[i], static_cast<uint32_t>(name.size()));
    for (size_t k = 0; k < name.size(); ++k) PutLe16(s, l.nameAt[i] + 2 + 2 * k, name[k]);
  }
  return s;
}

const ResourceNode* FirstResource(const ResourceNode& root, uint32_t type) {
  const ResourceNode* node = root.Child(ResourceKey{false, type, {}});
  // Takes the first child in search order at each level, for at most two steps below the type. Any
  // empty directory on the way, or a bottom node that is not a leaf, gives nullptr.
  for (int level = 1; node && !node->leaf && level < kMostLevels; ++level)
    node = node->children.empty() ? nullptr : Sorted(*node).front();
  return node && node->leaf ? node : nullptr;
}

}  // namespace kx::tools
