#pragma once
// The session set-up and the drawing helpers every command uses (unit vizuruv_AV).
#include <cstdint>
#include <functional>
#include <string>

#include "base/ui.h"
#include "cadhost/automation.h"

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

void Open_Cad_Session(CadSession& session, base::Ui& ui);
void Ensure_Drawing(CadSession& session, base::Ui& ui);
void Set_Layer(CadSession& session, const std::string& name);
void Load_Linetype(CadSession& session, const std::string& name, const std::string& file);
void Add_Styled_Text(CadSession& session, Point point, const std::string& text, double height,
                     double width_factor, const std::string& style);
void Add_Center_Text(CadSession& session, Point point, const std::string& text);
void Add_Fit_Text(CadSession& session, Point point, const std::string& text, std::int16_t p,
                  std::int16_t q);

}  // namespace vever::cadhost
