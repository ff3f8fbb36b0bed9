#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vever::base {

// True when the bytes are well-formed UTF-8.
bool Is_Valid_Utf8(std::string_view bytes);

// Data files are GBK unless they start with a BOM or are valid UTF-8 text. Valid UTF-8 stays GBK
// only when GBK reads it as GB2312 Chinese and its UTF-8 reading holds letters no file of ours
// does: "\xD2\xBB" is "一", while "\xCE\xB3" is "γ" and "\xC2\xB0" is "°".
// Undecodable bytes become U+FFFD; never fails.
std::string Decode_Text(std::string_view bytes);

// How Decode_Text reads a file's bytes as a whole: ASCII and UTF-8 as they are, UTF-8 after a BOM
// with malformed bytes repaired, or GBK.
enum class TextEncoding { kUtf8, kUtf8AfterBom, kGbk };
TextEncoding Detect_Encoding(std::string_view bytes);
// A part of the file cut at line ends (the BOM left out), decoded as Decode_Text decodes the
// whole: no sequence of either encoding holds a CR or LF byte. A part of ASCII bytes only is
// taken as it is.
std::string Decode_Part(std::string_view bytes, TextEncoding encoding);
// The same without a copy where none is needed: the bytes themselves, or the decoded text in scratch.
std::string_view Decode_Part(std::string_view bytes, TextEncoding encoding, std::string& scratch);

// GBK bytes of a UTF-8 text; an error naming the first character GBK cannot hold otherwise.
std::optional<std::string> Encode_Gbk(std::string_view utf8, std::string* error = nullptr);

// Unicode code points of a UTF-8 text (what "character counts" count).
std::u32string To_Code_Points(std::string_view utf8);
std::string From_Code_Points(std::u32string_view points);
int Count_Characters(std::string_view utf8);

// The code point of the UTF-8 sequence at pos, moving pos past it. A byte that starts no
// well-formed sequence (overlong forms, surrogates and values beyond U+10FFFF included) gives
// U+FFFD and moves pos by one.
char32_t Read_Code_Point(std::string_view utf8, std::size_t& pos);

// The UTF-8 bytes of one code point; surrogates and values beyond U+10FFFF become U+FFFD.
void Append_Utf8(std::string& out, char32_t cp);

// ASCII-only upper/lower casing (Chinese text passes unchanged).
std::string To_Upper_Ascii(std::string_view text);
std::string To_Lower_Ascii(std::string_view text);
bool Equal_Ignoring_Case(std::string_view a, std::string_view b);

}  // namespace vever::base
