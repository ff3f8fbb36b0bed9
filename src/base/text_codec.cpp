#include "base/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vever::base {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One converter per thread and direction: opening one costs more than converting a short line.
// glibc knows code page 936 as "GBK"; "CP936" is the fallback name.
class Converter {
 public:
  Converter(const char* to, const char* from, const char* to_fallback, const char* from_fallback)
      : handle_(iconv_open(to, from)) {
    if (handle_ == Invalid()) handle_ = iconv_open(to_fallback, from_fallback);
  }
  ~Converter() {
    if (handle_ != Invalid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Usable() const { return handle_ != Invalid(); }
  // The descriptor in its initial shift state.
  iconv_t Reset() const {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    return handle_;
  }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t handle_;
};

Converter& Gbk_To_Utf8() {
  thread_local Converter converter("UTF-8", "GBK", "UTF-8", "CP936");
  return converter;
}

Converter& Utf8_To_Gbk() {
  thread_local Converter converter("GBK", "UTF-8", "CP936", "UTF-8");
  return converter;
}

// Length of the well-formed UTF-8 sequence at pos (rejecting overlong forms, surrogates and
// values beyond U+10FFFF), 0 when the bytes there are not one.
std::size_t Utf8_Sequence_Length(std::string_view s, std::size_t pos, char32_t* cp) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  std::size_t len;
  char32_t value;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, value = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, value = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, value = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return len;
}

// Eight bytes at a time: whole data files go through here.
bool Has_Non_Ascii(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & kHighBits) return true;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return true;
  return false;
}

// UTF-8 with every malformed byte replaced by U+FFFD.
std::string Repair_Utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) Append_Utf8(out, Read_Code_Point(s, pos));
  return out;
}

// Feeds the bytes through the converter into out. At a sequence it cannot convert, skip_bad
// (given its offset) decides: true drops one byte and goes on, false stops; false when stopped.
template <typename SkipBad>
bool Run_Converter(Converter& converter, std::string_view bytes, std::string& out, SkipBad skip_bad) {
  iconv_t cd = converter.Reset();
  char buffer[4096];
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    if (!skip_bad(static_cast<std::size_t>(in - bytes.data()))) return false;
    ++in;
    --in_left;
    converter.Reset();
  }
  return true;
}

std::string Decode_Gbk(std::string_view bytes) {
  Converter& converter = Gbk_To_Utf8();
  if (!converter.Usable()) return Repair_Utf8(bytes);
  std::string out;
  // EILSEQ or a truncated sequence at the end: replace one byte and go on.
  Run_Converter(converter, bytes, out, [&](std::size_t) {
    Append_Utf8(out, kReplacement);
    return true;
  });
  return out;
}

std::string Describe_Code_Point(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

}  // namespace

bool Is_Valid_Utf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t cp;
    const std::size_t len = Utf8_Sequence_Length(bytes, pos, &cp);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

