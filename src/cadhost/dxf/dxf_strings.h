#pragma once
// Text of DXF string values: the code page of an R2000 file, \U+XXXX escapes, the %% control codes
// of TEXT and the formatting codes of MTEXT.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vever::cadhost {

// UTF-8 into file bytes: GBK (or, with ansi_1252, pure ASCII), \U+XXXX for anything else.
class DxfStringEncoder {
 public:
  explicit DxfStringEncoder(bool ansi_1252);
  ~DxfStringEncoder();
  DxfStringEncoder(const DxfStringEncoder&) = delete;
  DxfStringEncoder& operator=(const DxfStringEncoder&) = delete;

  void Append(std::string_view utf8, std::string& out);

 private:
  void Append_Code_Point(char32_t cp, std::string& out);
  std::uint32_t Gbk_Of(char32_t cp);

  bool ansi_1252_;
  void* to_gbk_;                          // iconv_t
  std::vector<std::uint32_t> bmp_cache_;  // per BMP code point: 0 unknown, kNoGbk, else bytes
};

// File bytes into UTF-8 for one code page; \U+XXXX escapes are left for Decode_Unicode_Escapes.
class DxfStringDecoder {
 public:
  DxfStringDecoder();
  ~DxfStringDecoder();
  DxfStringDecoder(const DxfStringDecoder&) = delete;
  DxfStringDecoder& operator=(const DxfStringDecoder&) = delete;

  // From $DWGCODEPAGE and $ACADVER; false when the code page is unknown (cp1252 is used then).
  bool Select(std::string_view dwgcodepage, std::string_view acadver);
  std::string Decode(std::string_view bytes);

 private:
  bool Open(const char* charset);
  void* from_;  // iconv_t; nullptr for UTF-8
  bool utf8_ = false;
};

// \U+XXXX (surrogate pairs joined) into UTF-8 characters.
std::string Decode_Unicode_Escapes(std::string_view text);

// A TEXT string as the user typed it: "%%" would start a control code, so then every "%" is doubled
// into "%%%". The reverse also turns %%d, %%p, %%c into their symbols and drops %%u/%%o toggles.
std::string Escape_Text_Codes(std::string_view text);
std::string Decode_Text_Codes(std::string_view text);

// The plain text of an MTEXT string: paragraph breaks become line feeds, formatting is dropped.
std::string Strip_Mtext_Codes(std::string_view text);

}  // namespace vever::cadhost
