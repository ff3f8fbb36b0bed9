// Decoding any bytes gives valid UTF-8; encoding what decodes either succeeds and reads back the
// same, or names the character it could not write.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever::base;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = Decode_Text(bytes);
  if (!Is_Valid_Utf8(text)) std::abort();
  if (From_Code_Points(To_Code_Points(text)) != text) std::abort();
  if (Count_Characters(text) != static_cast<int>(To_Code_Points(text).size())) std::abort();
  std::string error;
  if (const auto gbk = Encode_Gbk(text, &error)) {
    // GBK bytes that happen to be valid UTF-8 read as UTF-8; all others read back as the text.
    if (!Is_Valid_Utf8(*gbk) && Decode_Text(*gbk) != text) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  Encode_Gbk(bytes, &error);
  Count_Characters(bytes);
  To_Upper_Ascii(bytes);
  return 0;
}
