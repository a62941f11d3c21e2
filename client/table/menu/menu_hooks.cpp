/*
 * Reaches the table's menu through its subScript node and forwards two of the controller's hooks
 * to it; a hook looks the menu up when it is called, and does nothing if there is none.
 */
#include "client/table/menu/menu_hooks.h"

#include "client/core/scene/node.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/menu/holdem_sub_script.h"

namespace holdem::table {

HoldemSubScript* table_menu(const HoldemMainScript& table) {
    return table.subScript ? table.subScript->get<HoldemSubScript>() : nullptr;
}

void fill_menu_hooks(TableHooks& hooks) {
    hooks.BigBlindOrNextGameButton = [](HoldemMainScript& table, bool isBigBind) {
        if (HoldemSubScript* menu = table_menu(table))
            menu->BigBlindOrNextGameButton(isBigBind);
    };
    hooks.ResetPanel = [](HoldemMainScript& table) {
        if (HoldemSubScript* menu = table_menu(table))
            menu->ResetPanel();
    };
}

} // namespace holdem::table
