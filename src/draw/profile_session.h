#pragma once
// The session every drawing command opens: the Chinese text styles of the profile drawings, the
// profile's layers and room for large hatches.
#include "base/ui.h"
#include "cadhost/session.h"

namespace vever::draw {

// Styles LSH, HWXW, KSH, ST and FST (active) with their fonts; layers 1, 2, 3, 孔深高程, zk and 0
// (current); MaxHatch raised to 10000000.
const cadhost::SessionSetup& Profile_Session_Setup();

// cadhost::Open_Session and cadhost::Ensure_Drawing with the profile's setup.
void Open_Cad_Session(cadhost::CadSession& session, base::Ui& ui);
void Ensure_Drawing(cadhost::CadSession& session, base::Ui& ui);

}  // namespace vever::draw
