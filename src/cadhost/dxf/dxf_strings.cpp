/*
 * Converts DXF string bytes to and from UTF-8 and reduces TEXT and MTEXT markup to plain text. The
 * encoder takes one code point at a time and writes plain ASCII, a two-byte GBK character or a
 * \U+XXXX escape. The decoder runs a whole string through iconv and leaves escapes in place, so
 * Decode_Unicode_Escapes is a separate step on its UTF-8 output. Both classes own an iconv handle
 * that carries conversion state, so calls on one object must not overlap.
 */
#include "cadhost/dxf/dxf_strings.h"

#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/text_codec.h"

namespace vever::cadhost {

namespace {

using base::Append_Utf8;
using base::Read_Code_Point;

// All bits set, a value that no entry built from kTwoBytes and sixteen data bits can take.
constexpr std::uint32_t kNoGbk = 0xFFFFFFFFu;
// Marks a cache entry that holds a byte pair. U+4E2D, bytes D6 D0, is stored as 0x0100D6D0, and
// readers take only the low sixteen bits.
constexpr std::uint32_t kTwoBytes = 0x01000000u;

iconv_t As_Iconv(void* handle) { return static_cast<iconv_t>(handle); }
// iconv_open reports failure as -1 cast to a pointer, and nullptr stands for never opened. Both
// must count as closed before any iconv call.
bool Is_Open(void* handle) { return handle != nullptr && handle != reinterpret_cast<void*>(-1); }

void Append_Escape(char32_t unit, std::string& out) {
  char buffer[16];
  // The escape has room for four hex digits, so larger code points must be split into surrogates
  // by the caller.
  std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(unit & 0xFFFF));
  out += buffer;
}

bool Is_Ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Plain printable ASCII that holds no "\U+" needs no work at all.
bool Needs_No_Encoding(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c >= 0x7F) return false;
    // Must match the test in Append: an escape look-alike that slipped through here would be
    // copied unescaped. A lone backslash needs no work.
    if (c == '\\' && i + 2 < s.size() && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+')
      return false;
  }
  return true;
}

int Hex_Value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The 16-bit unit of "\U+XXXX" at pos, or -1.
int Escape_Unit_At(std::string_view s, std::size_t pos) {
  // The length test comes first, as it keeps the index reads in range: three characters of prefix
  // and four digits. A position at the end of the text is therefore allowed and gives -1.
  if (pos + 7 > s.size() || s[pos] != '\\' || (s[pos + 1] != 'U' && s[pos + 1] != 'u') || s[pos + 2] != '+') {
    return -1;
  }
  int unit = 0;
  for (std::size_t i = pos + 3; i < pos + 7; ++i) {
    int h = Hex_Value(s[i]);
    if (h < 0) return -1;
    // For "4E2D" the value grows 4, 78, 1250, 20013, which is 0x4E2D.
    unit = unit * 16 + h;
  }
  return unit;
}

}  // namespace

DxfStringEncoder::DxfStringEncoder(bool ansi_1252) : ansi_1252_(ansi_1252), to_gbk_(nullptr) {
  // With ansi_1252 there is neither a converter nor a cache, so Gbk_Of must not be called in that
  // mode.
  if (!ansi_1252_) {
    to_gbk_ = iconv_open("GBK", "UTF-8");
    // One slot for each code point below 0x10000, so Gbk_Of can index without a search.
    bmp_cache_.assign(0x10000, 0);
  }
}

DxfStringEncoder::~DxfStringEncoder() {
  if (Is_Open(to_gbk_)) iconv_close(As_Iconv(to_gbk_));
}

// Looks a code point up once and remembers the answer. The caller must pass a value below 0x10000,
// as the index is not checked.
std::uint32_t DxfStringEncoder::Gbk_Of(char32_t cp) {
  std::uint32_t& cached = bmp_cache_[cp];
  if (cached != 0) return cached;
  // Storing the failure first means that each exit below leaves a final answer in the cache, and a
  // failed conversion is not tried again.
  cached = kNoGbk;
  if (!Is_Open(to_gbk_)) return cached;
  std::string utf8;
  Append_Utf8(utf8, cp);
  char out[8];
  char* in_ptr = utf8.data();
  std::size_t in_left = utf8.size();
  char* out_ptr = out;
  std::size_t out_left = sizeof out;
  // A call with null buffers resets the converter, so a failed conversion before this one leaves
  // no state behind.
  iconv(As_Iconv(to_gbk_), nullptr, nullptr, nullptr, nullptr);
  // Only a result of exactly two bytes is accepted. Anything else stays kNoGbk and is written as
  // an escape.
  if (iconv(As_Iconv(to_gbk_), &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) &&
      out_ptr - out == 2) {
    cached = kTwoBytes | (static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]);
  }
  return cached;
}

