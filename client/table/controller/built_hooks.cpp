#include "client/table/controller/built_hooks.h"

#include "client/table/bubbles/bubble_hooks.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/leaving/leaving_hooks.h"
#include "client/table/menu/menu_hooks.h"
#include "client/table/participation/participation_hooks.h"

namespace holdem::table {

TableHooks built_table_hooks() {
    TableHooks hooks;
    fill_bubble_hooks(hooks);
    fill_leaving_hooks(hooks);
    fill_menu_hooks(hooks);
    fill_participation_hooks(hooks);
    return hooks;
}

} // namespace holdem::table