namespace {
bool Is_Ascii_Letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Is_Greek_Letter(char32_t c) {
  return (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x3B1 && c <= 0x3C9) || c == 0x3D1 || c == 0x3D5 ||
         c == 0x3D6;
}

// Whether the code point at i is one that a UTF-8 data file of ours plausibly holds.
bool Is_Plausible_Utf8_Point(std::u32string_view points, std::size_t i) {
  const char32_t c = points[i];
  if (c < 0x80 || c >= 0x800) return true;
  if ((c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7) return true;
  if (c >= 0xC0 && c <= 0xFF) {
    return (i > 0 && Is_Ascii_Letter(points[i - 1])) ||
           (i + 1 < points.size() && Is_Ascii_Letter(points[i + 1]));
  }
  return Is_Greek_Letter(c);
}

// True when every non-ASCII character of a valid UTF-8 text is a two-byte sequence whose second
// byte is A1 or above: GBK then reads each one as a GB2312 hanzi (lead bytes C2-DF all lie in the
// hanzi rows).
bool Reads_As_Gb2312_Pairs(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    if (lead >= 0xE0 || static_cast<unsigned char>(bytes[pos + 1]) < 0xA1) return false;
    pos += 2;
  }
  return true;
}

// A valid UTF-8 text is UTF-8 unless it is GBK Chinese in disguise: every character is a GB2312
// hanzi when read as GBK ("一" is D2 BB, "水" CB AE) and the UTF-8 reading holds a character our
// UTF-8 files never do. They hold Greek letters, Latin-1 symbols (°, ±, ×), accented letters inside
// Latin words and Chinese in three-byte sequences; a GBK pair read as UTF-8 gives a stray IPA,
// Cyrillic, Armenian, Arabic or NKo letter, or an accented letter standing alone ("煤" is "ú").
bool Reads_As_Utf8_Text(std::string_view bytes) {
  if (!Reads_As_Gb2312_Pairs(bytes)) return true;
  const std::u32string points = To_Code_Points(bytes);
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!Is_Plausible_Utf8_Point(points, i)) return false;
  return true;
}
}  // namespace

std::string Decode_Text(std::string_view bytes) {
  const TextEncoding encoding = Detect_Encoding(bytes);
  if (encoding == TextEncoding::kUtf8AfterBom) bytes.remove_prefix(3);
  return Decode_Part(bytes, encoding);
}

TextEncoding Detect_Encoding(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::kUtf8AfterBom;
  if (!Has_Non_Ascii(bytes)) return TextEncoding::kUtf8;
  if (Is_Valid_Utf8(bytes) && Reads_As_Utf8_Text(bytes)) return TextEncoding::kUtf8;
  return TextEncoding::kGbk;
}

std::string Decode_Part(std::string_view bytes, TextEncoding encoding) {
  std::string scratch;
  const std::string_view text = Decode_Part(bytes, encoding, scratch);
  return text.data() == scratch.data() ? std::move(scratch) : std::string(text);
}

std::string_view Decode_Part(std::string_view bytes, TextEncoding encoding, std::string& scratch) {
  if (encoding == TextEncoding::kUtf8 || !Has_Non_Ascii(bytes)) return bytes;
  scratch = encoding == TextEncoding::kUtf8AfterBom ? Repair_Utf8(bytes) : Decode_Gbk(bytes);
  return scratch;
}

std::optional<std::string> Encode_Gbk(std::string_view utf8, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!Has_Non_Ascii(utf8)) return std::string(utf8);
  if (!Is_Valid_Utf8(utf8)) return fail("text is not valid UTF-8");
  Converter& encoder = Utf8_To_Gbk();
  if (!encoder.Usable()) return fail("no GBK converter available");
  std::string out;
  std::size_t bad = 0;
  if (!Run_Converter(encoder, utf8, out, [&](std::size_t at) {
        bad = at;
        return false;
      })) {
    return fail("cannot be written in GBK: " + Describe_Code_Point(Read_Code_Point(utf8, bad)));
  }
  return out;
}

std::u32string To_Code_Points(std::string_view utf8) {
  std::u32string points;
  points.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) points += Read_Code_Point(utf8, pos);
  return points;
}

std::string From_Code_Points(std::u32string_view points) {
  std::string out;
  out.reserve(points.size());
  for (char32_t cp : points) Append_Utf8(out, cp);
  return out;
}

int Count_Characters(std::string_view utf8) {
  int count = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++count) Read_Code_Point(utf8, pos);
  return count;
}

char32_t Read_Code_Point(std::string_view utf8, std::size_t& pos) {
  char32_t cp;
  const std::size_t len = Utf8_Sequence_Length(utf8, pos, &cp);
  pos += len == 0 ? 1 : len;
  return len == 0 ? kReplacement : cp;
}

void Append_Utf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string To_Upper_Ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string To_Lower_Ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool Equal_Ignoring_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace vever::base
