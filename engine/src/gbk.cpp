#include "twostar/gbk.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace twostar {

namespace {

struct GbkChar {
  std::uint32_t codePoint;
  char bytes[3];
};

// Sorted by code point: the characters the bet lists, captions and check lines use.
constexpr std::array<GbkChar, 34> kTable = {{
    {0x3001, "\xa1\xa2"},  // 、
    {0x4E0E, "\xd3\xeb"},  // 与
    {0x4E2D, "\xd6\xd0"},  // 中
    {0x4EF6, "\xbc\xfe"},  // 件
    {0x4EF7, "\xbc\xdb"},  // 价
    {0x5143, "\xd4\xaa"},  // 元
    {0x5171, "\xb9\xb2"},  // 共
    {0x5355, "\xb5\xa5"},  // 单
    {0x53C2, "\xb2\xce"},  // 参
    {0x53F7, "\xba\xc5"},  // 号
    {0x5956, "\xbd\xb1"},  // 奖
    {0x5BF9, "\xb6\xd4"},  // 对
    {0x5DF2, "\xd2\xd1"},  // 已
    {0x5F00, "\xbf\xaa"},  // 开
    {0x6548, "\xd0\xa7"},  // 效
    {0x65E0, "\xce\xde"},  // 无
    {0x671F, "\xc6\xda"},  // 期
    {0x672A, "\xce\xb4"},  // 未
    {0x6761, "\xcc\xf5"},  // 条
    {0x6C34, "\xcb\xae"},  // 水
    {0x6CE8, "\xd7\xa2"},  // 注
    {0x76F4, "\xd6\xb1"},  // 直
    {0x7801, "\xc2\xeb"},  // 码
    {0x7EC4, "\xd7\xe9"},  // 组
    {0x7F29, "\xcb\xf5"},  // 缩
    {0x7F6E, "\xd6\xc3"},  // 置
    {0x8BBE, "\xc9\xe8"},  // 设
    {0x9009, "\xd1\xa1"},  // 选
    {0x91D1, "\xbd\xf0"},  // 金
    {0x989D, "\xb6\xee"},  // 额
    {0xFF08, "\xa3\xa8"},  // （
    {0xFF09, "\xa3\xa9"},  // ）
    {0xFF0C, "\xa3\xac"},  // ，
    {0xFF1A, "\xa3\xba"},  // ：
}};

// The length of the UTF-8 sequence at `i` and its code point, or 0 when invalid.
std::size_t decode(std::string_view s, std::size_t i, std::uint32_t& cp) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 0x2) return 0;
    cp = cp << 6 | (c & 0x3Fu);
  }
  return len;
}

}  // namespace

GbkText utf8ToGbk(std::string_view utf8) {
  GbkText out;
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t cp = 0;
    const std::size_t len = decode(utf8, i, cp);
    if (len == 0) {
      out.unencodable = std::string(utf8.substr(i, 1));
      return out;
    }
    if (cp < 0x80) {
      bytes += static_cast<char>(cp);
    } else {
      const auto it = std::lower_bound(kTable.begin(), kTable.end(), cp,
                                       [](const GbkChar& g, std::uint32_t c) { return g.codePoint < c; });
      if (it == kTable.end() || it->codePoint != cp) {
        out.unencodable = std::string(utf8.substr(i, len));
        return out;
      }
      bytes.append(it->bytes, 2);
    }
    i += len;
  }
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace twostar
