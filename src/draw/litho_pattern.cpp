#include "draw/litho_pattern.h"

#include "base/text_codec.h"
#include "cadhost/automation/automation.h"

namespace vever::draw {

namespace {

constexpr const char* kStep = "lithology pattern";

// The reason starts with the code; it is also the key of the code's one diagnostic.
std::string Reason_Prefix(const std::string& code) { return "code " + base::To_Lower_Ascii(code) + " "; }

std::string Where(const context::Context& ctx, int hole) {
  const auto& names = ctx.boreholes.hole_names;
  if (hole >= 0 && hole < static_cast<int>(names.size()))
    return "hole " + names[static_cast<std::size_t>(hole)];
  return hole == kProfileArea ? "profile area" : "legend";
}

}  // namespace

std::string Litho_Pattern(context::Context& ctx, const std::string& code, int hole, const std::string& file) {
  cadhost::Document* doc = ctx.session.acad_doc;
  // Without a drawing the hatch step itself fails and says so; SOLID is built in.
  if (!doc || code.empty() || base::Equal_Ignoring_Case(code, "SOLID")) return code;
  try {
    doc->Hatch_Pattern(code);
    return code;
  } catch (const cadhost::Cad_Error& error) {
    // One diagnostic per code, wherever it is first met.
    const std::string prefix = Reason_Prefix(code);
    ctx.Record_Diagnostic_Once(kStep + std::string("/") + prefix, kStep,
                               prefix + "(" + Where(ctx, hole) + "): " + error.what() +
                                   "; hatched with the placeholder pattern " + kPlaceholderPattern,
                               file);
    return kPlaceholderPattern;
  }
}

}  // namespace vever::draw
