/*
 * Reads version-block nodes with every length checked against their bounds and walks a backslash
 * path through them. ReadNode decodes one node's header and key and works out where its value and
 * children lie, clipping each to the node's end. FindChild walks a node's children on 4-byte
 * boundaries, comparing keys with ASCII case folded, and FindVersionValue steps from the root one
 * key at a time.
 */
#include "platform/core/VersionBlock.h"

#include <algorithm>

namespace plat {
namespace {

constexpr std::size_t kHeaderBytes = 6;

constexpr std::size_t Align4(std::size_t v) { return (v + 3) & ~std::size_t(3); }

// One node, every part of it inside [Start, End).
struct Node {
  std::size_t Start = 0;
  std::size_t End = 0;
  std::size_t KeyOffset = 0;
  std::size_t KeyUnits = 0;  // without the terminating zero
  VersionValue Value;
  std::size_t ChildrenOffset = 0;
};

// Reads the node at offset within [offset, limit); nothing when its header
// or its key does not fit there.
std::optional<Node> ReadNode(std::span<const std::uint8_t> block, std::size_t offset, std::size_t limit) {
  // The header needs six bytes inside [offset, limit) and limit itself inside the block.
  if (limit > block.size() || offset > limit || limit - offset < kHeaderBytes) return std::nullopt;
  const std::uint8_t* p = block.data();
  const std::size_t length = ReadU16LE(p + offset);
  if (length < kHeaderBytes || length > limit - offset) return std::nullopt;
  Node node;
  node.Start = offset;
  node.End = offset + length;
  node.KeyOffset = offset + kHeaderBytes;
  std::size_t at = node.KeyOffset;
  for (;;) {
    // Each key unit takes two bytes before the node's end; a key that runs out without a zero unit
    // rejects the node.
    if (node.End - at < 2) return std::nullopt;  // no terminating zero
    if (ReadU16LE(p + at) == 0) break;
    at += 2;
  }
  node.KeyUnits = (at - node.KeyOffset) / 2;
  const std::size_t valueLength = ReadU16LE(p + offset + 2);
  node.Value.IsText = ReadU16LE(p + offset + 4) == 1;
  node.Value.Offset = std::min(Align4(at + 2), node.End);
  const std::size_t room = node.End - node.Value.Offset;
  // A text value length counts UTF-16 units, so it is doubled; e.g. length 5 gives 10 bytes, cut
  // to 9 by a 9-byte room and then to 8 by the even mask below.
  node.Value.Bytes = std::min(node.Value.IsText ? 2 * valueLength : valueLength, room);
  if (node.Value.IsText) node.Value.Bytes &= ~std::size_t(1);
  node.ChildrenOffset = std::min(Align4(node.Value.Offset + node.Value.Bytes), node.End);
  return node;
}

// Folds only a to z; any other unit compares as it is.
char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

bool KeyIs(std::span<const std::uint8_t> block, const Node& node, std::u16string_view key) {
  if (node.KeyUnits != key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (FoldAscii(ReadU16LE(block.data() + node.KeyOffset + 2 * i)) != FoldAscii(key[i])) return false;
  return true;
}

std::optional<Node> FindChild(std::span<const std::uint8_t> block, const Node& parent, std::u16string_view key) {
  std::size_t at = parent.ChildrenOffset;
  while (at < parent.End) {
    std::optional<Node> child = ReadNode(block, at, parent.End);
    if (!child) return std::nullopt;
    if (KeyIs(block, *child, key)) return child;
    // A child that cannot be read ends the scan, so later siblings are never reached.
    at = Align4(child->End);
  }
  return std::nullopt;
}

}  // namespace

std::optional<VersionValue> FindVersionValue(std::span<const std::uint8_t> block, std::u16string_view path) {
  std::optional<Node> node = ReadNode(block, 0, block.size());
  while (node) {
    while (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    if (path.empty()) return node->Value;
    const std::size_t cut = path.find(u'\\');
    const std::u16string_view key = path.substr(0, cut);
    // With no further backslash, cut is npos and the key is the rest of the path, leaving it
    // empty.
    path.remove_prefix(key.size());
    node = FindChild(block, *node, key);
  }
  return std::nullopt;
}

}  // namespace plat
