/*
 * Connects to a CAD application, fills the CadSession with its objects and prepares the active
 * drawing, then offers helpers that add layers, linetypes and texts to it. The helpers work on
 * acad_doc and model_space, so Open_Session has to come before them. Work on the drawing runs in
 * small steps through Try_Step, which hands a failure to report_failure and lets the next step go
 * on. A caller therefore learns of a failed step through that callback, not from a return value.
 */
#include "cadhost/session.h"

#include <exception>
#include <optional>
#include <utility>

#include "base/guarded_call.h"
#include "base/text_codec.h"

namespace vever::cadhost {

namespace {

// Runs one step; its failure is reported and otherwise ignored.
template <typename Step>
bool Try_Step(const CadSession& session, const char* step_name, Step&& step) {
  return base::Run_Guarded(std::forward<Step>(step), [&](const char* reason) {
    // Calling an empty std::function throws, so a session without a callback has to be tested for
    // here.
    if (session.report_failure) session.report_failure(step_name, reason);
  });
}

// Throws instead of returning null, so that inside Try_Step a session without a drawing becomes an
// ordinary reported failure. Call it only within a step.
Document& Doc_Of(const CadSession& session) {
  if (!session.acad_doc) throw Cad_Error("No drawing is open");
  return *session.acad_doc;
}

Application* Attach_Or_Start(CadHost* host, base::Ui& ui) {
  if (!host) {
    ui.Show_Message("No CAD host is configured");
    return nullptr;
  }
  try {
    // A failed attach is not shown to the user, since starting the application is the next thing
    // tried; only a failed start brings up a message.
    return &host->Attach();
  } catch (const std::exception&) {
  }
  try {
    return &host->Start();
  } catch (const std::exception& error) {
    ui.Show_Message(error.what());
  }
  return nullptr;
}

void Fetch_Session_Objects(CadSession& session, Application& app) {
  session.acad_app = &app;
  session.acad_prefs = &app.Preferences();
  // A drawing that cannot be fetched leaves the objects unset, never pointing at an old drawing.
  session.acad_doc = nullptr;
  session.model_space = {};
  session.paper_space = {};
  session.acad_util = {};
  Try_Step(session, "ActiveDocument", [&] { session.acad_doc = &app.ActiveDocument(); });
  // Without a drawing the spaces and the utility object stay at their default values.
  if (!session.acad_doc) return;
  session.model_space = session.acad_doc->ModelSpace();
  session.paper_space = session.acad_doc->PaperSpace();
  session.acad_util = session.acad_doc->Utility();
}

void Create_Text_Styles(CadSession& session, const std::vector<TextStyleFont>& styles) {
  // With no styles asked for, the drawing keeps its active style and no failure is reported for
  // the last step.
  if (styles.empty()) return;
  // Set only by an Add that succeeds: if the last of three styles fails, the second becomes the
  // active one.
  std::optional<TextStyleObject> last_added;
  for (const TextStyleFont& entry : styles) {
    Try_Step(session, "TextStyles.Add", [&] { last_added = Doc_Of(session).TextStyles().Add(entry.style); });
    // The font goes to the collection's last style, which is the one just added to a new drawing.
    Try_Step(session, "fontFile", [&] {
      auto collection = Doc_Of(session).TextStyles();
      collection.Item(collection.Count() - 1).fontFile(entry.font);
    });
  }
  Try_Step(session, "ActiveTextStyle", [&] {
    if (!last_added) throw Cad_Error("No text style was added");
    Doc_Of(session).ActiveTextStyle(*last_added);
  });
}

}  // namespace

void Open_Session(CadSession& session, base::Ui& ui, const SessionSetup& setup) {
  Application* app = Attach_Or_Start(session.host, ui);
  // Attach_Or_Start has already told the user why; the session keeps the objects it had.
  if (!app) return;
  Fetch_Session_Objects(session, *app);
  app->Visible(true);
  Create_Text_Styles(session, setup.text_styles);
  for (const std::string& layer : setup.layers) Set_Layer(session, layer);
  for (const std::string& command : setup.commands) {
    // Each command is a step of its own, so one that fails does not hold back those after it.
    Try_Step(session, "SendCommand", [&] { Doc_Of(session).SendCommand(command); });
  }
}

void Ensure_Drawing(CadSession& session, base::Ui& ui, const SessionSetup& setup) {
  Open_Session(session, ui, setup);
  int count = 0;
  Try_Step(session, "Documents.Count", [&] {
    if (!session.acad_app) throw Cad_Error("No CAD application is running");
    count = session.acad_app->Documents().Count();
  });
  if (count == 0) {
    Try_Step(session, "Documents.Add", [&] { session.acad_app->Documents().Add("acad.dwt"); });
  }
}

void Set_Layer(CadSession& session, const std::string& name) {
  Try_Step(session, "Set_Layer", [&] {
    Document& doc = Doc_Of(session);
    // Each call makes its layer the active one, which is why the last layer of a set-up stays
    // current.
    doc.ActiveLayer(doc.Layers().Add(name));
  });
}

void Load_Linetype(CadSession& session, const std::string& name, const std::string& file) {
  Try_Step(session, "Load_Linetype", [&] {
    auto linetypes = Doc_Of(session).Linetypes();
    const int count = linetypes.Count();
    for (int i = 0; i < count; ++i) {
      // This return leaves only the step, which counts as done: a linetype already in the drawing,
      // in whatever case its name is written, is not loaded again.
      if (base::Equal_Ignoring_Case(linetypes.Item(i).Name, name)) return;
    }
    linetypes.Load(name, file);
  });
}

void Add_Styled_Text(CadSession& session, Point point, const std::string& text, double height,
                     double width_factor, const std::string& style) {
  Try_Step(session, "Add_Styled_Text", [&] {
    TextObject added = session.model_space.AddText(text, point, height);
    added.StyleName(style);
    // The alignment goes before the alignment point, because in AutoCAD's object model that point
    // is read-only while a text is left-aligned.
    added.HorizontalAlignment(1);
    added.TextAlignmentPoint(point);
    added.ScaleFactor(width_factor);
  });
}

void Add_Center_Text(CadSession& session, Point point, const std::string& text) {
  Try_Step(session, "Add_Center_Text", [&] {
    // The height is fixed at 3 drawing units, and no style is set here, unlike in Add_Styled_Text.
    TextObject added = session.model_space.AddText(text, point, 3);
    added.HorizontalAlignment(1);
    added.TextAlignmentPoint(point);
    added.ScaleFactor(0.8);
  });
}

void Add_Fit_Text(CadSession& session, Point point, const std::string& text, std::int16_t p, std::int16_t q) {
  const int n = base::Count_Characters(text);
  // Longer texts are made narrower in two steps, which needs p greater than q. With p = 10 and q =
  // 6, a text of 12 characters gets 0.45, one of 8 gets 0.65 and one of 6 gets 0.8.
  const double width_factor = n > p ? 0.45 : (n > q ? 0.65 : 0.8);
  Try_Step(session, "Add_Fit_Text", [&] {
    TextObject added = session.model_space.AddText(text, point, 3);
    added.HorizontalAlignment(1);
    added.TextAlignmentPoint(point);
    added.ScaleFactor(width_factor);
  });
}

}  // namespace vever::cadhost
