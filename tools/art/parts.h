#pragma once

#include "tools/art/canvas.h"

// One drawing job per family of pictures; each writes its pictures through the output.
namespace holdem::art {

void draw_cards(Output& output);
void draw_chips(Output& output);
void draw_people(Output& output);
void draw_emoticons(Output& output);
void draw_results(Output& output);
void draw_emblems_and_flags(Output& output);
void draw_loading(Output& output);
void draw_interface(Output& output);
void draw_lobby_services(Output& output);
void draw_table(Output& output);

} // namespace holdem::art