void DxfStringEncoder::Append_Code_Point(char32_t cp, std::string& out) {
  if (cp >= 0x20 && cp < 0x7F) {
    out += static_cast<char>(cp);
    return;
  }
  // The ansi_1252_ test guards the empty cache. In that mode U+00E9 is written as "\U+00E9", not
  // as the byte E9.
  if (cp >= 0x80 && cp < 0x10000 && !ansi_1252_) {
    std::uint32_t gbk = Gbk_Of(cp);
    if (gbk != kNoGbk) {
      out += static_cast<char>((gbk >> 8) & 0xFF);
      out += static_cast<char>(gbk & 0xFF);
      return;
    }
  }
  // Control characters would break the line structure of the file; they travel as escapes too.
  if (cp < 0x10000) {
    Append_Escape(cp, out);
  } else {
    // Splits into a surrogate pair: U+1F600 gives v = 0xF600, so the units are D83D and DE00.
    // Decode_Unicode_Escapes joins them again.
    char32_t v = cp - 0x10000;
    Append_Escape(0xD800 + (v >> 10), out);
    Append_Escape(0xDC00 + (v & 0x3FF), out);
  }
}

void DxfStringEncoder::Append(std::string_view utf8, std::string& out) {
  if (Needs_No_Encoding(utf8)) {
    out += utf8;
    return;
  }
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (utf8[pos] == '\\' && pos + 2 < utf8.size() && (utf8[pos + 1] == 'U' || utf8[pos + 1] == 'u') &&
        utf8[pos + 2] == '+') {
      // A literal "\U+" typed by the user must not read back as an escape.
      Append_Escape('\\', out);
      // Only the backslash is replaced: a typed "\U+0041" becomes "\U+005CU+0041". Decoding turns
      // the first seven characters into a backslash and does not look at it again, so the rest
      // stays literal.
      ++pos;
      continue;
    }
    // Read_Code_Point moves pos past what it read, which is what ends the loop.
    Append_Code_Point(Read_Code_Point(utf8, pos), out);
  }
}

// from_ has to be nullptr before Open runs, because Open closes whatever handle looks open.
DxfStringDecoder::DxfStringDecoder() : from_(nullptr) { Open("CP1252"); }

DxfStringDecoder::~DxfStringDecoder() {
  if (Is_Open(from_)) iconv_close(As_Iconv(from_));
}

bool DxfStringDecoder::Open(const char* charset) {
  if (Is_Open(from_)) iconv_close(As_Iconv(from_));
  // On failure from_ keeps the -1 value, which Is_Open rejects, so neither Decode nor the
  // destructor uses it.
  from_ = iconv_open("UTF-8", charset);
  return Is_Open(from_);
}

bool DxfStringDecoder::Select(std::string_view dwgcodepage, std::string_view acadver) {
  // From AC1021 on, DXF files are UTF-8 whatever the code page says.
  if (acadver.size() >= 6 && acadver.substr(0, 2) == "AC" && acadver >= "AC1021") {
    utf8_ = true;
    return true;
  }
  // Reset here because an earlier Select may have chosen UTF-8.
  utf8_ = false;
  std::string page;
  for (char c : dwgcodepage) page += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (!page.empty() && page.back() == ' ') page.pop_back();
  std::string charset;
  // A missing code page is taken as CP1252 and is not reported as unknown.
  if (page.empty() || page == "ANSI_1252") {
    charset = "CP1252";
  } else if (page == "ANSI_936") {
    charset = "GBK";
  } else if (page.rfind("ANSI_", 0) == 0 && page.size() <= 10) {
    // "ANSI_1251" becomes "CP1251". Whether that charset exists is left to iconv_open, and its
    // failure leads to the fallback below.
    charset = "CP" + page.substr(5);
  }
  if (!charset.empty() && Open(charset.c_str())) return true;
  // The fallback keeps Decode usable, while false tells the caller that the page was not
  // recognised.
  Open("CP1252");
  return false;
}

std::string DxfStringDecoder::Decode(std::string_view bytes) {
  if (Is_Ascii(bytes)) return std::string(bytes);
  if (utf8_ || !Is_Open(from_)) {
    std::string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) Append_Utf8(out, Read_Code_Point(bytes, pos));
    return out;
  }
  // Three output bytes are reserved per input byte: byte 80 of CP1252 becomes E2 82 AC, and a
  // rejected byte becomes a replacement character of the same length.
  std::string out(bytes.size() * 3 + 4, '\0');
  char* in_ptr = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  iconv(As_Iconv(from_), nullptr, nullptr, nullptr, nullptr);
  while (in_left > 0) {
    // Success means that all input was consumed. On an error iconv has already advanced both
    // pointers past the valid part, so that text is kept.
    if (iconv(As_Iconv(from_), &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) break;
    // A byte sequence the code page does not hold: one replacement character, then go on.
    if (out_left < 3) break;
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): three bytes of output, no C string
    std::memcpy(out_ptr, "\xEF\xBF\xBD", 3);
    out_ptr += 3;
    out_left -= 3;
    // Skips a single byte, so the next one gets a chance to start a valid character.
    ++in_ptr;
    --in_left;
    iconv(As_Iconv(from_), nullptr, nullptr, nullptr, nullptr);
  }
  // Cuts off the unused tail of the buffer.
  out.resize(out.size() - out_left);
  return out;
}

