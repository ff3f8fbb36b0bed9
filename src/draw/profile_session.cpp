/*
 * Opens a CAD session, or ensures its drawing, with one shared setup, so both routes ask for the
 * same styles, layers and start expression.
 */
#include "draw/profile_session.h"

namespace vever::draw {

const cadhost::SessionSetup& Profile_Session_Setup() {
  // Built on the first call and kept, so the returned reference stays valid between calls.
  static const cadhost::SessionSetup setup{
      {{"LSH", "simli.ttf"},
       {"HWXW", "stxinwei.ttf"},
       {"KSH", "simkai.ttf"},
       {"ST", "simfang.ttf"},
       {"FST", "simfang.ttf"}},
      {"1", "2", "3", "孔深高程", "zk", "0"},
      {std::string("(setenv \"MaxHatch\" \"10000000\")") + '\r'},
  };
  return setup;
}

void Open_Cad_Session(cadhost::CadSession& session, base::Ui& ui) {
  cadhost::Open_Session(session, ui, Profile_Session_Setup());
}

void Ensure_Drawing(cadhost::CadSession& session, base::Ui& ui) {
  cadhost::Ensure_Drawing(session, ui, Profile_Session_Setup());
}

}  // namespace vever::draw
