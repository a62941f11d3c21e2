#pragma once

// The headless client's control channel ("--control"): one command a line on standard input, one
// answer a line on standard output, so that a test can drive the client like a player. Commands
// (PATH: "Canvas/Panel/Button" from a scene root, or a bare name for the first node of that name,
// or "seat/part" for the first "part" below the first "seat";
// the active scene is searched first, then the other loaded ones, then the process-wide one):
//   click PATH        -> "ok", or "error ..." when there is no such node or it took no click
//   type PATH TEXT    -> sets the text of the node's text field as typing does (TEXT is the rest
//                        of the line); "error ..." when it is missing, inactive or not interactable
//   state PATH        -> "ok {JSON}": "active", "place" (x, y of its pivot in its scene root's
//                        space), and whichever of "interactable", "label", "text", "on",
//                        "sprite" and "fill" the node's components have; "ok null" when there is
//                        no node
//   scene             -> "ok NAME" of the active scene
//   data              -> "ok {JSON}": where the session stands ("Version_Check", "Node_Connection",
//                        "User_Account_ID", "User_Name", "User_Total_Money", "Room_ID",
//                        "Room_Type", "Room_Index", "User_InGameChips")
//   quit              -> "ok", and the program ends
// Every other line is answered "error unknown command".

#include <string>
#include <string_view>

namespace holdem::app {

class ClientRuntime;

enum class ControlOutcome { Continue, Quit };

struct ControlAnswer {
    std::string line;
    ControlOutcome outcome = ControlOutcome::Continue;
};

ControlAnswer run_control_command(ClientRuntime& runtime, std::string_view command);

} // namespace holdem::app