std::string Decode_Unicode_Escapes(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    int unit = Escape_Unit_At(text, pos);
    if (unit < 0) {
      out += text[pos++];
      continue;
    }
    pos += 7;
    char32_t cp = static_cast<char32_t>(unit);
    // A high surrogate is joined only with a low one in the very next escape. Otherwise it is
    // appended alone and the next escape is read in its own round.
    if (unit >= 0xD800 && unit < 0xDC00) {
      int low = Escape_Unit_At(text, pos);
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        pos += 7;
      }
    }
    Append_Utf8(out, cp);
  }
  return out;
}

std::string Escape_Text_Codes(std::string_view text) {
  // Without "%%" the text stays as it is, so "50%" is unchanged. Otherwise "5%%" becomes
  // "5%%%%%%", which Decode_Text_Codes turns back into "5%%".
  if (text.find("%%") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    if (c == '%') {
      out += "%%%";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Decode_Text_Codes(std::string_view text) {
  if (text.find("%%") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A code needs a third character, so "%%" at the very end is copied as plain text.
    if (text.compare(pos, 2, "%%") != 0 || pos + 2 >= text.size()) {
      out += text[pos++];
      continue;
    }
    char code = text[pos + 2];
    switch (code) {
      case '%':
        out += '%';
        break;
      case 'd':
      case 'D':
        out += "\xC2\xB0";
        break;  // degree sign
      case 'p':
      case 'P':
        out += "\xC2\xB1";
        break;  // plus-minus
      case 'c':
      case 'C':
        out += "\xC3\x98";
        break;  // diameter
      case 'u':
      case 'U':
      case 'o':
      case 'O':
        break;  // underline / overline toggles
      default:
        // Three digits name a character by number: "%%065" gives "A". With three digits the value
        // is at most 999, so stoi cannot overflow.
        if (pos + 4 < text.size() && std::isdigit(static_cast<unsigned char>(code)) &&
            std::isdigit(static_cast<unsigned char>(text[pos + 3])) &&
            std::isdigit(static_cast<unsigned char>(text[pos + 4]))) {
          Append_Utf8(out, static_cast<char32_t>(std::stoi(std::string(text.substr(pos + 2, 3)))));
          // The code is five characters long, so the shared step of three below must be skipped.
          pos += 5;
          continue;
        }
        out += text.substr(pos, 3);
    }
    pos += 3;
  }
  return out;
}

namespace {

// Skips an MTEXT code with an argument up to its ';'.
std::size_t Skip_To_Semicolon(std::string_view text, std::size_t pos) {
  // Without a ';' the argument runs to the end, and the remaining text is dropped.
  std::size_t end = text.find(';', pos);
  return end == std::string_view::npos ? text.size() : end + 1;
}

// "\S1^2;" stacks 1 over 2; as plain text "1/2".
std::size_t Append_Stacked(std::string_view text, std::size_t pos, std::string& out) {
  std::size_t end = text.find(';', pos);
  // Unlike in Skip_To_Semicolon, the text up to a missing ';' is kept as stack content.
  if (end == std::string_view::npos) end = text.size();
  for (std::size_t i = pos; i < end; ++i) {
    char c = text[i];
    out += (c == '^' || c == '#') ? '/' : c;
  }
  return end < text.size() ? end + 1 : end;
}

}  // namespace

std::string Strip_Mtext_Codes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos];
    // Bare braces only group formatting. Escaped ones are consumed together with their backslash
    // further down and do not reach this test.
    if (c == '{' || c == '}') {
      ++pos;
      continue;
    }
    if (c != '\\' || pos + 1 >= text.size()) {
      out += c;
      ++pos;
      continue;
    }
    char code = text[pos + 1];
    switch (code) {
      case 'P':
      case 'X':
        out += '\n';
        pos += 2;
        break;
      case '~':
        out += ' ';
        pos += 2;
        break;
      case '\\':
      case '{':
      case '}':
        out += code;
        pos += 2;
        break;
      // These codes take no argument, so just the two characters go.
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k':
      case 'N':
        pos += 2;
        break;
      case 'S':
        pos = Append_Stacked(text, pos + 2, out);
        break;
      // Codes with an argument: "\H2.5;Text" leaves "Text".
      case 'f':
      case 'F':
      case 'H':
      case 'W':
      case 'Q':
      case 'T':
      case 'A':
      case 'C':
      case 'c':
      case 'p':
        pos = Skip_To_Semicolon(text, pos + 2);
        break;
      default:  // \U+XXXX and anything unknown stay as written
        // Only the backslash is copied here. The characters after it pass through the loop as
        // ordinary text, so an escape survives for Decode_Unicode_Escapes.
        out += c;
        ++pos;
    }
  }
  return out;
}

}  // namespace vever::cadhost
