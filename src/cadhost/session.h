#pragma once
// The session set-up and the text, layer and linetype helpers every command uses. Which styles
// and layers a session prepares is the caller's (SessionSetup); the host only knows how.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ui.h"
#include "cadhost/automation/automation.h"

namespace vever::cadhost {

// The session objects, replaced by every Open_Cad_Session; null until the first one succeeds.
struct CadSession {
  CadHost* host = nullptr;
  Application* acad_app = nullptr;
  PreferencesObject* acad_prefs = nullptr;
  Document* acad_doc = nullptr;
  ModelSpaceObject model_space;
  ModelSpaceObject paper_space;
  UtilityObject acad_util;
  // Told about every failure these routines ignore (step, reason); may be empty.
  std::function<void(const std::string& step, const std::string& reason)> report_failure;
};

struct TextStyleFont {
  std::string style;
  std::string font;
};

// What a session prepares in the active drawing: text styles with their fonts (the last one
// becomes active), layers (the last one stays current) and commands sent to the drawing.
struct SessionSetup {
  std::vector<TextStyleFont> text_styles;
  std::vector<std::string> layers;
  std::vector<std::string> commands;
};

// Attaches to the running application or starts one, fetches the session objects and prepares
// the active drawing as the setup says.
void Open_Session(CadSession& session, base::Ui& ui, const SessionSetup& setup = {});
// Open_Session, then a new drawing from acad.dwt when the application has none.
void Ensure_Drawing(CadSession& session, base::Ui& ui, const SessionSetup& setup);
void Set_Layer(CadSession& session, const std::string& name);
void Load_Linetype(CadSession& session, const std::string& name, const std::string& file);
void Add_Styled_Text(CadSession& session, Point point, const std::string& text, double height,
                     double width_factor, const std::string& style);
void Add_Center_Text(CadSession& session, Point point, const std::string& text);
void Add_Fit_Text(CadSession& session, Point point, const std::string& text, std::int16_t p, std::int16_t q);

}  // namespace vever::cadhost
