#pragma once
// A started headless host with a support folder of its own, for tests of the automation objects.
#include <gtest/gtest.h>

#include <string>

#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "cadhost/session.h"
#include "common/temp_folder.h"

namespace vever::cadhost::testing {

// Text of the support files the tests use: a pattern file, a linetype file and a block drawing
// written by hand the way other CAD programs write DXF.
inline constexpr const char* kSandPat =
    ";; sand\r\n*sand, 砂层\r\n45, 0,0, 0,3\r\n135, 0,0, 0,3, 2,-1\r\n\r\n";
inline constexpr const char* kRevuruvLin =
    ";; profile linetypes\r\n*Qfhx,weathering __ . __\r\nA,2,-1,0,-1\r\n*DASHED,Dashed __ "
    "__\r\nA,.5,-.25\r\n";
inline constexpr const char* kSymbolDxf =
    "0\nSECTION\n2\nHEADER\n9\n$INSBASE\n10\n5.0\n20\n2.5\n30\n0.0\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nSYMB\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nEND"
    "TAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nSYMB\n10\n0.0\n20\n0.0\n30\n0.0\n11\n10.0\n21\n0.0\n31\n0.0\n"
    "0\nCIRCLE\n8\n0\n10\n5.0\n20\n5.0\n30\n0.0\n40\n2.0\n"
    "0\nENDSEC\n0\nEOF\n";

// A session set-up like the drawing commands' own: five styles with their fonts (FST active), six
// layers with 0 current, and the hatch limit raised.
inline const SessionSetup kSessionSetup{
    {{"LSH", "simli.ttf"},
     {"HWXW", "stxinwei.ttf"},
     {"KSH", "simkai.ttf"},
     {"ST", "simfang.ttf"},
     {"FST", "simfang.ttf"}},
    {"1", "2", "3", "孔深高程", "zk", "0"},
    {"(setenv \"MaxHatch\" \"10000000\")\r"},
};

class CadFixture : public ::testing::Test {
 public:
  CadFixture() {
    support.Write("pat/sand.pat", kSandPat);
    support.Write("lin/revuruv.lin", kRevuruvLin);
    host.Set_Support_Paths({support.Path()});
    app = &host.Start();
    doc = &app->ActiveDocument();
  }

  ModelSpaceObject Model() { return doc->ModelSpace(); }
  PolylineObject Square(double x, double y, double side) {
    return Model().AddLightWeightPolyline({x, y, x + side, y, x + side, y + side, x, y + side, x, y});
  }

  vever::testing::TempFolder support;
  HeadlessHost host;
  Application* app = nullptr;
  Document* doc = nullptr;
};

// A session on a headless host whose support folder holds the pattern, linetype and block files,
// for drawings built through the host operations as the drawing commands use them.
class SessionFixture : public ::testing::Test {
 public:
  SessionFixture() {
    support.Write("pat/sand.pat", kSandPat);
    support.Write("lin/revuruv.lin", kRevuruvLin);
    support.Write("tq/KR_SW.dxf", kSymbolDxf);
    host.Set_Support_Paths({support.Path()});
    session.host = &host;
  }

  // The session opened on a new drawing, layer zk current, linetype Qfhx loaded and two texts.
  void Start_Drawing() {
    Ensure_Drawing(session, ui, kSessionSetup);
    Open_Session(session, ui, kSessionSetup);
    Set_Layer(session, "zk");
    Load_Linetype(session, "Qfhx", "revuruv.lin");
    Add_Styled_Text(session, {150, 280}, "工程地质剖面图", 8, 0.8, "HWXW");
    Add_Fit_Text(session, {20, 10}, "校核", 12, 10);
  }

  vever::testing::TempFolder support;
  HeadlessHost host;
  CadSession session;
  base::RecordingUi ui;
};

}  // namespace vever::cadhost::testing
